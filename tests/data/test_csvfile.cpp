/*
 * Tests the CSV reader and writer in csvfile. readCsv turns raw bytes into either a CsvTable or a
 * QString giving the reason for refusal. The table holds the header, the rows, the file line each
 * row starts on, the chosen separator, the detected encoding and any stray bytes. readCsvFile adds
 * a path, a size limit and read errors on top of readCsv, and csvRecord writes one CRLF-ended
 * record. Table-driven cases run under SCOPED_TRACE so a failure names its case, and the helpers
 * turn an unexpected refusal or an unexpected table into a test failure.
 */
#include "data/Ucsvfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using csvfile::CsvTable;
using csvfile::csvRecord;
using csvfile::readCsv;
using csvfile::readCsvFile;

namespace {

// Builds a QString from UTF-8 bytes, so expected fields can be written with the same escapes as
// the input bytes they must match.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Converts each literal with u, in order. An empty brace list gives an empty QStringList, and ""
// entries stay as empty fields.
QStringList list(std::initializer_list<const char*> utf8)
{
    QStringList out;
    for (const char* s : utf8)
        out << u(s);
    return out;
}

// UTF-8 text as Excel's "Unicode text" saves it: UTF-16 after its byte-order mark.
QByteArray utf16(const char* utf8, bool littleEndian)
{
    // The mark goes first in the chosen byte order, then each UTF-16 code unit as two bytes. A
    // character outside the basic plane arrives from toStdU16String as two units, so it is written
    // as a surrogate pair.
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const char16_t unit : QString::fromUtf8(utf8).toStdU16String()) {
        // unit & 0xFF keeps the low byte and unit >> 8 the high one. For the unit 0x00E9 that
        // gives E9 00 little-endian and 00 E9 big-endian.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    }
    return out;
}

// The table the bytes make; a refusal fails the test.
CsvTable tableOf(const QByteArray& bytes)
{
    auto result = readCsv(bytes);
    // A refusal marks the test failed without stopping it and returns an empty CsvTable. The
    // caller's later checks then fail on sizes rather than std::get throwing bad_variant_access.
    if (const auto* why = std::get_if<QString>(&result)) {
        ADD_FAILURE() << "refused: " << why->toStdString();
        return {};
    }
    return std::get<CsvTable>(std::move(result));
}

// Why the bytes are refused; empty (and a failure) when they make a table.
QString refusalOf(const std::variant<CsvTable, QString>& result)
{
    if (const auto* why = std::get_if<QString>(&result))
        return *why;
    // The empty QString returned also makes the caller's contains or startsWith check fail, so an
    // unexpected table never passes quietly.
    ADD_FAILURE() << "read as a table";
    return {};
}

}  // namespace

// Only the first line picks the separator, and the data row is split with it even where the row
// holds more of another. In "most wins" the header has three commas against one semicolon, so it
// splits into four names and "A;B,C" into two fields. Two commas against two semicolons give a
// semicolon, and one each of comma, semicolon and tab give a tab.
TEST(CsvSeparator, TheFirstLineChoosesIt)
{
    const struct {
        const char* name;
        QByteArray bytes;
        char separator;
        QStringList header;
        QStringList row;
    } cases[] = {
        {"comma", "Dog,Owner,Class\nRex,Smith,Novice A\n", ',', list({"Dog", "Owner", "Class"}),
         list({"Rex", "Smith", "Novice A"})},
        {"semicolon", "Dog;Owner;Height\nRex;Smith, Ann;16,5\n", ';', list({"Dog", "Owner", "Height"}),
         list({"Rex", "Smith, Ann", "16,5"})},
        {"tab", "Dog\tOwner\tClass\nRex\tSmith; Ann\tNovice, A\n", '\t', list({"Dog", "Owner", "Class"}),
         list({"Rex", "Smith; Ann", "Novice, A"})},
        // Separators inside a quoted name are not counted.
        {"quoted commas", "\"Last, First\";\"Street, No\";Dog\nSmith, Ann;Main, 4;Rex\n", ';',
         list({"Last, First", "Street, No", "Dog"}), list({"Smith, Ann", "Main, 4", "Rex"})},
        {"most wins", "Name, first;Name, last,Dog\nA;B,C\n", ',', list({"Name", "first;Name", "last", "Dog"}),
         list({"A;B", "C"})},
        {"a tie goes to semicolon", "Name, first;Name, last;Dog\nAnn;Smith;Rex\n", ';',
         list({"Name, first", "Name, last", "Dog"}), list({"Ann", "Smith", "Rex"})},
        {"a tie goes to tab", "Owner, first\tDog; call name\nAnn\tRex\n", '\t',
         list({"Owner, first", "Dog; call name"}), list({"Ann", "Rex"})},
        // An empty tab-separated field is a field, not a blank to trim; blanks around one are trimmed.
        {"empty tab fields", "A\tB\tC\tD\n\t x \t\t\n", '\t', list({"A", "B", "C", "D"}), list({"", "x", "", ""})},
    };
    // ASSERT_EQ returns from the whole test, so a case with a wrong row count also skips the cases
    // after it; the trace names the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = tableOf(c.bytes);
        EXPECT_EQ(t.separator, QLatin1Char(c.separator));
        EXPECT_EQ(t.header, c.header);
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0], c.row);
    }
}

// Quoted fields keep separators, line breaks and blanks, while blanks outside the quotes are
// dropped. A field of four quote characters is a quoted doubled quote and reads as one quote.
// Cells starting with =, +, - or @ come back exactly as written, because the reader adds and
// removes no mark.
TEST(CsvQuoting, FieldsAreReadWhole)
{
    const struct {
        const char* name;
        QByteArray row;
        QStringList fields;
    } cases[] = {
        {"embedded separator", "\"Smith, Ann\",Rex\n", list({"Smith, Ann", "Rex"})},
        {"doubled quote", "\"Rex \"\"the\"\" Dog\",\"\"\"\"\n", list({"Rex \"the\" Dog", "\""})},
        {"embedded CRLF", "\"12 Main St\r\nApt 4\",x\r\n", list({"12 Main St\r\nApt 4", "x"})},
        {"embedded LF", "\"line one\nline two\",x\n", list({"line one\nline two", "x"})},
        {"quoted blanks kept", "\"  Rex  \",\" \"\n", list({"  Rex  ", " "})},
        {"unquoted blanks trimmed", "  Rex  ,\t Smith Ann \n", list({"Rex", "Smith Ann"})},
        {"blanks around quotes", "  \"Rex\"  ,x\n", list({"Rex", "x"})},
        {"CRLF ends a line", "Rex,Smith\r\n", list({"Rex", "Smith"})},
        {"CRLF after a quote", "Rex,\"Smith\"\r\n", list({"Rex", "Smith"})},
        {"no line break at the end", "Rex,\"Smith\"", list({"Rex", "Smith"})},
        {"empty fields", ",,\n", list({"", "", ""})},
        {"formula-like cells stay text", "=SUM(A1:A3),+1,-2,@cmd,\"=1+2\"\n",
         list({"=SUM(A1:A3)", "+1", "-2", "@cmd", "=1+2"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The CRLF-ended header makes each case the single data row and also checks that CR LF is
        // one line break.
        const CsvTable t = tableOf("A,B\r\n" + c.row);
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0], c.fields);
        // A CR left over from a line ending would sit at a field's end. The embedded CRLF case
        // passes because its CR is inside the field.
        for (const QString& field : t.rows[0])
            EXPECT_FALSE(field.endsWith(QLatin1Char('\r')));
    }
}

// Each case holds the same two lines in another encoding and must give identical QStrings; UTF-16
// is reported without its byte order. Letters that are hex digits right after a \x escape are
// written as escapes too, since C++ would read them into the escape. The UTF-16 cases also vary
// the ending: CRLF for little-endian, LF and no final break for big-endian.
TEST(CsvEncoding, TextIsReadAsUtf8)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        char separator;
    } cases[] = {
        {"UTF-8", "Dog,Owner\nZo\xC3\xAB,Ren\xC3\xA9\x65 \xE2\x80\x93 Smith\n", "UTF-8", ','},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\x44og,Owner\nZo\xC3\xAB,Ren\xC3\xA9\x65 \xE2\x80\x93 Smith\n", "UTF-8", ','},
        {"UTF-16LE with its mark", utf16("Dog\tOwner\r\nZo\xC3\xAB\tRen\xC3\xA9\x65 \xE2\x80\x93 Smith\r\n", true),
         "UTF-16", '\t'},
        {"UTF-16BE with its mark", utf16("Dog;Owner\nZo\xC3\xAB;Ren\xC3\xA9\x65 \xE2\x80\x93 Smith", false), "UTF-16",
         ';'},
        {"Windows-1252", "Dog,Owner\nZo\xEB,Ren\xE9\x65 \x96 Smith\r\n", "Windows-1252", ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = tableOf(c.bytes);
        EXPECT_EQ(t.encoding, QLatin1String(c.encoding));
        EXPECT_EQ(t.separator, QLatin1Char(c.separator));
        EXPECT_EQ(t.header, list({"Dog", "Owner"}));  // the mark is not part of the first name
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0], list({"Zo\xC3\xAB", "Ren\xC3\xA9\x65 \xE2\x80\x93 Smith"}));
    }
}

// A file of UTF-8 with a stray byte or two (one pasted from an old spreadsheet) reads as UTF-8,
// each stray byte as Windows-1252 and named with its line; a file of Windows-1252 reads as it
// did, even where two of its bytes happen to make a UTF-8 character.
TEST(CsvEncoding, StrayBytesInUtf8AreReadAsWindows1252AndNamedByLine)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        std::vector<QStringList> rows;
        std::vector<std::pair<int, const char*>> strays;
        const char* text;
    } cases[] = {
        {"one stray byte", "Dog,Owner\nRex,Ann\nJos\xE9\xE2\x80\x99s Caf\xC3\xA9,Bo\n", "UTF-8",
         {list({"Rex", "Ann"}), list({"Jos\xC3\xA9\xE2\x80\x99s Caf\xC3\xA9", "Bo"})}, {{3, "\xC3\xA9"}},
         "UTF-8 except 1 byte on line 3, read as Windows-1252"},
        // Lines are the file's: a quoted field's line break counts, CR LF is one break.
        {"strays on two lines, one in a quoted field", "Dog,Owner\r\n\"Zo\xC3\xAB\r\nM\xFC\x6Cler\",R\xE9\x6E\xC3\xA9\x65\r\n", "UTF-8",
         {list({"Zo\xC3\xAB\r\nM\xC3\xBCller", "R\xC3\xA9n\xC3\xA9\x65"})}, {{3, "\xC3\xBC"}, {3, "\xC3\xA9"}},
         "UTF-8 except 2 bytes on line 3, read as Windows-1252"},
        {"a character cut off at the end", "Dog,Owner\nCaf\xC3\xA9,\xE2\x80\x93\nRex,Ann\xC3", "UTF-8",
         {list({"Caf\xC3\xA9", "\xE2\x80\x93"}), list({"Rex", "Ann\xC3\x83"})}, {{3, "\xC3\x83"}},
         "UTF-8 except 1 byte on line 3, read as Windows-1252"},
        {"an overlong form", "Dog,Owner\nZo\xC3\xAB,\xE2\x80\x93\n\xC3\xA9,\xC0\xAF\n", "UTF-8",
         {list({"Zo\xC3\xAB", "\xE2\x80\x93"}), list({"\xC3\xA9", "\xC3\x80\xC2\xAF"})}, {{3, "\xC3\x80"}, {3, "\xC2\xAF"}},
         "UTF-8 except 2 bytes on line 3, read as Windows-1252"},
        // "\xC9\x92" is UTF-8 for one character, but here it is "É’" among other 1252 letters.
        {"Windows-1252 that looks like UTF-8 in one place", "Dog,Owner\nJOS\xC9\x92S,Ren\xE9\x65\nZo\xEB,Caf\xE9\n",
         "Windows-1252", {list({"JOS\xC3\x89\xE2\x80\x99S", "Ren\xC3\xA9\x65"}), list({"Zo\xC3\xAB", "Caf\xC3\xA9"})}, {},
         "Windows-1252"},
        {"plain Windows-1252", "Dog,Owner\nJos\xE9\x92s Caf\xE9,Bo\n", "Windows-1252",
         {list({"Jos\xC3\xA9\xE2\x80\x99s Caf\xC3\xA9", "Bo"})}, {}, "Windows-1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = tableOf(c.bytes);
        EXPECT_EQ(t.encoding, QLatin1String(c.encoding));
        EXPECT_EQ(t.rows, c.rows);
        ASSERT_EQ(t.strayBytes.size(), c.strays.size());
        for (std::size_t i = 0; i < c.strays.size(); ++i) {
            EXPECT_EQ(t.strayBytes[i].line, c.strays[i].first);
            EXPECT_EQ(t.strayBytes[i].read, u(c.strays[i].second));
        }
        // encodingText gives the encoding name alone when nothing is stray, and otherwise adds the
        // byte count and line, as the expected texts show.
        EXPECT_EQ(csvfile::encodingText(t), QLatin1String(c.text));
    }
}

TEST(CsvRefusal, NamesTheFault)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "is empty"},
        {"only blanks", " \r\n\t\n\n  ", "is empty"},
        {"only a UTF-8 mark", "\xEF\xBB\xBF\r\n", "is empty"},
        {"no separator on line 1", "Dog\nRex,Smith\n", "has no header row: its first line holds no comma, semicolon or tab"},
        {"unclosed quote", "Dog,Owner\nRex,Smith\nMax,\"Jones\nand more\n", "a quote opened on line 3 is never closed"},
        {"unclosed quote after a quoted line break", "Dog,Owner\n\"Rex\nthe dog\",\"Smith\n\n",
         "a quote opened on line 3 is never closed"},
        {"unclosed quote at the very end", "Dog,Owner\nRex,\"", "a quote opened on line 2 is never closed"},
        {"quote inside an unquoted field", "Dog,Owner\nRex,Smith\nMax,5'6\" tall\n",
         "line 3 has a quote inside a field that does not start with one"},
        {"text after a closing quote", "Dog,Owner\n\"Rex\nthe\" dog,Smith\n",
         "line 3 has text after the closing quote of a field"},
        {"NUL bytes", QByteArray("Dog,Owner\nRex\0,Smith\n", 21), "is not a text file"},
        {"UTF-16 without its mark", QByteArray("D\0o\0g\0,\0O\0\n\0", 12), "is not a text file"},
        {"UTF-16 cut in a character", QByteArray("\xFF\xFE" "A\0,\0B\0\n", 9), "is marked as UTF-16 text but is not UTF-16"},
        {"UTF-16 with a lone surrogate", QByteArray("\xFF\xFE" "A\0,\0\x00\xD8" "B\0", 10),
         "is marked as UTF-16 text but is not UTF-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString why = refusalOf(readCsv(c.bytes));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST(CsvRows, KeepTheirCountsAndLines)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<QStringList> rows;
        std::vector<int> lines;
    } cases[] = {
        {"ragged rows", "A,B,C\n1\n1,2,3,4\n1,2\n", {list({"1"}), list({"1", "2", "3", "4"}), list({"1", "2"})}, {2, 3, 4}},
        {"header only", "A,B,C\r\n", {}, {}},
        {"blank lines skipped", "\n\nA,B\n\n1,2\n  \n\r\n3,4\n\n", {list({"1", "2"}), list({"3", "4"})}, {5, 8}},
        {"a quoted field spans lines", "A,B\n\"x\ny\nz\",1\n2,\"p\r\nq\"\r\n3,4\n",
         {list({"x\ny\nz", "1"}), list({"2", "p\r\nq"}), list({"3", "4"})}, {2, 5, 7}},
        {"the first field spans lines", "A,B\n\"x\n\ny\",1\n,\"\n\"\n5,6",
         {list({"x\n\ny", "1"}), list({"", "\n"}), list({"5", "6"})}, {2, 5, 7}},
        {"lines end in CR alone", "A,B\r1,2\r\r3,\"a\rb\"\r4,5", {list({"1", "2"}), list({"3", "a\rb"}), list({"4", "5"})},
         {2, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = tableOf(c.bytes);
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.lines, c.lines);
    }
}

// Header names are trimmed even inside quotes, unlike data fields, and a blank name becomes Column
// N by its 1-based position. Four commas against one tab make the comma the separator, so the
// trailing tab is trimmed as a blank.
TEST(CsvHeader, NamesAreTrimmedAndBlankOnesNumbered)
{
    const CsvTable t = tableOf("  Dog ,,\" Owner \",\"  \",Class\t\n");
    EXPECT_EQ(t.header, list({"Dog", "Column 2", "Owner", "Column 4", "Class"}));
    EXPECT_TRUE(t.rows.empty());
}

// Each test gets its own QTemporaryDir. The QFile in write goes out of scope when write returns,
// closing the file before anything reads it.
class CsvFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

// The bytes are read back after readCsvFile to show that reading leaves the file as it was.
TEST_F(CsvFile, ReadsTheFileAndLeavesItAsItWas)
{
    const QByteArray bytes("Dog;Owner\r\nRex;\"Smith; Ann\"\r\n");
    const QString path = write(QStringLiteral("entries.csv"), bytes);
    const auto result = readCsvFile(path);
    ASSERT_TRUE(std::holds_alternative<CsvTable>(result)) << refusalOf(result).toStdString();
    const CsvTable& t = std::get<CsvTable>(result);
    EXPECT_EQ(t.header, list({"Dog", "Owner"}));
    EXPECT_EQ(t.rows, std::vector<QStringList>{list({"Rex", "Smith; Ann"})});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// Each refusal begins with the path in native separators, then the reason. The large file is one
// byte past kMaxFileSize and is refused by size. The file of exactly kMaxFileSize passes that
// check and is refused only for the NUL bytes resize pads it with. A missing file and a directory
// both give the cannot-be-read message. The braces close each QFile before the reader opens it.
TEST_F(CsvFile, RefusalsStartWithThePath)
{
    const QString unclosed = write(QStringLiteral("open.csv"), "A,B\n\"x,y\n");
    const QString large = write(QStringLiteral("large.csv"), "A,B\n");
    {
        // Sparse: one byte over the limit costs no disk.
        QFile file(large);
        ASSERT_TRUE(file.resize(csvfile::kMaxFileSize + 1));
    }
    const QString atLimit = write(QStringLiteral("limit.csv"), "A,B\n1,2\n");
    {
        QFile file(atLimit);
        ASSERT_TRUE(file.resize(csvfile::kMaxFileSize));
    }
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {unclosed, QStringLiteral(" is not a sound CSV file: a quote opened on line 2 is never closed")},
        {large, QStringLiteral(" is larger than 64 MB, too large for a CSV file")},
        {dir_.filePath(QStringLiteral("missing.csv")), QStringLiteral(" cannot be read: ")},
        {dir_.path(), QStringLiteral(" cannot be read: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString why = refusalOf(readCsvFile(c.path));
        EXPECT_TRUE(why.startsWith(QDir::toNativeSeparators(c.path) + c.why)) << why.toStdString();
    }
    // A file of exactly the largest size is read (its padding is NUL bytes, so not as text).
    EXPECT_EQ(refusalOf(readCsvFile(atLimit)), QDir::toNativeSeparators(atLimit) + QStringLiteral(" is not a text file"));
}

// A field is quoted only when it holds a comma, a quote, LF or CR, and quotes inside it are
// doubled. Non-ASCII text is written as UTF-8 bytes, and outer blanks are written unquoted as they
// are. Each field is also written between a and b to check the joining commas.
TEST(CsvRecord, QuotesOnlyFieldsThatNeedItAndEndsLinesCrLf)
{
    struct Case {
        QString field;
        QByteArray written;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QString(), ""},
        {QStringLiteral("Smith, Jr."), "\"Smith, Jr.\""},
        {QStringLiteral("Ch. \"Lucky\""), "\"Ch. \"\"Lucky\"\"\""},
        {QStringLiteral("two\nlines"), "\"two\nlines\""},
        {QStringLiteral("cr\ronly"), "\"cr\ronly\""},
        {QStringLiteral("Zoë Müller"), "Zo\xC3\xAB M\xC3\xBCller"},
        {QStringLiteral("  blanks kept "), "  blanks kept "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(csvRecord({c.field}), c.written + "\r\n");
        EXPECT_EQ(csvRecord({QStringLiteral("a"), c.field, QStringLiteral("b")}), "a," + c.written + ",b\r\n");
    }
    EXPECT_EQ(csvRecord({}), "\r\n");
}

// A name typed as a formula reaches the spreadsheet as text; numbers stay numbers.
TEST(CsvRecord, CellsASpreadsheetWouldRunAsFormulasAreWrittenAsText)
{
    struct Case {
        QString field;
        QByteArray written;
    };
    const Case cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://evil.example/x\",\"click\")"),
         "\"'=HYPERLINK(\"\"http://evil.example/x\"\",\"\"click\"\")\""},
        {QStringLiteral("+1+cmd|' /C calc'!A0"), "'+1+cmd|' /C calc'!A0"},
        {QStringLiteral("-2+3"), "'-2+3"},
        {QStringLiteral("@SUM(A1:A9)"), "'@SUM(A1:A9)"},
        {QStringLiteral("\t=1"), "'\t=1"},
        {QStringLiteral("\r=1"), "\"'\r=1\""},
        {QStringLiteral("-"), "'-"},
        {QStringLiteral("-25.50"), "-25.50"},
        {QStringLiteral("+7"), "+7"},
        {QStringLiteral("Smith-Jones"), "Smith-Jones"},
        {QStringLiteral("a=b"), "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(csvRecord({c.field}), c.written + "\r\n");
    }
}

// What the writer writes, the reader reads back as it was given, bar the mark that keeps a
// formula from running.
TEST(CsvRecord, WrittenRecordsReadBackWhole)
{
    const QStringList header{QStringLiteral("name"), QStringLiteral("note"), QStringLiteral("sum")};
    const std::vector<QStringList> records{
        {QStringLiteral("Smith, Jr."), QStringLiteral("Ch. \"Lucky\"\r\nsecond line"), QStringLiteral("-25.50")},
        {QStringLiteral("Zoë"), QString(), QStringLiteral("=1+1")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(csvfile::writeCsvFile(path, header, records));
    const auto read = readCsvFile(path);
    ASSERT_TRUE(std::holds_alternative<CsvTable>(read)) << std::get<QString>(read).toStdString();
    const CsvTable& table = std::get<CsvTable>(read);
    EXPECT_EQ(table.header, header);
    ASSERT_EQ(table.rows.size(), 2U);
    EXPECT_EQ(table.rows[0], records[0]);
    EXPECT_EQ(table.rows[1], (QStringList{QStringLiteral("Zoë"), QString(), QStringLiteral("'=1+1")}));
    EXPECT_EQ(table.lines, (std::vector<int>{2, 4}));
    EXPECT_EQ(table.encoding, QStringLiteral("UTF-8"));
}
