#pragma once

// The one way the engine and the save helper change files: making one, writing into it,
// cutting it to a size, pushing it to the disk, renaming and removing. Going through one place
// lets a test watch every change in order and rebuild what a power cut could leave behind.

#include "data/engine/Uplatform.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace dbf::disk {

struct Change {
    enum class Kind { Create, Write, Resize, Sync, Rename, Remove, SyncFolder };
    Kind kind = Kind::Write;
    std::string path;       // the file, or the folder of SyncFolder
    std::string to;         // Rename: the new name
    std::uint64_t at = 0;   // Write: where the bytes go; Resize: the new size
    std::string bytes;      // Write
};

// Sees every change that succeeded, after it was made, and may answer which file an open file
// is in place of the system (a rebuilt disk holds the same files under other numbers).
class Watcher {
public:
    virtual ~Watcher() = default;
    virtual void changed(const Change& change) = 0;
    virtual FileIdentity identify(const std::string& /*path*/, FileIdentity system) { return system; }
};

// Only one at a time, set around a run of one thread; null (the default) for none.
void watch(Watcher* watcher);

// An empty file under path, made or emptied; null on failure (errno says why).
std::FILE* create(const std::string& path);
// Writes bytes at the offset; false on failure.
bool put(std::FILE* file, const std::string& path, std::uint64_t at, std::string_view bytes);
// Pushes what was written to the file to the disk.
bool sync(std::FILE* file, const std::string& path);
// Cuts or extends the file to size bytes.
bool resize(std::FILE* file, const std::string& path, std::uint64_t size);
// Renames from over to; the fault, empty when done.
std::string rename(const std::string& from, const std::string& to);
// Removes the file; false when it was there and stays.
bool remove(const std::string& path);
// Pushes a folder's names (made, renamed, removed) to the disk.
bool syncFolder(const std::string& folder);
FileIdentity identify(std::FILE* file, const std::string& path);

// How many names a temporary file beside a file may take, and the nth of them (from 1):
// "x.tmp", "x.tmp2", ...
inline constexpr int kTemporaryNames = 100;
std::string temporaryName(const std::string& path, int n);

// A new file for path, written front to back into a temporary file beside it, which takes
// path's name only at commit: pushed to the disk, renamed over path, its folder pushed, so a cut
// anywhere leaves the old file or the new one. The temporary file takes the first free one of
// the temporary names: one already there (somebody else's, or one a power cut left) is never
// written over. It keeps the old file's permissions. Dropped before commit, the temporary file
// goes and the old file is as it was.
class Replacement {
public:
    explicit Replacement(const std::string& path);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Why the temporary file could not be made ("cannot be written (...)"); empty when it was.
    const std::string& fault() const { return fault_; }
    // Appends the bytes; false on failure.
    bool put(std::string_view bytes);
    // Puts the file in place: the fault, empty when done. Before the rename the old file stays
    // as it was; replaced() tells whether the new one took its name.
    std::string commit();
    bool replaced() const { return replaced_; }

private:
    std::string path_;
    std::string temp_;
    std::string fault_;
    std::FILE* file_ = nullptr;
    std::uint64_t at_ = 0;
    bool written_ = true;
    bool replaced_ = false;
};

// Writes a whole file through a Replacement; the new one is in place once this returns. The
// fault, empty when done; on a fault the old file is as it was.
std::string replaceWhole(const std::string& path, std::string_view bytes);

}  // namespace dbf::disk
