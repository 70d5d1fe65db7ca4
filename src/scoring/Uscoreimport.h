#pragma once

// Typing a class run's scores from a CSV file, as a scorekeeper's spreadsheet gives them: a
// header row naming the columns team number, score, run time and tie (in any order), then one
// line per dog. Each line goes into the dog's result row through the same save rules the score
// window runs; a line those rules refuse is not written at all, so its row keeps what it had,
// and so is a run time under 10 seconds, which the score window would ask about.

#include <QString>

#include <vector>

class Tdmod;

namespace scoring {

struct RefusedLine {
    int line = 0;   // line of the file the record starts on; the header is line 1
    QString team;   // the team number as the line gives it
    QString reason; // what the secretary must be told, as the score window would tell it
    // "line 5, team # 104: ..." on one line.
    QString text() const;
};

struct ScoreImportReport {
    // Why the file was not taken (not readable, not CSV, a bad header); nothing was written then.
    QString error;
    int linesRead = 0;    // lines after the header, blank lines left out
    int rowsWritten = 0;
    int rowsAdded = 0;    // rows Load Entries made for the class before the lines were read
    std::vector<RefusedLine> refused;

    bool allTaken() const { return error.isEmpty() && refused.empty(); }
    // "12 lines read, 11 rows written, 1 line refused"
    QString summaryText() const;
};

// Reads the whole file first; when it is a CSV file with a good header, loads the class's
// entries (day and class key without division, "L1R2") as Load Entries does, then writes each
// line into its row. The results table is opened for the import when it is closed (and closed
// again), otherwise left showing the class at its first row; an edit in progress on it is
// posted first. Whatever BeforePost hook the table has is put back afterwards. Never creates a
// row for a team number the class does not have. Throws dbf::DbfError when the results table
// cannot be opened or written.
ScoreImportReport importScores(Tdmod& dm, int day, const QString& classKey, const QString& path);

}  // namespace scoring
