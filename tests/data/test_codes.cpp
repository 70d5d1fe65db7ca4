/*
 * Tests the class fields of an entry record and everything derived from them. Table positions
 * 21..116 and 121..216 map to names such as D<day><class>[division]R<run>, which parse into
 * ClassField values and look up ClassInfo rows. From a name the tests derive keys, sort codes,
 * descriptions, label keys and jump-height needs. They also cover an entry's sort code, per-day
 * class list and day totals. FakeEntry stands in for an entry record by answering logicalAt from a
 * set of positions, so any class fields can be switched on without a table. The PrintTo overloads
 * let gtest show QString and codes values in failure messages.
 */
#include "data/Ucodes.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <set>

// gtest prints a value through a PrintTo overload it finds for the value's type. Without one,
// failure messages would show these types as raw bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace codes {
// Declared inside codes so argument-dependent lookup finds it for ClassField and LabelKey values.
static void PrintTo(const ClassField& f, std::ostream* os)
{
    *os << "{day " << f.day << ", " << f.classCode.toStdString() << ", '"
        << f.division.toLatin1() << "', run " << f.run << '}';
}
static void PrintTo(const LabelKey& k, std::ostream* os)
{
    *os << '{' << k.lkey.toStdString() << ", " << k.run.toStdString() << ", '"
        << k.division.toStdString() << "'}";
}
}  // namespace codes

namespace {

using namespace codes;

// Test literals are ASCII, so the Latin-1 conversion keeps them as written.
QString q(const char* text)
{
    return QString::fromLatin1(text);
}

// An entry record holding true exactly at the given positions.
struct FakeEntry : FieldsByPosition {
    std::set<int> on;
    // Only logicalAt is answered, so the code under test sees a record whose logical fields are
    // true exactly at the listed positions.
    bool logicalAt(int position) const override { return on.count(position) != 0; }
};

FakeEntry entryWith(std::initializer_list<const char*> names)
{
    FakeEntry entry;
    for (const char* name : names) {
        // classFieldPosition gives 0 for a name that isn't a class field, which fails the test
        // here.
        const int position = classFieldPosition(q(name));
        if (position == 0)
            ADD_FAILURE() << "not a class field: " << name;
        entry.on.insert(position);
    }
    return entry;
}

// The food and level flags that sit among the class fields must never count as classes.
FakeEntry withFlags(FakeEntry entry)
{
    // Positions 117 to 120 sit between the level block and the other classes and have no class
    // name.
    entry.on.insert({117, 118, 119, 120});
    return entry;
}

// Levels fill 21..116 (4 days × 3 levels × 2 divisions × 4 runs = 96), and the other classes fill
// 121..216 (4 days × 6 classes × 4 runs = 96), 192 in all.
std::set<int> allClassPositions()
{
    std::set<int> positions;
    for (int p = 21; p <= 116; ++p)
        positions.insert(p);
    for (int p = 121; p <= 216; ++p)
        positions.insert(p);
    return positions;
}

// ---- positions and names ----

TEST(ClassFieldPositions, EveryPositionMapsToOneNameAndBack)
{
    const std::set<int> expected = allClassPositions();
    ASSERT_EQ(expected.size(), 192u);
    std::set<QString> names;
    // Scans past both ends, so positions -1, 0, 117..120 and 217 up must all give empty names.
    for (int p = -1; p <= 230; ++p) {
        SCOPED_TRACE(p);
        const QString name = classFieldName(p);
        EXPECT_EQ(isClassFieldPosition(p), expected.count(p) == 1);
        if (!expected.count(p)) {
            EXPECT_TRUE(name.isEmpty());
            continue;
        }
        names.insert(name);
        EXPECT_EQ(name, name.toUpper());
        EXPECT_EQ(classFieldPosition(name), p);
        // Name lookup ignores case, while every name built here is upper case.
        EXPECT_EQ(classFieldPosition(name.toLower()), p);
        const auto field = parseClassField(name);
        ASSERT_TRUE(field.has_value());
        // Going from name to ClassField and back must give the same name for every position.
        EXPECT_EQ(classFieldName(*field), name);
    }
    EXPECT_EQ(names.size(), 192u);
}

// Each day's levels take 24 positions from 21, so day 2 starts at 21 + 24 = 45. Juniors take 12
// per day from 121. Veteran, Puppy and Pre-JR take 12 per day from 169, in that order.
TEST(ClassFieldPositions, TableLayoutAtTheBoundaries)
{
    const struct {
        int position;
        const char* name;
    } cases[] = {
        {0, ""},          {20, ""},         {21, "D1L1AR1"},  {24, "D1L1AR4"},
        {25, "D1L1BR1"},  {29, "D1L2AR1"},  {44, "D1L3BR4"},  {45, "D2L1AR1"},
        {69, "D3L1AR1"},  {93, "D4L1AR1"},  {116, "D4L3BR4"}, {117, ""},
        {118, ""},        {119, ""},        {120, ""},        {121, "D1J1R1"},
        {125, "D1J2R1"},  {132, "D1J3R4"},  {133, "D2J1R1"},  {168, "D4J3R4"},
        {169, "D1LVR1"},  {173, "D1LPR1"},  {177, "D1JPR1"},  {180, "D1JPR4"},
        {181, "D2LVR1"},  {204, "D3JPR4"},  {216, "D4JPR4"},  {217, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(classFieldName(c.position), q(c.name));
        if (*c.name) {
            EXPECT_EQ(classFieldPosition(q(c.name)), c.position);
        }
    }
}

TEST(ClassFieldPositions, NamesThatAreNotClassFields)
{
    // Rejected names include flags, day 0 or 5, level 4, junior 4, run 0 or 5, and a level without
    // a division or with division C. So are a division on a junior or Puppy class, blanks at
    // either end, a name without a day and a two-digit run.
    for (const char* name : {"", "USE_FOOD", "LEVEL_1", "LEVEL_3", "JMP_HT", "D0L1AR1", "D5L1AR1",
                             "D1L4AR1", "D1L1AR0", "D1L1AR5", "D1L1R1", "D1L1CR1", "D1J1AR1",
                             "D1LPAR1", "D1J4R1", "D1L1AR1 ", " D1J1R1", "L1R1", "D1L1AR12"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(classFieldPosition(q(name)), 0);
        EXPECT_FALSE(parseClassField(q(name)).has_value());
    }
}

TEST(ClassFieldPositions, ParsedFieldsAndNamesBuiltFromThem)
{
    // Parsing ignores case, and classes without divisions get a blank division.
    EXPECT_EQ(parseClassField(q("d4l3br4")), (ClassField{4, q("L3"), QLatin1Char('B'), 4}));
    EXPECT_EQ(parseClassField(q("D2J3R1")), (ClassField{2, q("J3"), QLatin1Char(' '), 1}));
    EXPECT_EQ(parseClassField(q("D3JPR2")), (ClassField{3, q("JP"), QLatin1Char(' '), 2}));
    EXPECT_EQ(classFieldName(ClassField{1, q("LV"), QLatin1Char(' '), 3}), q("D1LVR3"));
    EXPECT_EQ(classFieldName(ClassField{2, q("L2"), QLatin1Char('A'), 1}), q("D2L2AR1"));

    // Building a name checks the same rules as parsing and gives an empty string when one fails.
    const ClassField invalid[] = {
        {1, q("L1"), QLatin1Char(' '), 1},  // a level needs its division
        {1, q("LP"), QLatin1Char('A'), 1},  // only the levels have divisions
        {0, q("L1"), QLatin1Char('A'), 1},  {5, q("J1"), QLatin1Char(' '), 1},
        {1, q("J1"), QLatin1Char(' '), 0},  {1, q("J1"), QLatin1Char(' '), 5},
        {1, q("XX"), QLatin1Char(' '), 1},
    };
    for (const ClassField& field : invalid) {
        SCOPED_TRACE(::testing::PrintToString(field));
        EXPECT_TRUE(classFieldName(field).isEmpty());
    }
}

TEST(ClassFieldPositions, PositionsOfADay)
{
    // A day's positions come in table order: its 24 level fields, then its 12 junior fields, then
    // its 12 Veteran, Puppy and Pre-JR fields.
    const std::vector<int> day1 = classFieldPositionsOfDay(1);
    ASSERT_EQ(day1.size(), 48u);
    EXPECT_EQ(day1[0], 21);
    EXPECT_EQ(day1[23], 44);
    EXPECT_EQ(day1[24], 121);
    EXPECT_EQ(day1[35], 132);
    EXPECT_EQ(day1[36], 169);
    EXPECT_EQ(day1[47], 180);

    const std::vector<int> day4 = classFieldPositionsOfDay(4);
    ASSERT_EQ(day4.size(), 48u);
    // Day 4's levels start at 21 + 3 × 24 = 93 and its juniors at 121 + 3 × 12 = 157.
    EXPECT_EQ(day4[0], 93);
    EXPECT_EQ(day4[24], 157);
    EXPECT_EQ(day4[47], 216);

    std::set<int> seen;
    // Together the days cover every class position exactly once.
    for (int day = 1; day <= kMaxDays; ++day)
        for (int p : classFieldPositionsOfDay(day)) {
            EXPECT_EQ(parseClassField(classFieldName(p))->day, day) << p;
            EXPECT_TRUE(seen.insert(p).second) << p;
        }
    EXPECT_EQ(seen, allClassPositions());

    // Days outside 1..kMaxDays give no positions.
    EXPECT_TRUE(classFieldPositionsOfDay(0).empty());
    EXPECT_TRUE(classFieldPositionsOfDay(5).empty());
}

// ---- classes ----

TEST(Classes, TableOfTheNineClasses)
{
    const struct {
        const char* code;
        bool divisions;
        const char* desk;
        const char* title;
        bool jump;
    } expected[] = {
        {"L1", true, "Level 1", "1", false},
        {"L2", true, "Level 2", "2", true},
        {"L3", true, "Level 3", "3", true},
        {"LP", false, "Puppy", "Puppy", false},
        {"LV", false, "Veteran", "Veteran", false},
        {"J1", false, "Jr Novice", "JR Novice", false},
        {"J2", false, "Jr Intermediate", "JR Intermediate", true},
        {"J3", false, "Jr Senior", "JR Senior", true},
        {"JP", false, "Pre-Jr", "Pre-JR", false},
    };
    // classes() holds L1, L2, L3, LP, LV, J1, J2, J3, JP in that order. findClass matches codes
    // ignoring case and returns the address of that same table row.
    for (std::size_t i = 0; i < classes().size(); ++i) {
        const ClassInfo& info = classes()[i];
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(info.code, q(expected[i].code));
        EXPECT_EQ(info.hasDivisions, expected[i].divisions);
        EXPECT_EQ(info.deskLabel, q(expected[i].desk));
        EXPECT_EQ(info.title, q(expected[i].title));
        EXPECT_EQ(info.needsJumpHeight, expected[i].jump);
        EXPECT_EQ(findClass(q(expected[i].code).toLower()), &info);
    }
    EXPECT_EQ(findClass(q("L4")), nullptr);
    EXPECT_EQ(findClass(q("L")), nullptr);
    EXPECT_EQ(findClass(QString()), nullptr);
}

TEST(Classes, RunsOfferedField)
{
    // The field name is lower case whatever the code's case, so lv on day 1 gives d1_lv_runs.
    EXPECT_EQ(runsOfferedField(q("L1"), 2), q("d2_l1_runs"));
    EXPECT_EQ(runsOfferedField(q("JP"), 4), q("d4_jp_runs"));
    EXPECT_EQ(runsOfferedField(q("lv"), 1), q("d1_lv_runs"));
}

// ---- derivations from an entry field ----

TEST(FieldDerivations, KeySortCodeDescriptionLabelAndJumpHeight)
{
    // Sort codes take three shapes. Levels give L, level, run and division (D2L3BR4 → L34B). Puppy
    // and Veteran give their code and run (LP2). Junior classes give Z, the class's second letter,
    // the run and J (D4J1R4 → Z14J, D3JPR4 → ZP4J). The label's division is a blank for classes
    // without divisions.
    const struct {
        const char* field;
        const char* key;
        const char* sort;
        const char* description;
        LabelKey label;
        bool jump;
    } cases[] = {
        {"D2L3BR4", "L3R4", "L34B", "Level 3 - B - Run - 4", {q("L3"), q("4"), q("B")}, true},
        {"D1L1AR1", "L1R1", "L11A", "Level 1 - A - Run - 1", {q("L1"), q("1"), q("A")}, false},
        {"D1L2AR1", "L2R1", "L21A", "Level 2 - A - Run - 1", {q("L2"), q("1"), q("A")}, true},
        {"D1L2BR1", "L2R1", "L21B", "Level 2 - B - Run - 1", {q("L2"), q("1"), q("B")}, true},
        {"D1LPR2", "LPR2", "LP2", "Level Puppy - Run - 2", {q("LP"), q("2"), q(" ")}, false},
        {"D3LVR3", "LVR3", "LV3", "Level Veteran - Run - 3", {q("LV"), q("3"), q(" ")}, false},
        {"D4J1R4", "J1R4", "Z14J", "JR Novice - Run - 4", {q("J1"), q("4"), q(" ")}, false},
        {"D1J2R1", "J2R1", "Z21J", "JR Intermediate - Run - 1", {q("J2"), q("1"), q(" ")}, true},
        {"D2J3R2", "J3R2", "Z32J", "JR Senior - Run - 2", {q("J3"), q("2"), q(" ")}, true},
        {"D3JPR4", "JPR4", "ZP4J", "Pre-JR - Run - 4", {q("JP"), q("4"), q(" ")}, false},
        {"d1jpr2", "JPR2", "ZP2J", "Pre-JR - Run - 2", {q("JP"), q("2"), q(" ")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = q(c.field);
        EXPECT_EQ(classKey(field), q(c.key));
        EXPECT_EQ(sortCode(field), q(c.sort));
        EXPECT_EQ(fieldDescription(field), q(c.description));
        EXPECT_EQ(labelKey(field), c.label);
        EXPECT_EQ(needsJumpHeight(field), c.jump);
    }
}

TEST(FieldDerivations, NotAClassField)
{
    // A level name without its division and a day-5 name are not class fields, so every derivation
    // gives empty or false.
    for (const char* name : {"USE_FOOD", "D1L1R1", "D5J1R1", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(classKey(q(name)).isEmpty());
        EXPECT_TRUE(sortCode(q(name)).isEmpty());
        EXPECT_TRUE(fieldDescription(q(name)).isEmpty());
        EXPECT_FALSE(labelKey(q(name)).has_value());
        EXPECT_FALSE(needsJumpHeight(q(name)));
    }
}

TEST(FieldDerivations, EveryFieldAgreesWithItsClass)
{
    const QStringList keys = allClassKeys();
    for (int p = kFirstClassPosition; p <= kLastClassPosition; ++p) {
        if (!isClassFieldPosition(p))
            continue;
        const QString name = classFieldName(p);
        SCOPED_TRACE(name.toStdString());
        const ClassField field = *parseClassField(name);
        const ClassInfo& info = *findClass(field.classCode);
        EXPECT_TRUE(keys.contains(classKey(name)));
        // The key from a field name equals the key built from its parsed class and run, and it is
        // one of allClassKeys.
        EXPECT_EQ(classKey(name), classKey(field.classCode, field.run));
        EXPECT_EQ(needsJumpHeight(name), info.needsJumpHeight);
        // Only Puppy and Veteran sort codes are three characters. All the others end in a division
        // letter or J.
        EXPECT_EQ(sortCode(name).size(), info.code == q("LP") || info.code == q("LV") ? 3 : 4);
        // Apart from the division letter, an entry's class reads as the run does.
        if (!info.hasDivisions) {
            EXPECT_EQ(fieldDescription(name), runDescription(field.classCode, field.run));
        }
    }
}

TEST(FieldDerivations, SortCodesOrderTheClasses)
{
    // Plain string order of these codes already gives class order. Digits sort before P and V, so
    // "L1".."L3" come before "LP" and "LV", and every junior code starts with Z.
    const QStringList inClassOrder = {
        sortCode(q("D1L1BR4")), sortCode(q("D1L2AR1")), sortCode(q("D1L3BR4")),
        sortCode(q("D1LPR4")),  sortCode(q("D1LVR1")),  sortCode(q("D1J1R4")),
        sortCode(q("D1J3R4")),  sortCode(q("D1JPR1")),
    };
    QStringList sorted = inClassOrder;
    sorted.sort();
    EXPECT_EQ(sorted, inClassOrder);
}

// ---- class keys and texts from a class code ----

TEST(ClassKeys, FromCodeAndRun)
{
    // Unknown codes and runs outside 1..4 give an empty key, and codes are upper-cased (jp →
    // JPR1).
    EXPECT_EQ(classKey(q("L1"), 3), q("L1R3"));
    EXPECT_EQ(classKey(q("jp"), 1), q("JPR1"));
    EXPECT_TRUE(classKey(q("L4"), 1).isEmpty());
    EXPECT_TRUE(classKey(q("L1"), 0).isEmpty());
    EXPECT_TRUE(classKey(q("L1"), 5).isEmpty());

    // Keys are padded with blanks to five characters.
    EXPECT_EQ(paddedClassKey(q("L1R3")), q("L1R3 "));
    EXPECT_EQ(paddedClassKey(q("JPR4")).size(), 5);

    const QStringList keys = allClassKeys();
    // 9 classes × 4 runs gives 36 keys, in class table order with runs 1..4 within each. So LP
    // starts at 3 × 4 = 12, LV at 16 and J1 at 20.
    ASSERT_EQ(keys.size(), 36);
    EXPECT_EQ(keys.mid(0, 5), (QStringList{q("L1R1"), q("L1R2"), q("L1R3"), q("L1R4"), q("L2R1")}));
    EXPECT_EQ(keys[12], q("LPR1"));
    EXPECT_EQ(keys[16], q("LVR1"));
    EXPECT_EQ(keys[20], q("J1R1"));
    EXPECT_EQ(keys.last(), q("JPR4"));
    QStringList unique = keys;
    // removeDuplicates returning 0 shows that no key repeats.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(ClassTexts, RunDescriptionCombinedAndSeparated)
{
    const QChar blank = QLatin1Char(' ');
    const QChar b = QLatin1Char('B');
    // Combining drops the division. Separated, a level shows its division followed by two blanks
    // and no dash, unlike fieldDescription's "- B - Run". Classes without divisions ignore the
    // division, and an unknown code gives an empty text.
    const struct {
        const char* code;
        int run;
        bool combine;
        QChar division;
        const char* text;
    } cases[] = {
        {"L2", 3, true, blank, "Level 2 - Run - 3"},
        {"L2", 3, true, b, "Level 2 - Run - 3"},
        {"L2", 3, false, b, "Level 2 - B  Run - 3"},
        {"l1", 1, false, QLatin1Char('A'), "Level 1 - A  Run - 1"},
        {"LP", 1, true, blank, "Level Puppy - Run - 1"},
        {"LP", 1, false, blank, "Level Puppy - Run - 1"},
        {"J1", 2, false, b, "JR Novice - Run - 2"},
        {"LV", 2, true, blank, "Level Veteran - Run - 2"},
        {"J1", 4, true, blank, "JR Novice - Run - 4"},
        {"J2", 1, true, blank, "JR Intermediate - Run - 1"},
        {"J3", 2, false, blank, "JR Senior - Run - 2"},
        {"JP", 3, true, blank, "Pre-JR - Run - 3"},
        {"XX", 1, true, blank, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runDescription(q(c.code), c.run, c.combine, c.division), q(c.text));
    }
    // Called with only a code and a run, the division is left out, as in the combined form.
    EXPECT_EQ(runDescription(q("L3"), 4), q("Level 3 - Run - 4"));
}

TEST(ClassTexts, ClassTitleCombinedAndSeparated)
{
    const QChar blank = QLatin1Char(' ');
    // Separated level titles append " - " and the division. Other classes keep their title
    // whatever division is passed, and an unknown code gives an empty title.
    const struct {
        const char* code;
        bool combine;
        QChar division;
        const char* title;
    } cases[] = {
        {"L1", true, blank, "1"},
        {"L3", true, QLatin1Char('A'), "3"},
        {"L3", false, QLatin1Char('A'), "3 - A"},
        {"L2", false, QLatin1Char('B'), "2 - B"},
        {"LP", true, blank, "Puppy"},
        {"LV", false, blank, "Veteran"},
        {"LP", false, QLatin1Char('B'), "Puppy"},
        {"J3", false, blank, "JR Senior"},
        {"JP", true, blank, "Pre-JR"},
        {"X9", true, blank, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(classTitle(q(c.code), c.combine, c.division), q(c.title));
    }
    EXPECT_EQ(classTitle(q("J1")), q("JR Novice"));
}

// ---- an entry's sort code ----

TEST(EntrySortCode, FirstTrueFieldInTableOrder)
{
    // firstClassPosition picks the lowest true position. So every day's levels (21..116) beat any
    // junior class (121..168), which beat Veteran, Puppy and Pre-JR (169..216). For example,
    // D4J2R1 at 157 + 4 = 161 comes ahead of D1LPR2 at 174, and the flags never win.
    const struct {
        FakeEntry entry;
        const char* first;
        const char* sort;
    } cases[] = {
        {entryWith({"D3JPR4"}), "D3JPR4", "ZP4J"},
        // every day's levels come before day 1's junior classes
        {entryWith({"D2L1AR3", "D1J1R1"}), "D2L1AR3", "L13A"},
        {withFlags(entryWith({"D4L3BR4", "D1J1R1"})), "D4L3BR4", "L34B"},
        // junior classes come before Veteran, Puppy and Pre-Junior
        {entryWith({"D1LPR2", "D4J2R1"}), "D4J2R1", "Z21J"},
        {entryWith({"D1JPR1", "D1LVR3", "D2LVR1"}), "D1LVR3", "LV3"},
        {entryWith({"D1L2BR1", "D1L2AR1"}), "D1L2AR1", "L21A"},
        {entryWith({"D1L1AR1", "D4JPR4"}), "D1L1AR1", "L11A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(firstClassPosition(c.entry), classFieldPosition(q(c.first)));
        ScriptedPrompter prompter;
        EXPECT_EQ(entrySortCode(c.entry, 1, prompter), q(c.sort));
        // A class was found, so no message is shown.
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST(EntrySortCode, NoClassTellsTheUserAndGivesZ999)
{
    // An entry with nothing set and one with only the flags both count as having no class.
    for (const FakeEntry& entry : {FakeEntry{}, withFlags(FakeEntry{})}) {
        EXPECT_FALSE(firstClassPosition(entry).has_value());
        ScriptedPrompter prompter;
        EXPECT_EQ(entrySortCode(entry, 1042, prompter), q("Z999"));
        ASSERT_EQ(prompter.shown().size(), 1u);
        const ScriptedPrompter::Shown& shown = prompter.shown().front();
        EXPECT_EQ(shown.kind, ScriptedPrompter::Kind::Message);
        EXPECT_EQ(shown.text,
                  q("No Class has been indicated for this Record # 1042Using  Z999  for the SortKey"));
        // The message offers a single button.
        EXPECT_EQ(messageButtons(shown.buttons).size(), 1);
    }
}

// ---- an entry's class list ----

const QString kTooManyClasses = q(
    "This Dog is entered in more than 7 classes for a single day.;Notify Programmer!  Listing "
    "only the first 7 classes.");

TEST(EntryClassList, ListsEachDayInFieldOrder)
{
    // Class texts are grouped by day and kept in position order, so day 3 lists its level, then
    // its junior class, then Puppy. largestCount is the length of the longest day's list.
    const FakeEntry entry =
        withFlags(entryWith({"D3LPR1", "D1J2R2", "D4JPR4", "D3L2BR3", "D1L1AR1", "D3J1R1"}));
    ScriptedPrompter prompter;
    const ClassList list = entryClassList(entry, prompter);
    EXPECT_EQ(list.days[0], (QStringList{q("Level 1 - A - Run - 1"), q("JR Intermediate - Run - 2")}));
    EXPECT_TRUE(list.days[1].isEmpty());
    EXPECT_EQ(list.days[2], (QStringList{q("Level 2 - B - Run - 3"), q("JR Novice - Run - 1"),
                                         q("Level Puppy - Run - 1")}));
    EXPECT_EQ(list.days[3], QStringList{q("Pre-JR - Run - 4")});
    EXPECT_EQ(list.largestCount, 3);
    EXPECT_TRUE(prompter.shown().empty());
}

// Seven classes on one day is the most that still needs no message.
TEST(EntryClassList, SevenOnADayNeedNoMessageAndNoClassesGiveEmptyLists)
{
    ScriptedPrompter prompter;
    const ClassList seven = entryClassList(
        entryWith({"D2L1AR1", "D2L1AR2", "D2L1AR3", "D2L1AR4", "D2L1BR1", "D2L1BR2", "D2JPR4"}),
        prompter);
    EXPECT_EQ(seven.days[1].size(), 7);
    EXPECT_EQ(seven.days[1].last(), q("Pre-JR - Run - 4"));
    EXPECT_EQ(seven.largestCount, 7);

    const ClassList none = entryClassList(withFlags(FakeEntry{}), prompter);
    for (const QStringList& day : none.days)
        EXPECT_TRUE(day.isEmpty());
    EXPECT_EQ(none.largestCount, 0);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(EntryClassList, MoreThanSevenOnADayListsTheFirstSevenAndWarnsOnce)
{
    const FakeEntry entry = entryWith({"D2JPR1", "D2LVR4", "D2J1R2", "D2L3BR1", "D2L1AR1",
                                       "D2L1BR4", "D2J3R4", "D2LPR1", "D1LVR1"});
    ScriptedPrompter prompter;
    const ClassList list = entryClassList(entry, prompter);
    // Day 2 has eight classes. In position order its Pre-JR run comes last and is the one dropped,
    // while day 1 is unaffected.
    EXPECT_EQ(list.days[0], QStringList{q("Level Veteran - Run - 1")});
    EXPECT_EQ(list.days[1], (QStringList{q("Level 1 - A - Run - 1"), q("Level 1 - B - Run - 4"),
                                         q("Level 3 - B - Run - 1"), q("JR Novice - Run - 2"),
                                         q("JR Senior - Run - 4"), q("Level Veteran - Run - 4"),
                                         q("Level Puppy - Run - 1")}));
    EXPECT_EQ(list.largestCount, 7);
    EXPECT_EQ(prompter.texts(), QStringList{kTooManyClasses});
    EXPECT_EQ(prompter.shown().front().kind, ScriptedPrompter::Kind::Message);

    // Two crowded days still give a single message.
    FakeEntry crowded;
    // Days 1 and 3 each get all 48 fields. Each is cut to its first seven, starting with Level 1 A
    // run 1, yet only one message is shown.
    for (int day : {1, 3})
        for (int p : classFieldPositionsOfDay(day))
            crowded.on.insert(p);
    ScriptedPrompter again;
    const ClassList full = entryClassList(crowded, again);
    EXPECT_EQ(full.days[0].size(), 7);
    EXPECT_EQ(full.days[2].size(), 7);
    EXPECT_EQ(full.days[2].front(), q("Level 1 - A - Run - 1"));
    EXPECT_EQ(full.largestCount, 7);
    EXPECT_EQ(again.count(kTooManyClasses), 1);
    EXPECT_EQ(again.shown().size(), 1u);
}

// ---- day totals ----

TEST(DayTotals, AddsTheTrueClassFieldsOfEachDay)
{
    // Totals start at {1, 0, 0, 2} and are added to. The first entry adds 3 to day 1 and 1 to day
    // 3, and the second adds 1 to day 1 and 2 to day 4. The flags and the empty entry add nothing,
    // which gives {5, 0, 1, 4}.
    DayTotals totals{1, 0, 0, 2};
    addToDayTotals(entryWith({"D1L1AR1", "D1L1BR1", "D1J1R1", "D3LVR2"}), totals);
    addToDayTotals(withFlags(entryWith({"D4JPR4", "D1LPR1", "D4L1AR1"})), totals);
    addToDayTotals(FakeEntry{}, totals);
    EXPECT_EQ(totals, (DayTotals{5, 0, 1, 4}));
}

}  // namespace
