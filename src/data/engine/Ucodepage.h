#pragma once

// Code pages of table text. The program keeps its tables in Windows-1252 and works in UTF-8;
// a table written elsewhere may be in a DOS code page, UTF-8 or another Windows code page, as
// its language-driver byte or a .cpg file beside it says. Code pages are numbered as Windows
// numbers them (437, 850, 1252, 65001 for UTF-8, 28591 for ISO 8859-1, ...).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

constexpr int kWindows1252 = 1252;
constexpr int kUtf8 = 65001;

std::string cp1252ToUtf8(std::string_view bytes);
// nullopt when the text holds a character 1252 cannot store (or is not valid UTF-8).
std::optional<std::string> utf8ToCp1252(std::string_view utf8);
// As utf8ToCp1252, but each character 1252 cannot store (and each byte that is not UTF-8)
// becomes '?', counted in replaced.
std::string utf8ToCp1252Replacing(std::string_view utf8, int& replaced);
// Upper case of one 1252 byte: ASCII letters and the accented letters of the code page.
unsigned char upperCp1252(unsigned char c);
// Upper case of UTF-8 text: ASCII letters, and the accented letters 1252 has when the whole
// text fits in 1252.
std::string upperUtf8(std::string_view utf8);

// The code page a language-driver byte (header byte 29) names. 0x00 names none, and such a
// table is read as Windows-1252. nullopt for an id the program does not know.
std::optional<int> codePageOfLanguageDriver(unsigned char id);
// The code page the text of a .cpg file names ("UTF-8", "65001", "ANSI 1252", "CP850", "OEM",
// "88591", ...), without regard to case or surrounding blanks; nullopt for one the program
// does not know.
std::optional<int> codePageOfCpg(std::string_view contents);
// How the secretary is told a code page: "Windows-1252", "DOS code page 437", "UTF-8", ...
std::string codePageName(int codePage);

// Text in one code page, to and from UTF-8: Windows-1252 here, the others through the C
// library's iconv. Not for use from two threads at once.
class CodePageText {
public:
    // Throws std::invalid_argument for a code page the program does not know and
    // std::runtime_error when the system cannot convert it.
    explicit CodePageText(int codePage = kWindows1252);
    CodePageText(CodePageText&&) noexcept;
    CodePageText& operator=(CodePageText&&) noexcept;
    ~CodePageText();

    int codePage() const { return codePage_; }
    // A byte (or byte sequence) the code page does not define reads as U+FFFD.
    std::string toUtf8(std::string_view bytes) const;
    // nullopt when the text holds a character the code page lacks.
    std::optional<std::string> fromUtf8(std::string_view utf8) const;

private:
    struct Iconv;
    int codePage_ = kWindows1252;
    std::unique_ptr<Iconv> iconv_;  // none for Windows-1252
};

}  // namespace dbf
