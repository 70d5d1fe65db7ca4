#pragma once

// Class and run codes: the fixed names of days, classes, divisions and runs, the 192
// class-run fields of an entry with their positions, and every key, sort code and text
// derived from them. Everything here is a plain function of its inputs.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class Prompter;

namespace codes {

inline constexpr int kMaxDays = 4;
inline constexpr int kMaxRuns = 4;
inline constexpr int kClassesPerDayShown = 7;   // slots per day in an entry's class list
inline const QString kNoClassSortCode = QStringLiteral("Z999");

// One class of the sport. Order: L1, L2, L3, LP, LV, J1, J2, J3, JP.
struct ClassInfo {
    QString code;          // "L1", "LP", "J2", ...
    bool hasDivisions;     // Level 1..3 are entered in division A or B
    QString deskLabel;     // "Level 1" (the entry desk appends " - A"/" - B"), "Puppy", "Jr Novice", ...
    QString title;         // "1", "Puppy", "JR Novice", ...
    bool needsJumpHeight;  // Level 2, Level 3, Jr Intermediate, Jr Senior
};
const std::array<ClassInfo, 9>& classes();
// nullptr when the code is not one of the nine (compared without regard to case).
const ClassInfo* findClass(const QString& classCode);

// "d<day>_<code lower>_runs", the runs-offered field of the show definition.
QString runsOfferedField(const QString& classCode, int day);

// A class-run field of an entry, parsed. division is 'A' or 'B' for the levels, a blank otherwise.
struct ClassField {
    int day = 0;
    QString classCode;
    QChar division = QLatin1Char(' ');
    int run = 0;
    bool operator==(const ClassField&) const = default;
};

// Field positions are 1-based positions in the entry table; class fields are 21..116 and 121..216.
inline constexpr int kFirstClassPosition = 21;
inline constexpr int kLastClassPosition = 216;
bool isClassFieldPosition(int position);
// Upper-case field name at a class-field position; empty for any other position.
QString classFieldName(int position);
QString classFieldName(const ClassField& field);
// 0 when the name (any case) is not a class field.
int classFieldPosition(const QString& fieldName);
std::optional<ClassField> parseClassField(const QString& fieldName);
// The day's class-field positions in table order: levels, junior classes, Veteran/Puppy/Pre-Junior.
std::vector<int> classFieldPositionsOfDay(int day);

// Derivations from an entry field name (any case). Each returns an empty text for a name that
// is not a class field.
QString classKey(const QString& fieldName);         // D2L3BR4 -> "L3R4"
QString sortCode(const QString& fieldName);         // D2L3BR4 -> "L34B", D1LPR2 -> "LP2", D1J2R1 -> "Z21J"
QString fieldDescription(const QString& fieldName); // "Level 3 - B - Run - 4", "JR Senior - Run - 1"
bool needsJumpHeight(const QString& fieldName);

// Label key of the score-label and schedule work tables: class code, run digit, division or blank.
struct LabelKey {
    QString lkey;
    QString run;
    QString division;
    bool operator==(const LabelKey&) const = default;
};
std::optional<LabelKey> labelKey(const QString& fieldName);

// Class key from a class code and run ("L1", 3 -> "L1R3"), and the same blank-padded to the
// 5-wide fields that hold it inside index keys.
QString classKey(const QString& classCode, int run);
QString paddedClassKey(const QString& key);
// Every class key, in class order then run order: L1R1..L1R4, L2R1, ..., JPR4.
QStringList allClassKeys();

// Run description from a class code and run. With divisions combined (what every caller
// passes) the division is ignored; separated, a level reads "Level 2 - B  Run - 3".
QString runDescription(const QString& classCode, int run, bool combineDivisions = true,
                       QChar division = QLatin1Char(' '));
// Class title; with divisions separated a level's title is "2 - B".
QString classTitle(const QString& classCode, bool combineDivisions = true,
                   QChar division = QLatin1Char(' '));

// A record that answers its logical fields by 1-based position (the entry table's record,
// or a stand-in in tests).
class FieldsByPosition {
public:
    virtual ~FieldsByPosition() = default;
    virtual bool logicalAt(int position) const = 0;
};

// Position of the first true class field in table order, if any.
std::optional<int> firstClassPosition(const FieldsByPosition& entry);
// The sort code an entry is stored with. With no class ticked, tells the user (naming the
// record number) and gives "Z999".
QString entrySortCode(const FieldsByPosition& entry, int recordNumber, Prompter& prompter);

// Per-day lists of the descriptions of an entry's classes, at most 7 a day, and the largest
// number of classes listed for one day (7 when a day had more; the user is told then).
struct ClassList {
    std::array<QStringList, kMaxDays> days;
    int largestCount = 0;
};
ClassList entryClassList(const FieldsByPosition& entry, Prompter& prompter);

// Number of ticked class fields per day (index 0 = day 1).
using DayTotals = std::array<int, kMaxDays>;
void addToDayTotals(const FieldsByPosition& entry, DayTotals& totals);

}  // namespace codes
