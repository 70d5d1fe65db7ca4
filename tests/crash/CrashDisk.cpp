/*
 * Rebuilds the disks that a power cut or a kill could leave behind. Recorder copies every file
 * under the folder at construction and gives each one a number. It then logs each change with its
 * path made relative to the folder. build replays the first `point` entries, tracking each file's
 * pushed bytes and unpushed writes, and each folder's unpushed name changes, and it pushes them on
 * Sync and SyncFolder. At the end it either keeps everything (keptAt) or picks at random per
 * sector, size and name change (cutAt). DiskOnFolder writes such a disk out and answers identify
 * with the recorded numbers.
 */
#include "CrashDisk.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;
using dbf::disk::Change;

namespace crash {

namespace {

constexpr std::size_t kSector = 512;
// The device half of each identity both watchers hand out, so a file's identity on the rebuilt
// disk matches the recorded one.
constexpr std::uint64_t kDevice = 0xD15C;

std::string parentOf(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's writes and size changes not yet pushed to the disk.
struct Pending {
    bool resize = false;
    std::uint64_t at = 0;  // offset, or the new size
    std::string bytes;
};

// A resize truncates or zero-pads. A write past the end zero-fills the gap: for example, "abc"
// with "XY" at offset 5 becomes "abc\0\0XY".
void apply(std::string& bytes, const Pending& p)
{
    if (p.resize) {
        bytes.resize(static_cast<std::size_t>(p.at), '\0');
        return;
    }
    const auto at = static_cast<std::size_t>(p.at);
    if (bytes.size() < at + p.bytes.size())
        bytes.resize(at + p.bytes.size(), '\0');
    bytes.replace(at, p.bytes.size(), p.bytes);
}

struct Inode {
    std::string durable;
    std::vector<Pending> pending;

    // With no generator every pending change is applied, as a kill would leave it. Resizes and
    // empty writes touch no sector and only count toward the size moment.
    std::string cut(std::mt19937_64* random) const
    {
        std::string live = durable;
        if (!random) {
            for (const Pending& p : pending)
                apply(live, p);
            return live;
        }
        if (pending.empty())
            return live;
        // For each sector the writes touch, the moment whose content it keeps: 0 is as pushed,
        // j + 1 is just after pending write j.
        std::map<std::size_t, std::vector<std::size_t>> touching;
        for (std::size_t j = 0; j < pending.size(); ++j) {
            const Pending& p = pending[j];
            if (p.resize || p.bytes.empty())
                continue;
            const auto first = static_cast<std::size_t>(p.at) / kSector;
            const auto last = (static_cast<std::size_t>(p.at) + p.bytes.size() - 1) / kSector;
            for (std::size_t s = first; s <= last; ++s)
                touching[s].push_back(j + 1);
        }
        std::map<std::size_t, std::size_t> moment;  // sector -> moment
        for (const auto& [sector, moments] : touching) {
            // The pick 0 keeps the sector as last pushed. For example, a sector hit by pending
            // writes 0 and 2 has moments {1, 3}, so the pick 0..2 keeps it as pushed, after write
            // 0, or after write 2.
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, moments.size())(*random);
            moment[sector] = pick == 0 ? 0 : moments[pick - 1];
        }
        // The size is chosen independently of the sectors, so a file can end up longer than its
        // kept data (zero-filled) or shorter (cut off).
        const std::size_t sizeMoment = std::uniform_int_distribution<std::size_t>(0, pending.size())(*random);
        std::string kept = durable;
        std::size_t size = durable.size();
        // Replays the pending changes in order and, just after change j, copies every sector whose
        // chosen moment is j + 1 from the live bytes.
        for (std::size_t j = 0; j < pending.size(); ++j) {
            apply(live, pending[j]);
            if (sizeMoment == j + 1)
                size = live.size();
            for (auto& [sector, at] : moment) {
                if (at != j + 1)
                    continue;
                const std::size_t from = sector * kSector;
                // This clips to the live length at that moment, so a sector that an earlier resize
                // shrank copies only what still exists.
                const std::size_t n = std::min(kSector, live.size() > from ? live.size() - from : 0);
                if (kept.size() < from + n)
                    kept.resize(from + n, '\0');
                kept.replace(from, n, live, from, n);
            }
        }
        kept.resize(size, '\0');
        return kept;
    }
};

}  // namespace

// Numbers the starting files from 1 in iteration order. The same numbers seed both the start and
// live maps.
Recorder::Recorder(std::string folder) : folder_(std::move(folder))
{
    for (const auto& item : fs::recursive_directory_iterator(folder_)) {
        if (!item.is_regular_file())
            continue;
        const std::string path = relative(item.path().string());
        start_[path] = readAll(item.path());
        startNumbers_[path] = nextNumber_;
        live_[path] = nextNumber_++;
    }
}

// The folder itself maps to an empty path. Anything else must start with the folder plus '/': with
// folder "/a", "/a/b/c" gives "b/c", while "/ab" throws.
std::string Recorder::relative(const std::string& path) const
{
    if (path == folder_)
        return {};
    if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0 || path[folder_.size()] != '/')
        throw std::logic_error("a change outside the watched folder: " + path);
    return path.substr(folder_.size() + 1);
}

// A Create on a name already live keeps its number, since it empties the same file. Only a Create
// of a new name takes a fresh number. A Rename of an unknown name throws from at().
void Recorder::changed(const Change& change)
{
    Entry e{change, relative(change.path), change.to.empty() ? std::string() : relative(change.to)};
    switch (change.kind) {
    case Change::Kind::Create: {
        auto [it, made] = live_.try_emplace(e.path, nextNumber_);
        if (made)
            ++nextNumber_;
        e.number = it->second;
        break;
    }
    case Change::Kind::Rename:
        live_[e.to] = live_.at(e.path);
        live_.erase(e.path);
        break;
    case Change::Kind::Remove:
        live_.erase(e.path);
        break;
    default:
        break;
    }
    log_.push_back(std::move(e));
}

dbf::FileIdentity Recorder::identify(const std::string& path, dbf::FileIdentity system)
{
    const auto it = live_.find(relative(path));
    return it == live_.end() ? system : dbf::FileIdentity{kDevice, it->second};
}

Disk Recorder::cutAt(std::size_t point, std::mt19937_64& random) const
{
    return build(point, &random);
}

Disk Recorder::keptAt(std::size_t point) const
{
    return build(point, nullptr);
}

// Tracks two name maps: `live`, what the run sees, which decides which file a write goes to; and
// `named`, what is pushed to the disk and becomes the result's file list.
Disk Recorder::build(std::size_t point, std::mt19937_64* random) const
{
    struct NameChange {
        Change::Kind kind;
        std::string path, to;
        std::uint64_t number;
    };
    std::map<std::uint64_t, Inode> inodes;
    std::map<std::string, std::uint64_t> named;  // on the disk
    std::map<std::string, std::uint64_t> live = startNumbers_;
    std::vector<NameChange> unnamed;             // not yet on the disk, in order
    // Applies one name change to a map. A rename of a name that map lacks is ignored.
    const auto rename = [](std::map<std::string, std::uint64_t>& names, const NameChange& c) {
        if (c.kind == Change::Kind::Create) {
            names[c.path] = c.number;
        } else if (c.kind == Change::Kind::Remove) {
            names.erase(c.path);
        } else if (const auto it = names.find(c.path); it != names.end()) {
            const std::uint64_t n = it->second;
            names.erase(it);
            names[c.to] = n;
        }
    };
    for (const auto& [path, bytes] : start_) {
        inodes[startNumbers_.at(path)].durable = bytes;
        named[path] = startNumbers_.at(path);
    }
    for (std::size_t i = 0; i < point && i < log_.size(); ++i) {
        const Entry& e = log_[i];
        switch (e.change.kind) {
        case Change::Kind::Create:
            // Recreating a live name becomes a pending truncation to zero on the existing file,
            // with no name change.
            if (live.count(e.path)) {
                inodes[e.number].pending.push_back({true, 0, {}});
            } else {
                live[e.path] = e.number;
                unnamed.push_back({Change::Kind::Create, e.path, {}, e.number});
            }
            break;
        case Change::Kind::Write:
            inodes[live.at(e.path)].pending.push_back({false, e.change.at, e.change.bytes});
            break;
        case Change::Kind::Resize:
            inodes[live.at(e.path)].pending.push_back({true, e.change.at, {}});
            break;
        // Pushes all of this file's pending changes into its durable bytes, so a later cut can
        // only vary what comes after.
        case Change::Kind::Sync: {
            Inode& inode = inodes[live.at(e.path)];
            for (const Pending& p : inode.pending)
                apply(inode.durable, p);
            inode.pending.clear();
            break;
        }
        case Change::Kind::Rename:
        case Change::Kind::Remove: {
            const NameChange c{e.change.kind, e.path, e.to, 0};
            rename(live, c);
            unnamed.push_back(c);
            break;
        }
        // Pushes every queued name change whose source or target lies directly in this folder. The
        // rest stay queued in their original order.
        case Change::Kind::SyncFolder: {
            std::vector<NameChange> rest;
            for (const NameChange& c : unnamed) {
                if (parentOf(c.path) == e.path || (!c.to.empty() && parentOf(c.to) == e.path))
                    rename(named, c);
                else
                    rest.push_back(c);
            }
            unnamed = std::move(rest);
            break;
        }
        }
    }
    // A kill keeps every queued name change; a cut keeps each with even odds. They are still
    // applied in order, so a later rename can find its source missing and be ignored.
    for (const NameChange& c : unnamed)
        if (!random || std::bernoulli_distribution(0.5)(*random))
            rename(named, c);
    Disk disk;
    // A pushed name whose file never got any data yields an empty file.
    for (const auto& [path, number] : named)
        disk.files[path] = {inodes[number].cut(random), number};
    return disk;
}

// Keys numbers by the full path under the new folder, because changed and identify here take those
// paths as given rather than making them relative.
DiskOnFolder::DiskOnFolder(const Disk& disk, std::string folder) : folder_(std::move(folder))
{
    for (const auto& [path, file] : disk.files) {
        const fs::path at = fs::path(folder_) / path;
        fs::create_directories(at.parent_path());
        std::ofstream(at, std::ios::binary).write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        numbers_[at.string()] = file.number;
    }
}

void DiskOnFolder::changed(const Change& change)
{
    // New names take numbers from made_, which starts at 2^40, far above the recorder's numbering.
    // Renames of names not on the rebuilt disk are ignored.
    if (change.kind == Change::Kind::Create && numbers_.try_emplace(change.path, made_).second)
        ++made_;
    else if (change.kind == Change::Kind::Rename && numbers_.count(change.path)) {
        numbers_[change.to] = numbers_[change.path];
        numbers_.erase(change.path);
    } else if (change.kind == Change::Kind::Remove)
        numbers_.erase(change.path);
}

// Unknown paths fall back to the system's own identity.
dbf::FileIdentity DiskOnFolder::identify(const std::string& path, dbf::FileIdentity system)
{
    const auto it = numbers_.find(path);
    return it == numbers_.end() ? system : dbf::FileIdentity{kDevice, it->second};
}

}  // namespace crash
