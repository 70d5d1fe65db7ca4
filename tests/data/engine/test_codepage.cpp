/*
 * Checks the text conversions the table engine relies on: Windows-1252 to and from UTF-8,
 * upper-casing, and the code page a table is read in, taken from a .cpg file beside it or else
 * from its header's language driver byte. The second half builds table files byte for byte with
 * tableBytes, writes them into a fresh EngineDir with writeTable, and opens them through TTzDbf.
 * It shows that such a table reads correctly, refuses every change, and converts to Windows-1252
 * only on an exclusive open, keeping the original as a .BAK file. It also shows that AppendFrom
 * converts a source's text.
 */
#include "DbfFixture.h"
#include "data/engine/Ucodepage.h"
#include "data/engine/Udbf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dbf;

// Every one of the 256 byte values must come back from UTF-8 as it went in, so reading a field and
// writing it back never changes its bytes.
TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_EQ(utf8ToCp1252(utf8), std::optional<std::string>(all));
}

// Each pair is checked in both directions; the empty string must map to itself rather than be
// refused.
TEST(Codepage, KnownCharacters)
{
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {{"Fürth", "F\xFCrth"}, {"€5", "\x80" "5"}, {"Œuvre – “x”", "\x8C" "uvre \x96 \x93x\x94"},
                 {"Señor Ñ", "Se\xF1or \xD1"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), std::optional<std::string>(c.cp1252)) << c.utf8;
    }
}

// Characters Windows-1252 lacks and malformed UTF-8 all give nullopt instead of a partial result.
// The malformed cases are a lead byte cut off before its continuation bytes, bytes that never
// occur in UTF-8, and a lone continuation byte.
TEST(Codepage, TextOutsideTheCodePageIsRefused)
{
    for (const char* text : {"Ωmega", "日本", "dog 🐕", "\xC3", "\xE2\x82", "\xFF\xFE", "a\x80z"})
        EXPECT_EQ(utf8ToCp1252(text), std::nullopt) << text;
}

TEST(Codepage, UpperCase)
{
    // The two strings line up byte for byte: each lower-case byte must upper-case to the byte at
    // the same index in upper.
    const std::string lower = "abcxyz\xE0\xE9\xF1\xFE\x9A\x9C\x9E\xFF";
    const std::string upper = "ABCXYZ\xC0\xC9\xD1\xDE\x8A\x8C\x8E\x9F";
    for (std::size_t i = 0; i < lower.size(); ++i)
        EXPECT_EQ(upperCp1252(static_cast<unsigned char>(lower[i])), static_cast<unsigned char>(upper[i])) << i;
    // Digits, capitals, blanks, punctuation and the two high bytes listed must come back
    // unchanged.
    for (const unsigned char same : std::string("A1 -\xF7\xDF"))
        EXPECT_EQ(upperCp1252(same), same);
}

// Unlike utf8ToCp1252, this never refuses. Each character Windows-1252 lacks, and each byte that
// is not valid UTF-8, becomes one '?' and is counted. In Łódź only Ł and ź are missing, so ó
// survives as 0xF3 and the count is 2.
TEST(Codepage, TextOutsideTheCodePageBecomesAQuestionMarkWhenReplacing)
{
    const struct {
        const char* utf8;
        const char* cp1252;
        int replaced;
    } cases[] = {
        {"Müller", "M\xFCller", 0}, {"Łódź", "?\xF3" "d?", 2}, {"═╬═", "???", 3}, {"a\xFFz", "a?z", 1}, {"", "", 0}};
    for (const auto& c : cases) {
        int replaced = 0;
        EXPECT_EQ(utf8ToCp1252Replacing(c.utf8, replaced), c.cp1252) << c.utf8;
        EXPECT_EQ(replaced, c.replaced) << c.utf8;
    }
}

TEST(Codepage, UpperCaseOfUtf8Text)
{
    // ß has no single capital and stays as it is, while ö and ü are raised.
    EXPECT_EQ(upperUtf8("größe über"), "GRÖßE ÜBER");
    // ó stays lower case even though Windows-1252 has its capital: because this string holds
    // characters the code page lacks, none of its non-ASCII letters is changed.
    EXPECT_EQ(upperUtf8("łódź abc"), "łóDź ABC");  // not 1252 text: ASCII letters only
    EXPECT_EQ(upperUtf8(""), "");
}

TEST(Codepage, LanguageDriverBytes)
{
    // A zero byte reads as Windows-1252 like the known 1252 bytes. Bytes the function does not
    // know give nullopt rather than a default, which leaves the fallback and its report to the
    // table (see the unknown byte case further down).
    const std::pair<unsigned char, std::optional<int>> cases[] = {
        {0x00, 1252}, {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x1B, 437},  {0x57, 1252},        {0x58, 1252},
        {0x59, 1252}, {0x64, 852},  {0x65, 866},  {0x66, 865},  {0xC8, 1250}, {0xC9, 1251},        {0x7B, 932},
        {0x68, std::nullopt},       {0x05, std::nullopt},       {0xFF, std::nullopt}};
    for (const auto& [id, codePage] : cases)
        EXPECT_EQ(codePageOfLanguageDriver(id), codePage) << static_cast<int>(id);
}

TEST(Codepage, CpgFileTexts)
{
    // Parsing ignores case, surrounding blanks, line ends and a UTF-8 byte order mark. It takes a
    // number alone or after ANSI, CP, cp- or Windows-; ansi alone means 1252 and OEM alone 437. A
    // bare 8859 or CP, a number the program has no table for, and UTF-16 all give nullopt.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"UTF-8", kUtf8},        {"utf8\r\n", kUtf8},     {"  65001 ", kUtf8},   {"\xEF\xBB\xBFUTF-8", kUtf8},
        {"1252", 1252},          {"ANSI 1252", 1252},     {"ansi", 1252},        {"437", 437},
        {"850", 850},            {"CP850", 850},          {"cp-852", 852},       {"OEM", 437},
        {"OEM 866", 866},        {"Windows-1251", 1251},  {"88591", 28591},      {"ISO-8859-1", 28591},
        {"iso8859-15", 28605},   {"latin1", 28591},       {"", std::nullopt},    {"KLINGON", std::nullopt},
        {"1234", std::nullopt},  {"8859", std::nullopt},  {"CP", std::nullopt},  {"UTF-16", std::nullopt}};
    for (const auto& [text, codePage] : cases)
        EXPECT_EQ(codePageOfCpg(text), codePage) << text;
}

TEST(Codepage, OtherCodePagesThroughIconv)
{
    // Each case goes both ways through one CodePageText, so a byte that reads right but writes
    // back differently also fails.
    const struct {
        int codePage;
        const char* bytes;
        const char* utf8;
    } cases[] = {{437, "M\x81ller \xCD", "Müller ═"},
                 {850, "\x9Dster", "Øster"},
                 {866, "\x8C\xAE\xE1\xAA\xA2\xA0", "Москва"},
                 {1250, "\xA3\xF3" "d\x9F", "Łódź"},
                 {kUtf8, "\xC3\x98ster", "Øster"},
                 {28591, "\xE9t\xE9", "été"},
                 {1252, "\x80" "5", "€5"}};
    for (const auto& c : cases) {
        const CodePageText text(c.codePage);
        EXPECT_EQ(text.toUtf8(c.bytes), c.utf8) << c.codePage;
        EXPECT_EQ(text.fromUtf8(c.utf8), std::optional<std::string>(c.bytes)) << c.codePage;
    }
    // A byte the code page does not define reads as U+FFFD; a character it lacks cannot be written.
    EXPECT_EQ(CodePageText(1253).toUtf8("a\xAAz"), "a\xEF\xBF\xBDz");
    // In UTF-8, an invalid byte and a sequence cut off at the end each become one U+FFFD.
    EXPECT_EQ(CodePageText(kUtf8).toUtf8("a\xFFz\xC3"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
    EXPECT_EQ(CodePageText(850).fromUtf8("Łódź"), std::nullopt);
    // The explicit length of 3 keeps the embedded NUL, which must pass through as an ordinary byte
    // rather than end the text.
    EXPECT_EQ(CodePageText(437).toUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    // A code page without a known conversion is refused when the object is made, not on first use.
    EXPECT_THROW(CodePageText(1234), std::invalid_argument);
    EXPECT_EQ(codePageName(437), "DOS code page 437");
    EXPECT_EQ(codePageName(1252), "Windows-1252");
    EXPECT_EQ(codePageName(kUtf8), "UTF-8");
}

// --- Tables in another code page -----------------------------------------------------------------

namespace {

// NAME C 12, a field named GRÖßE (C 6) and AGE N 3, written byte for byte as another program
// would: a header of 32 + 3 * 32 + 1 bytes and records of 1 + 12 + 6 + 3 bytes.
constexpr std::size_t kHeader = 129;
// tableBytes stores both sizes in single header bytes, so they have to stay below 256.
constexpr std::size_t kRecord = 22;

// Only the low byte of each count and length is written, and the other header bytes stay zero. The
// names go in unconverted, so callers pass them already in the code page under test.
std::string tableBytes(unsigned char languageDriver, const std::string& sizeName, const std::vector<std::string>& names)
{
    std::string b(32, '\0');
    b[0] = 0x03;
    b[1] = 124;
    b[2] = 5;
    b[3] = 17;
    // The record count, header length and record length go to bytes 4, 8 and 10; with at most
    // eight names here, one byte holds the count.
    b[4] = static_cast<char>(names.size());
    b[8] = static_cast<char>(kHeader);
    b[10] = static_cast<char>(kRecord);
    // Byte 29 carries the language driver the table's code page is taken from when no .cpg file
    // names one.
    b[29] = static_cast<char>(languageDriver);
    // Each 32-byte descriptor holds the name from offset 0, the type at 11 and the width at 16, so
    // a name must fit in the first 11 bytes.
    const auto field = [&b](const std::string& name, char type, int width) {
        std::string d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = type;
        d[16] = static_cast<char>(width);
        b += d;
    };
    field("NAME", 'C', 12);
    field(sizeName, 'C', 6);
    field("AGE", 'N', 3);
    // A carriage return ends the descriptors; it is the final byte of the header length 32 + 96 +
    // 1 = 129.
    b += '\r';
    for (const std::string& name : names)
        b += " " + (name + std::string(12, ' ')).substr(0, 12) + "L     " + " 42";
    // The 0x1A byte follows the last record and marks the end of the data.
    b += '\x1a';
    return b;
}

std::string rtrim(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

const std::string kSizeIn437 = "GR\x99\xE1" "E";  // the same bytes in 850
const std::string kSizeIn1252 = "GR\xD6\xDF" "E";
const std::string kSizeInUtf8 = "GR\xC3\x96\xC3\x9F" "E";
const std::vector<std::string> kIn437 = {"M\x81ller", "Fran\x87oise", "Se\xA4or \xA5"};
const std::vector<std::string> kIn850 = {"M\x81ller", "Fran\x87oise", "\x9Dster"};
const std::vector<std::string> kIn1252 = {"M\xFCller", "Fran\xE7oise", "\xD8ster"};
const std::vector<std::string> kInUtf8 = {"M\xC3\xBCller", "Fran\xC3\xA7oise", "\xC3\x98ster"};

// A table file and, when cpgName is not empty, a .cpg file beside it.
std::string writeTable(const EngineDir& dir, const std::string& bytes, const std::string& cpgName = {},
                       const std::string& cpgText = {})
{
    // The file is always people.dbf, so each case needs its own EngineDir; the .cpg name is passed
    // whole so that cases can vary its capitals.
    const std::string path = dir.file("people.dbf");
    writeBytes(path, bytes);
    if (!cpgName.empty())
        writeBytes(dir.file(cpgName), cpgText);
    return path;
}

}  // namespace

// A .cpg naming a known code page wins over the header byte, whatever the capitals of its file
// name. An unknown .cpg falls back to the header byte, and an unknown byte falls back to
// Windows-1252, each adding one line to OpenReport. Field names, records and index keys are all
// read through the chosen code page.
TEST(ForeignTable, TextIsReadInTheCodePageItsCpgFileOrHeaderNames)
{
    const struct {
        const char* label;
        unsigned char languageDriver;
        const char* cpgName;
        const char* cpgText;
        const std::string& sizeName;
        const std::vector<std::string>& names;
        int codePage;
        const char* codePageName;
        const char* third;  // the third name, as UTF-8
        const char* report;
    } cases[] = {
        {"byte 0x01", 0x01, "", "", kSizeIn437, kIn437, 437, "DOS code page 437", "Señor Ñ", ""},
        {"byte 0x02", 0x02, "", "", kSizeIn437, kIn850, 850, "DOS code page 850", "Øster", ""},
        {"byte 0x57", 0x57, "", "", kSizeIn1252, kIn1252, 1252, "Windows-1252", "Øster", ""},
        {"byte 0x00", 0x00, "", "", kSizeIn1252, kIn1252, 1252, "Windows-1252", "Øster", ""},
        {".cpg saying UTF-8", 0x57, "people.cpg", "UTF-8\n", kSizeInUtf8, kInUtf8, kUtf8, "UTF-8", "Øster", ""},
        {".CPG in upper case", 0x00, "people.CPG", " utf8\r\n", kSizeInUtf8, kInUtf8, kUtf8, "UTF-8", "Øster", ""},
        {".cpg over byte 0x01", 0x01, "people.cpg", "ANSI 1252", kSizeIn1252, kIn1252, 1252, "Windows-1252", "Øster", ""},
        {".cpg over byte 0x03", 0x03, "People.Cpg", "CP850", kSizeIn437, kIn850, 850, "DOS code page 850", "Øster", ""},
        {"unknown .cpg", 0x02, "people.cpg", "KLINGON", kSizeIn437, kIn850, 850, "DOS code page 850", "Øster",
         "its code page file people.cpg says \"KLINGON\", which is no code page the program knows; its text is read in "
         "DOS code page 850, as its header says"},
        {"unknown byte", 0x68, "", "", kSizeIn1252, kIn1252, 1252, "Windows-1252", "Øster",
         "its language driver byte 0x68 names no code page the program knows; its text is read as Windows-1252"},
    };
    for (const auto& c : cases) {
        EngineDir dir;
        const std::string path =
            writeTable(dir, tableBytes(c.languageDriver, c.sizeName, c.names), c.cpgName, c.cpgText);
        const std::string before = readBytes(path);
        const std::vector<std::string> expected = {"Müller", "Françoise", c.third};
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        EXPECT_EQ(t.CodePage(), c.codePage) << c.label;
        EXPECT_EQ(t.CodePageName(), c.codePageName) << c.label;
        const std::vector<std::string> report = *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{};
        EXPECT_EQ(t.OpenReport(), report) << c.label;
        EXPECT_EQ(t.Field(2), "GRÖßE") << c.label;
        // FieldNo matches the name whatever its case, non-ASCII letters included.
        EXPECT_EQ(t.FieldNo("größe"), 2) << c.label;
        for (int rec = 1; rec <= 3; ++rec) {
            t.Go(rec);
            EXPECT_EQ(rtrim(t.AsString("NAME")), expected[static_cast<std::size_t>(rec - 1)]) << c.label;
            EXPECT_EQ(rtrim(t.Peek(1, rec)), expected[static_cast<std::size_t>(rec - 1)]) << c.label;
        }
        // Keys are kept in the table's bytes: a key given in UTF-8 finds its record, and the key
        // shown is UTF-8 again.
        t.MakeIndex({}, {{"NAME", "name", false}});
        t.SetOrderToTag("NAME");
        // The key is cut to its first 4 UTF-8 bytes: Øster gives Øst and Señor Ñ gives Señ, and
        // this partial key still lands on record 3.
        EXPECT_TRUE(t.Find(std::string(c.third).substr(0, 4))) << c.label;
        EXPECT_EQ(t.RecNo(), 3) << c.label;
        EXPECT_EQ(rtrim(t.CurrentKey()), c.third) << c.label;
        EXPECT_EQ(t.FindRecNo("NAME", "Françoise"), 2) << c.label;
        t.Close();
        const TableStructure shape = readStructure(path);
        EXPECT_EQ(shape.codePage, c.codePage) << c.label;
        EXPECT_EQ(shape.fields[1].name, "GRÖßE") << c.label;
        // Opening, indexing and searching must leave the file exactly as it was written.
        EXPECT_EQ(readBytes(path), before) << c.label;
    }
}

TEST(ForeignTable, ValueProblemsShowTheTextInItsCodePage)
{
    EngineDir dir;
    // The 0x1B byte inside the first name is the only value problem. The report converts the rest
    // of the text from 850 and shows that byte as <1B>.
    const std::string path = writeTable(dir, tableBytes(0x02, kSizeIn437, {"M\x81l\x1Bler", "\x9Dster"}));
    TTzDbf t;
    t.SetDbfFileName(path);
    t.SetExclusive(false);
    t.Open();
    const std::vector<ValueProblem> problems = t.CheckValues();
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(problems[0].recNo, 1);
    EXPECT_EQ(problems[0].field, "NAME");
    EXPECT_EQ(rtrim(problems[0].text), "Mül<1B>ler");
}

// Each case opens the table afresh, and every change is refused with the same message, even
// AppendFrom of a Windows-1252 source.
TEST(ForeignTable, EveryChangeIsRefusedNamingItsCodePageAndTheFileStaysAsItWas)
{
    EngineDir dir;
    const std::string path = writeTable(dir, tableBytes(0x01, kSizeIn437, kIn437));
    const std::string source = dir.file("more.dbf");
    writeBytes(source, tableBytes(0x03, kSizeIn1252, kIn1252));
    const std::string before = readBytes(path);
    const struct {
        const char* label;
        std::function<void(TTzDbf&)> change;
    } cases[] = {
        {"SetString", [](TTzDbf& t) { t.SetString("NAME", "Zoë"); }},
        {"SetInteger", [](TTzDbf& t) { t.SetInteger("AGE", 7); }},
        {"SetBoolean of a text field", [](TTzDbf& t) { t.SetBoolean(1, true); }},
        {"Append and Post", [](TTzDbf& t) { t.Append(); t.Post(); }},
        {"AppendRec", [](TTzDbf& t) { t.AppendRec(); }},
        {"ReplaceRec", [](TTzDbf& t) { t.Go(2); t.ReplaceRec(); }},
        {"DeleteRec", [](TTzDbf& t) { t.Go(1); t.DeleteRec(); }},
        {"RecallRec", [](TTzDbf& t) { t.Go(1); t.RecallRec(); }},
        {"Pack", [](TTzDbf& t) { t.Pack(); }},
        {"Zap", [](TTzDbf& t) { t.Zap(); }},
        {"AppendFrom", [&source](TTzDbf& t) { t.AppendFrom(source); }},
    };
    for (const auto& c : cases) {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        try {
            c.change(t);
            ADD_FAILURE() << c.label << ": changed";
        } catch (const DbfError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "people.dbf: is in DOS code page 437, not Windows-1252; it is only read until it has been converted")
                << c.label;
        }
        t.Close();
        EXPECT_EQ(readBytes(path), before) << c.label;
        // No journal file appears either, so the refusal comes before any change is begun.
        EXPECT_FALSE(std::filesystem::exists(dir.file("people.jnl"))) << c.label;
    }
}

// Conversion rewrites people.dbf in Windows-1252, keeps the original bytes in people.BAK, rewrites
// a .cpg file to 1252 and reports what was lost. In the first case, record 1 loses two box-line
// bytes and records 4 to 8 lose one each, giving 7 question marks. The report names five places
// and counts record 8 as 1 more field.
TEST(ForeignTable, ConversionRewritesTheTableIn1252AndKeepsTheOriginalBeside)
{
    const struct {
        const char* label;
        unsigned char languageDriver;
        const char* cpgName;
        const std::string& sizeName;
        std::vector<std::string> names;
        std::vector<std::string> in1252;
        const char* from;
        std::string report;  // after the original's path
    } cases[] = {
        {"437 with box lines", 0x01, "", kSizeIn437,
         {"M\x81ller \xCD\xCD", "Fran\x87oise", "Se\xA4or \xA5", "\xC4", "\xC4", "\xC4", "\xC4", "\xC4"},
         {"M\xFCller ??", "Fran\xE7oise", "Se\xF1or \xD1", "?", "?", "?", "?", "?"}, "DOS code page 437",
         "; 7 characters that Windows-1252 does not have became \"?\", in record 1, field NAME; record 4, field NAME; "
         "record 5, field NAME; record 6, field NAME; record 7, field NAME and 1 more field"},
        {"UTF-8 by its .cpg", 0x57, "people.cpg", kSizeInUtf8,
         {"M\xC3\xBCller", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC3\x98ster"},
         {"M\xFCller", "?\xF3" "d?", "\xD8ster"}, "UTF-8",
         "; 2 characters that Windows-1252 does not have became \"?\", in record 2, field NAME; its code page file "
         "people.cpg now says 1252"},
        {"850 without a lost character", 0x02, "", kSizeIn437, kIn850, kIn1252, "DOS code page 850", ""},
    };
    for (const auto& c : cases) {
        EngineDir dir;
        // cpgText is always UTF-8, but writeTable writes it only when the case names a .cpg file.
        const std::string path = writeTable(dir, tableBytes(c.languageDriver, c.sizeName, c.names), c.cpgName, "UTF-8");
        const std::string original = readBytes(path);
        {
            TTzDbf t;
            t.SetDbfFileName(path);
            t.Open();
            ASSERT_TRUE(t.ConvertToWindows1252()) << c.label;
            EXPECT_EQ(t.CodePage(), kWindows1252) << c.label;
            const std::string report = "was in " + std::string(c.from)
                                       + " and has been converted to Windows-1252, the code page the program keeps "
                                         "its tables in; the original file is kept as "
                                       + dir.file("people.BAK") + c.report;
            EXPECT_EQ(t.OpenReport(), std::vector<std::string>{report}) << c.label;
            // Byte for byte the table another program would have written in 1252 (the date of
            // the last change aside).
            const std::string converted = readBytes(path);
            const std::string expected = tableBytes(0x03, kSizeIn1252, c.in1252);
            // The expected table is built with language driver 0x03, so the converted header must
            // carry that byte too.
            EXPECT_EQ(converted.substr(4), expected.substr(4)) << c.label;
            EXPECT_EQ(converted[0], expected[0]) << c.label;
            EXPECT_EQ(readBytes(dir.file("people.BAK")), original) << c.label;
            if (*c.cpgName) {
                EXPECT_EQ(readBytes(dir.file(c.cpgName)), "1252") << c.label;
            }
            EXPECT_EQ(t.Field(2), "GRÖßE") << c.label;
            t.Go(1);
            EXPECT_EQ(t.AsString("NAME").substr(0, 7), "Müller") << c.label;
            // Now it takes changes like any table of the program.
            t.Go(2);
            t.SetString("NAME", "Zoë");
            t.Post();
        }
        TTzDbf again;
        again.SetDbfFileName(path);
        again.Open();
        EXPECT_EQ(again.CodePage(), kWindows1252) << c.label;
        EXPECT_TRUE(again.OpenReport().empty()) << c.label;
        EXPECT_EQ(rtrim(again.Peek(1, 2)), "Zoë") << c.label;
        // A table already in Windows-1252 is not converted again: the call returns false and makes
        // no second backup.
        EXPECT_FALSE(again.ConvertToWindows1252()) << c.label;
        EXPECT_FALSE(std::filesystem::exists(dir.file("people-2.BAK"))) << c.label;
    }
}

// The backup name skips every name already taken, ignoring capitals. Because people.bak blocks
// people.BAK and people-2.BAK is taken, the original goes to people-3.BAK and neither earlier file
// is touched.
TEST(ForeignTable, AnEarlierCopyIsNeverWrittenOverAndOnlyAnExclusiveOpenConverts)
{
    EngineDir dir;
    const std::string path = writeTable(dir, tableBytes(0x02, kSizeIn437, kIn850));
    const std::string original = readBytes(path);
    writeBytes(dir.file("people.bak"), "an older copy");
    writeBytes(dir.file("people-2.BAK"), "another one");
    {
        TTzDbf shared;
        shared.SetDbfFileName(path);
        shared.SetExclusive(false);
        shared.Open();
        // A shared open may not convert: it throws, the table stays in 850 and no backup is made.
        EXPECT_THROW(shared.ConvertToWindows1252(), DbfError);
        EXPECT_EQ(shared.CodePage(), 850);
    }
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(dir.file("people-3.BAK")));

    TTzDbf t;
    t.SetDbfFileName(path);
    t.Open();
    ASSERT_TRUE(t.ConvertToWindows1252());
    ASSERT_EQ(t.OpenReport().size(), 1U);
    EXPECT_NE(t.OpenReport()[0].find("the original file is kept as " + dir.file("people-3.BAK")), std::string::npos)
        << t.OpenReport()[0];
    EXPECT_EQ(readBytes(dir.file("people-3.BAK")), original);
    EXPECT_EQ(readBytes(dir.file("people.bak")), "an older copy");
    EXPECT_EQ(readBytes(dir.file("people-2.BAK")), "another one");

    // A table of the program's own is left alone.
    TTzDbf own;
    own.SetDbfFileName(dir.file("own.dbf"));
    // A table created here from field definitions is in Windows-1252 from the start.
    own.SetFieldDefs({{"NAME", 'C', 10, 0}});
    own.Open();
    EXPECT_EQ(own.CodePage(), kWindows1252);
    EXPECT_FALSE(own.ConvertToWindows1252());
    EXPECT_FALSE(std::filesystem::exists(dir.file("own.BAK")));
}

// Fields are matched by name, so GRÖßE, which the target lacks, is dropped and AGE keeps its
// bytes. The UTF-8 source holds Łódź, which Windows-1252 cannot hold. That append is refused as a
// whole, Anna in record 1 included, so the count stays 3.
TEST(ForeignTable, AppendFromConvertsTheSourcesText)
{
    EngineDir dir;
    const std::string dos = dir.file("dos.dbf");
    writeBytes(dos, tableBytes(0x02, kSizeIn437, kIn850));
    const std::string utf8 = dir.file("utf.dbf");
    writeBytes(utf8, tableBytes(0x57, kSizeInUtf8, {"Anna", "\xC5\x81\xC3\xB3" "d\xC5\xBA"}));
    writeBytes(dir.file("utf.cpg"), "UTF-8");

    TTzDbf t;
    t.SetDbfFileName(dir.file("people.dbf"));
    t.SetFieldDefs({{"NAME", 'C', 10, 0}, {"AGE", 'N', 3, 0}});
    t.Open();
    EXPECT_EQ(t.AppendFrom(dos), 3);
    EXPECT_EQ(rtrim(t.Peek(1, 1)), "Müller");
    EXPECT_EQ(rtrim(t.Peek(1, 3)), "Øster");
    EXPECT_EQ(t.Peek(2, 3), " 42");
    try {
        t.AppendFrom(utf8);
        ADD_FAILURE() << "appended text Windows-1252 does not have";
    } catch (const DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("record 2 of utf.dbf: field NAME holds \"Łódź\""), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(t.RecordCount(), 3);
    t.Close();
    const std::string bytes = readBytes(dir.file("people.dbf"));
    // On disk each name is a blank deletion flag plus 10 bytes: Müller is 6 bytes in 1252 followed
    // by 4 blanks.
    EXPECT_NE(bytes.find(" M\xFCller    "), std::string::npos);
    EXPECT_NE(bytes.find(" \xD8ster     "), std::string::npos);
}
