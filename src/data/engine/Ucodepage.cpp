/*
 * Converts dBASE text between stored code pages and UTF-8. Windows-1252 is converted by the
 * in-code functions here, using kHigh for bytes 0x80 to 0x9F, and never needs iconv. Other known
 * code pages go through CodePageText, which opens one iconv descriptor for each direction when it
 * is built. A table's code page can be found from the language-driver id byte or from the text of
 * a code-page file. In either case the result is a number that must appear in kCodePages before a
 * CodePageText can be built for it. Upper-casing runs through Windows-1252, so accented Latin
 * letters change along with ASCII ones.
 */
#include "data/engine/Ucodepage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include <iconv.h>

namespace dbf {

namespace {

// Code points of bytes 0x80..0x9F; 0 where 1252 has no character (those bytes are read as the
// C1 control of the same number so no byte is ever lost).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up keep their own number as the code point, so only the 32 bytes
// from 0x80 to 0x9F need the table.
char32_t codePointOf(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return kHigh[b - 0x80];
    return b;
}

// Only one- to three-byte forms are needed, because every value from codePointOf is below 0x10000.
// For example, 0xE9 becomes 0xC3 followed by 0xA9.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The inverse of codePointOf. Any byte read by cp1252ToUtf8 comes back to the same byte, including
// the five read as C1 controls.
std::optional<unsigned char> byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    }
    // The five unassigned bytes come back as the C1 controls they were read as.
    if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0)
        return static_cast<unsigned char>(cp);
    return std::nullopt;
}

}  // namespace

// Every byte has a code point, so this conversion cannot fail. ASCII bytes are copied as they are.
std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            appendUtf8(out, codePointOf(b));
    }
    return out;
}

namespace {

// The code point of the UTF-8 sequence at utf8[i] and its length; nullopt when there is none.
std::optional<std::pair<char32_t, std::size_t>> nextCodePoint(std::string_view utf8, std::size_t i)
{
    // The lead byte fixes how many continuation bytes follow. Each continuation byte must have the
    // form 10xxxxxx and adds six bits to the code point.
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80)
        return std::pair<char32_t, std::size_t>{b, 1};
    char32_t cp = 0;
    std::size_t extra = 0;
    if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return std::nullopt;
    }
    if (i + extra >= utf8.size())
        return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(utf8[i + k]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    return std::pair<char32_t, std::size_t>{cp, extra + 1};
}

// UTF-8 as 1252; with no replacement the first character 1252 lacks gives nullopt.
std::optional<std::string> encode1252(std::string_view utf8, std::optional<char> replacement, int* replaced)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto next = nextCodePoint(utf8, i);
        // An invalid UTF-8 sequence and a character that 1252 lacks are handled alike. With a
        // replacement, an invalid lead byte is skipped alone, while a valid but unmappable
        // character is skipped whole.
        const auto byte = next ? byteOf(next->first) : std::nullopt;
        if (byte) {
            out += static_cast<char>(*byte);
            i += next->second;
            continue;
        }
        if (!replacement)
            return std::nullopt;
        out += *replacement;
        // The caller's counter is increased, not reset, so it adds up across calls.
        ++*replaced;
        i += next ? next->second : 1;
    }
    return out;
}

}  // namespace

std::optional<std::string> utf8ToCp1252(std::string_view utf8)
{
    return encode1252(utf8, std::nullopt, nullptr);
}

std::string utf8ToCp1252Replacing(std::string_view utf8, int& replaced)
{
    // The dereference holds because, with a replacement given, encode1252 never returns nullopt.
    return *encode1252(utf8, '?', &replaced);
}

unsigned char upperCp1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // Lower-case letters from 0xE0 to 0xFE move down by 0x20. 0xF7 is left alone, since it has no
    // letter partner at 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
    }
}

std::string upperUtf8(std::string_view utf8)
{
    std::string out(utf8);
    // ASCII-only text skips the round trip. When the text holds a character 1252 lacks, it falls
    // through and only ASCII letters change; multi-byte sequences are left untouched, since their
    // bytes are never between 'a' and 'z'.
    const bool ascii = std::all_of(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        if (auto bytes = utf8ToCp1252(utf8)) {
            for (char& c : *bytes)
                c = static_cast<char>(upperCp1252(static_cast<unsigned char>(c)));
            return cp1252ToUtf8(*bytes);
        }
    }
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    return out;
}

// --- Other code pages --------------------------------------------------------------------------

namespace {

struct KnownCodePage {
    int number;
    const char* iconvName;
    const char* name;
};

// number is the key used for lookups, iconvName is passed to iconv_open, and name is used in
// messages. Only the numbers listed here are accepted anywhere in this file.
constexpr KnownCodePage kCodePages[] = {
    {437, "CP437", "DOS code page 437"},
    {737, "CP737", "DOS code page 737"},
    {850, "CP850", "DOS code page 850"},
    {852, "CP852", "DOS code page 852"},
    {857, "CP857", "DOS code page 857"},
    {860, "CP860", "DOS code page 860"},
    {861, "CP861", "DOS code page 861"},
    {863, "CP863", "DOS code page 863"},
    {865, "CP865", "DOS code page 865"},
    {866, "CP866", "DOS code page 866"},
    {874, "CP874", "Windows code page 874"},
    {932, "CP932", "Windows code page 932"},
    {936, "CP936", "Windows code page 936"},
    {949, "CP949", "Windows code page 949"},
    {950, "CP950", "Windows code page 950"},
    {1250, "CP1250", "Windows-1250"},
    {1251, "CP1251", "Windows-1251"},
    {1252, "CP1252", "Windows-1252"},
    {1253, "CP1253", "Windows-1253"},
    {1254, "CP1254", "Windows-1254"},
    {1255, "CP1255", "Windows-1255"},
    {1256, "CP1256", "Windows-1256"},
    {1257, "CP1257", "Windows-1257"},
    {1258, "CP1258", "Windows-1258"},
    {10000, "MACINTOSH", "Mac Roman"},
    {10007, "MAC-CYRILLIC", "Mac Cyrillic"},
    {10029, "MAC-CENTRALEUROPE", "Mac Central European"},
    {20866, "KOI8-R", "KOI8-R"},
    {28591, "ISO-8859-1", "ISO 8859-1"},
    {28592, "ISO-8859-2", "ISO 8859-2"},
    {28593, "ISO-8859-3", "ISO 8859-3"},
    {28594, "ISO-8859-4", "ISO 8859-4"},
    {28595, "ISO-8859-5", "ISO 8859-5"},
    {28596, "ISO-8859-6", "ISO 8859-6"},
    {28597, "ISO-8859-7", "ISO 8859-7"},
    {28598, "ISO-8859-8", "ISO 8859-8"},
    {28599, "ISO-8859-9", "ISO 8859-9"},
    {28603, "ISO-8859-13", "ISO 8859-13"},
    {28605, "ISO-8859-15", "ISO 8859-15"},
    {65001, "UTF-8", "UTF-8"},
};

const KnownCodePage* known(int number)
{
    const auto it = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                 [number](const KnownCodePage& k) { return k.number == number; });
    return it == std::end(kCodePages) ? nullptr : it;
}

// The language-driver ids of dBASE, FoxPro and the Borland engine, as their published tables
// give them.
constexpr std::pair<unsigned char, int> kLanguageDrivers[] = {
    {0x00, 1252},  {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},
    {0x0A, 850},   {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},
    {0x12, 850},   {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},  {0x18, 437},
    {0x19, 437},   {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},  {0x22, 852},
    {0x23, 852},   {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},  {0x4D, 936},
    {0x4E, 949},   {0x4F, 950},  {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252}, {0x64, 852},
    {0x65, 866},   {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x78, 950},  {0x79, 949},
    {0x7A, 936},   {0x7B, 932},  {0x7C, 874},  {0x7D, 1255}, {0x7E, 1256},  {0x96, 10007}, {0x97, 10029},
    {0xC8, 1250},  {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

std::optional<int> digitsValue(std::string_view s)
{
    // At most six digits, so the value never exceeds 999999 and fits in an int. An empty string,
    // or one with any non-digit, gives nullopt.
    if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : s)
        value = value * 10 + (c - '0');
    return value;
}

void skipSeparator(std::string_view& s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '_' || s.front() == ' '))
        s.remove_prefix(1);
}

// "ISO-8859-1", "ISO8859-1", "8859-1" and "88591" (as ArcGIS writes it).
std::optional<int> isoPart(std::string_view s)
{
    if (startsWith(s, "ISO")) {
        s.remove_prefix(3);
        skipSeparator(s);
    }
    if (!startsWith(s, "8859"))
        return std::nullopt;
    s.remove_prefix(4);
    skipSeparator(s);
    const auto part = digitsValue(s);
    // "ISO-8859-15" gives 28605 and "88591" gives 28591. Parts 1 to 15 pass here; codePageOfCpg
    // later drops any part whose number is not in kCodePages, such as 10.
    if (!part || *part < 1 || *part > 15)
        return std::nullopt;
    return 28590 + *part;
}

}  // namespace

std::optional<int> codePageOfLanguageDriver(unsigned char id)
{
    for (const auto& [ldid, codePage] : kLanguageDrivers) {
        if (ldid == id)
            return codePage;
    }
    return std::nullopt;
}

std::optional<int> codePageOfCpg(std::string_view contents)
{
    // A leading three-byte mark is dropped before blanks, including NULs, are trimmed from both
    // ends.
    if (startsWith(contents, "\xEF\xBB\xBF"))
        contents.remove_prefix(3);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!contents.empty() && blank(contents.front()))
        contents.remove_prefix(1);
    while (!contents.empty() && blank(contents.back()))
        contents.remove_suffix(1);
    std::string text(contents);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"UTF-8", kUtf8}, {"UTF8", kUtf8},     {"OEM", 437},       {"ANSI", 1252},     {"LATIN1", 28591},
        {"KOI8-R", 20866}, {"KOI8R", 20866}, {"SJIS", 932},      {"SHIFT_JIS", 932}, {"SHIFT-JIS", 932},
        {"GBK", 936},      {"GB2312", 936},  {"BIG5", 950},
    };
    // Exact names are tried before prefixes are stripped. Without that order, "ANSI" would lose
    // its whole text to the prefix and read as no number.
    for (const auto& [name, codePage] : kNames) {
        if (text == name)
            return codePage;
    }
    std::optional<int> number = isoPart(text);
    if (!number) {
        std::string_view rest = text;
        // Only the first matching prefix is removed, followed by one optional separator. "ANSI
        // 1251" gives 1251 and "WINDOWS-1250" gives 1250.
        for (const std::string_view prefix : {"ANSI", "OEM", "WINDOWS", "CP", "IBM", "MS"}) {
            if (startsWith(rest, prefix)) {
                rest.remove_prefix(prefix.size());
                skipSeparator(rest);
                break;
            }
        }
        number = digitsValue(rest);
    }
    // The number must be one listed in kCodePages, so "CP999" gives nullopt.
    if (number && known(*number))
        return number;
    return std::nullopt;
}

std::string codePageName(int codePage)
{
    const KnownCodePage* k = known(codePage);
    return k ? k->name : "code page " + std::to_string(codePage);
}

// Owns the two descriptors and closes both when destroyed. Copying is deleted, so a descriptor is
// never closed twice.
struct CodePageText::Iconv {
    iconv_t toUtf8;
    iconv_t fromUtf8;

    Iconv(iconv_t to, iconv_t from) : toUtf8(to), fromUtf8(from) {}
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    ~Iconv()
    {
        iconv_close(toUtf8);
        iconv_close(fromUtf8);
    }
};

namespace {

// iconv_open returns (iconv_t)-1 when it cannot open a conversion.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Runs a conversion over the whole input. A sequence the source cannot be read as is passed
// over as one byte and marked with bad (nullopt when bad is empty: the conversion fails).
std::optional<std::string> convert(iconv_t cd, std::string_view input, std::string_view bad)
{
    // Resets the descriptor's shift state before the run, because the same descriptor is used
    // again by later calls.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[512];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
        // errno is saved straight after the call, before out.append can change it.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        // E2BIG only means the 512-byte buffer is full. Its contents have just been appended, so
        // the loop carries on with the rest of the input.
        if (done != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        if (bad.empty())
            return std::nullopt;
        out += bad;
        if (error == EINVAL)  // a sequence cut off at the end
            break;
        // After an unreadable sequence, one byte is passed over and the shift state is reset
        // before the next attempt.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

CodePageText::CodePageText(int codePage) : codePage_(codePage)
{
    const KnownCodePage* k = known(codePage);
    if (!k)
        throw std::invalid_argument("code page " + std::to_string(codePage) + " is not one the program knows");
    // For 1252, iconv_ stays empty, and toUtf8 and fromUtf8 use the in-code table.
    if (codePage == kWindows1252)
        return;
    const iconv_t to = iconv_open("UTF-8", k->iconvName);
    const iconv_t from = to == kNoIconv ? kNoIconv : iconv_open(k->iconvName, "UTF-8");
    if (from == kNoIconv) {
        // If the second open fails, the first descriptor is closed here, because no Iconv owns it
        // yet.
        if (to != kNoIconv)
            iconv_close(to);
        throw std::runtime_error("this system cannot convert text of " + codePageName(codePage));
    }
    iconv_ = std::make_unique<Iconv>(to, from);
}

CodePageText::CodePageText(CodePageText&&) noexcept = default;
CodePageText& CodePageText::operator=(CodePageText&&) noexcept = default;
CodePageText::~CodePageText() = default;

std::string CodePageText::toUtf8(std::string_view bytes) const
{
    if (!iconv_)
        return cp1252ToUtf8(bytes);
    // The marker stands in for every unreadable byte, so convert always returns a string and the
    // dereference holds.
    return *convert(iconv_->toUtf8, bytes, "\xEF\xBF\xBD");
}

std::optional<std::string> CodePageText::fromUtf8(std::string_view utf8) const
{
    if (!iconv_)
        return utf8ToCp1252(utf8);
    // An empty marker makes the first character the code page lacks end the conversion with
    // nullopt.
    return convert(iconv_->fromUtf8, utf8, {});
}

}  // namespace dbf
