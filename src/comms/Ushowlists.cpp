/*
 * Builds the show's small listings (owners with e-mail addresses, confirmations sent by e-mail,
 * special notes, workers and the wait list) from the entry table, and makes the list windows that
 * show them. Each builder writes a title, a column header and a body into a Listing, walking the
 * entries through visitEntries. visitEntries shows deleted records during the walk, then restores
 * the hidden-deletes setting and goes back to the first record. showListing chooses a builder by
 * kind. newShowListForm gives each window a compose callback that calls showListing, with a shared
 * flag so the club-name message is asked for only on the first composition.
 */
#include "comms/Ushowlists.h"

#include "data/Udatamod.h"
#include "paperwork/list/Ulistform.h"

#include <memory>

namespace {

// Only trailing whitespace is stripped and leading spaces are kept, so "  Rex   " becomes "  Rex".
QString field(const dbf::TTzDbf& t, const char* name)
{
    QString text = QString::fromStdString(t.AsString(name));
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

// The two parts are joined by one space, so a blank first name leaves the result starting with a
// space.
QString fullName(const dbf::TTzDbf& t)
{
    return field(t, "first") + QLatin1Char(' ') + field(t, "last");
}

// Walks the entry table in its order with deleted entries in view, then puts the table back
// at its first record and the hidden-deletes setting as it was.
template <typename Visit>
void visitEntries(dbf::TTzDbf& t, Visit visit)
{
    if (!t.Active())
        return;
    const bool hide = t.HideDeletedRecs();
    t.SetHideDeletedRecs(false);
    // The RecNo check also ends the walk when the cursor stands on no record, so the callback
    // never runs for an empty table.
    for (t.First(); !t.Eof() && t.RecNo() != 0; t.Next())
        visit();
    // The setting is restored before First, so the cursor lands on the first record as seen under
    // the caller's hide setting.
    t.SetHideDeletedRecs(hide);
    t.First();
}

// Every record whose logical field is true, deleted ones too.
int countTicked(const dbf::TTzDbf& t, const char* name)
{
    if (!t.Active())
        return 0;
    // The field number is looked up once, and each record is read by number from 1 to RecordCount
    // without the cursor being walked. A deleted record with the box ticked therefore counts.
    const int no = t.FieldNo(name);
    int count = 0;
    for (int rec = 1; rec <= t.RecordCount(); ++rec)
        count += t.PeekLogical(no, rec) ? 1 : 0;
    return count;
}

// The club name tells the secretary when it has not been entered; a window that composes its
// listing each time it comes to the front tells only once, or the box would bring it back.
QString clubAndDates(Tdmod& dm, bool tellMissingClub)
{
    const QString club = tellMissingClub ? dm.clubName() : dm.settings().clubName().trimmed();
    return QLatin1Char(' ') + club + QStringLiteral("  --  ") + dm.showDateRange();
}

QString totalText(int count)
{
    // For example, 7 gives "***  Total = 7  ***".
    return QStringLiteral("***  Total = %1  ***").arg(count);
}

}  // namespace

Listing showEmailsListing(Tdmod& dm)
{
    Listing listing;
    listing.beginListing(kEmailsCaption, 10);
    listing.addColumnHeader(8, {150, 200, 250, 300, 400, 450},
                            {QStringLiteral("Full Name"), QStringLiteral("Email Address")});
    dbf::TTzDbf& t = dm.TzDbf1;
    // A closed or empty table still yields the caption and column header, only without a body.
    if (!t.Active() || t.RecordCount() == 0)
        return listing;
    listing.beginBody();
    // The owners table is opened here, before any owner lookup in the walk below.
    dm.openOwners();
    const dbf::TTzDbf& owners = dm.Owners;
    const int email = owners.FieldNo("email");
    bool first = true;
    QString previous;
    visitEntries(t, [&] {
        // Deleted records are visible during the walk, so they are skipped explicitly and also
        // leave `previous` untouched.
        if (t.Deleted())
            return;
        const QString ownerId = QString::fromStdString(t.AsString("owner_id"));
        // An owner gets a line only when its number differs from the previous live entry's. Owners
        // A, A, B, A give three lines: A, B, A.
        if (first || ownerId != previous) {
            // A blank owner number or an inactive owners table gives record 0, and the entry then
            // gets no line.
            const int rec = owners.Active() && !ownerId.trimmed().isEmpty()
                                ? owners.FindRecNo("OWNERID", ownerId.toStdString())
                                : 0;
            if (rec > 0) {
                // leftJustified pads short names to 10 characters and never cuts longer ones.
                QString line = fullName(t).leftJustified(10);
                const QString address = QString::fromStdString(owners.Peek(email, rec)).trimmed();
                // Without an address the line is the name alone, with no tab.
                if (!address.isEmpty())
                    line += QLatin1Char('\t') + address;
                listing.addLine(line);
            }
        }
        // This runs even when the owner was not found, so the next entry of the same owner is not
        // looked up again.
        first = false;
        previous = ownerId;
    });
    return listing;
}

Listing emailsSentListing(Tdmod& dm, bool tellMissingClub)
{
    dbf::TTzDbf& t = dm.TzDbf1;
    Listing listing;
    listing.setFont(kArial, 12, true);
    // The total comes from countTicked, which includes deleted records. The body below does not
    // skip deleted entries either, so every counted entry is also listed.
    listing.addLine(QStringLiteral("Confirmations Sent Via Email Listing      ") + totalText(countTicked(t, "emailsent")));
    listing.setSize(8);
    listing.addBlank();
    listing.addLine(clubAndDates(dm, tellMissingClub));
    listing.addBlank();
    listing.addColumnHeader(10, {200, 255, 325},
                            {QStringLiteral("Full Name"), QStringLiteral("Team #"), QStringLiteral("Dog's Name")});
    // Unlike the workers listing, the title, club line and header stay in place when there are no
    // entries.
    if (!t.Active() || t.RecordCount() == 0)
        return listing;
    listing.beginBody();
    visitEntries(t, [&] {
        if (t.AsBoolean("emailsent"))
            listing.addRecord({fullName(t), field(t, "arm"), field(t, "dog")}, {30, 8});
    });
    return listing;
}

Listing specialNotesListing(Tdmod& dm)
{
    Listing listing;
    listing.beginListing(QStringLiteral("Special Notes in Database"), 12);
    listing.addColumnHeader(10, {200, 275, 350},
                            {QStringLiteral("Full Name"), QStringLiteral("Team # + Printit"),
                             QStringLiteral("            Note")});
    dbf::TTzDbf& t = dm.TzDbf1;
    if (!t.Active() || t.RecordCount() == 0)
        return listing;
    listing.beginBody();
    visitEntries(t, [&] {
        const QString note = field(t, "notes");
        // Notes that are blank or only whitespace give no line. Deleted entries are not skipped,
        // so their notes are listed too.
        if (note.trimmed().isEmpty())
            return;
        // The team number is padded to 5 before the flag, so team "12" with printit ticked gives
        // "12   + Yes".
        const QString team = field(t, "arm").leftJustified(5)
                             + (t.AsBoolean("printit") ? QStringLiteral("+ Yes") : QStringLiteral("+ No"));
        listing.addRecord({fullName(t), team, note}, {30});
        // A blank line follows each note.
        listing.addBlank();
    });
    return listing;
}

Listing workersListing(Tdmod& dm, bool waitList, bool tellMissingClub)
{
    Listing listing;
    dbf::TTzDbf& t = dm.TzDbf1;
    // A closed or empty table returns a wholly empty listing, with not even a title.
    if (!t.Active() || t.RecordCount() == 0)
        return listing;
    // This single logical field name chooses both the total and the rows.
    const char* mark = waitList ? "waitlist" : "worker";
    listing.setFont(kArial, 14, true);
    listing.addLine((waitList ? QStringLiteral("Entries On WaitList        ") : QStringLiteral("Volunteer Workers        "))
                    + totalText(countTicked(t, mark)));
    listing.setSize(10);
    listing.addBlank();
    listing.addLine(clubAndDates(dm, tellMissingClub));
    listing.addBlank();
    listing.addColumnHeader(12, {225, 275, 325},
                            {QStringLiteral("Full Name"), waitList ? QStringLiteral("Record #") : QStringLiteral("Team #")});
    listing.beginBody();
    visitEntries(t, [&] {
        // Deleted entries are skipped here, although countTicked included them in the title's
        // total.
        if (t.Deleted() || !t.AsBoolean(mark))
            return;
        // The wait list shows the record number, for example "Rec # 42", in place of the team
        // number.
        const QString second = waitList ? QStringLiteral("Rec # ") + QString::number(t.RecNo()) : field(t, "arm");
        listing.addRecord({fullName(t), second}, {30, waitList ? 0 : 5});
    });
    return listing;
}

Listing showListing(Tdmod& dm, ShowListKind kind, bool tellMissingClub)
{
    switch (kind) {
    case ShowListKind::Emails:
        return showEmailsListing(dm);
    case ShowListKind::EmailsSent:
        return emailsSentListing(dm, tellMissingClub);
    case ShowListKind::Notes:
        return specialNotesListing(dm);
    case ShowListKind::Workers:
        return workersListing(dm, false, tellMissingClub);
    case ShowListKind::WaitList:
        return workersListing(dm, true, tellMissingClub);
    }
    // Reached only for a value outside the enumerators, and yields an empty listing.
    return {};
}

std::unique_ptr<TListForm> newShowListForm(Tdmod& dm, Prompter& prompter, ShowListKind kind, QWidget* parent)
{
    ListFormOptions options;
    options.printPath = PrintPath::RichText;
    // Workers and the wait list share this name and caption.
    const char* name = "TWorkerListForm";
    switch (kind) {
    case ShowListKind::Emails:
        options.caption = kEmailsCaption;
        name = "TListEmailsForm";
        break;
    case ShowListKind::EmailsSent:
        options.caption = kEmailsSentCaption;
        name = "TEmailSentListForm";
        break;
    case ShowListKind::Notes:
        options.caption = kNotesCaption;
        options.landscape = true;
        name = "TNotesListForm";
        break;
    case ShowListKind::Workers:
    case ShowListKind::WaitList:
        options.caption = kWorkersCaption;
        break;
    }
    // The shared flag is captured by the callback, so the first composition passes true and later
    // ones pass false. Only the lines of the built listing are copied into the form's listing.
    auto form = std::make_unique<TListForm>(
        options,
        [&dm, kind, told = std::make_shared<bool>(false)](Listing& listing) {
            listing.lines = showListing(dm, kind, !*told).lines;
            *told = true;
        },
        prompter,
        dm.settings(), parent);
    // The object name is what tells the four kinds of window apart.
    form->setObjectName(QString::fromLatin1(name));
    return form;
}
