#pragma once

// What a power cut can leave on a disk. A Recorder watches every change the engine and the save
// helper make to the files of one folder, in order, from a starting point where every file there
// is on the disk. For any point in that run, cutAt() builds one disk the cut could leave:
//   - a file's writes up to its last push to the disk are kept; of the later ones, each 512-byte
//     sector holds what it held at some moment after that push (or before it), chosen at random,
//     so a write can be torn at any sector and later writes can be kept without earlier ones;
//     the file's size is its size at one such moment;
//   - names made, renamed and removed in a folder are kept up to its last push; each later one
//     is kept or not, at random, in the order they were made.
// A file is known by a number of the recorder's own, the same for as long as the file exists
// under any name, so a journal written for one file is never taken for another's on the rebuilt
// disk either.

#include "data/engine/Udisk.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace crash {

// A disk as a cut left it: each file's bytes and its file number, by path under the folder.
struct Disk {
    struct File {
        std::string bytes;
        std::uint64_t number = 0;
    };
    std::map<std::string, File> files;
};

class Recorder : public dbf::disk::Watcher {
public:
    // Takes every file under folder (an absolute path) as it is now as on the disk.
    explicit Recorder(std::string folder);

    void changed(const dbf::disk::Change& change) override;
    dbf::FileIdentity identify(const std::string& path, dbf::FileIdentity system) override;

    // Changes seen so far: a point of the run.
    std::size_t now() const { return log_.size(); }
    // A disk a cut after the first `point` changes could leave.
    Disk cutAt(std::size_t point, std::mt19937_64& random) const;
    // What a kill after `point` changes leaves: every change kept whole.
    Disk keptAt(std::size_t point) const;

private:
    struct Entry {
        dbf::disk::Change change;
        std::string path;  // under the folder
        std::string to;
        std::uint64_t number = 0;  // the file a Create makes or empties
    };
    std::string relative(const std::string& path) const;
    Disk build(std::size_t point, std::mt19937_64* random) const;

    std::string folder_;
    std::map<std::string, std::string> start_;        // path -> bytes, at the start
    std::map<std::string, std::uint64_t> startNumbers_;
    std::vector<Entry> log_;
    std::map<std::string, std::uint64_t> live_;        // path -> file number, as the run goes
    std::uint64_t nextNumber_ = 1;
};

// Writes a disk into an empty folder, and answers for its files' numbers while it is opened.
class DiskOnFolder : public dbf::disk::Watcher {
public:
    DiskOnFolder(const Disk& disk, std::string folder);
    void changed(const dbf::disk::Change& change) override;
    dbf::FileIdentity identify(const std::string& path, dbf::FileIdentity system) override;

private:
    std::string folder_;
    std::map<std::string, std::uint64_t> numbers_;
    std::uint64_t made_ = std::uint64_t{1} << 40;  // numbers for the files the check makes
};

}  // namespace crash
