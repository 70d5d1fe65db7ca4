#pragma once

// The look-ups the data module offers, each over the tables it reads. None of them moves a
// table or changes its order.

#include <QString>

#include <vector>

namespace dbf {
class TTzDbf;
}
class Prompter;

// "First Last" of an owner by number (tag OWNERID); "Owner ID = " + number when unknown.
QString ownerNameIn(const dbf::TTzDbf& owners, const QString& ownerNumber);
// The breed's short name (blank when it has none); the breed unchanged when it is unknown.
QString breedShortNameIn(const dbf::TTzDbf& breeds, const QString& breed);
// The largest number in a field over every record (deleted ones too); 0 for an empty table.
int highestNumberIn(const dbf::TTzDbf& table, const char* field);
// The larger of that and the highest number given before (kept while the records that held it
// were packed or removed), plus 1, as 5 digits.
QString nextNumberIn(const dbf::TTzDbf& table, const char* field, int highestGiven);
// Title prefix, registered name and title suffix of an entry: "CH Rex, RE".
QString dogTitleLineIn(const dbf::TTzDbf& entries, int recNo);
// The judge of a class run from the assignments and the judges; "Unknown Judge " + key when
// there is none, telling the user once (messageShown is set then and honoured).
QString judgeDescriptionIn(const dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day,
                           const QString& classKey, bool& messageShown, Prompter& prompter);
// The record of a show in the show dates, found by its number (tag SHOWNUM) without moving the
// table; 0 when the show has none or the table is closed.
int showDatesRecord(const dbf::TTzDbf& showDates, int showNumber);
// The dates of the current show-dates record: one day's date text, and the range in long form.
QString showDateOfDayIn(const dbf::TTzDbf& showDates, int day);
QString showDateRangeIn(const dbf::TTzDbf& showDates);
// A class run a judge can be given or a document printed for: its class key (db_key) and
// description (classname).
struct ClassRun {
    QString code;
    QString description;
    bool operator==(const ClassRun&) const = default;
};
// The runs offered on a day by the show-dates record rec, in class order: the levels, Puppy,
// Veteran, the junior classes, Pre-JR; each class's runs 1 to its runs field ("L1R2",
// "Level 1 - Run - 2"). Empty for a day the table does not have.
std::vector<ClassRun> offeredRuns(const dbf::TTzDbf& showDates, int rec, int day);
