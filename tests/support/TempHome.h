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
    // Rewrites a table below the program folder as a program working in another single-byte
    // code page would have saved it: its text in that code page, its language-driver byte set.
    // Returns the new bytes.
    QByteArray rewriteInCodePage(const QString& relativePath, int codePage, unsigned char languageDriver) const;

private:
    QTemporaryDir dir_;
};
