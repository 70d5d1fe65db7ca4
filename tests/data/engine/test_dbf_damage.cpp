#include "DbfFixture.h"
#include "data/engine/Udbf.h"
#include "data/engine/Udisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

using dbf::DbfError;
using dbf::TTzDbf;

namespace {

// NAME C 6, QTY N 4 1, DAY D, OK L: header 32 + 4*32 + 1 = 161, record 1 + 6 + 4 + 8 + 1 = 20.
constexpr std::size_t kHeader = 161;
constexpr std::size_t kRecord = 20;

std::string goodTable(const EngineDir& dir, int records = 3)
{
    const std::string path = dir.file("good.dbf");
    {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.SetFieldDefs({{"NAME", 'C', 6, 0}, {"QTY", 'N', 4, 1}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}});
        t.Open();
        for (int i = 1; i <= records; ++i) {
            t.Append();
            t.SetString("NAME", "rec" + std::to_string(i));
            t.SetFloat("QTY", i * 1.5);
            t.SetDate("DAY", "20080315");
            t.SetBoolean("OK", true);
            t.Post();
        }
    }
    return readBytes(path);
}

std::string opened(const std::string& path, std::vector<std::string>* report = nullptr)
{
    TTzDbf t;
    t.SetDbfFileName(path);
    t.Open();
    if (report)
        *report = t.OpenReport();
    std::string names;
    for (t.First(); !t.Eof(); t.Next())
        names += t.AsString("NAME");
    return names;
}

}  // namespace

TEST(DamagedTable, RefusedWithTheFileAndFaultNamedAndLeftUntouched)
{
    EngineDir dir;
    const std::string good = goodTable(dir);
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* fault;
    } cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }, "too short"},
        {"cut inside the header", [](std::string& b) { b.resize(100); }, "too short"},
        {"foreign version byte", [](std::string& b) { b[0] = 0x30; }, "version byte 0x30"},
        {"text file", [](std::string& b) { b = "name,qty\nrex,1\n" + std::string(60, 'x'); }, "version byte 0x6E"},
        {"header length too small", [](std::string& b) { b[8] = 100; }, "header"},
        {"header length beyond the file", [](std::string& b) { b[8] = static_cast<char>(0xFF); b[9] = 0x7F; }, "header"},
        {"no end mark", [](std::string& b) { b[kHeader - 1] = 'X'; }, "whole field descriptors"},
        {"record length disagrees", [](std::string& b) { b[10] = 21; }, "record length of 21"},
        {"unknown field type", [](std::string& b) { b[32 + 32 + 11] = 'Q'; }, "type 'Q'"},
        {"date field of the wrong width", [](std::string& b) { b[32 + 64 + 16] = 7; }, "width"},
        {"no fields", [](std::string& b) { b[32] = 0x0D; b[8] = 33; b[9] = 0; }, "no fields"},
        {"header length one descriptor too long", [](std::string& b) { b[8] = static_cast<char>(kHeader + 32); },
         "field descriptors end at byte 161; its records would be read out of line"},
        {"header length one byte too long", [](std::string& b) { b[8] = static_cast<char>(kHeader + 1); },
         "read out of line"},
        {"more decimals than the width holds", [](std::string& b) { b[32 + 32 + 17] = 5; },
         "field 2 (QTY) has 5 decimals, which its width of 4 cannot hold"},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = dir.file("damaged.dbf");
        writeBytes(path, bytes);
        try {
            opened(path);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const DbfError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("damaged.dbf"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(readBytes(path), bytes) << c.name;
    }
}

TEST(DamagedTable, AHeaderLengthOfAFullTableThatSkipsIntoTheRecordsIsRefused)
{
    // Large enough that a header length of 65,535 still lies inside the file.
    EngineDir dir;
    std::string bytes = goodTable(dir, 1);
    const std::string record = bytes.substr(kHeader, kRecord);
    bytes.resize(kHeader);
    for (int i = 0; i < 3400; ++i)
        bytes += record;
    bytes += '\x1a';
    bytes[4] = static_cast<char>(3400 & 0xFF);
    bytes[5] = static_cast<char>(3400 >> 8);
    ASSERT_GT(bytes.size(), 65535U);
    bytes[8] = static_cast<char>(0xFF);
    bytes[9] = static_cast<char>(0xFF);
    const std::string path = dir.file("long.dbf");
    writeBytes(path, bytes);
    try {
        opened(path);
        ADD_FAILURE() << "opened";
    } catch (const DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("header length of 65535 bytes"), std::string::npos) << e.what();
    }
    EXPECT_THROW(dbf::readStructure(path), DbfError);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST(DamagedTable, AHeaderPaddedWithNulsAfterItsEndMarkIsSound)
{
    EngineDir dir;
    std::string bytes = goodTable(dir, 3);
    bytes.insert(kHeader, 1, '\0');
    bytes[8] = static_cast<char>(kHeader + 1);
    const std::string path = dir.file("padded.dbf");
    writeBytes(path, bytes);
    std::vector<std::string> report;
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(dbf::readStructure(path).headerLength, static_cast<int>(kHeader + 1));
}

// A stray byte where a record's deletion mark belongs (an end-of-file mark among them) is a
// damaged record: every record after it is still read, and the next record added goes after
// the last one, not over the damaged one.
TEST(DamagedTable, AStrayByteWhereADeletionMarkBelongsIsDamageNotTheEnd)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 5);
    const struct {
        int record;
        char mark;
    } cases[] = {{2, 0x1A}, {5, 0x1A}, {1, '\0'}, {3, 'X'}};
    for (const auto& c : cases) {
        const std::string label = "record " + std::to_string(c.record) + " mark " + std::to_string(static_cast<int>(c.mark));
        std::string bytes = good;
        bytes[kHeader + static_cast<std::size_t>(c.record - 1) * kRecord] = c.mark;
        const std::string path = dir.file("stray.dbf");
        writeBytes(path, bytes);
        std::vector<std::string> report;
        EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  rec4  rec5  ") << label;
        ASSERT_EQ(report.size(), 1U) << label;
        EXPECT_NE(report[0].find("record " + std::to_string(c.record) + " is damaged"), std::string::npos) << report[0];
        EXPECT_EQ(readBytes(path), bytes) << label;  // opening wrote nothing

        {
            TTzDbf t;
            t.SetDbfFileName(path);
            t.Open();
            ASSERT_EQ(t.RecordCount(), 5) << label;
            t.Append();
            t.SetString("NAME", "added");
            t.Post();
        }
        const std::string after = readBytes(path);
        EXPECT_EQ(after[4], 6) << label;
        EXPECT_EQ(after.substr(kHeader, 5 * kRecord), bytes.substr(kHeader, 5 * kRecord)) << label;
        EXPECT_EQ(opened(path), "rec1  rec2  rec3  rec4  rec5  added ") << label;

        // Saving the damaged record itself writes it back with a sound mark.
        {
            TTzDbf t;
            t.SetDbfFileName(path);
            t.Open();
            t.Go(c.record);
            t.SetString("NAME", "fixed");
            t.Post();
        }
        EXPECT_EQ(readBytes(path)[kHeader + static_cast<std::size_t>(c.record - 1) * kRecord], ' ') << label;
        opened(path, &report);
        EXPECT_TRUE(report.empty()) << label << ": " << report.front();
    }
}

#ifndef _WIN32
// A full disk costs the new index file, never the old one, and never the table: the orders
// work from memory and the open tells why the file was not saved.
TEST(DamagedTable, AnIndexFileThatCannotBeWrittenLeavesTheOldOneAndTheOrdersWork)
{
    EngineDir dir;
    goodTable(dir, 3);
    const std::string path = dir.file("good.dbf");
    const std::string index = dir.file("good.mdx");
    const std::vector<dbf::TagDef> tags{{"NAME", "name", true}};
    {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        t.MakeIndex(index, tags);
    }
    const std::string oldIndex = readBytes(index);
    ASSERT_FALSE(oldIndex.empty());
    // The temporary file the new index is written to cannot be made.
    for (int n = 1; n <= dbf::disk::kTemporaryNames; ++n)
        std::filesystem::create_directory(dbf::disk::temporaryName(index, n));
    {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        ASSERT_NO_THROW(t.MakeIndex(index, tags));
        t.SetIndexTo(index);
        t.SetOrderToTag("name");
        ASSERT_EQ(t.OpenReport().size(), 1U);
        EXPECT_NE(t.OpenReport()[0].find("the index file good.mdx could not be saved"), std::string::npos)
            << t.OpenReport()[0];
        t.First();
        EXPECT_EQ(t.AsString("NAME"), "rec3  ");
        t.Append();
        t.SetString("NAME", "zzz");
        t.Post();
        t.First();
        EXPECT_EQ(t.AsString("NAME"), "zzz   ");
        EXPECT_NO_THROW(t.Close());
    }
    EXPECT_EQ(readBytes(index), oldIndex);
    EXPECT_EQ(opened(path), "rec1  rec2  rec3  zzz   ");
}
#endif

TEST(DamagedTable, FloatFieldsReadLikeNumbersAndMemoFieldsAreKept)
{
    EngineDir dir;
    std::string bytes = goodTable(dir);
    bytes[32 + 32 + 11] = 'F';
    const std::string path = dir.file("float.dbf");
    writeBytes(path, bytes);
    {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        t.Go(2);
        EXPECT_DOUBLE_EQ(t.AsFloat("QTY"), 3.0);
    }
    // A foreign table with a memo field: the block number is kept as text, never followed.
    TTzDbf m;
    const std::string memo = dir.file("memo.dbf");
    m.SetDbfFileName(memo);
    m.SetFieldDefs({{"NAME", 'C', 4, 0}, {"NOTES", 'M', 10, 0}});
    m.Open();
    m.Append();
    m.SetString("NOTES", "        17");
    m.Post();
    m.Close();
    m.Open();
    EXPECT_EQ(m.AsString("NOTES"), "        17");
}

TEST(DamagedTable, RecordCountThatDisagreesWithTheFileUsesWhatIsThere)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 3);
    const std::string path = dir.file("count.dbf");
    std::vector<std::string> report;

    std::string more = good;  // header says 5
    more[4] = 5;
    writeBytes(path, more);
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    ASSERT_EQ(report.size(), 1U);
    EXPECT_NE(report[0].find("says 5"), std::string::npos) << report[0];
    EXPECT_EQ(readBytes(path), more);  // opening wrote nothing

    std::string fewer = good;  // header says 1: the records after it are still there
    fewer[4] = 1;
    writeBytes(path, fewer);
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    EXPECT_EQ(report.size(), 1U);

    std::string noEnd = good.substr(0, good.size() - 1);  // end mark missing: nothing to report
    writeBytes(path, noEnd);
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    EXPECT_TRUE(report.empty());

    std::string cut = good.substr(0, kHeader + 2 * kRecord + 5);  // last record cut off
    writeBytes(path, cut);
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    ASSERT_EQ(report.size(), 1U);
    EXPECT_NE(report[0].find("cut off (5 of 20 bytes)"), std::string::npos) << report[0];

    // The first write puts the true count in the header.
    writeBytes(path, fewer);
    {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        t.Go(1);
        t.SetString("NAME", "first");
        t.Post();
    }
    EXPECT_EQ(readBytes(path)[4], 3);
    EXPECT_EQ(opened(path, &report), "first rec2  rec3  ");
    EXPECT_TRUE(report.empty());
}

TEST(DamagedTable, UnreadableValuesReadBlankAndAreReportedButNotRewritten)
{
    EngineDir dir;
    std::string bytes = goodTable(dir, 3);
    bytes.replace(kHeader + kRecord + 7, 4, "1x.5");             // record 2 QTY
    bytes.replace(kHeader + 2 * kRecord + 11, 8, "20081345");    // record 3 DAY
    bytes[kHeader + 19] = 'Q';                                   // record 1 OK
    const std::string path = dir.file("values.dbf");
    writeBytes(path, bytes);
    TTzDbf t;
    t.SetDbfFileName(path);
    t.Open();
    t.Go(2);
    EXPECT_EQ(t.AsFloat("QTY"), 0);
    t.Go(3);
    EXPECT_EQ(t.AsDate("DAY"), "");
    const auto problems = t.CheckValues();
    ASSERT_EQ(problems.size(), 3U);
    EXPECT_EQ(problems[0].recNo, 1);
    EXPECT_EQ(problems[0].field, "OK");
    EXPECT_EQ(problems[1].recNo, 2);
    EXPECT_EQ(problems[1].field, "QTY");
    EXPECT_EQ(problems[1].text, "1x.5");
    EXPECT_EQ(problems[2].field, "DAY");
    EXPECT_EQ(problems[2].fault, "is not a date");

    // Writing another record leaves the unreadable ones as they were.
    t.Go(1);
    t.SetString("NAME", "new");
    t.Post();
    t.Close();
    const std::string after = readBytes(path);
    EXPECT_EQ(after.substr(kHeader + kRecord, 2 * kRecord), bytes.substr(kHeader + kRecord, 2 * kRecord));
}

#ifndef _WIN32
// A copy of the program killed while it appends and edits leaves a table that opens with every
// record it had posted.
TEST(DamagedTable, KilledWhileWritingLosesNothingPosted)
{
    EngineDir dir;
    const std::string path = dir.file("killed.dbf");
    for (int round = 0; round < 8; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            TTzDbf t;
            t.SetDbfFileName(path);
            t.SetFieldDefs({{"N", 'N', 8, 0}, {"TEXT", 'C', 200, 0}});
            t.Open();
            t.MakeIndex(dir.file("killed.mdx"), {{"N", "str(n,8)", false}});
            for (int i = t.RecordCount() + 1;; ++i) {
                t.Append();
                t.SetInteger("N", i);
                t.SetString("TEXT", std::string(150, static_cast<char>('a' + i % 26)));
                t.Post();
                if (i > 1 && i % 7 == 0) {
                    t.Go(i - 1);
                    t.SetString("TEXT", "edited");
                    t.Post();
                }
                const int posted = i;
                if (write(pipeFds[1], &posted, sizeof posted) != sizeof posted)
                    _exit(1);
            }
        }
        close(pipeFds[1]);
        int last = 0;
        int got = 0;
        for (int reads = 0; reads < 200 + round * 150 && read(pipeFds[0], &got, sizeof got) == sizeof got; ++reads)
            last = got;
        kill(child, SIGKILL);
        while (read(pipeFds[0], &got, sizeof got) == sizeof got)
            last = got;
        close(pipeFds[0]);
        waitpid(child, nullptr, 0);

        TTzDbf t;
        t.SetDbfFileName(path);
        ASSERT_NO_THROW(t.Open()) << "round " << round;
        ASSERT_GE(t.RecordCount(), last) << "round " << round;
        for (int r = 1; r <= last; ++r) {
            t.Go(r);
            ASSERT_EQ(t.AsInteger("N"), r) << "round " << round;
        }
    }
}
#endif

#ifndef _WIN32
// A copy of the program that changes a table and dies without closing it: the change reached the
// file and the journal is left beside it, as after a kill.
void changeAndDie(const std::string& path, const std::function<void(TTzDbf&)>& change)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TTzDbf t;
        t.SetDbfFileName(path);
        t.Open();
        change(t);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string journalOf(const std::string& path)
{
    return std::filesystem::path(path).replace_extension(".jnl").string();
}

// A kill can stop a record's write half way (between pages of the file). The journal written
// before it lets the next open finish the change; a journal that was itself cut off means the
// table was not touched yet.
TEST(DamagedTable, AWriteCutOffByAKillIsCompletedFromTheJournal)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 3);
    const std::string path = dir.file("good.dbf");
    const auto edit = [](TTzDbf& t) {
        t.Go(2);
        t.SetString("NAME", "edited");
        t.Post();
    };
    const auto append = [](TTzDbf& t) {
        t.Append();
        t.SetString("NAME", "added");
        t.Post();
    };
    const struct {
        const char* name;
        std::function<void(TTzDbf&)> change;
        std::function<void(std::string& file, std::string& journal)> cut;
        const char* names;      // what the next open finds
        bool redone;
    } cases[] = {
        {"an edit half written", edit,
         [&](std::string& f, std::string&) { f.replace(kHeader + kRecord + 1, 3, good.substr(kHeader + kRecord + 1, 3)); },
         "rec1  editedrec3  ", true},
        {"an append that never reached the table", append, [&](std::string& f, std::string&) { f = good; },
         "rec1  rec2  rec3  added ", true},
        {"an append whose header was not written", append, [](std::string& f, std::string&) { f[4] = 3; },
         "rec1  rec2  rec3  added ", true},
        {"a journal cut off before the table was touched", edit,
         [&](std::string& f, std::string& j) { f = good; j.resize(j.size() - 5); }, "rec1  rec2  rec3  ", false},
        {"a write that was complete", edit, [](std::string&, std::string&) {}, "rec1  editedrec3  ", false},
    };
    for (const auto& c : cases) {
        writeBytes(path, good);
        changeAndDie(path, c.change);
        std::string file = readBytes(path);
        std::string journal = readBytes(journalOf(path));
        ASSERT_FALSE(journal.empty()) << c.name;
        c.cut(file, journal);
        writeBytes(path, file);
        writeBytes(journalOf(path), journal);

        // A look without the lock (the companion's check) sees the change done, writes nothing
        // and leaves the journal for the program.
        {
            TTzDbf look;
            look.SetDbfFileName(path);
            look.SetExclusive(false);
            look.Open();
            std::string names;
            for (look.First(); !look.Eof(); look.Next())
                names += look.AsString("NAME");
            EXPECT_EQ(names, c.names) << c.name;
            EXPECT_EQ(look.OpenReport().empty(), !c.redone) << c.name;
        }
        EXPECT_EQ(readBytes(path), file) << c.name;
        EXPECT_TRUE(std::filesystem::exists(journalOf(path))) << c.name;

        std::vector<std::string> report;
        EXPECT_EQ(opened(path, &report), c.names) << c.name;
        ASSERT_EQ(report.size(), c.redone ? 1U : 0U) << c.name;
        if (c.redone) {
            EXPECT_NE(report[0].find("was being written when the program stopped; the change has been completed"),
                      std::string::npos) << report[0];
        }
        EXPECT_FALSE(std::filesystem::exists(journalOf(path))) << c.name;
        // What the open completed is on the disk: the next open has nothing to tell.
        EXPECT_EQ(opened(path, &report), c.names) << c.name;
        EXPECT_TRUE(report.empty()) << c.name << ": " << report.front();
    }
}

// A durable table keeps every entry since the table was last pushed to the disk, and only the
// newest image of a record counts: a power cut that keeps the journal but only part of the
// table never brings an older value back over a newer one.
TEST(DamagedTable, ADurableJournalCompletesTheNewestImageAndNeverAnOlderOne)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 3);
    const std::string path = dir.file("good.dbf");
    changeAndDie(path, [](TTzDbf& t) {
        t.SetDurable(true);
        for (const char* score : {"85", "95"}) {
            t.Go(2);
            t.SetString("NAME", score);
            t.Post();
        }
    });
    const std::string saved = readBytes(path);
    const std::string journal = readBytes(journalOf(path));
    const std::size_t entry = journal.size() / 2;
    ASSERT_EQ(journal.size(), 2 * entry);
    const std::size_t second = kHeader + kRecord;
    const struct {
        const char* name;
        std::function<void(std::string& file, std::string& journal)> cut;
        const char* names;
    } cases[] = {
        {"the table holds the newest image", [](std::string&, std::string&) {}, "rec1  95    rec3  "},
        {"the record never reached the table", [&](std::string& f, std::string&) { f = good; }, "rec1  95    rec3  "},
        {"the record is torn", [&](std::string& f, std::string&) { f.replace(second, 3, good.substr(second, 3)); },
         "rec1  95    rec3  "},
        {"the newest entry was cut off before its record was written",
         [&](std::string& f, std::string& j) {
             f.replace(second + 1, 6, "85    ");
             j.resize(j.size() - 3);
         },
         "rec1  85    rec3  "},
    };
    for (const auto& c : cases) {
        std::string file = saved;
        std::string log = journal;
        c.cut(file, log);
        writeBytes(path, file);
        writeBytes(journalOf(path), log);
        EXPECT_EQ(opened(path), c.names) << c.name;
        EXPECT_FALSE(std::filesystem::exists(journalOf(path))) << c.name;
    }
}

// A table put in place of another under its name (a transfer, a restored backup) is another
// file: the journal the old one left is never done over it, even where the record fits.
TEST(DamagedTable, AJournalIsDoneOnlyOnTheFileItWasWrittenFor)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 3);
    const std::string path = dir.file("good.dbf");
    changeAndDie(path, [](TTzDbf& t) {
        t.Go(2);
        t.SetString("NAME", "stale");
        t.Post();
    });
    ASSERT_TRUE(std::filesystem::exists(journalOf(path)));
    const std::string arrived = dir.file("arrived.dbf");
    writeBytes(arrived, good);
    std::filesystem::rename(arrived, path);

    std::vector<std::string> report;
    EXPECT_EQ(opened(path, &report), "rec1  rec2  rec3  ");
    EXPECT_TRUE(report.empty()) << report.front();
    EXPECT_EQ(readBytes(path), good);
    EXPECT_FALSE(std::filesystem::exists(journalOf(path)));
}

// A pack or zap replaces the table: a journal of the old one must never be done again over it.
TEST(DamagedTable, AJournalNeverOutlivesThePackThatRenumberedTheRecords)
{
    EngineDir dir;
    const std::string good = goodTable(dir, 3);
    const std::string path = dir.file("good.dbf");
    changeAndDie(path, [](TTzDbf& t) {
        t.Go(3);
        t.SetString("NAME", "third");
        t.Post();
        t.Go(1);
        t.DeleteRec();
        t.Pack();
    });
    EXPECT_FALSE(std::filesystem::exists(journalOf(path)));
    EXPECT_EQ(opened(path), "rec2  third ");
}
#endif

#ifndef _WIN32
#include <sys/resource.h>

// A write the disk refuses (here: a file-size limit) is reported, and the table in memory
// stays as the file is, so the next writes go where they belong.
TEST(DamagedTable, AWriteTheDiskRefusesIsTakenBack)
{
    EngineDir dir;
    const std::string path = dir.file("full.dbf");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        TTzDbf t;
        t.SetDbfFileName(path);
        t.SetFieldDefs({{"N", 'N', 8, 0}, {"TEXT", 'C', 200, 0}});
        t.Open();
        t.MakeIndex({}, {{"N", "str(n,8)", true}});
        t.SetOrderToTag("N");
        for (int i = 1; i <= 3; ++i) {
            t.Append();
            t.SetInteger("N", i);
            t.Post();
        }
        const rlimit limit{static_cast<rlim_t>(std::filesystem::file_size(path) + 100),
                           static_cast<rlim_t>(std::filesystem::file_size(path) + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool refused = false;
        try {
            t.Append();
            t.SetInteger("N", 4);
            t.Post();
        } catch (const DbfError&) {
            refused = true;
        }
        if (!refused || t.RecordCount() != 3)
            _exit(1);
        t.Cancel();
        // The order still holds exactly the three records, and a replace still works.
        int seen = 0;
        for (t.First(); !t.Eof(); t.Next())
            ++seen;
        t.Go(2);
        t.SetString("TEXT", "still fine");
        t.Post();
        _exit(seen == 3 ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    TTzDbf t;
    t.SetDbfFileName(path);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_TRUE(t.OpenReport().empty()) << t.OpenReport().front();
    t.Go(2);
    EXPECT_EQ(t.AsString("TEXT").substr(0, 10), "still fine");
}
#endif
