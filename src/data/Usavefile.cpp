#include "data/Usavefile.h"

#include <QDir>
#include <QSaveFile>

bool saveWholeFile(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so a write the disk refuses is seen by QSaveFile itself; a buffered one would
    // only fail in the flush at commit, which still renames the cut-off file into place. A
    // file not committed is discarded when it goes out of scope.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
           && file.commit();
}

QString savedFileText(const QString& path)
{
    return QStringLiteral("Saved as ") + QDir::toNativeSeparators(path);
}
