/*
 * Builds the check-in list of one class on one day from the entry table and the check-in marks
 * table, and writes marks back. Marks are written one at a time through setMark, or for several
 * teams at once through markTeams, which checks every given team number before writing any. Absent
 * marks drive scoreAbsentTeams, which writes an "A" score into the unscored result rows of absent
 * dogs, and checkInListing prints the list followed by a tally of the marks. Each use opens the
 * current show's check-in table through openCheckIn, and dogs are keyed by registration and team
 * number through checkin::dogKey.
 */
#include "scoring/Ucheckin.h"

#include "data/Ubookbuild.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Utexts.h"
#include "paperwork/list/Ulisting.h"
#include "scoring/Uresults.h"

#include <QHash>

#include <algorithm>

namespace scoring {

namespace {

// Entry fields read by position.
enum EntryField { Reg = 1, Breed = 3, CallName = 5, First = 7, Last = 8, Team = 9 };

QString peek(const dbf::TTzDbf& t, int field, int recNo)
{
    return QString::fromStdString(t.Peek(field, recNo));
}

// The current show's table is opened again on every call, so the marks always belong to the show
// open at that moment.
dbf::TTzDbf& openCheckIn(Tdmod& dm)
{
    dm.openCheckIn(showNumberText(dm.currentShowNumber));
    return dm.CheckIn;
}

QString dogOf(const CheckInRow& row)
{
    return checkin::dogKey(row.reg, row.team);
}

}  // namespace

std::vector<CheckInRow> checkInList(Tdmod& dm, int day, const QString& classKey)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    const dbf::TTzDbf& marks = openCheckIn(dm);
    const QString key = classKey.trimmed();
    struct Listed {
        QString order;  // the team number as stored, then the record number: the judge's book's order
        CheckInRow row;
    };
    std::vector<Listed> listed;
    for (const ClassRunEntry& e : classRunEntries(entries, day, key)) {
        const int rec = e.recNo;
        CheckInRow row;
        row.recNo = rec;
        row.team = peek(entries, Team, rec).trimmed();
        row.callName = peek(entries, CallName, rec).trimmed();
        row.breed = peek(entries, Breed, rec).trimmed();
        row.owner = (peek(entries, First, rec).trimmed() + QLatin1Char(' ') + peek(entries, Last, rec).trimmed()).trimmed();
        row.reg = peek(entries, Reg, rec).trimmed();
        row.division = e.division.isSpace() ? QString() : QString(e.division);
        row.mark = checkin::markIn(marks, day, key, dogOf(row));
        // The sort key is the stored team compared as text, followed by the record number
        // right-aligned to width 5; record 7 becomes "    7", so it sorts before record 12 within
        // one team.
        listed.push_back({peek(entries, Team, rec) + QStringLiteral("%1").arg(rec, 5), row});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.order < b.order; });
    std::vector<CheckInRow> rows;
    rows.reserve(listed.size());
    for (Listed& l : listed)
        rows.push_back(std::move(l.row));
    return rows;
}

void setMark(Tdmod& dm, int day, const QString& classKey, const CheckInRow& row, Mark mark)
{
    checkin::storeMark(openCheckIn(dm), day, classKey, dogOf(row), row.team, mark);
}

// All or nothing: each given team is refused when no listed dog carries it, when more than one dog
// shares it, or when it is named again. Nothing is written unless no team was refused; teams that
// name one dog each are then marked.
QString markTeams(Tdmod& dm, int day, const QString& classKey, const std::vector<TeamMarks>& marks)
{
    const std::vector<CheckInRow> rows = checkInList(dm, day, classKey);
    QHash<QString, QList<const CheckInRow*>> byTeam;
    for (const CheckInRow& row : rows) {
        if (!row.team.isEmpty())
            byTeam[row.team].append(&row);
    }
    QStringList unknown, twice, shared, seen;
    std::vector<std::pair<const CheckInRow*, Mark>> writes;
    for (const TeamMarks& m : marks) {
        for (const QString& given : m.teams) {
            const QString team = given.trimmed();
            const QList<const CheckInRow*> found = byTeam.value(team);
            if (found.isEmpty())
                unknown << team;
            else if (found.size() > 1)
                shared << team;
            else if (seen.contains(team))
                twice << team;
            else
                writes.emplace_back(found.front(), m.mark);
            // Every given team is recorded as seen whatever its outcome, but a repeat counts as
            // "twice" only for a team that matches one dog; for example, "5, 5" where team 5 is
            // one dog marks nothing and reports team 5 as named twice.
            seen << team;
        }
    }
    unknown.removeDuplicates();
    shared.removeDuplicates();
    twice.removeDuplicates();
    // The key's last character is read as the run number, and the key without its last two
    // characters as the class.
    const QString className = codes::runDescription(classKey.trimmed().chopped(2), classKey.trimmed().right(1).toInt());
    QStringList refused;
    if (!unknown.isEmpty())
        refused << QStringLiteral("Team # %1 %2 not entered in Day %3 %4.")
                       .arg(unknown.join(QStringLiteral(", ")), unknown.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                       .arg(day)
                       .arg(className);
    if (!shared.isEmpty())
        refused << QStringLiteral("Team # %1 is given to more than one dog of Day %2 %3; mark them in the check-in window.")
                       .arg(shared.join(QStringLiteral(", ")))
                       .arg(day)
                       .arg(className);
    if (!twice.isEmpty())
        refused << QStringLiteral("Team # %1 is named more than once.").arg(twice.join(QStringLiteral(", ")));
    if (!refused.isEmpty())
        return refused.join(QLatin1Char(' ')) + QStringLiteral(" Nothing was marked.");
    for (const auto& [row, mark] : writes)
        setMark(dm, day, classKey, *row, mark);
    return QString();
}

QStringList absentTeams(Tdmod& dm, int day, const QString& classKey)
{
    QStringList teams;
    for (const CheckInRow& row : checkInList(dm, day, classKey)) {
        if (row.mark == Mark::Absent)
            teams << row.team;
    }
    return teams;
}

// Returns the number of result rows scored. It skips deleted rows, rows of another day or class
// (compared against classFilterValue), rows that already have a score, and dogs that are not
// marked absent. With no absent dogs it returns 0 before the table's filter is touched.
int scoreAbsentTeams(Tdmod& dm, int day, const QString& classKey)
{
    const QString key = classKey.trimmed();
    const QSet<QString> absent = checkin::absentDogs(dm, day, key);
    dbf::TTzDbf& results = dm.Results;
    if (absent.isEmpty())
        return 0;
    const QString wanted = classFilterValue(day, key);
    const int dayField = results.FieldNo("day"), keyField = results.FieldNo("db_key"), regField = results.FieldNo("reg"),
              teamField = results.FieldNo("armband"), scoreField = results.FieldNo("score");
    int scored = 0;
    for (int rec = 1; rec <= results.RecordCount(); ++rec) {
        if (results.Peek(0, rec) == "*" || QString::fromStdString(results.Peek(dayField, rec) + results.Peek(keyField, rec)) != wanted
            || !QString::fromStdString(results.Peek(scoreField, rec)).trimmed().isEmpty())
            continue;
        if (!absent.contains(checkin::dogKey(peek(results, regField, rec), peek(results, teamField, rec))))
            continue;
        results.Go(rec);
        results.SetString("score", "A");
        // The save rules, whether or not a window has put them on the table's post: run twice
        // they come to the same.
        deriveResultRow(results);
        results.Post();
        ++scored;
    }
    // The table is left showing the class whose rows were just scored.
    showClass(results, day, key);
    return scored;
}

QString markCountsText(const std::vector<CheckInRow>& rows)
{
    int present = 0, absent = 0, moved = 0, none = 0;
    for (const CheckInRow& row : rows) {
        switch (row.mark) {
        case Mark::Present:
            ++present;
            break;
        case Mark::Absent:
            ++absent;
            break;
        case Mark::Moved:
            ++moved;
            break;
        case Mark::None:
            ++none;
            break;
        }
    }
    return QStringLiteral("Present %1   Absent %2   Moved %3   Not marked %4").arg(present).arg(absent).arg(moved).arg(none);
}

// The date is left blank when the show dates can't be reached. Breed and owner are cut to 24
// characters so that they fit their columns.
Listing checkInListing(Tdmod& dm, int day, const QString& classKey)
{
    const QString key = classKey.trimmed();
    const std::vector<CheckInRow> rows = checkInList(dm, day, key);
    Listing listing;
    listing.title = kCheckInTitle;
    listing.beginListing(kCheckInTitle, 14);
    QString date;
    if (dm.goToOpenShowDates())
        date = longDateText(dateFromField(QString::fromStdString(dm.ShowDates.AsDate(QStringLiteral("d%1_date").arg(day).toStdString()))));
    const QString className = codes::runDescription(key.chopped(2), key.right(1).toInt());
    listing.addSubTitle(QStringLiteral("Day %1 - %2   %3").arg(day).arg(date, className));
    // Team #, call name, breed, owner, division, mark: the columns in points.
    listing.addColumnHeader(10, {50, 150, 290, 420, 455},
                            {QStringLiteral("Team #"), QStringLiteral("Call Name"), QStringLiteral("Breed"),
                             QStringLiteral("Owner"), QStringLiteral("Div"), QStringLiteral("Mark")});
    listing.beginBody();
    for (const CheckInRow& row : rows)
        listing.addRecord({row.team, row.callName, row.breed.left(24), row.owner.left(24), row.division, checkin::markWord(row.mark)},
                          {5, 20, 24, 24, 1});
    listing.addBlank();
    listing.addLine(markCountsText(rows));
    return listing;
}

}  // namespace scoring
