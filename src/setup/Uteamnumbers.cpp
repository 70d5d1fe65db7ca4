#include "setup/Uteamnumbers.h"

#include "data/Ucodes.h"
#include "data/Uentryorders.h"
#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTeamNumberWidth = 5;

bool anyClassRunTicked(const dbf::TTzDbf& entries, int recNo)
{
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position) && entries.PeekLogical(position, recNo))
            return true;
    }
    return false;
}

// The entries not marked deleted, in the table's current order.
std::vector<int> liveEntriesInOrder(dbf::TTzDbf& entries)
{
    std::vector<int> records;
    for (entries.First(); !entries.Eof(); entries.Next()) {
        if (!entries.Deleted())
            records.push_back(entries.RecNo());
    }
    return records;
}

void setTeamNumber(dbf::TTzDbf& entries, int recNo, const QString& number)
{
    entries.Go(recNo);
    entries.SetString("arm", number.toStdString());
    entries.Post();
}

}  // namespace

std::optional<int> teamNumberStart(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

bool isTypedTeamNumber(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

void clearAllTeamNumbers(dbf::TTzDbf& entries)
{
    // Entries marked deleted lose theirs too: one brought back later must not hold a number
    // given to another team meanwhile.
    const int arm = entries.FieldNo("arm");
    {
        // Renumbering rewrites every entry: they go to the disk once at the end, not one by one.
        dbf::TTzDbf::Batch batch(entries);
        for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
            if (!QString::fromStdString(entries.Peek(arm, rec)).trimmed().isEmpty())
                setTeamNumber(entries, rec, QString());
        }
    }
    entries.First();
}

int autoAssignTeamNumbers(dbf::TTzDbf& entries, const TeamNumbering& numbering, Prompter& prompter)
{
    // Clearing and numbering are one change on the disk: a cut part way leaves the old numbers.
    dbf::TTzDbf::Batch whole(entries);
    clearAllTeamNumbers(entries);
    const bool byHeight = numbering.includeJumpHeight && isHeightOrder(QString::fromStdString(entries.CurrentTag()));
    const int waitlist = entries.FieldNo("waitlist");
    const int height = entries.FieldNo("jmp_ht");
    // The order is taken before any number is written: under the team-number order the
    // numbers themselves would move the entries about.
    const std::vector<int> records = liveEntriesInOrder(entries);
    int n = numbering.start;
    int numbered = 0;
    {
        dbf::TTzDbf::Batch batch(entries);
        for (const int rec : records) {
            if (entries.PeekLogical(waitlist, rec) && !anyClassRunTicked(entries, rec)) {
                prompter.message(QStringLiteral("No Team # assigned to Record # %1;Probable Cause - On Waitlist and No "
                                                "Classes Checked-Off")
                                     .arg(rec),
                                 QString(), Prompter::Mark::Information);
                continue;
            }
            const QString jumpHeight = QString::fromStdString(entries.Peek(height, rec)).trimmed();
            const QString number = byHeight && !jumpHeight.isEmpty()
                                       ? QStringLiteral("%1%2")
                                             .arg(jumpHeight.toInt(), 2, 10, QLatin1Char('0'))
                                             .arg(n, std::max(0, numbering.digits - 2), 10, QLatin1Char('0'))
                                       : QString::number(n);
            if (number.size() > kTeamNumberWidth) {
                prompter.message(QStringLiteral("Team # %1 does not fit in %2 places;Numbering stopped at Record # %3")
                                     .arg(number)
                                     .arg(kTeamNumberWidth)
                                     .arg(rec),
                                 QString(), Prompter::Mark::Warning);
                break;
            }
            setTeamNumber(entries, rec, number);
            ++numbered;
            n += numbering.increment;
        }
    }
    whole.finish();
    entries.First();
    return numbered;
}
