#pragma once

// Windows-1252, the code page table text is kept in on disk; the program works in UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace dbf {

std::string cp1252ToUtf8(std::string_view bytes);
// nullopt when the text holds a character 1252 cannot store (or is not valid UTF-8).
std::optional<std::string> utf8ToCp1252(std::string_view utf8);
// Upper case of one 1252 byte: ASCII letters and the accented letters of the code page.
unsigned char upperCp1252(unsigned char c);

}  // namespace dbf
