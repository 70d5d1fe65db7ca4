#pragma once

// The few file operations standard C++ lacks: an advisory lock that keeps a second running
// copy of the program away from a table, forcing written data and renames to the disk, and
// telling one file from another whatever its name.

#include <cstdint>
#include <cstdio>
#include <string>

namespace dbf {

// Takes an exclusive advisory lock on an open file without waiting; false when another
// holder has it. The lock goes with the file when it is closed.
bool lockExclusive(std::FILE* file);
// Pushes the file's written data to the disk; false on failure.
bool syncToDisk(std::FILE* file);
// The same for a file known by its descriptor (nothing of it is buffered here).
bool syncToDisk(int fileDescriptor);
// Pushes a folder's entries (names made, renamed or removed in it) to the disk; false on failure.
bool syncFolder(const std::string& folder);
// How many pushes to the disk (of a file or a folder) this process has asked for: what a save
// costs, for the tests and benchmarks that count it.
std::uint64_t syncCount();

// The disk and the number of a file on it: the same for as long as the file exists under any
// name, another for a file put in its place. All zero when the system cannot say.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(std::FILE* file);

}  // namespace dbf
