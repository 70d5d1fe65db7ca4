/*
 * Moves one show, its master tables and the settings file between this computer and a carrier,
 * which is a folder on a drive or one zip archive. transferFiles names each file and where it
 * lives here. Writing closes each table, copies it, adds a log and reopens the tables. Reading is
 * two calls. openFolder or openArchive checks the carrier and its log and keeps a Source in
 * source_ and the log in log_. receive then settles newer files and other dates, checks folders
 * and locks, stages every file through FileSwap, checks the staged copies and only then swaps them
 * in.
 */
#include "transfer/Utransfer.h"

#include "Uversion.h"
#include "data/Ucheck.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Umissing.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utables.h"
#include "data/engine/Uplatform.h"
#include "transfer/Uarchive.h"
#include "transfer/Uswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace transfer {

namespace {

// Each read while streaming takes at most 64 KiB, so a file is never held in memory whole.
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

using Sink = std::function<bool(const char*, qint64)>;
using Producer = std::function<bool(const Sink&, QString&)>;

// Makes a file that was not there (with the permissions the user's other new files get), fills
// it with the producer's bytes, stamps it with the time and pushes it to the disk. False with
// the fault, and no file left, when any of that fails.
bool writeNewFile(const QString& path, const Producer& produce, const QDateTime& modified, QString& fault)
{
    // NewOnly makes the open fail when anything is already at the path, a link included, so this
    // never writes through or over an existing file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fault = QStringLiteral("%1 cannot be written: %2").arg(native(path), file.errorString());
        return false;
    }
    const auto sink = [&file](const char* data, qint64 size) { return file.write(data, size) == size; };
    // The producer may set fault itself; the general fault below is used only when it left it
    // empty.
    bool whole = produce(sink, fault);
    // The flush comes before the time is set, so no buffered write lands later and moves the time.
    // The sync comes last, so the bytes are on the disk before any rename relies on them.
    if (whole && (!file.flush() || (modified.isValid() && !file.setFileTime(modified, QFileDevice::FileModificationTime))
                  || !dbf::syncToDisk(file.handle())))
        whole = false;
    if (!whole && fault.isEmpty())
        fault = QStringLiteral("%1 could not be written whole: %2").arg(native(path), file.errorString());
    file.close();
    // The handle is closed before removal, and a file that failed at any step is removed, so a
    // failure leaves nothing behind.
    if (!whole)
        file.remove();
    return whole;
}

// The same under an unused hidden name beside the target; that name, or nullopt with the fault.
std::optional<QString> writeTemporary(const QString& target, const Producer& produce, const QDateTime& modified,
                                      QString& fault)
{
    QString candidate;
    // The name is the target's name after a leading dot, then eight hex digits, such as
    // ".results.dbf.0a1b2c3d". A draw that matches anything present, even a link to nothing, is
    // drawn again.
    do {
        candidate = folderOfFile(target) + QStringLiteral("/.") + QFileInfo(target).fileName()
                    + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    } while (present(candidate));
    // A file that appears between the check and this write makes the NewOnly open fail instead of
    // being overwritten.
    if (!writeNewFile(candidate, produce, modified, fault))
        return std::nullopt;
    return candidate;
}

// Streams a plain file, refusing a link (which could hand over any file of this computer), a
// device or a pipe, and a file larger than maxSize (negative: any size).
bool readFileInPieces(const QString& path, qint64 maxSize, const Sink& sink, QString& fault)
{
    const QFileInfo info(path);
    // isSymLink is asked first because isFile follows links.
    if (info.isSymLink() || !info.isFile()) {
        fault = QStringLiteral("%1 is not a plain file").arg(native(path));
        return false;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        fault = QStringLiteral("%1 cannot be read: %2").arg(native(path), in.errorString());
        return false;
    }
    const auto tooLarge = [&] {
        fault = QStringLiteral("%1 holds more than the %2 bytes a file of a transfer may hold").arg(native(path)).arg(maxSize);
        return false;
    };
    // A file too large is refused before any byte is read. The running total is checked too,
    // because a file can grow while it is read: with maxSize 100, a file grown to 150 fails on the
    // piece that passes 100.
    if (maxSize >= 0 && in.size() > maxSize)
        return tooLarge();
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = in.read(piece.data(), kPiece);
        if (got < 0) {
            fault = QStringLiteral("%1 cannot be read: %2").arg(native(path), in.errorString());
            return false;
        }
        if (got == 0)
            return true;
        total += got;
        if (maxSize >= 0 && total > maxSize)
            return tooLarge();
        // A sink that fails gives false with no fault set; writeNewFile then fills in its own.
        if (!sink(piece.constData(), got))
            return false;
    }
}

// A path with every link in it resolved: the part that exists made canonical, the rest added
// as written.
QString resolved(const QString& path)
{
    // Climbs until a path exists. With only /media/stick there, /media/stick/RallyData/new gives
    // rest [RallyData, new]; the stick is made canonical and the rest added back.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString up = info.absolutePath();
        // At the root absolutePath returns the path itself, which ends the climb.
        if (up == existing)
            break;
        rest.prepend(info.fileName());
        existing = up;
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty when nothing up to the root exists; the cleaned path is kept
    // then.
    if (canonical.isEmpty())
        canonical = existing;
    return QDir::cleanPath(rest.isEmpty() ? canonical : canonical + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

bool inside(const QString& inner, const QString& outer)
{
    // The added slash keeps "/home/a/progx" from counting as inside "/home/a/prog". A path equal
    // to outer is not inside it.
    return inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

// The nearest folder of a path that exists.
QString existingAncestor(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        // Empty when the climb reaches the root without finding a folder.
        if (up == folder)
            return QString();
        folder = up;
    }
    return folder;
}

bool folderWritable(const QString& folder)
{
    // Writability is tried by making a hidden file there; QTemporaryFile removes it when the probe
    // goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.quindle-probe-XXXXXX"));
    return probe.open();
}

// Whether another running copy of the program holds the table at this path.
bool heldElsewhere(const QString& path)
{
    // A file that cannot be opened for reading counts as not held; only a refused exclusive lock
    // counts as held.
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return false;
    const bool free = dbf::lockExclusive(f);
    std::fclose(f);
    return !free;
}

bool samePath(const std::string& a, const QString& b)
{
    // An empty engine file name never matches. Both sides are made absolute, so relative and
    // absolute spellings of one path compare equal.
    return !a.empty() && QFileInfo(QFile::decodeName(a.c_str())).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Reads carrier files by name straight from the folder. A name that is not a file gives nullopt,
// which callers take as not carried.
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
        // kMaxFileSize bounds every file read from a carrier; writing one out passes -1, so this
        // computer's own files have no bound.
        return readFileInPieces(fileInFolder(folder_, name), kMaxFileSize, sink, fault);
    }

private:
    QString folder_;
};

class ArchiveSource : public Source {
public:
    // The archive keeps names as stored; this lower-cased index lets callers ask with the
    // transfer's own spelling, so "RESULTS.DBF" is found when "results.dbf" is asked for.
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
        if (reader_->extract(stored(name), kMaxFileSize, sink))
            return true;
        fault = reader_->errorText();
        return false;
    }

private:
    // An unknown name is passed on as given, so the reader reports it missing.
    QString stored(const QString& name) const { return stored_.value(name.toLower(), name); }

    std::unique_ptr<ArchiveReader> reader_;
    QString path_;
    QHash<QString, QString> stored_;
};

}  // namespace

// --- Files -------------------------------------------------------------------------------------

std::vector<TransferFile> transferFiles(Tdmod& dm, const TransferLog& log)
{
    const Folders& folders = dm.folders();
    const int number = log.number();
    // The log keeps its date with dashes. showBaseName is given the slash form, the same form
    // dm.currentShowDate has where the writing side builds this name.
    const QString showName =
        showBaseName(number, QString(log.showDate).replace(QLatin1Char('-'), QLatin1Char('/'))) + QStringLiteral(".dbf");
    QString showPlace = fileInFolder(folders.shows(), showName);
    // The open show is the one replaced, wherever it lies, when it is this very show: one of the
    // same number under another date is another file.
    const QString open = QFile::decodeName(dm.TzDbf1.DbfFileName().c_str());
    // The names are compared ignoring case, so an open show whose file differs only in case is
    // still taken as this show.
    if (dm.TzDbf1.Active() && QFileInfo(open).fileName().compare(showName, Qt::CaseInsensitive) == 0)
        showPlace = open;
    const auto master = [&](const char* name, const tables::TableDef& def, dbf::TTzDbf& table) {
        return TransferFile{QString::fromLatin1(name), fileInFolder(folders.userData(), QString::fromStdString(def.fileName)), &table,
                            folders.indexes() + QString::fromStdString(def.indexFile)};
    };
    const auto catalogue = [&](const char* name, const tables::TableDef& def, dbf::TTzDbf& table) {
        // Catalogue tables lie in the show number's own catalogue folder, and their index name
        // carries the show number before ".mdx", so each show keeps its own index.
        return TransferFile{QString::fromLatin1(name),
                            fileInFolder(folders.catalogue(number), QString::fromStdString(def.fileName)), &table,
                            folders.indexes() + QString::fromStdString(def.indexFile) + showNumberText(number)
                                + QStringLiteral(".mdx")};
    };
    // Callers pick the show's entry by the index kShowFile, so the entries must keep this order.
    // gendefs.ini has no table and no index.
    return {TransferFile{QStringLiteral("gendefs.ini"), fileInFolder(folders.program(), QStringLiteral("gendefs.ini")), nullptr, {}},
            TransferFile{showName, showPlace, &dm.TzDbf1, folders.indexes() + QFileInfo(showName).completeBaseName() + QStringLiteral(".mdx")},
            master("dogmaster2.dbf", tables::dogs(), dm.Dogs),
            master("judges2.dbf", tables::judges(), dm.Judges),
            master("owners2.dbf", tables::owners(), dm.Owners),
            master("shwdates2.dbf", tables::showDates(), dm.ShowDates),
            master("breeds.dbf", tables::breeds(), dm.Breeds),
            master("maildb2.dbf", tables::mail(), dm.Mail),
            catalogue("results.dbf", tables::results(), dm.Results),
            catalogue("shwjudge.dbf", tables::judgeAssignments(), dm.ShwJudges)};
}

namespace {

// A name a transfer writes into its folder: the log, a show table, a file of this transfer.
bool isTransferName(const std::vector<TransferFile>& files, const QString& name)
{
    // Any show table counts, not only this transfer's: "show-" with five digits, two, two and
    // four, then ".dbf", in any case. The log and the listed files also match in any case.
    static const QRegularExpression show(QStringLiteral("^show-\\d{5}-\\d\\d-\\d\\d-\\d{4}\\.dbf$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (name.compare(kLogName, Qt::CaseInsensitive) == 0 || show.match(name).hasMatch())
        return true;
    return std::any_of(files.begin(), files.end(),
                       [&](const TransferFile& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

QStringList removableDrives(const QStringList& roots)
{
    QStringList drives;
    for (const QString& root : roots) {
        const QDir dir(root);
        // Each subfolder of a root is offered as a drive, sorted by name; a root that does not
        // exist gives none.
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            drives << native(dir.filePath(entry));
    }
    return drives;
}

QStringList removableDrives()
{
    // Mount points are looked for in the user's folders under /media and /run/media, then in /mnt;
    // without USER only /mnt is searched.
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
    // Progress is optional: with no callback the messages are dropped.
    if (progress_)
        progress_(text);
}

QString ShowTransfer::folderOf(const QString& driveText)
{
    const QString drive = QDir::cleanPath(QDir::fromNativeSeparators(driveText.trimmed()));
    const QDir dir(drive);
    // A folder of the expected name in any case is used, so an existing "rallydata" is not joined
    // by a second folder. Without one, the expected name is returned although it does not exist
    // yet.
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry.compare(kFolderName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(kFolderName);
}

// A carrier shares no file with the program folder, so writing or reading it can never empty
// or replace the secretary's own files; and it is the folder or file itself, never a link that
// could lead anywhere on this computer.
QString ShowTransfer::carrierFault(const QString& carrier) const
{
    const QFileInfo info(carrier);
    // A link is refused before resolving, because resolving would follow it and judge only its
    // target.
    if (info.isSymLink())
        return QStringLiteral("%1 is a link to %2, not a folder or file of its own")
            .arg(native(carrier), native(info.symLinkTarget()));
    // Both sides are resolved, so a carrier reached through a link in a parent folder is judged by
    // where it really lies.
    const QString there = resolved(carrier);
    const QString program = resolved(dm_.folders().program());
    if (there == program)
        return QStringLiteral("%1 is this program's own folder").arg(native(carrier));
    // With the program in /home/u/show, the carrier /home/u/show/out lies inside it, and /home/u
    // holds it.
    if (inside(there, program))
        return QStringLiteral("%1 lies inside this program's folder %2").arg(native(carrier), native(program));
    if (inside(program, there))
        return QStringLiteral("%1 holds this program's folder %2").arg(native(carrier), native(program));
    return QString();
}

void ShowTransfer::reopenMasters()
{
    // One try covers all four opens: a failure is reported and the opens after it are skipped.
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

// --- Writing -------------------------------------------------------------------------------------

// What is written is the open show, whatever its file is called.
std::vector<TransferFile> ShowTransfer::sentFiles(const TransferLog& log) const
{
    std::vector<TransferFile> files = transferFiles(dm_, log);
    // The show's entry is pointed at the open table's file, so a show opened from elsewhere is the
    // one sent, under the transfer's name.
    files[kShowFile].place = QFile::decodeName(dm_.TzDbf1.DbfFileName().c_str());
    return files;
}

// Hands each file to put with its table closed; a file this computer lacks is told and passed
// over. False as soon as put is.
bool ShowTransfer::sendEach(const std::vector<TransferFile>& files, const std::function<bool(const TransferFile&)>& put)
{
    for (const TransferFile& file : files) {
        if (!QFileInfo(file.place).isFile()) {
            // A table this computer never made (no mailing list yet, a show never scored) is
            // simply not carried; one that was here and is gone is told.
            if (!file.table || !tracesOfMissingTable(dm_.folders(), file.place, file.index).isEmpty())
                prompter_.information(notFoundText(native(file.place)));
            continue;
        }
        show(QStringLiteral("Copying file....   ") + file.name);
        // Each table is closed before it is copied. toFolder and toArchive reopen all of them at
        // the end, whatever the outcome.
        if (file.table)
            file.table->Close();
        if (!put(file))
            return false;
    }
    return true;
}

// The new files, each whole on the disk under a temporary name, go into place. The old log goes
// first and the new one comes last, so a folder left part way by a failure holds no log and is
// refused by any reading. Files of a transfer's names this one does not write (another show's
// table) go; nothing else in the folder is touched.
bool ShowTransfer::putInPlace(const QString& folder, const std::vector<std::pair<QString, QString>>& written,
                              const std::vector<TransferFile>& files, QString& fault)
{
    // The names about to be renamed into place; the second removal pass leaves them alone.
    QStringList finals;
    for (const auto& [temporary, target] : written)
        finals << QFileInfo(target).fileName();
    const QDir dir(folder);
    // The folder is listed once, before any removal. The present test then skips an entry already
    // removed, such as a log of another case removed by the first pass and matched again by the
    // second.
    const QStringList entries = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    const auto removeAll = [&](const std::function<bool(const QString&)>& which) {
        for (const QString& entry : entries) {
            if (which(entry) && present(dir.filePath(entry)) && !QFile::remove(dir.filePath(entry))) {
                fault = QStringLiteral("%1 cannot be removed").arg(native(dir.filePath(entry)));
                return false;
            }
        }
        return true;
    };
    // A removal that fails stops here, before any new file is renamed into place.
    if (!removeAll([](const QString& e) { return e.compare(kLogName, Qt::CaseInsensitive) == 0; }))
        return false;
    // The same name in another case is the same file to a reader, so it goes too.
    if (!removeAll([&](const QString& e) {
            return isTransferName(files, e) && !finals.contains(e);
        }))
        return false;
    for (const auto& [temporary, target] : written) {
        std::error_code ec;
        // Each temporary lies beside its target, so this is a rename within one folder, and it
        // replaces a file already under the final name.
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            fault = QStringLiteral("%1 could not be put in place (%2)").arg(native(target), QString::fromLocal8Bit(ec.message()));
            return false;
        }
    }
    // Syncing the folder pushes the renames themselves to the disk, not only the file contents,
    // which writeNewFile already synced.
    if (!dbf::syncFolder(QFile::encodeName(folder).toStdString())) {
        fault = QStringLiteral("%1 could not be pushed to the disk").arg(native(folder));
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
    // The folder is worked out before the check below only so the error can name it.
    const QString folder = folderOf(driveText);
    // A relative or empty drive text would name a folder wherever the program was started.
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(driveText.trimmed()))) {
        prompter_.error(QStringLiteral("Cannot create Special Data Folder") + native(folder));
        return Outcome::Stopped;
    }
    if (const QString fault = carrierFault(folder); !fault.isEmpty()) {
        prompter_.error(fault + QStringLiteral(".\r\nNothing was written."));
        return Outcome::Stopped;
    }
    // Asked only when the folder already exists; declining returns with nothing written.
    if (QFileInfo(folder).isDir()
        && !prompter_.confirm(QStringLiteral(" This disk contains a RALLYDATA folder.\r\n All data will be DELETED.  Continue?")))
        return Outcome::Stopped;
    if (!createFolderLevel(folder)) {
        prompter_.error(QStringLiteral("Cannot create Special Data Folder") + native(folder));
        return Outcome::Stopped;
    }
    const TransferLog log = logOf(dm_.currentShowNumber, dm_.currentShowDate, QString::fromLatin1(kProgramVersion));
    const QString showPath = QFile::decodeName(dm_.TzDbf1.DbfFileName().c_str());
    const std::vector<TransferFile> files = sentFiles(log);
    std::vector<std::pair<QString, QString>> written;  // temporary name, final name
    QString fault;
    show(QStringLiteral("Creating Special Tranfer Log File"));
    const QByteArray logText = logBytes(log);
    // A temporary is recorded as soon as it exists, so the clean-up after the renames removes it
    // on any failure.
    const auto writeOne = [&](const QString& target, const Producer& produce, const QDateTime& modified) {
        const std::optional<QString> temporary = writeTemporary(target, produce, modified, fault);
        if (temporary)
            written.emplace_back(*temporary, target);
        return temporary.has_value();
    };
    bool whole = sendEach(files, [&](const TransferFile& file) {
        return writeOne(
            folder + QLatin1Char('/') + file.name,
            [&](const Sink& sink, QString& why) { return readFileInPieces(file.place, -1, sink, why); },
            QFileInfo(file.place).lastModified());
    });
    // The log is written after all the files, so its temporary is last in written and putInPlace
    // renames it last. An invalid QDateTime skips the stamping, so the log keeps the time it was
    // written.
    whole = whole && writeOne(folder + QLatin1Char('/') + kLogName, [&](const Sink& sink, QString&) {
        return sink(logText.constData(), logText.size());
    }, QDateTime());
    whole = whole && putInPlace(folder, written, files, fault);
    // After a successful rename the temporary name no longer exists, so this removes only
    // leftovers of a failed run.
    for (const auto& w : written)
        QFile::remove(w.first);
    // The path was taken before sendEach closed the tables, so the show reopens from where it was,
    // whatever the outcome.
    reopenShow(showPath);
    reopenMasters();
    if (!whole) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + fault);
        return Outcome::Stopped;
    }
    prompter_.information(QStringLiteral("All Done!"));
    return Outcome::Done;
}

Outcome ShowTransfer::toArchive(const QString& archivePath)
{
    if (!dm_.TzDbf1.Active()) {
        prompter_.error(QStringLiteral("No show is open."));
        return Outcome::Stopped;
    }
    if (const QString fault = carrierFault(archivePath); !fault.isEmpty()) {
        prompter_.error(fault + QStringLiteral(".\r\nNothing was written."));
        return Outcome::Stopped;
    }
    const TransferLog log = logOf(dm_.currentShowNumber, dm_.currentShowDate, QString::fromLatin1(kProgramVersion));
    const QString showPath = QFile::decodeName(dm_.TzDbf1.DbfFileName().c_str());
    ArchiveWriter archive(archivePath);
    show(QStringLiteral("Creating Special Tranfer Log File"));
    // The log is added first here: the archive is built whole at commit, so nothing half written
    // can be read as a transfer.
    bool whole = archive.addBytes(kLogName, logBytes(log));
    // The archive reads its files when it is written at the end: every table stays closed
    // until then.
    whole = whole && sendEach(sentFiles(log), [&](const TransferFile& file) { return archive.addFile(file.name, file.place); });
    // commit runs only when every file was added.
    if (whole) {
        show(QStringLiteral("Writing ") + QFileInfo(archivePath).fileName());
        whole = archive.commit();
    }
    // The error is shown before reopening, but the tables are reopened on both outcomes.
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
    // A version mismatch is only told; the log is still accepted.
    if (log.version != ours)
        prompter_.information(QStringLiteral("The Program Versions are not the same!  \r\nYou may need to update the EXE\r\n\r\n"
                                             "Your Program Version is  ")
                              + ours + QStringLiteral("\r\n") + QStringLiteral("The datafiles were created with Version  ")
                              + log.version);
    // Kept for receive, otherDates and acceptOtherDates, which read the show's number and date
    // from it.
    log_ = log;
    return log;
}

// A log naming a show the source does not hold would bring masters without their show.
std::optional<TransferLog> ShowTransfer::requireShow(const std::optional<TransferLog>& log, const QString& where)
{
    if (!log || !source_)
        return std::nullopt;
    // The show's file name is built from the log. Without that file in the source, source_ is
    // reset, so a later receive stops at once.
    const QString showName = transferFiles(dm_, *log)[kShowFile].name;
    if (source_->modified(showName))
        return log;
    source_.reset();
    prompter_.error(QStringLiteral("%1 names show %2 of %3, but holds no %4.\r\nNothing was copied.")
                        .arg(where, QString::number(log->number()), QString(log->showDate).replace(QLatin1Char('-'), QLatin1Char('/')), showName));
    return std::nullopt;
}

std::optional<TransferLog> ShowTransfer::openFolder(const QString& driveText)
{
    source_.reset();
    const QString folder = folderOf(driveText);
    // An empty text is refused here because folderOf would turn it into a folder relative to the
    // current directory.
    if (driveText.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        prompter_.information(QStringLiteral("The RALLYDATA folder does not exist!  Aborting"));
        return std::nullopt;
    }
    const auto refuse = [&](const QString& fault) {
        prompter_.error(fault + QStringLiteral(".\r\nNothing was copied."));
        return std::nullopt;
    };
    if (const QString fault = carrierFault(folder); !fault.isEmpty())
        return refuse(fault);
    // Only the files themselves are read: a link there could hand over any file of this computer.
    const QDir dir(folder);
    // An empty log is enough, since only the files' names are needed here, not their places.
    const std::vector<TransferFile> names = transferFiles(dm_, TransferLog{});
    // Two files whose names differ only in case would leave it to chance which one is read.
    QSet<QString> seen;
    // Entries that are not transfer names are ignored. Listing all kinds means a folder or link
    // under such a name is refused rather than passed over.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!isTransferName(names, entry.fileName()))
            continue;
        if (entry.isSymLink() || !entry.isFile())
            return refuse(QStringLiteral("%1 is not a plain file").arg(native(entry.filePath())));
        if (seen.contains(entry.fileName().toLower()))
            return refuse(QStringLiteral("%1 holds %2 twice, under names that differ only in case").arg(native(folder), entry.fileName()));
        seen.insert(entry.fileName().toLower());
    }
    const QString logPath = fileInFolder(folder, kLogName);
    std::optional<QByteArray> bytes;
    QFile file(logPath);
    if (!file.exists()) {
        prompter_.error(QStringLiteral("%1 holds no %2: it was not written by a transfer.\r\nNothing was copied.")
                            .arg(native(folder), kLogName));
        return std::nullopt;
    }
    // At most kMaxLogSize + 1 bytes are read, so an over-long log arrives longer than the limit
    // instead of cut to fit it. A failed open leaves bytes empty, which acceptLog refuses as
    // unreadable.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxLogSize + 1);
    const std::optional<TransferLog> log = acceptLog(bytes, native(logPath));
    // A source is kept only when the log is accepted.
    if (log)
        source_ = std::make_unique<FolderSource>(folder);
    return requireShow(log, native(folder));
}

std::optional<TransferLog> ShowTransfer::openArchive(const QString& archivePath)
{
    source_.reset();
    auto reader = std::make_unique<ArchiveReader>();
    const auto refuse = [&](const QString& why) {
        prompter_.error(QStringLiteral("%1 cannot be read in: %2.\r\nNothing was copied.").arg(native(archivePath), why));
        return std::nullopt;
    };
    if (const QString fault = carrierFault(archivePath); !fault.isEmpty()) {
        prompter_.error(fault + QStringLiteral(".\r\nNothing was copied."));
        return std::nullopt;
    }
    if (!reader->open(archivePath))
        return refuse(reader->errorText());
    QSet<QString> seen;
    QString logName;
    for (const ArchiveEntry& e : reader->entries()) {
        // An entry name must be one plain file name, so no entry can name a place outside the
        // folder its files go to.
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
    // The size recorded in the archive is checked before anything is read; the entry exists, since
    // its name came from entries.
    if (const qint64 size = reader->entry(logName)->size; size > kMaxLogSize)
        return refuse(QStringLiteral("its %1 is %2 bytes long, too large to be a transfer log").arg(logName).arg(size));
    const std::optional<TransferLog> log = acceptLog(reader->readAll(logName, kMaxLogSize),
                                                     native(archivePath) + QStringLiteral(": ") + logName);
    if (!log)
        return std::nullopt;
    // Built from the accepted log, so every entry must be the log or a file of this show's
    // transfer; another show's table, for one, is refused.
    QSet<QString> expected{kLogName.toLower()};
    for (const TransferFile& file : transferFiles(dm_, *log))
        expected.insert(file.name.toLower());
    for (const ArchiveEntry& e : reader->entries()) {
        if (!expected.contains(e.name.toLower()))
            return refuse(QStringLiteral("it holds \"%1\", which is not a file of this show's transfer").arg(e.name));
    }
    // The reader now belongs to the source; reader is empty after the move.
    source_ = std::make_unique<ArchiveSource>(std::move(reader), archivePath);
    return requireShow(log, native(archivePath));
}

// This computer's files of the carried show's number under another Day 1 date.
QStringList ShowTransfer::otherDates(const TransferFile& show) const
{
    QStringList others;
    const QDir shows(dm_.folders().shows());
    for (const QString& name : shows.entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files | QDir::System)) {
        // A file of the same show number whose name is not the carried show's own file, in any
        // case, counts as another date of that number.
        if (showNumberFromFileName(name) == log_.number() && name.compare(show.name, Qt::CaseInsensitive) != 0)
            others << shows.filePath(name);
    }
    return others;
}

// One show number holds one show: the secretary says whether the carried show takes the place
// of this computer's. Without a question to ask (the command line), the transfer is refused.
bool ShowTransfer::acceptOtherDates(const QStringList& others, Newer newer)
{
    QStringList dates;
    for (const QString& other : others)
        dates << QFileInfo(other).completeBaseName().mid(11).replace(QLatin1Char('-'), QLatin1Char('/'));
    const QString carried = QString(log_.showDate).replace(QLatin1Char('-'), QLatin1Char('/'));
    const QString both = QStringLiteral("This computer holds show %1 of %2; the transfer holds show %1 of %3.")
                             .arg(QString::number(log_.number()), dates.join(QStringLiteral(" and ")), carried);
    // With Keep or Replace nobody is asked, so two shows under one number stop the transfer
    // outright.
    if (newer != Newer::Ask) {
        prompter_.error(both + QStringLiteral("\r\nOne show number cannot hold two shows.\r\nNothing was copied."));
        return false;
    }
    // On yes, receive retires this computer's files of that number into the backup folder.
    if (prompter_.confirm(both + QStringLiteral("\r\n\r\nReplace this computer's show with the one from the transfer?  "
                                                "(This computer's show is kept in the backups.)")))
        return true;
    prompter_.information(QStringLiteral("Aborting Transfer!"));
    return false;
}

// The files to take: those the source holds, less this computer's newer ones the secretary
// keeps. False when she cancels.
bool ShowTransfer::chooseFiles(const std::vector<TransferFile>& files, Newer newer, std::vector<TransferFile>& chosen)
{
    for (const TransferFile& file : files) {
        const std::optional<QDateTime> modified = source_->modified(file.name);
        const QFileInfo target(file.place);
        if (!modified) {
            // A table neither computer has made is nothing to tell.
            if (!file.table || target.exists() || target.isSymLink())
                prompter_.information(notFoundText(source_->label(file.name)));
            continue;
        }
        // An empty table the program made here holds nothing of the secretary's: it is never newer.
        if (target.exists() && modified->isValid() && modified->msecsTo(target.lastModified()) > kTimeSlackMs
            && !isUntouchedMadeTable(file.place)) {
            // Replace answers yes and Keep answers no without asking; only Ask shows the question.
            QChar answer = newer == Newer::Replace ? QLatin1Char('Y') : QLatin1Char('N');
            if (newer == Newer::Ask)
                answer = prompter_.message(newerText(file.name), QStringLiteral("Yes No Cancel"), Prompter::Mark::Question);
            if (answer == QLatin1Char('N')) {
                if (newer == Newer::Keep)
                    show(QStringLiteral("Kept this computer's newer ") + file.name);
                continue;
            }
            // Any answer other than Y or N, Cancel included, stops the whole transfer with nothing
            // copied.
            if (answer != QLatin1Char('Y')) {
                prompter_.information(QStringLiteral("Aborting Transfer!"));
                return false;
            }
        }
        chosen.push_back(file);
    }
    return true;
}

// Everything that would stop the swap part-way, found before anything is copied.
bool ShowTransfer::preflight(const std::vector<TransferFile>& chosen, const QStringList& others)
{
    QStringList faults;
    // The program folder is tested because FileSwap stages every file inside it.
    QStringList folders{dm_.folders().program()};
    for (const TransferFile& file : chosen)
        folders << folderOfFile(file.place);
    for (const QString& other : others)
        folders << folderOfFile(other);
    for (const QString& folder : folders) {
        // A folder not made yet is tested at its nearest existing parent, where it would be made.
        const QString existing = existingAncestor(folder);
        if (existing.isEmpty() || !folderWritable(existing))
            faults << QStringLiteral("%1 cannot be written").arg(native(existing.isEmpty() ? folder : existing));
    }
    const auto held = [&](const QString& place, const dbf::TTzDbf* table) {
        // A table this program has open at that path is not tested, since this program's own hold
        // on it is not another copy's.
        const bool ours = table && table->Active() && samePath(table->DbfFileName(), place);
        if (!ours && QFileInfo::exists(place) && heldElsewhere(place))
            faults << QStringLiteral("%1 is in use by another running copy of the program").arg(native(place));
    };
    for (const TransferFile& file : chosen) {
        if (file.table)
            held(file.place, file.table);
    }
    // Other-date shows are compared with the open show table, the one table that can hold them
    // here.
    for (const QString& other : others)
        held(other, &dm_.TzDbf1);
    // Several files share a folder, so the same fault can be listed more than once.
    faults.removeDuplicates();
    if (faults.isEmpty())
        return true;
    prompter_.error(faults.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nNothing was copied."));
    return false;
}

// What keeps a staged file out: the same checks the folder check makes of a table, the settings
// file's own check. A line a damaged file.
QStringList ShowTransfer::damagedFiles(const std::vector<std::pair<TransferFile, QString>>& staged) const
{
    QStringList damaged;
    for (const auto& [file, path] : staged) {
        QStringList faults;
        if (file.table) {
            // The show table is checked as a show, results and judge assignments as catalogue
            // tables, and every other table as user data.
            const tables::Folder kind = file.table == &dm_.TzDbf1 ? tables::Folder::Shows
                                        : (file.table == &dm_.Results || file.table == &dm_.ShwJudges)
                                            ? tables::Folder::Catalogue
                                            : tables::Folder::UserData;
            faults = tableFaults(path, kind);
        } else if (const QString damage = IniFile(path).damage(); !damage.isEmpty()) {
            faults << damage;
        }
        // A damaged table can fault every record: the first few say enough.
        if (faults.size() > 5)
            faults = faults.mid(0, 5) << QStringLiteral("and %1 more faults").arg(faults.size() - 5);
        if (!faults.isEmpty())
            damaged << file.name + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
    }
    return damaged;
}

Outcome ShowTransfer::receive(Newer newer)
{
    if (!source_)
        return Outcome::Stopped;
    // A source is read in once: it is let go on every way out.
    struct LetGo {
        // The guard resets source_ on every return, so a second receive needs a new openFolder or
        // openArchive.
        std::unique_ptr<Source>& source;
        ~LetGo() { source.reset(); }
    } letGo{source_};

    // Names come from the carried log, places from this computer.
    const std::vector<TransferFile> files = transferFiles(dm_, log_);
    const QStringList others = otherDates(files[kShowFile]);
    if (!others.isEmpty() && !acceptOtherDates(others, newer))
        return Outcome::Stopped;
    std::vector<TransferFile> chosen;
    if (!chooseFiles(files, newer, chosen) || !preflight(chosen, others))
        return Outcome::Stopped;

    FileSwap swap(dm_.folders(), QStringLiteral("transfer"));
    QString fault;
    std::vector<std::pair<TransferFile, QString>> staged;
    bool whole = swap.begin(fault);
    // The loop stops at the first failure; staged is only read when every file was written.
    for (const TransferFile& file : chosen) {
        if (!whole)
            break;
        show(QStringLiteral("Copying file....   ") + file.name);
        // The returned path lies in the staging folder inside the program folder; the target
        // itself is not touched until commit.
        const QString path = swap.stage(file.place, fault);
        whole = !path.isEmpty()
                && writeNewFile(path, [&](const Sink& sink, QString& why) { return source_->read(file.name, sink, why); },
                                source_->modified(file.name).value_or(QDateTime()), fault);
        staged.emplace_back(file, path);
    }
    // Nothing in the program folder has changed yet; the staging folder goes when swap is
    // destroyed.
    if (!whole) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + fault
                        + QStringLiteral("\r\nNothing was copied."));
        return Outcome::Stopped;
    }
    show(QStringLiteral("Checking the files...."));
    // The staged copies are checked before any of this computer's files is moved.
    if (const QStringList damaged = damagedFiles(staged); !damaged.isEmpty()) {
        prompter_.error(QStringLiteral("These files from the disk are damaged, so nothing was copied:\r\n")
                        + damaged.join(QStringLiteral("\r\n")));
        return Outcome::Stopped;
    }
    for (const QString& other : others)
        swap.retire(other);
    // The data module lets go of every table about to be moved.
    for (const TransferFile& file : chosen) {
        if (file.table)
            file.table->Close();
    }
    // An open show of another date is about to be retired, so it is closed as well.
    if (dm_.TzDbf1.Active()) {
        for (const QString& other : others) {
            if (samePath(dm_.TzDbf1.DbfFileName(), other))
                dm_.TzDbf1.Close();
        }
    }
    whole = swap.commit(fault);
    // Only the masters are reopened, on either outcome; the show table is left as the swap left
    // it.
    reopenMasters();
    if (!whole) {
        prompter_.error(QStringLiteral("Could not copy file") + QStringLiteral("\r\n") + fault);
        return Outcome::Stopped;
    }
    QString done = QStringLiteral("All Done!");
    // The backup folder is named only when files were kept in it.
    if (!swap.backupFolder().isEmpty())
        done += QStringLiteral("\r\n\r\nThis computer's own copies of the files replaced are kept in\r\n")
                + native(swap.backupFolder());
    prompter_.information(done);
    return Outcome::Done;
}

}  // namespace transfer
