#pragma once

// The few file operations standard C++ lacks: an advisory lock that keeps a second running
// copy of the program away from a table, and forcing written data to the disk.

#include <cstdio>

namespace dbf {

// Takes an exclusive advisory lock on an open file without waiting; false when another
// holder has it. The lock goes with the file when it is closed.
bool lockExclusive(std::FILE* file);
// Pushes the file's written data to the disk; false on failure.
bool syncToDisk(std::FILE* file);
// The same for a file known by its descriptor (nothing of it is buffered here).
bool syncToDisk(int fileDescriptor);

}  // namespace dbf
