/*
 * Tests a dBase-style table engine: file bytes on disk, field encoding and refusals, record states
 * and events, navigation, filters, tag orders and seeks, index file leaves, durability syncs,
 * exclusive opening and whole-file rewrites. Most cases use the Table fixture, which creates
 * people.dbf from kPeople and optionally builds and attaches people.mdx from kTags. Expected
 * orders are always recomputed from raw field bytes read with Peek and compared with what
 * First/Next walking yields. Each test gets a fresh EngineDir, so files never carry over between
 * tests.
 */
#include "DbfFixture.h"
#include "data/engine/Udbf.h"
#include "data/engine/Uplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

using dbf::DbfError;
using dbf::TTzDbf;

namespace {

// Record length is one delete-mark byte plus the widths 10+3+7+8+1, giving 30 bytes per record;
// the byte offsets in the tests below depend on these widths.
const std::vector<dbf::FieldDef> kPeople = {
    {"name", 'C', 10, 0}, {"age", 'N', 3, 0}, {"paid", 'N', 7, 2}, {"born", 'D', 8, 0}, {"member", 'L', 1, 0}};
// Tag names are given in mixed case but are read back upper-cased. AGE is descending and ends in
// the record number, so equal ages still have a fixed order.
const std::vector<dbf::TagDef> kTags = {
    {"Name", "upper(name)", false}, {"AGE", "str(age,3)+str(recno(),5)", true}, {"born", "dtos(born)", false}};

class Table : public ::testing::Test {
protected:
    // Must be declared before path and index, because their initialisers call dir.file and members
    // are initialised in declaration order.
    EngineDir dir;
    std::string path = dir.file("people.dbf");
    std::string index = dir.file("people.mdx");
    // Declared last, so it is destroyed before dir.
    TTzDbf t;

    // Field definitions are set before Open so that a missing file can be created with that
    // structure. Without tags, only natural record order is available.
    void open(bool withTags = true)
    {
        t.SetDbfFileName(path);
        t.SetFieldDefs(kPeople);
        t.Open();
        if (withTags) {
            t.MakeIndex(index, kTags);
            t.SetIndexTo(index);
        }
    }

    // paid is never set, and born defaults to empty, so these fields stay blank unless a test sets
    // them.
    void add(const std::string& name, int age, const std::string& born = "", bool member = false)
    {
        t.Append();
        t.SetString("name", name);
        t.SetInteger("age", age);
        t.SetDate("born", born);
        t.SetBoolean("member", member);
        t.Post();
    }

    // Record numbers in the current order, walking with Next.
    std::vector<int> walk()
    {
        std::vector<int> recs;
        // Follows whatever order, filter and deleted-record hiding are currently set.
        for (t.First(); !t.Eof(); t.Next())
            recs.push_back(t.RecNo());
        return recs;
    }

    // Record numbers sorted by a key function, as the tag must give them.
    template <typename Key>
    std::vector<int> expected(Key key, bool descending, bool skipDeleted = false)
    {
        // Field 0 seen through Peek is the delete mark, "*" for a deleted record.
        std::vector<std::pair<std::string, int>> rows;
        for (int r = 1; r <= t.RecordCount(); ++r)
            if (!skipDeleted || t.Peek(0, r) != "*")
                rows.emplace_back(key(r), r);
        // Pairs sort by key and then by record number, so equal keys list in ascending record
        // order; reversing for a descending tag also reverses those ties.
        std::sort(rows.begin(), rows.end());
        if (descending)
            std::reverse(rows.begin(), rows.end());
        std::vector<int> recs;
        for (const auto& row : rows)
            recs.push_back(row.second);
        return recs;
    }

    std::string upperName(int r)
    {
        std::string s = t.Peek(1, r);
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
};

}  // namespace

// Header length is a 32-byte file header, one 32-byte descriptor per field and one terminator
// byte: 32 + 160 + 1 = 193. An empty table's file is that header plus one trailing byte.
TEST_F(Table, NewFileHasTheDbaseLayoutByteForByte)
{
    open(false);
    t.Close();
    const std::string b = readBytes(path);
    const int headerLen = 32 + 32 * 5 + 1;
    ASSERT_EQ(b.size(), static_cast<std::size_t>(headerLen + 1));
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
    // Bytes 4 to 7 hold the record count, which is zero for a new file.
    EXPECT_EQ(b[4] | b[5] | b[6] | b[7], 0);
    // Header length is stored little-endian in bytes 8 and 9.
    EXPECT_EQ(static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8), headerLen);
    EXPECT_EQ(static_cast<unsigned char>(b[10]), 1 + 10 + 3 + 7 + 8 + 1);
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0x03);
    // The first descriptor starts at 32; its name is upper-cased and NUL-padded to 11 bytes, and
    // the type letter follows at offset 11.
    EXPECT_EQ(b.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(b[32 + 11], 'C');
    EXPECT_EQ(b[64 + 11], 'N');
    // Third descriptor (paid) at 96: width at offset 16, decimal count at 17.
    EXPECT_EQ(static_cast<unsigned char>(b[96 + 16]), 7);
    EXPECT_EQ(static_cast<unsigned char>(b[96 + 17]), 2);
    EXPECT_EQ(b[headerLen - 1], 0x0D);
    EXPECT_EQ(b[headerLen], 0x1A);
}

TEST_F(Table, ValuesAreStoredInDbaseTextAndReadBack)
{
    open(false);
    // The name is three letters, but the UTF-8 ë takes two bytes in the source.
    add("Zoë", 7, "20080315", true);
    t.Append();
    t.SetFloat("paid", -3.5);
    // Over-long text is cut to the field width, not refused; this differs from over-large numbers,
    // which later tests show are refused.
    t.SetString("name", "a name that is far too long");
    t.Post();
    t.Close();
    const std::string b = readBytes(path);
    const std::size_t h = 32 + 32 * 5 + 1;
    // Each record starts with a blank delete mark. The ë is stored as a single byte, so "Zo" plus
    // that byte plus 7 spaces fills the 10-byte name; age is right-aligned in 3, paid is 7 blanks,
    // and member is T.
    EXPECT_EQ(b.substr(h, 30), std::string(" Zo\xEB       ") + "  7" + "       " + "20080315" + "T");
    // Name cut to 10 bytes; blank age and born are spaces, and -3.5 is right-aligned to width 7
    // with 2 decimals as "  -3.50".
    EXPECT_EQ(b.substr(h + 30, 30), std::string(" a name tha") + "   " + "  -3.50" + "        " + "F");
    EXPECT_EQ(b.back(), 0x1A);
    // The low byte of the record count now reads 2.
    EXPECT_EQ(static_cast<unsigned char>(b[4]), 2);

    open(false);
    t.Go(1);
    EXPECT_TRUE(t.PeekLogical(5, 1));
    EXPECT_FALSE(t.PeekLogical(5, 2));
    // Reading converts back to UTF-8 and keeps the trailing padding of the 10-character field.
    EXPECT_EQ(t.AsString("NAME"), "Zoë       ");
    EXPECT_EQ(t.AsInteger("age"), 7);
    EXPECT_EQ(t.AsDate("born"), "20080315");
    EXPECT_TRUE(t.AsBoolean("member"));
    EXPECT_EQ(t.AsString("member"), "T");
    t.Go(2);
    EXPECT_DOUBLE_EQ(t.AsFloat("paid"), -3.5);
    // A blank numeric reads as spaces in text and as 0 as an integer; a blank date reads as an
    // empty string.
    EXPECT_EQ(t.AsString("age"), "   ");
    EXPECT_EQ(t.AsInteger("age"), 0);
    EXPECT_EQ(t.AsDate("born"), "");
    EXPECT_FALSE(t.AsBoolean("member"));
    EXPECT_EQ(t.AsString("member"), "F");
}

TEST_F(Table, LogicalsReadTYAsTrueAndEverythingElseAsFalse)
{
    open(false);
    for (int i = 0; i < 10; ++i)
        add("x", i);
    t.Close();
    std::string b = readBytes(path);
    const std::size_t h = 32 + 32 * 5 + 1;
    // Ten marks for ten records: the first four are T, t, Y, y, which must read true; the rest
    // must read false.
    const std::string marks = "TtYyFfNn? ";
    // Offset 29 is the last byte of each 30-byte record, the member field.
    for (std::size_t i = 0; i < marks.size(); ++i)
        b[h + i * 30 + 29] = marks[i];
    writeBytes(path, b);
    open(false);
    for (int r = 1; r <= 10; ++r) {
        t.Go(r);
        EXPECT_EQ(t.AsBoolean("member"), r <= 4) << marks[static_cast<std::size_t>(r - 1)];
    }
    // Every one of these marks passes CheckValues, not only T and F.
    EXPECT_TRUE(t.CheckValues().empty());
}

TEST_F(Table, TextOrNumbersThatCannotBeStoredAreRefusedNamingTheField)
{
    open(false);
    add("Keep", 5);
    t.Edit();
    // Each entry is refused for a different reason: characters outside the stored code page, a
    // non-digit, 4 digits in a width-3 field, month 13, a non-date, and 9 characters in the
    // width-7 paid field.
    const struct {
        const char* field;
        const char* text;
    } refused[] = {{"name", "Ωmega"}, {"name", "犬"}, {"age", "12x"}, {"age", "1234"}, {"born", "20071345"},
                   {"born", "yesterday"}, {"paid", "123456.78"}};
    for (const auto& r : refused) {
        try {
            t.SetString(r.field, r.text);
            ADD_FAILURE() << r.text << " was stored";
        } catch (const DbfError& e) {
            std::string upper = r.field;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            // The error message must contain the field name in upper case.
            EXPECT_NE(std::string(e.what()).find(upper), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(t.SetInteger("age", 1000), DbfError);
    // After the refused writes, the post keeps the values the record had before them.
    t.Post();
    EXPECT_EQ(t.AsString("name"), "Keep      ");
    EXPECT_EQ(t.AsInteger("age"), 5);
    EXPECT_THROW(t.AsString("nosuch"), DbfError);
}

TEST_F(Table, StatesAndEventsFollowAppendEditPostCancel)
{
    open(false);
    std::vector<std::string> log;
    auto name = [](TTzDbf::State s) {
        switch (s) {
        case TTzDbf::State::Browse: return "browse";
        case TTzDbf::State::Edit: return "edit";
        case TTzDbf::State::Insert: return "insert";
        default: return "inactive";
        }
    };
    // Logs every state change by its state name.
    t.OnStateChange = [&](TTzDbf& d) { log.push_back(name(d.state())); };
    t.BeforePost = [&](TTzDbf& d) {
        log.push_back("before");
        d.SetInteger("age", 42);  // a before-post stamp reaches the record
    };
    t.AfterPost = [&](TTzDbf&) { log.push_back("after"); };

    t.Append();
    t.SetString("name", "Ann");
    t.Post();
    // Post runs BeforePost while still inserting, then switches to browse, then calls AfterPost;
    // the value set in BeforePost is written with the record.
    EXPECT_EQ(log, (std::vector<std::string>{"insert", "before", "browse", "after"}));
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.AsInteger("age"), 42);

    log.clear();
    t.SetString("name", "Bea");  // setting a field starts an edit
    EXPECT_EQ(t.state(), TTzDbf::State::Edit);
    // Cancel restores the stored values and logs only the return to browse.
    t.Cancel();
    EXPECT_EQ(t.AsString("name"), "Ann       ");
    EXPECT_EQ(log, (std::vector<std::string>{"edit", "browse"}));

    // Moving away from an edit posts it.
    log.clear();
    t.SetString("name", "Cy");
    // Navigating posts the pending edit in place rather than appending a record.
    t.First();
    EXPECT_EQ(t.state(), TTzDbf::State::Browse);
    EXPECT_EQ(t.AsString("name"), "Cy        ");
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(Table, DirectRecordWritesClearAppendReplace)
{
    open(false);
    // ClearRecord and AppendRec write the buffer directly without entering insert state, so the
    // state stays browse.
    t.ClearRecord();
    t.SetString("name", "One");
    t.AppendRec();
    EXPECT_EQ(t.state(), TTzDbf::State::Browse);
    t.ClearRecord();
    t.SetString("name", "Two");
    t.AppendRec();
    EXPECT_EQ(t.RecNo(), 2);
    t.Go(1);
    t.Edit();
    t.SetString("name", "Uno");
    t.ReplaceRec();
    EXPECT_EQ(t.Peek(1, 1), "Uno       ");
    EXPECT_EQ(t.Peek(1, 2), "Two       ");
    // The delete mark is a space on a live record and "*" on a deleted one.
    EXPECT_EQ(t.Peek(0, 1), " ");
    t.DeleteRec();
    EXPECT_EQ(t.Peek(0, 1), "*");
    EXPECT_TRUE(t.Deleted());
    t.RecallRec();
    EXPECT_EQ(t.Peek(0, 1), " ");
    // Field numbers are 1-based and names come back upper-cased. FieldNo ignores case and gives 0
    // for an unknown name.
    EXPECT_EQ(t.Field(1), "NAME");
    EXPECT_EQ(t.FieldNo("Paid"), 3);
    EXPECT_EQ(t.FieldNo("nosuch"), 0);
}

TEST_F(Table, NavigationAndHiddenDeletedRecords)
{
    open(false);
    for (const char* n : {"a", "b", "c", "d"})
        add(n, 1);
    EXPECT_EQ(walk(), (std::vector<int>{1, 2, 3, 4}));
    t.Go(2);
    t.DeleteRec();
    t.Go(4);
    t.DeleteRec();
    // Deleted records 2 and 4 are now skipped by every move.
    t.SetHideDeletedRecs(true);
    EXPECT_EQ(walk(), (std::vector<int>{1, 3}));
    t.Last();
    EXPECT_EQ(t.RecNo(), 3);
    t.Prior();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_FALSE(t.Bof());
    t.Prior();
    // Stepping before the first visible record sets Bof and leaves the position on record 1.
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);
    // Out-of-range record numbers, 0 included, return false.
    EXPECT_FALSE(t.Go(9));
    EXPECT_FALSE(t.Go(0));
    // RecordCount still counts hidden deleted records.
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetHideDeletedRecs(false);
    EXPECT_EQ(walk(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Table, FilterShowsOnlyMatchingRecordsInEveryOrderAndEndsWithClose)
{
    open();
    add("Smith", 30);
    add("Jones", 20);
    add("Smith", 10);
    add("Adams", 30);
    // The filter keeps records whose expression value is SMITH, here 1 and 3.
    t.SetFilter("upper(name)", "SMITH");
    EXPECT_TRUE(t.Filtered());
    t.SetOrderToTag("");
    EXPECT_EQ(walk(), (std::vector<int>{1, 3}));
    // AGE runs from the highest age down: record 1 (age 30) comes before record 3 (age 10), so
    // Last lands on 3.
    t.SetOrderToTag("AGE");  // descending
    EXPECT_EQ(walk(), (std::vector<int>{1, 3}));
    t.Last();
    EXPECT_EQ(t.RecNo(), 3);
    t.SetOrderToTag("NAME");
    // Seeks skip records the filter hides, both through the current order and through FindRecNo.
    EXPECT_FALSE(t.Find("ADAMS"));
    EXPECT_EQ(t.FindRecNo("name", "JONES"), 0);
    EXPECT_TRUE(t.Find("SMITH"));

    // A record that stops matching drops out at the next walk; one deleted and hidden too.
    t.Go(3);
    t.Edit();
    t.SetString("name", "Smythe");
    t.Post();
    // Record 3 now yields SMYTHE and no longer matches.
    EXPECT_EQ(walk(), (std::vector<int>{1}));
    t.Go(1);
    t.DeleteRec();
    t.SetHideDeletedRecs(true);
    EXPECT_EQ(walk(), std::vector<int>{});
    t.SetHideDeletedRecs(false);

    // The current record moves onto the filter when set; a value no record has shows none.
    t.Go(2);
    // Setting a filter moves off record 2 (Jones) to the first match, record 1, even though that
    // record is deleted, because hiding is off.
    t.SetFilter("name", "Smith");
    EXPECT_EQ(t.RecNo(), 1);
    t.SetFilter("name", "Nobody");
    EXPECT_EQ(walk(), std::vector<int>{});
    // The value matches the padded fields: "Adams" plus five spaces fills width 10, then
    // str(age,3) adds " 30".
    t.SetFilter("name+str(age,3)", "Adams      30");
    EXPECT_EQ(walk(), (std::vector<int>{4}));
    EXPECT_THROW(t.SetFilter("nosuch", "x"), DbfError);

    t.ClearFilter();
    EXPECT_EQ(walk().size(), 4u);
    t.SetFilter("name", "Jones");
    // Closing discards the filter, so reopening shows all four records.
    t.Close();
    open();
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(walk().size(), 4u);
}

TEST_F(Table, EmptyTableIsAtBothEnds)
{
    open();
    t.First();
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    // With no records, RecNo is 0 and the position is at both ends.
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_FALSE(t.Find("A"));
    t.SetOrderToTag("");
    t.Next();
    EXPECT_TRUE(t.Eof());
}

TEST_F(Table, EveryOrderStaysCorrectThroughAppendReplaceDeletePackAndZap)
{
    open();
    // Fixed seed, so the random names, ages and positions are the same on every run.
    std::mt19937 rng(7);
    const char* names[] = {"smith", "Jones", "adams", "SMITHERS", "brown", "Öberg", "jones"};
    // Each order is checked both with deleted records shown and with them hidden, and hiding is
    // switched off again afterwards.
    auto check = [&](const char* when) {
        for (bool hide : {false, true}) {
            t.SetHideDeletedRecs(hide);
            t.SetOrderToTag("name");
            EXPECT_EQ(walk(), expected([&](int r) { return upperName(r); }, false, hide)) << when;
            t.SetOrderToTag("age");
            // 100000 + r gives six-digit strings, so text order equals numeric order, mirroring
            // str(recno(),5) in the tag.
            EXPECT_EQ(walk(), expected([&](int r) { return t.Peek(2, r) + std::to_string(100000 + r); }, true, hide))
                << when;
            t.SetOrderToTag("");
            EXPECT_EQ(walk(), expected([&](int r) { return std::to_string(100000 + r); }, false, hide)) << when;
        }
        t.SetHideDeletedRecs(false);
    };
    for (int i = 0; i < 60; ++i)
        add(names[rng() % 7], static_cast<int>(rng() % 20));
    check("after appending");
    for (int i = 0; i < 40; ++i) {
        t.Go(static_cast<int>(rng() % 60) + 1);
        // Setting a field starts an edit, and Post writes it and updates every tag.
        t.SetString("name", names[rng() % 7]);
        t.SetInteger("age", static_cast<int>(rng() % 20));
        t.Post();
    }
    check("after replacing");
    for (int i = 0; i < 25; ++i) {
        t.Go(static_cast<int>(rng() % 60) + 1);
        // Every third step recalls; the others delete. Positions repeat, so some records are
        // deleted more than once or recalled while live.
        if (i % 3 == 0)
            t.RecallRec();
        else
            t.DeleteRec();
    }
    check("after marking and restoring");
    const std::vector<int> all = walk();
    // With hiding off, walk lists every record; counting those not marked deleted gives the
    // expected count after Pack.
    const int live = static_cast<int>(std::count_if(all.begin(), all.end(), [&](int r) { return t.Peek(0, r) != "*"; }));
    t.Pack();
    EXPECT_EQ(t.RecordCount(), live);
    check("after packing");
    t.Zap();
    EXPECT_EQ(t.RecordCount(), 0);
    // One append after Zap shows the tags still work on an emptied table.
    add("new", 1);
    check("after zapping");
}

TEST_F(Table, TagsByNameFindAndFindExact)
{
    open();
    add("Smith", 30);
    add("SMITHERS", 20);
    add("adams", 40);
    add("Smith", 10);
    // Tag lookup ignores case; CurrentTag reports the stored upper-case name.
    t.SetOrderToTag("nAmE");
    EXPECT_EQ(t.CurrentTag(), "NAME");
    EXPECT_EQ(t.TagNames(), (std::vector<std::string>{"NAME", "AGE", "BORN"}));
    // A failed switch leaves the current tag unchanged.
    EXPECT_THROW(t.SetOrderToTag("nosuch"), DbfError);
    EXPECT_EQ(t.CurrentTag(), "NAME");

    // Find is a prefix seek to the first key in the run: records 1 and 4 both key "SMITH", and
    // record 1 comes first.
    EXPECT_TRUE(t.Find("SMI"));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.CurrentKey(), "SMITH     ");
    // "SMITHE" passes SMITH and lands on SMITHERS, record 2.
    EXPECT_TRUE(t.Find("SMITHE"));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_FALSE(t.Find("smi"));  // keys are upper case; the caller upper-cases
    EXPECT_FALSE(t.Find("ZZ"));
    // Text longer than the 10-byte key never matches.
    EXPECT_FALSE(t.Find("A VERY LONG TEXT BEYOND THE KEY"));
    // FindExact accepts the whole key without its trailing padding, but not a shorter prefix.
    EXPECT_TRUE(t.FindExact("SMITH"));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_FALSE(t.FindExact("SMIT"));

    // Looking up without moving: another tag, the position and the order stay as they were.
    t.Go(3);
    EXPECT_EQ(t.FindRecNo("name", "SMITHE"), 2);
    // FindRecNo takes a tag by name without switching to it; " 40" is the str(age,3) form of 40.
    EXPECT_EQ(t.FindRecNo("AGE", " 40"), 3);
    EXPECT_EQ(t.FindRecNo("name", "ZZ"), 0);
    // An unknown tag gives 0 here, whereas SetOrderToTag throws.
    EXPECT_EQ(t.FindRecNo("nosuch", "A"), 0);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.CurrentTag(), "NAME");

    t.Go(1);
    t.DeleteRec();
    t.SetHideDeletedRecs(true);
    // The trailing space rules out SMITHERS, so only the two SMITH keys match, and deleted record
    // 1 is hidden.
    EXPECT_TRUE(t.Find("SMITH "));
    EXPECT_EQ(t.RecNo(), 4);  // the hidden match is passed over

    // Descending tag: highest age first, and Find still lands on the run's first record.
    t.SetHideDeletedRecs(false);
    t.SetOrderToTag("AGE");
    // Ages 40, 30, 20, 10 belong to records 3, 1, 2, 4.
    EXPECT_EQ(walk(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_TRUE(t.Find(" 20"));
    EXPECT_EQ(t.RecNo(), 2);
    t.SetOrderToTag("");
    EXPECT_EQ(t.CurrentTag(), "");
    // Natural order has no key, so Find always fails.
    EXPECT_FALSE(t.Find("SMITH"));

    // Keys in the code page: a whole key with an accented letter is found exactly.
    add("Zoë", 5);
    t.SetOrderToTag("NAME");
    // The seek text is upper-case UTF-8; it matches the key built from "Zoë".
    EXPECT_TRUE(t.FindExact("ZOË"));
    EXPECT_EQ(t.RecNo(), 5);
}

namespace {

// Reads a little-endian unsigned value of the given byte count; b.at throws if the bytes run past
// the end.
unsigned little(const std::string& b, std::size_t at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
    return v;
}

// The record numbers and keys in the leaves of tag i of an index file, leaf after leaf.
std::vector<std::pair<int, std::string>> leavesOf(const std::string& mdx, std::size_t i)
{
    const std::string b = readBytes(mdx);
    // The four bytes at 544 + 32*i give the tag's header block, counted in 512-byte units.
    const std::size_t header = little(b, 544 + 32 * i, 4) * 512;
    const unsigned keyLength = little(b, header + 12, 2), itemLength = little(b, header + 18, 2);
    std::vector<std::pair<int, std::string>> out;
    // Visits every second block from the first leaf number to the last, both stored in the tag
    // header.
    for (unsigned page = little(b, header + 248, 4); page <= little(b, header + 252, 4); page += 2) {
        const std::size_t at = page * 512;
        // Each leaf begins with a 4-byte item count; items start 8 bytes in, each a 4-byte record
        // number followed by keyLength key bytes.
        for (unsigned k = 0; k < little(b, at, 4); ++k) {
            const std::size_t item = at + 8 + k * itemLength;
            out.emplace_back(static_cast<int>(little(b, item, 4)), b.substr(item + 4, keyLength));
        }
    }
    return out;
}

}  // namespace

// Long keys that agree in their first bytes (kennel names), keys alike to the last byte, blank
// keys, a descending tag and one ending in the record number: every order and every Find holds
// after the table is opened, through changes, and in the index file.
TEST(TableOrders, LongKeysThatShareTheirStartKeepEveryOrderAndFind)
{
    EngineDir dir;
    const std::string path = dir.file("dogs.dbf"), index = dir.file("dogs.mdx");
    const std::vector<dbf::FieldDef> fields = {{"dog", 'C', 40, 0}, {"n", 'N', 3, 0}};
    // DOGDOWN is descending and, unlike the others, not upper-cased, so case decides its order.
    const std::vector<dbf::TagDef> tags = {{"DOG", "upper(dog)", false},
                                           {"DOGDOWN", "dog+str(n,3)", true},
                                           {"DOGREC", "upper(dog)+str(recno(),5)", false}};
    // The prefixes share long starts, and the empty one gives blank keys, so many keys agree well
    // past their first bytes.
    const char* const starts[] = {"MACH2 Stonehaven's ", "MACH2 Stonehaven", "Ch ", "", "MACH2 Stonehaven's Bramble "};
    std::mt19937 rng(11);
    auto name = [&] {
        std::string s = starts[rng() % 5];
        const int tail = static_cast<int>(rng() % 4);
        for (int i = 0; i < tail; ++i)
            s += static_cast<char>("aBcD"[rng() % 4]);
        return s;
    };
    TTzDbf t;
    t.SetDbfFileName(path);
    t.SetFieldDefs(fields);
    auto openWithTags = [&] {
        t.Open();
        t.MakeIndex(index, tags);
        t.SetIndexTo(index);
    };
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // Each function builds, from raw field bytes, the key its tag must hold, in the same order as
    // tags.
    const std::function<std::string(int)> keyOf[] = {
        [&](int r) { return upper(t.Peek(1, r)); },
        [&](int r) { return t.Peek(1, r) + t.Peek(2, r); },
        [&](int r) {
            char rec[8];
            // %5d pads the record number to width 5, as str(recno(),5) does.
            std::snprintf(rec, sizeof rec, "%5d", r);
            return upper(t.Peek(1, r)) + rec;
        },
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            SCOPED_TRACE(tags[i].name);
            std::vector<std::pair<std::string, int>> rows;
            for (int r = 1; r <= t.RecordCount(); ++r)
                rows.emplace_back(keyOf[i](r), r);
            std::sort(rows.begin(), rows.end());
            if (tags[i].descending)
                std::reverse(rows.begin(), rows.end());
            t.SetOrderToTag(tags[i].name);
            std::vector<std::pair<std::string, int>> walked;
            for (t.First(); !t.Eof(); t.Next())
                walked.emplace_back(t.CurrentKey(), t.RecNo());
            // Compares keys as well as order, so CurrentKey must equal the computed key byte for
            // byte, padding included.
            ASSERT_EQ(walked, rows);
            // Find lands on the first record of the run that begins with the text, for texts
            // ending inside, at and past the first eight bytes.
            for (std::size_t length : {3U, 8U, 12U, 19U, 30U}) {
                for (std::size_t k = 0; k < rows.size(); k += 7) {
                    // Samples every seventh row and cuts its key to each length, so a sought text
                    // can be shorter than the key or fall in the middle of the shared prefixes.
                    const std::string want = rows[k].first.substr(0, length);
                    // The expected landing is the first row in tag order starting with the text;
                    // for a descending tag that is the highest such key.
                    const auto first = std::find_if(rows.begin(), rows.end(),
                                                    [&](const auto& row) { return row.first.compare(0, length, want) == 0; });
                    ASSERT_TRUE(t.Find(want)) << want;
                    EXPECT_EQ(t.RecNo(), first->second) << want;
                }
            }
        }
    };
    // Enough records that the sorts of many heads at once are taken, at the start of the keys
    // and in the runs that agree there.
    openWithTags();
    // 1500 records with names drawn from five prefixes give long runs of equal key starts.
    for (int i = 0; i < 1500; ++i) {
        t.Append();
        t.SetString("dog", name());
        t.SetInteger("n", static_cast<int>(rng() % 3));
        t.Post();
    }
    check("after appending");
    for (int i = 0; i < 120; ++i) {
        // Edits hit random records, and some records are changed more than once.
        t.Go(static_cast<int>(rng() % 1500) + 1);
        t.SetString("dog", name());
        t.Post();
    }
    check("after changing");
    // The index file holds each order as the table walks it: written again on closing after the
    // changes, and built anew on opening.
    auto orders = [&] {
        std::vector<std::vector<std::pair<int, std::string>>> all;
        for (const dbf::TagDef& tag : tags) {
            t.SetOrderToTag(tag.name);
            all.emplace_back();
            for (t.First(); !t.Eof(); t.Next())
                all.back().emplace_back(t.RecNo(), t.CurrentKey());
        }
        return all;
    };
    auto leaves = [&] {
        std::vector<std::vector<std::pair<int, std::string>>> all;
        for (std::size_t i = 0; i < tags.size(); ++i)
            all.push_back(leavesOf(index, i));
        return all;
    };
    // Captured before closing, so the leaves written on close can be compared with the orders the
    // table walked.
    const auto changed = orders();
    t.Close();
    EXPECT_EQ(leaves(), changed) << "written on closing";
    // MakeIndex runs again on reopening, so the leaves checked next come from a fresh build.
    openWithTags();
    check("built on opening");
    EXPECT_EQ(leaves(), orders()) << "built on opening";
}

TEST_F(Table, PostWritesRecordAndHeaderAtOnce)
{
    open();
    add("Ann", 1);
    add("Bob", 2);
    // Read by another reader while the table stays open.
    const std::string b = readBytes(path);
    const std::size_t h = 32 + 32 * 5 + 1;
    // A separate read while the table is open already sees both records and the updated count.
    EXPECT_EQ(static_cast<unsigned char>(b[4]), 2);
    EXPECT_EQ(b.size(), h + 2 * 30 + 1);
    // The second record starts at h + 30; skipping its delete mark gives h + 31.
    EXPECT_EQ(b.substr(h + 31, 3), "Bob");
    t.Go(1);
    t.SetString("name", "Amy");
    t.Post();
    // An edit is rewritten at its old offset, without appending.
    EXPECT_EQ(readBytes(path).substr(h + 1, 3), "Amy");
}

// A durable table pushes every write to the disk before the call returns, whatever is hooked on
// its events; a batch pushes them once, at its end.
TEST_F(Table, ADurableTablePushesEveryWriteToTheDiskAndABatchOnceAtItsEnd)
{
    open(false);
    // Returns how many syncs the write caused, measured as the difference in the engine's sync
    // counter.
    const auto syncsFor = [](const std::function<void()>& write) {
        const std::uint64_t before = dbf::syncCount();
        write();
        return dbf::syncCount() - before;
    };
    // A table not marked durable does not sync on append.
    EXPECT_EQ(syncsFor([&] { add("Ann", 1); }), 0U);
    t.SetDurable(true);
    // A hooked AfterPost must not change how many syncs each write makes.
    t.AfterPost = [](TTzDbf&) {};
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"an append", [&] { add("Bob", 2); }},
        {"an edit", [&] {
             t.Go(1);
             t.SetString("name", "Amy");
             t.Post();
         }},
        {"a delete mark", [&] { t.DeleteRec(); }},
        {"a recall", [&] { t.RecallRec(); }},
    };
    for (const auto& w : writes)
        EXPECT_EQ(syncsFor(w.write), 1U) << w.what;
    // A batch holds its records back from the file until its end, then pushes the journal and
    // the table once each.
    const std::size_t before = readBytes(path).size();
    // Exactly two syncs for five appends inside one batch; the batch ends when it leaves scope, at
    // the end of this lambda.
    EXPECT_EQ(syncsFor([&] {
                  TTzDbf::Batch batch(t);
                  for (int i = 0; i < 5; ++i)
                      add("Cal", 3 + i);
                  // The batch's records are already counted (2 + 5) while the file size stays
                  // unchanged.
                  EXPECT_EQ(t.RecordCount(), 7);
                  EXPECT_EQ(readBytes(path).size(), before);
              }),
              2U);
    // After the batch, the file holds all 7 records plus the trailing byte.
    EXPECT_EQ(readBytes(path).size(), 32U + 32U * 5U + 1U + 7U * 30U + 1U);
}

TEST_F(Table, SecondOpenOfTheSameFileIsRefused)
{
    open(false);
    TTzDbf other;
    other.SetDbfFileName(path);
    try {
        other.Open();
        ADD_FAILURE() << "opened twice";
    } catch (const DbfError& e) {
        // The error names the file and says it is in use.
        EXPECT_NE(std::string(e.what()).find("people.dbf"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos);
    }
    t.Close();
    // The second table can open once the first one has closed.
    EXPECT_NO_THROW(other.Open());
}

TEST_F(Table, IndexFileIsRebuiltAndMayBeDeleted)
{
    open();
    add("a", 1);
    EXPECT_TRUE(std::filesystem::exists(index));
    t.Close();
    std::filesystem::remove(index);
    open();
    // Opening with tags calls MakeIndex, which recreates the deleted index file.
    EXPECT_TRUE(std::filesystem::exists(index));
    t.SetOrderToTag("NAME");
    EXPECT_TRUE(t.Find("A"));
    // Attaching an index file that does not exist throws.
    EXPECT_THROW(t.SetIndexTo(dir.file("other.mdx")), DbfError);
    // A tag expression that names an unknown field is refused.
    EXPECT_THROW(t.MakeIndex(index, {{"BAD", "upper(nosuch)", false}}), DbfError);
}

TEST_F(Table, PackZapAndCopyStructureReplaceFilesWhole)
{
    open();
    for (const char* n : {"a", "b", "c"})
        add(n, 1);
    t.Go(2);
    t.DeleteRec();
    t.Pack();
    EXPECT_EQ(t.RecordCount(), 2);
    // Pack renumbers records: c moves from record 3 to record 2.
    EXPECT_EQ(t.Peek(1, 2), "c         ");
    add("d", 4);  // still writable and locked after the file was replaced
    TTzDbf other;
    other.SetDbfFileName(path);
    // After the file is replaced, it is still held against a second open.
    EXPECT_THROW(other.Open(), DbfError);

    t.CopyStruTo(dir.file("copy.dbf"));
    TTzDbf copy;
    copy.SetDbfFileName(dir.file("copy.dbf"));
    copy.Open();
    EXPECT_EQ(copy.RecordCount(), 0);
    EXPECT_EQ(copy.FieldCount(), 5);
    // FieldInfo is 1-based; field 3 is paid, with 2 decimals.
    EXPECT_EQ(copy.FieldInfo(3).decimals, 2);
    copy.Close();

    t.Zap();
    EXPECT_EQ(t.RecordCount(), 0);
    t.Close();
    // After Zap and Close, the file is the 193-byte header plus one trailing byte.
    EXPECT_EQ(readBytes(path).size(), static_cast<std::size_t>(32 + 32 * 5 + 2));
    // No temporary file is left behind after the replacements.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(Table, AppendFromMatchesFieldsByNameAndKeepsMarks)
{
    TTzDbf src;
    src.SetDbfFileName(dir.file("src.dbf"));
    // The source fields are in a different order, with a different width for AGE and an EXTRA
    // field the target lacks.
    src.SetFieldDefs({{"AGE", 'N', 5, 1}, {"NAME", 'C', 4, 0}, {"EXTRA", 'C', 3, 0}});
    src.Open();
    src.Append();
    src.SetString("name", "Ida");
    src.SetFloat("age", 12.0);
    src.Post();
    src.Append();
    src.SetString("name", "Jo");
    src.Post();
    // Marks the current record, Jo, as deleted in the source.
    src.DeleteRec();
    src.Close();

    open();
    add("First", 1);
    // AppendFrom returns the number of records copied, including the deleted one.
    EXPECT_EQ(t.AppendFrom(dir.file("src.dbf")), 2);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.Peek(1, 2), "Ida       ");
    // 12.0 from the N5,1 source field is stored as " 12" in the width-3 target.
    EXPECT_EQ(t.Peek(2, 2), " 12");
    // The source's delete mark is carried over to the copied record.
    EXPECT_EQ(t.Peek(0, 3), "*");
    t.SetOrderToTag("name");
    // The appended records are added to the tags as well.
    EXPECT_TRUE(t.Find("IDA"));
    EXPECT_EQ(t.RecNo(), 2);
}

TEST(TableOpen, MissingFileWithoutStructureIsAnError)
{
    EngineDir dir;
    TTzDbf t;
    t.SetDbfFileName(dir.file("none.dbf"));
    EXPECT_THROW(t.Open(), DbfError);
    // A failed open does not create the file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.dbf")));
}
