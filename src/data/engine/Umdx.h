#pragma once

// Writing a dBASE IV multiple-index (.mdx) file from tags whose keys are already in order.
// The file is derived data: the engine never reads it back; it is written so that other
// xBase programs find the table's orders.

#include <string>
#include <vector>

namespace dbf {

struct MdxTag {
    std::string name;        // up to 10 characters, stored upper case
    std::string expression;  // the key expression text
    bool descending = false;
    int keyLength = 0;       // every key is exactly this many bytes (character keys)
    // Keys in the tag's order (already reversed for a descending tag), each keyLength bytes,
    // concatenated; recNos[i] is the record of key i.
    std::string keys;
    std::vector<unsigned> recNos;
};

// Writes the whole file (replacing any old one through a temporary file and a rename).
// dataFileName is the table's base name without extension; ldid its language driver byte.
// Throws DbfError when the file cannot be written. At most 47 tags.
void writeMdx(const std::string& path, const std::string& dataFileName, unsigned char ldid,
              const std::vector<MdxTag>& tags);

}  // namespace dbf
