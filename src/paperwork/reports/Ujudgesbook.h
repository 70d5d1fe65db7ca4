#pragma once

// The judge's book ("Trial Score Reporting Sheet"): the ruled sheet a judge's scores for one
// class run of one day are written on, every entry in team-number order and blank ruled rows
// after them for late changes. The first page of a class carries the full signature block and
// 13 rows, every later page the initials block and 24 rows. A blank sheet (first page or
// "Page 2  (Initials only)") has nothing filled in, for classes the secretary writes by hand.
//
// Everything here is free of windows: TRallyBookForm2 and TBlankScoreForm1 (and quindle-cli)
// only choose what to print.

#include "paperwork/print/Upagemodel.h"

#include <QString>

#include <utility>
#include <vector>

class Report;
class Tdmod;

inline const QString kJudgesBookTitle = QStringLiteral("Trial Score Reporting Sheet");
inline constexpr int kBookFirstPageRows = 13;
inline constexpr int kBookLaterPageRows = 24;

// The blank rows that fill out the last page of a class of `rows` listed entries; a class
// ending exactly on a page (or an empty one) gets a whole further page of them.
int judgesBookFillerCount(int rows);

// The texts of the two header blocks. In blank mode only the host may be filled in.
struct BookHeading {
    QString trialDate;    // "Saturday, March 15th, 2008"
    QString host;         // the club name
    QString judge;
    QString level;        // "1", "Puppy", "JR Novice", ...
    QString trialNumber;  // the run number
};

// Which page a blank sheet is.
enum class BlankSheet { FullSignatures, InitialsOnly };

// Lays out the report for a class (blank == nullptr) or a blank sheet. The report reads the
// fields armband, reg, dogname, owner, score and db_key of its source.
void layJudgesBook(Report& report, const BookHeading& heading, const BlankSheet* blank = nullptr);

// One class of the open show: its rows built into vrallybk (messages for missing and
// duplicated team numbers go to the data module's prompter), filled out with blank rows, and
// laid out under its heading: the day's date written out long, the club name, the judge of
// the class that day (a missing club name or judge is told as the data module does), the
// level and the run. With results, the show's results table is opened when it is not, and the Score
// column shows the scores as stored. With strikeAbsent the dogs marked absent at the check-in
// at the ring are struck through. Throws dbf::DbfError when a table cannot be opened.
PageModel judgesBookPages(Tdmod& dm, int day, const QString& classKey, bool withResults, bool strikeAbsent = false);
// The same sheets as score input prints them for its loaded class: always with results, and
// blank rows making the class up to a multiple of kScoreInputBookRows rows (a whole further 31
// when it is one already). The results table stays as the caller has it when it is open.
inline constexpr int kScoreInputBookRows = 31;
PageModel judgesBookWithResultsPages(Tdmod& dm, int day, const QString& classKey);

// A blank sheet of 13 rows (full signatures) or 24 rows (initials, no title); the host is the
// club name when asked for, else left for writing in.
PageModel blankScoreSheetPages(Tdmod& dm, BlankSheet sheet, bool clubName);

// The document title of one class's sheets: "Trial Score Reporting Sheet - Day 1 - Level 1 - Run - 2".
QString judgesBookDocumentTitle(int day, const QString& classKey);

// The sheets of the classes given (day, class key), each its own page set, as one PDF. An
// error text, or an empty text when the file was written.
QString writeJudgesBookPdf(Tdmod& dm, const std::vector<std::pair<int, QString>>& classes, bool withResults,
                           const QString& pdfPath, bool strikeAbsent = false);
QString writeBlankScoreSheetPdf(Tdmod& dm, BlankSheet sheet, bool clubName, const QString& pdfPath);
