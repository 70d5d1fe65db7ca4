// Feeds whole carried shows, made of arbitrary bytes, into a program folder: the input is a
// list of files (a name, then its bytes), laid out once as a RallyData folder and once as a zip
// archive, and each is read in with every question answered Yes. Whatever the files hold, the
// program folder afterwards is either as it was, or holds every file the transfer names exactly
// as the carrier had it; nothing may crash, and nothing outside the transfer's files may change.
//
// Input: records of [name length: 1 byte][name][data length: 3 bytes, little-endian][data].

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "transfer/Uarchive.h"
#include "transfer/Utransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <map>
#include <set>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Nobody answers: every question Yes, every dialog cancelled, every message unseen.
class YesPrompter : public Prompter {
public:
    void information(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return true; }
    QChar message(const QString&, const QString&, Mark, const QString&) override { return QLatin1Char('Y'); }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool print(PrintRequest&) override { return false; }
};

std::map<QString, QByteArray> snapshot(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // Index files are rebuilt on open and backups are where a transfer puts the old files.
        if (relative.endsWith(QLatin1String(".mdx"), Qt::CaseInsensitive) || relative.startsWith(QLatin1String("backups/")))
            continue;
        QFile f(path);
        files[relative] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
    }
}

// The program folder every run starts from: a sample show, made once.
const QString& pristine()
{
    static QTemporaryDir dir;
    static const QString home = [] {
        static int argc = 1;
        static char name[] = "fuzz_carrier";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        YesPrompter quiet;
        DemoOptions options;
        options.entries = 5;
        makeDemoFolder(dir.filePath(QStringLiteral("home")), options, quiet);
        return dir.filePath(QStringLiteral("home"));
    }();
    return home;
}

std::vector<std::pair<QString, QByteArray>> filesOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::pair<QString, QByteArray>> files;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t nameLength = data[at++];
        if (at + nameLength + 3 > size)
            break;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(nameLength));
        at += nameLength;
        const std::size_t length = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16);
        at += 3;
        const std::size_t taken = std::min(length, size - at);
        files.emplace_back(name, QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(taken)));
        at += taken;
    }
    return files;
}

void readIn(const QString& home, const std::vector<std::pair<QString, QByteArray>>& files, bool archive)
{
    QTemporaryDir carrier;
    const QString folder = carrier.filePath(QStringLiteral("RallyData"));
    const QString zip = carrier.filePath(QStringLiteral("show.zip"));
    QDir().mkpath(folder);
    transfer::ArchiveWriter writer(zip);
    for (const auto& [name, bytes] : files) {
        if (archive) {
            writer.addBytes(name, bytes);
        } else if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
                   && name != QLatin1String("..")) {
            QFile f(folder + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    }
    if (archive && !writer.commit())
        return;

    YesPrompter prompter;
    Tdmod dm(home, prompter);
    if (!dm.startUp())
        return;
    const auto started = snapshot(home);
    transfer::ShowTransfer reading(dm, prompter);
    const std::optional<transfer::TransferLog> log = archive ? reading.openArchive(zip) : reading.openFolder(carrier.path());
    const transfer::Outcome outcome = log ? reading.receive(transfer::Newer::Replace) : transfer::Outcome::Stopped;
    dm.closeShow();
    const auto after = snapshot(home);
    if (outcome == transfer::Outcome::Stopped) {
        check(after == started);
        return;
    }
    // Nothing but the transfer's own files changed (and this computer's files of the show under
    // another date, which went to the backups).
    std::set<QString> named;
    for (const transfer::TransferFile& file : transfer::transferFiles(dm, *log))
        named.insert(QDir(home).relativeFilePath(file.place));
    for (const auto& [relative, bytes] : started) {
        const bool sameShow = relative.startsWith(QLatin1String("shows/")) && showNumberFromFileName(relative) == log->number();
        if (!named.count(relative) && !sameShow)
            check(after.count(relative) == 1 && after.at(relative) == bytes);
    }
    // Every file the transfer names that the carrier holds is now the carrier's, byte for byte.
    transfer::ArchiveReader reader;
    check(!archive || reader.open(zip));
    for (const transfer::TransferFile& file : transfer::transferFiles(dm, *log)) {
        std::optional<QByteArray> carried;
        if (archive) {
            for (const transfer::ArchiveEntry& e : reader.entries()) {
                if (e.name.compare(file.name, Qt::CaseInsensitive) == 0)
                    carried = reader.readAll(e.name, transfer::kMaxFileSize);
            }
        } else if (QFile f(fileInFolder(folder, file.name)); f.open(QIODevice::ReadOnly)) {
            carried = f.readAll();
        }
        if (!carried)
            continue;
        QFile there(file.place);
        check(there.open(QIODevice::ReadOnly) && there.readAll() == *carried);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::pair<QString, QByteArray>> files = filesOf(data, size);
    for (const bool archive : {false, true}) {
        QTemporaryDir work;
        const QString home = work.filePath(QStringLiteral("home"));
        copyFolder(pristine(), home);
        readIn(home, files, archive);
    }
    return 0;
}
