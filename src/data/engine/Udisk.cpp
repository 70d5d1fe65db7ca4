/*
 * Routes every file change the engine makes (create, write, resize, sync, rename, remove, folder
 * sync) through one set of functions, each of which reports a change that succeeded to the
 * registered Watcher after making it. The watcher pointer is one atomic shared by all of them, and
 * tell reads it again at each change. Replacement builds on these functions: it writes a temporary
 * file beside the target, then commit syncs and closes it, renames it over the target and syncs
 * the folder, in that order. replaceWhole runs that whole sequence in one call.
 */
#include "data/engine/Udisk.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace dbf::disk {

namespace {

// Read by tell and identify at every call; null means nothing is reported.
std::atomic<Watcher*> watcher{nullptr};

// A Change is built only when a watcher is set, and the written bytes are copied into it; the
// defaults fit kinds that carry no offset, bytes or new name.
void tell(Change::Kind kind, const std::string& path, std::uint64_t at = 0, std::string_view bytes = {},
          const std::string& to = {})
{
    if (Watcher* w = watcher.load())
        w->changed(Change{kind, path, to, at, std::string(bytes)});
}

std::string folderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    // A bare name such as "x.dbf" has an empty parent path, so its folder is the current one, ".".
    return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

void watch(Watcher* w)
{
    watcher.store(w);
}

std::FILE* create(const std::string& path)
{
    // Mode "wb" makes the file, or cuts an existing one to zero length.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file)
        tell(Change::Kind::Create, path);
    return file;
}

bool put(std::FILE* file, const std::string& path, std::uint64_t at, std::string_view bytes)
{
    // Written front to back, a file needs no seek: one would empty the stream's buffer.
    const bool there = std::ftell(file) == static_cast<long>(at) || std::fseek(file, static_cast<long>(at), SEEK_SET) == 0;
    // A short write counts as a failure, and only a complete write is reported.
    const bool ok = there && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (ok)
        tell(Change::Kind::Write, path, at, bytes);
    return ok;
}

bool sync(std::FILE* file, const std::string& path)
{
    const bool ok = syncToDisk(file);
    if (ok)
        tell(Change::Kind::Sync, path);
    return ok;
}

bool resize(std::FILE* file, const std::string& path, std::uint64_t size)
{
    // The stream's buffered bytes must reach the file before it is resized by path, so the new
    // size applies after them.
    if (std::fflush(file) != 0)
        return false;
    std::error_code ec;
    fs::resize_file(path, size, ec);
    if (!ec)
        tell(Change::Kind::Resize, path, size);
    return !ec;
}

std::string rename(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        return ec.message();
    tell(Change::Kind::Rename, from, 0, {}, to);
    return {};
}

bool remove(const std::string& path)
{
    std::error_code ec;
    // fs::remove gives false both for a missing file and on error; only a real removal is
    // reported, while a missing file still returns true because ec stays clear.
    const bool removed = fs::remove(path, ec);
    if (removed)
        tell(Change::Kind::Remove, path);
    return !ec;
}

bool syncFolder(const std::string& folder)
{
    const bool ok = dbf::syncFolder(folder);
    if (ok)
        tell(Change::Kind::SyncFolder, folder);
    return ok;
}

FileIdentity identify(std::FILE* file, const std::string& path)
{
    const FileIdentity system = fileIdentity(file);
    Watcher* w = watcher.load();
    return w ? w->identify(path, system) : system;
}

std::string temporaryName(const std::string& path, int n)
{
    return path + ".tmp" + (n == 1 ? std::string() : std::to_string(n));
}

Replacement::Replacement(const std::string& path) : path_(path)
{
    // Mode "x" fails with EEXIST when a name is taken, which moves on to the next name; any other
    // error stops at once with fault_ set.
    for (int n = 1; !file_ && n <= kTemporaryNames; ++n) {
        temp_ = temporaryName(path, n);
        file_ = std::fopen(temp_.c_str(), "wbx");
        if (!file_ && errno != EEXIST) {
            fault_ = std::string("cannot be written (") + std::strerror(errno) + ")";
            return;
        }
    }
    // With file_ left null, put returns false and commit returns fault_.
    if (!file_) {
        fault_ = "cannot be written (no free name for its temporary file)";
        return;
    }
    tell(Change::Kind::Create, temp_);
    // A 64 KiB full buffer, set before the first write as setvbuf requires.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    // The new file keeps the old one's permissions, as replacing it in place would.
    std::error_code ec;
    const fs::file_status old = fs::status(path, ec);
    // Permissions are copied only when the old file exists; a failure here is ignored and leaves
    // the default ones.
    if (!ec && fs::exists(old))
        fs::permissions(temp_, old.permissions(), ec);
}

Replacement::~Replacement()
{
    // commit sets file_ to null, so only an uncommitted Replacement closes and deletes its
    // temporary file.
    if (file_ != nullptr) {
        std::fclose(file_);
        remove(temp_);
    }
}

bool Replacement::put(std::string_view bytes)
{
    // Once a put fails, written_ stays false and later puts write nothing, so commit refuses the
    // file; at_ still advances.
    written_ = written_ && file_ != nullptr && disk::put(file_, temp_, at_, bytes);
    at_ += bytes.size();
    return written_;
}

std::string Replacement::commit()
{
    if (file_ == nullptr)
        return fault_;
    // The temporary file reaches the disk before the rename, so the target name never points at
    // bytes that are not yet stored.
    const bool ok = written_ && sync(file_, temp_);
    const bool closed = std::fclose(file_) == 0;
    // Cleared at once so the destructor does not close the stream again.
    file_ = nullptr;
    if (!ok || !closed) {
        remove(temp_);
        return "could not be written completely";
    }
    const std::string fault = rename(temp_, path_);
    if (!fault.empty()) {
        remove(temp_);
        return "could not be replaced (" + fault + ")";
    }
    // From here the new file holds the name, so a failed folder sync is reported with no temporary
    // file left to remove.
    replaced_ = true;
    // Until its folder is on the disk, a power cut can still bring back the old file.
    if (!syncFolder(folderOf(path_)))
        return "was replaced, but its folder could not be pushed to the disk";
    return {};
}

std::string replaceWhole(const std::string& path, std::string_view bytes)
{
    Replacement out(path);
    if (!out.fault().empty())
        return out.fault();
    out.put(bytes);
    return out.commit();
}

}  // namespace dbf::disk
