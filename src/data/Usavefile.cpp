#include "data/Usavefile.h"

#include "data/engine/Uplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool saveWholeFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so a write the disk refuses is seen by QSaveFile itself; a buffered one would
    // only fail in the flush at commit, which still renames the cut-off file into place. A
    // file not committed is discarded when it goes out of scope.
    // commit() pushes the file to the disk before its rename; the folder follows, so a power
    // cut cannot bring back the old file after the save was reported.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
           && file.commit() && dbf::syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString());
}

QString savedFileText(const QString& path)
{
    return QStringLiteral("Saved as ") + QDir::toNativeSeparators(path);
}
