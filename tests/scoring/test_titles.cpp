/*
 * Checks how titles are earned and where they are shown. The rule says three Qs at one title
 * level, under at least two distinct judges, complete a title once. Qs are taken in the order
 * earned: show date, day, run, then show number. `TitleShows` builds an open show 1 with three
 * earlier show catalogues in one program folder. Show 4's table is damaged and show 7 has no
 * dates, and both must be skipped and reported once. The tests go through gathering from the
 * folder, the open show's tables, the class posting mark, the results CSV column and the titles
 * listing.
 */
#include "scoring/Utitles.h"

#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/print/Upagemodel.h"
#include "scoring/Upostings.h"
#include "scoring/Uresultscsv.h"
#include "scoring/Utitlelist.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace scoring;

namespace {

// Shorthand for a `QString` from UTF-8 text.
QString L(const char* text)
{
    return QString::fromUtf8(text);
}

// --- The rule ------------------------------------------------------------------------------------

struct Q {
    // One Q of a rule case: show number, first show date, day counted from 1, class key,
    // registration and judge number.
    int show;
    QDate date;
    int day;
    const char* key;
    const char* reg;
    const char* judge;
};

// A named rule case: its Qs in the order given, and which of them complete a title.
struct RuleCase {
    const char* name;
    std::vector<Q> qs;
    std::set<std::size_t> completing;  // the indexes of the Qs that complete a title
};

// Builds a `QualifyingRun` from a case row. The day date is the show date plus `day-1`, so day 2
// of March 15 is March 16. `run` is the number after the first three characters, so "L1R2" gives
// 2. `dog` is the registration trimmed and upper-cased, which is why " r-01-00001 " and
// "R-01-00001" count as one dog.
QualifyingRun run(const Q& q)
{
    QualifyingRun r;
    r.show = q.show;
    r.showDate = q.date;
    r.dayDate = q.date.addDays(q.day - 1);
    r.day = q.day;
    r.classKey = L(q.key);
    r.run = r.classKey.mid(3).toInt();
    r.level = titleLevelOf(r.classKey);
    r.reg = L(q.reg).trimmed();
    r.dog = r.reg.toUpper();
    r.judgeNumber = L(q.judge);
    return r;
}

// Later show numbers carry earlier dates, so ordering by number and by date give different
// answers.
const QDate kMar15(2008, 3, 15);
const QDate kFeb1(2008, 2, 1);
const QDate kJan10(2008, 1, 10);

}  // namespace

TEST(TitleRule, ThreeQsUnderTwoJudgesCompleteATitleOnceInTheOrderTheyWereEarned)
{
    const char* rex = "R-01-00001";
    // Worked orders. By date, show 3 (judge 1), show 2 (judge 2) and show 1 (judge 1) make index 0
    // the third Q. Within one date, day 1 run 1 show 1, then day 1 run 1 show 2, then day 1 run 2
    // makes index 2 complete. Per level, the L1 Qs at indexes 0, 2 and 5 and the L2 Qs at 1, 4 and
    // 6 give 5 and 6.
    const std::vector<RuleCase> cases{
        {"three Qs under one judge earn nothing",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, "00001"}, {1, kMar15, 2, "L1R1", rex, "00001"}},
         {}},
        {"three Qs under two judges: the third completes",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, "00001"}, {1, kMar15, 2, "L1R1", rex, "00002"}},
         {2}},
        {"a fourth Q does not complete it again",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, "00002"}, {1, kMar15, 2, "L1R1", rex, "00001"},
          {1, kMar15, 2, "L1R2", rex, "00002"}},
         {2}},
        {"three Qs under one judge, then a second judge completes on the fourth",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, "00001"}, {1, kMar15, 2, "L1R1", rex, "00001"},
          {1, kMar15, 2, "L1R2", rex, "00002"}},
         {3}},
        {"a Q without a judge counts as a Q but not as a judge",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, ""}, {1, kMar15, 2, "L1R1", rex, "00002"}},
         {2}},
        {"Qs without judges never make the second judge",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R2", rex, ""}, {1, kMar15, 2, "L1R1", rex, ""}},
         {}},
        {"shows are taken by their date, not their number",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {2, kFeb1, 1, "L1R1", rex, "00002"}, {3, kJan10, 1, "L1R1", rex, "00001"}},
         {0}},
        {"within a show by day, then by run",
         {{1, kMar15, 2, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R4", rex, "00002"}, {1, kMar15, 1, "L1R3", rex, "00001"}},
         {0}},
        {"two shows on one date: by day, then run, then show number",
         {{2, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R1", rex, "00002"}, {1, kMar15, 1, "L1R2", rex, "00001"}},
         {2}},
        {"each level is counted apart",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L2R1", rex, "00002"}, {1, kMar15, 1, "L1R2", rex, "00002"},
          {1, kMar15, 1, "L3R1", rex, "00001"}, {1, kMar15, 2, "L2R1", rex, "00001"}, {1, kMar15, 2, "L1R1", rex, "00001"},
          {1, kMar15, 2, "L2R2", rex, "00001"}},
         {5, 6}},
        {"a blank registration number is no dog",
         {{1, kMar15, 1, "L1R1", "", "00001"}, {1, kMar15, 1, "L1R2", " ", "00002"}, {1, kMar15, 2, "L1R1", "", "00001"}},
         {}},
        {"a registration number is the same dog trimmed and in any case",
         {{1, kMar15, 1, "L1R1", "r-01-00001", "00001"}, {1, kMar15, 1, "L1R2", " R-01-00001 ", "00002"},
          {1, kMar15, 2, "L1R1", "R-01-00001", "00001"}},
         {2}},
        {"two dogs are counted apart",
         {{1, kMar15, 1, "L1R1", rex, "00001"}, {1, kMar15, 1, "L1R1", "R-01-00002", "00001"},
          {1, kMar15, 1, "L1R2", rex, "00002"}, {1, kMar15, 1, "L1R2", "R-01-00002", "00002"},
          {1, kMar15, 2, "L1R1", rex, "00001"}},
         {4}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QualifyingRun> runs;
        for (const Q& q : c.qs)
            runs.push_back(run(q));
        // The progress is built once from all runs and then only queried.
        const TitleProgress progress(runs);
        EXPECT_EQ(progress.titles().size(), c.completing.size());
        for (std::size_t i = 0; i < c.qs.size(); ++i) {
            SCOPED_TRACE(i);
            const Q& q = c.qs[i];
            // The lookup is by show, day, class key and registration as typed. It gives null when
            // this Q completes nothing.
            const TitleEarned* title = progress.completedBy(q.show, q.day, L(q.key), L(q.reg));
            // Asserted so that `title` is only dereferenced when a completing Q is expected.
            ASSERT_EQ(title != nullptr, c.completing.count(i) == 1);
            if (!title)
                continue;
            EXPECT_EQ(title->level, titleLevelOf(L(q.key)));
            EXPECT_EQ(title->completing().classKey, L(q.key));
            // The Qs that made it: every Q at the level up to this one, in the order earned.
            EXPECT_GE(title->qualifying.size(), 3u);
            for (std::size_t k = 1; k < title->qualifying.size(); ++k) {
                const QualifyingRun& a = title->qualifying[k - 1];
                const QualifyingRun& b = title->qualifying[k];
                // Tuple comparison checks the qualifying list never goes back in (date, day, run,
                // show) order.
                EXPECT_LE(std::tie(a.showDate, a.day, a.run, a.show), std::tie(b.showDate, b.day, b.run, b.show));
                EXPECT_EQ(a.level, b.level);
            }
        }
    }
}

TEST(TitleRule, OnlyTheThreeLevelsHaveTitles)
{
    // Only levels 1 to 3 with runs 1 to 4 have a level, in any case. P, V, junior, level 4, run 5,
    // blank and short keys give 0.
    for (const char* key : {"L1R1", "L2R4", "L3R2", "l1r3"})
        EXPECT_NE(titleLevelOf(L(key)), 0) << key;
    for (const char* key : {"LPR1", "LVR2", "J1R1", "J3R4", "JPR1", "L4R1", "L1R5", "", "L1"})
        EXPECT_EQ(titleLevelOf(L(key)), 0) << key;
    EXPECT_EQ(titleName(2), "Level 2");
}

// --- Three shows of one program folder ------------------------------------------------------------

namespace {

// A result row for a plan, by default a Q scored 190.
ResultSpec q(int day, const char* key, const char* team, const char* reg, const char* nq = "Q",
             const char* score = "190")
{
    ResultSpec r;
    r.day = day;
    r.classKey = L(key);
    r.team = L(team);
    r.reg = L(reg);
    r.nq = L(nq);
    r.score = L(score);
    return r;
}

// An entry with registration, registered name, call name and owner number added to the fixture's
// basic entry.
EntrySpec dog(const char* team, const char* reg, const char* name, const char* callname, const char* ownerId,
              const QStringList& classes)
{
    EntrySpec e = entry(L(team), L("Owner"), classes);
    e.reg = L(reg);
    e.dog = L(name);
    e.callname = L(callname);
    e.ownerId = L(ownerId);
    return e;
}

// Show 1, open, on March 15 and 16 2008, is where the titles are completed:
// - Rex (101) had two Qs under Jane Judge at shows 3 and 2; his Q under Jane in run 1 of day 1
//   makes three under one judge, his Q under Bob in run 2 completes Level 1; day 2's don't again.
// - Bo (102) has only two Qs: an NQ, an absence and a deleted Q before them count for nothing.
// - Kit (103) completes Level 2 on day 1: a Q with no judge assigned at show 3, one under Bob
//   at show 2 and one under Cara; her Level 1 Q counts apart.
// - Max (104) completes Level 1 on day 2, over Qs of shows 3 and 2.
// - A dog without a registration number (105) qualifies everywhere and earns nothing.
// Show 4's results are damaged and show 7 has no dates: both are left out and told.
ShowPlan showOne()
{
    ShowPlan p;
    p.number = 1;
    p.days = 2;
    p.runs = L("L1:2 L2:1");
    p.owners = {owner(L("00001"), L("Ann"), L("Smith")), owner(L("00002"), L("Dee"), L("Jones"))};
    p.judges = {{L("00001"), L("Jane"), L("Judge")}, {L("00002"), L("Bob"), L("Bench")}, {L("00003"), L("Cara"), L("Court")}};
    p.entries = {dog("101", "R-01-00001", "Ch. Rex of Troy", "Rex", "00001", {L("D1L1AR1"), L("D1L1AR2"), L("D2L1AR1"), L("D2L1AR2")}),
                 dog("102", "R-01-00002", "Bo Peep", "Bo", "00002", {L("D1L1BR1"), L("D1L1BR2")}),
                 dog("103", "R-01-00003", "Kit Kat", "Kit", "00002", {L("D1L2AR1"), L("D1L1AR1")}),
                 dog("104", "R-01-00004", "Mad Max", "Max", "00001", {L("D2L1BR1")}),
                 dog("105", "", "Nobody", "Nob", "00001", {L("D1L1AR1"), L("D1L1AR2"), L("D2L1AR1")})};
    // Assignments are day, class and judge number. Day 2 run 2 has none, so Rex's Q there is
    // gathered with "Unknown Judge".
    p.assignments = {{1, L("L1R1"), L("00001")}, {1, L("L1R2"), L("00002")}, {2, L("L1R1"), L("00001")},
                     {1, L("L2R1"), L("00003")}};
    p.results = {q(1, "L1R1", "101", "R-01-00001"), q(1, "L1R2", "101", "R-01-00001"), q(2, "L1R1", "101", "R-01-00001"),
                 q(2, "L1R2", "101", "R-01-00001"), q(1, "L1R1", "102", "R-01-00002"), q(1, "L1R2", "102", "R-01-00002"),
                 q(1, "L2R1", "103", "R-01-00003", "Q", "201"), q(1, "L1R1", "103", "R-01-00003"),
                 q(2, "L1R1", "104", "R-01-00004"), q(1, "L1R1", "105", ""), q(1, "L1R2", "105", ""),
                 q(2, "L1R1", "105", "")};
    // Every result gets division A, a numeric sort score from its text and first place.
    for (ResultSpec& r : p.results) {
        r.division = L("A");
        r.srtScore = r.score.toDouble();
        r.place = L("1");
    }
    p.results[0].callname = L("Rex");
    p.results[1].callname = L("Rex");
    p.results[1].ownerId = L("00001");
    p.results[6].callname = L("Kit");
    p.results[6].ownerId = L("00002");
    p.results[8].callname = L("Max");
    p.results[8].ownerId = L("00001");
    return p;
}

// An earlier show with only its number, first date and runs. Callers add assignments and results.
ShowPlan earlierShow(int number, const QDate& date)
{
    ShowPlan p;
    p.number = number;
    p.day1 = date;
    p.runs = L("L1:2 L2:1");
    return p;
}

class TitleShows : public ::testing::Test {
protected:
    // Show 1 is open, and shows 2, 3, 4 and 7 are added as catalogues in the same folder.
    TitleShows() : show(showOne())
    {
        ShowPlan two = earlierShow(2, kFeb1);
        two.assignments = {{1, L("L1R1"), L("00001")}, {1, L("L2R1"), L("00002")}};
        // Kit's registration here is lower case with a trailing space and still counts as Kit's.
        // Bo's NQ does not count.
        two.results = {q(1, "L1R1", "11", "R-01-00001"), q(1, "L1R1", "12", "R-01-00002", "NQ", "150"),
                       q(1, "L2R1", "13", "r-01-00003 "), q(1, "L1R1", "14", "R-01-00004"),
                       q(1, "L1R1", "15", "")};
        show.addCatalogue(two);
        ShowPlan three = earlierShow(3, kJan10);
        three.assignments = {{1, L("L1R1"), L("00001")}, {1, L("L1R2"), L("00002")}};
        // Bo's absence, and his Q marked deleted below, count for nothing. The junior and P
        // classes are not title levels.
        three.results = {q(1, "L1R1", "21", "R-01-00001"), q(1, "L1R1", "22", "R-01-00002", " ", "ABS"),
                         q(1, "L1R2", "22", "R-01-00002"), q(1, "L2R1", "23", "R-01-00003"),
                         q(1, "L1R2", "24", "R-01-00004"), q(1, "J1R1", "21", "R-01-00001"), q(1, "LPR1", "21", "R-01-00001")};
        three.results[2].deleted = true;
        show.addCatalogue(three);
        show.addCatalogue(earlierShow(4, kJan10));
        // Show 4's results file is overwritten with bytes that are not a table. `damaged` keeps
        // what the write returned.
        damaged = show.home.writeFile(L("catdata/cat00004/results.dbf"), QByteArray("\x03not a table at all", 19));
        ShowPlan seven = earlierShow(7, kJan10);
        seven.results = {q(1, "L1R1", "31", "R-01-00001")};
        show.addCatalogue(seven);
        // Show 7's definition renumbered away: its results have no dates.
        EXPECT_TRUE(show.dm.ShowDates.Go(showDatesRecord(show.dm.ShowDates, 7)));
        // Moving show 7's date record to number 70 leaves show 7's results without a date record.
        show.dm.ShowDates.SetInteger("show_num", 70);
        show.dm.ShowDates.Post();
    }

    QString damaged;
    ShowFixture show;
};

// Only the start of show 4's reason is fixed. The text after the parenthesis is not checked.
const QString kSkipped4Start = L("Show 00004: results.dbf cannot be read (");
const QString kSkipped7 = L("Show 00007: the show has no dates in the show dates table");

// A row of the posting: the texts printed on the line of a team number.
QStringList rowTexts(const Page& page, const QString& team)
{
    double y = -1;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text.trimmed() == team && std::abs(t->posMm.x() - 9.0) < 0.01)
            y = t->posMm.y();
    }
    QStringList texts;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && y >= 0 && std::abs(t->posMm.y() - y) < 2.0 && !t->text.isEmpty())
            texts << t->text.trimmed();
    }
    return texts;
}

}  // namespace

TEST_F(TitleShows, EveryShowIsReadOnceAndTheQsAtTheLevelsCountWithTheirJudges)
{
    Tdmod& dm = show.dm;
    dm.openJudges();
    TitleSources sources;
    sources.folders = &dm.folders();
    sources.showDates = &dm.ShowDates;
    sources.judges = &dm.Judges;
    // Read before gathering, to prove afterward that the damaged file was not rewritten.
    const QByteArray damagedBytes = show.home.readFile(L("catdata/cat00004/results.dbf"));
    const GatheredRuns gathered = gatherQualifyingRuns(sources);

    // Skipped shows are reported in show order, 4 then 7.
    ASSERT_EQ(gathered.skipped.size(), 2);
    EXPECT_TRUE(gathered.skipped[0].startsWith(kSkipped4Start)) << gathered.skipped[0].toStdString();
    EXPECT_EQ(gathered.skipped[1], kSkipped7);
    EXPECT_EQ(show.home.readFile(L("catdata/cat00004/results.dbf")), damagedBytes) << "a table left out is never written";
    // Reading a damaged table leaves no extra files beside it.
    EXPECT_EQ(QDir(show.home.path() + L("/catdata/cat00004")).entryList(QDir::Files), QStringList{L("results.dbf")});

    // show, day, class, dog, judge: the NQ, the absence, the deleted Q, the junior and puppy
    // Qs and the blank registration numbers are not there.
    std::multiset<QString> got;
    for (const QualifyingRun& r : gathered.runs)
        got.insert(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.show).arg(r.day).arg(r.classKey, r.dog, r.judgeName, dateText(r.showDate)));
    // A Q whose class has no judge assigned reads "Unknown Judge" (show 1 day 2 run 2, and show 3
    // level 2). Shows 4 and 7 and dog 105 have nothing here.
    const std::multiset<QString> want{
        L("1 1 L1R1 R-01-00001 Jane Judge 03/15/2008"), L("1 1 L1R2 R-01-00001 Bob Bench 03/15/2008"),
        L("1 2 L1R1 R-01-00001 Jane Judge 03/15/2008"), L("1 2 L1R2 R-01-00001 Unknown Judge 03/15/2008"),
        L("1 1 L1R1 R-01-00002 Jane Judge 03/15/2008"), L("1 1 L1R2 R-01-00002 Bob Bench 03/15/2008"),
        L("1 1 L2R1 R-01-00003 Cara Court 03/15/2008"), L("1 1 L1R1 R-01-00003 Jane Judge 03/15/2008"),
        L("1 2 L1R1 R-01-00004 Jane Judge 03/15/2008"),
        L("2 1 L1R1 R-01-00001 Jane Judge 02/01/2008"), L("2 1 L2R1 R-01-00003 Bob Bench 02/01/2008"),
        L("2 1 L1R1 R-01-00004 Jane Judge 02/01/2008"),
        L("3 1 L1R1 R-01-00001 Jane Judge 01/10/2008"), L("3 1 L2R1 R-01-00003 Unknown Judge 01/10/2008"),
        L("3 1 L1R2 R-01-00004 Bob Bench 01/10/2008")};
    EXPECT_EQ(got, want);
}

TEST_F(TitleShows, TheOpenShowsTablesAreReadAsTheyStandAndLeftSo)
{
    Tdmod& dm = show.dm;
    dm.openResults(showNumberText(1));
    // The Results table is given a filter, an index and a record, so that the checks after
    // `titleProgress` can see they are unchanged.
    dm.Results.SetFilter("day+db_key", "2L1R1 ");
    dm.Results.SetOrderToTag("RASCORE");
    dm.Results.First();
    const int rec = dm.Results.RecNo();

    const TitleProgress progress = titleProgress(dm);
    // The skipped shows are told in one message, joined by CR LF, after a heading line.
    EXPECT_EQ(show.prompter.shown().size(), 1u);
    EXPECT_TRUE(show.prompter.texts().value(0).startsWith(L("Titles are counted without these shows:\r\n\r\n") + kSkipped4Start));
    EXPECT_TRUE(show.prompter.texts().value(0).endsWith(L(")\r\n") + kSkipped7));

    const auto title = [&](int day, const char* key, const char* reg) {
        const TitleEarned* t = progress.completedBy(1, day, L(key), L(reg));
        return t ? titleName(t->level) : QString();
    };
    // Rex at level 1 has show 3 and show 2 under Jane, then day 1 run 1 under Jane: three Qs, one
    // judge. Run 2 under Bob adds the second judge and completes the title. The lookup by
    // lower-case registration still finds it.
    EXPECT_EQ(title(1, "L1R1", "R-01-00001"), "") << "three Qs under one judge";
    EXPECT_EQ(title(1, "L1R2", "r-01-00001"), "Level 1");
    EXPECT_EQ(title(2, "L1R1", "R-01-00001"), "");
    EXPECT_EQ(title(1, "L1R2", "R-01-00002"), "");
    // Kit at level 2 has show 3 with no judge, show 2 under Bob and show 1 under Cara. That is
    // three Qs under two judges.
    EXPECT_EQ(title(1, "L2R1", "R-01-00003"), "Level 2");
    EXPECT_EQ(title(1, "L1R1", "R-01-00003"), "");
    // Max has show 3 run 2 under Bob, show 2 under Jane and day 2 under Jane.
    EXPECT_EQ(title(2, "L1R1", "R-01-00004"), "Level 1");
    EXPECT_EQ(progress.titles().size(), 3u);
    std::vector<int> days;
    // `earnedAt` lists show 1's titles ordered by the completing day.
    for (const TitleEarned* t : progress.earnedAt(1))
        days.push_back(t->completing().day);
    EXPECT_EQ(days, (std::vector<int>{1, 1, 2}));

    EXPECT_TRUE(dm.Results.Active());
    EXPECT_TRUE(dm.Results.Filtered());
    EXPECT_EQ(dm.Results.CurrentTag(), "RASCORE");
    EXPECT_EQ(dm.Results.RecNo(), rec);
}

TEST_F(TitleShows, ThePostingMarksTheQThatCompletesATitleAndSaysWhatTheMarkMeans)
{
    Tdmod& dm = show.dm;
    // Run 2 of level 1 is where Rex's completing Q lies.
    const PageModel run2 = postingClassPages(dm, 1, L("L1R2"));
    ASSERT_EQ(run2.pageCount(), 1);
    const Page& page = run2.pages[0];
    // Only Rex's row carries the mark, and its place is still printed.
    EXPECT_EQ(rowTexts(page, L("101")).filter(kTitleMark), QStringList{kTitleMark});
    EXPECT_TRUE(rowTexts(page, L("101")).contains(L("1"))) << "the place is still printed";
    EXPECT_TRUE(rowTexts(page, L("102")).filter(kTitleMark).isEmpty()) << "two Qs earn nothing";
    EXPECT_TRUE(rowTexts(page, L("105")).filter(kTitleMark).isEmpty());
    // The legend names the level of the title completed on this page.
    EXPECT_NE(findText(page, L("TITLE beside a place: this qualifying score completes the dog's Level 1 title.")), nullptr);
    // The mark sits inside the Place column, right of the place, and both fit it.
    const TextItem* mark = findText(page, kTitleMark);
    ASSERT_NE(mark, nullptr);
    // The mark sits right-aligned between 182 and 195 mm, inside the Place column.
    EXPECT_GE(mark->posMm.x(), 182.0);
    EXPECT_LE(mark->posMm.x() + mark->widthMm, 195.0);
    EXPECT_EQ(mark->align, Qt::AlignRight);

    // Cleared so that printing run 1 shows whether the skipped shows are told once more.
    show.prompter.clear();
    const PageModel run1 = postingClassPages(dm, 1, L("L1R1"));
    for (const Page& p : run1.pages) {
        EXPECT_EQ(findText(p, kTitleMark), nullptr) << "no Q of run 1 completes a title";
        for (const PageItem& item : p.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                EXPECT_FALSE(t->text.contains(L("beside a place"))) << "no legend on a page without a mark";
            }
        }
    }
    // Show 7 is not told in a prompt of its own, and the skipped shows come in one message for
    // this print.
    EXPECT_EQ(show.prompter.count(kSkipped7), 0);
    EXPECT_EQ(show.prompter.shown().size(), 1u) << "the shows left out, once for the print";
}

TEST_F(TitleShows, TheResultsCsvEndsEachRowWithTheTitleItsQCompletes)
{
    const QString out = QDir(show.home.path()).filePath(L("results.csv"));
    // An empty text from `writeResultsCsv` means the file was written.
    ASSERT_EQ(writeResultsCsv(show.dm, out), "");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // Lines end in CR LF, so the header is matched with its trailing CR, and rows drop it with
    // `chopped(1)`.
    EXPECT_TRUE(lines[0].endsWith(",Judge,Title Completed\r"));
    QStringList titled;
    for (const QByteArray& line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        // Split on bare commas. None of the fixture's values contains a comma.
        const QStringList cells = QString::fromUtf8(line.chopped(1)).split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 17) << line.toStdString();
        if (!cells.last().isEmpty())
            titled << cells[1] + L(" ") + cells[3] + L(" ") + cells[5] + L(" ") + cells.last();
    }
    // Each text is day, class, team and title. Only the three completing Qs fill the last column.
    EXPECT_EQ(titled, (QStringList{L("1 Level 1 - Run - 2 101 Level 1"), L("1 Level 2 - Run - 1 103 Level 2"),
                                   L("2 Level 1 - Run - 1 104 Level 1")}));
}

TEST_F(TitleShows, TheListingGivesEachDaysTitlesWithTheQsThatMadeThem)
{
    const Listing listing = titlesEarnedListing(show.dm);
    QStringList texts;
    for (const ListingLine& line : listing.lines)
        texts << line.text;
    // Titles are grouped by day. Each dog line has padded name, call name and owner columns,
    // followed by the Qs that made the title in the order earned, with date, show and day, class,
    // score and judge.
    const QStringList want{
        L("Titles earned at this trial"), L(" "),
        L(" Rally Club of Troy  --  March 15, 2008 thru March 16, 2008"), L(" "),
        L("Day 1 - Saturday, March 15th, 2008"),
        L("Team #\tDog\tCall Name\tOwner\tTitle"),
        L("\tDate\tShow, Day\tClass\tScore\tJudge"),
        L("101  \tCh. Rex of Troy               \tRex         \tAnn Smith               \tLevel 1"),
        L("\t01/10/2008\tShow 3, Day 1\tLevel 1 - Run - 1\t190\tJane Judge"),
        L("\t02/01/2008\tShow 2, Day 1\tLevel 1 - Run - 1\t190\tJane Judge"),
        L("\t03/15/2008\tShow 1, Day 1\tLevel 1 - Run - 1\t190\tJane Judge"),
        L("\t03/15/2008\tShow 1, Day 1\tLevel 1 - Run - 2\t190\tBob Bench"),
        L("103  \tKit Kat                       \tKit         \tDee Jones               \tLevel 2"),
        L("\t01/10/2008\tShow 3, Day 1\tLevel 2 - Run - 1\t190\tUnknown Judge"),
        L("\t02/01/2008\tShow 2, Day 1\tLevel 2 - Run - 1\t190\tBob Bench"),
        L("\t03/15/2008\tShow 1, Day 1\tLevel 2 - Run - 1\t201\tCara Court"),
        L(" "),
        L("Day 2 - Sunday, March 16th, 2008"),
        L("Team #\tDog\tCall Name\tOwner\tTitle"),
        L("\tDate\tShow, Day\tClass\tScore\tJudge"),
        L("104  \tMad Max                       \tMax         \tAnn Smith               \tLevel 1"),
        L("\t01/10/2008\tShow 3, Day 1\tLevel 1 - Run - 2\t190\tBob Bench"),
        L("\t02/01/2008\tShow 2, Day 1\tLevel 1 - Run - 1\t190\tJane Judge"),
        L("\t03/16/2008\tShow 1, Day 2\tLevel 1 - Run - 1\t190\tJane Judge"),
        L(" ")};
    EXPECT_EQ(texts, want) << texts.join(L("\n")).toStdString();
    EXPECT_EQ(listing.title, kTitlesCaption);
    // The listing tells the skipped shows once.
    EXPECT_EQ(show.prompter.shown().size(), 1u) << "the shows left out";
}

TEST(TitlesListing, ADayWithoutTitlesSaysSoAndTheWindowTellsWhatItTellsOnce)
{
    ShowPlan plan;
    plan.days = 2;
    ShowFixture f(plan);
    f.addCatalogue(earlierShow(7, kJan10));
    // Show 7's results file is overwritten with bytes that are not a table.
    f.home.writeFile(L("catdata/cat00007/results.dbf"), QByteArray("garbage"));
    auto form = newTitlesListForm(f.dm, f.prompter);
    form->build();
    // Built twice. The day texts are replaced, not added to, and the skipped show is told only
    // once.
    form->build();
    const QString text = form->textArea()->toPlainText();
    EXPECT_EQ(text.count(L("No titles earned this day.")), 2) << text.toStdString();
    EXPECT_TRUE(text.startsWith(L("Titles earned at this trial")));
    EXPECT_EQ(form->windowTitle(), kTitlesCaption);
    EXPECT_EQ(f.prompter.shown().size(), 1u) << f.prompter.texts().join(L(" | ")).toStdString();
}
