/*
 * Loads a class's entries into the results table as rows, applies the save rules to a result row,
 * ranks the class's rows and writes their placings, and builds search keys. loadClassEntries adds
 * any missing rows and then calls showClass, which limits the table to one day and class.
 * deriveResultRow runs on a row being saved and returns the message to tell the user.
 * calculatePlacings ranks the rows through rankedRows and writes back only the places that
 * changed. findKey starts with the same day-and-class prefix that the filter uses.
 */
#include "scoring/Uresults.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "scoring/Uscorerules.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace scoring {

namespace {

QString text(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field));
}

// The value the row has in the file: what it had before this edit, blank for a new row.
QString stored(const dbf::TTzDbf& t, const char* field)
{
    // Only a row in Edit state with a record number has a stored copy, and Peek reads it from the
    // file rather than from the edit buffer. An appended row (RecNo 0) or a row not being edited
    // gives blank.
    if (t.state() != dbf::TTzDbf::State::Edit || t.RecNo() == 0)
        return QString();
    return QString::fromStdString(t.Peek(t.FieldNo(field), t.RecNo()));
}

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    t.SetString(field, value.toStdString());
}

void clearDerived(dbf::TTzDbf& t)
{
    // Resets what a score derives: the sort score becomes 0, and the nq and place fields become a
    // single space.
    t.SetFloat("srt_score", 0);
    set(t, "nq", QStringLiteral(" "));
    set(t, "place", QStringLiteral(" "));
}

// The rules for a score that has been read, with the run time in seconds.
QString applyScore(dbf::TTzDbf& t, const ScoreReading& score, double seconds)
{
    using Kind = ScoreReading::Kind;
    // Returns the message to show, or empty. Blank and NotANumber change nothing here, because
    // deriveResultRow has already put back the stored score for an unreadable one.
    switch (score.kind) {
    case Kind::Blank:
        return QString();
    case Kind::Absent:
    case Kind::Excused:
    // An absent, excused or disqualified mark is kept as its stored text, and no sort score,
    // qualification or place stays behind.
    case Kind::Disqualified:
        set(t, "score", score.stored);
        clearDerived(t);
        return QString();
    case Kind::TooHigh:
        set(t, "score", QString());
        set(t, "nq", QStringLiteral("NQ"));
        return kScoreTooHighText;
    case Kind::NotANumber:
        return QString();
    case Kind::Number:
        set(t, "score", score.stored);
        t.SetFloat("srt_score", score.value);
        // Stores the base minus the seconds, so a faster run gets the larger value and ranks
        // higher in descending order. A row with no run time arrives with 0 seconds and stores the
        // base itself, which calculatePlacings reports as "no run time".
        t.SetFloat("srt_time", kTimeBase - seconds);
        set(t, "nq", qualification(score.value));
        // The run-off marks are counted by length after trimming: a tie field of "++" stores 2.
        t.SetInteger("srt_tie", text(t, "tie").trimmed().size());
        return QString();
    }
    return QString();
}

}  // namespace

QString classFilterValue(int day, const QString& classKey)
{
    // The day number followed by the padded class key, in the same form as the "day+db_key" filter
    // expression and the results rows' day and db_key fields.
    return QString::number(day) + codes::paddedClassKey(classKey.trimmed());
}

void showClass(dbf::TTzDbf& results, int day, const QString& classKey)
{
    results.SetOrderToTag("DBKEY");
    // The filter stays on the table after this call, so later moves see only this class's rows.
    results.SetFilter("day+db_key", classFilterValue(day, classKey).toStdString());
    results.First();
}

// Returns the number of rows appended. The filter is cleared first because the scans below go by
// record number across the whole table, and showClass filters it again at the end.
int loadClassEntries(Tdmod& dm, int day, const QString& classKey)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    dbf::TTzDbf& results = dm.Results;
    const QString key = classKey.trimmed();
    const QString prefix = classFilterValue(day, key);
    results.ClearFilter();
    results.SetOrderToTag("DBKEY");

    struct Chosen {
        int position;
        QString division;
        QString sortCode;
    };
    std::vector<Chosen> chosen;
    // One class can span several entry fields of the day, one per division. Each field keeps its
    // division letter, or empty when that letter is a space, and its sort code.
    for (int position : codes::classFieldPositionsOfDay(day)) {
        const QString name = codes::classFieldName(position);
        if (codes::classKey(name) != key)
            continue;
        const auto field = codes::parseClassField(name);
        chosen.push_back({position, field->division.isSpace() ? QString() : QString(field->division), codes::sortCode(name)});
    }

    const int reg = entries.FieldNo("reg"), breed = entries.FieldNo("breed"), callName = entries.FieldNo("callname"),
              team = entries.FieldNo("arm"), showNumber = entries.FieldNo("shownum"), owner = entries.FieldNo("owner_id");
    using Pair = QPair<QString, QString>;  // team number, registration number
    const auto entryPair = [&](int rec) {
        return Pair{QString::fromStdString(entries.Peek(team, rec)).trimmed(),
                    QString::fromStdString(entries.Peek(reg, rec)).trimmed()};
    };

    // The class's rows by their pair. A row whose pair no entry holds (its entry was given
    // another number while the rows could not follow, by another program or a cut) is an
    // orphan: the entry of the same registration number takes it back rather than getting a
    // second row.
    QHash<Pair, int> rows;
    QHash<QString, std::vector<int>> orphansByReg;
    {
        // Holds the pair of every entry, deleted ones included, since this loop makes no "*"
        // check.
        QSet<Pair> held;
        for (int rec = 1; rec <= entries.RecordCount(); ++rec)
            held.insert(entryPair(rec));
        const int dayField = results.FieldNo("day"), keyField = results.FieldNo("db_key"),
                  rowTeam = results.FieldNo("armband"), rowReg = results.FieldNo("reg");
        const std::string wanted = prefix.toStdString();
        for (int rec = 1; rec <= results.RecordCount(); ++rec) {
            if (results.Peek(dayField, rec) + results.Peek(keyField, rec) != wanted)
                continue;
            const Pair pair{QString::fromStdString(results.Peek(rowTeam, rec)).trimmed(),
                            QString::fromStdString(results.Peek(rowReg, rec)).trimmed()};
            // A row stays under its own pair when an entry holds that pair, when the row is
            // deleted, or when it has no registration number to be claimed by. Only the remaining
            // rows become orphans.
            if (held.contains(pair) || results.Peek(0, rec) == "*" || pair.second.isEmpty())
                rows.insert(pair, rec);
            else
                orphansByReg[pair.second].push_back(rec);
        }
    }

    int added = 0;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        // Deleted entries get no row.
        if (entries.Peek(0, rec) == "*")
            continue;
        for (const Chosen& c : chosen) {
            if (!entries.PeekLogical(c.position, rec))
                continue;
            const Pair pair = entryPair(rec);
            // An entry marked in two fields of this class gets only one row, because its pair is
            // in rows after the first field.
            if (rows.contains(pair))
                continue;
            if (auto orphans = orphansByReg.find(pair.second); orphans != orphansByReg.end() && !orphans->empty()) {
                // The most recently found orphan of that registration number is taken. It gets the
                // entry's current team number and is saved, and no new row is appended.
                const int row = orphans->back();
                orphans->pop_back();
                results.Go(row);
                set(results, "armband", pair.first);
                results.ReplaceRec();
                rows.insert(pair, row);
                continue;
            }
            // A new row is copied from the entry. Its division and sort code come from the field
            // that matched, and AppendRec leaves RecNo on the new record.
            results.ClearRecord();
            results.SetString("shownum", entries.Peek(showNumber, rec));
            set(results, "day", QString::number(day));
            set(results, "db_key", key);
            set(results, "reg", pair.second);
            results.SetString("breed", entries.Peek(breed, rec));
            results.SetString("callname", entries.Peek(callName, rec));
            set(results, "armband", pair.first);
            set(results, "division", c.division);
            set(results, "srtcode", c.sortCode);
            results.SetString("ownerid", entries.Peek(owner, rec));
            results.AppendRec();
            rows.insert(pair, results.RecNo());
            ++added;
        }
    }
    // Writes the appended and reclaimed rows out before the class filter is set again.
    results.FlushDbf();
    showClass(results, day, key);
    return added;
}

QString deriveResultRow(dbf::TTzDbf& t)
{
    QString message;
    std::optional<double> seconds = readRunTime(text(t, "runtime"));
    // An unreadable run time is refused and the field reverts to its stored value. The seconds are
    // then read from that value, and 0 is used if it is unreadable too.
    if (!seconds) {
        message = notARunTimeText(text(t, "runtime"));
        set(t, "runtime", stored(t, "runtime"));
        seconds = readRunTime(stored(t, "runtime"));
    }

    ScoreReading score = readScore(text(t, "score"));
    if (score.kind == ScoreReading::Kind::NotANumber) {
        const QString refused = notAScoreText(text(t, "score"));
        message = message.isEmpty() ? refused : message + QStringLiteral("\r\n\r\n") + refused;
        set(t, "score", stored(t, "score"));
        score = readScore(stored(t, "score"));
    }
    // A score that was filled and is now blanked takes its derived fields with it.
    if (score.kind == ScoreReading::Kind::Blank && !stored(t, "score").trimmed().isEmpty())
        clearDerived(t);
    const QString told = applyScore(t, score, seconds.value_or(0.0));
    // Messages are joined with a blank line: run time first, then the score, then the rule's own
    // message.
    if (!told.isEmpty())
        message = message.isEmpty() ? told : message + QStringLiteral("\r\n\r\n") + told;
    return message;
}

QString PlacingsOutcome::tieText() const
{
    // Empty when there are no ties. Otherwise each tie group goes on its own line after "Team # ".
    if (ties.isEmpty())
        return QString();
    return QStringLiteral("Nothing separates these qualifiers: each group has the same score, the same run time "
                          "(or none) and the same Tie (+) marks:\r\n\r\n   "
                          "Team # %1\r\n\r\nThey have been given places one after the other. Enter the Run Times "
                          "not yet typed, or + signs in the TIE field for a run-off, and Calculate Placings again to "
                          "decide between them.")
        .arg(ties.join(QStringLiteral("\r\n   Team # ")));
}

std::vector<RankedRow> rankedRows(dbf::TTzDbf& results)
{
    // The caller's index order is put back before returning.
    const std::string remembered = results.CurrentTag();
    results.SetOrderToTag("RASCORE");
    // The tag keeps srt_time in six places, which leaves one decimal for a time over 1000:
    // 65.21 and 65.24 seconds would rank alike there. The ranking is made here from the
    // stored values to the hundredth; the tag's order only breaks the ties that are left.
    const auto hundredths = [](double value) { return std::llround(value * 100.0); };
    std::vector<RankedRow> rows;
    // Deleted rows are skipped. A division other than A or B ranks as no division, and a row
    // qualifies only when nq reads "Q".
    for (results.First(); !results.Eof() && results.RecNo() != 0; results.Next()) {
        const int rec = results.RecNo();
        if (results.Peek(0, rec) == "*")
            continue;
        QString division = text(results, "division").trimmed();
        if (division != QLatin1String("A") && division != QLatin1String("B"))
            division.clear();
        rows.push_back({rec, division, text(results, "nq").trimmed() == QLatin1String("Q"),
                        hundredths(results.AsFloat("srt_score")), hundredths(results.AsFloat("srt_time")),
                        results.AsInteger("srt_tie")});
    }
    // The sort is descending on division, score, time and marks. Division compares as text, so B
    // rows come before A rows and A rows come before rows with no division. The stable sort keeps
    // RASCORE order for rows that are equal.
    std::stable_sort(rows.begin(), rows.end(), [](const RankedRow& a, const RankedRow& b) {
        return std::tie(a.division, a.score, a.time, a.tie) > std::tie(b.division, b.score, b.time, b.tie);
    });
    results.SetOrderToTag(remembered);
    return rows;
}

PlacingsOutcome calculatePlacings(dbf::TTzDbf& results)
{
    const std::string remembered = results.CurrentTag();
    const std::vector<RankedRow> ranked = rankedRows(results);
    const int teamField = results.FieldNo("armband");
    const int scoreField = results.FieldNo("score");
    const int placeField = results.FieldNo("place");
    const int runTimeField = results.FieldNo("runtime");

    PlacingsOutcome outcome;
    QHash<QString, int> counts;  // qualifiers met so far, by division
    std::vector<std::pair<int, QString>> places;  // record, place, best first
    // A run of qualifiers alike in score, time and run-off marks is named when a place
    // depends on which of them comes first.
    const auto nameTie = [&](std::size_t from, std::size_t to) {
        bool placed = false;
        QStringList teams;
        for (std::size_t i = from; i < to; ++i) {
            // A run is reported only when it has at least two teams and at least one of them
            // received a place.
            placed = placed || places[i].second != QLatin1String(" ");
            teams << QString::fromStdString(results.Peek(teamField, ranked[i].rec)).trimmed();
        }
        if (teams.size() < 2 || !placed)
            return;
        teams.sort();
        // What they are alike in: the score, the run time or its absence, the run-off marks.
        const RankedRow& first = ranked[from];
        QStringList alike;
        if (!first.division.isEmpty())
            alike << QStringLiteral("Division %1").arg(first.division);
        alike << QStringLiteral("score %1").arg(QString::fromStdString(results.Peek(scoreField, first.rec)).trimmed());
        const QString runTime = QString::fromStdString(results.Peek(runTimeField, first.rec)).trimmed();
        // The run time reads as absent when the stored time equals the base, which happens with 0
        // seconds, or when the field is blank.
        alike << (first.time == std::llround(kTimeBase * 100.0) || runTime.isEmpty() ? QStringLiteral("no run time")
                                                                                     : QStringLiteral("run time ") + runTime);
        if (first.tie > 0)
            alike << QStringLiteral("tie %1").arg(QString(static_cast<int>(first.tie), QLatin1Char('+')));
        outcome.ties << QStringLiteral("%1 (%2)").arg(teams.join(QStringLiteral(", ")), alike.join(QStringLiteral(", ")));
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const RankedRow& row = ranked[i];
        QString place = QStringLiteral(" ");
        if (row.qualified) {
            // Within each division, the first five qualifiers in ranked order get places 1 to 5.
            // Later qualifiers and non-qualifiers get a space.
            const int count = ++counts[row.division];
            if (count <= 5) {
                place = QString::number(count);
                ++outcome.placed;
            }
        }
        places.emplace_back(row.rec, place);
        // A run grows while both this row and the run's first row qualify and alikeTo holds. For
        // scores Q 90, Q 90, Q 88, rows 0 and 1 form a run, and the run is named when row 2 breaks
        // it.
        const bool sameAsStart = row.qualified && ranked[runStart].qualified && row.alikeTo(ranked[runStart]);
        if (!sameAsStart) {
            if (ranked[runStart].qualified)
                nameTie(runStart, i);
            runStart = i;
        }
    }
    // The last run is never broken inside the loop, so it is checked here.
    if (!ranked.empty() && ranked[runStart].qualified)
        nameTie(runStart, ranked.size());
    outcome.ties.sort();

    for (const auto& [rec, place] : places) {
        // Only rows whose place differs are rewritten. Afterwards the table returns to the
        // caller's order at its first row.
        if (QString::fromStdString(results.Peek(placeField, rec)) == place)
            continue;
        results.Go(rec);
        set(results, "place", place);
        results.ReplaceRec();
    }
    results.SetOrderToTag(remembered);
    results.First();
    return outcome;
}

QString findKey(int day, const QString& classKey, const QString& input)
{
    // For example, input " ab12 " becomes the class prefix followed by "AB12". Input longer than
    // twelve characters is cut to its first twelve.
    return classFilterValue(day, classKey) + input.trimmed().toUpper().left(12);
}

}  // namespace scoring
