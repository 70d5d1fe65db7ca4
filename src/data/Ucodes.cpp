/*
 * Maps the entry table's class-run fields between their positions, parsed ClassFields and names
 * such as "D2L3BR4", and derives keys, sort codes and printed texts from them. The layout lives in
 * blocks(). Each block starts at a field position and repeats its groups for each day, and each
 * group takes kMaxRuns consecutive fields, so fieldAt and positionOf are inverse arithmetic over
 * the blocks. Name lookups go through a table built once from every position. classes() supplies
 * titles and flags, and the per-entry helpers walk an entry's true fields day by day and report
 * odd cases through a Prompter.
 */
#include "data/Ucodes.h"

#include "data/Uprompter.h"

#include <QHash>

#include <algorithm>

namespace codes {

namespace {

// The class fields lie in three blocks of the entry table. Each block holds, day after day,
// the same run of groups, and each group is one class (and division) with its four runs.
// The food and level flags at 117..120 sit between the first block and the other two.
struct Group {
    const char* code;
    char division;
};
// dayWidth is the number of fields one day takes in the block. The first block has 6 groups × 4
// runs, giving 24 fields a day and positions 21..116 over 4 days; the other two have 12 fields a
// day, giving 121..168 and 169..216.
struct Block {
    int first;
    std::vector<Group> groups;
    int dayWidth() const { return int(groups.size()) * kMaxRuns; }
};

const std::array<Block, 3>& blocks()
{
    static const std::array<Block, 3> all{{
        {21, {{"L1", 'A'}, {"L1", 'B'}, {"L2", 'A'}, {"L2", 'B'}, {"L3", 'A'}, {"L3", 'B'}}},
        {121, {{"J1", ' '}, {"J2", ' '}, {"J3", ' '}}},
        {169, {{"LV", ' '}, {"LP", ' '}, {"JP", ' '}}},
    }};
    return all;
}

// Position 70 gives offset 49 in the first block. 49 / 24 + 1 is day 3; inDay is 1, so the group
// is 0 (L1, division A) and the run is 1 % 4 + 1 = 2, which is D3L1AR2. Positions 117..120 and any
// position outside 21..216 fit no block and give nullopt.
std::optional<ClassField> fieldAt(int position)
{
    for (const Block& block : blocks()) {
        const int offset = position - block.first;
        if (offset < 0 || offset >= block.dayWidth() * kMaxDays)
            continue;
        const int inDay = offset % block.dayWidth();
        const Group& group = block.groups[std::size_t(inDay / kMaxRuns)];
        return ClassField{offset / block.dayWidth() + 1, QLatin1String(group.code),
                          QLatin1Char(group.division), inDay % kMaxRuns + 1};
    }
    return std::nullopt;
}

int positionOf(const ClassField& field)
{
    // Inverse of fieldAt: D3L1AR2 gives 21 + 2 × 24 + 0 + 1 = 70. Returns 0 for a day or run out
    // of range, or for a class code and division no group has, such as L1 with a blank division.
    // The code is compared case-sensitively.
    if (field.day < 1 || field.day > kMaxDays || field.run < 1 || field.run > kMaxRuns)
        return 0;
    for (const Block& block : blocks()) {
        for (std::size_t g = 0; g < block.groups.size(); ++g) {
            const Group& group = block.groups[g];
            if (field.classCode == QLatin1String(group.code)
                && field.division == QLatin1Char(group.division))
                return block.first + (field.day - 1) * block.dayWidth() + int(g) * kMaxRuns
                       + field.run - 1;
        }
    }
    return 0;
}

QString nameOf(const ClassField& field)
{
    // D2, L3, B, run 4 gives "D2L3BR4"; with a blank division the letter is left out, so D1, LP,
    // run 2 gives "D1LPR2".
    QString name = QStringLiteral("D%1%2").arg(field.day).arg(field.classCode);
    if (field.division != QLatin1Char(' '))
        name += field.division;
    return name + QStringLiteral("R%1").arg(field.run);
}

const QHash<QString, int>& positionsByName()
{
    // Built on first use by naming every class position. The keys are upper-case, which is why
    // classFieldPosition upper-cases the name it looks up.
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> names;
        for (int position = kFirstClassPosition; position <= kLastClassPosition; ++position)
            if (const auto field = fieldAt(position))
                names.insert(nameOf(*field), position);
        return names;
    }();
    return byName;
}

// Levels, Puppy and Veteran are all "Level ..." in the printed texts; the junior classes
// go by their title alone.
QString classWords(const ClassInfo& info)
{
    // Puppy and Veteran start with 'L', so they print as "Level Puppy" and "Level Veteran".
    return info.code.startsWith(QLatin1Char('L')) ? QStringLiteral("Level ") + info.title
                                                  : info.title;
}

bool separated(const ClassInfo& info, bool combineDivisions, QChar division)
{
    // A level asked for separately but without a letter has nothing to separate by.
    return !combineDivisions && info.hasDivisions && division != QLatin1Char(' ');
}

int countTrue(const FieldsByPosition& entry, const std::vector<int>& positions)
{
    return int(std::count_if(positions.begin(), positions.end(),
                             [&entry](int position) { return entry.logicalAt(position); }));
}

}  // namespace

const std::array<ClassInfo, 9>& classes()
{
    static const std::array<ClassInfo, 9> all{{
        {QStringLiteral("L1"), true, QStringLiteral("Level 1"), QStringLiteral("1"), false},
        {QStringLiteral("L2"), true, QStringLiteral("Level 2"), QStringLiteral("2"), true},
        {QStringLiteral("L3"), true, QStringLiteral("Level 3"), QStringLiteral("3"), true},
        {QStringLiteral("LP"), false, QStringLiteral("Puppy"), QStringLiteral("Puppy"), false},
        {QStringLiteral("LV"), false, QStringLiteral("Veteran"), QStringLiteral("Veteran"), false},
        {QStringLiteral("J1"), false, QStringLiteral("Jr Novice"), QStringLiteral("JR Novice"),
         false},
        {QStringLiteral("J2"), false, QStringLiteral("Jr Intermediate"),
         QStringLiteral("JR Intermediate"), true},
        {QStringLiteral("J3"), false, QStringLiteral("Jr Senior"), QStringLiteral("JR Senior"),
         true},
        {QStringLiteral("JP"), false, QStringLiteral("Pre-Jr"), QStringLiteral("Pre-JR"), false},
    }};
    return all;
}

const ClassInfo* findClass(const QString& classCode)
{
    // The first case-insensitive match is returned as a pointer into the static array, so it stays
    // valid for the rest of the run.
    for (const ClassInfo& info : classes())
        if (info.code.compare(classCode, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

QString runsOfferedField(const QString& classCode, int day)
{
    return QStringLiteral("d%1_%2_runs").arg(day).arg(classCode.toLower());
}

bool isClassFieldPosition(int position)
{
    return fieldAt(position).has_value();
}

QString classFieldName(int position)
{
    const auto field = fieldAt(position);
    return field ? nameOf(*field) : QString();
}

QString classFieldName(const ClassField& field)
{
    return positionOf(field) != 0 ? nameOf(field) : QString();
}

int classFieldPosition(const QString& fieldName)
{
    return positionsByName().value(fieldName.toUpper(), 0);
}

std::optional<ClassField> parseClassField(const QString& fieldName)
{
    // An unknown name gives position 0, which lies before every block, so fieldAt yields nullopt.
    return fieldAt(classFieldPosition(fieldName));
}

std::vector<int> classFieldPositionsOfDay(int day)
{
    std::vector<int> positions;
    if (day < 1 || day > kMaxDays)
        return positions;
    for (const Block& block : blocks()) {
        // The day's slice of each block in turn gives levels, then junior classes, then
        // Veteran/Puppy/Pre-Jr, passing over 117..120.
        const int first = block.first + (day - 1) * block.dayWidth();
        for (int position = first; position < first + block.dayWidth(); ++position)
            positions.push_back(position);
    }
    return positions;
}

QString classKey(const QString& fieldName)
{
    const auto field = parseClassField(fieldName);
    // Day and division are dropped, so D2L3BR4 and D1L3AR4 both give "L3R4".
    return field ? classKey(field->classCode, field->run) : QString();
}

QString sortCode(const QString& fieldName)
{
    const auto field = parseClassField(fieldName);
    if (!field)
        return {};
    const QString run = QString::number(field->run);
    // With a division, D2L3BR4 gives "L34B"; a junior class, D1J2R1, gives "Z21J"; and any other
    // class, D1LPR2, gives "LP2".
    if (field->division != QLatin1Char(' '))
        return field->classCode + run + field->division;
    // Junior classes get a leading "Z" so that they sort after every adult class.
    if (field->classCode.startsWith(QLatin1Char('J')))
        return QLatin1Char('Z') + field->classCode.mid(1) + run + QLatin1Char('J');
    return field->classCode + run;
}

QString fieldDescription(const QString& fieldName)
{
    const auto field = parseClassField(fieldName);
    if (!field)
        return {};
    // Every code in blocks() is one of the nine classes, so findClass cannot return null for a
    // parsed field.
    QString text = classWords(*findClass(field->classCode));
    if (field->division != QLatin1Char(' '))
        text += QStringLiteral(" - ") + field->division;
    return text + QStringLiteral(" - Run - %1").arg(field->run);
}

bool needsJumpHeight(const QString& fieldName)
{
    const auto field = parseClassField(fieldName);
    return field && findClass(field->classCode)->needsJumpHeight;
}

std::optional<LabelKey> labelKey(const QString& fieldName)
{
    const auto field = parseClassField(fieldName);
    if (!field)
        return std::nullopt;
    // For a class without divisions the division is a single blank, not an empty text.
    return LabelKey{field->classCode, QString::number(field->run), QString(field->division)};
}

QString classKey(const QString& classCode, int run)
{
    const ClassInfo* info = findClass(classCode);
    // The code is taken from the class table, so ("l1", 3) gives "L1R3". An unknown code or a run
    // outside 1..4 gives an empty text.
    if (!info || run < 1 || run > kMaxRuns)
        return {};
    return info->code + QStringLiteral("R%1").arg(run);
}

QString paddedClassKey(const QString& key)
{
    // Pads to 5 but never cuts, so a longer key stays as it is; "L1R2" becomes "L1R2 ".
    return key.leftJustified(5, QLatin1Char(' '));
}

QStringList allClassKeys()
{
    // 9 classes × 4 runs give 36 keys.
    QStringList keys;
    for (const ClassInfo& info : classes())
        for (int run = 1; run <= kMaxRuns; ++run)
            keys << classKey(info.code, run);
    return keys;
}

QString runDescription(const QString& classCode, int run, bool combineDivisions, QChar division)
{
    const ClassInfo* info = findClass(classCode);
    if (!info)
        return {};
    // With divisions combined, LP run 1 reads "Level Puppy - Run - 1".
    if (separated(*info, combineDivisions, division))
        return classWords(*info) + QStringLiteral(" - %1  Run - %2").arg(division).arg(run);
    return classWords(*info) + QStringLiteral(" - Run - %1").arg(run);
}

QString classTitle(const QString& classCode, bool combineDivisions, QChar division)
{
    const ClassInfo* info = findClass(classCode);
    if (!info)
        return {};
    if (separated(*info, combineDivisions, division))
        return info->title + QStringLiteral(" - ") + division;
    return info->title;
}

std::optional<int> firstClassPosition(const FieldsByPosition& entry)
{
    // The scan follows position order, not day order, so every level field of every day comes
    // before any junior field of day 1.
    for (int position = kFirstClassPosition; position <= kLastClassPosition; ++position)
        if (isClassFieldPosition(position) && entry.logicalAt(position))
            return position;
    return std::nullopt;
}

QString entrySortCode(const FieldsByPosition& entry, int recordNumber, Prompter& prompter)
{
    if (const auto position = firstClassPosition(entry))
        return sortCode(classFieldName(*position));
    prompter.message(QStringLiteral("No Class has been indicated for this Record # ")
                         + QString::number(recordNumber)
                         + QStringLiteral("Using  Z999  for the SortKey"),
                     QString(), Prompter::Mark::Information);
    return kNoClassSortCode;
}

ClassList entryClassList(const FieldsByPosition& entry, Prompter& prompter)
{
    ClassList list;
    for (int day = 1; day <= kMaxDays; ++day) {
        int count = 0;
        for (int position : classFieldPositionsOfDay(day)) {
            if (!entry.logicalAt(position))
                continue;
            // Every true field is counted, but only the first 7 a day are listed, so largestCount
            // can exceed 7 and trigger the message below.
            if (++count <= kClassesPerDayShown)
                list.days[std::size_t(day - 1)] << fieldDescription(classFieldName(position));
        }
        list.largestCount = std::max(list.largestCount, count);
    }
    if (list.largestCount > kClassesPerDayShown) {
        prompter.message(QStringLiteral("This Dog is entered in more than 7 classes for a single "
                                        "day.;Notify Programmer!  Listing only the first 7 "
                                        "classes."),
                         QString(), Prompter::Mark::Information);
        // Capped after the user has been told, so callers never see more than 7 slots.
        list.largestCount = kClassesPerDayShown;
    }
    return list;
}

void addToDayTotals(const FieldsByPosition& entry, DayTotals& totals)
{
    // Adds to totals without clearing them, so one DayTotals can sum many entries; index 0 is day
    // 1.
    for (int day = 1; day <= kMaxDays; ++day)
        totals[std::size_t(day - 1)] += countTrue(entry, classFieldPositionsOfDay(day));
}

}  // namespace codes
