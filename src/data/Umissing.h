#pragma once

// A table gone from a folder where it was before (a rename a power cut stopped half way, a file
// deleted by hand) must not come back empty without a word. What shows that it was there: its
// index file, a journal or a backup of it beside it, or a copy in the dated backup folders.
//
// A table the program makes because it was missing starts with no records and bears the date
// it was made with no time of day, as its header does: the first write to it gives it a time of
// its own. So a transfer knows it for one that holds nothing of the secretary's.

#include <QString>
#include <QStringList>

class Folders;

// The files that show a missing table was there; empty when the table is there, or when nothing
// shows it ever was (a new program folder, a show's first results).
QStringList tracesOfMissingTable(const Folders& folders, const QString& tablePath, const QString& indexPath);

// Dates a table the program has just made. A date that cannot be set leaves the table looking
// written to, which only costs the transfer a question.
void dateAsMade(const QString& tablePath);
// Whether the table there is one the program made and nothing has written to since: no records,
// and still the date it was made with. False for a file that is missing or cannot be read.
bool isUntouchedMadeTable(const QString& tablePath);

// The question the secretary is asked before a new empty table takes the missing one's place.
QString missingTableQuestion(const QString& tablePath, const QStringList& traces);
