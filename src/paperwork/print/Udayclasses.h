#pragma once

// The days of a show as the trial paperwork windows show them on their day tabs (the class
// runs of each day come from offeredRuns, data/Ulookups.h).

#include <QDate>
#include <QString>

namespace dbf {
class TTzDbf;
}

// The days of the show-dates record rec, 1 to 4 (1 when the record is missing).
int showDayCount(const dbf::TTzDbf& showDates, int rec);
QDate showDayDate(const dbf::TTzDbf& showDates, int rec, int day);

// "Day 1 - Sat  03/15/2008": the tabs of the judge's book and the gate sheets.
QString shortDayCaption(int day, const QDate& date);
// "Day 1 Saturday  03/15/2008": the tabs of the score sheet labels.
QString longDayCaption(int day, const QDate& date);
