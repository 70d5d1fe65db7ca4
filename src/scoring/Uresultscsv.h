#pragma once

// The open show's results as CSV files for a spreadsheet or the club's records: every result
// row with its names, judge and run time in seconds, and a per-day count of each class run for
// the trial report, both written as data/Ucsvfile writes CSV. The results table is read as it is
// on disk: a table held open by the score window keeps its filter, order, position and any edit
// in progress.

#include <QHash>
#include <QString>
#include <QStringList>

class Prompter;
class Tdmod;
namespace dbf {
class TTzDbf;
}

namespace scoring {

// The registered name of each entry by registeredNameKey(team number, registration number), read
// without moving the entry table; empty for a closed table. An entry not marked deleted wins
// over one that is.
QHash<QString, QString> registeredNames(const dbf::TTzDbf& entries);
QString registeredNameKey(const QString& team, const QString& reg);

// Every result row of the open show not marked deleted, in day, class key and team-number
// order, under a header row. The last column names the title a Q completes (Utitles.h), counted
// over every show of the program folder; the shows left out are told through the prompter. The judge look-ups tell a missing judge once (and are armed again
// afterwards). Written through a temporary file; the error text, or empty when written. rows,
// when given, gets the number of result rows written.
QString writeResultsCsv(Tdmod& dm, const QString& path, int* rows = nullptr);

// One row per class run of each day that has results: how many were entered (rows), absent,
// excused, disqualified, not qualified and qualified, divisions combined.
QString writeResultsSummaryCsv(Tdmod& dm, const QString& path);

// Where the summary goes beside a results file: "x.csv" -> "x-summary.csv".
QString summaryPathFor(const QString& resultsPath);

// Asks for the file (starting where the last file was saved), writes the results and the
// summary beside them, and tells both paths; failures (no show open, a file not written) are
// shown. Nothing happens when the dialog is cancelled.
void exportResultsInteractive(Tdmod& dm, Prompter& prompter);

}  // namespace scoring
