#include "data/engine/Uplatform.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace dbf {

bool lockExclusive(std::FILE* file)
{
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    OVERLAPPED ov = {};
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &ov) != 0;
#else
    return flock(fileno(file), LOCK_EX | LOCK_NB) == 0;
#endif
}

bool syncToDisk(std::FILE* file)
{
#ifdef _WIN32
    return std::fflush(file) == 0 && syncToDisk(_fileno(file));
#else
    return std::fflush(file) == 0 && syncToDisk(fileno(file));
#endif
}

bool syncToDisk(int fileDescriptor)
{
#ifdef _WIN32
    return _commit(fileDescriptor) == 0;
#else
    return fsync(fileDescriptor) == 0;
#endif
}

}  // namespace dbf
