/*
 * Tests dumpTable and checkProgramFolder against tables written into a temporary program folder.
 * makeTable builds a table from a TableDef and rows of text values, and dumped captures what
 * dumpTable prints. The tests then damage file bytes directly, put plain text where a table
 * belongs, or rewrite a table in another code page. Each fault must be reported as a line that
 * starts with the file's path relative to the folder. The check must leave every file byte for
 * byte as it found it.
 */
#include "TempHome.h"
#include "ScriptedPrompter.h"
#include "data/Ucheck.h"
#include "data/Udemo.h"
#include "data/Udump.h"
#include "data/Utables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Creates a table of the program in a temporary program folder and fills it by rows of
// field values given as text.
QString makeTable(const TempHome& home, const QString& relative, const tables::TableDef& def,
                  const std::vector<std::vector<std::pair<std::string, std::string>>>& rows)
{
    // Creates missing folders first, so a path like catdata/cat00012 can hold a table.
    const QString path = home.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    dbf::TTzDbf t;
    t.SetDbfFileName(path.toStdString());
    t.SetFieldDefs(def.fields);
    t.Open();
    // Rows are appended in the order given, so the first row becomes record 1.
    for (const auto& row : rows) {
        t.Append();
        for (const auto& [field, value] : row)
            t.SetString(field, value);
        t.Post();
    }
    return path;
}

std::string dumped(const QString& path, const DumpOptions& options)
{
    std::ostringstream out;
    dumpTable(path, options, out);
    return out.str();
}

}  // namespace

TEST(Dump, RecordsInTheAskedOrderWithOrWithoutDeletedOnes)
{
    TempHome home;
    const QString path = makeTable(home, QStringLiteral("userdata/breeds.dbf"), tables::breeds(),
                                   {{{"breed_name", "Whippet"}, {"short_name", "Whip"}},
                                    {{"breed_name", "akita"}, {"short_name", "Ak"}},
                                    {{"breed_name", "Bichon Frisé"}, {"short_name", "Bich"}}});
    {
        dbf::TTzDbf t;
        t.SetDbfFileName(path.toStdString());
        t.Open();
        // Deletes record 1, Whippet, so each dump below shows whether deleted records are skipped.
        t.Go(1);
        t.DeleteRec();
    }
    // By default deleted records are left out and the rest come in record order. Each line is the
    // record number followed by the field values, tab separated.
    EXPECT_EQ(dumped(path, {}), "2\takita\tAk\n3\tBichon Frisé\tBich\n");
    DumpOptions byName;
    byName.order = QStringLiteral("breedname");
    byName.deleted = true;
    // With deleted records shown, an extra column holds '*' or a blank. The breedname order puts
    // "akita" first, so it ignores case, since plain byte order would put the capitalised names
    // first.
    EXPECT_EQ(dumped(path, byName), "2\t \takita\tAk\n3\t \tBichon Frisé\tBich\n1\t*\tWhippet\tWhip\n");
    DumpOptions byKey;
    byKey.key = QStringLiteral("short_name");
    byKey.descending = true;
    // Descending on short_name gives Bich before Ak.
    EXPECT_EQ(dumped(path, byKey), "3\tBichon Frisé\tBich\n2\takita\tAk\n");
    DumpOptions unknown;
    unknown.order = QStringLiteral("nosuch");
    // An unknown order and a missing file both throw DbfError rather than printing nothing.
    EXPECT_THROW(dumped(path, unknown), dbf::DbfError);
    EXPECT_THROW(dumped(home.path() + QStringLiteral("/none.dbf"), {}), dbf::DbfError);
}

TEST(Check, ASoundFolderHasNoProblems)
{
    TempHome home;
    makeTable(home, QStringLiteral("userdata/Owners2.dbf"), tables::owners(), {{{"owner_id", "00001"}, {"last", "Smith"}}});
    makeTable(home, QStringLiteral("shows/Show-00012-03-15-2008.dbf"), tables::showEntries(), {{{"reg", "R-12-34567"}}});
    makeTable(home, QStringLiteral("catdata/cat00012/results.dbf"), tables::results(), {});
    // One table in each of three folders is counted. A folder that doesn't exist counts none.
    const FolderCheck result = checkProgramFolder(home.path());
    EXPECT_EQ(result.tables, 3);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(checkProgramFolder(home.path() + QStringLiteral("/empty")).tables, 0);
}

TEST(Check, EveryKindOfFaultIsReportedWithItsFileAndRecord)
{
    TempHome home;
    const QString owners = makeTable(home, QStringLiteral("userdata/Owners2.dbf"), tables::owners(),
                                     {{{"owner_id", "00001"}}, {{"owner_id", "00002"}}});
    {
        QFile f(owners);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // A dBASE header is 32 bytes, plus a 32-byte descriptor per field and one terminator byte,
        // so record 1 of this 12-field table starts here.
        const int header = 32 + 32 * 12 + 1;
        const int record = tables::owners().recordLength();
        // Each record opens with its deletion byte. Adding the widths of the ten fields before
        // MODIFIED lands on record 2's date, and month 13 makes it invalid.
        bytes.replace(header + record + 1 + 5 + 25 + 25 + 40 + 30 + 20 + 10 + 14 + 60 + 10, 8, "20071345");
        bytes[4] = 5;  // the header claims more records than there are
        bytes.replace(header + 1 + 5 + 25, 4, "Sm\x1bt");  // an escape byte inside record 1's last name
        bytes.replace(header + record + 1 + 5, 4, QByteArray("Jo\0n", 4));  // a NUL inside record 2's first name
        f.seek(0);
        f.write(bytes);
    }
    // Text in place of a table, and a show table whose name carries no number, each give one
    // problem.
    home.writeFile(QStringLiteral("userdata/judges2.dbf"), QByteArray("not a table at all, just some text"));
    makeTable(home, QStringLiteral("shows/Show-abc.dbf"), tables::showEntries(), {});
    makeTable(home, QStringLiteral("pgmdata/counts.dbf"), tables::breeds(), {});  // wrong structure

    const FolderCheck result = checkProgramFolder(home.path());
    // Four files are counted, including the text file, so a .dbf file is counted even when it
    // can't be read as a table.
    EXPECT_EQ(result.tables, 4);
    const QString all = result.problems.join(QLatin1Char('\n'));
    // Each expected line is matched as a substring, so the control-byte messages are matched in
    // two pieces around the padded field value.
    for (const char* expected : {"userdata/Owners2.dbf: the header says 5 records but the file holds 2",
                                 "userdata/Owners2.dbf: record 2, field MODIFIED: \"20071345\" is not a date",
                                 "userdata/Owners2.dbf: record 1, field LAST: \"Sm<1B>t",
                                 "holds the control byte 0x1B",
                                 "userdata/Owners2.dbf: record 2, field FIRST: \"Jo<00>n",
                                 "holds the control byte 0x00",
                                 "userdata/judges2.dbf: is not a dBASE III or IV table",
                                 "shows/Show-abc.dbf: the file name holds no show number",
                                 "pgmdata/counts.dbf: has 2 fields; the program expects 9",
                                 "pgmdata/counts.dbf: field 1 is BREED_NAME C 50; the program expects FLDKEY C 5"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n in:\n" << all.toStdString();
    // Each line names its file once, and no line carries a control byte to the terminal.
    for (const QString& line : result.problems) {
        // The path is the text before the first ": ", and it must appear once. Bytes below 0x20
        // must appear as escapes like <1B> rather than as raw bytes.
        const QString file = line.section(QStringLiteral(": "), 0, 0);
        EXPECT_EQ(line.count(QFileInfo(file).fileName()), 1) << line.toStdString();
        EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; })) << line.toStdString();
    }
}

TEST(Check, ADamagedSettingsFileIsReportedAndLeftAsItIs)
{
    TempHome home;
    // A NUL byte is reported with its line number, while a non-ASCII Windows-1252 byte is not a
    // problem. In both cases the file keeps its exact bytes and no .damaged copy appears.
    const struct {
        const char* name;
        QByteArray content;
        QStringList problems;
    } cases[] = {
        {"a NUL byte", QByteArray("[ClubInfo]\nClubName=Rally Club\n[SecretaryInfo]\nName=Ann") + '\0' + "\n",
         {QStringLiteral("gendefs.ini: line 4 holds a NUL byte")}},
        {"a Windows-1252 line is sound", "[ClubInfo]\nClubName=Zo\xEB's Rally Club\n", {}},
    };
    for (const auto& c : cases) {
        home.writeFile(QStringLiteral("gendefs.ini"), c.content);
        EXPECT_EQ(checkProgramFolder(home.path()).problems, c.problems) << c.name;
        EXPECT_EQ(home.readFile(QStringLiteral("gendefs.ini")), c.content) << c.name;
        EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/gendefs.ini.damaged"))) << c.name;
    }
}

// A table another program saved in DOS code page 437 is named with its code page, its values
// are still read in that code page, and the check converts nothing.
TEST(Check, ATableInAnotherCodePageIsNamedAndReadInItsCodePage)
{
    TempHome home;
    ScriptedPrompter prompter;
    // Builds a demo folder so a real dogmaster2 table exists to alter.
    ASSERT_EQ(makeDemoFolder(home.path(), {12, 1, 3}, prompter).error, QString());
    const QString dogs = home.path() + QStringLiteral("/userdata/dogmaster2.dbf");
    {
        dbf::TTzDbf t;
        t.SetDbfFileName(dogs.toStdString());
        t.Open();
        t.Go(1);
        // Accented letters and an escape byte give values whose reading depends on the code page.
        t.SetString("dog", "Zoë's Flèche");
        t.SetString("callname", "Bl\x1b" "é");
        t.Post();
    }
    // Rewrites the table in code page 437 and keeps its bytes, so the file can be compared
    // afterwards.
    const QByteArray in437 = home.rewriteInCodePage(QStringLiteral("userdata/dogmaster2.dbf"), 437, 0x01);
    const FolderCheck result = checkProgramFolder(home.path());
    EXPECT_EQ(result.problems,
              (QStringList{QStringLiteral("userdata/dogmaster2.dbf: is in DOS code page 437, not Windows-1252; the program "
                                          "converts it to Windows-1252 (keeping the original as .BAK) when it opens it"),
                           QStringLiteral("userdata/dogmaster2.dbf: record 1, field CALLNAME: \"Bl<1B>é%1\" holds the "
                                          "control byte 0x1B")
                               .arg(QString(16, QLatin1Char(' ')))}));
    // The dump still decodes the name in code page 437, so the accented letters come back as
    // written.
    EXPECT_TRUE(dumped(dogs, {}).find("\tZoë's Flèche\t") != std::string::npos);
    // Nothing is converted: the file bytes match and no .BAK copy is made.
    EXPECT_EQ(home.readFile(QStringLiteral("userdata/dogmaster2.dbf")), in437);
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/userdata/dogmaster2.BAK")));
}
