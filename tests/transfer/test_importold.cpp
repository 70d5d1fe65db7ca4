/*
 * Tests the import of first-version tables into the data module's five current tables, then the
 * folder chooser and the import window that drive that import. ImportHome sets up a program home
 * holding one dog and one owner, and a folder of old tables that writeTable builds from oldData.
 * The rule tests call importold::importTables directly and compare its per-table results, the
 * record counts, the prompter's messages and the stored field text. The window tests press keys
 * and click on TFolderBrowseForm1 and TImportOldForm1, and a modal runner set by the test handles
 * each chooser the form opens.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "WindowKeys.h"
#include "data/Udatamod.h"
#include "transfer/Ufolderbrowse.h"
#include "transfer/Uimportold.h"
#include "transfer/Uimportoldform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using importold::ImportResult;
using Outcome = importold::ImportResult::Outcome;

namespace {

using Row = std::vector<std::pair<std::string, std::string>>;

// One old table as the tests write it: its file name, its field definitions (name, type letter,
// width) and its rows. Each row is a list of field and value pairs, and a field a row leaves out
// is never set.
struct OldTableData {
    const char* fileName;
    std::vector<dbf::FieldDef> fields;
    std::vector<Row> rows;
};

// Tables as the first version kept them: fewer fields than ours, some narrower, some wider, one
// field of its own.
const std::vector<OldTableData>& oldData()
{
    // Built once and shared by every test. The row counts of the five entries must stay equal to
    // kOldCounts, and OLDFLAG is the field the current dog table lacks.
    static const std::vector<OldTableData> data = {
        {"dogmaster.dbf",
         {{"REG", 'C', 10}, {"DOG", 'C', 60}, {"BREED", 'C', 40}, {"FIRST", 'C', 20}, {"LAST", 'C', 20},
          {"JMP_HT", 'C', 2}, {"CALLNAME", 'C', 15}, {"OWNER_ID", 'C', 5}, {"BDATE", 'D', 8}, {"LEVEL_1", 'L', 1},
          {"OLDFLAG", 'C', 1}},
         {{{"REG", "R-02-00002"}, {"DOG", "Zephyr of the Long Meadow"}, {"BREED", "Beagle"}, {"LAST", "Adams"},
           {"JMP_HT", "12"}, {"CALLNAME", "Zeph"}, {"BDATE", "20010203"}, {"LEVEL_1", "T"}, {"OLDFLAG", "X"}},
          {{"REG", "R-03-00003"}, {"DOG", "Ace"}, {"BREED", "Poodle"}, {"LAST", "Muller"}},
          {{"REG", "R-01-00009"}, {"DOG", "Bo"}, {"BREED", "Boxer"}, {"LAST", "Cole"}}}},
        {"owners.dbf",
         {{"OWNER_ID", 'C', 5}, {"FIRST", 'C', 20}, {"LAST", 'C', 20}, {"ADDRESS", 'C', 35}, {"CITY", 'C', 25},
          {"STATE", 'C', 2}, {"ZIP", 'C', 10}},
         {{{"OWNER_ID", "00001"}, {"FIRST", "Zoë"}, {"LAST", "Müller"}, {"CITY", "Troy"}, {"STATE", "NY"}},
          {{"OWNER_ID", "00002"}, {"FIRST", "Al"}, {"LAST", "Adams"}, {"ZIP", "12180"}}}},
        {"judges.dbf",
         {{"JUDGENUM", 'C', 5}, {"FIRST", 'C', 15}, {"LAST", 'C', 30}, {"STATE", 'C', 2}},
         {{{"JUDGENUM", "00001"}, {"FIRST", "Jo"}, {"LAST", "Judd"}, {"STATE", "OH"}},
          {{"JUDGENUM", "00002"}, {"FIRST", "Kit"}, {"LAST", "Kane"}}}},
        {"maildb.dbf",
         {{"FIRST", 'C', 20}, {"LAST", 'C', 20}, {"ZIP", 'C', 5}, {"LASTSHOW", 'C', 10}},
         {{{"LAST", "Able"}}, {{"LAST", "Bell"}}, {{"LAST", "Card"}}, {{"LAST", "Dunn"}, {"LASTSHOW", "Show 3"}}}},
        {"shwdates.dbf",
         {{"SHOW_NUM", 'N', 3}, {"NUM_DAYS", 'N', 1}, {"D1_DATE", 'D', 8}, {"D1_L1_RUNS", 'N', 1}},
         {{{"SHOW_NUM", "7"}, {"NUM_DAYS", "1"}, {"D1_DATE", "20050611"}, {"D1_L1_RUNS", "2"}}}}};
    return data;
}

// Records each old table holds, in import order.
const int kOldCounts[] = {3, 2, 2, 4, 1};

// Creates a new table file at path with these fields and appends every row. Each row is posted and
// the table closed, so the file is complete on disk before an import reads it.
void writeTable(const QString& path, const std::vector<dbf::FieldDef>& fields, const std::vector<Row>& rows)
{
    dbf::TTzDbf t;
    t.SetDbfFileName(QFile::encodeName(path).toStdString());
    t.SetFieldDefs(fields);
    t.Open();
    for (const Row& row : rows) {
        t.Append();
        for (const auto& [field, value] : row) {
            // The field's type letter picks the setter: N goes through std::stoll, so its value
            // must be an integer; D takes the text as given; L is true only for "T"; every other
            // type is stored as a string.
            switch (t.FieldInfo(t.FieldNo(field)).type) {
            case 'N':
                t.SetInteger(field, std::stoll(value));
                break;
            case 'D':
                t.SetDate(field, value);
                break;
            case 'L':
                t.SetBoolean(field, value == "T");
                break;
            default:
                t.SetString(field, value);
            }
        }
        t.Post();
    }
    t.Close();
}

// Returns the stored text of one field of one record without its padding. Record numbers start at
// 1, so in an ImportHome the first imported record is number 2, after the resident one.
QString trimmedField(const dbf::TTzDbf& t, int recNo, const char* field)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo)).trimmed();
}

// Returns the table file's raw bytes, or a fixed marker when the file cannot be opened, so that
// two snapshots can still be compared. Used to show that a refused import leaves the file
// unchanged down to the byte.
QByteArray fileBytes(const dbf::TTzDbf& t)
{
    QFile f(QFile::decodeName(t.DbfFileName().c_str()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A program folder with one dog and one owner of its own, and a folder of first-version tables
// beside it (all five, unless told otherwise).
class ImportHome {
public:
    // The resident dog and owner make record 1 of their tables, so imported records begin at
    // record 2. The owner Baker sorts between the imported Adams and Müller, and the resident id
    // 00001 is one the old owners also use.
    ImportHome()
    {
        EXPECT_TRUE(dm.startUp());
        // The old tables go into a UserData folder one level below v1, so the window test has to
        // browse down into it.
        oldFolder = QDir(v1.path()).filePath(QStringLiteral("UserData"));
        QDir().mkpath(oldFolder);
        dm.Dogs.Append();
        dm.Dogs.SetString("reg", "R-09-00001");
        dm.Dogs.SetString("dog", "Resident");
        dm.Dogs.Post();
        dm.Owners.Append();
        dm.Owners.SetString("owner_id", "00001");
        dm.Owners.SetString("last", "Baker");
        dm.Owners.Post();
    }

    // Writes the old table of this name (under the name given, so its case may differ).
    void writeOld(const char* fileName, const QString& asName = QString())
    {
        // A name that is not in oldData writes nothing. When asName is given, the file is stored
        // under that name, so the import has to match a name whose case differs.
        for (const OldTableData& d : oldData())
            if (std::string(d.fileName) == fileName)
                writeTable(QDir(oldFolder).filePath(asName.isEmpty() ? QString::fromLatin1(fileName) : asName),
                           d.fields, d.rows);
    }
    void writeAllOld()
    {
        for (const OldTableData& d : oldData())
            writeOld(d.fileName);
    }

    // Uses the member pointer from importold::oldTables to reach the data module table for index
    // i, so index i here follows the import order.
    dbf::TTzDbf& table(std::size_t i) { return dm.*(importold::oldTables()[i].table); }
    // Record counts of the five current tables (0 for one not open).
    std::vector<int> counts()
    {
        std::vector<int> n;
        // A table that is not open counts as 0, so counts can be taken before the import opens
        // Judges and Mail.
        for (std::size_t i = 0; i < importold::oldTables().size(); ++i)
            n.push_back(table(i).Active() ? table(i).RecordCount() : 0);
        return n;
    }

    TempHome home;
    ScriptedPrompter prompter;
    // dm is built from home and prompter, so those two members must be declared above it: members
    // are initialised in declaration order.
    Tdmod dm{home.path(), prompter};
    QTemporaryDir v1;
    QString oldFolder;
};

// The exact message expected when a ticked table's file is absent, with two spaces before the last
// sentence.
QString missingText(const char* fileName)
{
    return QStringLiteral("Unable to find the [%1] in the specified folder.  No Records Added.").arg(QLatin1String(fileName));
}

}  // namespace

// --- The rules ---------------------------------------------------------------------------------

TEST(ImportOldTables, FiveTablesInImportOrderEachToItsCurrentTable)
{
    const std::vector<importold::OldTable>& tables = importold::oldTables();
    ASSERT_EQ(tables.size(), 5U);
    // The expected caption and file name for each index, in import order; the index also picks the
    // current table from the array below.
    const std::pair<const char*, const char*> expected[] = {{"Dog Master", "dogmaster.dbf"},
                                                            {"Owners", "owners.dbf"},
                                                            {"Judges", "judges.dbf"},
                                                            {"Mailing", "maildb.dbf"},
                                                            {"Show Dates", "shwdates.dbf"}};
    // Pointers to the data module's table members, compared with each entry's table pointer so
    // that every old table goes to its own current table.
    const dbf::TTzDbf Tdmod::*const current[] = {&Tdmod::Dogs, &Tdmod::Owners, &Tdmod::Judges, &Tdmod::Mail,
                                                 &Tdmod::ShowDates};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].caption, QLatin1String(expected[i].first));
        EXPECT_EQ(tables[i].fileName, QLatin1String(expected[i].second));
        EXPECT_EQ(tables[i].table, current[i]) << i;
    }
}

// One import scenario. name becomes the test name, ticked and outcomes hold one entry per table in
// import order, and files and renamed choose which old files exist.
struct TickCase {
    const char* name;
    std::vector<bool> ticked;
    std::vector<const char*> files;                 // old files written (all five when empty)
    std::map<std::string, QString> renamed;         // old file written under another name
    std::vector<Outcome> outcomes;
    QStringList shown;                               // messages, in order
};

class ImportTicked : public ::testing::TestWithParam<TickCase> {};

// Each ticked table gains the old table's records, counted on its result line; an unticked one
// and one whose file is missing keep theirs, and the missing one is told.
TEST_P(ImportTicked, TickedTablesGainTheOldRecords)
{
    const TickCase& c = GetParam();
    ImportHome h;
    // Writes every table only when no case list is given; TickedFilesMissing writes judges.dbf
    // alone, so two of its ticked tables are missing.
    if (c.files.empty() && c.renamed.empty())
        h.writeAllOld();
    for (const char* f : c.files)
        h.writeOld(f);
    for (const auto& [f, as] : c.renamed)
        h.writeOld(f.c_str(), as);
    const std::vector<int> before = h.counts();
    QStringList processed;
    // The callback receives each table's file name as that table is processed. The test expects
    // every ticked table to be reported, including ticked ones whose file is missing, and none of
    // the unticked ones.
    const auto results = importold::importTables(h.dm, h.oldFolder, c.ticked, h.prompter,
                                                 [&processed](const QString& f) { processed << f; });

    ASSERT_EQ(results.size(), 5U);
    QStringList expectedProcessed;
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(importold::oldTables()[i].fileName.toStdString());
        EXPECT_EQ(results[i].outcome, c.outcomes[i]);
        if (c.ticked[i])
            expectedProcessed << importold::oldTables()[i].fileName;
        // An Added table shows its old record count on its result line and grows by that count,
        // for example Dog Master with "Recs Added = 3". A table with any other outcome has an
        // empty line and keeps its count.
        if (c.outcomes[i] == Outcome::Added) {
            EXPECT_EQ(results[i].added, kOldCounts[i]);
            EXPECT_EQ(results[i].resultLine(), QStringLiteral("Recs Added = %1").arg(kOldCounts[i]));
            EXPECT_EQ(h.counts()[i], before[i] + kOldCounts[i]);
        } else {
            EXPECT_EQ(results[i].resultLine(), QString());
            EXPECT_EQ(h.counts()[i], before[i]);
        }
    }
    EXPECT_EQ(processed, expectedProcessed);
    EXPECT_EQ(h.prompter.texts(), c.shown);
}

// MailingListMissing writes four files, so only Mailing is Missing and gives one message.
// NamesInCapitalsAsWindowsLeftThem writes only the two renamed files and leaves the rest unticked,
// so nothing is shown. In TickedFilesMissing the two messages come in import order.
INSTANTIATE_TEST_SUITE_P(
    Tables, ImportTicked,
    ::testing::Values(
        TickCase{"AllFiveTicked", {true, true, true, true, true}, {}, {},
                 {Outcome::Added, Outcome::Added, Outcome::Added, Outcome::Added, Outcome::Added}, {}},
        TickCase{"JudgesUnticked", {true, true, false, true, true}, {}, {},
                 {Outcome::Added, Outcome::Added, Outcome::NotTicked, Outcome::Added, Outcome::Added}, {}},
        TickCase{"MailingListMissing",
                 {true, true, true, true, true},
                 {"dogmaster.dbf", "owners.dbf", "judges.dbf", "shwdates.dbf"},
                 {},
                 {Outcome::Added, Outcome::Added, Outcome::Added, Outcome::Missing, Outcome::Added},
                 {missingText("maildb.dbf")}},
        TickCase{"NamesInCapitalsAsWindowsLeftThem",
                 {true, true, false, false, false},
                 {},
                 {{"dogmaster.dbf", QStringLiteral("DOGMASTER.DBF")}, {"owners.dbf", QStringLiteral("Owners.dbf")}},
                 {Outcome::Added, Outcome::Added, Outcome::NotTicked, Outcome::NotTicked, Outcome::NotTicked},
                 {}},
        TickCase{"TickedFilesMissing",
                 {true, false, false, true, false},
                 {"judges.dbf"},
                 {},
                 {Outcome::Missing, Outcome::NotTicked, Outcome::NotTicked, Outcome::Missing, Outcome::NotTicked},
                 {missingText("dogmaster.dbf"), missingText("maildb.dbf")}}),
    [](const ::testing::TestParamInfo<TickCase>& p) { return std::string(p.param.name); });

// The records arrive field by field where the names match, cut or padded to our widths, the
// rest blank; the tables closed before are opened as the data module opens them, and every
// table's tags know the new records.
TEST(ImportOldTables, RecordsArriveByFieldNameAndTheTagsKnowThem)
{
    ImportHome h;
    h.writeAllOld();
    // Judges and Mail are closed before the import, so the checks on their tags below test how the
    // import opens them.
    ASSERT_FALSE(h.dm.Judges.Active());
    ASSERT_FALSE(h.dm.Mail.Active());
    importold::importTables(h.dm, h.oldFolder, {true, true, true, true, true}, h.prompter);
    // No message of any kind: all five files are present and readable.
    ASSERT_TRUE(h.prompter.shown().empty()) << h.prompter.texts().join(QLatin1Char('|')).toStdString();

    const dbf::TTzDbf& dogs = h.dm.Dogs;
    EXPECT_EQ(trimmedField(dogs, 2, "reg"), QStringLiteral("R-02-00002"));
    EXPECT_EQ(trimmedField(dogs, 2, "dog"), QStringLiteral("Zephyr of the Long Meadow"));
    EXPECT_EQ(trimmedField(dogs, 2, "callname"), QStringLiteral("Zeph"));
    EXPECT_EQ(trimmedField(dogs, 2, "jmp_ht"), QStringLiteral("12"));
    EXPECT_EQ(trimmedField(dogs, 2, "bdate"), QStringLiteral("20010203"));
    // The old L value "T" is read back as true. LEVEL_2 has no old field, so it stays false.
    EXPECT_TRUE(dogs.PeekLogical(dogs.FieldNo("level_1"), 2));
    EXPECT_FALSE(dogs.PeekLogical(dogs.FieldNo("level_2"), 2));
    EXPECT_EQ(trimmedField(dogs, 2, "owner2"), QString());
    EXPECT_EQ(trimmedField(dogs, 2, "modified"), QString());
    // A field number of 0 means our dog table has no OLDFLAG, so the old table's own field is
    // dropped.
    EXPECT_EQ(dogs.FieldNo("oldflag"), 0);

    const dbf::TTzDbf& owners = h.dm.Owners;
    // Record 2 is the first imported owner; its accented name has to come through unchanged.
    EXPECT_EQ(trimmedField(owners, 2, "first"), QStringLiteral("Zoë"));
    EXPECT_EQ(trimmedField(owners, 2, "last"), QStringLiteral("Müller"));
    EXPECT_EQ(trimmedField(owners, 2, "state"), QStringLiteral("NY"));
    EXPECT_EQ(trimmedField(owners, 3, "zip"), QStringLiteral("12180"));
    EXPECT_EQ(trimmedField(owners, 3, "email"), QString());
    EXPECT_EQ(trimmedField(h.dm.Mail, 4, "lastshow"), QStringLiteral("Show 3"));
    // Read raw, without trimming: the old 3-wide number 7 is stored right aligned at our width as
    // four spaces and a 7.
    EXPECT_EQ(h.dm.ShowDates.Peek(h.dm.ShowDates.FieldNo("show_num"), 1), "    7");
    EXPECT_EQ(trimmedField(h.dm.ShowDates, 1, "d1_l1_runs"), QStringLiteral("2"));

    // Opened the data module's way: in its order, with its tags.
    EXPECT_EQ(h.dm.Judges.CurrentTag(), "NAME");
    // Mail had no tag in use before the import, so NAME shows that it was opened the data module's
    // way.
    EXPECT_EQ(h.dm.Mail.CurrentTag(), "NAME");
    // Found through the tags, without any rebuilding.
    EXPECT_EQ(h.dm.Dogs.FindRecNo("REGNUM", "R-03-00003"), 3);
    EXPECT_EQ(h.dm.Judges.FindRecNo("JUDGNUM", "00002"), 2);
    EXPECT_EQ(h.dm.ShowDates.FindRecNo("SHOWNUM", "    7"), 1);
    // The NAME key is searched in capitals: Dunn, the fourth old mailing row, is found as DUNN.
    EXPECT_EQ(h.dm.Mail.FindRecNo("NAME", "DUNN"), 4);
    QStringList byName;
    // Walking the owners in NAME order mixes resident and imported records: Adams (imported),
    // Baker (resident), Müller (imported).
    h.dm.Owners.SetOrderToTag("NAME");
    for (h.dm.Owners.First(); !h.dm.Owners.Eof(); h.dm.Owners.Next())
        byName << QString::fromStdString(h.dm.Owners.AsString("last")).trimmed();
    EXPECT_EQ(byName, (QStringList{QStringLiteral("Adams"), QStringLiteral("Baker"), QStringLiteral("Müller")}));

    // What was imported is on the disk.
    dbf::TTzDbf reread;
    // A second, non-exclusive handle reads the owners file while the data module still has it
    // open. Its count of 3 is the resident owner plus the 2 imported ones.
    reread.SetDbfFileName(h.dm.Owners.DbfFileName());
    reread.SetExclusive(false);
    reread.Open();
    EXPECT_EQ(reread.RecordCount(), 3);
}

TEST(ImportOldTables, ImportingTwiceAddsTheRecordsTwice)
{
    ImportHome h;
    h.writeAllOld();
    const std::vector<bool> all(5, true);
    const std::vector<int> before = h.counts();
    importold::importTables(h.dm, h.oldFolder, all, h.prompter);
    // The second import finds nothing that blocks it, so duplicate keys are added again.
    const auto second = importold::importTables(h.dm, h.oldFolder, all, h.prompter);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(second[i].resultLine(), QStringLiteral("Recs Added = %1").arg(kOldCounts[i]));
        EXPECT_EQ(h.counts()[i], before[i] + 2 * kOldCounts[i]);
    }
    // Dog record 5 is the first row of the second import (1 resident, then 3 from the first
    // import), so it repeats record 2's registration.
    EXPECT_EQ(trimmedField(h.dm.Dogs, 5, "reg"), trimmedField(h.dm.Dogs, 2, "reg"));
    // With two records holding the same key, the tag search is expected to return the earlier one,
    // record 2.
    EXPECT_EQ(h.dm.Dogs.FindRecNo("REGNUM", "R-02-00002"), 2);
}

// A file that cannot be read as a table, or one whose records do not all fit ours, is named in
// an error and adds nothing: not one record, not one byte; the next tables are imported.
TEST(ImportOldTables, AFileThatCannotBeImportedIsNamedAndTheTableStaysAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> write;
        const char* fault;
    };
    // Three ways a file can fail: plain text, an empty file, and a valid table whose third record
    // has a MODIFIED value that is not a date. Each case is expected to produce a message
    // containing its own fault text.
    const Case cases[] = {
        {"Text", [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("OWNER_ID,FIRST,LAST\r\n00001,Ann,Lee\r\n");
         }, "is not a dBASE III or IV table"},
        {"Empty", [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }, "is too short to be a dBASE table"},
        // Two records fit; the third has a date that is none.
        {"ThirdRecordDoesNotFit", [](const QString& path) {
             // MODIFIED is written as a character field, so writeTable accepts the bad value. The
             // fault appears only when the value is put into our owner table's MODIFIED field.
             writeTable(path, {{"OWNER_ID", 'C', 5}, {"LAST", 'C', 20}, {"MODIFIED", 'C', 10}},
                        {{{"LAST", "One"}}, {{"LAST", "Two"}}, {{"LAST", "Three"}, {"MODIFIED", "not a day"}}});
         }, "is not a date for field MODIFIED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh home, so one case's refusal cannot affect the next.
        ImportHome h;
        h.writeAllOld();
        const QString path = QDir(h.oldFolder).filePath(QStringLiteral("owners.dbf"));
        // The good owners.dbf is removed first, so the case's writer creates the file from
        // nothing.
        QFile::remove(path);
        c.write(path);
        const QByteArray ownersBefore = fileBytes(h.dm.Owners);
        const std::vector<int> before = h.counts();

        const auto results = importold::importTables(h.dm, h.oldFolder, std::vector<bool>(5, true), h.prompter);

        EXPECT_EQ(results[1].outcome, Outcome::Refused);
        EXPECT_EQ(results[1].resultLine(), QString());
        EXPECT_EQ(h.counts()[1], before[1]);
        EXPECT_EQ(fileBytes(h.dm.Owners), ownersBefore);
        // Neither ONE nor TWO can be found, so the records that did fit were not added either: the
        // table gets all or nothing.
        EXPECT_EQ(h.dm.Owners.FindRecNo("NAME", "ONE"), 0);
        ASSERT_EQ(h.prompter.shown().size(), 1U);
        const ScriptedPrompter::Shown& shown = h.prompter.shown().front();
        EXPECT_EQ(shown.kind, ScriptedPrompter::Kind::Error);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Unable to import the [owners.dbf]: "))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QLatin1String(c.fault))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral(".  No Records Added."))) << shown.text.toStdString();
        // The other four tables are still imported after the refusal.
        for (std::size_t i : {0U, 2U, 3U, 4U})
            EXPECT_EQ(results[i].outcome, Outcome::Added) << i;
    }
}

// --- The folder chooser ------------------------------------------------------------------------

TEST(FolderBrowse, DrivesAreTheRootTheHomeAndEachMediumOnce)
{
    // Root comes first, then the home with its trailing slash dropped, then each other mount in
    // the order given, without a trailing slash. The home and the root, listed again among the
    // mounts, are not repeated.
    EXPECT_EQ(browseDrives(QStringLiteral("/home/ann/"), {QStringLiteral("/media/ann/USB STICK"), QStringLiteral("/home/ann"),
                                                          QStringLiteral("/mnt/old-laptop/"), QStringLiteral("/")}),
              (QStringList{QStringLiteral("/"), QStringLiteral("/home/ann"), QStringLiteral("/media/ann/USB STICK"),
                           QStringLiteral("/mnt/old-laptop")}));
    // With no home and no mounts, the list is the root alone.
    EXPECT_EQ(browseDrives(QString(), {}), QStringList{QStringLiteral("/")});
}

namespace {

void doubleClick(QListWidget* list, const QString& text)
{
    // The item is found by exact text, and the name must be unique in the list.
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    const QRect r = list->visualItemRect(items.front());
    // An item view takes a double click only on the item its press went to, as a person's
    // first click of the two does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Finds a button of the window by its exact text. When none matches, it records a test failure and
// returns null.
QPushButton* buttonOf(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

}  // namespace

TEST(FolderBrowse, DoubleClickGoesIntoAFolderAndTwoDotsGoUp)
{
    TempHome home;
    QTemporaryDir top;
    for (const char* d : {"b-folder/inner", "A-folder", "c-folder"})
        ASSERT_TRUE(QDir(top.path()).mkpath(QString::fromLatin1(d)));
    // A file is created next to the folders, and the list below holds only the folders, so files
    // are not shown.
    QFile(QDir(top.path()).filePath(QStringLiteral("a-file.dbf"))).open(QIODevice::WriteOnly);

    TFolderBrowseForm1 chooser(home.settings(), top.path());
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Browse for Folder"));
    chooser.setCaptionLine(QStringLiteral("Version 1x of Quindle Trial Secretary"));
    EXPECT_EQ(chooser.captionLine()->text(), QStringLiteral("Version 1x of Quindle Trial Secretary"));
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(chooser.currentFolder(), top.path());
    // ".." comes first, then the folders in an order that ignores case: A-folder comes before
    // b-folder.
    EXPECT_EQ(itemTexts(chooser.folderList()),
              (QStringList{QStringLiteral(".."), QStringLiteral("A-folder"), QStringLiteral("b-folder"),
                           QStringLiteral("c-folder")}));

    doubleClick(chooser.folderList(), QStringLiteral("b-folder"));
    EXPECT_EQ(chooser.currentFolder(), top.filePath(QStringLiteral("b-folder")));
    EXPECT_EQ(itemTexts(chooser.folderList()), (QStringList{QStringLiteral(".."), QStringLiteral("inner")}));
    doubleClick(chooser.folderList(), QStringLiteral(".."));
    // Up twice from b-folder: first to top, then to the folder that holds top.
    doubleClick(chooser.folderList(), QStringLiteral(".."));
    EXPECT_EQ(chooser.currentFolder(), QFileInfo(top.path()).absolutePath());

    // Choosing the root drive shows the root's folders, with nothing above it.
    chooser.driveBox()->setCurrentIndex(chooser.driveBox()->findText(QStringLiteral("/")));
    // setCurrentIndex does not emit textActivated, because Qt raises that signal only on user
    // action, so the test emits it itself to act as a choice.
    emit chooser.driveBox()->textActivated(QStringLiteral("/"));
    EXPECT_EQ(chooser.currentFolder(), QStringLiteral("/"));
    EXPECT_FALSE(itemTexts(chooser.folderList()).contains(QStringLiteral("..")));
    // A typed drive that is no folder changes nothing.
    emit chooser.driveBox()->textActivated(QStringLiteral("/no/such/drive"));
    EXPECT_EQ(chooser.currentFolder(), QStringLiteral("/"));
    EXPECT_EQ(chooser.driveBox()->currentText(), QStringLiteral("/"));
}

// --- The import window -------------------------------------------------------------------------

namespace {

// The status text expected while the import window has no folder set.
const QString kNoSetPlace =
    QStringLiteral("Version 1x has no set folder on this computer: find the folder that holds its data with Browse.");

// The colour the label paints its text with, used to check the red and black status lines.
QColor textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

}  // namespace

TEST(ImportOldWindow, FindsTheFolderWithBrowseThenImportsTheTickedTables)
{
    ImportHome h;
    // maildb.dbf is left out, so a ticked Mailing will be reported missing.
    h.writeOld("dogmaster.dbf");
    h.writeOld("owners.dbf");
    h.writeOld("judges.dbf");
    h.writeOld("shwdates.dbf");
    const std::vector<int> before = h.counts();
    // The chooser starts in v1, one level above UserData where the tables are.
    const QString start = h.v1.path();
    {
        TImportOldForm1 form(h.dm, h.prompter, nullptr, start);
        // The chooser: Cancel the first time; the second time into UserData and Okay.
        int browsed = 0;
        // The runner gets each chooser the form opens and returns its result, as a modal run
        // would. The first chooser is cancelled; the second goes into UserData and is accepted.
        form.setModalRunner([&browsed, &h, &form](QDialog& dialog) {
            auto& chooser = dynamic_cast<TFolderBrowseForm1&>(dialog);
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Browse for Folder"));
            EXPECT_EQ(chooser.captionLine()->text(), QStringLiteral("Version 1x of Quindle Trial Secretary"));
            EXPECT_EQ(chooser.currentFolder(), h.v1.path());
            chooser.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
            if (++browsed == 1) {
                buttonOf(chooser, QStringLiteral("Cancel"))->click();
            } else {
                doubleClick(chooser.folderList(), QStringLiteral("UserData"));
                buttonOf(chooser, QStringLiteral("Okay"))->click();
            }
            // The window system gives the import window back its activation.
            showActive(form);
            return chooser.result();
        });
        // activate runs before the window is shown, and the checks below expect the folder box and
        // status already filled in.
        form.activate();
        showActive(form);

        EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Master Databases From Version 1x"));
        EXPECT_EQ(form.folderBox()->text(), start);
        EXPECT_EQ(form.statusLine()->text(), kNoSetPlace);
        EXPECT_EQ(textColour(form.statusLine()), QColor(Qt::red));
        EXPECT_TRUE(form.statusLine()->font().bold());
        EXPECT_EQ(form.instructionLine()->text(), QStringLiteral("Click the Browse button to find the correct folder."));
        EXPECT_FALSE(form.importButton()->isEnabled());
        // Focus starts on Browse, so the first Space below presses it.
        EXPECT_EQ(QApplication::focusWidget(), form.browseButton());
        EXPECT_FALSE(form.processingLine()->isVisible());
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(form.tickBoxes()[i]->isChecked());
            EXPECT_EQ(form.tickBoxes()[i]->text(), importold::oldTables()[i].caption);
            EXPECT_FALSE(form.resultLines()[i]->isVisible());
        }

        // Cancelling the chooser leaves the folder unset and Import disabled.
        typeKey(Qt::Key_Space);   // Browse, then Cancel: nothing changes
        EXPECT_EQ(form.statusLine()->text(), kNoSetPlace);
        EXPECT_FALSE(form.importButton()->isEnabled());
        EXPECT_TRUE(form.importFolder().isEmpty());

        typeKey(Qt::Key_Space);   // Browse, into UserData, Okay
        // Once Okay is clicked, the chosen folder fills both the box and the import folder, and
        // Import takes the focus.
        EXPECT_EQ(form.folderBox()->text(), h.oldFolder);
        EXPECT_EQ(form.importFolder(), h.oldFolder);
        EXPECT_EQ(form.statusLine()->text(), QStringLiteral("Version 1x has been found on this machine in this folder."));
        EXPECT_EQ(textColour(form.statusLine()), QColor(Qt::black));
        EXPECT_EQ(form.instructionLine()->text(), QStringLiteral("Click the IMPORT DATA button to convert the data."));
        EXPECT_TRUE(form.importButton()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), form.importButton());

        // Judges ticked off from the keyboard.
        form.tickBoxes()[2]->setFocus();
        typeKey(Qt::Key_Space);
        EXPECT_FALSE(form.tickBoxes()[2]->isChecked());
        form.importButton()->setFocus();
        typeKey(Qt::Key_Space);   // Import Data

        // Only Mailing is reported: Judges is unticked, so its file is never sought.
        EXPECT_EQ(h.prompter.texts(), QStringList{missingText("maildb.dbf")});
        // One expected result line per table; null marks a line that stays hidden (Judges
        // unticked, Mailing missing).
        const char* const lines[] = {"Recs Added = 3", "Recs Added = 2", nullptr, nullptr, "Recs Added = 1"};
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(form.resultLines()[i]->isVisible(), lines[i] != nullptr);
            if (lines[i]) {
                EXPECT_EQ(form.resultLines()[i]->text(), QLatin1String(lines[i]));
            }
        }
        EXPECT_EQ(h.counts(), (std::vector<int>{before[0] + 3, before[1] + 2, before[2], before[3], before[4] + 1}));
        // The processing line keeps the name of the last table handled but is hidden again once
        // the import ends.
        EXPECT_EQ(form.processingLine()->text(), QStringLiteral("Processing shwdates.dbf"));
        EXPECT_FALSE(form.processingLine()->isVisible());
        EXPECT_FALSE(form.importButton()->isEnabled());
        // After an import, the Cancel button becomes Close and takes the focus, so Space closes
        // the window, which ends Rejected.
        EXPECT_EQ(form.cancelButton()->text(), QStringLiteral("Close"));
        EXPECT_EQ(QApplication::focusWidget(), form.cancelButton());
        typeKey(Qt::Key_Space);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    // Both windows keep their place.
    EXPECT_NE(h.dm.settings().windowPosition(QStringLiteral("TImportOldForm1")).top, -1);
    EXPECT_NE(h.dm.settings().windowPosition(QStringLiteral("TFolderBrowseForm1")).top, -1);
}
