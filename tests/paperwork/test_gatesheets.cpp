/*
 * Checks the gate steward sheets built from a day's ticked classes: gateSheetPages makes the page
 * model, gateSheetLines the text form, writeGateInfo the fixed-length file and writeGateSheetsPdf
 * the PDF, each from a GateSheetChoice of day, class keys and options. The window tests drive
 * TRallyGatePrtForm1 and its TClassTicks list as a user would, with the scripted prompter
 * recording every message and a modal runner that receives the preview dialog instead of showing
 * it. Rows are counted by teamColumns, which reads whatever text sits in the team-number column of
 * each page.
 */
#include "paperwork/reports/Ugatesheets.h"

#include "PdfWords.h"
#include "ShowFixture.h"
#include "data/Ucheckmarks.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compared with qFuzzyCompare in teamColumns; the PDF test expects this x plus 6.35 mm.
constexpr double kTeamX = 8.7;  // the team-number column of the rows and its heading

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Entries of one class field with team numbers from 101 on.
std::vector<EntrySpec> entriesIn(const QString& field, int n, int firstTeam = 101)
{
    // Consecutive team numbers from firstTeam: n of 3 from 101 gives 101, 102 and 103, owned by
    // Own0 to Own2.
    std::vector<EntrySpec> out;
    for (int i = 0; i < n; ++i)
        out.push_back(entry(QString::number(firstTeam + i), QStringLiteral("Own%1").arg(i), {field}));
    return out;
}

ShowPlan planOf(std::vector<EntrySpec> entries, int days = 1)
{
    // One judge, assigned only to day 1's Level 1 run 1; any other class a test ticks has no
    // assignment.
    ShowPlan plan;
    plan.days = days;
    plan.entries = std::move(entries);
    plan.judges = {{L("00001"), L("Jane"), L("Judge")}};
    plan.assignments = {{1, L("L1R1"), L("00001")}};
    return plan;
}

// The rows of each page: the texts in the team-number column but its heading and the date label
// above it (blank rows count with an empty text).
std::vector<QStringList> teamColumns(const PageModel& model)
{
    std::vector<QStringList> pages;
    for (const Page& page : model.pages) {
        QStringList teams;
        for (const PageItem& item : page.items) {
            const auto* text = std::get_if<TextItem>(&item);
            // The heading and the date label share this x, so they are skipped; every other text
            // here, empty or not, is one row.
            if (text && qFuzzyCompare(text->posMm.x(), kTeamX) && text->text != L("Team #") && text->text != L("Date: "))
                teams << text->text;
        }
        pages.push_back(teams);
    }
    return pages;
}

int blanks(const QStringList& teams)
{
    // Blank padding rows appear as empty texts in the team column.
    return static_cast<int>(teams.count(QString()));
}

GateSheetChoice dayOne(QStringList keys, bool shortBreeds = false)
{
    // Builds a day-1 choice from class keys and the short-breed option; tests that strike absent
    // teams set that field afterwards.
    return {1, std::move(keys), shortBreeds};
}

}  // namespace

TEST(GateSheets, EveryClassIsPaddedToWholePagesOf36Rows)
{
    struct Case {
        int entries;
        std::vector<int> realPerPage;
        std::vector<int> blankPerPage;
    };
    // Pages per class are entries / 36 + 1 in whole numbers, the last holding the remainder padded
    // with blanks to 36: 37 entries give 36 and 1 real rows, then 35 blanks.
    const std::vector<Case> cases{
        {0, {0}, {36}},          // an empty class is a page of blank rows
        {1, {1}, {35}},
        {35, {35}, {1}},
        {36, {36, 0}, {0, 36}},  // an exact fit gets a whole page more
        {37, {36, 1}, {0, 35}},
        {72, {36, 36, 0}, {0, 0, 36}},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so each case starts from its own entries only.
        ShowFixture f(planOf(entriesIn(L("D1L1AR1"), c.entries)));
        const PageModel model = gateSheetPages(f.dm, dayOne({L("L1R1")}));
        const auto pages = teamColumns(model);
        ASSERT_EQ(pages.size(), c.realPerPage.size()) << c.entries << " entries";
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].size() - blanks(pages[p]), c.realPerPage[p]) << c.entries << " entries, page " << p + 1;
            EXPECT_EQ(blanks(pages[p]), c.blankPerPage[p]) << c.entries << " entries, page " << p + 1;
            // The class heads every page it continues on, under the date and the club.
            EXPECT_NE(findText(model.pages[p], L("Level 1 - Run - 1")), nullptr);
            EXPECT_NE(findText(model.pages[p], L("Saturday, March 15th, 2008")), nullptr);
            EXPECT_NE(findText(model.pages[p], L("Rally Club of Troy")), nullptr);
            EXPECT_NE(findText(model.pages[p], L("Jane Judge")), nullptr);
        }
    }
}

TEST(GateSheets, ClassesPrintInKeyOrderEachOnItsOwnPagesWithItsRowsInTeamOrder)
{
    // Entries are given out of team order, and Baker, 105, gets food.
    ShowPlan plan = planOf({entry(L("105"), L("Baker"), {L("D1L1BR1")}), entry(L("102"), L("Adams"), {L("D1L1AR1")}),
                            entry(L("7"), L("Young"), {L("D1J1R1")}), entry(L("110"), L("Pup"), {L("D1LPR1")})});
    plan.entries[0].food = true;
    ShowFixture f(plan);
    // Ticked in list order: the levels before Puppy before the juniors.
    const PageModel model = gateSheetPages(f.dm, dayOne({L("L1R1"), L("LPR1"), L("J1R1")}));
    // Three classes, each few enough for one page.
    ASSERT_EQ(model.pageCount(), 3);
    const auto pages = teamColumns(model);
    EXPECT_NE(findText(model.pages[0], L("JR Novice - Run - 1")), nullptr);
    // JR Novice's key J1R1 sorts before L1R1 and LPR1, so it prints first whatever the tick order;
    // team 7 heads its rows.
    EXPECT_EQ(pages[0].first(), L("7"));
    EXPECT_NE(findText(model.pages[1], L("Level 1 - Run - 1")), nullptr);
    // Both divisions in one class, each row with its own division and food.
    EXPECT_EQ(pages[1].mid(0, 2), (QStringList{L("102"), L("105")}));
    EXPECT_NE(findText(model.pages[1], L("A")), nullptr);
    EXPECT_NE(findText(model.pages[1], L("B")), nullptr);
    // Yes is Baker's food flag, and Ann Baker the owner shown on that row.
    EXPECT_NE(findText(model.pages[1], L("Yes")), nullptr);
    EXPECT_NE(findText(model.pages[1], L("Ann Baker")), nullptr);
    EXPECT_NE(findText(model.pages[2], L("Level Puppy - Run - 1")), nullptr);
    for (const char* heading : {"Team #", "Call Name", "HT", "Food", "Div", "Owner", "Breed Of Dog", "Score"})
        EXPECT_NE(findText(model.pages[2], L(heading)), nullptr) << heading;
}

// Each class's own absent teams are struck through, on every class printed, only when asked;
// the text form has no strike and keeps them.
TEST(GateSheets, AbsentTeamsOfEachClassAreStruckThroughWhenAsked)
{
    std::vector<EntrySpec> entries;
    for (int i = 0; i < 3; ++i) {
        // Each team is entered in Level 1 A and Level 2 B with its own registration and call name,
        // so a struck call name identifies the team.
        EntrySpec e = entry(QString::number(101 + i), QStringLiteral("Own%1").arg(i), {L("D1L1AR1"), L("D1L2BR1")});
        e.reg = QStringLiteral("R-02-0000%1").arg(i + 1);
        e.callname = QStringLiteral("Call%1").arg(101 + i);
        entries.push_back(e);
    }
    ShowFixture f(planOf(entries));
    // The check-in table is opened before marks are stored in it.
    f.dm.openCheckIn(L("00001"));
    checkin::storeMark(f.dm.CheckIn, 1, L("L1R1"), L("R-02-00001"), L("101"), checkin::Mark::Absent);
    // Marks are keyed by day, class key without division, registration and team: 101 absent in
    // Level 1 only, 103 absent in Level 2, 102 marked present there.
    checkin::storeMark(f.dm.CheckIn, 1, L("L2R1"), L("R-02-00003"), L("103"), checkin::Mark::Absent);
    checkin::storeMark(f.dm.CheckIn, 1, L("L2R1"), L("R-02-00002"), L("102"), checkin::Mark::Present);
    for (bool strike : {true, false}) {
        GateSheetChoice choice = dayOne({L("L1R1"), L("L2R1")});
        choice.strikeAbsent = strike;
        const PageModel model = gateSheetPages(f.dm, choice);
        ASSERT_EQ(model.pageCount(), 2);
        std::vector<QStringList> struckCalls(2);
        for (int page = 0; page < 2; ++page)
            for (const PageItem& item : model.pages[page].items)
                if (const auto* text = std::get_if<TextItem>(&item); text && text->strikeOut && text->text.startsWith(L("Call")))
                    struckCalls[page] << text->text;
        // Page 1 is Level 1, where only 101 was absent; 103's Level 2 mark must not strike it
        // here.
        EXPECT_EQ(struckCalls[0], strike ? QStringList{L("Call101")} : QStringList()) << strike;
        // Page 2 strikes only 103: 101's Level 1 absence doesn't carry over, and a Present mark
        // strikes nothing.
        EXPECT_EQ(struckCalls[1], strike ? QStringList{L("Call103")} : QStringList()) << strike;
    }
    GateSheetChoice text = dayOne({L("L1R1")});
    text.strikeAbsent = true;
    // The text form keeps all three Level 1 teams, the absent one included, even with strikeAbsent
    // on.
    EXPECT_EQ(gateSheetLines(f.dm, text).size(), 3);
}

TEST(GateSheets, AJudgeMissingIsToldOnceAndNamedUnknown)
{
    ShowFixture f(planOf({entry(L("101"), L("Adams"), {L("D1L2AR1"), L("D1L3AR1")})}));
    // Neither Level 2 nor Level 3 run 1 has a judge in planOf.
    const PageModel model = gateSheetPages(f.dm, dayOne({L("L2R1"), L("L3R1")}));
    ASSERT_EQ(model.pageCount(), 2);
    // The unknown name ends in the day and the class key, here 1 and L2R1.
    EXPECT_NE(findText(model.pages[0], L("Unknown Judge 1L2R1")), nullptr);
    EXPECT_NE(findText(model.pages[1], L("Unknown Judge 1L3R1")), nullptr);
    int told = 0;
    for (const auto& shown : f.prompter.shown())
        told += shown.text.contains(L("not found in Judge Assignments")) ? 1 : 0;
    EXPECT_EQ(told, 1);
}

TEST(GateSheets, EntriesWithoutOrWithARepeatedTeamNumberAreToldAndLeftOut)
{
    EntrySpec gone = entry(L("104"), L("Gone"), {L("D1L1AR1")});
    gone.deleted = true;
    // Records are Adams 1, the blank team number 2, Twin 3 and the deleted one 4, as the messages'
    // Rec numbers show.
    ShowFixture f(planOf({entry(L("101"), L("Adams"), {L("D1L1AR1"), L("D1L1BR1")}),  // one dog in both divisions
                          entry(L(""), L("Blank"), {L("D1L1AR1")}), entry(L("101"), L("Twin"), {L("D1L1BR1")}), gone}));
    const PageModel model = gateSheetPages(f.dm, dayOne({L("L1R1")}));
    const auto pages = teamColumns(model);
    ASSERT_EQ(pages.size(), 1u);
    // One real row: the blank team number is dropped and 101 is listed once.
    EXPECT_EQ(pages[0].size() - blanks(pages[0]), 1);
    EXPECT_EQ(f.prompter.count(L("Your database is Missing a Team # for:\r\n\r\n       Day # 1 - Rec # 2\r\n\r\nThere will be "
                                 "NO listing in this report")),
              1);
    // Rec 1 and Rec 3, the two records carrying 101, each get their own message, told once.
    EXPECT_EQ(f.prompter.count(L("Your database contains a Duplicate Team # of [101  ] for Day # 1 Rec # 1\r\n\r\nThere "
                                 "will be only one listing in this report")),
              1);
    EXPECT_EQ(f.prompter.count(L("Your database contains a Duplicate Team # of [101  ] for Day # 1 Rec # 3\r\n\r\nThere "
                                 "will be only one listing in this report")),
              1);
    EXPECT_EQ(findText(model.pages[0], L("104")), nullptr) << "a deleted entry is never listed";
}

TEST(GateSheets, ShortBreedNamesComeFromTheBreedsTableWhereItHasThem)
{
    std::vector<EntrySpec> entries = entriesIn(L("D1L1AR1"), 2);
    entries[0].breed = L("Shetland Sheepdog");
    entries[1].breed = L("Unlisted Hound");
    ShowFixture f(planOf(entries));
    // The breeds table is opened and given one short name before the sheets are built.
    f.dm.openBreeds();
    f.dm.Breeds.Append();
    f.dm.Breeds.SetString("breed_name", "Shetland Sheepdog");
    f.dm.Breeds.SetString("short_name", "Sheltie");
    f.dm.Breeds.Post();

    const PageModel longNames = gateSheetPages(f.dm, dayOne({L("L1R1")}, false));
    EXPECT_NE(findText(longNames.pages[0], L("Shetland Sheepdog")), nullptr);
    const PageModel shortNames = gateSheetPages(f.dm, dayOne({L("L1R1")}, true));
    EXPECT_NE(findText(shortNames.pages[0], L("Sheltie")), nullptr);
    // A breed with no row in the table keeps its full name even when short names are asked for.
    EXPECT_NE(findText(shortNames.pages[0], L("Unlisted Hound")), nullptr);
}

TEST(GateSheets, SendToFileWritesOnlyTheEntriesAsFixedLengthLinesAndReplacesTheLastFile)
{
    ShowFixture f(planOf({entry(L("101"), L("Adams"), {L("D1L1AR1")}), entry(L("7"), L("Young"), {L("D1J1R1")})}));
    const QString path = gateInfoPath(f.dm);
    // The file lives in the shows folder under a fixed name.
    EXPECT_TRUE(path.endsWith(L("shows/GateInfo.txt")));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A longer earlier file, so leftover text would show if the new one didn't replace it.
    old.write("a much longer file from the last time\r\n\r\n\r\n\r\n\r\n");
    old.close();

    EXPECT_EQ(writeGateInfo(f.dm, dayOne({L("L1R1"), L("J1R1")}), path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(L("\r\n"));
    // Split on CRLF: two lines, then the empty text after the final CRLF; any of the old file's
    // content would add parts.
    ASSERT_EQ(lines.size(), 3) << "two entries and the end of the last line";
    EXPECT_EQ(lines[2], QString());
    // Fixed length: both lines come out the same width.
    EXPECT_EQ(lines[0].size(), lines[1].size());
    // Class key first, then the fields at the columns of their print positions.
    EXPECT_TRUE(lines[0].startsWith(L("J1R1  7")));
    EXPECT_TRUE(lines[1].startsWith(L("L1R1  101")));
    // The call name starts at column 15, after the class key and team number.
    EXPECT_EQ(lines[1].mid(15, 3), L("Rex"));
    EXPECT_TRUE(lines[1].contains(L("Ann Adams")));
    EXPECT_FALSE(lines[1].contains(L("99999")));
    EXPECT_FALSE(lines[1].contains(L("|")));
}

TEST(GateSheets, AFileThatCannotBeWrittenIsNamedAndNothingIsToldDone)
{
    ShowFixture f(planOf(entriesIn(L("D1L1AR1"), 1)));
    // A folder made at the file's path makes opening the file for writing fail.
    ASSERT_TRUE(QDir(f.dm.folders().shows()).mkpath(kGateInfoFileName));  // a folder in the file's place
    TRallyGatePrtForm1 form(f.dm, f.prompter);
    // Ticks every class, so the write is reached rather than the nothing-selected message.
    form.ticks()->SelectAllClick();
    form.SendToFileClick();
    // Exactly one message: the error, naming the path in the platform's separators.
    ASSERT_EQ(f.prompter.shown().size(), 1u);
    EXPECT_EQ(f.prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
    EXPECT_TRUE(f.prompter.shown()[0].text.contains(QDir::toNativeSeparators(gateInfoPath(f.dm))));
    EXPECT_EQ(f.prompter.count(gateInfoDoneText(f.dm)), 0);
}

TEST(GateSheetWindow, SendToFileSaysWhereTheDataWent)
{
    ShowFixture f(planOf(entriesIn(L("D1L1AR1"), 2)));
    TRallyGatePrtForm1 form(f.dm, f.prompter);
    // Ticking one class is enough to reach the write.
    form.ticks()->setTicked(0, true);
    form.SendToFileClick();
    EXPECT_EQ(f.prompter.count(L("        All Done!\r\nData (without lines) is in File: \r\n\r\n")
                               + QDir::toNativeSeparators(f.dm.folders().shows() + L("GateInfo.txt"))),
              1);
    EXPECT_TRUE(QFile::exists(gateInfoPath(f.dm)));
}

TEST(GateSheetWindow, NothingTickedIsToldAndPreviewShowsTheTickedClasses)
{
    ShowFixture f(planOf(entriesIn(L("D1L1AR1"), 3)));
    // Owned by a unique_ptr so the test can destroy the window before its end and check what
    // closing it resets.
    auto owned = std::make_unique<TRallyGatePrtForm1>(f.dm, f.prompter);
    TRallyGatePrtForm1& form = *owned;
    int previews = 0;
    int pages = 0;
    // Takes the preview dialog instead of running it, counting previews and reading its page
    // count; 0 is returned as the dialog's result.
    form.setModalRunner([&](QDialog& dialog) {
        ++previews;
        pages = static_cast<TPreviewForm&>(dialog).pageCount();
        return 0;
    });
    form.PreviewPrintClick();
    form.SendToFileClick();
    // With nothing ticked, both the preview and the file write show the same message, so it is
    // counted twice.
    EXPECT_EQ(f.prompter.count(L("No Classes have been selected")), 2);
    EXPECT_EQ(previews, 0);

    EXPECT_FALSE(form.shortButton()->isChecked()) << "long breed names when the window opens";
    EXPECT_FALSE(form.strikeAbsentBox()->isChecked()) << "absent teams printed plain when the window opens";
    EXPECT_FALSE(form.choice().strikeAbsent);
    form.strikeAbsentBox()->setChecked(true);
    EXPECT_TRUE(form.choice().strikeAbsent);
    form.ticks()->setTicked(0, true);
    form.ticks()->setTicked(1, true);  // Level 1 run 2: nobody entered, a page of blank rows
    form.PreviewPrintClick();
    EXPECT_EQ(previews, 1);
    // Three entries fill one page of Level 1 run 1 and the empty run 2 adds a page of blanks: 2
    // pages.
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(f.dm.judgeMessageShown) << "Level 1 run 2 has no judge";
    owned.reset();
    EXPECT_FALSE(f.dm.judgeMessageShown) << "closing the window re-arms the judge messages";
}

TEST(ClassTicks, TicksCountAndBelongToOneDay)
{
    // Two days and no entries; only the class list matters here.
    ShowPlan plan = planOf({}, 2);
    plan.runs = L("L1:2 LP:1 J1:1");
    ShowFixture f(plan);
    TClassTicks ticks(f.dm.ShowDates, 1, TClassTicks::Captions::Short);
    ASSERT_EQ(ticks.tabs()->count(), 2);
    EXPECT_EQ(ticks.tabs()->tabText(0), L("Day 1 - Sat  03/15/2008"));
    EXPECT_EQ(ticks.tabs()->tabText(1), L("Day 2 - Sun  03/16/2008"));
    QStringList texts;
    for (int row = 0; row < ticks.list()->count(); ++row)
        texts << ticks.list()->item(row)->text();
    EXPECT_EQ(texts, (QStringList{L("Level 1 - Run - 1"), L("Level 1 - Run - 2"), L("Level Puppy - Run - 1"),
                                  L("JR Novice - Run - 1")}));

    // Row 2 is Level Puppy - Run - 1.
    ticks.setTicked(2, true);
    EXPECT_EQ(ticks.countLabel()->text(), L("Selected records = 1"));
    // Inverts every tick: Puppy off, the other three on.
    ticks.SelectOppositeClick();
    EXPECT_EQ(ticks.tickedKeys(), (QStringList{L("L1R1"), L("L1R2"), L("J1R1")}));
    EXPECT_EQ(ticks.count(), 3);
    // With some but not all ticked, Select All ticks all four and the button turns to De-Select
    // All; pressed again it clears them.
    ticks.SelectAllClick();
    EXPECT_EQ(ticks.count(), 4);
    EXPECT_EQ(ticks.selectAllButton()->text(), L("De-Select All"));
    ticks.SelectAllClick();
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_TRUE(ticks.tickedKeys().isEmpty());
    EXPECT_EQ(ticks.selectAllButton()->text(), L("Select All"));

    ticks.SelectAllClick();
    // Moving to day 2 after ticking all drops every tick and resets the count label and the
    // button.
    ticks.setDay(2);
    EXPECT_EQ(ticks.day(), 2);
    EXPECT_TRUE(ticks.tickedKeys().isEmpty()) << "switching tabs discards the ticks";
    EXPECT_EQ(ticks.countLabel()->text(), L("Selected records = 0"));
    EXPECT_EQ(ticks.selectAllButton()->text(), L("Select All"));

    // Long captions spell the weekday out in the tab.
    TClassTicks labels(f.dm.ShowDates, 1, TClassTicks::Captions::Long);
    EXPECT_EQ(labels.tabs()->tabText(0), L("Day 1 Saturday  03/15/2008"));
}

TEST(GateSheets, ThePdfCarriesTheSheetAtItsPositions)
{
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    ShowFixture f(planOf({entry(L("101"), L("Adams"), {L("D1L1AR1")})}));
    const QString pdf = QDir(f.home.path()).filePath(L("gate.pdf"));
    EXPECT_EQ(writeGateSheetsPdf(f.dm, dayOne({L("L1R1")}), pdf), QString());
    const auto words = pdfWords(pdf);
    auto find = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const PdfWord* team = find(L("101"));
    ASSERT_NE(team, nullptr);
    // The team number lands within half a millimetre of kTeamX plus 6.35 mm.
    EXPECT_NEAR(team->xMin, 6.35 + 8.7, 0.5);
    const PdfWord* breed = find(L("Border"));
    ASSERT_NE(breed, nullptr);
    // Border is the breed's first word; the model puts the breed column at 134.9 mm.
    EXPECT_NEAR(breed->xMin, 6.35 + 134.9, 0.5);
    EXPECT_NE(find(L("Club:")), nullptr);
    EXPECT_EQ(pdfInfo(pdf, L("Title")), L("Gate Steward Sheets"));
    // One entry plus 35 blank rows fill a single page.
    EXPECT_EQ(pdfInfo(pdf, L("Pages")), L("1"));
}
