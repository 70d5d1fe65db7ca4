/*
 * Works out where the program keeps its data and builds every path below that folder, along with
 * the names of show files. resolveProgramFolder takes the first answer from, in turn, a --home
 * argument, the QUINDLE_HOME value, the executable's folder and the XDG data folder; the
 * QStringList overload gathers those sources from the running process. Folders keeps the program
 * folder with a trailing slash so each member just appends a fixed name.
 */
#include "data/Ufolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString withSlash(QString path)
{
    // Adds at most one slash, so "/data" and "/data/" both give "/data/".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutSlash(QString path)
{
    // Strips every trailing slash but never the only character, so the root "/" stays "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

}  // namespace

QString resolveProgramFolder(const HomeSources& sources)
{
    const qsizetype at = sources.arguments.indexOf(QStringLiteral("--home"));
    // A --home with nothing after it is ignored and the search goes on; the separate form is
    // looked for before any "--home=DIR".
    if (at >= 0 && at + 1 < sources.arguments.size())
        return withoutSlash(QDir(sources.arguments.at(at + 1)).absolutePath());
    for (const QString& arg : sources.arguments) {
        if (arg.startsWith(QStringLiteral("--home=")))
            return withoutSlash(QDir(arg.mid(7)).absolutePath());
    }
    if (!sources.envHome.isEmpty())
        return withoutSlash(QDir(sources.envHome).absolutePath());
    // An installed program (<prefix>/bin beside <prefix>/share/quindle) never keeps data in the
    // system's folder, even for a user who may write there.
    const bool installed = QFileInfo(sources.executableFolder + QStringLiteral("/../share/quindle")).isDir();
    // An empty executable folder, as when no application object exists, skips straight to the XDG
    // folder.
    if (!sources.executableFolder.isEmpty() && !installed && QFileInfo(sources.executableFolder).isWritable())
        return withoutSlash(sources.executableFolder);
    const QString data = sources.xdgDataHome.isEmpty()
                             ? withSlash(sources.userHome) + QStringLiteral(".local/share")
                             : sources.xdgDataHome;
    return withSlash(data) + QStringLiteral("quindle");
}

QString showFileArgument(const QStringList& arguments)
{
    // Starts at 1 because the first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--home") || arg == QLatin1String("--offset")) {
            // Skips the value that follows --home or --offset, so in "--offset 40 show.dbf" the 40
            // is not taken for the file.
            ++i;
            continue;
        }
        if (!arg.startsWith(QLatin1String("-")))
            return arg;
    }
    return QString();
}

int windowOffsetArgument(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--offset"));
    if (at < 0 || at + 1 >= arguments.size())
        return 0;
    bool number = false;
    const int offset = arguments.at(at + 1).toInt(&number);
    return number && offset >= 0 && offset <= 400 ? offset : 0;
}

QString programFolderOfShow(const QString& showPath)
{
    const QFileInfo file(showPath);
    const QDir shows = file.absoluteDir();
    // The folder holding the file must be named shows, in any case; the check below for userdata
    // or gendefs.ini then rules out an unrelated folder that happens to have that name.
    if (shows.dirName().compare(QLatin1String("shows"), Qt::CaseInsensitive) != 0)
        return QString();
    QDir program = shows;
    if (!program.cdUp())
        return QString();
    const bool isProgramFolder = QFileInfo(fileInFolder(program.absolutePath(), QStringLiteral("userdata"))).isDir()
                                 || QFileInfo(fileInFolder(program.absolutePath(), QStringLiteral("gendefs.ini"))).isFile();
    return isProgramFolder ? withoutSlash(program.absolutePath()) : QString();
}

QString resolveProgramFolder(const QStringList& arguments)
{
    HomeSources sources;
    sources.arguments = arguments;
    sources.envHome = qEnvironmentVariable("QUINDLE_HOME");
    sources.executableFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QString();
    sources.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    sources.userHome = QDir::homePath();
    return resolveProgramFolder(sources);
}

Folders::Folders(const QString& programFolder)
    : program_(withSlash(programFolder))
{
}

QString Folders::catalogue(int showNumber) const
{
    return catalogues() + QStringLiteral("cat") + showNumberText(showNumber) + QLatin1Char('/');
}

QString Folders::catalogueIndexes(int showNumber) const
{
    return catalogue(showNumber) + QStringLiteral("indexs/");
}

std::optional<QString> Folders::createStartupFolders() const
{
    for (const QString& folder : {shows(), indexes()}) {
        if (!createFolderLevel(folder))
            return QStringLiteral("Cannot create ") + folder;
    }
    return std::nullopt;
}

bool createFolderLevel(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // QDir::mkdir makes just one level, so a missing parent makes this fail; the second isDir
    // confirms the folder now exists.
    return QDir().mkdir(withoutSlash(path)) && QFileInfo(path).isDir();
}

QString fileInFolder(const QString& folder, const QString& fixedName)
{
    const QDir dir(folder);
    // The exact name is tried first; only when it is absent is the folder listed and compared
    // ignoring case, taking the first match in listing order.
    if (dir.exists(fixedName))
        return dir.filePath(fixedName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(fixedName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(fixedName);
}

QString showNumberText(int number)
{
    // Padding with blanks and then turning them into zeros gives 12 -> "   12" -> "00012"; a
    // number of more than five digits is kept whole.
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char(' ')).replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString showBaseName(int showNumber, const QString& day1DateText)
{
    QString date = day1DateText;
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QStringLiteral("Show-") + showNumberText(showNumber) + QLatin1Char('-') + date;
}

int showNumberFromFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // mid(5) drops "Show-". For "Show-00012-....dbf", the text up to the next dash is "00012",
    // which reads as 12.
    QString digits = name.mid(5).section(QLatin1Char('-'), 0, 0);
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QString findShowFile(const Folders& folders, int showNumber)
{
    const QDir dir(folders.shows());
    // Each listed name is then tested by the number inside it rather than by its full text.
    const QStringList files = dir.entryList({QStringLiteral("Show-*.dbf"), QStringLiteral("show-*.DBF")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (showNumberFromFileName(file) == showNumber)
            return dir.filePath(file);
    }
    return QString();
}
