#pragma once

// The health check of a program folder: every table is opened and read, and whatever is
// wrong is reported (the command-line companion's "check").

#include "data/Utables.h"

#include <QString>
#include <QStringList>

struct FolderCheck {
    int tables = 0;         // tables looked at
    QStringList problems;   // one line each, naming the file (relative to the program folder)
};

FolderCheck checkProgramFolder(const QString& home);

// What makes one table unusable to the program: a file it refuses to open, or fields other
// than its own. Empty when the program can use the table. Writes nothing.
QStringList tableFaults(const QString& path, tables::Folder folder);
