#pragma once

// The exhibitor-communication commands of quindle-cli: confirmation slips and e-mail merges,
// address labels, the exhibitor index and the show listings. Each answers as every command
// does: 0 done, 1 could not, 2 not understood.

#include <QHash>
#include <QString>
#include <QStringList>

// print exhibitor-index: the index window's choices as options, written as a PDF.
int printExhibitorIndexCommand(const QHash<QString, QString>& options);
// Whether `list` hands this listing to listShowCommand: emails, emails-sent, notes, workers,
// waitlist, exhibitor-index.
bool isShowListing(const QString& which);
// list emails|emails-sent|notes|workers|waitlist|exhibitor-index: the listing as RTF or text.
int listShowCommand(const QString& which, const QHash<QString, QString>& options);
// print slips --home H --show N [--owner ID | --dog REG] --pdf OUT: the confirmation slips.
int printSlipsCommand(const QHash<QString, QString>& options);
// confirmations --home H --show N --out DIR: one PDF per exhibitor and mailmerge.csv; prints
// the files written, then the exhibitors without an e-mail address.
int confirmationsCommand(const QStringList& args);

// print address-labels|mailing-labels|return-labels: the label windows' choices as options
// (--start K; --mode all|snail; --size 80|30, --count N, --row R, --column C), as a PDF.
bool isAddressLabelDocument(const QString& document);
int printAddressLabelsCommand(const QString& document, const QHash<QString, QString>& options);
// list mailing-list|mailing-emails [--order name|zip|email]: the mailing list's listings.
bool isMailingListing(const QString& which);
int listMailingCommand(const QString& which, const QHash<QString, QString>& options);
// mailing-list process --home H --show N [--again yes|no]: a show processed into the list.
int mailingListCommand(const QStringList& args);
