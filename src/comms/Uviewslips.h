#pragma once

// The confirmation of one entry as text: what its printed slip says, shown in a list window to
// be printed, saved or copied, and sent to the owner through the user's mail program with the
// dog's slip attached as a PDF.

#include "paperwork/list/Ulisting.h"

#include <QString>

#include <memory>

class MailHandOff;
class Prompter;
class QWidget;
class TListForm;
class Tdmod;

inline const QString kViewSlipsCaption = QStringLiteral("View Exhibitor Confirmation for Current Dog");
inline const QString kSendEmailCaption = QStringLiteral("Send Email");

inline const QString kNeedSenderText =
    QStringLiteral("You need to fill-in your information under Task\\Defaults before you can send");
inline const QString kOwnerNotFoundText = QStringLiteral("Owner ID not found");
inline const QString kNoOwnerEmailText = QStringLiteral("There is NO Owner Email Address for this record - aborting");

// The confirmation of entry recNo of the open show. The owner's address comes from the owner
// whose number is the entry's; an owner missing from the owners table is said so on the owner
// line. Notes and the prepaid catalogue are gathered from every entry of the dog not marked
// deleted (only the entry itself when it has no registration number). An entry in more than
// seven classes of a day is told through the data module's prompter.
Listing confirmationListing(Tdmod& dm, int recNo);

// The message text of a confirmation as the window holds it: each line right-trimmed and ended
// by a line feed.
QString confirmationBody(const QString& text);

// Sends the confirmation text of entry recNo to its owner: the checks and their messages, the
// dog's slip written as a PDF into this run's mail folder, then the hand-off. False when
// nothing was started.
bool sendConfirmation(Tdmod& dm, int recNo, const QString& text, Prompter& prompter, MailHandOff& handOff);

// The folder this run of the program writes mail attachments into, under the system's
// temporary folder. It is left behind: the mail program reads the files after xdg-email has
// returned, maybe long after.
QString mailAttachmentFolder();

// TViewSlipsForm: the list window of the show's current entry with "Send Email" in its tool
// bar. The confirmation is composed once for the window, so an entry in too many classes is
// told once, not each time the window comes to the front.
std::unique_ptr<TListForm> newViewSlipsForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

// The hand-off a view window sends through; nullptr for another window.
MailHandOff* viewSlipsHandOff(const TListForm& form);
