#include "data/engine/Uplatform.h"

#include <atomic>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {

std::atomic<std::uint64_t> syncs{0};

}  // namespace

std::uint64_t syncCount()
{
    return syncs.load();
}

bool syncToDisk(int fileDescriptor)
{
    ++syncs;
#ifdef _WIN32
    return _commit(fileDescriptor) == 0;
#else
    return fsync(fileDescriptor) == 0;
#endif
}

bool syncFolder(const std::string& folder)
{
    ++syncs;
#ifdef _WIN32
    // NTFS makes a rename durable with the file system's own log; there is no folder to sync.
    (void)folder;
    return true;
#else
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems (FUSE mounts, some network shares) keep no folder to sync and say so;
    // there is nothing more to push there.
    const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
    return close(fd) == 0 && synced;
#endif
}

FileIdentity fileIdentity(std::FILE* file)
{
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (!GetFileInformationByHandle(h, &info))
        return {};
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat st {};
    if (fstat(fileno(file), &st) != 0)
        return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
#endif
}

}  // namespace dbf
