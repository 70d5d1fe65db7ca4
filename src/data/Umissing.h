#pragma once

// A table gone from a folder where it was before (a rename a power cut stopped half way, a file
// deleted by hand) must not come back empty without a word. What shows that it was there: its
// index file, a journal or a backup of it beside it, or a copy in the dated backup folders.

#include <QString>
#include <QStringList>

class Folders;

// The files that show a missing table was there; empty when the table is there, or when nothing
// shows it ever was (a new program folder, a show's first results).
QStringList tracesOfMissingTable(const Folders& folders, const QString& tablePath, const QString& indexPath);

// The question the secretary is asked before a new empty table takes the missing one's place.
QString missingTableQuestion(const QString& tablePath, const QStringList& traces);
