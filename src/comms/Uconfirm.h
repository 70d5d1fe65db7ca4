#pragma once

// What an exhibitor's confirmation says of the days of the show, shared by the printed slip
// and the confirmation view: each day's heading and the classes the entry is in that day.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class Tdmod;
namespace dbf {
class TTzDbf;
}

// Reading the records a confirmation is made from, without moving their tables.
namespace confirm {
// The text without its trailing blanks.
QString rtrim(const QString& text);
// A field of record rec, as stored.
QString peek(const dbf::TTzDbf& table, const char* field, int rec);
bool peekLogical(const dbf::TTzDbf& table, const char* field, int rec);
// The record whose whole key in tag is key (compared on field, blanks and case aside); 0 when
// there is none. A nearest key is never taken: it would be somebody else's.
int findWhole(const dbf::TTzDbf& table, const char* tag, const char* field, const QString& key);
}  // namespace confirm

struct ConfirmationDay {
    QString heading;      // "Saturday   03/15/2008"
    QStringList classes;  // at most 7: "Level 1 - A - Run - 1", "JR Novice - Run - 2", ...
};

// The English weekday name padded with blanks to 9 characters, two blanks, then the date as
// MM/DD/YYYY; empty for a date that is not one.
QString confirmationDayHeading(const QDate& date);

// The days of the open show (1 to its number of days) with the classes entry recNo of the
// show's entries is entered in, in the table's field order. An entry in more than seven
// classes of a day is told once through the data module's prompter and the first seven kept.
std::vector<ConfirmationDay> confirmationDays(Tdmod& dm, int recNo);
