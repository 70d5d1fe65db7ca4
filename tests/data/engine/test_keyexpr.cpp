/*
 * Tests the key-expression engine, which parses an expression against a field layout and then
 * evaluates it over a raw record buffer into a key of fixed width. Every check goes the same way:
 * a layout built by layoutFields gives each field an offset and a length, makeRecord fills a blank
 * record with given values, and KeyExpr::parse followed by evaluate or evaluateInto gives the key
 * bytes. Other tests call dbaseStr and dbaseVal directly, check parse errors by their message
 * text, hold hostile input to fixed limits, and feed thousands of random mutations of real keys to
 * the parser and evaluator.
 */
#include "data/engine/Ukeyexpr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

using namespace dbf;
using namespace std::string_view_literals;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Gives text as a C field stores it: cut to the width, then filled out with blanks, so pad("NG",
// 25) is "NG" and 23 blanks, and a longer text loses its tail.
std::string pad(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// Cut-down layouts of the program's tables: the key fields among neighbours, so a wrong offset
// reads a neighbour's bytes instead of passing by luck.
const std::vector<Field> kDogs = layoutFields({{"REG", 'C', 12}, {"DOG", 'C', 45}, {"BREED", 'C', 50},
                                               {"FIRST", 'C', 25}, {"LAST", 'C', 25}, {"BDATE", 'D', 8},
                                               {"JMP_HT", 'C', 2}, {"CALLNAME", 'C', 20}});
const std::vector<Field> kOwners = layoutFields({{"OWNER_ID", 'C', 5}, {"FIRST", 'C', 25}, {"LAST", 'C', 25},
                                                 {"CITY", 'C', 30}, {"STATE", 'C', 20}, {"ZIP", 'C', 10},
                                                 {"EMAIL", 'C', 60}});
// Only numeric and date fields, for the keys that go through str() and dtos(); the layouts above
// hold only C, D, L and M fields.
const std::vector<Field> kShowDates = layoutFields({{"SHOW_NUM", 'N', 5}, {"NUM_DAYS", 'N', 1}, {"D1_DATE", 'D', 8}});
const std::vector<Field> kEntries = layoutFields({{"REG", 'C', 12}, {"BREED", 'C', 50}, {"JMP_HT", 'C', 2},
                                                  {"LAST", 'C', 25}, {"ARM", 'C', 5}, {"SHOWNUM", 'N', 5},
                                                  {"PRINTIT", 'L', 1}, {"SRTKEY", 'C', 5}, {"L1A", 'L', 1},
                                                  {"USE_FOOD", 'L', 1}, {"NOTES", 'M', 10}});
// The fourth value of a field is its decimals: SRT_SCORE is 6 wide with 2 decimals, so a stored
// "98.50" fills it exactly.
const std::vector<Field> kResults = layoutFields({{"SHOWNUM", 'N', 5}, {"DAY", 'C', 1}, {"DB_KEY", 'C', 5},
                                                  {"DIVISION", 'C', 1}, {"REG", 'C', 12}, {"ARMBAND", 'C', 5},
                                                  {"SRT_SCORE", 'N', 6, 2}, {"SRT_TIE", 'N', 1},
                                                  {"SRT_TIME", 'N', 7, 2}});
const std::vector<Field> kSched = layoutFields({{"DAY", 'C', 1}, {"LKEY", 'C', 2}, {"RUN", 'C', 1},
                                                {"CDIV", 'C', 1}, {"ARMBAND", 'C', 5}});

// The record size is the furthest end of any field, never less than 1, so a record covers every
// field's bytes even when the layout gives them in another order.
int recordSize(const std::vector<Field>& fields)
{
    int size = 1;
    for (const Field& f : fields)
        size = std::max(size, f.offset + f.length);
    return size;
}

// A live record with every field blank except the values given: C left-justified, N and F
// right-justified, D and L as written. A value of the field's full width lands byte for byte.
std::string makeRecord(const std::vector<Field>& fields, const Values& values)
{
    // Every byte starts as a blank, so a field the case does not set reads blank, which is why an
    // unset SHOW_NUM gives "    0" and an unset date gives eight blanks.
    std::string rec(static_cast<std::size_t>(recordSize(fields)), ' ');
    for (const auto& [name, value] : values) {
        // Matches names exactly, so the names in Values must be spelled as the layout spells them,
        // in capitals.
        const auto f = std::find_if(fields.begin(), fields.end(), [&](const Field& x) { return x.name == name; });
        // A misspelt name throws instead of leaving a field blank by mistake, so a wrong case
        // fails loudly rather than passing on blanks.
        if (f == fields.end())
            throw std::logic_error("test record names no field " + name);
        // A value longer than its field is cut to the field's length, so it cannot spill into the
        // next field.
        const std::string v = value.substr(0, static_cast<std::size_t>(f->length));
        const bool right = f->type == 'N' || f->type == 'F';
        // N and F values are right-justified: SHOW_NUM is 5 wide, so "12" goes in 3 bytes after
        // the field's offset and the field reads "   12".
        const std::size_t at = static_cast<std::size_t>(f->offset) + (right ? f->length - v.size() : 0);
        rec.replace(at, v.size(), v);
    }
    return rec;
}

// Parses, evaluates on a fresh record and also checks that the key is exactly width() bytes long,
// so each case tests the declared width along with the bytes; recNo feeds recno().
std::string eval(const std::vector<Field>& fields, std::string_view expr, const Values& values, int recNo = 1)
{
    const KeyExpr e = KeyExpr::parse(expr, fields);
    const std::string key = e.evaluate(makeRecord(fields, values).data(), recNo);
    EXPECT_EQ(static_cast<int>(key.size()), e.width()) << expr;
    return key;
}

// Returns the DbfError message, or "(no error)" when the text parses, so a search for the expected
// fault then fails visibly; any other exception type is not caught and fails the test.
std::string parseError(const std::vector<Field>& fields, std::string_view expr)
{
    try {
        KeyExpr::parse(expr, fields);
    } catch (const DbfError& e) {
        return e.what();
    }
    return "(no error)";
}

// Holds a pointer to a shared layout, so the table of cases below does not copy the field vectors.
struct KeyCase {
    const std::vector<Field>* fields;
    std::string expr;
    Values values;
    int recNo;
    std::string expected;
};

}  // namespace

TEST(KeyExpr, EveryTableKeyGivesItsExactBytes)
{
    // With SRTKEY "123X", USE_FOOD "T", JMP_HT "12" and record 3 this gives "123" + "B" + "X" +
    // "12" + "    3", which is "123BX12    3"; when USE_FOOD is false and JMP_HT blank, val gives
    // 0 and str(,2) gives " 0".
    const std::string food = "substr(srtkey,1,3)+IIF(use_food,\"B\",\"A\")+substr(srtkey,4,1)+str(val(jmp_ht),2)"
                             "+str(recno(),5)";
    // DIVISION is 1 byte and the blanks around "+" do not matter; the three str() parts give 6, 6
    // and 10 bytes of the key's total width.
    const std::string rascore = "day+db_key+division+str(srt_score,6,2) + str(srt_time,6,2) + str(srt_tie)";
    const KeyCase cases[] = {
        {&kDogs, "upper(reg)", {{"REG", "r-12-34567"}}, 1, pad("R-12-34567", 12)},
        {&kDogs, "upper(last + first)", {{"LAST", "o'Brien"}, {"FIRST", "Ann"}}, 1,
         pad("O'BRIEN", 25) + pad("ANN", 25)},
        {&kDogs, "upper(dog)", {{"DOG", "Ch M\xFCnster's J\xE9r\xF4me"}}, 1, pad("CH M\xDCNSTER'S J\xC9R\xD4ME", 45)},
        {&kDogs, "upper(callname)", {{"CALLNAME", "Skip-2"}, {"JMP_HT", "16"}}, 1, pad("SKIP-2", 20)},
        {&kOwners, "state+city+last+first", {{"STATE", "Oh"}, {"CITY", "Dayton"}, {"LAST", "Smith"}, {"FIRST", "Jo"}},
         1, pad("Oh", 20) + pad("Dayton", 30) + pad("Smith", 25) + pad("Jo", 25)},
        {&kOwners, "upper(zip)+upper(last + first)", {{"ZIP", "k1a 0b1"}, {"LAST", "Lee"}}, 1,
         pad("K1A 0B1", 10) + pad("LEE", 50)},
        {&kOwners, "upper(email)+str(recno(),5)", {{"EMAIL", "Jo@Example.com"}}, 42, pad("JO@EXAMPLE.COM", 60) + "   42"},
        {&kOwners, "owner_id", {{"OWNER_ID", "00017"}}, 1, "00017"},
        {&kShowDates, "str(show_num,5)", {{"SHOW_NUM", "12"}}, 1, "   12"},
        {&kShowDates, "str(show_num,5)", {}, 1, "    0"},
        {&kShowDates, "dtos(d1_date)", {{"D1_DATE", "20080315"}}, 1, "20080315"},
        {&kShowDates, "dtos(d1_date)", {}, 1, "        "},
        {&kEntries, "arm+str(recno(),5)", {{"ARM", "101"}}, 7, "101      7"},
        {&kEntries, "arm+str(recno(),5)", {{"ARM", "101"}}, 8, "101      8"},
        {&kEntries, "breed", {{"BREED", "Border Collie"}}, 1, pad("Border Collie", 50)},
        {&kEntries, food, {{"SRTKEY", "123X"}, {"USE_FOOD", "T"}, {"JMP_HT", "12"}}, 3, "123BX12    3"},
        {&kEntries, food, {{"SRTKEY", "123X"}, {"USE_FOOD", "F"}}, 3, "123AX 0    3"},
        {&kEntries, "substr(srtkey,1,3)+IIF(use_food,\"B\",\"A\")+str(val(jmp_ht),2)+str(recno(),5)",
         {{"SRTKEY", "123X"}, {"USE_FOOD", "y"}, {"JMP_HT", "8"}}, 5, "123B 8    5"},
        {&kEntries, "substr(srtkey,1,3)+substr(srtkey,4,1)+str(val(jmp_ht),2)+str(recno(),5)",
         {{"SRTKEY", "123X"}, {"JMP_HT", " 4"}}, 12, "123X 4   12"},
        {&kEntries, "substr(srtkey,1,3)+str(val(jmp_ht),2)+str(recno(),5)", {{"SRTKEY", "123"}, {"JMP_HT", "16"}},
         99999, "1231699999"},
        // Past 99999 records str() overflows to asterisks, as dBASE's own key would.
        {&kEntries, "str(val(jmp_ht),2)+str(recno(),5)", {{"JMP_HT", "20"}}, 100000, "20*****"},
        {&kResults, rascore,
         {{"DAY", "1"}, {"DB_KEY", "L1N"}, {"DIVISION", "A"}, {"SRT_SCORE", "98.50"}, {"SRT_TIME", "95.31"},
          {"SRT_TIE", "2"}},
         1, "1L1N  A 98.50 95.31         2"},
        // A time of 1000 seconds or more no longer fits str(,6,2): it loses a decimal, not its value.
        {&kResults, rascore, {{"DAY", "2"}, {"DB_KEY", "L2B"}, {"SRT_SCORE", "100.00"}, {"SRT_TIME", "1234.56"}}, 1,
         "2L2B   100.001234.6         0"},
        {&kResults, "day+db_key+armband+reg", {{"DAY", "3"}, {"DB_KEY", "L3"}, {"ARMBAND", "205"}, {"REG", "R-01-00001"}},
         1, "3L3   205  R-01-00001  "},
        {&kSched, "day+lkey+run+cdiv+armband+str(recno(),5)",
         {{"DAY", "1"}, {"LKEY", "L1"}, {"RUN", "2"}, {"ARMBAND", "17"}}, 31, "1L12 17      31"},
    };
    // eval also checks each key's length against the parsed width.
    for (const KeyCase& c : cases)
        EXPECT_EQ(eval(*c.fields, c.expr, c.values, c.recNo), c.expected) << c.expr;
}

// dbaseStr(value, length, decimals) rounds half away from zero on the decimal digits, drops
// decimals that do not fit, and gives asterisks when the whole part does not fit.
TEST(KeyExpr, StrRoundsInDecimalAndFitsTheWidth)
{
    const struct {
        double value;
        int len;
        int dec;
        const char* expected;
    } cases[] = {
        {10.765, 5, 2, "10.77"},   // binary 10.76499... must still round up
        {10.765, 5, 1, " 10.8"},
        {1.005, 4, 2, "1.01"},
        {2.675, 6, 2, "  2.68"},
        {0.125, 4, 2, "0.13"},
        {2.5, 3, 0, "  3"},
        {-2.5, 3, 0, " -3"},       // half away from zero on both sides
        {0.5, 1, 0, "1"},
        {0.4, 1, 0, "0"},
        {0.006, 5, 2, " 0.01"},
        {-0.004, 5, 2, " 0.00"},   // rounds to zero: no minus sign left over
        {0.0001, 5, 2, " 0.00"},
        {0, 2, 0, " 0"},
        {7, 10, 0, "         7"},
        {-3.5, 8, 2, "   -3.50"},
        {12345, 5, 0, "12345"},
        {-1234, 5, 0, "-1234"},
        {-12345, 5, 0, "*****"},   // the sign needs a place too
        {123, 2, 0, "**"},
        {99.5, 2, 0, "**"},        // rounding carries into a third digit
        {99.4, 2, 0, "99"},
        {999.96, 6, 1, "1000.0"},
        {1234.5678, 6, 2, "1234.6"}, // too narrow for two decimals: keeps one
        {3.14159, 4, 3, "3.14"},
        {5, 3, 2, "5.0"},
        {12345.6, 5, 2, "12346"},
        {1e15, 16, 0, "1000000000000000"},
        {1e300, 10, 0, "**********"},
        {0.1 + 0.2, 4, 2, "0.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbaseStr(c.value, c.len, c.dec), c.expected) << c.value << "," << c.len << "," << c.dec;
    // The length defaults to 10 and the decimals to 0, so 42 is eight blanks then "42".
    EXPECT_EQ(dbaseStr(42), "        42");
    // A value that is not a number, or is infinite, gives asterisks for the whole length.
    EXPECT_EQ(dbaseStr(std::nan(""), 3), "***");
    EXPECT_EQ(dbaseStr(INFINITY, 3), "***");
    // A length of zero gives an empty string, not asterisks.
    EXPECT_EQ(dbaseStr(1, 0), "");
}

// dbaseVal skips leading blanks, takes one optional sign, then digits with at most one point, and
// stops at the first other byte: "1.2.3" is 1.2, "1e5" is 1 because no exponent is read, and "- 5"
// is 0 because a blank follows the sign.
TEST(KeyExpr, ValReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {" 12.12", 12.12}, {"12A12", 12}, {"A1212", 0}, {" ", 0}, {"", 0}, {"-5", -5}, {"+7", 7},
        {"1.2.3", 1.2}, {"- 5", 0}, {".5", 0.5}, {"5.", 5}, {"1 2", 1}, {"  -0.25x", -0.25}, {"-.", 0},
        {"007", 7}, {"1e5", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(dbaseVal(c.text), c.expected) << '"' << c.text << '"';
    // Four hundred nines overflow a double to HUGE_VAL rather than failing.
    EXPECT_EQ(dbaseVal(std::string(400, '9')), HUGE_VAL);
    // A value below the smallest double underflows to zero.
    EXPECT_EQ(dbaseVal("0." + std::string(400, '0') + "1"), 0.0);
}

// Each expression is evaluated with JMP_HT "16" and record 9; for example str(val(upper(jmp_ht)) +
// 0.5, 5, 1) is 16.5, which gives " 16.5".
TEST(KeyExpr, StrAndValInsideExpressions)
{
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"str(val(\" \"),2)", " 0"},
        {"str(val(''),3)", "  0"},
        {"str(val(jmp_ht),2)", "16"},
        {"str(val(upper(jmp_ht)) + 0.5, 5, 1)", " 16.5"},
        {"str(10.765,5,2)", "10.77"},
        {"str(-val('3'),3)", " -3"},
        {"str(1 - 2 - 3, 3)", " -4"},     // left to right, not 1 - (2 - 3)
        {"str(-(2 - 5), 3)", "  3"},
        {"str(--4, 2)", " 4"},
        {"str(+4, 2)", " 4"},
        {"str(.5, 1)", "1"},
        {"str(recno(), 3 + 2)", "    9"},  // a constant length may be computed
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(kDogs, c.expr, {{"JMP_HT", "16"}}, 9), c.expected) << c.expr;
}

// SRT_SCORE is 6 bytes wide; a blank, asterisks, a stray letter or a blank inside the digits all
// read as 0, while leading zeros and a trailing blank read as the number.
TEST(KeyExpr, NumericFieldsReadTolerantly)
{
    const struct {
        const char* stored;  // the field's six raw bytes
        const char* expected;
    } cases[] = {
        {" 98.50", "   98.50"}, {"98.50 ", "   98.50"}, {"  -3.5", "   -3.50"}, {"      ", "    0.00"},
        {"******", "    0.00"}, {"98.5x ", "    0.00"}, {"9 8.50", "    0.00"}, {"   -  ", "    0.00"},
        {"000012", "   12.00"},
    };
    // Each stored text is the field's full six bytes, so makeRecord places it exactly as given
    // instead of right-justifying it.
    for (const auto& c : cases)
        EXPECT_EQ(eval(kResults, "str(srt_score,8,2)", {{"SRT_SCORE", c.stored}}), c.expected) << c.stored;
    // A field of NUL bytes reads as 0 as well.
    EXPECT_EQ(eval(kResults, "str(srt_score,8,2)", {{"SRT_SCORE", std::string(6, '\0')}}), "    0.00");
    // A numeric field takes part in arithmetic like a constant: 41 + 1 gives "   42".
    EXPECT_EQ(eval(kShowDates, "str(show_num + 1, 5)", {{"SHOW_NUM", "41"}}), "   42");
    EXPECT_EQ(eval(kShowDates, "str(show_num - num_days, 5)", {{"SHOW_NUM", "41"}, {"NUM_DAYS", "3"}}), "   38");
}

// X sits between PRE and POST, so a substr that read past X's five bytes would pick up "pq" or
// "xyz" instead of blanks.
TEST(KeyExpr, SubstrBounds)
{
    // substr pads to the length asked for: substr(x,5,3) is "E" and two blanks, while substr(x,9)
    // with no length has nothing left to take and is empty.
    const std::vector<Field> fields = layoutFields({{"PRE", 'C', 2}, {"X", 'C', 5}, {"POST", 'C', 3}});
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"substr(x,1,3)", "ABC"}, {"substr(x,4)", "DE"},    {"substr(x,5,3)", "E  "},
        {"substr(x,6,2)", "  "},  {"substr(x,9)", ""},      {"substr(x,2,0)", ""},
        {"substr(x,1)", "ABCDE"}, {"substr(x,3,1)", "C"},   {"substr('literal',2,3)", "ite"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(fields, c.expr, {{"PRE", "pq"}, {"X", "ABCDE"}, {"POST", "xyz"}}), c.expected) << c.expr;
    // Substrings of computed text go through scratch space; nested ones must not overlap it.
    const Values v = {{"PRE", "pq"}, {"X", "abcde"}, {"POST", "xyz"}};
    // Each of these takes a substring of computed text; with X "abcde",
    // substr(substr(x+post,3,5),2,3) takes "cdexy" and then "dex".
    EXPECT_EQ(eval(fields, "substr(upper(x),2,2)", v), "BC");
    EXPECT_EQ(eval(fields, "substr(substr(x+post,3,5),2,3)", v), "dex");
    EXPECT_EQ(eval(fields, "substr(upper(pre),1,1)+substr(upper(post),3)+str(val(substr('x12',2)),3)", v), "PZ 12");
    EXPECT_EQ(eval(fields, "substr(iif(.f.,x,'ab'),2,3)", v), "b  ");
    EXPECT_EQ(eval(fields, "substr(substr(upper(pre),1,2)+substr(upper(post),1,2),1,4)", v), "PQXY");
    // val("P7") is 0 because the text starts with a letter, so str(,2) gives " 0", and
    // substr(upper(x),5) adds "E".
    EXPECT_EQ(eval(fields, "str(val(substr(upper(pre),1,1)+substr('7',1,1)),2)+substr(upper(x),5)", v), " 0E");
}

// A foreign table may declare a date of another width: the key still reads at most that
// field's bytes and still gives eight characters.
TEST(KeyExpr, DateFieldsOfOddWidthGiveEightBytes)
{
    // LONGD declares 10 bytes and SHORTD 4; TAIL follows them, so a read past SHORTD would pick up
    // "z".
    const std::vector<Field> fields = layoutFields({{"LONGD", 'D', 10}, {"SHORTD", 'D', 4}, {"TAIL", 'C', 1}});
    const std::string rec = makeRecord(fields, {{"LONGD", "20080315xx"}, {"SHORTD", "2009"}, {"TAIL", "z"}});
    for (const auto& [expr, expected] : {std::pair{"dtos(longd)", "20080315"}, std::pair{"dtos(shortd)", "2009    "},
                                         std::pair{"shortd", "2009    "}}) {
        const KeyExpr e = KeyExpr::parse(expr, fields);
        // The 16-byte buffer starts as '#', so the check below shows that exactly 8 bytes were
        // written and none after them.
        std::string buf(16, '#');
        e.evaluateInto(rec.data(), 1, buf.data());
        EXPECT_EQ(buf, std::string(expected) + "########") << expr;
    }
}

// An iif is as wide as its wider branch and blank-pads the shorter one: iif(printit,arm,last) is
// 25 wide, so ARM "12" becomes "12" and 23 blanks before the "|".
TEST(KeyExpr, IifPadsTheShorterBranch)
{
    const struct {
        const char* expr;
        Values values;
        const char* expected;
    } cases[] = {
        {"iif(printit,'LONG','S')+'|'", {{"PRINTIT", "T"}}, "LONG|"},
        {"iif(printit,'LONG','S')+'|'", {{"PRINTIT", "F"}}, "S   |"},
        {"iif(printit,arm,last)+'|'", {{"PRINTIT", "T"}, {"ARM", "12"}}, "12                       |"},
        {"iif(printit,'A',iif(use_food,'BB','C'))+'|'", {{"USE_FOOD", "T"}}, "BB|"},
        {"iif(printit,'A',iif(use_food,'BB','C'))+'|'", {{"PRINTIT", "T"}}, "A |"},
        {"str(iif(use_food,1,22),3)", {{"USE_FOOD", "Y"}}, "  1"},
        {"str(iif(use_food,1,22),3)", {}, " 22"},
        {"iif(.not. printit .and. use_food, 'x', 'y')", {{"USE_FOOD", "t"}}, "x"},
        {"iif(printit .or. use_food .and. l1a, 'x', 'y')", {{"PRINTIT", "T"}}, "x"},  // .AND. binds tighter
        {"iif(iif(printit, .f., .t.), 'x', 'y')", {}, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(kEntries, c.expr, c.values), c.expected) << c.expr;
}

TEST(KeyExpr, LogicalFieldBytes)
{
    // T, t, Y and y read as true.
    for (const char b : std::string("TtYy"))
        EXPECT_EQ(eval(kEntries, "iif(use_food,'1','0')", {{"USE_FOOD", std::string(1, b)}}), "1") << b;
    // The string is built with a length of 8 so that the NUL byte is kept; every byte that is not
    // one of the true letters, blank and NUL among them, reads as false.
    for (const char b : std::string("FfNn ?\0x", 8))
        EXPECT_EQ(eval(kEntries, "iif(use_food,'1','0')", {{"USE_FOOD", std::string(1, b)}}), "0") << int(b);
}

// Function and field names ignore case, blanks, tabs and line breaks between tokens are skipped,
// and a string may be put in '', "" or [].
TEST(KeyExpr, NamesAndSpacingAreFree)
{
    const Values v = {{"LAST", "Smith"}, {"ARM", "7"}, {"USE_FOOD", "T"}};
    const std::string canonical = eval(kEntries, "upper(last)+iif(use_food,'B','A')+str(recno(),5)", v, 3);
    for (const char* spelling : {"UPPER(LAST)+IIF(USE_FOOD,'B','A')+STR(RECNO(),5)",
                                 "Upper ( Last ) + Iif ( Use_Food , \"B\" , [A] ) + Str ( RecNo ( ) , 5 )",
                                 "uPpEr(lAsT)+iIf(uSe_fOoD,'B','A')+sTr(rEcNo(),5)",
                                 " \tupper(last)\r\n+iif(use_food,'B','A')+str(recno(),5) "})
        EXPECT_EQ(eval(kEntries, spelling, v, 3), canonical) << spelling;
    // Logical constants may be written .T., .F., .Y. or .N. in either case.
    EXPECT_EQ(eval(kEntries, "iif(.T.,'a','b')+iif(.f.,'a','b')+iif(.y.,'a','b')+iif(.N.,'a','b')", {}), "abab");
}

// String minus joins the left side without its trailing blanks to the right side and puts those
// blanks at the end, so the width stays the sum of the two.
TEST(KeyExpr, StringMinusMovesTrailingBlanksToTheEnd)
{
    EXPECT_EQ(eval(kOwners, "last - first", {{"LAST", "Smith"}, {"FIRST", "Jo"}}), pad("SmithJo", 50));
    EXPECT_EQ(eval(kOwners, "last-first+'|'", {}), pad("", 50) + "|");
    // 'ab  ' - 'cd' gives "abcd" and two blanks; taking away 'e ' then gives "abcd" + "e " + the
    // two blanks, which is "abcde" and three blanks.
    EXPECT_EQ(eval(kOwners, "'ab  ' - 'cd' - 'e '", {}), "abcde   ");
}

// A numeric expression is 10 wide and is written as str() would write it, so 3.7 becomes "
// 4"; dates are 8 wide, logicals 1 ("T" or "F"), and '' has width 0.
TEST(KeyExpr, TypeAndWidthOfWholeExpressions)
{
    const struct {
        const char* expr;
        char type;
        int width;
        const char* key;
    } cases[] = {
        {"show_num", 'N', 10, "        12"}, {"recno()", 'N', 10, "        42"}, {"3.7", 'N', 10, "         4"},
        {"d1_date", 'D', 8, "20080315"},     {"iif(.t.,d1_date,d1_date)", 'D', 8, "20080315"},
        {".t.", 'L', 1, "T"},                {".not. .t.", 'L', 1, "F"}, {"'abc'", 'C', 3, "abc"},
        {"''", 'C', 0, ""},                  {"dtos(d1_date)", 'C', 8, "20080315"},
    };
    const std::string rec = makeRecord(kShowDates, {{"SHOW_NUM", "12"}, {"D1_DATE", "20080315"}});
    for (const auto& c : cases) {
        const KeyExpr e = KeyExpr::parse(c.expr, kShowDates);
        EXPECT_EQ(e.type(), c.type) << c.expr;
        EXPECT_EQ(e.width(), c.width) << c.expr;
        EXPECT_EQ(e.evaluate(rec.data(), 42), c.key) << c.expr;
        // text() gives back the expression exactly as written, blanks and case included.
        EXPECT_EQ(e.text(), c.expr);
    }
}

// The buffer has 8 more bytes than the width, all '#': the key must fill every byte of its width
// and leave the 8 after it alone; "showNum" shows that field names ignore case.
TEST(KeyExpr, WritesExactlyWidthBytes)
{
    const std::string rec = makeRecord(kEntries, {{"LAST", "Smith"}, {"ARM", "5"}});
    for (const char* expr : {"iif(printit,last,'x')", "substr(arm,4,9)", "last-arm", "upper(last)+str(recno(),5)",
                             "showNum", "printit", "''"}) {
        const KeyExpr e = KeyExpr::parse(expr, kEntries);
        std::string buf(static_cast<std::size_t>(e.width()) + 8, '#');
        e.evaluateInto(rec.data(), 1, buf.data());
        EXPECT_EQ(buf.substr(static_cast<std::size_t>(e.width())), "########") << expr;
        EXPECT_EQ(buf.substr(0, static_cast<std::size_t>(e.width())).find('#'), std::string::npos) << expr;
    }
}

TEST(KeyExpr, SurvivesAMove)
{
    // The move, and the move back into the moved-from object, must leave an expression that still
    // evaluates and keeps its width.
    KeyExpr a = KeyExpr::parse("upper(last)", kOwners);
    KeyExpr b = std::move(a);
    EXPECT_EQ(b.evaluate(makeRecord(kOwners, {{"LAST", "ng"}}).data(), 1), pad("NG", 25));
    a = std::move(b);
    EXPECT_EQ(a.width(), 25);
}

// Each message must quote the expression and name the fault; positions count from 1, so in
// "upper(last" the unclosed "(" is at position 6.
TEST(KeyExpr, ErrorsNameTheExpressionAndTheFault)
{
    const struct {
        const char* expr;
        const char* fault;
    } cases[] = {
        {"nosuch", "unknown field \"nosuch\""},
        {"upper(nosuch)", "unknown field \"nosuch\""},
        {"lower(last)", "unknown function LOWER()"},
        {"upper()", "UPPER() takes 1 argument, not 0"},
        {"upper(last, arm)", "UPPER() takes 1 argument, not 2"},
        {"str()", "STR() takes 1 to 3 arguments, not 0"},
        {"str(shownum,5,2,1)", "STR() takes 1 to 3 arguments, not 4"},
        {"recno(1)", "RECNO() takes 0 arguments, not 1"},
        {"iif(printit,'a')", "IIF() takes 3 arguments, not 2"},
        {"substr(last)", "SUBSTR() takes 2 to 3 arguments, not 1"},
        {"upper(shownum)", "argument 1 of UPPER() must be character, not numeric"},
        {"str(last)", "argument 1 of STR() must be numeric, not character"},
        {"str(shownum,'5')", "argument 2 of STR() must be numeric, not character"},
        {"val(shownum)", "argument 1 of VAL() must be character, not numeric"},
        {"dtos(last)", "argument 1 of DTOS() must be date, not character"},
        {"iif(last,'a','b')", "argument 1 of IIF() must be logical, not character"},
        {"iif(printit,'a',1)", "argument 3 of IIF() must be character, not numeric"},
        {"last+shownum", "cannot apply \"+\" to character and numeric values"},
        {"printit-printit", "cannot apply \"-\" to logical and logical values"},
        {"-last", "the operand of \"-\" must be numeric"},
        {".not. last", ".NOT. must be logical"},
        {"printit .and. last", ".AND. must be logical"},
        {"last .or. printit", ".OR. must be logical"},
        {"notes", "field \"NOTES\" of type M"},
        {"str(shownum, shownum)", "needs a constant as its length"},
        {"str(1, 0)", "needs its length from 1 to 255"},
        {"str(1, 256)", "needs its length from 1 to 255"},
        {"str(1, 5, -1)", "needs its decimals from 0 to 255"},
        {"substr(last, 0, 2)", "needs a start from 1 to 65535"},
        {"substr(last, 1, -1)", "needs a length from 0 to 65535"},
        {"substr(last, recno())", "needs a constant as a start"},
        {"substr(last, 1, 70000)", "needs a length from 0 to 65535"},
        {"upper(last", "has a \"(\" that is not closed (at position 6)"},
        {"(last", "has a \"(\" that is not closed (at position 1)"},
        {"upper(last))", "has a \")\" without a matching \"(\" (at position 12)"},
        {"upper(last;", "has \";\" where \")\" should be (at position 11)"},
        {"last arm", "has \"a\" after a complete expression (at position 6)"},
        {"last,", "has \",\" after a complete expression"},
        {"last $ arm", "has \"$\" after a complete expression"},
        {"last\xFF", "has byte 0xFF after a complete expression"},
        {"", "is empty"},
        {" \t ", "is empty"},
        {"'abc", "has a string that is not closed (at position 1)"},
        {"[abc", "has a string that is not closed"},
        {"last +", "ends where a value should be (at position 7)"},
        {".x.", "has \".\" that starts no known value"},
        {"upper(,)", "has \",\" where a value should be"},
    };
    for (const auto& c : cases) {
        const std::string message = parseError(kEntries, c.expr);
        EXPECT_NE(message.find(std::string("key expression \"") + c.expr + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.expr << " -> " << message;
    }
}

// Three literals of 30000 bytes would make a key 90000 wide; one of 70000 bytes is too long by
// itself; 10000 nested parentheses and a chain of 10001 terms must each hit a limit rather than
// exhaust the stack.
TEST(KeyExpr, LimitsAgainstHostileText)
{
    const std::string literal = "'" + std::string(30000, 'x') + "'";
    EXPECT_NE(parseError(kEntries, literal + "+" + literal + "+" + literal).find("wider than 65535"), std::string::npos);
    EXPECT_NE(parseError(kEntries, "'" + std::string(70000, 'x') + "'").find("longer than 65535"), std::string::npos);
    EXPECT_NE(parseError(kEntries, std::string(10000, '(') + "1" + std::string(10000, ')')).find("nested too deeply"),
              std::string::npos);
    std::string chain = "last";
    for (int i = 0; i < 10000; ++i)
        chain += "+last";
    EXPECT_NE(parseError(kEntries, chain).find("too complex"), std::string::npos);
    // Long but reasonable expressions stay within the limits.
    std::string fine = "arm";
    for (int i = 0; i < 100; ++i)
        fine += "+arm";
    // 101 terms of the 5-byte ARM give a width of 505, well within the limits.
    EXPECT_EQ(KeyExpr::parse(fine, kEntries).width(), 505);
}

TEST(KeyExpr, MalformedTextOnlyThrows)
{
    const std::string bad[] = {
        "(((((", ")))", "+", "++", "-", "last+", "'", "\"", "[", "]", ".", "..", ".T", ".t", ".NOT.", ".not.",
        "iif(", "iif(,,)", "str(,)", "str(1,)", "upper(last,)", "substr(last,1,2,3,4)", "1..2", "a->b", "5 5",
        "()", "(,)", ")", ",", "last(", "upper", "upper last", std::string("last\0arm", 8), std::string(1, '\0'),
        "\xFF\xFE", "str(1,2", "iif(printit,'a'", "'a''b'", "last - - arm", "str(1,1e5)", ".and. .t.",
        std::string(10000, '-') + "1", std::string(5000, 'x'), "str(" + std::string(3000, '(')};
    // Every bad text must throw DbfError, not crash or throw some other type.
    for (const std::string& text : bad)
        EXPECT_THROW(KeyExpr::parse(text, kEntries), DbfError) << text.substr(0, 40);
    std::string nots;
    for (int i = 0; i < 1000; ++i)
        nots += ".not.";
    // A thousand nested .not. operators must also be refused with DbfError.
    EXPECT_THROW(KeyExpr::parse(nots + ".t.", kEntries), DbfError);
}

// Mutations of the real keys: every one either parses and then evaluates within its bytes
// (exact-size buffers let the address sanitizer see any stray read or write) or throws DbfError.
TEST(KeyExpr, MutatedKeysParseOrThrowCleanly)
{
    const std::string seeds[] = {
        "substr(srtkey,1,3)+IIF(use_food,\"B\",\"A\")+substr(srtkey,4,1)+str(val(jmp_ht),2)+str(recno(),5)",
        "upper(last)+str(recno(),5)", "arm-last", "iif(.not. printit .and. l1a, [x], 'yy')",
        "str(-val(substr(upper(breed),2)) + shownum, 7, 2)"};
    // The sv literal keeps the NUL byte inside the alphabet; a plain char literal would end the
    // string there.
    const std::string alphabet("()+-,.'\"[]TFtfN0123456789 _$#*!<>=\t\xFF\0substrvalupperiifrecno"sv);
    // A fixed seed gives every run the same 4000 mutations, so a failure can be repeated.
    std::uint32_t state = 12345;
    const auto next = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // Uses the generator's higher bits and drops the low ones, which repeat over shorter
        // cycles.
        return (state >> 8) % n;
    };
    const std::string recText = makeRecord(kEntries, {{"LAST", "Smith"}, {"SRTKEY", "123X"}, {"JMP_HT", "12"},
                                                      {"USE_FOOD", "T"}, {"BREED", "Beagle"}, {"SHOWNUM", "3"}});
    // The record is copied into a heap block of its exact size, so the address sanitizer sees any
    // read past its end.
    const auto record = std::make_unique<char[]>(recText.size());
    std::copy(recText.begin(), recText.end(), record.get());
    int parsed = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = seeds[next(5)];
        for (std::uint32_t edits = 1 + next(3); edits > 0; --edits) {
            // The position may equal the text's length, so an insert can append; erase and replace
            // check that the position is inside the text.
            const std::size_t at = next(static_cast<std::uint32_t>(text.size() + 1));
            const char c = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
            switch (next(3)) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = c; break;
            }
        }
        try {
            const KeyExpr e = KeyExpr::parse(text, kEntries);
            const auto out = std::make_unique<char[]>(static_cast<std::size_t>(e.width()) + 1);
            // Record numbers go up to 200000, past 99999, so str(recno(),5) also gets the asterisk
            // case.
            e.evaluateInto(record.get(), 1 + static_cast<int>(next(200000)), out.get());
            ++parsed;
        } catch (const DbfError&) {
        }
    }
    // Counting successful parses shows that the mutated texts still reach evaluation, not only the
    // parser's errors.
    EXPECT_GT(parsed, 100);  // the mutations still reach evaluation, not just the parser's errors
}
