#pragma once

// Writing a dBASE IV multiple-index (.mdx) file from tags whose keys are already in order.
// The file is derived data: the engine never reads it back; it is written so that other
// xBase programs find the table's orders.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbf {

struct MdxTag {
    std::string name;        // up to 10 characters, stored upper case
    std::string expression;  // the key expression text
    bool descending = false;
    int keyLength = 0;       // every key is exactly this many bytes (character keys)
    // The tag holds count keys. entry(i, key) writes key i in the tag's order (already reversed
    // for a descending tag), keyLength bytes, into key and returns its record number. The
    // writer asks for each key once as it goes, and again for the last key under each node, so
    // the keys need not be held anywhere.
    std::size_t count = 0;
    std::function<unsigned(std::size_t i, char* key)> entry;
};

// Writes the whole file in one pass (replacing any old one through a temporary file and a
// rename). dataFileName is the table's base name without extension; ldid its language driver
// byte. Throws DbfError when the file cannot be written or an entry has record number 0; the
// old file is kept then. At most 47 tags.
void writeMdx(const std::string& path, const std::string& dataFileName, unsigned char ldid,
              const std::vector<MdxTag>& tags);

// The same, a tag at a time, for keys that are at hand only while their tag is being built.
// The constructor checks the tags (their entries are not needed yet) and writes the file's
// header; writeTag writes the next tag's keys; commit puts the file in place once every tag
// is in. Dropped before commit, the writer leaves the old file as it was.
class MdxWriter {
public:
    using Entry = std::function<unsigned(std::size_t i, char* key)>;

    MdxWriter(const std::string& path, const std::string& dataFileName, unsigned char ldid,
              const std::vector<MdxTag>& tags);
    ~MdxWriter();
    MdxWriter(const MdxWriter&) = delete;
    MdxWriter& operator=(const MdxWriter&) = delete;

    void writeTag(const Entry& entry);
    void commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dbf
