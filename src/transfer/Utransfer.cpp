#include "transfer/Utransfer.h"

#include "Uversion.h"
#include "data/Ucheck.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "data/Usettings.h"
#include "data/Utables.h"
#include "data/engine/Uplatform.h"
#include "transfer/Uarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <cstdio>

namespace transfer {

namespace {

constexpr qint64 kPiece = 64 * 1024;

// File times on FAT-formatted sticks and in zip archives come in two-second steps: a file
// carried back unchanged must not count as older than this computer's copy.
constexpr qint64 kTimeSlackMs = 2000;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString folderOfFile(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QString notFoundText(const QString& path)
{
    return QStringLiteral("Source file\r\n [") + path + QStringLiteral("] not found!") + QStringLiteral("\r\n")
           + QStringLiteral("File not copied");
}

QString newerText(const QString& name)
{
    return QStringLiteral("Your current data for  ") + name + QStringLiteral("  is Newer than the one on disk")
           + QStringLiteral("\r\n") + QStringLiteral("Copy the file ? ") + QStringLiteral("\r\n\r\n")
           + QStringLiteral("Or Cancel any further copying of files ?");
}

// Writes a file under a temporary name in its folder: the bytes the producer gives, pushed to
// the disk, stamped with the given time. The temporary file's path, or nullopt with the fault
// (and nothing left behind).
std::optional<QString> writeTemporary(const QString& target,
                                      const std::function<bool(const std::function<bool(const char*, qint64)>&, QString&)>& produce,
                                      const QDateTime& modified, QString& fault)
{
    QTemporaryFile file(folderOfFile(target) + QStringLiteral("/.") + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        fault = QStringLiteral("%1 cannot be written: %2").arg(native(folderOfFile(target)), file.errorString());
        return std::nullopt;
    }
    const auto sink = [&file](const char* data, qint64 size) { return file.write(data, size) == size; };
    if (!produce(sink, fault)) {
        if (fault.isEmpty())
            fault = QStringLiteral("%1 could not be written whole: %2").arg(native(target), file.errorString());
        return std::nullopt;
    }
    if (!file.flush() || (modified.isValid() && !file.setFileTime(modified, QFileDevice::FileModificationTime))
        || !dbf::syncToDisk(file.handle())) {
        fault = QStringLiteral("%1 could not be written whole: %2").arg(native(target), file.errorString());
        return std::nullopt;
    }
    file.setAutoRemove(false);
    const QString path = file.fileName();
    file.close();
    return path;
}

bool readFileInPieces(const QString& path, const std::function<bool(const char*, qint64)>& sink, QString& fault)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        fault = QStringLiteral("%1 cannot be read: %2").arg(native(path), in.errorString());
        return false;
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(piece.data(), kPiece);
        if (got < 0) {
            fault = QStringLiteral("%1 cannot be read: %2").arg(native(path), in.errorString());
            return false;
        }
        if (got == 0)
            return true;
        if (!sink(piece.constData(), got))
            return false;
    }
}

// The nearest folder of a path that exists.
QString existingAncestor(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return QString();
        folder = up;
    }
    return folder;
}

bool folderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.quindle-probe-XXXXXX"));
    return probe.open();
}

// Whether another running copy of the program holds the table at this path.
bool heldElsewhere(const QString& path)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    const bool free = dbf::lockExclusive(f);
    std::fclose(f);
    return !free;
}

bool samePath(const std::string& a, const QString& b)
{
    return !a.empty() && QFileInfo(QFile::decodeName(a.c_str())).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

class FolderSource : public Source {
public:
    explicit FolderSource(QString folder) : folder_(std::move(folder)) {}
    QString label(const QString& name) const override { return native(fileInFolder(folder_, name)); }
    std::optional<QDateTime> modified(const QString& name) const override
    {
        const QFileInfo info(fileInFolder(folder_, name));
        if (!info.isFile())
            return std::nullopt;
        return info.lastModified();
    }
    bool read(const QString& name, const std::function<bool(const char*, qint64)>& sink, QString& fault) override
    {
        return readFileInPieces(fileInFolder(folder_, name), sink, fault);
    }

private:
    QString folder_;
};

class ArchiveSource : public Source {
public:
    ArchiveSource(std::unique_ptr<ArchiveReader> reader, QString path) : reader_(std::move(reader)), path_(std::move(path))
    {
        for (const ArchiveEntry& e : reader_->entries())
            stored_.insert(e.name.toLower(), e.name);
    }
    QString label(const QString& name) const override { return native(path_) + QStringLiteral(": ") + stored(name); }
    std::optional<QDateTime> modified(const QString& name) const override
    {
        const std::optional<ArchiveEntry> e = reader_->entry(stored(name));
        if (!e)
            return std::nullopt;
        return e->modified;
    }
    bool read(const QString& name, const std::function<bool(const char*, qint64)>& sink, QString& fault) override
    {
        if (reader_->extract(stored(name), sink))
            return true;
        fault = reader_->errorText();
        return false;
    }

private:
    QString stored(const QString& name) const { return stored_.value(name.toLower(), name); }

    std::unique_ptr<ArchiveReader> reader_;
    QString path_;
    QHash<QString, QString> stored_;
};

}  // namespace

struct ShowTransfer::Received {
    TransferFile file;
    QString backup;  // empty when this computer had no such file
};

// --- Files -------------------------------------------------------------------------------------

std::vector<TransferFile> transferFiles(Tdmod& dm, const TransferLog& log)
{
    const Folders& folders = dm.folders();
    const int number = log.number();
    const QString showName =
        showBaseName(number, QString(log.showDate).replace(QLatin1Char('-'), QLatin1Char('/'))) + QStringLiteral(".dbf");
    QString showPlace = fileInFolder(folders.shows(), showName);
    if (dm.TzDbf1.Active() && showNumberFromFileName(QFile::decodeName(dm.TzDbf1.DbfFileName().c_str())) == number)
        showPlace = QFile::decodeName(dm.TzDbf1.DbfFileName().c_str());
    const auto master = [&](const char* name, const tables::TableDef& def, dbf::TTzDbf& table) {
        return TransferFile{QString::fromLatin1(name), fileInFolder(folders.userData(), QString::fromStdString(def.fileName)), &table};
    };
    const auto catalogue = [&](const char* name, const tables::TableDef& def, dbf::TTzDbf& table) {
        return TransferFile{QString::fromLatin1(name),
                            fileInFolder(folders.catalogue(number), QString::fromStdString(def.fileName)), &table};
    };
    return {TransferFile{QStringLiteral("gendefs.ini"), fileInFolder(folders.program(), QStringLiteral("gendefs.ini")), nullptr},
            TransferFile{showName, showPlace, &dm.TzDbf1},
            master("dogmaster2.dbf", tables::dogs(), dm.Dogs),
            master("judges2.dbf", tables::judges(), dm.Judges),
            master("owners2.dbf", tables::owners(), dm.Owners),
            master("shwdates2.dbf", tables::showDates(), dm.ShowDates),
            master("breeds.dbf", tables::breeds(), dm.Breeds),
            master("maildb2.dbf", tables::mail(), dm.Mail),
            catalogue("results.dbf", tables::results(), dm.Results),
            catalogue("shwjudge.dbf", tables::judgeAssignments(), dm.ShwJudges)};
}

QString backupName(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".BAK");
}

QStringList removableDrives(const QStringList& roots)
{
    QStringList drives;
    for (const QString& root : roots) {
        const QDir dir(root);
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            drives << native(dir.filePath(entry));
    }
    return drives;
}

QStringList removableDrives()
{
    const QString user = qEnvironmentVariable("USER");
    QStringList roots;
    if (!user.isEmpty())
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    roots << QStringLiteral("/mnt");
    return removableDrives(roots);
}

// --- The transfer --------------------------------------------------------------------------------

ShowTransfer::ShowTransfer(Tdmod& dm, Prompter& prompter, Progress progress)
    : dm_(dm), prompter_(prompter), progress_(std::move(progress))
{
}

ShowTransfer::~ShowTransfer() = default;

void ShowTransfer::show(const QString& text)
{
    if (progress_)
        progress_(text);
}

QString ShowTransfer::folderOf(const QString& driveText)
{
    const QString drive = QDir::cleanPath(QDir::fromNativeSeparators(driveText.trimmed()));
    const QDir dir(drive);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(kFolderName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(kFolderName);
}

void ShowTransfer::reopenMasters()
{
    try {
        dm_.openDogs();
        dm_.openOwners();
        dm_.openShowDates();
        dm_.openBreeds();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

void ShowTransfer::reopenShow(const QString& path)
{
    try {
        dm_.openShowFile(path);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

// Writing: one file from its place into the folder. False ends the transfer.
bool ShowTransfer::copyOut(const TransferFile& file, const QString& folder)
{
    if (!QFileInfo(file.place).isFile()) {
        prompter_.information(notFoundText(native(file.place)));
        return true;
    }
    show(QStringLiteral("Copying file....   ") + file.name);
    if (file.table)
        file.table->Close();
    const QString target = folder + QLatin1Char('/') + file.name;
    QString fault;
    std::optional<QString> temporary;
    if (QFileInfo::exists(target))
        fault = QStringLiteral("%1 is already there").arg(native(target));
    else
        temporary = writeTemporary(
            target, [&](const auto& sink, QString& why) { return readFileInPieces(file.place, sink, why); },
            QFileInfo(file.place).lastModified(), fault);
    if (temporary && !QFile::rename(*temporary, target)) {
        QFile::remove(*temporary);
        fault = QStringLiteral("%1 could not be put in place").arg(native(target));
    }
    if (!fault.isEmpty()) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + fault);
        return false;
    }
    return true;
}

Outcome ShowTransfer::toFolder(const QString& driveText)
{
    if (!dm_.TzDbf1.Active()) {
        prompter_.error(QStringLiteral("No show is open."));
        return Outcome::Stopped;
    }
    const QString folder = folderOf(driveText);
    // A relative or empty drive text would name a folder wherever the program was started.
    const bool absolute = QDir::isAbsolutePath(QDir::fromNativeSeparators(driveText.trimmed()));
    if (absolute && QFileInfo(folder).isDir()) {
        if (!prompter_.confirm(QStringLiteral(" This disk contains a RALLYDATA folder.\r\n All data will be DELETED.  Continue?")))
            return Outcome::Stopped;
        show(QStringLiteral("Deleting files...."));
        if (!QDir(folder).removeRecursively())
            prompter_.error(QStringLiteral("Error: ") + QStringLiteral("%1 could not be removed whole").arg(native(folder)));
    }
    if (!absolute || !createFolderLevel(folder)) {
        prompter_.error(QStringLiteral("Cannot create Special Data Folder") + native(folder));
        return Outcome::Stopped;
    }
    const TransferLog log = logOf(dm_.currentShowNumber, dm_.currentShowDate, QString::fromLatin1(kProgramVersion));
    show(QStringLiteral("Creating Special Tranfer Log File"));
    if (!saveWholeFile(QDir(folder).filePath(kLogName), logBytes(log))) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n")
                        + QStringLiteral("%1 cannot be written").arg(native(QDir(folder).filePath(kLogName))));
        return Outcome::Stopped;
    }
    const QString showPath = QFile::decodeName(dm_.TzDbf1.DbfFileName().c_str());
    bool whole = true;
    for (const TransferFile& file : transferFiles(dm_, log)) {
        if (!copyOut(file, folder)) {
            whole = false;
            break;
        }
    }
    reopenShow(showPath);
    reopenMasters();
    if (!whole)
        return Outcome::Stopped;
    prompter_.information(QStringLiteral("All Done!"));
    return Outcome::Done;
}

Outcome ShowTransfer::toArchive(const QString& archivePath)
{
    if (!dm_.TzDbf1.Active()) {
        prompter_.error(QStringLiteral("No show is open."));
        return Outcome::Stopped;
    }
    const TransferLog log = logOf(dm_.currentShowNumber, dm_.currentShowDate, QString::fromLatin1(kProgramVersion));
    const QString showPath = QFile::decodeName(dm_.TzDbf1.DbfFileName().c_str());
    ArchiveWriter archive(archivePath);
    show(QStringLiteral("Creating Special Tranfer Log File"));
    bool whole = archive.addBytes(kLogName, logBytes(log));
    // The archive reads its files when it is written at the end: every table stays closed
    // until then.
    for (const TransferFile& file : transferFiles(dm_, log)) {
        if (!whole)
            break;
        if (!QFileInfo(file.place).isFile()) {
            prompter_.information(notFoundText(native(file.place)));
            continue;
        }
        show(QStringLiteral("Copying file....   ") + file.name);
        if (file.table)
            file.table->Close();
        whole = archive.addFile(file.name, file.place);
    }
    if (whole) {
        show(QStringLiteral("Writing ") + QFileInfo(archivePath).fileName());
        whole = archive.commit();
    }
    if (!whole)
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + archive.errorText());
    reopenShow(showPath);
    reopenMasters();
    if (!whole)
        return Outcome::Stopped;
    prompter_.information(QStringLiteral("All Done!"));
    return Outcome::Done;
}

// --- Reading -------------------------------------------------------------------------------------

std::optional<TransferLog> ShowTransfer::acceptLog(const std::optional<QByteArray>& bytes, const QString& where)
{
    const auto refuse = [&](const QString& fault) {
        prompter_.error(QStringLiteral("The transfer log %1 cannot be used: %2.\r\nNothing was copied.").arg(where, fault));
        return std::nullopt;
    };
    if (!bytes)
        return refuse(QStringLiteral("it cannot be read"));
    const auto read = readLog(*bytes);
    if (const QString* fault = std::get_if<QString>(&read))
        return refuse(*fault);
    const TransferLog log = std::get<TransferLog>(read);
    const QString ours = QString::fromLatin1(kProgramVersion);
    if (log.version != ours)
        prompter_.information(QStringLiteral("The Program Versions are not the same!  \r\nYou may need to update the EXE\r\n\r\n"
                                             "Your Program Version is  ")
                              + ours + QStringLiteral("\r\n") + QStringLiteral("The datafiles were created with Version  ")
                              + log.version);
    log_ = log;
    return log;
}

std::optional<TransferLog> ShowTransfer::openFolder(const QString& driveText)
{
    source_.reset();
    const QString folder = folderOf(driveText);
    if (driveText.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        prompter_.information(QStringLiteral("The RALLYDATA folder does not exist!  Aborting"));
        return std::nullopt;
    }
    const QString logPath = fileInFolder(folder, kLogName);
    std::optional<QByteArray> bytes;
    QFile file(logPath);
    if (!file.exists()) {
        prompter_.error(QStringLiteral("%1 holds no %2: it was not written by a transfer.\r\nNothing was copied.")
                            .arg(native(folder), kLogName));
        return std::nullopt;
    }
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxLogSize + 1);
    const std::optional<TransferLog> log = acceptLog(bytes, native(logPath));
    if (log)
        source_ = std::make_unique<FolderSource>(folder);
    return log;
}

std::optional<TransferLog> ShowTransfer::openArchive(const QString& archivePath)
{
    source_.reset();
    auto reader = std::make_unique<ArchiveReader>();
    const auto refuse = [&](const QString& why) {
        prompter_.error(QStringLiteral("%1 cannot be read in: %2.\r\nNothing was copied.").arg(native(archivePath), why));
        return std::nullopt;
    };
    if (!reader->open(archivePath))
        return refuse(reader->errorText());
    QSet<QString> seen;
    QString logName;
    for (const ArchiveEntry& e : reader->entries()) {
        if (e.name.isEmpty() || e.name.contains(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\'))
            || e.name == QLatin1String(".") || e.name == QLatin1String(".."))
            return refuse(QStringLiteral("it holds \"%1\", a name with a folder in it").arg(e.name));
        if (seen.contains(e.name.toLower()))
            return refuse(QStringLiteral("it holds \"%1\" twice").arg(e.name));
        seen.insert(e.name.toLower());
        if (e.name.compare(kLogName, Qt::CaseInsensitive) == 0)
            logName = e.name;
    }
    if (logName.isEmpty())
        return refuse(QStringLiteral("it holds no %1, so it was not written by a transfer").arg(kLogName));
    if (const qint64 size = reader->entry(logName)->size; size > kMaxLogSize)
        return refuse(QStringLiteral("its %1 is %2 bytes long, too large to be a transfer log").arg(logName).arg(size));
    const std::optional<TransferLog> log = acceptLog(reader->readAll(logName, kMaxLogSize + 1),
                                                     native(archivePath) + QStringLiteral(": ") + logName);
    if (!log)
        return std::nullopt;
    QSet<QString> expected{kLogName.toLower()};
    for (const TransferFile& file : transferFiles(dm_, *log))
        expected.insert(file.name.toLower());
    for (const ArchiveEntry& e : reader->entries()) {
        if (!expected.contains(e.name.toLower()))
            return refuse(QStringLiteral("it holds \"%1\", which is not a file of this show's transfer").arg(e.name));
    }
    source_ = std::make_unique<ArchiveSource>(std::move(reader), archivePath);
    return log;
}

// Everything that would stop the copying part-way, found before the first file is replaced.
bool ShowTransfer::preflight(const std::vector<TransferFile>& files)
{
    QStringList faults;
    for (const TransferFile& file : files) {
        if (!source_->modified(file.name))
            continue;
        const QString folder = folderOfFile(file.place);
        const QString existing = existingAncestor(folder);
        if (existing.isEmpty() || !folderWritable(existing)) {
            faults << QStringLiteral("%1 cannot be written").arg(native(existing.isEmpty() ? folder : existing));
            continue;
        }
        if (!QFileInfo::exists(file.place))
            continue;
        const QString backup = backupName(file.place);
        if (QFileInfo::exists(backup)) {
            faults << QStringLiteral("Unable to create backup file.") + QStringLiteral(" %1 is left from an earlier transfer: "
                                                                                        "move or delete it first")
                                                                             .arg(native(backup));
            continue;
        }
        const bool ours = file.table && file.table->Active() && samePath(file.table->DbfFileName(), file.place);
        if (!ours && file.table && heldElsewhere(file.place))
            faults << QStringLiteral("%1 is in use by another running copy of the program").arg(native(file.place));
    }
    faults.removeDuplicates();
    if (faults.isEmpty())
        return true;
    prompter_.error(faults.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nNothing was copied."));
    return false;
}

// Reading: one file from the source to its place. False ends the transfer.
bool ShowTransfer::receiveFile(const TransferFile& file, Newer newer, std::vector<Received>& received)
{
    const std::optional<QDateTime> modified = source_->modified(file.name);
    if (!modified) {
        prompter_.information(notFoundText(source_->label(file.name)));
        return true;
    }
    show(QStringLiteral("Copying file....   ") + file.name);
    const QFileInfo target(file.place);
    if (target.exists() && modified->isValid() && modified->msecsTo(target.lastModified()) > kTimeSlackMs) {
        QChar answer = newer == Newer::Replace ? QLatin1Char('Y') : QLatin1Char('N');
        if (newer == Newer::Ask)
            answer = prompter_.message(newerText(file.name), QStringLiteral("Yes No Cancel"), Prompter::Mark::Question);
        if (answer == QLatin1Char('N')) {
            if (newer == Newer::Keep)
                show(QStringLiteral("Kept this computer's newer ") + file.name);
            return true;
        }
        if (answer != QLatin1Char('Y')) {
            prompter_.information(QStringLiteral("Aborting Transfer!"));
            return false;
        }
    }
    const QString folder = folderOfFile(file.place);
    if (!QDir().mkpath(folder)) {
        prompter_.error(QStringLiteral("Cannot create Special Data Folder") + native(folder));
        return false;
    }
    if (file.table)
        file.table->Close();
    QString fault;
    const std::optional<QString> temporary = writeTemporary(
        file.place, [&](const auto& sink, QString& why) { return source_->read(file.name, sink, why); }, *modified, fault);
    if (!temporary) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + fault + QStringLiteral("\r\n")
                        + QStringLiteral("%1 is as it was; the files before it are copied, the rest are not.").arg(native(file.place)));
        return false;
    }
    Received taken{file, QString()};
    if (target.exists()) {
        taken.backup = backupName(file.place);
        if (!QFile::rename(file.place, taken.backup)) {
            QFile::remove(*temporary);
            prompter_.error(QStringLiteral("Unable to create backup file."));
            return false;
        }
    }
    if (!QFile::rename(*temporary, file.place)) {
        QFile::remove(*temporary);
        if (!taken.backup.isEmpty())
            QFile::rename(taken.backup, file.place);
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n")
                        + QStringLiteral("%1 could not be put in place").arg(native(file.place)));
        return false;
    }
    received.push_back(taken);
    return true;
}

// A received file the program cannot use goes, and this computer's own copy comes back.
QStringList ShowTransfer::takeBackDamaged(const std::vector<Received>& received)
{
    QStringList damaged;
    for (const Received& r : received) {
        QStringList faults;
        if (r.file.table) {
            const tables::Folder kind = r.file.table == &dm_.TzDbf1 ? tables::Folder::Shows
                                        : (r.file.table == &dm_.Results || r.file.table == &dm_.ShwJudges)
                                            ? tables::Folder::Catalogue
                                            : tables::Folder::UserData;
            faults = tableFaults(r.file.place, kind);
        } else {
            const QString damage = IniFile(r.file.place).damage();
            if (!damage.isEmpty())
                faults << damage;
        }
        if (faults.isEmpty())
            continue;
        QFile::remove(r.file.place);
        if (!r.backup.isEmpty())
            QFile::rename(r.backup, r.file.place);
        damaged << r.file.name + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
    }
    return damaged;
}

Outcome ShowTransfer::receive(Newer newer)
{
    if (!source_)
        return Outcome::Stopped;
    const std::vector<TransferFile> files = transferFiles(dm_, log_);
    if (!preflight(files))
        return Outcome::Stopped;
    std::vector<Received> received;
    bool whole = true;
    for (const TransferFile& file : files) {
        if (!receiveFile(file, newer, received)) {
            whole = false;
            break;
        }
    }
    const QStringList damaged = takeBackDamaged(received);
    reopenMasters();
    source_.reset();
    if (!damaged.isEmpty()) {
        prompter_.error(QStringLiteral("These files from the disk are damaged and were not taken; this computer's own "
                                       "copies are back in place:\r\n")
                        + damaged.join(QStringLiteral("\r\n")));
        return Outcome::Stopped;
    }
    if (!whole)
        return Outcome::Stopped;
    prompter_.information(QStringLiteral("All Done!"));
    return Outcome::Done;
}

}  // namespace transfer
