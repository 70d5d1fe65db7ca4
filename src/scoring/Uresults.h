#pragma once

// The results of a class run: the rows Load Entries makes from the entries, the rules every
// save of a row runs, and Calculate Placings. Each works on the show's results table, opened
// by the caller through the data module; the class's rows are those the class filter shows.

#include <QString>
#include <QStringList>

#include <vector>

namespace dbf {
class TTzDbf;
}
class Tdmod;

namespace scoring {

// The day + db_key of a class's rows: "1L1R1 ".
QString classFilterValue(int day, const QString& classKey);
// Shows only the class's rows, in team-number order (DBKEY), at the first of them.
void showClass(dbf::TTzDbf& results, int day, const QString& classKey);

// Load Entries: a row for every entry of the open show not marked deleted that is entered in
// the class run on the day (the class key without division, "L1R2"), unless the entry's team
// number and registration number have one already. Rows are never removed or changed here.
// The class is shown afterwards (showClass). Returns the rows added.
int loadClassEntries(Tdmod& dm, int day, const QString& classKey);

// The rules run before a results row is written, on the row being posted: the score letters
// become ABS, EXC or DQ; a number is written as stored (one decimal at most) and gives Q from
// 170 and the ranking keys srt_score, srt_time (2000 less the run time in seconds) and
// srt_tie (the run-off marks counted); a score over 230 is emptied with NQ. A score that is
// not a number, or a run time that cannot be read, is put back to the row's stored value and
// the row derived from that. An erased score clears Q/NQ, srt_score and the place. Returns
// what the secretary must be told; empty when all was taken.
QString deriveResultRow(dbf::TTzDbf& results);

struct PlacingsOutcome {
    int placed = 0;
    // Each group of qualifiers of a division that nothing separates (score, run time and
    // run-off marks alike) while a place depends on it: "101, 105 (Division A, 195)".
    QStringList ties;
    // The message naming the tied team numbers; empty when there are none.
    QString tieText() const;
};

// A result row as it ranks: its division ("A", "B", or empty for a class without divisions),
// whether it qualified, and its score, time key (2000 less the run time) and run-off marks,
// the first two in hundredths.
struct RankedRow {
    int rec = 0;
    QString division;
    bool qualified = false;
    long long score = 0;
    long long time = 0;
    long long tie = 0;
    bool alikeTo(const RankedRow& other) const
    {
        return division == other.division && score == other.score && time == other.time && tie == other.tie;
    }
};

// The rows the table shows, those marked deleted left out, best first: by division (B before
// A, as the placings order has them), then the higher score, the shorter run time to the
// hundredth and the more run-off marks. Rows alike in all of these keep the placings order's
// order. The table's order is put back; where it stands afterwards is undefined.
std::vector<RankedRow> rankedRows(dbf::TTzDbf& results);

// Calculate Placings over the rows the table shows (one class): in the order of rankedRows the
// qualifiers of each division take places 1 to 5, every other row none. Only rows whose place
// changes are written, straight to the file (the save rules are not run again). The table's
// order is put back and it stands at its first row.
PlacingsOutcome calculatePlacings(dbf::TTzDbf& results);

// The key Find looks for in the current order: day, padded class key, then the input
// trimmed, upper-cased and cut to 12 characters.
QString findKey(int day, const QString& classKey, const QString& input);

}  // namespace scoring
