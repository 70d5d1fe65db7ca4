/*
 * Tests the judges' score report sheets, from how many rows each page holds to what reaches a
 * written PDF. Each test fills a ShowPlan with judges, assignments, entries and results, and wraps
 * it in a ShowFixture that supplies the data module `dm` and a `prompter` that records every
 * message shown. Tests then call the page builders (judgesBookPages, blankScoreSheetPages,
 * judgesBookFillerCount) directly, or drive the TRallyBookForm2 and TBlankScoreForm1 windows. A
 * modal runner catches the preview dialog so its PageModel can be read without showing it. The
 * helpers below read a page's columns by finding text items at an exact x position in millimetres.
 */
#include "paperwork/reports/Ublankscore.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "paperwork/reports/Urallybook.h"

#include "PdfWords.h"
#include "ShowFixture.h"
#include "data/Ubookbuild.h"
#include "data/Ucheckmarks.h"
#include "paperwork/print/Upreview.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// X position, in millimetres, of the team-number column. teamColumn compares positions with exact
// equality, so this must match the layout's value exactly and not just closely.
constexpr double kTeamX = 26.7;
// X position of the score column. With results off, this column still holds one empty text per
// row.
constexpr double kScoreX = 175.2;
// The prompter text expected when no judge is assigned to day 1's L1R1. It is the text that
// appears on the sheet as "Unknown Judge 1L1R1".
const QString kMissingJudge =
    QStringLiteral("Judge key of [1L1R1] not found in Judge Assignments!;Using -- Unknown Judge -- for Description");

// One page's detail rows: the team-number column of each row, top to bottom (" " for a blank row).
QStringList teamColumn(const Page& page)
{
    // Keeps every text item that lies exactly on the team column, except the "Team #" heading.
    // Blank rows show up here as single spaces, which lets callers count them.
    QStringList teams;
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text && text->posMm.x() == kTeamX && text->text != QLatin1String("Team #"))
            teams << text->text;
    }
    return teams;
}

// Like teamColumn, but for any x and skipping the "Score" heading. It is used with kScoreX to read
// the score of each row, including the empty cells of blank rows.
QStringList column(const Page& page, double x)
{
    QStringList texts;
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text && text->posMm.x() == x && text->text != QLatin1String("Score"))
            texts << text->text;
    }
    return texts;
}

int blanks(const QStringList& teams)
{
    // A blank row puts a single space in the team column, so counting that string counts the
    // filler rows.
    return static_cast<int>(teams.count(QStringLiteral(" ")));
}

// `count` entries in Level 1 run 1 of day 1, teams 101 up.
ShowPlan levelOnePlan(int count)
{
    // Two show days, so the tests can ask for a day with no entries. The only judge, 00001 (Carol
    // Judge), is assigned to day 1's L1R1, so sheets built from this plan raise no missing-judge
    // message.
    ShowPlan plan;
    plan.days = 2;
    plan.judges = {{QStringLiteral("00001"), QStringLiteral("Carol"), QStringLiteral("Judge")}};
    plan.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00001")}};
    // Each team number is 101 plus its index, so entry 13 (0-based) is team 114, the first row on
    // page 2 once more than 13 teams are entered.
    for (int i = 0; i < count; ++i)
        plan.entries.push_back(entry(QString::number(101 + i), QStringLiteral("Owner%1").arg(i), {QStringLiteral("D1L1AR1")}));
    return plan;
}

}  // namespace

TEST(JudgesBook, BlankRowsFillTheLastPageAndAnExactFitGetsAWholeFurtherPage)
{
    // Each pair is (entered rows, expected blank rows). The first page holds 13 rows and each
    // later page 24. For example, 14 rows put 13 on page 1 and 1 on page 2, leaving 23 blanks; 36
    // leaves 1. An exact fit adds a whole page of blanks: 13 rows gets 13 more, while 37 (13+24)
    // and 61 (13+24+24) get 24 more.
    const std::vector<std::pair<int, int>> cases{{0, 13}, {1, 12}, {12, 1}, {13, 13}, {14, 23},
                                                 {36, 1}, {37, 24}, {38, 23}, {61, 24}};
    for (const auto& [rows, fillers] : cases)
        EXPECT_EQ(judgesBookFillerCount(rows), fillers) << rows << " rows";
}

// Thirteen rows under the signature block of a class's first page, 24 under the initials block
// of each later page; the entries first, blank rows after them.
TEST(JudgesBook, PagesHoldThirteenRowsThenTwentyFour)
{
    struct Case {
        int entries;
        std::vector<std::pair<int, int>> pages;  // real rows, blank rows
    };
    // Each case lists, page by page, the real and blank rows expected. 13 entries fill page 1
    // exactly, so a second page of 13 blank rows follows. 37 entries fill pages 1 and 2 exactly,
    // so a third page of 24 blanks follows.
    const std::vector<Case> cases{
        {0, {{0, 13}}},
        {5, {{5, 8}}},
        {13, {{13, 0}, {0, 13}}},
        {14, {{13, 0}, {1, 23}}},
        {37, {{13, 0}, {24, 0}, {0, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        ShowFixture f(levelOnePlan(c.entries));
        const PageModel model = judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false);
        // ASSERT rather than EXPECT, because the loop below indexes c.pages by the model's page
        // count.
        ASSERT_EQ(model.pageCount(), static_cast<int>(c.pages.size()));
        for (int p = 0; p < model.pageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page& page = model.pages[static_cast<std::size_t>(p)];
            const QStringList teams = teamColumn(page);
            const auto [real, blank] = c.pages[static_cast<std::size_t>(p)];
            EXPECT_EQ(teams.size(), real + blank);
            EXPECT_EQ(blanks(teams), blank);
            // Entries come first, in team-number order.
            EXPECT_EQ(teams.mid(real), QStringList(blank, QStringLiteral(" ")));
            // Each page shows its place in the class's own set of pages, for example "Page 2 of
            // 3".
            const QString pageSet = QStringLiteral("Page %1 of %2").arg(p + 1).arg(model.pageCount());
            EXPECT_NE(findText(page, pageSet), nullptr) << pageSet.toStdString();
            const bool first = p == 0;
            EXPECT_EQ(findText(page, kJudgesBookTitle) != nullptr, first);
            EXPECT_EQ(findText(page, QStringLiteral("Judge's Signature:  ")) != nullptr, first);
            EXPECT_EQ(findText(page, QStringLiteral("Judge's Initials")) != nullptr, !first);
            // The "N" of "Judge's Class" is circled under the signature block only.
            EXPECT_EQ(count<CircleItem>(page), first ? 1 : 0);
            // The format line and the "Owner's Name" heading appear on every page, first or later.
            EXPECT_NE(findText(page, QStringLiteral("March 2008 Format")), nullptr);
            EXPECT_NE(findText(page, QStringLiteral("Owner's Name")), nullptr);
        }
        if (c.entries >= 14) {
            // Page 1 holds teams 101 to 113, so page 2 must start with 114. This shows that rows
            // carry over in order and none are lost between pages.
            EXPECT_EQ(teamColumn(model.pages[1]).front(), QStringLiteral("114"));
        }
    }
}

TEST(JudgesBook, TheHeaderNamesTheDayTheClubTheJudgeTheLevelAndTheRun)
{
    struct Case {
        int day;
        QString key, date, judge, level, run;
    };
    // One entry sits in three classes across both days, and each class has a different judge. This
    // lets one fixture check every header field against three keys.
    ShowPlan plan;
    plan.days = 2;
    plan.judges = {{QStringLiteral("00001"), QStringLiteral("Carol"), QStringLiteral("Judge")},
                   {QStringLiteral("00002"), QStringLiteral("Dan"), QStringLiteral("Smith")}};
    plan.assignments = {{1, QStringLiteral("L1R2"), QStringLiteral("00001")},
                        {2, QStringLiteral("J2R1"), QStringLiteral("00002")},
                        {1, QStringLiteral("LPR1"), QStringLiteral("00002")}};
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Adams"),
                          {QStringLiteral("D1L1BR2"), QStringLiteral("D2J2R1"), QStringLiteral("D1LPR1")})};
    ShowFixture f(plan);
    const std::vector<Case> cases{
        {1, QStringLiteral("L1R2"), QStringLiteral("Saturday, March 15th, 2008"), QStringLiteral("Carol Judge"),
         QStringLiteral("1"), QStringLiteral("2")},
        {2, QStringLiteral("J2R1"), QStringLiteral("Sunday, March 16th, 2008"), QStringLiteral("Dan Smith"),
         QStringLiteral("JR Intermediate"), QStringLiteral("1")},
        {1, QStringLiteral("LPR1"), QStringLiteral("Saturday, March 15th, 2008"), QStringLiteral("Dan Smith"),
         QStringLiteral("Puppy"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const PageModel model = judgesBookPages(f.dm, c.day, c.key, false);
        ASSERT_EQ(model.pageCount(), 1);
        const Page& page = model.pages[0];
        // The date, club name and judge's full name (first and last) must all be printed in bold.
        for (const QString& text : {c.date, QStringLiteral("Rally Club of Troy"), c.judge}) {
            const TextItem* item = findText(page, text);
            ASSERT_NE(item, nullptr) << text.toStdString();
            EXPECT_TRUE(item->bold);
        }
        const TextItem* level = findText(page, c.level);
        ASSERT_NE(level, nullptr);
        // The level text is placed at x 161.9 in 12 point. The run number goes beside it at 163.5
        // in 11 point.
        EXPECT_DOUBLE_EQ(level->pointSize, 12);
        EXPECT_DOUBLE_EQ(level->posMm.x(), 161.9);
        const TextItem* run = nullptr;
        // A short run number such as "1" can also appear elsewhere on the page. The loop therefore
        // keeps the match that sits at the run's x position, the last one found there.
        for (const TextItem* t : findTexts(page, c.run))
            run = t->posMm.x() == 163.5 ? t : run;
        ASSERT_NE(run, nullptr);
        EXPECT_DOUBLE_EQ(run->pointSize, 11);
        EXPECT_EQ(teamColumn(page).front(), QStringLiteral("101"));
    }
    // Every class asked for has an assigned judge, so no message at all may have been raised.
    EXPECT_TRUE(f.prompter.texts().isEmpty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST(JudgesBook, ScoresArePrintedOnlyWithResults)
{
    ShowPlan plan = levelOnePlan(0);
    // The scores include the non-numeric results ABS, EXC and DQ, so scores are expected to print
    // as stored text and not as numbers.
    const QStringList scores{QStringLiteral("ABS"), QStringLiteral("EXC"), QStringLiteral("DQ"), QStringLiteral("97")};
    for (int i = 0; i < scores.size(); ++i) {
        EntrySpec e = entry(QString::number(101 + i), QStringLiteral("Owner%1").arg(i), {QStringLiteral("D1L1AR1")});
        // Each result is matched to its entry by team and registration number, so every entry gets
        // its own registration number.
        e.reg = QStringLiteral("R-01-0000%1").arg(i + 1);
        plan.entries.push_back(e);
        ResultSpec r;
        r.day = 1;
        r.classKey = QStringLiteral("L1R1");
        r.team = e.team;
        r.reg = e.reg;
        r.score = scores[i];
        plan.results.push_back(r);
    }
    ShowFixture f(plan);
    const PageModel without = judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false);
    // With results off, the score column holds 13 empty texts, one per row of the single page,
    // whether the row is filled or blank.
    EXPECT_EQ(column(without.pages[0], kScoreX), QStringList(13, QString()));
    const PageModel with = judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), true);
    // With results on, the four scores print in team order, and the first blank row after them
    // keeps an empty score.
    EXPECT_EQ(column(with.pages[0], kScoreX).mid(0, 5), scores + QStringList{QString()});
}

// A team marked absent at the ring is struck through, its whole row, when asked for; a team
// marked otherwise, or absent from another class, and the blank rows are not.
TEST(JudgesBook, AbsentTeamsAreStruckThroughWhenAsked)
{
    ShowPlan plan = levelOnePlan(0);
    for (int i = 0; i < 4; ++i) {
        // Every team is entered in both runs of Level 1. Check-in marks can then be set in one
        // class and checked as not reaching the other.
        EntrySpec e = entry(QString::number(101 + i), QStringLiteral("Owner%1").arg(i), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2")});
        e.reg = QStringLiteral("R-01-0000%1").arg(i + 1);
        e.dog = QStringLiteral("Dog%1").arg(101 + i);
        plan.entries.push_back(e);
    }
    ShowFixture f(plan);
    // Check-in must be opened before storeMark can write marks to dm.CheckIn.
    f.dm.openCheckIn(QStringLiteral("00001"));
    using checkin::Mark;
    checkin::storeMark(f.dm.CheckIn, 1, QStringLiteral("L1R1"), QStringLiteral("R-01-00002"), QStringLiteral("102"), Mark::Absent);
    // Team 103 is marked Moved and not Absent, so it must not be struck. Team 104 is marked absent
    // only in L1R2.
    checkin::storeMark(f.dm.CheckIn, 1, QStringLiteral("L1R1"), QStringLiteral("R-01-00003"), QStringLiteral("103"), Mark::Moved);
    checkin::storeMark(f.dm.CheckIn, 1, QStringLiteral("L1R2"), QStringLiteral("R-01-00004"), QStringLiteral("104"), Mark::Absent);
    // Collects the text of every struck-out item on every page of the model.
    const auto struck = [](const PageModel& model) {
        QStringList texts;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (const auto* text = std::get_if<TextItem>(&item); text && text->strikeOut)
                    texts << text->text;
        return texts;
    };
    // The fifth argument turns striking on. Team 102's whole row is struck: team number,
    // registration, dog, owner's full name, and the row's empty text.
    EXPECT_EQ(struck(judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false, true)),
              (QStringList{QStringLiteral("102"), QStringLiteral("R-01-00002"), QStringLiteral("Dog102"),
                           QStringLiteral("Ann Owner1"), QString()}));
    // With striking off, nothing is struck, even though a team is marked absent.
    EXPECT_TRUE(struck(judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false, false)).isEmpty());
    // Team 104 is struck only in L1R2, where it was marked. Marks are kept per class.
    EXPECT_EQ(struck(judgesBookPages(f.dm, 1, QStringLiteral("L1R2"), false, true)).first(), QStringLiteral("104"));
}

// Entries the builder leaves out are told about, and the sheet goes on with the others.
TEST(JudgesBook, EntriesWithoutOrWithADuplicatedTeamNumberAreToldAndLeftOut)
{
    // A deleted entry in the class must not get a row. teams.mid(0, 3) below shows a blank right
    // after 103, not 104.
    EntrySpec gone = entry(QStringLiteral("104"), QStringLiteral("Gone"), {QStringLiteral("D1L1AR1")});
    gone.deleted = true;
    ShowPlan plan = levelOnePlan(0);
    // Nonumber has no team number. Adams is entered twice under L1R1. Twin reuses Clark's 103.
    // Only one row each for 101 and 103 should survive.
    plan.entries = {
        entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR1")}),
        entry(QString(), QStringLiteral("Nonumber"), {QStringLiteral("D1L1AR1")}),
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1BR1")}),
        entry(QStringLiteral("103"), QStringLiteral("Twin"), {QStringLiteral("D1L1BR1")}),
        gone,
    };
    ShowFixture f(plan);
    const PageModel model = judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false);
    ASSERT_EQ(model.pageCount(), 1);
    const QStringList teams = teamColumn(model.pages[0]);
    // Rows come out in team-number order, 101 before 103, even though 103 is listed first.
    EXPECT_EQ(teams.mid(0, 3), (QStringList{QStringLiteral("101"), QStringLiteral("103"), QStringLiteral(" ")}));
    EXPECT_EQ(teams.size(), 13);
    // In each message checked here, the last argument matches the entry's 1-based place in
    // plan.entries: Nonumber is 2nd, Adams 3rd, Twin 4th.
    EXPECT_EQ(f.prompter.count(missingTeamNumberMessage(1, 2)), 1);
    // The team number as the entry stores it, blanks and all.
    EXPECT_EQ(f.prompter.count(duplicateTeamNumberMessage(QStringLiteral("101  "), 1, 3)), 1);
    EXPECT_EQ(f.prompter.count(duplicateTeamNumberMessage(QStringLiteral("103  "), 1, 4)), 1);
}

// A class nobody judges prints "Unknown Judge" and tells the secretary once while the window
// is open; closing the window re-arms the message.
TEST(JudgesBook, AMissingJudgeIsToldOnceWhileTheWindowIsOpen)
{
    ShowPlan plan = levelOnePlan(2);
    // With no assignments, no class has a judge, so every sheet falls back to "Unknown Judge".
    plan.assignments.clear();
    ShowFixture f(plan);
    // Two rounds, each with a new window. Both rounds must raise the message again, since
    // CloseClick clears the flag kept on dm.
    for (int round = 0; round < 2; ++round) {
        TRallyBookForm2 window(f.dm, f.prompter);
        std::vector<PageModel> previews;
        window.setModalRunner([&](QDialog& dialog) {
            previews.push_back(dynamic_cast<TPreviewForm&>(dialog).model());
            return 0;
        });
        window.classList()->setCurrentRow(0);
        // Previewing twice in one window gives two previews but only one message, because
        // dm.judgeMessageShown stays set until the window closes.
        window.PreviewPrintClick();
        window.PreviewPrintClick();
        ASSERT_EQ(previews.size(), 2u);
        for (const PageModel& model : previews)
            EXPECT_NE(findText(model.pages[0], QStringLiteral("Unknown Judge 1L1R1")), nullptr);
        window.CloseClick();
        // The flag lives on the data module and not on the window, so CloseClick itself must clear
        // it.
        EXPECT_FALSE(f.dm.judgeMessageShown);
    }
    // Four previews in all, but only two messages: one per time the window was open.
    EXPECT_EQ(f.prompter.count(kMissingJudge), 2);
}

TEST(JudgesBookWindow, DaysAndClassesOfTheShowAreOffered)
{
    ShowPlan plan = levelOnePlan(1);
    // The runs setting decides which classes the list offers, one line for each run of each level.
    plan.runs = QStringLiteral("L1:2 LP:1 LV:1 J1:1 JP:1");
    ShowFixture f(plan);
    TRallyBookForm2 window(f.dm, f.prompter);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Rally Score Report Sheets "));
    ASSERT_EQ(window.dayTabs()->count(), 2);
    EXPECT_EQ(window.dayTabs()->tabText(0), QStringLiteral("Day 1 - Sat  03/15/2008"));
    EXPECT_EQ(window.dayTabs()->tabText(1), QStringLiteral("Day 2 - Sun  03/16/2008"));
    QStringList lines;
    for (int i = 0; i < window.classList()->count(); ++i)
        lines << window.classList()->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2", "Level Puppy - Run - 1",
                                  "Level Veteran - Run - 1", "JR Novice - Run - 1", "Pre-JR - Run - 1"}));

    // Nothing selected: said so, nothing printed.
    int previews = 0;
    // The runner counts how many times a preview dialog is run. It must stay at zero when nothing
    // is selected.
    window.setModalRunner([&](QDialog&) { return ++previews; });
    window.PreviewPrintClick();
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("No Class has been selected")});
    EXPECT_EQ(previews, 0);

    // Another day's tab lists its own classes, none selected.
    window.classList()->setCurrentRow(1);
    window.dayTabs()->setCurrentIndex(1);
    EXPECT_TRUE(window.selectedClass().isEmpty());
    window.classList()->setCurrentRow(1);
    // The selected row maps back to a class key, and the current tab maps to a 1-based day number.
    EXPECT_EQ(window.selectedClass(), QStringLiteral("L1R2"));
    EXPECT_EQ(window.selectedDay(), 2);
}

// Off when the window opens; ticked, the preview strikes the absent team through.
TEST(JudgesBookWindow, TheAbsentTeamsTickBoxStrikesThemThrough)
{
    ShowPlan plan = levelOnePlan(2);
    // Only team 102 gets a registration number, which its check-in mark below is stored under.
    plan.entries[1].reg = QStringLiteral("R-01-00002");
    ShowFixture f(plan);
    f.dm.openCheckIn(QStringLiteral("00001"));
    checkin::storeMark(f.dm.CheckIn, 1, QStringLiteral("L1R1"), QStringLiteral("R-01-00002"), QStringLiteral("102"),
                       checkin::Mark::Absent);
    TRallyBookForm2 window(f.dm, f.prompter);
    QStringList struck;
    window.setModalRunner([&](QDialog& dialog) {
        // The list is cleared on each run, so after each preview it holds only that preview's
        // struck team numbers.
        struck.clear();
        for (const PageItem& item : dynamic_cast<TPreviewForm&>(dialog).model().pages[0].items)
            if (const auto* text = std::get_if<TextItem>(&item); text && text->strikeOut && text->posMm.x() == kTeamX)
                struck << text->text;
        return 0;
    });
    EXPECT_EQ(window.strikeAbsentBox()->text(), QStringLiteral("Strike through absent teams"));
    EXPECT_FALSE(window.strikeAbsentBox()->isChecked());
    window.classList()->setCurrentRow(0);
    window.PreviewPrintClick();
    // The box starts unticked, so the first preview strikes nothing, even though 102 is marked
    // absent.
    EXPECT_TRUE(struck.isEmpty());
    window.strikeAbsentBox()->setChecked(true);
    window.PreviewPrintClick();
    EXPECT_EQ(struck, QStringList{QStringLiteral("102")});
    window.CloseClick();
}

TEST(JudgesBookWindow, WithResultsChosenTheScoresArePreviewed)
{
    ShowPlan plan = levelOnePlan(1);
    ResultSpec result;
    result.day = 1;
    result.classKey = QStringLiteral("L1R1");
    result.team = QStringLiteral("101");
    result.reg = QStringLiteral("R-01-00001");
    result.score = QStringLiteral("EXC");
    plan.results = {result};
    ShowFixture f(plan);
    TRallyBookForm2 window(f.dm, f.prompter);
    QString title;
    QStringList scores;
    window.setModalRunner([&](QDialog& dialog) {
        title = dialog.windowTitle();
        scores = column(dynamic_cast<TPreviewForm&>(dialog).model().pages[0], kScoreX);
        return 0;
    });
    window.classList()->setCurrentRow(0);
    // Ticking the results choice passes true for results to the builder, so the stored score EXC
    // appears.
    window.resultsYes()->setChecked(true);
    window.PreviewPrintClick();
    // The preview dialog's title names the day and the class's line as the list shows it.
    EXPECT_EQ(title, QStringLiteral("Trial Score Reporting Sheet - Day 1 - Level 1 - Run - 1"));
    ASSERT_FALSE(scores.isEmpty());
    EXPECT_EQ(scores.front(), QStringLiteral("EXC"));
    window.CloseClick();
    // Closing the window must leave the Results table inactive.
    EXPECT_FALSE(f.dm.Results.Active());
}

TEST(JudgesBookBlank, BlankSheetsHaveNothingFilledIn)
{
    struct Case {
        BlankSheet sheet;
        bool clubName;
        int rows;
    };
    // Each kind of sheet is checked with and without the club name. FullSignatures has the first
    // page's 13 rows, and InitialsOnly has a later page's 24 rows.
    const std::vector<Case> cases{{BlankSheet::FullSignatures, false, 13},
                                  {BlankSheet::FullSignatures, true, 13},
                                  {BlankSheet::InitialsOnly, false, 24},
                                  {BlankSheet::InitialsOnly, true, 24}};
    // The fixture does have entries, but a blank sheet must still show none of them: every team
    // cell must be a single space.
    ShowFixture f(levelOnePlan(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        SCOPED_TRACE(c.clubName);
        const PageModel model = blankScoreSheetPages(f.dm, c.sheet, c.clubName);
        ASSERT_EQ(model.pageCount(), 1);
        const Page& page = model.pages[0];
        const QStringList teams = teamColumn(page);
        EXPECT_EQ(teams, QStringList(c.rows, QStringLiteral(" ")));
        const bool first = c.sheet == BlankSheet::FullSignatures;
        EXPECT_EQ(findText(page, kJudgesBookTitle) != nullptr, first);
        EXPECT_EQ(findText(page, QStringLiteral("Judge's Signature:  ")) != nullptr, first);
        // The initials page of a blank sheet says "Scorekeeper Initials", not the "Judge's
        // Initials" of a class's later pages.
        EXPECT_EQ(findText(page, QStringLiteral("Scorekeeper Initials")) != nullptr, !first);
        EXPECT_EQ(findText(page, QStringLiteral("Rally Club of Troy")) != nullptr, c.clubName);
        EXPECT_EQ(count<CircleItem>(page), 0);
        // A blank sheet has no page numbering and no show date. Any text containing "2008", other
        // than the format line, would be a date that leaked in.
        for (const QString& text : textsOn(page)) {
            EXPECT_FALSE(text.startsWith(QLatin1String("Page "))) << text.toStdString();
            EXPECT_TRUE(text == QLatin1String("March 2008 Format") || !text.contains(QLatin1String("2008")))
                << text.toStdString();
        }
    }
}

// The blank sheet's choices are for its own print: a class printed afterwards is whole.
TEST(JudgesBookBlank, AClassPrintedAfterABlankSheetIsFilledIn)
{
    ShowFixture f(levelOnePlan(2));
    TBlankScoreForm1 blank(f.dm, f.prompter);
    EXPECT_EQ(blank.windowTitle(), QStringLiteral("Print a Blank Score Report Sheet"));
    PageModel blankSheet;
    blank.setModalRunner([&](QDialog& dialog) {
        blankSheet = dynamic_cast<TPreviewForm&>(dialog).model();
        return 0;
    });
    // Choosing the initials page should give a single page of 24 blank rows.
    blank.initialsPage()->setChecked(true);
    blank.PreviewClick();
    ASSERT_EQ(blankSheet.pageCount(), 1);
    EXPECT_EQ(teamColumn(blankSheet.pages[0]).size(), 24);

    // Built after the blank preview, the class sheet must still have its title, page count, date,
    // judge, circle and entries. The blank sheet's choices must not carry over into dm.
    const PageModel model = judgesBookPages(f.dm, 1, QStringLiteral("L1R1"), false);
    const Page& page = model.pages[0];
    EXPECT_NE(findText(page, kJudgesBookTitle), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("Page 1 of 1")), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("Saturday, March 15th, 2008")), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("Carol Judge")), nullptr);
    EXPECT_EQ(count<CircleItem>(page), 1);
    EXPECT_EQ(teamColumn(page).mid(0, 2), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
}

TEST(JudgesBookPdf, TheSheetsReadBackFromThePdf)
{
    // The test reads the PDF back with external tools, so it is skipped where pdftotext is
    // missing.
    if (!pdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed";
    ShowPlan plan = levelOnePlan(14);
    // Quotes, braces, an ampersand, a dollar sign and a backslash must all reach the PDF as
    // literal text, unchanged.
    plan.entries[0].dog = QStringLiteral("O'Brien's {Rex} & $HOME");
    plan.entries[0].first = QStringLiteral("Ann\\par");
    ShowFixture f(plan);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    // Two (day, class) pairs go into one file. An empty return string means the write succeeded.
    EXPECT_EQ(writeJudgesBookPdf(f.dm, {{1, QStringLiteral("L1R1")}, {2, QStringLiteral("L1R1")}}, false, path), QString());
    // 14 entries on day 1 need two pages (13 + 1). Day 2 has no entries and gets one blank page,
    // so the file has 3 pages.
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("3"));
    QStringList words[3];
    // Groups the extracted words by page. The word's page index is 0-based here, matching the
    // three slots of the array.
    for (const PdfWord& word : pdfWords(path))
        words[word.page] << word.text;
    const QString first = words[0].join(QLatin1Char(' '));
    EXPECT_TRUE(first.contains(QLatin1String("Trial Score Reporting Sheet"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QLatin1String("Page 1 of 2")));
    EXPECT_TRUE(first.contains(QLatin1String("O'Brien's {Rex} & $HOME")));
    EXPECT_TRUE(first.contains(QLatin1String("Ann\\par Owner0")));
    EXPECT_TRUE(first.contains(QLatin1String("March 2008 Format")));
    EXPECT_TRUE(words[1].join(QLatin1Char(' ')).contains(QLatin1String("Page 2 of 2")));
    // Day 2 has no entries in the class: its own page set of one blank page.
    const QString third = words[2].join(QLatin1Char(' '));
    EXPECT_TRUE(third.contains(QLatin1String("Page 1 of 1")));
    EXPECT_TRUE(third.contains(QLatin1String("Sunday, March 16th, 2008")));

    const QString blocked = dir.filePath(QStringLiteral("missing/book.pdf"));
    // A path inside a folder that does not exist cannot be written, so the writer returns the path
    // followed by " cannot be written" instead of an empty string.
    EXPECT_EQ(writeBlankScoreSheetPdf(f.dm, BlankSheet::FullSignatures, false, blocked),
              blocked + QStringLiteral(" cannot be written"));
}
