#pragma once

// A temporary program folder that disappears with the test.

#include "data/Ufolders.h"
#include "data/Usettings.h"

#include <QByteArray>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();
    QString path() const { return dir_.path(); }
    Folders folders() const { return Folders(dir_.path()); }
    GenDefs settings() const { return GenDefs(folders().settingsFile()); }
    // Writes a file below the program folder, making its folders; returns its full path.
    QString writeFile(const QString& relativePath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relativePath) const;

private:
    QTemporaryDir dir_;
};
