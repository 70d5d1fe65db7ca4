#include "data/Umissing.h"

#include "data/Ufolders.h"
#include "data/engine/Udbf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

}  // namespace

QStringList tracesOfMissingTable(const Folders& folders, const QString& tablePath, const QString& indexPath)
{
    const QFileInfo table(tablePath);
    if (table.exists() || table.isSymLink())
        return {};
    QStringList traces;
    if (!indexPath.isEmpty() && QFileInfo::exists(indexPath))
        traces << indexPath;
    // Beside it: its journal, and the backups the program makes of a table (name.BAK,
    // name-2.BAK, name-import.BAK, ...), under any case of the name.
    const QString stem = table.completeBaseName();
    const QDir folder(table.absolutePath());
    for (const QString& name : folder.entryList({stem + QStringLiteral(".jnl"), stem + QStringLiteral("*.BAK")}, QDir::Files))
        traces << folder.filePath(name);
    // The dated folders a transfer kept this computer's files in hold it at the same place.
    const QString relative = QDir(folders.program()).relativeFilePath(tablePath);
    if (!relative.startsWith(QStringLiteral(".."))) {
        const QDir backups(folders.backups());
        for (const QString& kept : backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString copy = backups.filePath(kept + QLatin1Char('/') + relative);
            if (QFileInfo::exists(copy))
                traces << copy;
        }
    }
    return traces;
}

void dateAsMade(const QString& tablePath)
{
    const qint64 midnight = QDate::currentDate().startOfDay().toSecsSinceEpoch();
    std::error_code ec;
    std::filesystem::last_write_time(QFile::encodeName(tablePath).toStdString(),
                                     std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{midnight}}), ec);
}

bool isUntouchedMadeTable(const QString& tablePath)
{
    const QFileInfo info(tablePath);
    if (info.isSymLink() || !info.isFile() || info.lastModified().time() != QTime(0, 0))
        return false;
    try {
        // No records by the header, and none beyond it that the header leaves uncounted: at
        // most the end-of-file mark follows.
        const dbf::TableStructure table = dbf::readStructure(QFile::encodeName(tablePath).toStdString());
        return table.recordCount == 0 && info.size() <= table.headerLength + 1;
    } catch (const dbf::DbfError&) {
        return false;
    }
}

QString missingTableQuestion(const QString& tablePath, const QStringList& traces)
{
    QStringList found;
    for (const QString& trace : traces)
        found << QStringLiteral("    ") + native(trace);
    return QStringLiteral("%1 is missing, although it was there before; these files show it:\n%2\n\n"
                          "A copy or backup of it may be put back in its place first.  Make a new, empty %3 now?")
        .arg(native(tablePath), found.join(QLatin1Char('\n')), QFileInfo(tablePath).fileName());
}
