/*
 * Gives each engine test a scratch folder that is removed with all its contents when the EngineDir
 * goes out of scope, and reads or writes whole files as raw bytes so tests can build table files
 * by hand and compare them afterwards.
 */
#pragma once

// A temporary folder for engine tests, and small helpers to build and inspect table files.

#include "data/engine/Udbf.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

class EngineDir {
public:
    EngineDir()
    {
        // The process id keeps concurrent test processes apart, and the counter keeps several
        // folders of one process apart.
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path()
                / ("quindle-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~EngineDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
