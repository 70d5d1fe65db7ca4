/*
 * Carries out the mailing-list rules on dbf tables. Processing a show walks every entry and looks
 * up its upper-cased last+first name in the list's NAME order. A match gets the show appended to
 * its lastshow; a missing name gets a new record. Either way the owner's contact fields are copied
 * across. Both listings share one walk, eachListed, which visits records in the list's current
 * order and filter, keeps only those mailingRecordActive passes and returns the table to the
 * record it started from. The owners table is only read.
 */
#include "comms/Umailrules.h"

#include "data/engine/Ucodepage.h"
#include "data/engine/Udbf.h"

#include <QStringList>

#include <algorithm>

namespace {

// The contact fields copied from an owner onto a list record, looked up by the same name in both
// tables.
const char* const kOwnerDetails[] = {"address", "city", "state", "zip", "country", "phone", "email"};

QString rightTrimmed(const QString& text)
{
    // Walks back from the end instead of using trimmed(), so leading blanks stay: "  Ann  "
    // becomes "  Ann".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name));
}

QString peek(const dbf::TTzDbf& t, const char* name, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(name), recNo));
}

// The owner's record of an entry; 0 when the entry has no owner number or no owner has it.
int ownerRecord(const dbf::TTzDbf& owners, const dbf::TTzDbf& entries)
{
    const std::string id = entries.AsString("owner_id");
    // An inactive owners table or a blank owner_id gives 0 without a lookup, so the list record's
    // contact fields stay as they were.
    if (!owners.Active() || QString::fromStdString(id).trimmed().isEmpty())
        return 0;
    return owners.FindRecNo("OWNERID", id);
}

void copyOwnerDetails(dbf::TTzDbf& mail, const dbf::TTzDbf& owners, int ownerRec)
{
    // Record numbers start at 1, so 0 means no owner and nothing is copied.
    if (ownerRec <= 0)
        return;
    for (const char* name : kOwnerDetails)
        mail.SetString(name, owners.Peek(owners.FieldNo(name), ownerRec));
}

// Whether a lastshow names the show already ("12, 15" holds 15, not 1 or 5).
bool holdsShow(const QString& lastShow, int showNumber)
{
    const QString wanted = QString::number(showNumber);
    // Comparing whole trimmed pieces matches whole numbers: for show 5, "12, 15" gives "12" and
    // "15", neither equal to "5".
    const QStringList shows = lastShow.split(QLatin1Char(','));
    return std::any_of(shows.cbegin(), shows.cend(), [&wanted](const QString& s) { return s.trimmed() == wanted; });
}

// Puts the table back on a record, or on its first when that one is gone.
void goBack(dbf::TTzDbf& t, int recNo)
{
    // A recNo below 1, meaning the table was on no record, or a Go that fails, falls back to the
    // first record.
    if (recNo < 1 || !t.Go(recNo))
        t.First();
}

// "First Last" of a list record: the first name right-trimmed, a blank, the last name.
QString fullName(const dbf::TTzDbf& mail)
{
    return rightTrimmed(field(mail, "first")) + QLatin1Char(' ') + field(mail, "last");
}

// Tab stops handed to the column header of both listings.
const std::vector<int> kListingTabsPt = {150, 200, 250, 300, 400, 450};

// Walks the list in its order and filter, giving each record that goes on a listing.
template <typename Add>
void eachListed(dbf::TTzDbf& mail, Add add)
{
    const int recNo = mail.RecNo();
    // RecNo() != 0 also ends the walk when there is no current record.
    for (mail.First(); !mail.Eof() && mail.RecNo() != 0; mail.Next()) {
        // Uses the default snailMailOnly of false, so records with an e-mail address are listed;
        // deleted and stored ones are skipped.
        if (mailingRecordActive(mail, mail.RecNo()))
            add();
    }
    goBack(mail, recNo);
}

// Title and header of both listings; false when the list holds no record to go under them.
bool beginMailingListing(Listing& listing, dbf::TTzDbf& mail, const QString& title, const QStringList& captions)
{
    listing.title = title;
    listing.beginListing(title, 10);
    listing.addColumnHeader(8, kListingTabsPt, captions);
    // The title and column header are set before this test, so an empty or closed list still gives
    // a listing with its heading but no body.
    if (!mail.Active() || mail.RecordCount() == 0)
        return false;
    listing.beginBody();
    return true;
}

}  // namespace

QString lastProcessedShowText(const QString& setting)
{
    return setting.trimmed().compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0 ? QStringLiteral("??")
                                                                                         : setting.trimmed();
}

bool alreadyProcessed(const QString& setting, int showNumber)
{
    bool ok = false;
    const int last = setting.trimmed().toInt(&ok);
    // Text that is not a number counts as 0. With "Unknown" and show 3, 0 >= 3 is false. With "7"
    // and show 5, 7 >= 5 is true, so a lower-numbered show also counts as processed.
    return (ok ? last : 0) >= showNumber;
}

int showNumberToProcess(const dbf::TTzDbf& entries, int numberFromFileName)
{
    if (entries.Active() && entries.RecNo() > 0) {
        // A shownum of 0 or below is treated like no current record and falls through to the
        // file-name number.
        const long long number = entries.AsInteger("shownum");
        if (number > 0)
            return static_cast<int>(number);
    }
    return numberFromFileName;
}

QString appendedLastShow(const QString& lastShow, int showNumber)
{
    const QString kept = rightTrimmed(lastShow).trimmed();
    // "12, 15  " with show 18 gives "12, 15, 18"; a blank lastshow gives "18". The result may
    // exceed kLastShowWidth; the caller crops it.
    return kept.isEmpty() ? QString::number(showNumber) : kept + QStringLiteral(", ") + QString::number(showNumber);
}

MailingRun processShowIntoMailingList(dbf::TTzDbf& mail, const dbf::TTzDbf& owners, dbf::TTzDbf& entries,
                                      int showNumber, const CrunchLastShow& crunch)
{
    MailingRun run;
    mail.ClearFilter();
    // A name marked deleted on the list is still on it: showing it to the search keeps a second
    // record of that name from being added.
    const bool mailHid = mail.HideDeletedRecs();
    mail.SetHideDeletedRecs(false);
    // FindExact below searches this tag with key built as upper(last + first), the form the NAME
    // order uses.
    mail.SetOrderToTag("NAME");
    mail.First();

    const bool entriesHid = entries.HideDeletedRecs();
    const int entryRec = entries.RecNo();
    // Saved above and restored after the loop together with the entries' record, so the caller's
    // view of the entries is back as it was.
    entries.SetHideDeletedRecs(false);
    std::string previousKey;
    bool first = true;
    for (entries.First(); !entries.Eof() && entries.RecNo() != 0; entries.Next()) {
        const std::string key = dbf::upperUtf8(entries.AsString("last") + entries.AsString("first"));
        // Compares only with the immediately preceding entry; an equal name further away is caught
        // by holdsShow instead.
        const bool repeated = !first && key == previousKey;
        const int ownerRec = ownerRecord(owners, entries);
        if (mail.FindExact(key)) {
            if (!repeated && !holdsShow(field(mail, "lastshow"), showNumber)) {
                QString text = appendedLastShow(field(mail, "lastshow"), showNumber);
                // A 28-character lastshow plus ", 15" gives 32 characters, over 30, so crunch is
                // asked. Whatever it answers, left() below still stores only the first 30
                // characters.
                if (text.size() > kLastShowWidth && crunch) {
                    if (const std::optional<QString> answer = crunch(text))
                        text = rightTrimmed(*answer);
                }
                mail.SetString("lastshow", text.left(kLastShowWidth).toStdString());
            }
            copyOwnerDetails(mail, owners, ownerRec);
            // Posts only when an edit began above; a found record with nothing set stays in
            // Browse.
            if (mail.state() != dbf::TTzDbf::State::Browse)
                mail.Post();
            // Counted for each matching entry, whether or not anything changed.
            ++run.updated;
        } else {
            mail.Append();
            mail.SetString("first", entries.AsString("first"));
            mail.SetString("last", entries.AsString("last"));
            mail.SetString("lastshow", std::to_string(showNumber));
            copyOwnerDetails(mail, owners, ownerRec);
            mail.SetBoolean("stored", false);
            mail.Post();
            ++run.added;
        }
        previousKey = key;
        first = false;
    }
    entries.SetHideDeletedRecs(entriesHid);
    goBack(entries, entryRec);
    mail.SetHideDeletedRecs(mailHid);
    // The list ends on its first record in NAME order, with its filter left cleared.
    mail.First();
    return run;
}

MailingCounts countMailing(const dbf::TTzDbf& mail)
{
    MailingCounts counts;
    if (!mail.Active())
        return counts;
    const int stored = mail.FieldNo("stored");
    for (int rec = 1; rec <= mail.RecordCount(); ++rec) {
        // Field 0 is read as the deletion flag, "*" for a record marked deleted.
        counts.deleted += mail.Peek(0, rec) == "*" ? 1 : 0;
        // A record both deleted and stored adds to both counts.
        counts.stored += mail.PeekLogical(stored, rec) ? 1 : 0;
    }
    return counts;
}

bool mailingRecordActive(const dbf::TTzDbf& mail, int recNo, bool snailMailOnly)
{
    if (mail.Peek(0, recNo) == "*" || mail.PeekLogical(mail.FieldNo("stored"), recNo))
        return false;
    // With snailMailOnly, an email of only blanks counts as no address.
    return !snailMailOnly || peek(mail, "email", recNo).trimmed().isEmpty();
}

Listing mailingFullListing(dbf::TTzDbf& mail)
{
    Listing listing;
    const QStringList captions = {QStringLiteral("Full Name"),
                                  QStringLiteral("Address   City, State  Zip").leftJustified(50),
                                  QStringLiteral("Phone"), QStringLiteral("Email")};
    if (!beginMailingListing(listing, mail, QStringLiteral("Address Info for Individuals in Database"), captions))
        return listing;
    eachListed(mail, [&] {
        const auto t = [&mail](const char* name) { return rightTrimmed(field(mail, name)); };
        const QString address = t("address") + QStringLiteral("   ") + t("city") + QStringLiteral(", ") + t("state")
                                + QStringLiteral("   ") + t("zip");
        // Phone and e-mail share the third column, three blanks apart.
        listing.addRecord({fullName(mail), address, t("phone") + QStringLiteral("   ") + t("email")}, {10, 50});
    });
    return listing;
}

Listing mailingEmailListing(dbf::TTzDbf& mail)
{
    Listing listing;
    if (!beginMailingListing(listing, mail, QStringLiteral("Email Addresses in Database"),
                             {QStringLiteral("Full Name"), QStringLiteral("Email Address")}))
        return listing;
    eachListed(mail, [&] {
        const QString email = field(mail, "email").trimmed();
        // The e-mail is added after a tab rather than as a column, so a record without one gets a
        // line holding only the name.
        QString line = recordLine({fullName(mail)}, {10});
        if (!email.isEmpty())
            line += QLatin1Char('\t') + email;
        listing.addLine(line);
    });
    return listing;
}
