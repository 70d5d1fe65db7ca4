#include "data/engine/Umdx.h"

#include "data/engine/Udisk.h"
#include "data/engine/Ufield.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace dbf {

namespace {

constexpr std::size_t kPage = 512;
constexpr std::size_t kPagesPerBlock = 2;
constexpr std::size_t kBlock = kPage * kPagesPerBlock;
constexpr std::size_t kHeaderPages = 4;  // file header and tag table
constexpr std::size_t kTagSlots = 48;
constexpr std::size_t kTagEntryLength = 32;
constexpr std::size_t kFirstTagEntry = 544;  // slot 0 shares its bytes with the file header
constexpr std::size_t kMaxTags = kTagSlots - 1;
constexpr std::size_t kMaxTagName = 10;
constexpr std::size_t kMaxDataFileName = 15;  // 16 bytes with the NUL
constexpr int kMaxKeyLength = 100;
constexpr std::size_t kExpressionAt = 24;
constexpr std::size_t kMaxExpression = 219;  // text and NUL stay inside bytes 24..243
constexpr std::size_t kNodeHeader = 8;       // key count and link word

struct Date {
    unsigned char year = 0;  // since 1900
    unsigned char month = 1;
    unsigned char day = 1;
};

Date today()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return {};
    // The byte holds years since 1900 and runs out in 2155; clamp rather than wrap to 1900.
    const int year = local->tm_year < 0 ? 0 : (local->tm_year > 255 ? 255 : local->tm_year);
    return {static_cast<unsigned char>(year), static_cast<unsigned char>(local->tm_mon + 1),
            static_cast<unsigned char>(local->tm_mday)};
}

void putU8(std::string& buf, std::size_t at, unsigned v)
{
    buf[at] = static_cast<char>(v & 0xFFu);
}

void putU16(std::string& buf, std::size_t at, std::size_t v)
{
    buf[at] = static_cast<char>(v & 0xFFu);
    buf[at + 1] = static_cast<char>((v >> 8) & 0xFFu);
}

void putU32(std::string& buf, std::size_t at, std::size_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        buf[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

void putDate(std::string& buf, std::size_t at, const Date& d)
{
    putU8(buf, at, d.year);
    putU8(buf, at + 1, d.month);
    putU8(buf, at + 2, d.day);
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperAscii(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

bool isNameChar(char c, bool first)
{
    const char u = upperAscii(c);
    if (u >= 'A' && u <= 'Z')
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '_');
}

[[noreturn]] void fail(const std::string& path, const std::string& what)
{
    throw DbfError(std::filesystem::path(path).filename().string(), what);
}

// Everything about one tag's place in the file, worked out before a byte is written so the
// whole file can go out in one pass. Nodes go bottom-up in page order after the tag header,
// so every child's page is known before its parent is written and the root ends up last.
struct TagPlan {
    std::string name;          // upper case
    std::size_t headerPage = 0;
    std::size_t itemLength = 0;
    std::size_t maxKeys = 0;   // per node
    std::size_t leafCount = 0;
    std::size_t nodeCount = 0;  // leaves and interior nodes together

    std::size_t firstLeaf() const { return headerPage + kPagesPerBlock; }
    std::size_t lastLeaf() const { return headerPage + kPagesPerBlock * leafCount; }
    std::size_t root() const { return headerPage + kPagesPerBlock * nodeCount; }
};

std::size_t itemLengthOf(int keyLength)
{
    return (static_cast<std::size_t>(keyLength) + 4 + 3) / 4 * 4;
}

std::string labelOf(const MdxTag& tag)
{
    return "tag \"" + tag.name + "\"";
}

void validate(const std::string& path, const std::string& dataFileName, const std::vector<MdxTag>& tags)
{
    if (dataFileName.empty())
        fail(path, "the table name is empty");
    if (dataFileName.find('\0') != std::string::npos)
        fail(path, "the table name holds a NUL byte");
    if (tags.size() > kMaxTags)
        fail(path, std::to_string(tags.size()) + " tags; an index file holds at most 47");

    for (std::size_t i = 0; i < tags.size(); ++i) {
        const MdxTag& tag = tags[i];
        const std::string label = labelOf(tag);
        if (tag.name.empty() || tag.name.size() > kMaxTagName)
            fail(path, label + ": a tag name has 1 to 10 characters");
        for (std::size_t c = 0; c < tag.name.size(); ++c) {
            if (!isNameChar(tag.name[c], c == 0))
                fail(path, label + ": a tag name is a letter followed by letters, digits or _");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (upperAscii(tags[j].name) == upperAscii(tag.name))
                fail(path, label + " appears twice");
        }
        if (tag.expression.empty() || tag.expression.size() > kMaxExpression)
            fail(path, label + ": the key expression must have 1 to 219 characters");
        if (tag.expression.find('\0') != std::string::npos)
            fail(path, label + ": the key expression holds a NUL byte");
        if (tag.keyLength <= 0 || tag.keyLength > kMaxKeyLength)
            fail(path, label + ": key length " + std::to_string(tag.keyLength) + " is outside 1..100");
    }
}

// Leaves take as many keys as a block holds: a leaf with max keys still has room for the zero
// word after its last entry, which is how readers tell it from an interior node. Interior
// nodes stop one key short of max for the same reason (their extra pointer sits there).
std::size_t nodesAbove(std::size_t children, std::size_t maxKeys)
{
    return (children + maxKeys - 1) / maxKeys;
}

std::vector<TagPlan> planTags(const std::vector<MdxTag>& tags, std::size_t& pagesInFile)
{
    std::vector<TagPlan> plans;
    plans.reserve(tags.size());
    std::size_t page = kHeaderPages;
    for (const MdxTag& tag : tags) {
        TagPlan plan;
        plan.name = upperAscii(tag.name);
        plan.itemLength = itemLengthOf(tag.keyLength);
        plan.maxKeys = (kBlock - 12) / plan.itemLength;
        plan.leafCount = tag.count == 0 ? 1 : (tag.count + plan.maxKeys - 1) / plan.maxKeys;
        plan.nodeCount = plan.leafCount;
        for (std::size_t level = plan.leafCount; level > 1;) {
            level = nodesAbove(level, plan.maxKeys);
            plan.nodeCount += level;
        }
        plan.headerPage = page;
        page += kPagesPerBlock * (1 + plan.nodeCount);
        plans.push_back(plan);
    }
    pagesInFile = page;
    return plans;
}

// The file under construction, which replaces the target only when commit() finds it whole.
// Dropped unfinished, it goes.
class FileOut {
public:
    explicit FileOut(const std::string& path) : path_(path), out_(path)
    {
        if (!out_.fault().empty())
            fail(path, out_.fault());
    }

    void put(const std::string& bytes)
    {
        if (!out_.put(bytes))
            fail(path_, "writing the index failed (disk full?)");
    }

    void commit()
    {
        // An index is derived from its table: a folder that cannot be pushed once the new index
        // is in place costs at most a rebuild.
        const std::string fault = out_.commit();
        if (!fault.empty() && !out_.replaced())
            fail(path_, fault);
    }

private:
    std::string path_;
    disk::Replacement out_;
};

void writeTagHeader(std::string& block, const MdxTag& tag, const TagPlan& plan, const Date& date)
{
    putU32(block, 0, plan.root());
    putU32(block, 4, plan.nodeCount * kPagesPerBlock);
    putU8(block, 8, tag.descending ? 0x18 : 0x10);
    block[9] = 'C';
    putU8(block, 11, 0x1B);
    putU16(block, 12, static_cast<std::size_t>(tag.keyLength));
    putU16(block, 14, plan.maxKeys);
    putU16(block, 18, plan.itemLength);
    putU8(block, 20, 1);
    std::memcpy(&block[kExpressionAt], tag.expression.data(), tag.expression.size());
    putU8(block, 246, tag.count == 0 ? 0 : 1);
    putU32(block, 248, plan.firstLeaf());
    putU32(block, 252, plan.lastLeaf());
    putDate(block, 257, date);
}

struct NodeRef {
    std::size_t page = 0;
    std::size_t lastKey = 0;  // index of the largest key below this node
};

// The tag's header block, its leaves, then each level of interior nodes up to the root.
void writeTagBlocks(FileOut& out, const std::string& path, const MdxTag& tag, const MdxWriter::Entry& entry,
                    const TagPlan& plan, const Date& date)
{
    if (tag.count > 0 && !entry)
        fail(path, labelOf(tag) + ": " + std::to_string(tag.count) + " keys and nothing to read them from");
    std::string block(kBlock, '\0');
    writeTagHeader(block, tag, plan, date);
    out.put(block);

    std::size_t page = plan.firstLeaf();
    std::vector<NodeRef> level;
    level.reserve(plan.leafCount);
    for (std::size_t leaf = 0; leaf < plan.leafCount; ++leaf) {
        const std::size_t first = leaf * plan.maxKeys;
        const std::size_t count = std::min(plan.maxKeys, tag.count - first);
        block.assign(kBlock, '\0');
        putU32(block, 0, count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = kNodeHeader + k * plan.itemLength;
            const unsigned recNo = entry(first + k, &block[at + 4]);
            // Records count from 1; a 0 would point a key at no record.
            if (recNo == 0)
                fail(path, labelOf(tag) + ": record number 0");
            putU32(block, at, recNo);
        }
        out.put(block);
        level.push_back({page, count == 0 ? 0 : first + count - 1});
        page += kPagesPerBlock;
    }

    while (level.size() > 1) {
        // Spreading the children evenly keeps every interior node at two or more children,
        // where filling greedily could leave a last node with a lone extra pointer.
        const std::size_t nodes = nodesAbove(level.size(), plan.maxKeys);
        const std::size_t base = level.size() / nodes;
        const std::size_t larger = level.size() % nodes;
        std::vector<NodeRef> above;
        above.reserve(nodes);
        std::size_t child = 0;
        for (std::size_t n = 0; n < nodes; ++n) {
            const std::size_t children = base + (n < larger ? 1 : 0);
            const std::size_t keys = children - 1;
            block.assign(kBlock, '\0');
            putU32(block, 0, keys);
            for (std::size_t k = 0; k < keys; ++k) {
                const NodeRef& c = level[child + k];
                const std::size_t at = kNodeHeader + k * plan.itemLength;
                putU32(block, at, c.page);
                entry(c.lastKey, &block[at + 4]);
            }
            const NodeRef& last = level[child + keys];
            putU32(block, kNodeHeader + keys * plan.itemLength, last.page);
            out.put(block);
            above.push_back({page, last.lastKey});
            child += children;
            page += kPagesPerBlock;
        }
        level = std::move(above);
    }
}

// xBase programs find a tag by name through a binary tree threaded over the tag table: the
// first tag is the root and each later one hangs where an unbalanced insert puts it.
void writeNameTree(std::string& buf, const std::vector<TagPlan>& plans)
{
    std::vector<unsigned> left(plans.size(), 0), right(plans.size(), 0), parent(plans.size(), 0);
    for (std::size_t i = 1; i < plans.size(); ++i) {
        std::size_t node = 0;
        for (;;) {
            std::vector<unsigned>& side = plans[i].name < plans[node].name ? left : right;
            if (side[node] == 0) {
                side[node] = static_cast<unsigned>(i + 1);
                parent[i] = static_cast<unsigned>(node + 1);
                break;
            }
            node = side[node] - 1;
        }
    }
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const std::size_t entry = kFirstTagEntry + i * kTagEntryLength;
        putU8(buf, entry + 16, left[i]);
        putU8(buf, entry + 17, right[i]);
        putU8(buf, entry + 18, parent[i]);
    }
}

void writeFileHeader(std::string& buf, const std::string& dataFileName, unsigned char ldid,
                     std::size_t tagCount, std::size_t pagesInFile, const Date& date)
{
    putU8(buf, 0, 2);
    putDate(buf, 1, date);
    // Show tables have names longer than the header holds; the start of the name is kept.
    const std::string name = upperAscii(dataFileName.substr(0, kMaxDataFileName));
    std::memcpy(&buf[4], name.data(), name.size());
    putU16(buf, 20, kPagesPerBlock);
    putU16(buf, 22, kBlock);
    putU8(buf, 24, 1);
    putU8(buf, 25, kTagSlots);
    putU8(buf, 26, kTagEntryLength);
    putU16(buf, 28, tagCount);
    putU8(buf, 31, ldid);
    putU32(buf, 32, pagesInFile);
    putDate(buf, 44, date);
    // Both published writers set this byte of the unused tag slot 0; readers may expect it.
    putU8(buf, 529, 1);
}

void writeTagEntry(std::string& buf, std::size_t index, const TagPlan& plan)
{
    const std::size_t entry = kFirstTagEntry + index * kTagEntryLength;
    putU32(buf, entry, plan.headerPage);
    std::memcpy(&buf[entry + 4], plan.name.data(), plan.name.size());
    putU8(buf, entry + 15, 0x10);
    putU8(buf, entry + 19, 0x02);
    buf[entry + 20] = 'C';
}

}  // namespace

struct MdxWriter::State {
    std::string path;
    std::vector<MdxTag> tags;
    std::vector<TagPlan> plans;
    Date date;
    FileOut out;
    std::size_t written = 0;

    State(const std::string& p, std::vector<MdxTag> t, std::vector<TagPlan> pl, const Date& d)
        : path(p), tags(std::move(t)), plans(std::move(pl)), date(d), out(p)
    {
    }
};

MdxWriter::MdxWriter(const std::string& path, const std::string& dataFileName, unsigned char ldid,
                     const std::vector<MdxTag>& tags)
{
    validate(path, dataFileName, tags);

    std::size_t pagesInFile = 0;
    std::vector<TagPlan> plans = planTags(tags, pagesInFile);
    if (pagesInFile > std::numeric_limits<std::uint32_t>::max())
        fail(path, "the index would be larger than a page number can address");

    const Date date = today();
    std::string head(kHeaderPages * kPage, '\0');
    writeFileHeader(head, dataFileName, ldid, tags.size(), pagesInFile, date);
    for (std::size_t i = 0; i < tags.size(); ++i)
        writeTagEntry(head, i, plans[i]);
    writeNameTree(head, plans);

    std::vector<MdxTag> layout;
    for (const MdxTag& tag : tags) {
        layout.push_back(tag);
        layout.back().entry = nullptr;
    }
    state_ = std::make_unique<State>(path, std::move(layout), std::move(plans), date);
    state_->out.put(head);
}

MdxWriter::~MdxWriter() = default;

void MdxWriter::writeTag(const Entry& entry)
{
    State& s = *state_;
    if (s.written == s.tags.size())
        fail(s.path, "every tag is written already");
    writeTagBlocks(s.out, s.path, s.tags[s.written], entry, s.plans[s.written], s.date);
    ++s.written;
}

void MdxWriter::commit()
{
    State& s = *state_;
    if (s.written != s.tags.size())
        fail(s.path, std::to_string(s.tags.size() - s.written) + " tags are not written yet");
    s.out.commit();
}

void writeMdx(const std::string& path, const std::string& dataFileName, unsigned char ldid,
              const std::vector<MdxTag>& tags)
{
    MdxWriter writer(path, dataFileName, ldid, tags);
    for (const MdxTag& tag : tags)
        writer.writeTag(tag.entry);
    writer.commit();
}

}  // namespace dbf
