/*
 * Tests the xBase multiple-index writer (writeMdx and MdxWriter) by writing files into a fresh
 * temporary folder and reading them back with an independent reader. readMdx parses the file
 * header and tag table, reads each tag's header block, and hands the tag to TreeWalker, which
 * walks its tree depth-first and collects leaf entries in order while recording layout faults. The
 * tag list is the input: tagOf and makeTag build tags whose entry callback hands out key bytes and
 * record numbers by index. The Mdx fixture's writeAndCheck compares every tag's entries with that
 * input and checks page accounting. The remaining tests pin exact bytes, limits, refusals and the
 * rule that the old file survives until a commit.
 */
#include "data/engine/Umdx.h"

#include "data/engine/Ufield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace dbf;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// A small reader of the written file. It shares no code with the writer and checks the layout
// rules other xBase readers rely on while it walks each tag's tree.

unsigned u8(const std::string& b, std::size_t at)
{
    // at() throws std::out_of_range past the end instead of reading outside the buffer; the
    // unsigned char cast keeps bytes of 0x80 and above from sign-extending.
    return static_cast<unsigned char>(b.at(at));
}

// Little-endian: the low byte comes first, so bytes 0x00 0x04 read as 1024.
unsigned u16(const std::string& b, std::size_t at)
{
    return u8(b, at) | (u8(b, at + 1) << 8);
}

std::uint32_t u32(const std::string& b, std::size_t at)
{
    // The high half is widened before the shift so it lands in bits 16 to 31.
    return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

// Checks the half-open range [from, to); an empty range counts as all zero.
bool allZero(const std::string& b, std::size_t from, std::size_t to)
{
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char c) { return c == '\0'; });
}

// One key with its record number, either replayed from the input or read from a leaf; the
// defaulted == compares both.
struct Entry {
    std::string key;
    std::uint32_t recNo = 0;
    bool operator==(const Entry&) const = default;
};

// Everything read for one tag: its 32-byte tag-table entry, its header block, and what the tree
// walk found.
struct ReadTag {
    // tag table entry
    std::uint32_t headerPage = 0;
    std::string name;
    // left, right and parent are 1-based indices into the tag table, with 0 meaning none, as the
    // search-tree test uses them.
    unsigned keyFormat = 0, left = 0, right = 0, parent = 0, marker = 0;
    char entryType = 0;
    // True when the name field is zero after the name and bytes 21 to 31 of the entry are zero.
    bool entryTailZero = false;
    // tag header block
    std::uint32_t root = 0, sizePages = 0;
    unsigned flags = 0;
    char type = 0;
    // Raw header bytes that the tests compare with fixed values.
    unsigned byte11 = 0, keyLength = 0, maxKeys = 0, secondType = 0, itemLength = 0, serial = 0, unique = 0;
    std::string expression;
    unsigned hasKeys = 0;
    std::uint32_t firstLeaf = 0, lastLeaf = 0;
    unsigned year = 0, month = 0, day = 0;
    // from the walk
    std::vector<Entry> entries;
    std::vector<std::uint32_t> leaves;
    std::size_t nodes = 0;
    int depth = 0;
};

struct ReadMdx {
    // The whole file is kept so tests can also check raw offsets.
    std::string bytes;
    std::vector<ReadTag> tags;
    std::vector<std::string> faults;
};

// File positions are counted in 512-byte pages, and each tree node or tag header takes a two-page
// block.
constexpr std::size_t kPage = 512;
constexpr std::size_t kBlock = 1024;

// Walks one tag's tree. The used-page set is shared across all tags, so a block that two nodes or
// two tags claim is reported.
class TreeWalker {
public:
    TreeWalker(const std::string& bytes, ReadTag& tag, std::set<std::uint32_t>& usedPages,
               std::vector<std::string>& faults)
        : b_(bytes), tag_(tag), used_(usedPages), faults_(faults)
    {
    }

    void run()
    {
        // If the root is rejected at once, no leaf is reached and the depth stays 0.
        walk(tag_.root, 1);
        tag_.depth = leafDepth_;
    }

private:
    void fault(std::uint32_t page, const std::string& what)
    {
        // Each fault names the tag and page so the joined message points at the block.
        faults_.push_back("tag " + tag_.name + ", page " + std::to_string(page) + ": " + what);
    }

    // Returns the largest key below the node.
    std::string walk(std::uint32_t page, int depth)
    {
        // A block must start at page 4 or later, because pages 0 to 3 hold the header and tag
        // table. It must also start on an even page and end inside the file: in an 8-page file
        // page 6 passes, since (6+2)*512 is 4096.
        if (page < 4 || page % 2 != 0 || (page + 2) * kPage > b_.size()) {
            fault(page, "not a block of the file");
            return {};
        }
        // A repeated page is refused before recursing, which also stops loops in a damaged tree.
        if (!used_.insert(page).second) {
            fault(page, "block used twice");
            return {};
        }
        ++tag_.nodes;
        const std::size_t at = page * kPage;
        const std::size_t item = tag_.itemLength;
        // A node starts with its entry count; entries start at offset 8, each itemLength bytes: a
        // 4-byte number, the key, then padding.
        const std::uint32_t n = u32(b_, at);
        if (n > tag_.maxKeys) {
            fault(page, "more keys than a node holds");
            return {};
        }
        // Offset just past the last entry; in an interior node the word here is the rightmost
        // child's page.
        const std::size_t after = at + 8 + n * item;
        // How dBASE-style readers tell the node kinds apart.
        const bool interior = n < tag_.maxKeys && u32(b_, after) != 0;
        // For an interior node the zero check starts after the trailing pointer and runs to the
        // end of the 1024-byte block.
        if (!allZero(b_, after + (interior ? 4 : 0), at + kBlock))
            fault(page, "bytes after the last entry are not zero");
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t entry = at + 8 + i * item;
            // With key length 6 and item length 12, bytes 10 and 11 of each entry must be zero.
            if (!allZero(b_, entry + 4 + tag_.keyLength, entry + item))
                fault(page, "key padding is not zero");
        }
        // Skips the 4-byte number at the start of entry i.
        auto keyAt = [&](std::size_t i) { return b_.substr(at + 8 + i * item + 4, tag_.keyLength); };

        if (interior) {
            // Only the trailing pointer is set, so there are no separator keys.
            if (n == 0)
                fault(page, "interior node without keys");
            for (std::size_t i = 0; i < n; ++i) {
                // Each entry's number is a child page, and its key must equal the largest key
                // found under that child. Children are walked left to right, so entries are
                // collected in order.
                const std::string largest = walk(u32(b_, at + 8 + i * item), depth + 1);
                if (largest != keyAt(i))
                    fault(page, "key " + std::to_string(i) + " is not the largest key of its child");
            }
            // The rightmost child is walked last, and its largest key becomes this node's largest,
            // passed up to the parent.
            return walk(u32(b_, after), depth + 1);
        }
        // The first leaf fixes the depth, and every other leaf must be at the same depth.
        if (leafDepth_ == 0)
            leafDepth_ = depth;
        else if (leafDepth_ != depth)
            fault(page, "leaves at different depths");
        tag_.leaves.push_back(page);
        // In a leaf the entry's number is the record number, not a page.
        for (std::size_t i = 0; i < n; ++i)
            tag_.entries.push_back({keyAt(i), u32(b_, at + 8 + i * item)});
        // An empty leaf reports an empty key.
        return n == 0 ? std::string() : keyAt(n - 1);
    }

    // These are references, so the walker must not outlive the bytes, tag, page set or fault list;
    // readMdx runs it as a temporary.
    const std::string& b_;
    ReadTag& tag_;
    std::set<std::uint32_t>& used_;
    std::vector<std::string>& faults_;
    int leafDepth_ = 0;
};

std::string cString(const std::string& b, std::size_t at, std::size_t max)
{
    // Reads at most max bytes and cuts at the first NUL; with no NUL, find returns npos and the
    // whole field is kept.
    const std::string field = b.substr(at, max);
    return field.substr(0, field.find('\0'));
}

ReadMdx readMdx(const std::string& path)
{
    ReadMdx mdx;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty and is then reported as too short.
    mdx.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string& b = mdx.bytes;
    // 2048 bytes hold the file header and tag table; the first tag header block can start no
    // earlier than page 4.
    if (b.size() < 4 * kPage) {
        mdx.faults.push_back("shorter than the header");
        return mdx;
    }
    std::set<std::uint32_t> used;
    // The tag count is at offset 28. The table starts at 544 with 32-byte entries, so 47 fit
    // before offset 2048 (544 + 47*32 = 2048), and the loop stops there whatever the count says.
    const unsigned count = u16(b, 28);
    for (unsigned i = 0; i < count && i < 47; ++i) {
        ReadTag t;
        const std::size_t e = 544 + 32 * i;
        t.headerPage = u32(b, e);
        t.name = cString(b, e + 4, 11);
        t.keyFormat = u8(b, e + 15);
        t.left = u8(b, e + 16);
        t.right = u8(b, e + 17);
        t.parent = u8(b, e + 18);
        t.marker = u8(b, e + 19);
        t.entryType = static_cast<char>(u8(b, e + 20));
        t.entryTailZero = allZero(b, e + 21, e + 32) && allZero(b, e + 4 + t.name.size(), e + 15);
        // A bad header page still pushes the tag, so tag indices stay in step with the input, but
        // it has no entries.
        if (t.headerPage < 4 || t.headerPage % 2 != 0 || (t.headerPage + 2) * kPage > b.size() ||
            !used.insert(t.headerPage).second) {
            mdx.faults.push_back("tag " + t.name + ": bad tag header page");
            mdx.tags.push_back(t);
            continue;
        }
        // Byte offset of the tag's header block; the fields below are read at fixed offsets from
        // it.
        const std::size_t h = t.headerPage * kPage;
        t.root = u32(b, h);
        t.sizePages = u32(b, h + 4);
        t.flags = u8(b, h + 8);
        t.type = static_cast<char>(u8(b, h + 9));
        t.byte11 = u8(b, h + 11);
        t.keyLength = u16(b, h + 12);
        t.maxKeys = u16(b, h + 14);
        t.secondType = u16(b, h + 16);
        t.itemLength = u16(b, h + 18);
        t.serial = u8(b, h + 20);
        t.unique = u8(b, h + 23);
        // The expression field is 220 bytes, so a 219-character expression still ends in a NUL.
        t.expression = cString(b, h + 24, 220);
        t.hasKeys = u8(b, h + 246);
        t.firstLeaf = u32(b, h + 248);
        t.lastLeaf = u32(b, h + 252);
        t.year = u8(b, h + 257);
        t.month = u8(b, h + 258);
        t.day = u8(b, h + 259);
        // The walk runs only if one item holds the 4-byte number plus the key and the node fits in
        // a block. For example, 12 + 63*16 = 1020 fits in 1024.
        if (t.itemLength < t.keyLength + 4 || t.maxKeys == 0 || 12 + t.maxKeys * t.itemLength > kBlock)
            mdx.faults.push_back("tag " + t.name + ": key item length or keys per node do not fit a block");
        else
            TreeWalker(b, t, used, mdx.faults).run();
        mdx.tags.push_back(t);
    }
    return mdx;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    // Only the first ten faults are shown, to keep failure messages short.
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i)
        out += lines[i] + "\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Inputs

// A tag whose keys and record numbers are held here, as the writer's caller would hand them out.
MdxTag tagOf(const std::string& name, int keyLength, std::string keys, std::vector<unsigned> recNos,
             bool descending = false)
{
    // The entry callback copies key i (keyLength bytes) into the caller's buffer and returns its
    // record number; recNos.at throws for an index past the end.
    MdxTag tag;
    tag.name = name;
    tag.expression = "UPPER(" + name + ")";
    tag.keyLength = keyLength;
    tag.descending = descending;
    tag.count = recNos.size();
    const auto length = static_cast<std::size_t>(keyLength);
    tag.entry = [keys = std::move(keys), recNos = std::move(recNos), length](std::size_t i, char* key) {
        std::copy_n(keys.data() + i * length, length, key);
        return recNos.at(i);
    };
    return tag;
}

// Keys are zero-padded numbers, space-padded to the key length; when the key is too short for
// distinct numbers the keys repeat, which a tag allows. Record numbers are scrambled so a key
// paired with the wrong record shows.
MdxTag makeTag(const std::string& name, int keyLength, std::size_t count, bool descending = false)
{
    // Digits are capped at 9, so range is 10^digits and stays small.
    const int digits = std::min(keyLength, 9);
    std::size_t range = 1;
    for (int d = 0; d < digits; ++d)
        range *= 10;
    std::string keys;
    std::vector<unsigned> recNos;
    keys.reserve(count * static_cast<std::size_t>(std::max(keyLength, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        // A descending tag hands out keys from the largest value down.
        const std::size_t n = descending ? count - 1 - i : i;
        // When there are more keys than distinct values, values are spread and neighbours repeat.
        // With key length 1 and 300 keys, range is 10: n from 0 to 29 gives 0 and n = 30 gives 1.
        const std::size_t value = count <= range ? n : n * range / count;
        std::string key = std::to_string(value);
        // The value is zero-padded to the digit count, then space-padded to the key length. For
        // key length 10, 42 becomes "000000042 ".
        key.insert(0, static_cast<std::size_t>(std::max(digits - static_cast<int>(key.size()), 0)), '0');
        key.resize(static_cast<std::size_t>(keyLength), ' ');
        keys += key;
        // The + 1 keeps every record number at 1 or above; record number 0 is refused, as a later
        // test shows.
        recNos.push_back(static_cast<unsigned>((i * 7919) % 1000003 + 1));
    }
    return tagOf(name, keyLength, std::move(keys), std::move(recNos), descending);
}

std::vector<Entry> entriesOf(const MdxTag& tag)
{
    std::vector<Entry> out;
    // One buffer is reused for every key; each Entry copies it.
    std::string key(static_cast<std::size_t>(tag.keyLength), '\0');
    for (std::size_t i = 0; i < tag.count; ++i) {
        const unsigned recNo = tag.entry(i, key.data());
        out.push_back({key, recNo});
    }
    return out;
}

// Empty when equal; otherwise where the sequences part, without printing thousands of keys.
std::string firstDifference(const std::vector<Entry>& expected, const std::vector<Entry>& actual)
{
    // The shared prefix is compared first, so a length difference is reported only when every
    // shared entry matches.
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!(expected[i] == actual[i]))
            return "entry " + std::to_string(i) + ": expected \"" + expected[i].key + "\"/" +
                   std::to_string(expected[i].recNo) + ", read \"" + actual[i].key + "\"/" +
                   std::to_string(actual[i].recNo);
    }
    if (expected.size() != actual.size())
        return std::to_string(expected.size()) + " entries expected, " + std::to_string(actual.size()) + " read";
    return {};
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A missing file reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Mdx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random suffix gives each test its own folder; TearDown removes it with an error_code,
        // so a failed removal does not throw.
        dir_ = fs::temp_directory_path() / ("quindle-mdx-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The tests below expect this file name to appear in error messages.
    std::string target() const { return (dir_ / "CLASSES.MDX").string(); }
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Checks what every written file must hold, whatever its tags, and that each tag reads back
    // as the input.
    ReadMdx writeAndCheck(const std::vector<MdxTag>& tags)
    {
        writeMdx(target(), "Classes", 0x03, tags);
        ReadMdx mdx = readMdx(target());
        EXPECT_TRUE(mdx.faults.empty()) << joined(mdx.faults);
        const std::size_t size = mdx.bytes.size();
        EXPECT_EQ(size % kPage, 0u);
        // The word at offset 32 holds the file's total page count.
        EXPECT_EQ(u32(mdx.bytes, 32), size / kPage) << "pages in file";
        EXPECT_EQ(u16(mdx.bytes, 28), tags.size());
        EXPECT_EQ(mdx.tags.size(), tags.size());
        std::size_t pages = 4;
        for (std::size_t i = 0; i < tags.size() && i < mdx.tags.size(); ++i) {
            const MdxTag& in = tags[i];
            const ReadTag& t = mdx.tags[i];
            SCOPED_TRACE("tag " + in.name);
            EXPECT_EQ(firstDifference(entriesOf(in), t.entries), "");
            // The test expects 0x10 for ascending tags and 0x18 for descending ones.
            EXPECT_EQ(t.flags, in.descending ? 0x18u : 0x10u);
            EXPECT_EQ(t.keyLength, static_cast<unsigned>(in.keyLength));
            // Key length plus 4 rounded up to a multiple of 4: key 7 gives 12, key 10 gives 16.
            EXPECT_EQ(t.itemLength, (static_cast<unsigned>(in.keyLength) + 4 + 3) / 4 * 4);
            // With items of 16 bytes: (1024-12)/16 = 63.
            EXPECT_EQ(t.maxKeys, (1024 - 12) / t.itemLength);
            EXPECT_EQ(t.expression, in.expression);
            EXPECT_EQ(t.hasKeys, in.count == 0 ? 0u : 1u);
            // Every tree node takes two pages; the tag's own header block is not counted here.
            EXPECT_EQ(t.sizePages, 2 * t.nodes);
            if (!t.leaves.empty()) {
                EXPECT_EQ(t.firstLeaf, t.leaves.front());
                EXPECT_EQ(t.lastLeaf, t.leaves.back());
            }
            // Starting from the 4 header pages, each tag adds its two-page header and its nodes.
            // The total must equal the file size, so no block lies outside every tag's tree.
            pages += 2 + t.sizePages;
        }
        EXPECT_EQ(pages, size / kPage) << "blocks that belong to no tag";
        return mdx;
    }

    fs::path dir_;
};

// ---------------------------------------------------------------------------------------------

TEST_F(Mdx, EveryKeyReadsBackInOrderThroughTheTree)
{
    // Expected shape for each key length and count. For example, 64 keys with 63 per leaf need 2
    // leaves under a root, and 63*63+1 keys need 64 leaves, more children than one root may hold,
    // so a third level appears.
    const struct {
        int keyLength;
        std::size_t count;
        bool descending;
        unsigned itemLength, maxKeys;
        std::size_t leaves;
        int depth;
    } cases[] = {
        {10, 0, false, 16, 63, 1, 1},            // empty tag: one empty root leaf
        {10, 1, false, 16, 63, 1, 1},
        {10, 63, false, 16, 63, 1, 1},           // exactly one full leaf
        {10, 64, false, 16, 63, 2, 2},           // one more than a full leaf
        {10, 63 * 63, false, 16, 63, 63, 2},     // a root with as many children as it may hold
        {10, 63 * 63 + 1, false, 16, 63, 64, 3},
        {10, 1000, true, 16, 63, 16, 2},         // descending
        {7, 2, false, 12, 84, 1, 1},             // key lengths that are not a multiple of 4
        {5, 500, false, 12, 84, 6, 2},
        {1, 300, false, 8, 126, 3, 2},           // one-byte keys, repeated
        {100, 100, false, 104, 9, 12, 3},        // the widest key
        {40, 20000, false, 44, 23, 870, 4},
        {8, 150000, false, 12, 84, 1786, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key length " + std::to_string(c.keyLength) + ", " + std::to_string(c.count) + " keys");
        const ReadMdx mdx = writeAndCheck({makeTag("NAME", c.keyLength, c.count, c.descending)});
        ASSERT_EQ(mdx.tags.size(), 1u);
        const ReadTag& t = mdx.tags[0];
        EXPECT_EQ(t.itemLength, c.itemLength);
        EXPECT_EQ(t.maxKeys, c.maxKeys);
        EXPECT_EQ(t.leaves.size(), c.leaves);
        EXPECT_EQ(t.depth, c.depth);
        if (c.count == 0) {
            // An empty tag's root is its only leaf, so the header's first-leaf page matches the
            // root.
            EXPECT_EQ(t.root, t.firstLeaf);
        }
    }
}

TEST_F(Mdx, SeveralTagsShareOneFile)
{
    // Mixes an empty tag, a descending tag and different key lengths, so the page accounting
    // covers blocks from several trees.
    const ReadMdx mdx = writeAndCheck({makeTag("CLASS", 10, 3000), makeTag("EMPTY", 4, 0),
                                       makeTag("JUDGE", 30, 700, true), makeTag("ARMBAND", 5, 9)});
    ASSERT_EQ(mdx.tags.size(), 4u);
    EXPECT_EQ(mdx.tags[0].name, "CLASS");
    EXPECT_EQ(mdx.tags[2].flags, 0x18u);
    EXPECT_EQ(mdx.tags[3].name, "ARMBAND");
}

TEST_F(Mdx, SmallFileHasTheExpectedBytes)
{
    // The keys arrive with record numbers 2 then 1, and the leaf must keep that pairing in input
    // order.
    MdxTag tag = tagOf("dogname", 6, std::string("ADAMS ") + "BAKER ", {2, 1});
    tag.expression = "UPPER(DOGNAME)";
    writeMdx(target(), "Dogs", 0x03, {tag});
    const std::string b = readAll(target());

    // header and tag table, the tag header block at page 4, its root leaf at page 6
    ASSERT_EQ(b.size(), 4096u);
    EXPECT_EQ(u32(b, 32), 8u);
    EXPECT_EQ(u32(b, 544), 4u);
    // The lower-case tag name is stored in upper case.
    EXPECT_EQ(cString(b, 548, 11), "DOGNAME");
    EXPECT_EQ(u32(b, 2048), 6u) << "root";
    EXPECT_EQ(u32(b, 2048 + 4), 2u) << "tag size in pages";
    EXPECT_EQ(u32(b, 2048 + 248), 6u);
    EXPECT_EQ(u32(b, 2048 + 252), 6u);

    // Count 2 at offset 0, then two 12-byte entries at 8 and 20, each a record number, a 6-byte
    // key and 2 zero bytes; the rest of the block is zero.
    std::string leaf(1024, '\0');
    leaf.replace(0, 4, std::string("\x02\0\0\0", 4));
    leaf.replace(8, 12, std::string("\x02\0\0\0" "ADAMS \0\0", 12));
    leaf.replace(20, 12, std::string("\x01\0\0\0" "BAKER \0\0", 12));
    EXPECT_EQ(b.substr(3072), leaf);
}

TEST_F(Mdx, FileHeaderAndTagTableBytes)
{
    // Inserted out of order so the name tree has left and right branches two levels deep.
    std::vector<MdxTag> tags = {makeTag("MIDDLE", 10, 5), makeTag("alpha", 10, 5), makeTag("ZULU", 10, 5),
                                makeTag("BETA", 10, 5)};
    writeMdx(target(), "Classes", 0x57, tags);
    const ReadMdx mdx = readMdx(target());
    const std::string& b = mdx.bytes;
    ASSERT_TRUE(mdx.faults.empty()) << joined(mdx.faults);

    EXPECT_EQ(u8(b, 0), 2u) << "version";
    // The table name is stored upper case and zero-padded in a 16-byte field.
    EXPECT_EQ(b.substr(4, 16), std::string("CLASSES\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(u16(b, 20), 2u) << "pages per block";
    EXPECT_EQ(u16(b, 22), 1024u) << "bytes per block";
    EXPECT_EQ(u8(b, 24), 1u) << "production index";
    EXPECT_EQ(u8(b, 25), 48u);
    EXPECT_EQ(u8(b, 26), 32u);
    EXPECT_EQ(u8(b, 27), 0u);
    EXPECT_EQ(u16(b, 28), 4u) << "tags";
    EXPECT_EQ(u8(b, 30), 0u);
    EXPECT_EQ(u8(b, 31), 0x57u) << "language driver";
    EXPECT_EQ(u32(b, 32), b.size() / 512);
    EXPECT_EQ(u32(b, 36), 0u) << "free list";
    EXPECT_EQ(u32(b, 40), 0u);
    EXPECT_TRUE(allZero(b, 47, 529));
    EXPECT_EQ(u8(b, 529), 1u);

    // A show table's long name is cut to what the header holds.
    writeMdx(target(), "Show-00012-03-15-2008", 0x03, tags);
    EXPECT_EQ(readAll(target()).substr(4, 16), std::string("SHOW-00012-03-1\0", 16));
    EXPECT_TRUE(allZero(b, 530, 544));
    EXPECT_TRUE(allZero(b, 544 + 4 * 32, 2048)) << "unused tag slots";

    // The creation date bytes at offsets 1 to 3 must reappear at 44 to 46 and in every tag header.
    const unsigned year = u8(b, 1), month = u8(b, 2), day = u8(b, 3);
    EXPECT_GE(year, 124u);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    EXPECT_EQ(b.substr(44, 3), b.substr(1, 3)) << "last update is the creation date";

    const struct {
        const char* name;
        unsigned left, right, parent;
    } expected[] = {{"MIDDLE", 2, 3, 0}, {"ALPHA", 0, 4, 1}, {"ZULU", 0, 0, 1}, {"BETA", 0, 0, 2}};
    ASSERT_EQ(mdx.tags.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const ReadTag& t = mdx.tags[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(t.name, expected[i].name);
        EXPECT_EQ(t.left, expected[i].left);
        EXPECT_EQ(t.right, expected[i].right);
        EXPECT_EQ(t.parent, expected[i].parent);
        EXPECT_EQ(t.keyFormat, 0x10u);
        EXPECT_EQ(t.marker, 0x02u);
        EXPECT_EQ(t.entryType, 'C');
        EXPECT_TRUE(t.entryTailZero);
        EXPECT_EQ(t.type, 'C');
        EXPECT_EQ(t.byte11, 0x1Bu);
        EXPECT_EQ(t.secondType, 0u);
        EXPECT_EQ(t.serial, 1u);
        EXPECT_EQ(t.unique, 0u);
        EXPECT_EQ((std::vector<unsigned>{t.year, t.month, t.day}), (std::vector<unsigned>{year, month, day}));
    }
}

TEST_F(Mdx, FortySevenTagsFitAndTheirNamesFormASearchTree)
{
    std::vector<MdxTag> tags;
    std::vector<std::string> names;
    for (int i = 0; i < 47; ++i) {
        // Since 31 and 47 share no factor, (i*31)%47 visits each of 0 to 46 once, so the names are
        // distinct; tag i holds i keys, so tag 0 is empty.
        names.push_back("T" + std::to_string((i * 31) % 47));  // an order far from sorted
        tags.push_back(makeTag(names.back(), 6, static_cast<std::size_t>(i)));
    }
    const ReadMdx mdx = writeAndCheck(tags);
    ASSERT_EQ(mdx.tags.size(), 47u);

    // An in-order walk from the root (tag 1) meets every name once, in order, and every child
    // points back at its parent.
    std::vector<std::string> inOrder;
    std::function<void(unsigned, unsigned)> visit = [&](unsigned index, unsigned parent) {
        // Out-of-range indices end a branch, and more than 47 visits stop a looping tree.
        if (index == 0 || index > 47 || inOrder.size() > 47)
            return;
        const ReadTag& t = mdx.tags[index - 1];
        EXPECT_EQ(t.parent, parent) << t.name;
        visit(t.left, index);
        inOrder.push_back(t.name);
        visit(t.right, index);
    };
    visit(1, 0);
    // Plain string sort puts "T10" before "T2", and the in-order walk must follow the same byte
    // order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(inOrder, names);
}

TEST_F(Mdx, LimitsAreAccepted)
{
    MdxTag tag = makeTag("ABCDEFGH_9", 12, 3);
    // 219 characters is the longest expression accepted; 220 is refused in a later test.
    tag.expression = std::string(219, 'X');
    writeMdx(target(), "FIFTEENCHARNAME", 0x03, {tag});
    const ReadMdx mdx = readMdx(target());
    ASSERT_EQ(mdx.tags.size(), 1u);
    EXPECT_EQ(mdx.tags[0].name, "ABCDEFGH_9");
    EXPECT_EQ(mdx.tags[0].expression, tag.expression);
    // The byte right after the expression must be the terminating NUL.
    EXPECT_EQ(u8(mdx.bytes, 2048 + 24 + 219), 0u);
    EXPECT_EQ(cString(mdx.bytes, 4, 16), "FIFTEENCHARNAME");
}

TEST_F(Mdx, InvalidInputIsRefusedAndTheOldFileKept)
{
    using Change = std::function<void(std::string&, std::vector<MdxTag>&)>;
    // Each case turns the valid default input (table "Classes", one tag) into one that writeMdx
    // must refuse.
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"48 tags",
         [](std::string&, std::vector<MdxTag>& t) {
             // The default tag plus 47 more makes 48.
             for (int i = 1; i < 48; ++i)
                 t.push_back(makeTag("T" + std::to_string(i), 4, 1));
         }},
        {"key length 0", [](std::string&, std::vector<MdxTag>& t) { t[0] = makeTag("CLASS", 0, 0); }},
        {"key length 101", [](std::string&, std::vector<MdxTag>& t) { t[0] = makeTag("CLASS", 101, 2); }},
        {"negative key length", [](std::string&, std::vector<MdxTag>& t) { t[0].keyLength = -10; }},
        {"keys and nothing to read them from", [](std::string&, std::vector<MdxTag>& t) { t[0].entry = nullptr; }},
        {"record number 0 in the first leaf",
         [](std::string&, std::vector<MdxTag>& t) { t[0] = tagOf("CLASS", 4, "AAAABBBB", {1, 0}); }},
        {"record number 0 in a later tag, after the first was written",
         [](std::string&, std::vector<MdxTag>& t) { t.push_back(tagOf("JUDGE", 4, "AAAABBBB", {0, 1})); }},
        {"tag name of 11", [](std::string&, std::vector<MdxTag>& t) { t[0].name = "ABCDEFGHIJK"; }},
        {"empty tag name", [](std::string&, std::vector<MdxTag>& t) { t[0].name.clear(); }},
        {"tag name with a space", [](std::string&, std::vector<MdxTag>& t) { t[0].name = "MY TAG"; }},
        {"tag name starting with a digit", [](std::string&, std::vector<MdxTag>& t) { t[0].name = "1TAG"; }},
        {"tag name twice", [](std::string&, std::vector<MdxTag>& t) { t.push_back(makeTag("class", 4, 1)); }},
        {"empty expression", [](std::string&, std::vector<MdxTag>& t) { t[0].expression.clear(); }},
        {"expression of 220", [](std::string&, std::vector<MdxTag>& t) { t[0].expression.assign(220, 'X'); }},
        {"empty table name", [](std::string& name, std::vector<MdxTag>&) { name.clear(); }},
    };
    const std::string old = "an older index";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is seeded with old content each time; after the refusal it must be
        // byte-identical, with no other file left in the folder.
        std::ofstream(target(), std::ios::binary) << old;
        std::string dataName = "Classes";
        std::vector<MdxTag> tags = {makeTag("CLASS", 10, 5)};
        c.change(dataName, tags);
        try {
            writeMdx(target(), dataName, 0x03, tags);
            ADD_FAILURE() << "no error";
        } catch (const DbfError& e) {
            // The error message must name the target file.
            EXPECT_NE(std::string(e.what()).find("CLASSES.MDX"), std::string::npos) << e.what();
        }
        EXPECT_EQ(readAll(target()), old);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"CLASSES.MDX"});
    }
}

TEST_F(Mdx, UnwritableTargetThrowsAndLeavesNoTemporaryFile)
{
    // The target's parent folder does not exist, and the writer must not create it.
    const fs::path missingFolder = dir_ / "missing" / "CLASSES.MDX";
    EXPECT_THROW(writeMdx(missingFolder.string(), "Classes", 0x03, {makeTag("CLASS", 10, 5)}), DbfError);

    const fs::path folder = dir_ / "FOLDER.MDX";
    // The target is an existing folder with content, which must survive the failed write.
    fs::create_directory(folder);
    fs::path inside = folder / "keep";
    std::ofstream(inside) << "x";
    EXPECT_THROW(writeMdx(folder.string(), "Classes", 0x03, {makeTag("CLASS", 10, 5)}), DbfError);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(inside));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"FOLDER.MDX"});
}

TEST_F(Mdx, ATagAtATimeGivesTheSameFileAndNothingUntilCommitted)
{
    const std::vector<MdxTag> tags = {makeTag("CLASS", 10, 3000), makeTag("JUDGE", 30, 700, true)};
    writeMdx(target(), "Classes", 0x03, tags);
    const std::string whole = readAll(target());
    const std::string old = "an older index";
    {
        std::ofstream(target(), std::ios::binary) << old;
        // The writer takes the tag list up front, then one writeTag per tag in order. commit
        // throws until every tag is written, an extra writeTag throws, and the old file stays
        // until commit.
        MdxWriter writer(target(), "Classes", 0x03, tags);
        writer.writeTag(tags[0].entry);
        EXPECT_THROW(writer.commit(), DbfError) << "a tag is missing";
        writer.writeTag(tags[1].entry);
        EXPECT_THROW(writer.writeTag(tags[1].entry), DbfError) << "one tag too many";
        EXPECT_EQ(readAll(target()), old);
        writer.commit();
    }
    // Writing one tag at a time must give the same bytes as writeMdx.
    EXPECT_EQ(readAll(target()), whole);
    {
        std::ofstream(target(), std::ios::binary) << old;
        // A writer destroyed without commit leaves the old file and no temporary file.
        MdxWriter dropped(target(), "Classes", 0x03, tags);
        dropped.writeTag(tags[0].entry);
    }
    EXPECT_EQ(readAll(target()), old);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"CLASSES.MDX"});
}

TEST_F(Mdx, WritingOverAnExistingFileReplacesIt)
{
    writeAndCheck({makeTag("CLASS", 20, 5000), makeTag("JUDGE", 10, 5000)});
    const std::uintmax_t bigSize = fs::file_size(target());

    // A smaller file written over a larger one must end at its own size, 4096 bytes here.
    const ReadMdx mdx = writeAndCheck({makeTag("ONLY", 10, 3)});
    EXPECT_LT(mdx.bytes.size(), bigSize);
    EXPECT_EQ(mdx.bytes.size(), 4096u);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"CLASSES.MDX"});
}

}  // namespace
