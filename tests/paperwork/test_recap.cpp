/*
 * Tests the recap sheets. classRecapSheet gathers one class's date, level, host, judge and team
 * count from a show fixture into a RecapSheet, and recapPages lays a sheet out as a one-page model
 * whose texts and circles are checked at fixed x positions. blankRecapSheet builds a sheet holding
 * only the names asked for. The recap window keeps typed names until it is activated again, and
 * writeRecapPdf writes a page for each class of the day. Page-model checks match x positions to
 * 0.01 mm; the PDF test needs the poppler tools.
 */
#include "paperwork/reports/Urecap.h"

#include "PdfWords.h"
#include "ShowFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Day 1 of a one-day show: three teams in Level 1 Run 1 (one of them ticked in both
// divisions), one entry without a team number, one marked deleted, one in another class.
ShowPlan recapPlan()
{
    // Level 1 has two runs and the other two levels one each, which gives the four classes the
    // window lists and the PDF prints.
    ShowPlan plan;
    plan.runs = QStringLiteral("L1:2 LP:1 J1:1");
    // Deleted, so it must not be counted even though it is ticked for Level 1 Run 1.
    EntrySpec gone = entry(QStringLiteral("109"), QStringLiteral("Gone"), {QStringLiteral("D1L1AR1")});
    gone.deleted = true;
    // Level 1 Run 1 counts 3: entries 101, 102 and 103, with 103 counted once despite two ticks;
    // the entry without a number, the deleted one and entry 110 in the other class are left out.
    plan.entries = {
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1")}),
        entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L1BR1")}),
        entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1BR1")}),
        entry(QString(), QStringLiteral("Dunn"), {QStringLiteral("D1L1AR1")}),
        gone,
        entry(QStringLiteral("110"), QStringLiteral("Evans"), {QStringLiteral("D1LPR1")}),
    };
    plan.judges = {{QStringLiteral("00007"), QStringLiteral("Jane"), QStringLiteral("Judge")}};
    // Only L1R1 on day 1 has a judge, so the Puppy class falls back to the unknown-judge text.
    plan.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00007")}};
    return plan;
}

// Several items can share a text, such as the Y and N labels, so this returns the one whose left x
// matches to within 0.01 mm, or null.
const TextItem* textAt(const Page& page, const QString& text, double x)
{
    for (const TextItem* item : findTexts(page, text)) {
        if (std::abs(item->posMm.x() - x) < 0.01)
            return item;
    }
    return nullptr;
}

// The x of each circle's centre on the page.
std::vector<double> circleCentres(const Page& page)
{
    std::vector<double> xs;
    for (const PageItem& item : page.items) {
        // Filled circles are the instruction bullets, so only hollow ones count as choice circles.
        if (const auto* c = std::get_if<CircleItem>(&item); c && !c->filled)
            xs.push_back(c->centreMm.x());
    }
    return xs;
}

// Six names, in the order the sheet's name slots are filled.
RecapNames someNames()
{
    return {QStringLiteral("Carl Contact"), QStringLiteral("Rita Rep"),    QStringLiteral("Sue Secretary"),
            QStringLiteral("Dora Desk"),    QStringLiteral("Tim Timer"), QStringLiteral("Sam Scorer")};
}

}  // namespace

TEST(RecapSheet, TheJudgesClassChoiceDecidesTheCircleTheJudgeAndTheCount)
{
    struct Case {
        JudgesClass choice;
        bool counts;
        std::vector<double> circles;  // centres: Y at 55.25, N at 66.95
        QString judge, teams;
    };
    // A circle's centre is its start plus half its 11.1 mm width.
    const double y = 49.7 + 11.1 / 2, n = 61.4 + 11.1 / 2;
    // No circles N and names the judge; turning counts off drops the team count but keeps the
    // judge; Yes circles Y and leaves both the judge and the count empty even with counts on;
    // Blank draws no circle.
    const std::vector<Case> cases{
        {JudgesClass::No, true, {n}, QStringLiteral("Jane Judge"), QStringLiteral("3")},
        {JudgesClass::No, false, {n}, QStringLiteral("Jane Judge"), QString()},
        {JudgesClass::Yes, true, {y}, QString(), QString()},
        {JudgesClass::Blank, true, {}, QStringLiteral("Jane Judge"), QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        ShowFixture f(recapPlan());
        const RecapSheet sheet = classRecapSheet(f.dm, 1, QStringLiteral("L1R1"), someNames(), c.counts, c.choice);
        EXPECT_EQ(sheet.judge, c.judge);
        EXPECT_EQ(sheet.totalTeams, c.teams);
        // The entry without a team number is told about only when the count is made.
        EXPECT_EQ(f.prompter.count(uncountedEntryMessage(1, 4)), c.teams.isEmpty() ? 0 : 1);

        const PageModel model = recapPages(sheet);
        ASSERT_EQ(model.pageCount(), 1);
        const Page& page = model.pages[0];
        const auto centres = circleCentres(page);
        ASSERT_EQ(centres.size(), c.circles.size());
        for (std::size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR(centres[i], c.circles[i], 0.01);
        // The Y and N labels are printed in every case; only the circle moves.
        EXPECT_NE(textAt(page, QStringLiteral("Y"), 53.7), nullptr);
        EXPECT_NE(textAt(page, QStringLiteral("N"), 65.4), nullptr);
        if (c.judge.isEmpty()) {
            EXPECT_EQ(findText(page, QStringLiteral("Jane Judge")), nullptr);
        } else {
            EXPECT_NE(textAt(page, c.judge, 42.9), nullptr);
        }
        if (!c.teams.isEmpty()) {
            EXPECT_NE(textAt(page, c.teams, 61.9), nullptr);
        }
    }
}

TEST(RecapSheet, AClassSheetCarriesTheDateRunLevelHostAndNames)
{
    ShowFixture f(recapPlan());
    const RecapSheet sheet =
        classRecapSheet(f.dm, 1, QStringLiteral("LPR1"), someNames(), true, JudgesClass::No);
    EXPECT_EQ(sheet.trialDate, QStringLiteral("Saturday, March 15th, 2008"));
    EXPECT_EQ(sheet.trialNumber, QStringLiteral("1"));
    EXPECT_EQ(sheet.level, QStringLiteral("Puppy"));
    EXPECT_EQ(sheet.host, QStringLiteral("Rally Club of Troy"));
    // Only entry 110 is in the Puppy class, so the count is 1.
    EXPECT_EQ(sheet.totalTeams, QStringLiteral("1"));
    // No judge is assigned to Puppy: the data module's text, and its message once.
    EXPECT_EQ(sheet.judge, QStringLiteral("Unknown Judge 1LPR1"));
    // A second call with the same fixture does not repeat the message, as the count of 1 below
    // shows.
    classRecapSheet(f.dm, 1, QStringLiteral("LPR1"), someNames(), true, JudgesClass::No);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Judge key of [1LPR1] not found in Judge Assignments!;Using -- Unknown "
                                              "Judge -- for Description")),
              1);

    const Page page = recapPages(sheet).pages.at(0);
    // Each text is paired with its expected left x in millimetres.
    const std::vector<std::pair<QString, double>> placed{
        {QStringLiteral("Trial Recap Sheets"), 13.0}, {sheet.trialDate, 35.7},         {QStringLiteral("Puppy"), 132.8},
        {QStringLiteral("Rally Club of Troy"), 35.7}, {QStringLiteral("Carl Contact"), 44.2},
        {QStringLiteral("Rita Rep"), 43.1},           {QStringLiteral("Sue Secretary"), 42.3},
        {QStringLiteral("Dora Desk"), 41.0},          {QStringLiteral("Tim Timer"), 44.2},
        {QStringLiteral("Sam Scorer"), 39.2},         {QStringLiteral("March 2008 Format"), 8.2}};
    for (const auto& [text, x] : placed)
        EXPECT_NE(textAt(page, text, x), nullptr) << text.toStdString();
    const TextItem* title = findText(page, QStringLiteral("Trial Recap Sheets"));
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->pointSize, 18);
    // The four instruction bullets are filled dots.
    int dots = 0;
    for (const PageItem& item : page.items) {
        if (const auto* c = std::get_if<CircleItem>(&item); c && c->filled)
            ++dots;
    }
    EXPECT_EQ(dots, 4);
}

TEST(RecapSheet, ABlankSheetShowsOnlyTheNamesAskedForAndNoCircle)
{
    ShowFixture f(recapPlan());
    // The secretary's name is stored in the settings first, so a blank sheet can show it when
    // asked.
    GenDefs::Secretary secretary = f.dm.settings().secretary();
    secretary.name = QStringLiteral("Sue Secretary");
    ASSERT_TRUE(f.dm.settings().setSecretary(secretary));
    struct Case {
        bool club, secretary;
    };
    // All four combinations of the club and secretary flags.
    for (const Case& c : std::vector<Case>{{false, false}, {true, false}, {false, true}, {true, true}}) {
        const Page page = recapPages(blankRecapSheet(f.dm.settings(), c.club, c.secretary)).pages.at(0);
        EXPECT_EQ(findText(page, QStringLiteral("Rally Club of Troy")) != nullptr, c.club);
        EXPECT_EQ(findText(page, QStringLiteral("Sue Secretary")) != nullptr, c.secretary);
        EXPECT_TRUE(circleCentres(page).empty());
        // A blank sheet carries no trial date whatever the flags.
        EXPECT_EQ(findText(page, QStringLiteral("Saturday, March 15th, 2008")), nullptr);
    }
    // A class sheet after a blank one is whole again.
    const RecapSheet sheet =
        classRecapSheet(f.dm, 1, QStringLiteral("L1R1"), savedRecapNames(f.dm.settings()), true, JudgesClass::No);
    const Page page = recapPages(sheet).pages.at(0);
    EXPECT_NE(findText(page, QStringLiteral("Saturday, March 15th, 2008")), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("Jane Judge")), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("Sue Secretary")), nullptr);
    EXPECT_EQ(circleCentres(page).size(), 1u);
}

TEST(RecapWindow, ATypedNamePrintsUntilTheWindowIsOpenedAgainAndSaveKeepsIt)
{
    ShowFixture f(recapPlan());
    ASSERT_TRUE(f.dm.settings().setRecapName(kRecapContactKey, QStringLiteral("Carl Contact")));
    ASSERT_TRUE(f.dm.settings().setRecapName(kRecapDeskKey, QStringLiteral("Dora Desk")));
    TRecapForm1 form(f.dm, f.prompter);
    // The modal runner returns at once instead of opening a dialog, so Preview never blocks.
    form.setModalRunner([](QDialog&) { return 0; });
    form.activate();
    EXPECT_EQ(form.nameBox(0)->text(), QStringLiteral("Carl Contact"));
    EXPECT_FALSE(form.nameBox(2)->isEnabled()) << "the secretary is changed in the defaults";
    ASSERT_EQ(form.classList()->count(), 4);
    EXPECT_EQ(form.classList()->item(0)->text(), QStringLiteral("Level 1 - Run - 1"));
    // Index 2 is the Puppy class, after the two Level 1 runs.
    EXPECT_EQ(form.classList()->item(2)->text(), QStringLiteral("Level Puppy - Run - 1"));

    // With no class selected, Preview stops with a message.
    form.PreviewClick();
    EXPECT_EQ(f.prompter.count(QStringLiteral("No Class has been selected")), 1);

    form.nameBox(0)->setText(QStringLiteral("Other Person"));
    form.selectClass(0);
    // The typed name is used on both previews, not only the first.
    for (int print = 0; print < 2; ++print) {
        form.PreviewClick();
        EXPECT_NE(findText(form.lastPages().pages.at(0), QStringLiteral("Other Person")), nullptr);
    }
    // activate reloads the names from the settings, dropping the typed one.
    form.activate();
    EXPECT_EQ(form.nameBox(0)->text(), QStringLiteral("Carl Contact"));

    form.nameBox(3)->setText(QStringLiteral("New Desk"));
    // SaveNameClick stores box 3 under the desk key, so the next activate shows the new name.
    form.SaveNameClick(3);
    EXPECT_EQ(f.dm.settings().recapName(kRecapDeskKey), QStringLiteral("New Desk"));
    form.activate();
    EXPECT_EQ(form.nameBox(3)->text(), QStringLiteral("New Desk"));
}

TEST(RecapWindow, TheJudgeMessageIsShownOnceAVisit)
{
    ShowFixture f(recapPlan());
    TRecapForm1 form(f.dm, f.prompter);
    form.setModalRunner([](QDialog&) { return 0; });
    const QString message =
        QStringLiteral("Judge key of [1LPR1] not found in Judge Assignments!;Using -- Unknown Judge -- for Description");
    // Each activate starts a visit; the message is shown once per visit however many previews
    // follow, so the count matches the visit number.
    for (int visit = 1; visit <= 2; ++visit) {
        form.activate();
        form.selectClass(2);
        form.PreviewClick();
        form.PreviewClick();
        EXPECT_EQ(f.prompter.count(message), visit);
    }
}

TEST(RecapPdf, EveryClassOfTheDayGetsItsPageAndAnUnwritableFileIsNamed)
{
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    ShowFixture f(recapPlan());
    const QString pdf = QDir(f.home.path()).filePath(QStringLiteral("recap.pdf"));
    RecapPrint print;
    // An empty string means success; a failure returns its message.
    EXPECT_EQ(writeRecapPdf(f.dm, print, someNames(), pdf), QString());
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("4"));
    const auto words = pdfWords(pdf);
    const auto found = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == QLatin1String("Recap"); });
    ASSERT_NE(found, words.end());
    EXPECT_NEAR(found->yMin, 21.6 + 11.6, 3.0);

    print.classKeys = {QStringLiteral("L3R1")};
    // A class not offered on that day is refused with a message naming the class and the day.
    EXPECT_EQ(writeRecapPdf(f.dm, print, someNames(), pdf), QStringLiteral("class L3R1 is not offered on day 1"));
    print.classKeys.clear();
    const QString nowhere = QDir(f.home.path()).filePath(QStringLiteral("no/such/folder/recap.pdf"));
    // For an unwritable path the message is the path followed by the reason.
    EXPECT_EQ(writeRecapPdf(f.dm, print, someNames(), nowhere), nowhere + QStringLiteral(" cannot be written"));
}

// On a laptop's screen the instructions are read whole: no line runs past the box's right edge
// and none is hidden below it; the day tabs draw at their height.
TEST(RecapWindow, TheInstructionsAndTheDayTabsShowWhole)
{
    ShowFixture f(recapPlan());
    TRecapForm1 form(f.dm, f.prompter);
    form.setModalRunner([](QDialog&) { return 0; });
    form.activate();
    form.show();
    // processEvents lets the layout settle before the scroll bar ranges are read.
    QApplication::processEvents();
    auto* instructions = form.findChild<QPlainTextEdit*>();
    ASSERT_NE(instructions, nullptr);
    // A maximum of zero means the bar has no room to scroll.
    EXPECT_EQ(instructions->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(instructions->verticalScrollBar()->maximum(), 0);
    auto* days = form.findChild<QTabBar*>();
    ASSERT_NE(days, nullptr);
    // A tab bar taller than 10 pixels is drawn at its height, not squashed.
    EXPECT_GT(days->height(), 10);
}
