/*
 * Builds and fills the class counts work table. buildCountRows must run first: it empties the
 * table and appends one zeroed row for each class key offered on any of the show's days, finding
 * existing keys through the fldkey tag. countEntries then tallies the ticked class fields of
 * undeleted entries in memory, per count row and per day. It adds those tallies to the d1..dN
 * fields, because each row must already exist and start at zero.
 */
#include "data/Ucountsbuild.h"

#include "data/Ucodes.h"
#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <QHash>

#include <array>
#include <vector>

namespace {

const QString kRegular = QStringLiteral("Regular");
const QString kJuniors = QStringLiteral("Juniors");

// One row to add: its key, the section it prints under, and the class name printed for it.
struct CountRow {
    QString fieldKey;
    QString section;
    QString className;
};

// The rows of one day, in print order: levels with both divisions, Puppy, Veteran, the junior
// levels, Pre-Junior.
std::vector<CountRow> rowsOfDay(const dbf::TTzDbf& showDates, int day)
{
    std::vector<CountRow> rows;
    for (const codes::ClassInfo& info : codes::classes()) {
        // The number of runs this class offers on this day; runs above kMaxRuns are never listed.
        const auto runs = showDates.AsInteger(codes::runsOfferedField(info.code, day).toStdString());
        const bool junior = info.code.startsWith(QLatin1Char('J'));
        for (int run = 1; run <= runs && run <= codes::kMaxRuns; ++run) {
            if (info.hasDivisions) {
                for (const QChar division : {QLatin1Char('A'), QLatin1Char('B')}) {
                    // For example, code "L1", division 'A' and run 2 give "L1AR2", a
                    // five-character key that countSortKey shortens to "L1R2".
                    rows.push_back({QStringLiteral("%1%2R%3").arg(info.code).arg(division).arg(run), kRegular,
                                    QStringLiteral("Level %1 - %2 - Run - %3").arg(info.title).arg(division).arg(run)});
                }
            } else {
                rows.push_back({codes::classKey(info.code, run), junior ? kJuniors : kRegular,
                                codes::runDescription(info.code, run)});
            }
        }
    }
    return rows;
}

// Spaces pad the key on the right to five characters, the form every fldkey lookup here uses;
// "LPR1" becomes "LPR1 ".
std::string padded(const QString& key)
{
    return key.leftJustified(5, QLatin1Char(' ')).toStdString();
}

}  // namespace

QString countSortKey(const QString& fieldKey)
{
    // A junior key keeps its level digit and the part from its first 'R': "J3R2" becomes 'Z' + "3"
    // + "R2" = "Z3R2", which sorts after every regular key.
    if (fieldKey.startsWith(QLatin1Char('J')))
        return QLatin1Char('Z') + fieldKey.mid(1, 1) + fieldKey.mid(fieldKey.indexOf(QLatin1Char('R')));
    // "L1AR2" becomes "L1" + "R2" = "L1R2", so divisions A and B of a level share one sort key.
    if (fieldKey.size() == 5)  // a level with its division: drop the division
        return fieldKey.left(2) + fieldKey.mid(3);
    return fieldKey;
}

void buildCountRows(const dbf::TTzDbf& showDates, dbf::TTzDbf& counts)
{
    counts.Zap();
    counts.SetOrderToTag("fldkey");
    // With no current show-dates record (RecNo 0) there are no days, and the table is left empty.
    const int days = showDates.RecNo() == 0 ? 0 : static_cast<int>(showDates.AsInteger("num_days"));
    for (int day = 1; day <= days && day <= codes::kMaxDays; ++day) {
        for (const CountRow& row : rowsOfDay(showDates, day)) {
            // A class offered on several days is listed once per day; this check keeps each key to
            // a single row.
            if (counts.FindRecNo("fldkey", padded(row.fieldKey)) != 0)
                continue;
            counts.ClearRecord();
            counts.SetString("fldkey", row.fieldKey.toStdString());
            counts.SetString("section", row.section.toStdString());
            counts.SetString("sortkey", countSortKey(row.fieldKey).toStdString());
            counts.SetString("classname", row.className.toStdString());
            // Every day column is set to zero, not only the show's days, because countEntries adds
            // to whatever a row holds.
            for (int d = 1; d <= codes::kMaxDays; ++d)
                counts.SetInteger("d" + std::to_string(d), 0);
            counts.AppendRec();
        }
    }
    counts.FlushDbf();
}

void countEntries(const dbf::TTzDbf& entries, dbf::TTzDbf& counts, Prompter& prompter)
{
    // The fldkey order is needed by the FindRecNo look-ups below.
    counts.SetOrderToTag("fldkey");
    // Counted in memory and written once per row: a post per ticked class would write the
    // table thousands of times for a large show.
    QHash<int, std::array<int, codes::kMaxDays>> perRow;
    std::vector<std::pair<int, QString>> fields;  // position, name
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position))
            fields.emplace_back(position, codes::classFieldName(position));
    }
    for (int recNo = 1; recNo <= entries.RecordCount(); ++recNo) {
        if (entries.Peek(0, recNo) == "*")
            continue;
        for (const auto& [position, name] : fields) {
            if (!entries.PeekLogical(position, recNo))
                continue;
            // A class field name holds its day as its second character and its count key in the
            // following characters; day 1 lands in slot 0 below.
            const int day = name.mid(1, 1).toInt();
            const QString key = name.mid(2, 5);
            const int row = counts.FindRecNo("fldkey", padded(key));
            if (row == 0) {
                prompter.information(QStringLiteral("No count Record Found for Field = ") + key);
                continue;
            }
            ++perRow[row][static_cast<std::size_t>(day - 1)];
        }
    }
    for (auto it = perRow.cbegin(); it != perRow.cend(); ++it) {
        counts.Go(it.key());
        for (int d = 1; d <= codes::kMaxDays; ++d) {
            const std::string field = "d" + std::to_string(d);
            // The tally is added to the stored value, which buildCountRows left at zero.
            counts.SetInteger(field, counts.AsInteger(field) + it.value()[static_cast<std::size_t>(d - 1)]);
        }
        counts.ReplaceRec();
    }
    counts.FlushDbf();
    // The table is left in sort-key order, ready to be read from its first row.
    counts.SetOrderToTag("srtkey");
    counts.First();
}
