#pragma once

// The day tabs and class lists the trial paperwork windows choose their classes from: for each
// day of the open show, the class runs it offers, in the order the secretary reads them on the
// schedule (the levels, Puppy, Veteran, the junior classes, Pre-JR), each with its class key.

#include <QDate>
#include <QString>

#include <vector>

namespace dbf {
class TTzDbf;
}

struct DayClass {
    QString key;          // "L1R2", divisions combined
    QString description;  // "Level 1 - Run - 2"
    friend bool operator==(const DayClass&, const DayClass&) = default;
};

// The runs offered on a day by the show-dates record rec; a class with no runs that day has
// no line. Empty for a record or day the table does not have.
std::vector<DayClass> dayClasses(const dbf::TTzDbf& showDates, int rec, int day);
// The days of the show-dates record rec, 1 to 4 (1 when the record is missing).
int showDayCount(const dbf::TTzDbf& showDates, int rec);
QDate showDayDate(const dbf::TTzDbf& showDates, int rec, int day);

// "Day 1 - Sat  03/15/2008": the tabs of the judge's book and the gate sheets.
QString shortDayCaption(int day, const QDate& date);
// "Day 1 Saturday  03/15/2008": the tabs of the score sheet labels.
QString longDayCaption(int day, const QDate& date);
