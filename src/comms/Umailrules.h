#pragma once

// The mailing list's rules, apart from its window: processing a show's exhibitors into the list,
// the two listings over it, and what the window counts. The mailing list is a master table of
// its own (maildb2.dbf); nothing here ever writes to the owners.

#include "paperwork/list/Ulisting.h"

#include <QString>

#include <functional>
#include <optional>

namespace dbf {
class TTzDbf;
}

// lastshow holds at most this many characters.
inline constexpr int kLastShowWidth = 30;

inline const QString kProcessCurrentQuestion = QStringLiteral("Process the current show?");
inline const QString kProcessedAlreadyQuestion =
    QStringLiteral("That show has already been processed.;; Do you really want to process it again?");
inline const QString kCrunchCaption = QStringLiteral("Too Much Data for this record (max 30 chars)");
inline const QString kCrunchPrompt = QStringLiteral("Crunch Last Show Field");
inline const QString kMailingNote = QStringLiteral(
    "This database is totally separate from the Owner's database - changes made here will NOT be transferred.");

// The LastShow setting as the window shows it: "??" while no show was processed.
QString lastProcessedShowText(const QString& setting);
// Whether processing showNumber is processing it again: the setting, as a number (0 when it is
// not one), is not smaller than it.
bool alreadyProcessed(const QString& setting, int showNumber);

// The show number processing records: the shownum of the entries' current record, or, when
// that gives none (no record, or 0), the number the show file is named by.
int showNumberToProcess(const dbf::TTzDbf& entries, int numberFromFileName);

// lastshow after a show: its text right-trimmed + ", " + the number; the number alone when it
// was blank.
QString appendedLastShow(const QString& lastShow, int showNumber);

struct MailingRun {
    int added = 0;    // new names on the list
    int updated = 0;  // entries whose name was on the list already (each entry counts)
};

// Asked with the whole text when a lastshow would grow past kLastShowWidth; answers the text to
// keep (of which the field holds the first kLastShowWidth characters), nullopt to keep it long.
using CrunchLastShow = std::function<std::optional<QString>(const QString& tooLong)>;

// Visits every entry of the show (marked deleted too) from its first record in its current
// order. A name ("upper(last + first)" as stored) already on the list gets the show appended
// to lastshow unless its lastshow names the show already, so a second entry of the name or a
// rerun of the show adds nothing twice; a name not on the list is appended with the show as
// its lastshow. Either way the owner's address, city, state, zip,
// country, phone and e-mail are copied onto the list when the entry's owner_id is in the
// owners table (left as they are otherwise). The mailing list loses its filter and ends ordered
// by NAME on its first record; the entries end on the record and the owners keep the order
// they had. Throws dbf::DbfError when a table cannot be written.
MailingRun processShowIntoMailingList(dbf::TTzDbf& mail, const dbf::TTzDbf& owners, dbf::TTzDbf& entries,
                                      int showNumber, const CrunchLastShow& crunch);

// The counts the window shows, over every record by record number.
struct MailingCounts {
    int deleted = 0;
    int stored = 0;
};
MailingCounts countMailing(const dbf::TTzDbf& mail);

// Whether a record of the list goes out by post or on the listings: neither marked deleted nor
// stored; with snailMailOnly, also without an e-mail address.
bool mailingRecordActive(const dbf::TTzDbf& mail, int recNo, bool snailMailOnly = false);

// The listings of the list window, over the list in its current order and filter; marked and
// stored records are left out. The table is back on its record afterwards.
inline const QString kMailingFullCaption = QStringLiteral("Mailing List ");
inline const QString kMailingEmailCaption = QStringLiteral("Email Addresses Only Listing");
Listing mailingFullListing(dbf::TTzDbf& mail);
Listing mailingEmailListing(dbf::TTzDbf& mail);
