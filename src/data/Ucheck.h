#pragma once

// The health check of a program folder: every table is opened and read, and whatever is
// wrong is reported (the command-line companion's "check").

#include "data/Utables.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dbf {
class TTzDbf;
}

struct FolderCheck {
    int tables = 0;         // tables looked at
    QStringList problems;   // one line each, naming the file (relative to the program folder)
};

FolderCheck checkProgramFolder(const QString& home);

// Everything the check finds wrong with one table, each fault a line: a file the program
// refuses to open, what opening it had to work around (a record count the file size disagrees
// with, a damaged deletion mark, a write left half done), another code page, fields other than
// its own, keys it cannot index, values it cannot read. Empty for a sound table. Writes nothing.
QStringList tableFaults(const QString& path, tables::Folder folder);

// Opens a table only to read it: no lock taken, nothing written, a missing file not made. Why
// it could not be opened ("no such file", the engine's fault) when it could not.
std::optional<QString> openShared(dbf::TTzDbf& t, const QString& path);
