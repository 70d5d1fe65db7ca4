#pragma once

// Writing a whole file safely: into a temporary file beside it, renamed over the old one only
// once every byte is written, so a full disk costs the new copy, never the old one.

#include <QByteArray>
#include <QString>

// False (and the old file as it was) when any of it could not be written.
bool saveWholeFile(const QString& path, const QByteArray& bytes);

// How a window confirms a file the user saved, in its status bar: "Saved as " and the path.
QString savedFileText(const QString& path);
