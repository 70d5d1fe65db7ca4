#pragma once

// The check-in at the ring: for a class run of a day, the steward's list of the teams in
// running order (team-number order, the two divisions together, as the judge's book and the
// gate sheets list them), each marked present, absent or moved as the teams report. The marks
// are kept with the show (data/Ucheckmarks.h) by registration number; a dog marked absent has
// its blank score made ABS when score input loads the class. Plain functions over the data
// module's tables; they throw dbf::DbfError when a table cannot be opened or written.

#include "data/Ucheckmarks.h"

#include <QString>
#include <QStringList>

#include <vector>

class Listing;
class Tdmod;

namespace scoring {

using checkin::Mark;

struct CheckInRow {
    int recNo = 0;  // the entry
    QString team;   // trimmed; empty for an entry without one
    QString callName, breed, owner, reg;
    QString division;  // "A", "B" or empty
    Mark mark = Mark::None;
};

// The teams of a class run (class key without division, "L1R2") of a day: every entry of the
// open show not marked deleted that is entered in it, in running order, with its mark. Opens
// the show's check-in table.
std::vector<CheckInRow> checkInList(Tdmod& dm, int day, const QString& classKey);

// Marks one team of the class run's list (None takes its mark off).
void setMark(Tdmod& dm, int day, const QString& classKey, const CheckInRow& row, Mark mark);

// Marks given by team number, as the command line takes them.
struct TeamMarks {
    QStringList teams;
    Mark mark = Mark::None;
};
// Marks every team named; all or nothing: a team number the class run does not list, or lists
// for more than one dog, or one named twice, is refused with a message naming them, and
// nothing is written then. Empty when all were written.
QString markTeams(Tdmod& dm, int day, const QString& classKey, const std::vector<TeamMarks>& marks);

// The team numbers marked absent, in running order.
QStringList absentTeams(Tdmod& dm, int day, const QString& classKey);

// After Load Entries (the show's results open, the class's rows made): every row of the class
// run whose score is still blank and whose dog is marked absent gets the score "A" through the
// save rules, so it reads ABS like one typed; a typed score is never changed. The class is
// shown again from its first row. Returns the rows scored.
int scoreAbsentTeams(Tdmod& dm, int day, const QString& classKey);

// "Present 3   Absent 1   Moved 0   Not marked 4"
QString markCountsText(const std::vector<CheckInRow>& rows);

// The steward's list of a class run, to print, preview or save from the list window.
inline const QString kCheckInTitle = QStringLiteral("Check-In at the Ring");
Listing checkInListing(Tdmod& dm, int day, const QString& classKey);

}  // namespace scoring
