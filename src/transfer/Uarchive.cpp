#include "transfer/Uarchive.h"

#include "data/engine/Uplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <list>
#include <utility>

namespace transfer {

namespace {

// Pieces small enough to keep memory flat for a large table, large enough to be few.
constexpr zip_int64_t kPiece = 64 * 1024;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

QString textOf(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// zip_open reports only a code; the system's errno is still the one it failed with.
QString textOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = textOf(&error);
    zip_error_fini(&error);
    return text;
}

// A name for the archive while it is written: beside the target, so the last rename stays
// within one file system, and unused, so two writers never share one.
QString unusedTempPath(const QString& path)
{
    QString candidate;
    do {
        candidate = QStringLiteral("%1.%2.part").arg(path).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                               QLatin1Char('0'));
    } while (QFileInfo::exists(candidate));
    return candidate;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct ArchiveWriter::Zip {
    zip_t* archive = nullptr;
    // Why the writer takes nothing more: it could not start, or it is finished.
    QString closedReason;
    // libzip reads added bytes only at commit; these copies keep them alive until then.
    std::list<QByteArray> held;

    ~Zip()
    {
        if (archive)
            zip_discard(archive);
    }
};

ArchiveWriter::ArchiveWriter(const QString& path) : zip_(std::make_unique<Zip>()), path_(path)
{
    tempPath_ = unusedTempPath(path);
    int code = ZIP_ER_OK;
    // Nothing is created on disk before zip_close, so an abandoned writer leaves no file.
    zip_->archive = zip_open(nativeName(tempPath_).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip_->archive)
        error_ = zip_->closedReason =
            QStringLiteral("%1 could not be written (%2)").arg(shown(path_), textOfCode(code));
}

ArchiveWriter::~ArchiveWriter() = default;

namespace {

// Adds the source under the name with deflate and the time; on failure the source is freed
// and the reason returned.
QString addEntry(zip_t* archive, const QString& archivePath, const QString& name, zip_source_t* source,
                 std::time_t modified)
{
    const QByteArray utf8 = name.toUtf8();
    // Stored as given; libzip marks the name as UTF-8 only when it is not plain ASCII.
    const zip_int64_t index = zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        zip_error_t* error = zip_get_error(archive);
        if (zip_error_code_zip(error) == ZIP_ER_EXISTS)
            return QStringLiteral("%1 already holds an entry %2").arg(shown(archivePath), name);
        return QStringLiteral("%1 could not be added to %2 (%3)").arg(name, shown(archivePath), textOf(error));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0) != 0
        || zip_file_set_mtime(archive, at, modified, 0) != 0) {
        const QString reason = QStringLiteral("%1 could not be added to %2 (%3)")
                                   .arg(name, shown(archivePath), textOf(zip_get_error(archive)));
        zip_delete(archive, at);
        return reason;
    }
    return {};
}

}  // namespace

bool ArchiveWriter::canAdd(const QString& name)
{
    if (!zip_->archive) {
        error_ = zip_->closedReason;
        return false;
    }
    if (name.isEmpty()) {
        error_ = QStringLiteral("an entry of %1 needs a name").arg(shown(path_));
        return false;
    }
    return true;
}

bool ArchiveWriter::addBytes(const QString& name, const QByteArray& bytes)
{
    if (!canAdd(name))
        return false;
    zip_->held.push_back(bytes);
    const QByteArray& kept = zip_->held.back();
    zip_source_t* source =
        zip_source_buffer(zip_->archive, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    QString reason;
    if (!source)
        reason = QStringLiteral("%1 could not be added to %2 (%3)")
                     .arg(name, shown(path_), textOf(zip_get_error(zip_->archive)));
    else
        reason = addEntry(zip_->archive, path_, name, source, std::time(nullptr));
    if (!reason.isEmpty()) {
        zip_->held.pop_back();
        error_ = reason;
        return false;
    }
    return true;
}

bool ArchiveWriter::addFile(const QString& name, const QString& sourcePath)
{
    if (!canAdd(name))
        return false;
    // libzip opens the file only at commit; a file that is missing now is named now.
    const QFileInfo info(sourcePath);
    if (!info.isFile() || !info.isReadable()) {
        error_ = QStringLiteral("%1 cannot be read, so it cannot go into %2").arg(shown(sourcePath), shown(path_));
        return false;
    }
    zip_source_t* source = zip_source_file(zip_->archive, nativeName(sourcePath).constData(), 0, -1);
    if (!source) {
        error_ = QStringLiteral("%1 cannot be read (%2)").arg(shown(sourcePath), textOf(zip_get_error(zip_->archive)));
        return false;
    }
    const QString reason =
        addEntry(zip_->archive, path_, name, source, static_cast<std::time_t>(info.lastModified().toSecsSinceEpoch()));
    if (!reason.isEmpty()) {
        error_ = reason;
        return false;
    }
    return true;
}

bool ArchiveWriter::commit()
{
    if (!zip_->archive) {
        error_ = zip_->closedReason;
        return false;
    }
    zip_t* archive = std::exchange(zip_->archive, nullptr);
    zip_->closedReason = QStringLiteral("%1 is already finished").arg(shown(path_));

    const auto fail = [this](const QString& why) {
        QFile::remove(tempPath_);
        error_ = QStringLiteral("%1 could not be written (%2)").arg(shown(path_), why);
        return false;
    };

    // libzip writes no file at all for an archive without entries, and an empty archive is
    // nothing a reader could use.
    if (zip_get_num_entries(archive, 0) <= 0) {
        zip_discard(archive);
        zip_->held.clear();
        return fail(QStringLiteral("there is nothing to put in it"));
    }
    // zip_close writes through a temporary file of its own and removes it when it fails.
    if (zip_close(archive) != 0) {
        const QString why = textOf(zip_get_error(archive));
        zip_discard(archive);
        zip_->held.clear();
        return fail(why);
    }
    zip_->held.clear();

    // Pushed to the disk before the rename, so a power cut never leaves a renamed but empty
    // archive in place of the old one.
    std::FILE* file = std::fopen(nativeName(tempPath_).constData(), "r+b");
    if (!file)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const bool synced = dbf::syncToDisk(file);
    const int syncErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!synced || !closed)
        return fail(QString::fromLocal8Bit(std::strerror(synced ? errno : syncErrno)));

    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(nativeName(tempPath_).toStdString()),
                            std::filesystem::path(nativeName(path_).toStdString()), ec);
    if (ec)
        return fail(QString::fromLocal8Bit(ec.message()));
    if (!dbf::syncFolder(nativeName(QFileInfo(path_).absolutePath()).toStdString())) {
        error_ = QStringLiteral("%1 was written, but its folder could not be pushed to the disk").arg(shown(path_));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

struct ArchiveReader::Zip {
    zip_t* archive = nullptr;
    QString path;

    ~Zip()
    {
        // Opened read-only: discarding only frees it.
        if (archive)
            zip_discard(archive);
    }
};

ArchiveReader::ArchiveReader() = default;
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::open(const QString& path)
{
    zip_.reset();
    entries_.clear();
    const QString where = shown(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        error_ = QStringLiteral("%1 does not exist").arg(where);
        return false;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("%1 is not a file").arg(where);
        return false;
    }
    // libzip would take an empty file for an archive without entries.
    if (info.size() == 0) {
        error_ = QStringLiteral("%1 is empty, not a zip archive").arg(where);
        return false;
    }

    int code = ZIP_ER_OK;
    zip_t* archive = zip_open(nativeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        switch (code) {
        case ZIP_ER_NOZIP:
            // Also what a copy cut short looks like: the directory at the end is missing.
            error_ = QStringLiteral("%1 is not a zip archive, or its end is missing").arg(where);
            break;
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_MEMORY:
            error_ = QStringLiteral("%1 cannot be read (%2)").arg(where, textOfCode(code));
            break;
        default:
            error_ = QStringLiteral("%1 is a damaged zip archive (%2)").arg(where, textOfCode(code));
            break;
        }
        return false;
    }
    auto zip = std::make_unique<Zip>();
    zip->archive = archive;
    zip->path = path;

    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<ArchiveEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error_ = QStringLiteral("%1 is a damaged zip archive (%2)").arg(where, textOf(zip_get_error(archive)));
            return false;
        }
        ArchiveEntry entry;
        // Without flags libzip hands every name over as UTF-8, converting old code-page names.
        entry.name = QString::fromUtf8(st.name);
        if (st.valid & ZIP_STAT_SIZE)
            entry.size = static_cast<qint64>(st.size);
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
        entries.push_back(std::move(entry));
    }
    zip_ = std::move(zip);
    entries_ = std::move(entries);
    return true;
}

std::optional<ArchiveEntry> ArchiveReader::entry(const QString& name) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const ArchiveEntry& e) { return e.name == name; });
    if (found == entries_.end())
        return std::nullopt;
    return *found;
}

namespace {

enum class Stream { Whole, Failed, Refused };

// What a failed read of an entry says of it: the bytes themselves are wrong, or something
// else (an unknown compression, the disk) stood in the way.
bool isDamage(int code)
{
    switch (code) {
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return true;
    default:
        return false;
    }
}

// Opens the entry by its position in the archive and hands its bytes to the sink, stopping
// after `limit` of them (negative: no limit). Reading on to the end is what lets libzip
// compare the checksum, so a damaged entry fails here rather than passing quietly.
Stream streamEntry(zip_t* archive, zip_uint64_t index, qint64 limit,
                   const std::function<bool(const char*, qint64)>& sink, QString& why, bool& damaged)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        why = textOf(zip_get_error(archive));
        damaged = isDamage(zip_error_code_zip(zip_get_error(archive)));
        return Stream::Failed;
    }
    std::vector<char> piece(static_cast<std::size_t>(kPiece));
    qint64 total = 0;
    Stream result = Stream::Whole;
    while (limit < 0 || total < limit) {
        const zip_int64_t want = limit < 0 ? kPiece : std::min<zip_int64_t>(kPiece, limit - total);
        const zip_int64_t got = zip_fread(file, piece.data(), static_cast<zip_uint64_t>(want));
        if (got < 0) {
            why = textOf(zip_file_get_error(file));
            damaged = isDamage(zip_error_code_zip(zip_file_get_error(file)));
            result = Stream::Failed;
            break;
        }
        if (got == 0)
            break;
        total += got;
        if (!sink(piece.data(), got)) {
            result = Stream::Refused;
            break;
        }
    }
    zip_fclose(file);
    return result;
}

}  // namespace

std::optional<QByteArray> ArchiveReader::readAll(const QString& name, qint64 maxSize)
{
    QByteArray bytes;
    const bool whole = extract(name, maxSize, [&](const char* data, qint64 size) {
        bytes.append(data, size);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return bytes;
}

bool ArchiveReader::extract(const QString& name, qint64 maxSize, const std::function<bool(const char* data, qint64 size)>& sink)
{
    maxSize = std::max<qint64>(maxSize, 0);
    const std::optional<ArchiveEntry> found = entry(name);
    if (zip_ && found && found->size > maxSize) {
        error_ = QStringLiteral("%1 in %2 holds %3 bytes, more than the %4 it may hold")
                     .arg(name, shown(zip_->path))
                     .arg(found->size)
                     .arg(maxSize);
        return false;
    }
    // The size in the archive's directory comes from the file itself, and inflating can give
    // far more than it says: reading one byte past it catches that without ever holding more.
    const qint64 declared = found ? found->size : 0;
    qint64 total = 0;
    bool overflow = false;
    const bool whole = read(name, declared + 1, [&](const char* data, qint64 size) {
        total += size;
        overflow = total > declared;
        return !overflow && sink(data, size);
    });
    if (overflow)
        error_ = QStringLiteral("%1 in %2 is damaged: it holds more than the %3 bytes its archive says")
                     .arg(name, shown(zip_->path))
                     .arg(declared);
    return whole;
}

bool ArchiveReader::read(const QString& name, qint64 limit, const std::function<bool(const char*, qint64)>& sink)
{
    if (!zip_) {
        error_ = QStringLiteral("no archive is open");
        return false;
    }
    const QString where = shown(zip_->path);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const ArchiveEntry& e) { return e.name == name; });
    if (found == entries_.end()) {
        error_ = QStringLiteral("%1 holds no entry %2").arg(where, name);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(found - entries_.begin());

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_->archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
        && st.encryption_method != ZIP_EM_NONE) {
        error_ = QStringLiteral("%1 in %2 is encrypted").arg(name, where);
        return false;
    }

    QString why;
    bool damaged = false;
    switch (streamEntry(zip_->archive, index, limit, sink, why, damaged)) {
    case Stream::Whole:
        return true;
    case Stream::Refused:
        error_ = QStringLiteral("%1 from %2 could not be stored").arg(name, where);
        return false;
    case Stream::Failed:
        break;
    }
    error_ = (damaged ? QStringLiteral("%1 in %2 is damaged (%3)") : QStringLiteral("%1 in %2 cannot be read (%3)"))
                 .arg(name, where, why);
    return false;
}

}  // namespace transfer
