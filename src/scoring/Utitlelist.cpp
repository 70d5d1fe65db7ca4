/*
 * Builds the "titles earned" listing of the open show and the list window that shows it.
 * titlesEarnedListing gets the titles completed at the open show from the title progress over all
 * shows, then writes one section per show day through addDay. Each section has a day heading,
 * column headers before the day's first title, a dog line per title and smaller lines for the Qs
 * that made it. Registered names are read once per listing, and owner names once per owner through
 * OwnerNames. newTitlesListForm rebuilds the listing on every composition but tells its messages
 * only on the first.
 */
#include "scoring/Utitlelist.h"

#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Utexts.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/reports/Uclasssheet.h"
#include "scoring/Uresultscsv.h"
#include "scoring/Utitles.h"

#include <QHash>

#include <algorithm>

namespace scoring {

namespace {

// A dog's line: team number, registered name, call name, owner, title; under it its Qs.
const std::vector<int> kDogStops{40, 215, 290, 410};
// These widths go with the dog line only; the Q lines are written with no widths.
const std::vector<int> kDogWidths{5, 30, 12, 24};
const std::vector<int> kQStops{40, 95, 175, 270, 305};

// Caches owner names by owner number for one listing, so an owner of several dogs is looked up in
// the data module once; a blank number caches an empty name.
class OwnerNames {
public:
    explicit OwnerNames(Tdmod& dm) : dm_(dm) {}
    QString of(const QString& ownerId)
    {
        auto it = names_.find(ownerId);
        // A blank number would find the first owner of all as a key that begins with nothing.
        if (it == names_.end())
            it = names_.insert(ownerId, ownerId.isEmpty() ? QString() : dm_.ownerName(ownerId));
        return it.value();
    }

private:
    Tdmod& dm_;
    QHash<QString, QString> names_;
};

// The day count of the open show, held to 1..kMaxDays; 0 when the show dates cannot be reached,
// which leaves the listing with no day sections.
int showDays(Tdmod& dm)
{
    if (!dm.goToOpenShowDates())
        return 0;
    return std::clamp(static_cast<int>(dm.ShowDates.AsInteger("num_days")), 1, codes::kMaxDays);
}

void addDay(Listing& listing, Tdmod& dm, int day, const std::vector<const TitleEarned*>& titles,
            const QHash<QString, QString>& dogNames, OwnerNames& owners)
{
    listing.setFont(kArial, 10, true);
    listing.clearTabStops();
    // The date is read only when the show dates record is reached; an invalid date drops the " -
    // date" part and the heading is just "Day 2".
    const QDate date = dateFromField(dm.goToOpenShowDates()
                                         ? QString::fromStdString(dm.ShowDates.AsDate("d" + std::to_string(day) + "_date"))
                                         : QString());
    listing.addLine(QStringLiteral("Day %1").arg(day) + (date.isValid() ? QStringLiteral(" - ") + longDateText(date) : QString()));
    bool any = false;
    // A title belongs to the day of its completing Q only; its earlier Qs may come from other days
    // or shows and are still listed under it.
    for (const TitleEarned* title : titles) {
        const QualifyingRun& q = title->completing();
        if (q.day != day)
            continue;
        // The headers are written once, before the day's first title, so a day without titles gets
        // only its heading and the no-titles line.
        if (!any) {
            listing.addColumnHeader(9, kDogStops,
                                    {QStringLiteral("Team #"), QStringLiteral("Dog"), QStringLiteral("Call Name"),
                                     QStringLiteral("Owner"), QStringLiteral("Title")});
            listing.addColumnHeader(8, kQStops,
                                    {QString(), QStringLiteral("Date"), QStringLiteral("Show, Day"),
                                     QStringLiteral("Class"), QStringLiteral("Score"), QStringLiteral("Judge")});
            listing.setBold(false);
            any = true;
        }
        listing.setSize(9);
        listing.setTabStops(kDogStops);
        // The registered name is looked up by team and registration together; a miss leaves the
        // column empty.
        listing.addRecord({q.team, dogNames.value(registeredNameKey(q.team, q.reg)), q.callName, owners.of(q.ownerId),
                           titleName(title->level)},
                          kDogWidths);
        listing.setSize(8);
        listing.setTabStops(kQStops);
        // Every Q of the title is listed in the order earned, the completing one last.
        for (const QualifyingRun& earned : title->qualifying) {
            listing.addRecord({QString(), dateText(earned.dayDate),
                               QStringLiteral("Show %1, Day %2").arg(earned.show).arg(earned.day),
                               classSheetDescription(earned.classKey), earned.score, earned.judgeName},
                              {});
        }
    }
    // Back to plain 9-point text with no stops for the no-titles line and the blank line that
    // closes each day.
    listing.setFont(kArial, 9, false);
    listing.clearTabStops();
    if (!any)
        listing.addLine(QStringLiteral("No titles earned this day."));
    listing.addBlank();
}

}  // namespace

Listing titlesEarnedListing(Tdmod& dm, bool tell)
{
    Listing listing;
    listing.title = kTitlesCaption;
    listing.beginListing(kTitlesCaption, 12);
    // With no show open or the entry table closed, the listing holds only its title.
    if (dm.currentShowNumber <= 0 || !dm.TzDbf1.Active())
        return listing;
    // dm.clubName() is called only when telling, as it is the path that reports a missing name;
    // otherwise the name is taken from the settings as it stands.
    const QString club = tell ? dm.clubName() : dm.settings().clubName().trimmed();
    listing.setFont(kArial, 10, false);
    listing.addSubTitle(QLatin1Char(' ') + club + QStringLiteral("  --  ") + dm.showDateRange());
    const TitleProgress progress = titleProgress(dm, tell);
    // Only titles whose completing Q is at the open show are listed.
    const std::vector<const TitleEarned*> titles = progress.earnedAt(dm.currentShowNumber);
    const QHash<QString, QString> dogNames = registeredNames(dm.TzDbf1);
    OwnerNames owners(dm);
    const int days = showDays(dm);
    for (int day = 1; day <= days; ++day)
        addDay(listing, dm, day, titles, dogNames, owners);
    return listing;
}

std::unique_ptr<TListForm> newTitlesListForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = kTitlesCaption;
    options.printPath = PrintPath::RichText;
    options.printTitle = kTitlesCaption;
    options.proposedName = QStringLiteral("Titles-%1.rtf").arg(showNumberText(dm.currentShowNumber));
    auto form = std::make_unique<TListForm>(
        options,
        [&dm, told = std::make_shared<bool>(false)](Listing& listing) {
            // told is held in a shared_ptr so the form's copies of the lambda share it: the first
            // composition builds with tell set and every later one without, so refreshing does not
            // repeat the messages.
            const Listing built = titlesEarnedListing(dm, !*told);
            // Only the lines and title are copied into the window's listing; its other fields stay
            // as the window set them.
            listing.lines = built.lines;
            listing.title = built.title;
            *told = true;
        },
        prompter, dm.settings(), parent);
    form->setObjectName(QStringLiteral("TTitlesListForm"));
    return form;
}

}  // namespace scoring
