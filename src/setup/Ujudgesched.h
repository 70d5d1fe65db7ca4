#pragma once

// The judging-schedule team-number list: for every class run of every day, its judge, how many
// teams are entered and their team numbers in ranges ("101-103, 105-106"), for the secretary
// to finish the judging schedule in a word processor. The list is built into the vSched work
// table (one row per entry and ticked class run) and written as a listing that the list
// window shows, saves as RTF and prints through the rich-text printer.
//
// An entry whose team number is blank or not a whole number cannot stand in a range: it is
// counted with its class and named on a line of its own under the class's numbers, marked
// with "**", so it is never lost from the schedule.

#include "paperwork/list/Ulisting.h"

#include <QString>

#include <memory>
#include <vector>

class Prompter;
class QWidget;
class TListForm;
class Tdmod;

namespace dbf {
class TTzDbf;
}

// Fills the emptied work table from the entries not marked deleted, in record order; returns
// for each work row (by its record number, from 1) the entry it came from.
std::vector<int> buildScheduleRows(dbf::TTzDbf& schedule, const dbf::TTzDbf& entries);

// The numbers of one class run in the order given, as the list writes them: "101-103, 105".
// Texts that are not whole numbers are left out.
QString teamNumberRanges(const QStringList& teamNumbers);

// The listing of the open show. dayInTitle puts "Day # n" before each day's title. The judge
// look-up warns once through the data module (its flag is left set).
Listing judgingScheduleListing(Tdmod& dm, bool dayInTitle);

inline const QString kScheduleCaption = QStringLiteral("Judging Schedule Info");

// TJudgeSchedForm1: the list window with "Include the Day # in Title ?" and "Get Report". The
// list is built only when asked for; closing the window re-arms the judge warning.
std::unique_ptr<TListForm> newJudgeSchedForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
