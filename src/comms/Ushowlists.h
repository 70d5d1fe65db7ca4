#pragma once

// The small listings of the open show, each shown in a list window: the owners with their
// e-mail addresses, the entries whose confirmation went out by e-mail, the entries with a
// special note, and the volunteer workers or the wait list.
//
// Each builder visits the entry table in the order the main window has set, deleted entries
// shown while it counts and lists, and leaves the table at its first record with its
// hidden-deletes setting as it was. The owners table is read without being moved.

#include "paperwork/list/Ulisting.h"

#include <QString>

#include <memory>

class Prompter;
class QWidget;
class TListForm;
class Tdmod;

enum class ShowListKind { Emails, EmailsSent, Notes, Workers, WaitList };

inline const QString kEmailsCaption = QStringLiteral("Email Addresses in Current Show");
inline const QString kEmailsSentCaption = QStringLiteral("Email Confirmation Sent Listing");
inline const QString kNotesCaption = QStringLiteral("List Of Special Notes");
inline const QString kWorkersCaption = QStringLiteral("Volunteer Workers Listing");

// "Email Addresses in Current Show": each owner once per run of consecutive entries, with the
// address when the owner has one; owners missing from the owners table are left out.
Listing showEmailsListing(Tdmod& dm);
// "Confirmations Sent Via Email Listing": every entry with the e-mail box ticked. The club
// name's missing-name message is shown when tellMissingClub is set.
Listing emailsSentListing(Tdmod& dm, bool tellMissingClub = true);
// "Special Notes in Database": every entry with a note, and whether the note is printed.
Listing specialNotesListing(Tdmod& dm);
// Volunteer workers with their team numbers, or the wait list with record numbers; empty for
// a show without entries. Deleted entries count in the total but get no line.
Listing workersListing(Tdmod& dm, bool waitList, bool tellMissingClub = true);

Listing showListing(Tdmod& dm, ShowListKind kind, bool tellMissingClub = true);

// TListEmailsForm, TEmailSentListForm, TNotesListForm and TWorkerListForm: the list windows
// of the listings. The notes window prints landscape. The missing club name is told on the
// first composition only.
std::unique_ptr<TListForm> newShowListForm(Tdmod& dm, Prompter& prompter, ShowListKind kind, QWidget* parent = nullptr);
