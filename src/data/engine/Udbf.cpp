#include "data/engine/Udbf.h"

#include "data/engine/Ucodepage.h"
#include "data/engine/Udisk.h"
#include "data/engine/Ukeyexpr.h"
#include "data/engine/Umdx.h"
#include "data/engine/Uplatform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <utility>

namespace fs = std::filesystem;

namespace dbf {

namespace {

constexpr unsigned char kLanguageDriver1252 = 0x03;
constexpr char kEndMark = 0x1A;
constexpr std::size_t kMaxFindLength = 100;

std::string fileLabel(const std::string& path)
{
    return fs::path(path).filename().string();
}

[[noreturn]] void fail(const std::string& path, const std::string& what)
{
    throw DbfError(fileLabel(path), what);
}

unsigned u16(const std::string& b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

unsigned u32(const std::string& b, std::size_t at)
{
    return u16(b, at) | (u16(b, at + 2) << 16);
}

void put16(std::string& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::size_t at, unsigned v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

std::uint64_t u64(const std::string& b, std::size_t at)
{
    return u32(b, at) | (static_cast<std::uint64_t>(u32(b, at + 4)) << 32);
}

void put64(std::string& b, std::size_t at, std::uint64_t v)
{
    put32(b, at, static_cast<unsigned>(v & 0xFFFFFFFFU));
    put32(b, at + 4, static_cast<unsigned>(v >> 32));
}

void stampToday(std::string& header)
{
    const auto today = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    header[1] = static_cast<char>(static_cast<int>(today.year()) - 1900);
    header[2] = static_cast<char>(static_cast<unsigned>(today.month()));
    header[3] = static_cast<char>(static_cast<unsigned>(today.day()));
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// A stored number, read strictly: nothing but blanks around one decimal number.
std::optional<double> parseNumber(std::string_view raw)
{
    std::string_view s = trimmed(raw);
    if (s.empty())
        return 0.0;
    if (s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

bool validDate(std::string_view s)
{
    if (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int y = std::stoi(std::string(s.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))));
    const unsigned d = static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))));
    return std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)).ok();
}

bool blankText(std::string_view s)
{
    return trimmed(s).empty();
}

bool trueMark(char c)
{
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// The bytes a value takes in a field, or an error text.
struct Formatted {
    std::string bytes;
    std::string error;
};

Formatted formatNumber(const dbf::Field& f, double value)
{
    std::string s = dbaseStr(value, f.length, f.decimals);
    const bool fits = s.find('*') == std::string::npos
                      && (f.decimals == 0 || s[static_cast<std::size_t>(f.length - f.decimals - 1)] == '.');
    if (!fits)
        return {{}, "the number does not fit in field " + f.name};
    return {s, {}};
}

// Text (Windows-1252) as the bytes of a field of any type.
Formatted formatText(const dbf::Field& f, std::string_view text)
{
    const auto width = static_cast<std::size_t>(f.length);
    switch (f.type) {
    case 'N':
    case 'F': {
        if (blankText(text))
            return {std::string(width, ' '), {}};
        const auto value = parseNumber(text);
        if (!value)
            return {{}, "\"" + cp1252ToUtf8(trimmed(text)) + "\" is not a number for field " + f.name};
        return formatNumber(f, *value);
    }
    case 'D': {
        if (blankText(text))
            return {std::string(width, ' '), {}};
        if (!validDate(trimmed(text)))
            return {{}, "\"" + cp1252ToUtf8(trimmed(text)) + "\" is not a date for field " + f.name};
        return {std::string(trimmed(text)), {}};
    }
    case 'L': {
        const std::string_view t = trimmed(text);
        return {!t.empty() && trueMark(t.front()) ? "T" : "F", {}};
    }
    default: {
        std::string s(text.substr(0, std::min(width, text.size())));
        s.resize(width, ' ');
        return {s, {}};
    }
    }
}

bool knownType(char t)
{
    return t == 'C' || t == 'N' || t == 'F' || t == 'D' || t == 'L' || t == 'M';
}

std::string readWholeFile(const std::string& path, std::FILE* file)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        fail(path, "cannot be read (" + ec.message() + ")");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        fail(path, "cannot be read");
    return bytes;
}

// Reads and checks the header of a table file; bytes holds the file from its start, at least
// up to the end of the header. The header length must be where the field descriptors end
// (some writers pad it with NULs): anything else would read every record out of line.
TableStructure parseStructure(const std::string& path, const std::string& bytes, const CodePageText& text)
{
    if (bytes.size() < 33)
        fail(path, "is too short to be a dBASE table (" + std::to_string(bytes.size()) + " bytes)");
    const auto version = static_cast<unsigned char>(bytes[0]);
    if (version != 0x03 && version != 0x83 && version != 0x8B) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", version);
        fail(path, std::string("is not a dBASE III or IV table (version byte ") + hex + ")");
    }
    const std::size_t headerLen = u16(bytes, 8);
    const std::size_t recLen = u16(bytes, 10);
    if (headerLen > bytes.size())
        fail(path, "is too short for its own header (" + std::to_string(headerLen) + " bytes)");

    std::vector<dbf::Field> fields;
    std::size_t at = 32;
    int offset = 1;
    while (at < headerLen && bytes[at] != 0x0D) {
        if (at + 32 > headerLen)
            fail(path, "has a header length of " + std::to_string(headerLen)
                           + " bytes, which does not hold whole field descriptors");
        dbf::Field f;
        const char* nameStart = bytes.data() + at;
        f.name = upperUtf8(text.toUtf8(std::string_view(nameStart, strnlen(nameStart, 11))));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[at + 11])));
        f.length = static_cast<unsigned char>(bytes[at + 16]);
        f.decimals = static_cast<unsigned char>(bytes[at + 17]);
        f.offset = offset;
        const std::string which = "field " + std::to_string(fields.size() + 1) + " (" + f.name + ")";
        if (!knownType(f.type))
            fail(path, which + " has type '" + std::string(1, bytes[at + 11]) + "', which dBASE IV does not define");
        if (f.length == 0 || (f.type == 'D' && f.length != 8) || (f.type == 'L' && f.length != 1))
            fail(path, which + " has an impossible width of " + std::to_string(f.length));
        if ((f.type == 'N' || f.type == 'F') && f.decimals >= f.length && f.decimals > 0)
            fail(path, which + " has " + std::to_string(f.decimals) + " decimals, which its width of "
                           + std::to_string(f.length) + " cannot hold");
        if (f.name.empty())
            fail(path, which + " has no name");
        offset += f.length;
        fields.push_back(f);
        at += 32;
    }
    if (at >= headerLen)
        fail(path, "has no end mark after its field descriptors (header length " + std::to_string(headerLen) + ")");
    if (fields.empty())
        fail(path, "has no fields");
    if (std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1), bytes.begin() + static_cast<std::ptrdiff_t>(headerLen),
                    [](char c) { return c != '\0'; }))
        fail(path, "has a header length of " + std::to_string(headerLen) + " bytes, but its " + std::to_string(fields.size())
                       + " field descriptors end at byte " + std::to_string(at + 1)
                       + "; its records would be read out of line");
    if (static_cast<std::size_t>(offset) != recLen)
        fail(path, "has a record length of " + std::to_string(recLen) + " bytes, but its fields add up to "
                       + std::to_string(offset));
    return {std::move(fields), static_cast<int>(headerLen), static_cast<int>(recLen), u32(bytes, 4), text.codePage()};
}

// A control byte in a text (trailing NULs, which some writers pad with, aside).
std::string controlByteFault(std::string_view raw)
{
    const std::string_view text = raw.substr(0, raw.find_last_not_of(std::string_view("\0 ", 2)) + 1);
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
            return std::string("holds the control byte ") + hex;
        }
    }
    return {};
}

// A raw value as UTF-8 with each control byte shown as <NN>, so a report never carries one.
// (No code page uses a byte below 0x20 inside a character.)
std::string printable(std::string_view raw, const CodePageText& codePage)
{
    std::string text;
    for (const char c : raw) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", static_cast<unsigned char>(c));
            text += hex;
        } else {
            text += c;
        }
    }
    return codePage.toUtf8(text);
}

std::string lowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    }
    return s;
}

// The file of this name in dir, found without regard to case as on the systems tables come
// from (the name exactly as given first).
std::optional<fs::path> fileIgnoringCase(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(dir / name, ec))
        return dir / name;
    const std::string wanted = lowerAscii(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (lowerAscii(it->path().filename().string()) == wanted)
            return it->path();
    }
    return std::nullopt;
}

fs::path folderOf(const std::string& path)
{
    const fs::path p(path);
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

struct FoundCodePage {
    int codePage = kWindows1252;
    std::string cpgFile;             // "" when there is none
    std::vector<std::string> notes;  // what could not be used, for the open report
};

// A .cpg file beside the table names its code page; without one (or with one that names none
// the program knows) the language-driver byte does.
FoundCodePage findCodePage(const std::string& path, unsigned char languageDriver)
{
    FoundCodePage found;
    std::string cpgFault;
    if (const auto cpg = fileIgnoringCase(folderOf(path), fs::path(path).stem().string() + ".cpg")) {
        found.cpgFile = cpg->string();
        std::string text(256, '\0');
        std::FILE* in = std::fopen(found.cpgFile.c_str(), "rb");
        if (!in) {
            cpgFault = std::string("cannot be read (") + std::strerror(errno) + ")";
        } else {
            text.resize(std::fread(text.data(), 1, text.size(), in));
            const bool readFailed = std::ferror(in) != 0;
            std::fclose(in);
            if (readFailed) {
                cpgFault = "cannot be read";
            } else if (const auto named = codePageOfCpg(text)) {
                found.codePage = *named;
                return found;
            } else {
                cpgFault = "says \"" + printable(trimmed(text).substr(0, 40), CodePageText())
                           + "\", which is no code page the program knows";
            }
        }
    }
    const std::optional<int> byByte = codePageOfLanguageDriver(languageDriver);
    found.codePage = byByte.value_or(kWindows1252);
    if (!cpgFault.empty())
        found.notes.push_back("its code page file " + fs::path(found.cpgFile).filename().string() + " " + cpgFault
                              + "; its text is read in " + codePageName(found.codePage)
                              + (byByte ? ", as its header says" : ""));
    if (!byByte) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", languageDriver);
        found.notes.push_back(std::string("its language driver byte ") + hex
                              + " names no code page the program knows; its text is read as Windows-1252");
    }
    return found;
}

CodePageText textOf(const std::string& path, int codePage)
{
    try {
        return CodePageText(codePage);
    } catch (const std::exception&) {
        fail(path, "is in " + codePageName(codePage) + ", which this system cannot convert");
    }
}

unsigned char languageDriverOf(const std::string& header)
{
    return header.size() > 29 ? static_cast<unsigned char>(header[29]) : 0;
}

// Writes a whole file through a temporary file renamed over path: the old file stays whole until
// the new one is on the disk.
void replaceWhole(const std::string& path, const std::string& bytes)
{
    const std::string fault = disk::replaceWhole(path, bytes);
    if (!fault.empty())
        fail(path, fault);
}

}  // namespace

TableStructure readStructure(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        fail(path, std::string("cannot be opened (") + std::strerror(errno) + ")");
    std::string bytes(32, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    if (bytes.size() == 32) {
        bytes.resize(std::max<std::size_t>(32, u16(bytes, 8)));
        bytes.resize(32 + std::fread(bytes.data() + 32, 1, bytes.size() - 32, file));
    }
    std::fclose(file);
    return parseStructure(path, bytes, textOf(path, findCodePage(path, languageDriverOf(bytes)).codePage));
}

// --- Tags ------------------------------------------------------------------------------------

namespace {

// Eight bytes of a key, big-endian, and the key's record: what a tag's build sorts.
struct HeadRec {
    std::uint32_t high, low, rec;
    std::uint64_t head() const { return (std::uint64_t{high} << 32) | low; }
};

// Sorts items by head; items with equal heads keep the order they came in. Many items are
// sorted a byte at a time from the last (stable counting sorts into spare and back), which
// takes time in step with their number and reads and writes memory front to back; bytes that
// every head shares are passed over. A few items are sorted by comparison.
void sortByHead(std::vector<HeadRec>& items, std::vector<HeadRec>& spare)
{
    constexpr std::size_t kCountingFrom = 512;
    const std::size_t n = items.size();
    if (n < kCountingFrom) {
        std::stable_sort(items.begin(), items.end(),
                         [](const HeadRec& a, const HeadRec& b) { return a.head() < b.head(); });
        return;
    }
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const HeadRec& item : items) {
        const std::uint64_t head = item.head();
        for (std::size_t byte = 0; byte < 8; ++byte)
            ++counts[byte][(head >> (8 * byte)) & 0xFFU];
    }
    spare.resize(n);
    for (std::size_t byte = 0; byte < 8; ++byte) {
        std::array<std::size_t, 256>& next = counts[byte];
        if (next[(items.front().head() >> (8 * byte)) & 0xFFU] == n)
            continue;
        std::size_t at = 0;
        for (std::size_t& count : next)
            at += std::exchange(count, at);
        for (const HeadRec& item : items)
            spare[next[(item.head() >> (8 * byte)) & 0xFFU]++] = item;
        items.swap(spare);
    }
}

// What building a tag needs for a while: every whole key, by record number, and room to sort.
// Kept from tag to tag, so building several tags takes this memory once.
struct BuildSpace {
    std::string keys;
    std::vector<HeadRec> items;
    std::vector<HeadRec> spare;
};

}  // namespace

// A tag keeps its records in key order and, by record number, the first eight bytes of each
// key; the rest of a key is worked out from its record when those bytes do not settle a
// comparison. So a tag costs 12 bytes a record whatever its key length, and an open table
// takes little more memory than its file.
struct TTzDbf::Tag {
    static constexpr std::size_t kHead = 8;
    // Records or keys asked of the memory this far ahead of their use when they are read in an
    // order of their own, so the reading does not wait on the memory for each one.
    static constexpr unsigned kAhead = 16;

    std::string name;  // upper case
    TagDef def;
    KeyExpr expr;
    std::size_t keyLen;
    const TTzDbf& table;
    std::vector<std::uint64_t> heads;  // first key bytes, big-endian, by record number
    std::vector<unsigned> order;       // record numbers in tag order
    mutable std::string scratch;       // one key

    // A key to place among the tag's records: its bytes, its head and its record.
    struct Probe {
        const char* key;
        std::uint64_t head;
        unsigned rec;
    };

    Tag(const TagDef& d, KeyExpr e, const TTzDbf& t)
        : name(upperUtf8(d.name)), def(d), expr(std::move(e)), keyLen(static_cast<std::size_t>(expr.width())), table(t),
          scratch(keyLen, ' ')
    {
    }

    void keyInto(unsigned rec, char* out) const { expr.evaluateInto(table.record(static_cast<int>(rec)), static_cast<int>(rec), out); }

    // Ascending by key then record number: <0 when rec comes before the probe, 0 when it is the
    // probe's own record.
    int compare(unsigned rec, const Probe& p) const
    {
        if (rec == p.rec)
            return 0;
        const std::uint64_t head = heads[rec - 1];
        int c = head < p.head ? -1 : (head > p.head ? 1 : 0);
        if (c == 0 && keyLen > kHead) {
            keyInto(rec, scratch.data());
            c = std::memcmp(scratch.data() + kHead, p.key + kHead, keyLen - kHead);
        }
        return c != 0 ? c : (rec < p.rec ? -1 : 1);
    }

    // Compares the start of rec's key with want (want.size() <= keyLen).
    int compareStart(unsigned rec, std::string_view want) const
    {
        char head[kHead];
        for (std::size_t i = 0; i < kHead; ++i)
            head[i] = static_cast<char>(heads[rec - 1] >> (8 * (kHead - 1 - i)));
        const int c = std::memcmp(head, want.data(), std::min(kHead, want.size()));
        if (c != 0 || want.size() <= kHead)
            return c;
        keyInto(rec, scratch.data());
        return std::memcmp(scratch.data() + kHead, want.data() + kHead, want.size() - kHead);
    }

    // Where the probe goes in the tag; a descending tag is the ascending order reversed.
    std::size_t placeOf(const Probe& p) const
    {
        return static_cast<std::size_t>(
            std::lower_bound(order.begin(), order.end(), p,
                             [this](unsigned rec, const Probe& probe) {
                                 const int c = compare(rec, probe);
                                 return def.descending ? c > 0 : c < 0;
                             })
            - order.begin());
    }

    // Where rec stands, found by the key it was placed with: that of the record image.
    std::size_t find(unsigned rec, const char* image) const
    {
        std::string key(keyLen, ' ');
        expr.evaluateInto(image, static_cast<int>(rec), key.data());
        const std::size_t at = placeOf({key.data(), headOf(key.data()), rec});
        if (at < order.size() && order[at] == rec)
            return at;
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), rec) - order.begin());
    }

    // Puts every record in order. space.keys gets every whole key, by record number, for
    // whoever wants them while they are at hand (the index file).
    void build(BuildSpace& space)
    {
        std::string& keys = space.keys;
        const auto n = static_cast<unsigned>(table.count_);
        keys.resize(n * keyLen);
        heads.resize(n);
        order.resize(n);
        for (unsigned rec = 1; rec <= n; ++rec) {
            if (rec + kAhead <= n)
                __builtin_prefetch(table.record(static_cast<int>(rec + kAhead)));
            char* key = keys.data() + (rec - 1) * keyLen;
            keyInto(rec, key);
            heads[rec - 1] = headOf(key);
        }
        std::iota(order.begin(), order.end(), 1U);
        sortRun(0, n, 0, keys, space.items, space.spare);
        if (def.descending)
            std::reverse(order.begin(), order.end());
    }

    // The eight key bytes from offset on, big-endian, with zeros past the key's end.
    std::uint64_t headAt(const char* key, std::size_t offset) const
    {
        unsigned char bytes[kHead] = {};
        if (offset < keyLen)
            std::memcpy(bytes, key + offset, std::min(kHead, keyLen - offset));
        std::uint64_t head = 0;
        for (const unsigned char byte : bytes)
            head = (head << 8) | byte;
        return head;
    }

    std::uint64_t headOf(const char* key) const { return headAt(key, 0); }

    // Sorts order[from, to), whose keys agree in their first offset bytes and which is in record
    // order, eight key bytes at a time: the heads are sorted side by side with their records,
    // never by looking keys up, and only the records still alike are looked at again.
    void sortRun(std::size_t from, std::size_t to, std::size_t offset, const std::string& keys,
                 std::vector<HeadRec>& items, std::vector<HeadRec>& spare)
    {
        for (; offset < keyLen && to - from > 1; offset += kHead) {
            items.clear();
            items.reserve(to - from);
            bool same = true;
            for (std::size_t k = from; k < to; ++k) {
                if (k + kAhead < to)
                    __builtin_prefetch(keys.data() + (order[k + kAhead] - 1) * keyLen + offset);
                const unsigned rec = order[k];
                const std::uint64_t head = headAt(keys.data() + (rec - 1) * keyLen, offset);
                items.push_back({static_cast<std::uint32_t>(head >> 32), static_cast<std::uint32_t>(head), rec});
                same = same && items.back().head() == items.front().head();
            }
            if (same)
                continue;  // all alike here: still in record order, on to the next bytes
            sortByHead(items, spare);
            std::vector<std::pair<std::size_t, std::size_t>> ties;
            for (std::size_t i = 0; i < items.size();) {
                std::size_t j = i + 1;
                while (j < items.size() && items[j].head() == items[i].head())
                    ++j;
                if (j - i > 1)
                    ties.emplace_back(from + i, from + j);
                i = j;
            }
            for (std::size_t k = 0; k < items.size(); ++k)
                order[from + k] = items[k].rec;
            for (const auto& [first, last] : ties)
                sortRun(first, last, offset + kHead, keys, items, spare);
            return;
        }
    }

    std::size_t posOf(unsigned rec) const { return find(rec, table.record(static_cast<int>(rec))); }

    void insert(unsigned rec)
    {
        std::string key(keyLen, ' ');
        keyInto(rec, key.data());
        heads[rec - 1] = headOf(key.data());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(placeOf({key.data(), heads[rec - 1], rec})), rec);
    }

    // Takes rec out; image is its record as it was when it was placed.
    void erase(unsigned rec, const char* image)
    {
        const std::size_t at = find(rec, image);
        if (at < order.size())
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void append(unsigned rec)
    {
        heads.resize(rec);
        insert(rec);
    }

    // rec's record changed from the image before.
    void update(unsigned rec, const char* before)
    {
        std::string old(keyLen, ' ');
        expr.evaluateInto(before, static_cast<int>(rec), old.data());
        keyInto(rec, scratch.data());
        if (std::memcmp(old.data(), scratch.data(), keyLen) == 0)
            return;
        erase(rec, before);
        insert(rec);
    }

    // The tag as the index file names it, without its keys.
    MdxTag described() const
    {
        MdxTag m;
        m.name = name;
        m.expression = def.expression;
        m.descending = def.descending;
        m.keyLength = static_cast<int>(keyLen);
        m.count = static_cast<std::size_t>(table.count_);
        return m;
    }

    MdxTag forIndexFile() const
    {
        MdxTag m = described();
        m.entry = [this](std::size_t i, char* key) {
            if (i + kAhead < order.size())
                __builtin_prefetch(table.record(static_cast<int>(order[i + kAhead])));
            keyInto(order[i], key);
            return order[i];
        };
        return m;
    }
};

// --- Opening ---------------------------------------------------------------------------------

TTzDbf::TTzDbf() = default;

TTzDbf::~TTzDbf()
{
    Close();
}

void TTzDbf::Open()
{
    if (Active())
        return;
    if (fileName_.empty())
        throw DbfError("no table file name given");
    if (!fs::exists(fileName_))
        createFile();
    std::FILE* file = std::fopen(fileName_.c_str(), "r+b");
    // A table only read from (the source of AppendFrom) may sit on read-only media.
    if (!file && !exclusive_)
        file = std::fopen(fileName_.c_str(), "rb");
    if (!file)
        fail(fileName_, std::string("cannot be opened (") + std::strerror(errno) + ")");
    if (exclusive_ && !lockExclusive(file)) {
        std::fclose(file);
        throw TableInUse(fileLabel(fileName_), "is in use by another running copy of the program");
    }
    std::vector<int> redone;
    const FileIdentity identity = disk::identify(file, fileName_);
    try {
        std::string bytes = readWholeFile(fileName_, file);
        redone = redoJournal(bytes, identity, seq_);
        readFile(std::move(bytes));
    } catch (...) {
        std::fclose(file);
        throw;
    }
    file_ = file;
    identity_ = identity;
    journalAt_ = 0;
    pending_.clear();
    std::string which;
    for (std::size_t i = 0; i < redone.size(); ++i)
        which += (i == 0 ? "" : i + 1 == redone.size() ? " and " : ", ") + std::to_string(redone[i]);
    const std::string what = redone.size() == 1 ? "record " + which + " was" : "records " + which + " were";
    if (!redone.empty() && exclusive_) {
        // The journal goes only once the completed records are on the disk.
        try {
            for (const int rec : redone)
                writeRecord(rec);
            writeHeader();
            if (!disk::sync(file_, fileName_))
                throw DbfError(fileName_, "cannot be pushed to the disk");
        } catch (const DbfError&) {
            std::fclose(file_);
            file_ = nullptr;
            fail(fileName_, what + " being written when the program stopped, and "
                                + (redone.size() == 1 ? "it cannot be completed now" : "they cannot be completed now"));
        }
        openReport_.push_back(what + " being written when the program stopped; "
                              + (redone.size() == 1 ? "the change has been completed" : "the changes have been completed"));
    } else if (!redone.empty()) {
        openReport_.push_back(what + " being written when the program stopped; "
                              + (redone.size() == 1 ? "the change is" : "the changes are")
                              + " completed the next time the program opens the table");
    }
    if (exclusive_)
        forgetJournal();
    state_ = State::Browse;
    hideDeleted_ = false;
    filter_.reset();
    order_ = nullptr;
    First();
}

// --- Journal -----------------------------------------------------------------------------------
//
// A redo journal (a write-ahead log) beside the table, <table>.jnl. A record written over its old
// self can be cut off half way, by a kill between two pages of the file or by a power cut that
// keeps some sectors of the write and not others. So the new image of each record is first
// appended to the journal as an entry: "QJN3", record number, record length, record count after
// the write, the identity of the table file (its disk and file number), a sequence number one
// above the entry before, the record's bytes, and a checksum of all that.
//
// On a durable table the journal is pushed to the disk before the record is written: that push
// is what makes the change saved, so the record and the header need not be pushed one by one.
// Once the journal has grown to kJournalRestart bytes, when a batch ends and when the table
// closes, the table itself is pushed and the journal starts again at its front, its sequence
// numbers going on upwards. A table that is not durable (a work table) writes each entry at the
// front without pushing it: enough for a program that is killed, as the system keeps all it
// was given.
//
// A batch's entries are marked as such and followed, when the batch ends, by a closing entry
// (record number 0): a batch's records count only once it is closed, so a cut part way through
// one leaves the table as it was before the batch, never half of it.
//
// Read back, entries count from the front for as long as each is whole and numbered above the
// one before; one cut off by a power cut, or one left from before the journal started again,
// ends them. Of those, only the newest entry for each record is put into the table, and only
// into the very file it was written for: a table put in its place (a transfer, a restored
// backup, a pack) is another file, whatever its name. An older image can thus never roll back
// a newer change, a torn record is always made whole from its newest image, and at most the
// change in flight is lost.

namespace {

constexpr std::string_view kJournalMagic = "QJN3";
constexpr std::string_view kOldJournalMagic = "QJN2";  // one entry, no sequence number
constexpr std::size_t kJournalHead = 40;
constexpr std::size_t kOldJournalHead = 32;
constexpr std::uint64_t kJournalRestart = 1 << 20;
constexpr std::uint32_t kInBatch = 0x80000000U;  // on the record number of a batch's entry

std::uint32_t checksum(std::string_view bytes)
{
    std::uint32_t hash = 2166136261U;  // FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619U;
    }
    return hash;
}

}  // namespace

std::string TTzDbf::journalName() const
{
    return fs::path(fileName_).replace_extension(".jnl").string();
}

void TTzDbf::journal(int recNo)
{
    journalEntry(static_cast<std::uint32_t>(recNo) | (batches_ > 0 ? kInBatch : 0U), record(recNo));
}

void TTzDbf::journalEntry(std::uint32_t recNo, const char* image)
{
    if (!journal_) {
        journal_ = disk::create(journalName());
        if (!journal_)
            fail(fileName_, std::string("its journal cannot be written (") + std::strerror(errno) + ")");
        journalAt_ = 0;
        // Its name on the disk, so a journal removed before cannot come back in its place.
        if (durable_ && !disk::syncFolder(folderOf(fileName_).string()))
            fail(fileName_, "its journal cannot be pushed to the disk");
    }
    std::string entry(kJournalMagic);
    entry.resize(kJournalHead);
    put32(entry, 4, recNo);
    put32(entry, 8, static_cast<unsigned>(recLen_));
    put32(entry, 12, static_cast<unsigned>(count_));
    put64(entry, 16, identity_.device);
    put64(entry, 24, identity_.number);
    put64(entry, 32, seq_ + 1);
    if (image)
        entry.append(image, static_cast<std::size_t>(recLen_));
    else
        entry.append(static_cast<std::size_t>(recLen_), ' ');
    const std::uint32_t sum = checksum(entry);
    entry.resize(entry.size() + 4);
    put32(entry, entry.size() - 4, sum);
    // A batch's entries wait in the stream's buffer: nothing of the batch counts before its
    // closing entry, which goes out with them.
    const bool inBatch = (recNo & kInBatch) != 0;
    bool ok = disk::put(journal_, journalName(), journalAt_, entry) && (inBatch || std::fflush(journal_) == 0);
    if (ok && durable_ && !inBatch)
        ok = disk::sync(journal_, journalName());
    if (!ok)
        fail(fileName_, std::string("its journal could not be written (") + std::strerror(errno) + ")");
    ++seq_;
    journalAt_ += entry.size();
}

void TTzDbf::forgetJournal()
{
    if (journal_) {
        std::fclose(journal_);
        journal_ = nullptr;
    }
    journalAt_ = 0;
    disk::remove(journalName());
}

// Puts into the file's bytes the newest journal image of each record they do not hold; the
// numbers of those records, in order. lastSeq gets the journal's highest sequence number.
std::vector<int> TTzDbf::redoJournal(std::string& bytes, const FileIdentity& file, std::uint64_t& lastSeq) const
{
    std::FILE* in = std::fopen(journalName().c_str(), "rb");
    if (!in)
        return {};
    std::string log;
    try {
        log = readWholeFile(journalName(), in);
    } catch (const DbfError&) {
        log.clear();  // an unreadable journal holds nothing that can be trusted
    }
    std::fclose(in);
    TableStructure shape;
    try {
        shape = parseStructure(fileName_, bytes, CodePageText());
    } catch (const DbfError&) {
        return {};  // the file itself is refused by the open that follows
    }
    const std::size_t recLen = static_cast<std::size_t>(shape.recordLength);
    std::map<std::size_t, std::string_view> newest;  // record number -> image
    std::map<std::size_t, std::string_view> batch;   // the same, of a batch not yet closed
    unsigned countAfter = 0;
    for (std::size_t at = 0;;) {
        const bool old = at == 0 && log.compare(0, 4, kOldJournalMagic) == 0;
        const std::size_t head = old ? kOldJournalHead : kJournalHead;
        if (log.size() < at + head + recLen + 4 || (!old && log.compare(at, 4, kJournalMagic) != 0))
            break;
        const std::string_view entry = std::string_view(log).substr(at, head + recLen + 4);
        const std::uint64_t seq = old ? 0 : u64(log, at + 32);
        if (u32(log, at + 8) != recLen || checksum(entry.substr(0, head + recLen)) != u32(log, at + head + recLen)
            || FileIdentity{u64(log, at + 16), u64(log, at + 24)} != file || (at > 0 && seq <= lastSeq))
            break;
        lastSeq = seq;
        const std::uint32_t number = u32(log, at + 4);
        const std::size_t recNo = number & ~kInBatch;
        const unsigned count = u32(log, at + 12);
        if (number & kInBatch) {
            if (recNo > 0 && recNo <= count)
                batch[recNo] = entry.substr(head, recLen);
        } else {
            countAfter = count;
            if (recNo == 0) {
                for (const auto& [rec, image] : batch)
                    newest[rec] = image;
                batch.clear();
            } else if (recNo <= count) {
                newest[recNo] = entry.substr(head, recLen);
            }
        }
        at += entry.size();
        if (old)
            break;
    }
    std::vector<int> redone;
    for (const auto& [recNo, image] : newest) {
        const std::size_t at = static_cast<std::size_t>(shape.headerLength) + (recNo - 1) * recLen;
        if (at > bytes.size())
            break;  // the records before it are not there: no place to put it
        if (bytes.size() >= at + recLen && std::string_view(bytes).substr(at, recLen) == image)
            continue;
        if (bytes.size() < at + recLen)
            bytes.resize(at + recLen);
        bytes.replace(at, recLen, image);
        redone.push_back(static_cast<int>(recNo));
    }
    if (!newest.empty() && u32(bytes, 4) < countAfter) {
        put32(bytes, 4, countAfter);
        if (redone.empty())
            redone.push_back(static_cast<int>(newest.rbegin()->first));  // only the header was behind
    }
    return redone;
}

void TTzDbf::readFile(std::string bytes)
{
    openReport_.clear();
    FoundCodePage found = findCodePage(fileName_, languageDriverOf(bytes));
    CodePageText text = textOf(fileName_, found.codePage);
    TableStructure shape = parseStructure(fileName_, bytes, text);
    text_ = std::move(text);
    cpgFile_ = std::move(found.cpgFile);
    openReport_ = std::move(found.notes);
    const std::size_t headerLen = static_cast<std::size_t>(shape.headerLength);
    const std::size_t recLen = static_cast<std::size_t>(shape.recordLength);

    // The header's count is trusted as far as the file holds whole records for it: a byte in
    // there, whatever it is, belongs to a record. Past that, a slot that begins with a
    // deletion mark is a record whose header update never reached the disk (a copy killed
    // between the two writes) and is kept; the first slot that does not ends the table. A
    // cut-off last record is kept, filled out with blanks.
    const unsigned headerCount = shape.recordCount;
    const std::size_t available = bytes.size() - headerLen;
    const std::size_t whole = available / recLen;
    std::size_t slots = std::min<std::size_t>(headerCount, whole);
    while (slots * recLen < available
           && (bytes[headerLen + slots * recLen] == ' ' || bytes[headerLen + slots * recLen] == '*'))
        ++slots;
    const std::size_t partial = slots * recLen > available ? slots * recLen - available : 0;
    if (partial > 0)
        openReport_.push_back("the last record is cut off (" + std::to_string(recLen - partial) + " of "
                              + std::to_string(recLen) + " bytes); the missing bytes read as blanks");
    if (slots != headerCount)
        openReport_.push_back("the header says " + std::to_string(headerCount) + " records but the file holds "
                              + std::to_string(slots) + "; all " + std::to_string(slots) + " are used");
    std::vector<std::size_t> badMarks;
    for (std::size_t rec = 0; rec < slots; ++rec) {
        const char mark = bytes[headerLen + rec * recLen];
        if (mark != ' ' && mark != '*')
            badMarks.push_back(rec + 1);
    }
    constexpr std::size_t kMarksNamed = 5;
    for (std::size_t i = 0; i < std::min(badMarks.size(), kMarksNamed); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[headerLen + (badMarks[i] - 1) * recLen]));
        openReport_.push_back("record " + std::to_string(badMarks[i]) + " is damaged: its deletion mark is " + hex
                              + "; it is kept as a record that is not deleted");
    }
    if (badMarks.size() > kMarksNamed)
        openReport_.push_back(std::to_string(badMarks.size() - kMarksNamed) + " more records have a damaged deletion mark");
    const std::size_t used = std::min(available, slots * recLen);
    const std::size_t rest = available - used;
    if (rest > 1 || (rest == 1 && bytes[headerLen + used] != kEndMark))
        openReport_.push_back(std::to_string(rest) + " bytes after record " + std::to_string(slots)
                              + " are not records; the next record added replaces them");

    std::vector<dbf::Field> fields = std::move(shape.fields);
    header_ = bytes.substr(0, headerLen);
    bytes.erase(0, headerLen);
    bytes.resize(slots * recLen, ' ');
    data_ = std::move(bytes);
    fields_ = std::move(fields);
    headerLen_ = static_cast<int>(headerLen);
    recLen_ = static_cast<int>(recLen);
    count_ = static_cast<int>(slots);
    tags_.clear();
    indexFile_.clear();
    indexAttached_ = false;
    indexDirty_ = false;
}

std::string TTzDbf::headerBytes(int recordCount) const
{
    std::string header = header_;
    stampToday(header);
    put32(header, 4, static_cast<unsigned>(recordCount));
    return header;
}

void TTzDbf::createFile() const
{
    if (fieldDefs_.empty())
        fail(fileName_, "does not exist and no structure is known to create it");
    const std::vector<dbf::Field> fields = layoutFields(fieldDefs_);
    std::string header(32 + 32 * fields.size() + 1, '\0');
    header[0] = 0x03;
    put16(header, 8, static_cast<unsigned>(header.size()));
    put16(header, 10, static_cast<unsigned>(fields.back().offset + fields.back().length));
    header[29] = static_cast<char>(kLanguageDriver1252);
    std::size_t at = 32;
    for (const dbf::Field& f : fields) {
        const std::string name = upperUtf8(f.name).substr(0, 10);
        std::memcpy(header.data() + at, name.data(), name.size());
        header[at + 11] = f.type;
        header[at + 16] = static_cast<char>(f.length);
        header[at + 17] = static_cast<char>(f.decimals);
        at += 32;
    }
    header[at] = 0x0D;
    TTzDbf shape;
    shape.fileName_ = fileName_;
    shape.header_ = header;
    shape.writeWhole(fileName_, 0, {});
}

void TTzDbf::writeWhole(const std::string& path, int recordCount, const std::string& records) const
{
    std::string bytes = headerBytes(recordCount);
    bytes[28] = 0;  // no production index beside the table
    bytes.reserve(bytes.size() + records.size() + 1);
    bytes += records;
    bytes += kEndMark;
    replaceWhole(path, bytes);
}

void TTzDbf::reopenAfterReplace()
{
    std::FILE* file = std::fopen(fileName_.c_str(), "r+b");
    if (!file)
        fail(fileName_, std::string("cannot be opened again (") + std::strerror(errno) + ")");
    if (exclusive_ && !lockExclusive(file)) {
        std::fclose(file);
        throw TableInUse(fileLabel(fileName_), "was taken by another running copy of the program");
    }
    file_ = file;
    identity_ = disk::identify(file, fileName_);
}

void TTzDbf::requireWindows1252() const
{
    if (CodePage() != kWindows1252)
        fail(fileName_, "is in " + CodePageName() + ", not Windows-1252; it is only read until it has been converted");
}

// name.BAK, else name-2.BAK, name-3.BAK, ...: a copy kept earlier is never written over.
std::string TTzDbf::backupName() const
{
    const fs::path folder = folderOf(fileName_);
    const std::string stem = fs::path(fileName_).stem().string();
    for (int n = 1;; ++n) {
        const std::string name = stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".BAK";
        if (!fileIgnoringCase(folder, name))
            return (folder / name).string();
    }
}

bool TTzDbf::ConvertToWindows1252()
{
    ensureBrowse();
    if (CodePage() == kWindows1252)
        return false;
    if (!exclusive_)
        fail(fileName_, "is not open exclusive, so it cannot be converted to Windows-1252");
    const std::string from = CodePageName();

    // Field names and character fields are text; the other types hold only ASCII. Every
    // character takes at least one byte in any code page, so the 1252 text always fits.
    int replaced = 0;
    std::vector<std::string> places;  // the first few, of placeCount
    int placeCount = 0;
    constexpr std::size_t kPlacesNamed = 5;
    auto convert = [&](std::string_view raw, const std::string& place) {
        int here = 0;
        std::string text = utf8ToCp1252Replacing(text_.toUtf8(raw), here);
        if (here > 0) {
            replaced += here;
            ++placeCount;
            if (places.size() < kPlacesNamed)
                places.push_back(place);
        }
        return text;
    };
    std::string header = header_;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        char* name = header.data() + 32 + 32 * i;
        std::string text =
            convert(std::string_view(name, strnlen(name, 11)), "the name of field " + std::to_string(i + 1));
        text.resize(11, '\0');
        std::memcpy(name, text.data(), 11);
    }
    header[29] = static_cast<char>(kLanguageDriver1252);
    std::string converted = data_;
    for (int rec = 1; rec <= count_; ++rec) {
        char* r = converted.data() + static_cast<std::size_t>(rec - 1) * static_cast<std::size_t>(recLen_);
        for (const dbf::Field& f : fields_) {
            if (f.type != 'C')
                continue;
            const auto width = static_cast<std::size_t>(f.length);
            std::string text = convert(std::string_view(r + f.offset, width),
                                       "record " + std::to_string(rec) + ", field " + f.name);
            text.resize(width, ' ');
            std::memcpy(r + f.offset, text.data(), width);
        }
    }

    // The copy holds the file's bytes as they are, whatever the open made of them.
    const std::string backup = backupName();
    replaceWhole(backup, readWholeFile(fileName_, file_));
    forgetJournal();
    const std::string before = header_;
    header_ = header;
    try {
        writeWhole(fileName_, count_, converted);
    } catch (const DbfError&) {
        header_ = before;
        disk::remove(backup);
        throw;
    }
    text_ = CodePageText();
    std::string report = "was in " + from + " and has been converted to Windows-1252, the code page the program "
                         "keeps its tables in; the original file is kept as " + backup;
    if (replaced > 0) {
        report += "; " + std::to_string(replaced) + (replaced == 1 ? " character" : " characters")
                  + " that Windows-1252 does not have became \"?\", in ";
        for (std::size_t i = 0; i < places.size(); ++i)
            report += (i == 0 ? "" : "; ") + places[i];
        const int more = placeCount - static_cast<int>(places.size());
        if (more > 0)
            report += " and " + std::to_string(more) + " more " + (more == 1 ? "field" : "fields");
    }
    // A code page file left saying the old code page would have the next open read the
    // converted text wrongly; it now says what the table holds.
    if (!cpgFile_.empty()) {
        const std::string cpgName = fs::path(cpgFile_).filename().string();
        try {
            replaceWhole(cpgFile_, "1252");
            report += "; its code page file " + cpgName + " now says 1252";
        } catch (const DbfError&) {
            if (disk::remove(cpgFile_))
                report += "; its code page file " + cpgName + " could not be rewritten and has been removed";
            else
                report += "; its code page file " + cpgName
                          + " could not be rewritten or removed: remove it before the table is opened again";
        }
    }
    openReport_.push_back(report);
    std::fclose(file_);
    file_ = nullptr;
    data_ = std::move(converted);
    fields_ = parseStructure(fileName_, header_, text_).fields;
    reopenAfterReplace();
    rebuildTags();
    First();
    return true;
}

void TTzDbf::Close()
{
    if (!Active())
        return;
    if (state_ == State::Edit || state_ == State::Insert)
        Cancel();
    // The journal goes only once what it holds is in the table on the disk; kept, it completes
    // the table the next time it is opened.
    bool settled = true;
    try {
        writePending();
        if (durable_ && journal_)
            settled = disk::sync(file_, fileName_);
    } catch (const DbfError&) {
        settled = false;
    }
    std::fclose(file_);
    file_ = nullptr;
    if (settled && (journal_ || exclusive_)) {
        forgetJournal();
    } else if (journal_) {
        std::fclose(journal_);
        journal_ = nullptr;
    }
    state_ = State::Inactive;
    if (indexAttached_ && indexDirty_ && !indexFile_.empty()) {
        try {
            writeIndexFile();
        } catch (const DbfError&) {
            // Derived data only: the next open builds the index again.
        }
    }
    tags_.clear();
    order_ = nullptr;
    filter_.reset();
    text_ = CodePageText();
    cpgFile_.clear();
    data_.clear();
    data_.shrink_to_fit();
    count_ = 0;
    cur_ = 0;
    pos_ = -1;
    eof_ = bof_ = true;
}

// --- Index tags --------------------------------------------------------------------------------

void TTzDbf::MakeIndex(const std::string& indexFile, const std::vector<TagDef>& tags)
{
    if (!Active())
        fail(fileName_, "is not open");
    std::vector<std::unique_ptr<Tag>> built;
    std::vector<MdxTag> layout;
    for (const TagDef& def : tags) {
        built.push_back(std::make_unique<Tag>(def, KeyExpr::parse(def.expression, fields_), *this));
        layout.push_back(built.back()->described());
    }
    // Each tag goes into the new index file as soon as it is built, while its whole keys are at
    // hand, so no more than one tag's keys are held at a time. The new file replaces the old
    // one only once it is whole. One that cannot be written (a full disk) costs the file, not
    // the table: the tags live on in memory.
    std::unique_ptr<MdxWriter> out;
    std::string fault;
    auto lose = [&](const DbfError& e) {
        fault = e.fault();
        out.reset();
    };
    if (!indexFile.empty()) {
        try {
            out = std::make_unique<MdxWriter>(indexFile, fs::path(fileName_).stem().string(),
                                              static_cast<unsigned char>(header_[29]), layout);
        } catch (const DbfError& e) {
            lose(e);
        }
    }
    BuildSpace space;
    std::size_t widest = 0;
    for (const auto& tag : built)
        widest = std::max(widest, tag->keyLen);
    space.keys.reserve(static_cast<std::size_t>(count_) * widest);
    const std::string& keys = space.keys;
    for (const auto& tag : built) {
        tag->build(space);
        if (!out)
            continue;
        try {
            out->writeTag([&](std::size_t i, char* key) {
                if (i + Tag::kAhead < tag->order.size())
                    __builtin_prefetch(keys.data() + (tag->order[i + Tag::kAhead] - 1) * tag->keyLen);
                const unsigned rec = tag->order[i];
                std::memcpy(key, keys.data() + (rec - 1) * tag->keyLen, tag->keyLen);
                return rec;
            });
        } catch (const DbfError& e) {
            lose(e);
        }
    }
    space = {};
    if (out) {
        try {
            out->commit();
        } catch (const DbfError& e) {
            lose(e);
        }
    }
    tags_ = std::move(built);
    order_ = nullptr;
    indexFile_ = indexFile;
    indexAttached_ = indexFile.empty();
    pos_ = posOf(cur_);
    if (indexFile.empty())
        return;
    indexDirty_ = !out;
    if (!out)
        openReport_.push_back("the index file " + fileLabel(indexFile) + " could not be saved (" + fault
                              + "); the orders are kept in memory until the table is closed");
}

void TTzDbf::writeIndexFile()
{
    std::vector<MdxTag> forFile;
    for (const auto& t : tags_)
        forFile.push_back(t->forIndexFile());
    writeMdx(indexFile_, fs::path(fileName_).stem().string(), static_cast<unsigned char>(header_[29]), forFile);
    indexDirty_ = false;
}

void TTzDbf::SetIndexTo(const std::string& indexFile)
{
    if (indexFile.empty()) {
        indexAttached_ = false;
        order_ = nullptr;
        pos_ = posOf(cur_);
        return;
    }
    if (indexFile != indexFile_)
        fail(indexFile, "was not built for " + fileLabel(fileName_) + " in this session");
    indexAttached_ = true;
}

void TTzDbf::SetOrderToTag(const std::string& name)
{
    if (name.empty()) {
        order_ = nullptr;
    } else {
        const std::string wanted = upperUtf8(name);
        auto it = std::find_if(tags_.begin(), tags_.end(), [&](const auto& t) { return t->name == wanted; });
        if (!indexAttached_ || it == tags_.end())
            fail(fileName_, "has no index tag " + name);
        order_ = it->get();
    }
    pos_ = posOf(cur_);
}

std::string TTzDbf::CurrentTag() const
{
    return order_ ? order_->name : std::string();
}

std::vector<std::string> TTzDbf::TagNames() const
{
    std::vector<std::string> names;
    for (const auto& t : tags_)
        names.push_back(t->name);
    return names;
}

std::string TTzDbf::CurrentKey() const
{
    if (!order_ || cur_ == 0)
        return {};
    std::string key(order_->keyLen, ' ');
    order_->keyInto(static_cast<unsigned>(cur_), key.data());
    return text_.toUtf8(key);
}

// --- Moving ------------------------------------------------------------------------------------

int TTzDbf::recAt(int pos) const
{
    return order_ ? static_cast<int>(order_->order[static_cast<std::size_t>(pos)]) : pos + 1;
}

int TTzDbf::posOf(int recNo) const
{
    if (recNo <= 0 || recNo > count_)
        return -1;
    return order_ ? static_cast<int>(order_->posOf(static_cast<unsigned>(recNo))) : recNo - 1;
}

bool TTzDbf::visible(int recNo) const
{
    if (hideDeleted_ && record(recNo)[0] == '*')
        return false;
    if (!filter_)
        return true;
    filter_->evaluateInto(record(recNo), recNo, filterScratch_.data());
    return filterScratch_ == filterValue_;
}

// Moves from pos in direction step (+1/-1) to the nearest visible record, pos included.
void TTzDbf::settle(int pos, int step)
{
    while (pos >= 0 && pos < count_ && !visible(recAt(pos)))
        pos += step;
    if (pos >= 0 && pos < count_) {
        pos_ = pos;
        cur_ = recAt(pos);
        eof_ = bof_ = false;
    } else if (step > 0) {
        eof_ = true;
    } else {
        bof_ = true;
    }
}

void TTzDbf::scrolled()
{
    loadBuffer();
    if (AfterScroll)
        AfterScroll(*this);
}

// A blank record: text, numbers and dates blank, logicals false, as other readers expect.
void TTzDbf::blankBuffer()
{
    buffer_.assign(static_cast<std::size_t>(recLen_), ' ');
    for (const dbf::Field& f : fields_) {
        if (f.type == 'L')
            buffer_[static_cast<std::size_t>(f.offset)] = 'F';
    }
}

void TTzDbf::loadBuffer()
{
    if (cur_ > 0)
        buffer_.assign(record(cur_), static_cast<std::size_t>(recLen_));
    else
        blankBuffer();
}

void TTzDbf::ensureBrowse()
{
    if (!Active())
        fail(fileName_, "is not open");
    if (state_ == State::Edit || state_ == State::Insert)
        Post();
}

void TTzDbf::First()
{
    ensureBrowse();
    cur_ = 0;
    pos_ = -1;
    settle(0, +1);
    bof_ = true;
    if (cur_ == 0)
        eof_ = true;
    scrolled();
}

void TTzDbf::Last()
{
    ensureBrowse();
    cur_ = 0;
    pos_ = -1;
    settle(count_ - 1, -1);
    eof_ = true;
    if (cur_ == 0)
        bof_ = true;
    scrolled();
}

void TTzDbf::Next()
{
    ensureBrowse();
    if (cur_ == 0) {
        eof_ = true;
        return;
    }
    bof_ = false;
    const int was = cur_;
    settle(pos_ + 1, +1);
    if (cur_ != was)
        scrolled();
}

void TTzDbf::Prior()
{
    ensureBrowse();
    if (cur_ == 0) {
        bof_ = true;
        return;
    }
    eof_ = false;
    const int was = cur_;
    settle(pos_ - 1, -1);
    if (cur_ != was)
        scrolled();
}

bool TTzDbf::Go(int recNo)
{
    ensureBrowse();
    if (recNo < 1 || recNo > count_)
        return false;
    cur_ = recNo;
    pos_ = posOf(recNo);
    eof_ = bof_ = false;
    scrolled();
    return true;
}

void TTzDbf::SetHideDeletedRecs(bool hide)
{
    hideDeleted_ = hide;
    if (Active() && cur_ > 0 && !visible(cur_)) {
        settle(pos_, +1);
        if (eof_)
            First();
        else
            scrolled();
    }
}

void TTzDbf::SetFilter(const std::string& keyExpression, std::string_view value)
{
    auto expr = std::make_unique<KeyExpr>(KeyExpr::parse(keyExpression, fields_));
    const auto width = static_cast<std::size_t>(expr->width());
    // A value the code page cannot hold matches no record: a deletion mark never starts a key.
    std::string wanted = text_.fromUtf8(value).value_or(std::string(width + 1, '\x01'));
    if (wanted.size() < width)
        wanted.resize(width, ' ');
    filterValue_ = std::move(wanted);
    filterScratch_.assign(width, ' ');
    filter_ = std::move(expr);
    if (Active() && cur_ > 0 && !visible(cur_))
        First();
}

void TTzDbf::ClearFilter()
{
    filter_.reset();
}

int TTzDbf::findIn(const Tag& tag, std::string_view key) const
{
    if (key.size() > tag.keyLen)
        return -1;
    const std::string_view want = key.substr(0, kMaxFindLength);
    // The keys beginning with want form one run in either direction; find where it starts.
    auto outside = [&](unsigned rec) {
        const int c = tag.compareStart(rec, want);
        return tag.def.descending ? c > 0 : c < 0;
    };
    for (auto it = std::partition_point(tag.order.begin(), tag.order.end(), outside); it != tag.order.end(); ++it) {
        if (tag.compareStart(*it, want) != 0)
            return -1;
        if (visible(static_cast<int>(*it)))
            return static_cast<int>(it - tag.order.begin());
    }
    return -1;
}

bool TTzDbf::goFound(std::string_view key, bool whole)
{
    ensureBrowse();
    if (!order_)
        return false;
    auto encoded = text_.fromUtf8(key);
    if (!encoded)
        return false;
    if (whole && encoded->size() < order_->keyLen)
        encoded->resize(order_->keyLen, ' ');
    const int pos = findIn(*order_, *encoded);
    if (pos < 0)
        return false;
    pos_ = pos;
    cur_ = recAt(pos);
    eof_ = bof_ = false;
    scrolled();
    return true;
}

bool TTzDbf::Find(std::string_view key)
{
    return goFound(key, false);
}

bool TTzDbf::FindExact(std::string_view key)
{
    return goFound(key, true);
}

int TTzDbf::FindRecNo(const std::string& tag, std::string_view key) const
{
    const std::string wanted = upperUtf8(tag);
    for (const auto& t : tags_) {
        if (t->name == wanted) {
            const auto encoded = text_.fromUtf8(key);
            const int pos = encoded ? findIn(*t, *encoded) : -1;
            return pos < 0 ? 0 : static_cast<int>(t->order[static_cast<std::size_t>(pos)]);
        }
    }
    return 0;
}

// --- Fields --------------------------------------------------------------------------------------

std::string TTzDbf::Field(int i) const
{
    return FieldInfo(i).name;
}

const dbf::Field& TTzDbf::FieldInfo(int i) const
{
    if (i < 1 || i > FieldCount())
        fail(fileName_, "has no field number " + std::to_string(i));
    return fields_[static_cast<std::size_t>(i - 1)];
}

int TTzDbf::FieldNo(std::string_view name) const
{
    const std::string wanted = upperUtf8(name);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == wanted)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int TTzDbf::fieldIndex(std::string_view name) const
{
    const int no = FieldNo(name);
    if (no == 0)
        fail(fileName_, "has no field " + std::string(name));
    return no - 1;
}

const char* TTzDbf::current() const
{
    return buffer_.data();
}

std::string TTzDbf::AsString(std::string_view field) const
{
    return AsString(fieldIndex(field) + 1);
}

std::string TTzDbf::AsString(int field) const
{
    const dbf::Field& f = FieldInfo(field);
    if (buffer_.empty())
        return std::string(static_cast<std::size_t>(f.length), ' ');
    const std::string_view raw(current() + f.offset, static_cast<std::size_t>(f.length));
    if (f.type == 'L')
        return trueMark(raw[0]) ? "T" : "F";
    return text_.toUtf8(raw);
}

long long TTzDbf::AsInteger(std::string_view field) const
{
    return static_cast<long long>(AsFloat(field));
}

double TTzDbf::AsFloat(std::string_view field) const
{
    const dbf::Field& f = fields_[static_cast<std::size_t>(fieldIndex(field))];
    if (buffer_.empty())
        return 0;
    return parseNumber(std::string_view(current() + f.offset, static_cast<std::size_t>(f.length))).value_or(0.0);
}

bool TTzDbf::AsBoolean(std::string_view field) const
{
    return AsBoolean(fieldIndex(field) + 1);
}

bool TTzDbf::AsBoolean(int field) const
{
    const dbf::Field& f = FieldInfo(field);
    return !buffer_.empty() && trueMark(current()[f.offset]);
}

std::string TTzDbf::AsDate(std::string_view field) const
{
    const dbf::Field& f = fields_[static_cast<std::size_t>(fieldIndex(field))];
    if (buffer_.empty())
        return {};
    const std::string raw(current() + f.offset, static_cast<std::size_t>(f.length));
    return validDate(raw) ? raw : std::string();
}

void TTzDbf::beginChange()
{
    if (!Active())
        fail(fileName_, "is not open");
    if (state_ == State::Browse) {
        if (cur_ > 0)
            Edit();
        else
            Append();
    }
}

void TTzDbf::setRaw(int index, const std::string& bytes)
{
    const dbf::Field& f = fields_[static_cast<std::size_t>(index)];
    requireWindows1252();
    beginChange();
    std::memcpy(buffer_.data() + f.offset, bytes.data(), static_cast<std::size_t>(f.length));
}

void TTzDbf::SetString(std::string_view field, std::string_view utf8)
{
    const int index = fieldIndex(field);
    const dbf::Field& f = fields_[static_cast<std::size_t>(index)];
    requireWindows1252();
    const auto encoded = utf8ToCp1252(utf8);
    if (!encoded)
        fail(fileName_, "field " + f.name + " cannot hold \"" + std::string(utf8)
                            + "\": it has characters the table's code page (Windows-1252) does not have");
    const Formatted value = formatText(f, *encoded);
    if (!value.error.empty())
        fail(fileName_, value.error);
    setRaw(index, value.bytes);
}

void TTzDbf::SetInteger(std::string_view field, long long value)
{
    SetFloat(field, static_cast<double>(value));
}

void TTzDbf::SetFloat(std::string_view field, double value)
{
    const int index = fieldIndex(field);
    const dbf::Field& f = fields_[static_cast<std::size_t>(index)];
    if (f.type != 'N' && f.type != 'F') {
        SetString(field, dbaseStr(value, 20, f.decimals));
        return;
    }
    const Formatted formatted = formatNumber(f, value);
    if (!formatted.error.empty())
        fail(fileName_, formatted.error);
    setRaw(index, formatted.bytes);
}

void TTzDbf::SetBoolean(std::string_view field, bool value)
{
    SetBoolean(fieldIndex(field) + 1, value);
}

void TTzDbf::SetBoolean(int field, bool value)
{
    const dbf::Field& f = FieldInfo(field);
    std::string bytes(static_cast<std::size_t>(f.length), ' ');
    bytes[0] = value ? 'T' : 'F';
    setRaw(field - 1, bytes);
}

void TTzDbf::SetDate(std::string_view field, std::string_view yyyymmdd)
{
    SetString(field, yyyymmdd);
}

std::string TTzDbf::Peek(int field, int recNo) const
{
    if (recNo < 1 || recNo > count_)
        fail(fileName_, "has no record " + std::to_string(recNo));
    if (field == 0)
        return std::string(1, record(recNo)[0] == '*' ? '*' : ' ');
    const dbf::Field& f = FieldInfo(field);
    return text_.toUtf8(std::string_view(record(recNo) + f.offset, static_cast<std::size_t>(f.length)));
}

bool TTzDbf::PeekLogical(int field, int recNo) const
{
    if (recNo < 1 || recNo > count_)
        fail(fileName_, "has no record " + std::to_string(recNo));
    return trueMark(record(recNo)[FieldInfo(field).offset]);
}

bool TTzDbf::Deleted() const
{
    return cur_ > 0 && record(cur_)[0] == '*';
}

// --- Writing -----------------------------------------------------------------------------------

void TTzDbf::writeRecord(int recNo)
{
    const std::uint64_t at = static_cast<std::uint64_t>(headerLen_) + static_cast<std::uint64_t>(recNo - 1) * recLen_;
    std::string bytes(record(recNo), static_cast<std::size_t>(recLen_));
    if (recNo == count_)
        bytes += kEndMark;
    if (!disk::put(file_, fileName_, at, bytes))
        fail(fileName_, std::string("record ") + std::to_string(recNo) + " could not be written (" + std::strerror(errno) + ")");
}

void TTzDbf::writeHeader()
{
    const std::string header = headerBytes(count_);
    header_ = header;
    if (!disk::put(file_, fileName_, 0, std::string_view(header).substr(0, 32)) || std::fflush(file_) != 0)
        fail(fileName_, std::string("the header could not be written (") + std::strerror(errno) + ")");
}

// A record changed in memory goes to the journal, then to the file; in a batch it waits in
// memory until the batch ends.
void TTzDbf::commitRecord(int recNo)
{
    journal(recNo);
    if (batches_ > 0) {
        pending_.push_back(recNo);
        return;
    }
    writeRecord(recNo);
    writeHeader();
    if (!durable_)
        journalAt_ = 0;
    else if (journalAt_ >= kJournalRestart)
        checkpoint();
}

// The table on the disk holds every entry of the journal, which can start again.
void TTzDbf::checkpoint()
{
    if (!disk::sync(file_, fileName_))
        fail(fileName_, "could not be written to the disk");
    journalAt_ = 0;
}

// The records a batch held back: their journal entries go to the disk first, then they go into
// the file, then the file goes to the disk.
void TTzDbf::writePending()
{
    if (pending_.empty())
        return;
    journalEntry(0, nullptr);  // closes the batch, and pushes the journal on a durable table
    std::sort(pending_.begin(), pending_.end());
    pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
    for (const int rec : pending_)
        if (rec <= count_)
            writeRecord(rec);
    pending_.clear();
    writeHeader();
    if (durable_)
        checkpoint();
    else
        journalAt_ = 0;
}

void TTzDbf::storeBuffer(int recNo, bool appended)
{
    requireWindows1252();
    const std::string before = appended ? std::string() : std::string(record(recNo), static_cast<std::size_t>(recLen_));
    if (appended) {
        data_.append(buffer_);
        count_ = recNo;
        for (auto& t : tags_)
            t->append(static_cast<unsigned>(recNo));
    } else {
        std::memcpy(record(recNo), buffer_.data(), static_cast<std::size_t>(recLen_));
        for (auto& t : tags_)
            t->update(static_cast<unsigned>(recNo), before.data());
    }
    indexDirty_ = indexDirty_ || !tags_.empty();
    try {
        commitRecord(recNo);
    } catch (const DbfError&) {
        takeBack(recNo, appended, before);
        throw;
    }
    cur_ = recNo;
    pos_ = posOf(recNo);
    eof_ = bof_ = false;
}

// A write that did not reach the file is taken back in memory, so the table goes on as the file
// is; the file itself is put back as far as it can be (a cut-off append is cut away).
void TTzDbf::takeBack(int recNo, bool appended, const std::string& before)
{
    if (appended) {
        for (auto& t : tags_) {
            t->erase(static_cast<unsigned>(recNo), record(recNo));
            t->heads.resize(static_cast<std::size_t>(recNo - 1));
        }
        count_ = recNo - 1;
        data_.resize(static_cast<std::size_t>(count_) * static_cast<std::size_t>(recLen_));
        if (batches_ == 0) {
            // The journal's entry for the record must not bring it back; the entries before it
            // may go once the table holding them is on the disk.
            const std::uint64_t size = static_cast<std::uint64_t>(headerLen_) + data_.size();
            if (disk::resize(file_, fileName_, size) && disk::put(file_, fileName_, size, std::string(1, kEndMark))
                && disk::sync(file_, fileName_))
                forgetJournal();
        }
    } else {
        const std::string now(record(recNo), static_cast<std::size_t>(recLen_));
        std::memcpy(record(recNo), before.data(), before.size());
        for (auto& t : tags_)
            t->update(static_cast<unsigned>(recNo), now.data());
        try {
            commitRecord(recNo);
        } catch (const DbfError&) {
            // The old record could not go back either; the next open reads what is there.
        }
    }
    std::clearerr(file_);
}

void TTzDbf::ClearRecord()
{
    if (!Active())
        fail(fileName_, "is not open");
    blankBuffer();
    if (state_ == State::Browse)
        setState(State::Insert);
}

void TTzDbf::AppendRec()
{
    if (!Active())
        fail(fileName_, "is not open");
    if (buffer_.size() != static_cast<std::size_t>(recLen_))
        loadBuffer();
    buffer_[0] = ' ';
    storeBuffer(count_ + 1, true);
    setState(State::Browse);
}

void TTzDbf::ReplaceRec()
{
    if (!Active())
        fail(fileName_, "is not open");
    if (cur_ == 0)
        fail(fileName_, "has no current record to replace");
    if (buffer_[0] != '*')
        buffer_[0] = ' ';  // a damaged mark read as "not deleted" is written as such
    storeBuffer(cur_, false);
    setState(State::Browse);
}

void TTzDbf::DeleteRec()
{
    ensureBrowse();
    requireWindows1252();
    if (cur_ == 0)
        return;
    record(cur_)[0] = '*';
    buffer_[0] = '*';
    commitRecord(cur_);
    if (hideDeleted_)
        SetHideDeletedRecs(true);
}

void TTzDbf::RecallRec()
{
    ensureBrowse();
    requireWindows1252();
    if (cur_ == 0)
        return;
    record(cur_)[0] = ' ';
    buffer_[0] = ' ';
    commitRecord(cur_);
}

void TTzDbf::rebuildTags()
{
    BuildSpace space;
    for (auto& t : tags_)
        t->build(space);
    indexDirty_ = indexDirty_ || !tags_.empty();
}

void TTzDbf::Zap()
{
    ensureBrowse();
    requireWindows1252();
    if (BeforeRemove)
        BeforeRemove(*this);
    writeWhole(fileName_, 0, {});
    pending_.clear();
    forgetJournal();  // written for the file just replaced
    std::fclose(file_);
    file_ = nullptr;
    data_.clear();
    count_ = 0;
    reopenAfterReplace();
    header_ = headerBytes(0);
    rebuildTags();
    First();
}

void TTzDbf::Pack()
{
    ensureBrowse();
    requireWindows1252();
    std::string kept;
    kept.reserve(data_.size());
    int keptCount = 0;
    for (int rec = 1; rec <= count_; ++rec) {
        if (record(rec)[0] != '*') {
            kept.append(record(rec), static_cast<std::size_t>(recLen_));
            ++keptCount;
        }
    }
    if (keptCount == count_) {
        First();
        return;
    }
    if (BeforeRemove)
        BeforeRemove(*this);
    writeWhole(fileName_, keptCount, kept);
    pending_.clear();
    forgetJournal();  // written for the file just replaced
    std::fclose(file_);
    file_ = nullptr;
    data_ = std::move(kept);
    count_ = keptCount;
    reopenAfterReplace();
    header_ = headerBytes(count_);
    rebuildTags();
    First();
}

void TTzDbf::FlushDbf()
{
    if (!Active())
        return;
    writePending();
    checkpoint();
}

TTzDbf::Batch::Batch(TTzDbf& table) : table_(table)
{
    ++table_.batches_;
}

void TTzDbf::Batch::finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (--table_.batches_ == 0 && table_.Active())
        table_.writePending();
}

TTzDbf::Batch::~Batch()
{
    try {
        finish();
    } catch (const DbfError&) {
        // The journal keeps what could not be written; the next open completes it.
    }
}

void TTzDbf::CopyStruTo(const std::string& path) const
{
    if (!Active())
        fail(fileName_, "is not open");
    TTzDbf shape;
    shape.fileName_ = path;
    shape.header_ = header_;
    shape.writeWhole(path, 0, {});
}

int TTzDbf::AppendFrom(const std::string& path)
{
    ensureBrowse();
    requireWindows1252();
    TTzDbf source;
    source.SetDbfFileName(path);
    source.SetExclusive(false);
    source.Open();
    // Pairs of (source field, target field) with the same name.
    std::vector<std::pair<const dbf::Field*, const dbf::Field*>> pairs;
    for (const dbf::Field& f : fields_) {
        const int no = source.FieldNo(f.name);
        if (no > 0)
            pairs.emplace_back(&source.fields_[static_cast<std::size_t>(no - 1)], &f);
    }
    // Every record is converted before anything is written, so a value that does not fit
    // leaves this table as it was.
    std::string added;
    added.reserve(static_cast<std::size_t>(source.count_) * static_cast<std::size_t>(recLen_));
    for (int rec = 1; rec <= source.count_; ++rec) {
        std::string row(static_cast<std::size_t>(recLen_), ' ');
        const char* from = source.record(rec);
        row[0] = from[0] == '*' ? '*' : ' ';
        for (const auto& [sf, tf] : pairs) {
            const std::string_view raw(from + sf->offset, static_cast<std::size_t>(sf->length));
            std::string_view text = raw;
            std::string transcoded;
            if ((sf->type == 'N' || sf->type == 'F') && !parseNumber(raw)) {
                text = {};  // an unreadable number stays blank rather than stopping the copy
            } else if (source.CodePage() != kWindows1252) {
                const std::string utf8 = source.text_.toUtf8(raw);
                const auto encoded = utf8ToCp1252(utf8);
                if (!encoded)
                    fail(fileName_, "record " + std::to_string(rec) + " of " + fileLabel(path) + ": field " + sf->name
                                        + " holds \"" + std::string(trimmed(utf8))
                                        + "\", which has characters Windows-1252 does not have");
                transcoded = *encoded;
                text = transcoded;
            }
            const Formatted value = formatText(*tf, text);
            if (!value.error.empty())
                fail(fileName_, "record " + std::to_string(rec) + " of " + fileLabel(path) + ": " + value.error);
            std::memcpy(row.data() + tf->offset, value.bytes.data(), static_cast<std::size_t>(tf->length));
        }
        added += row;
    }
    source.Close();
    const int first = count_ + 1;
    const int n = static_cast<int>(added.size() / static_cast<std::size_t>(recLen_));
    if (n == 0)
        return 0;
    Batch batch(*this);
    for (int i = 0; i < n; ++i) {
        data_.append(added, static_cast<std::size_t>(i) * static_cast<std::size_t>(recLen_),
                     static_cast<std::size_t>(recLen_));
        ++count_;
        commitRecord(count_);
    }
    batch.finish();
    for (auto& t : tags_)
        for (int rec = first; rec <= count_; ++rec)
            t->append(static_cast<unsigned>(rec));
    indexDirty_ = indexDirty_ || !tags_.empty();
    return n;
}

std::vector<ValueProblem> TTzDbf::CheckValues() const
{
    std::vector<ValueProblem> problems;
    for (int rec = 1; rec <= count_; ++rec) {
        const char* r = record(rec);
        if (r[0] != ' ' && r[0] != '*')
            problems.push_back({rec, "", printable(std::string_view(r, 1), text_), "is not a deletion mark"});
        for (const dbf::Field& f : fields_) {
            const std::string_view raw(r + f.offset, static_cast<std::size_t>(f.length));
            std::string fault;
            if ((f.type == 'N' || f.type == 'F') && !parseNumber(raw))
                fault = "is not a number";
            else if (f.type == 'D' && !blankText(raw) && raw != "00000000" && !validDate(raw))
                fault = "is not a date";
            else if (f.type == 'L' && std::string_view("TtYyFfNn? ").find(raw[0]) == std::string_view::npos)
                fault = "is not a logical value";
            else if (f.type == 'C')
                fault = controlByteFault(raw);
            if (!fault.empty())
                problems.push_back({rec, f.name, printable(raw, text_), fault});
        }
    }
    return problems;
}

// --- States ------------------------------------------------------------------------------------

void TTzDbf::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    if (OnStateChange)
        OnStateChange(*this);
}

void TTzDbf::Append()
{
    ensureBrowse();
    blankBuffer();
    setState(State::Insert);
}

void TTzDbf::Edit()
{
    if (!Active())
        fail(fileName_, "is not open");
    if (state_ != State::Browse)
        return;
    if (cur_ == 0) {
        Append();
        return;
    }
    loadBuffer();
    setState(State::Edit);
}

void TTzDbf::Post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    if (state_ == State::Insert)
        AppendRec();
    else
        ReplaceRec();
    if (AfterPost)
        AfterPost(*this);
}

void TTzDbf::Cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    loadBuffer();
    setState(State::Browse);
}

}  // namespace dbf
