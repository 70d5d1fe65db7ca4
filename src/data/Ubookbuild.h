#pragma once

// The judge's book work table: one row per entry of a day's class run, already carrying the
// texts the judge's book, the gate sheets and the posting of placements print, and the blank
// rows that fill out a class's last page.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dbf {
class TTzDbf;
}
class Tdmod;

// An entry of a class run: its record and the division letter of its class field (a blank
// for a class without divisions).
struct ClassRunEntry {
    int recNo = 0;
    QChar division;
};
// The entries not marked deleted that are entered in a class run of a day (class key without
// division, "L1R2"), in record order.
std::vector<ClassRunEntry> classRunEntries(const dbf::TTzDbf& entries, int day, const QString& classKey);

// Adds the rows of one class run of one day (class key "L1R2") from the open show's entries
// to dm.vRallybk, which the caller has opened (and so emptied). With results, the caller has
// opened the show's results, and each row takes its entry's score and time from them.
// Entries without a team number, and a second listing of a team number, are left out after
// telling the user. Returns the number of rows added; the table ends in its report order.
int buildJudgesBookRows(Tdmod& dm, int day, const QString& classKey, bool shortBreedNames, bool withResults);

// Appends filler rows (team number "99999", nothing else) so the class's last page is full;
// a class ending exactly on a page, or an empty one, gets a whole page. Returns the rows added.
int addFillerRows(dbf::TTzDbf& book, int rowsSoFar, int rowsPerPage, const QString& classKey, int day);

inline const QString kFillerTeamNumber = QStringLiteral("99999");

// The team number of entry rec as a work table lists it for a class of a day; empty, after
// telling the user, when the entry has none or the table's "report" tag already holds
// dayText + classPart + the number (a second listing of a team number).
QString listableTeamNumber(Tdmod& dm, const dbf::TTzDbf& table, int day, const QString& classPart, int rec);

// Whether the row dm.vRallybk stands on is a dog marked absent at the check-in of its class
// run, for the class runs of one day given here; their marks are read now (opening the show's
// check-in table; dbf::DbfError when it cannot be opened), not while a report runs.
std::function<bool()> absentRowTest(Tdmod& dm, int day, const QStringList& classKeys);

// The two messages of the work-table builders, worded alike wherever a builder lists entries.
QString missingTeamNumberMessage(int day, int recNo);
QString duplicateTeamNumberMessage(const QString& teamNumber, int day, int recNo);
