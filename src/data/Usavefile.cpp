#include "data/Usavefile.h"

#include "data/engine/Udisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

bool saveWholeFile(const QString& path, const QByteArray& bytes)
{
    // A link is saved through, to the file it names, as an editor saving in place would.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    return dbf::disk::replaceWhole(QFile::encodeName(target).toStdString(),
                                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .empty();
}

QString savedFileText(const QString& path)
{
    return QStringLiteral("Saved as ") + QDir::toNativeSeparators(path);
}
