#pragma once

// A zip archive of flat files, read and written through libzip: the one-file form of a show
// carried to another computer. The archive knows nothing of which names belong in it; the
// transfer rules decide that from the entry list.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace transfer {

struct ArchiveEntry {
    QString name;        // as stored, UTF-8 decoded; may hold "/" (the caller refuses such names)
    qint64 size = 0;     // uncompressed
    QDateTime modified;  // as stored (two-second steps in the zip's own time field)
};

// Writes a new archive. Nothing appears at the path until commit() has written the whole
// archive beside it, pushed it to the disk and renamed it into place; an archive already at
// the path stays as it was until then. Destroying an uncommitted writer leaves no file.
class ArchiveWriter {
public:
    explicit ArchiveWriter(const QString& path);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // An entry holding these bytes, stamped with the current time.
    bool addBytes(const QString& name, const QByteArray& bytes);
    // An entry holding a file's bytes, stamped with the file's last-modified time. The file is
    // read by commit(): it must stay as it is until then.
    bool addFile(const QString& name, const QString& sourcePath);
    // False (and no file written) when the archive cannot be written whole.
    bool commit();
    // Why the last call failed.
    QString errorText() const { return error_; }

private:
    // False, with the reason kept, once the archive is closed or for an entry without a name.
    bool canAdd(const QString& name);

    struct Zip;
    std::unique_ptr<Zip> zip_;
    QString path_;
    QString tempPath_;
    QString error_;
};

// Reads an archive.
class ArchiveReader {
public:
    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // False with errorText for a missing file, a file that is not a zip archive or a damaged
    // one. The entries are listed in the archive's order.
    bool open(const QString& path);
    const std::vector<ArchiveEntry>& entries() const { return entries_; }
    std::optional<ArchiveEntry> entry(const QString& name) const;
    // The whole entry, when it holds at most maxSize bytes; nullopt (errorText) otherwise.
    std::optional<QByteArray> readAll(const QString& name, qint64 maxSize);
    // Streams the entry's bytes to the sink in pieces; false (errorText) when the entry is
    // missing, encrypted, damaged (its checksum disagrees), larger than maxSize or than the
    // size the archive gives it (checked while inflating), or the sink answers false.
    bool extract(const QString& name, qint64 maxSize, const std::function<bool(const char* data, qint64 size)>& sink);
    QString errorText() const { return error_; }

private:
    // Streams at most `limit` bytes of the entry (negative: all of them).
    bool read(const QString& name, qint64 limit, const std::function<bool(const char*, qint64)>& sink);

    struct Zip;
    std::unique_ptr<Zip> zip_;
    std::vector<ArchiveEntry> entries_;
    QString error_;
};

}  // namespace transfer
