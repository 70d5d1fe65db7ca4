/*
 * Checks the posting sheets that list each class's teams, scores and places, and the Print
 * Placements window that prints them. The page builders postingPages and postingClassPages return
 * a PageModel, and postedRows reads it back into rows by finding each text at the x and y of a
 * column. A fixture opens the results of a seven-dog Level 1 run 3 class and hooks its BeforePost,
 * so a score written by the tests is derived as score input derives it. The tests cover padding to
 * 36-row pages, scores and places as stored, leaving the results table as found, and the window's
 * preview and print path through injected runners.
 */
#include "scoring/Upostings.h"

#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "scoring/Uresults.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace scoring;

namespace {

// Shorthand that keeps the many literal comparisons in these tests short.
QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Where the sheet prints a row's cells: the team number from x 9.0, the division and the place
// centred between their column's rules (53.4 and 182.0 are the rules on their left).
constexpr double kTeamX = 9.0;
constexpr double kDivisionX = 53.4;
// The score is read at exactly this x as well; a score printed anywhere else reads back as empty.
constexpr double kScoreX = 167.2;
constexpr double kPlaceX = 182.0;

// Positions are doubles produced by the layout, so they are matched within 0.01 mm rather than
// exactly; 53.4 matches 53.40000001.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.01;
}

// Each page's rows as printed: team number, division, score and place; a blank row is four
// empty texts.
std::vector<std::vector<QStringList>> postedRows(const PageModel& model)
{
    std::vector<std::vector<QStringList>> pages;
    for (const Page& page : model.pages) {
        // Only text items count; any other kind of item in page.items is skipped.
        std::vector<const TextItem*> texts;
        for (const PageItem& item : page.items) {
            if (const auto* text = std::get_if<TextItem>(&item))
                texts.push_back(text);
        }
        // Returns the first text at that position, or an empty string when there is none, so an
        // empty cell and an unprinted cell read the same.
        const auto cellAt = [&](double x, double y) {
            for (const TextItem* t : texts) {
                if (near(t->posMm.x(), x) && near(t->posMm.y(), y))
                    return t->text;
            }
            return QString();
        };
        std::vector<QStringList> rows;
        for (const TextItem* t : texts) {
            // Each text at the team x starts a row; the "Class:" label is also printed at that x
            // and is left out. Rows keep the order the texts have in page.items.
            if (near(t->posMm.x(), kTeamX) && t->text != L("Class:")) {
                const double y = t->posMm.y();
                // The team and score are trimmed so that padding in the printed field does not
                // matter; the division and place are compared as printed.
                rows.push_back({t->text.trimmed(), cellAt(kDivisionX, y), cellAt(kScoreX, y).trimmed(), cellAt(kPlaceX, y)});
            }
        }
        pages.push_back(rows);
    }
    return pages;
}

// A row counts as blank only when all four cells are empty; a dog with no score still has its team
// number, so it is not counted.
int blankRows(const std::vector<QStringList>& rows)
{
    return static_cast<int>(std::count(rows.begin(), rows.end(), QStringList{QString(), QString(), QString(), QString()}));
}

EntrySpec dogIn(const QString& team, const QStringList& classes)
{
    // Each dog's registration and call name come from its team number, so rows can be told apart
    // on the sheet.
    EntrySpec e = entry(team, L("Owner") + team, classes);
    e.reg = L("REG") + team;
    e.callname = L("Dog") + team;
    return e;
}

// Level 1 run 3 on day 1: 101 to 105 in division A, 106 and 107 in B; 101 and 102 also in run 1.
ShowPlan levelOneRunThree()
{
    ShowPlan p;
    p.runs = L("L1:3 L2:1");
    for (int team = 101; team <= 107; ++team) {
        // Teams 101 to 105 go in division A of run 3 and 106 and 107 in division B.
        QStringList classes{team <= 105 ? L("D1L1AR3") : L("D1L1BR3")};
        // Teams 101 and 102 then each have two results rows, which lets a test check that the
        // sheet reads the row of the run it prints.
        if (team <= 102)
            classes << L("D1L1AR1");
        p.entries.push_back(dogIn(QString::number(team), classes));
    }
    p.judges = {{L("00001"), L("Jane"), L("Judge")}};
    p.assignments = {{1, L("L1R3"), L("00001")}, {1, L("L1R1"), L("00001")}};
    return p;
}

// The show with its results open and saved through the score rules, as score input has them.
class PostingScores : public ::testing::Test {
protected:
    PostingScores() : show(levelOneRunThree())
    {
        show.dm.openResults(showNumberText(1));
        // With this hook every Post derives the row, which is why a typed "a", "e" or "d" prints
        // as ABS, EXC or DQ below.
        show.dm.Results.BeforePost = [](dbf::TTzDbf& t) { deriveResultRow(t); };
    }

    // Types a score into the team's row of the class shown.
    void score(const QString& team, const QString& typed)
    {
        dbf::TTzDbf& t = show.dm.Results;
        // Walks the rows the table currently shows, from First, and writes to the first row whose
        // armband matches; after loadClassEntries that is the loaded class's row.
        for (t.First(); !t.Eof(); t.Next()) {
            if (QString::fromStdString(t.AsString("armband")).trimmed() == team) {
                t.SetString("score", typed.toStdString());
                t.Post();
                return;
            }
        }
        // A missing row fails the test but lets it continue.
        ADD_FAILURE() << "no row for team " << team.toStdString();
    }

    ShowFixture show;
};

}  // namespace

TEST(Posting, EveryClassIsPaddedToWholePagesOf36RowsUnderItsHeading)
{
    struct Case {
        int entries;
        std::vector<int> realPerPage;
        std::vector<int> blankPerPage;
    };
    // Rows are padded with blanks to whole pages of 36. 37 entries fill page 1 with 36 dogs, and
    // page 2 holds 1 dog and 35 blank rows; 36 entries fill page 1 and are followed by a page of
    // 36 blanks.
    const std::vector<Case> cases{
        {0, {0}, {36}},  // an empty class is a page of blank rows
        {1, {1}, {35}},
        {35, {35}, {1}},
        {36, {36, 0}, {0, 36}},  // an exact fit gets a whole page more
        {37, {36, 1}, {0, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        ShowPlan plan;
        for (int i = 0; i < c.entries; ++i)
            plan.entries.push_back(entry(QString::number(101 + i), QStringLiteral("Own%1").arg(i), {L("D1L1AR1")}));
        plan.judges = {{L("00001"), L("Jane"), L("Judge")}};
        plan.assignments = {{1, L("L1R1"), L("00001")}};
        ShowFixture f(plan);
        // No class of this show was ever loaded for scoring: its results table is made empty.
        const PageModel model = postingPages(f.dm, {1, {L("L1R1")}, false});
        // The print opens the results table itself, even though no class was loaded for scoring.
        EXPECT_TRUE(f.dm.Results.Active());
        const auto pages = postedRows(model);
        ASSERT_EQ(pages.size(), c.realPerPage.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(static_cast<int>(pages[p].size()) - blankRows(pages[p]), c.realPerPage[p]);
            EXPECT_EQ(blankRows(pages[p]), c.blankPerPage[p]);
            for (const QStringList& row : pages[p])
                EXPECT_EQ(row.mid(2), (QStringList{QString(), QString()})) << "a dog without a result row has no score";
            for (const char* text : {"Level 1 - Run - 1", "Saturday, March 15th, 2008", "Rally Club of Troy", "Jane Judge",
                                     "Team #", "Call Name", "Div", "Owner", "Breed Of Dog", "Score", "Place"})
                EXPECT_NE(findText(model.pages[p], L(text)), nullptr) << text;
            EXPECT_EQ(findText(model.pages[p], L("Food")), nullptr);
        }
    }
}

TEST_F(PostingScores, ScoresPrintAsStoredAndPlacesOnlyOnceCalculatedPerDivision)
{
    Tdmod& dm = show.dm;
    loadClassEntries(dm, 1, L("L1R3"));
    score(L("101"), L("195"));
    score(L("102"), L("150"));
    score(L("103"), L("a"));
    score(L("104"), L("e"));
    score(L("105"), L("d"));
    score(L("106"), L("180"));
    // 107 is not scored; 108 joins the class after its rows were made and has none.
    dm.TzDbf1.Append();
    dm.TzDbf1.SetString("reg", "REG108");
    dm.TzDbf1.SetString("arm", "108");
    dm.TzDbf1.SetBoolean("D1L1BR3", true);
    dm.TzDbf1.Post();

    const auto rows = [](const QStringList& places) {
        const QStringList teams{L("101"), L("102"), L("103"), L("104"), L("105"), L("106"), L("107"), L("108")};
        const QStringList divisions{L("A"), L("A"), L("A"), L("A"), L("A"), L("B"), L("B"), L("B")};
        const QStringList scores{L("195"), L("150"), L("ABS"), L("EXC"), L("DQ"), L("180"), QString(), QString()};
        std::vector<QStringList> out;
        for (int i = 0; i < teams.size(); ++i)
            out.push_back({teams[i], divisions[i], scores[i], places[i]});
        return out;
    };
    const QStringList noPlaces(8, QString());

    PageModel model = postingClassPages(dm, 1, L("L1R3"));
    ASSERT_EQ(model.pageCount(), 1);
    std::vector<QStringList> printed = postedRows(model)[0];
    // Keeps the eight dogs and drops the 28 blank rows that pad the page.
    printed.resize(8);
    EXPECT_EQ(printed, rows(noPlaces)) << "never calculated: the scores without places";

    // Places are written only by calculatePlacings; before this no place is printed.
    calculatePlacings(dm.Results);
    model = postingClassPages(dm, 1, L("L1R3"));
    printed = postedRows(model)[0];
    printed.resize(8);
    // Each division places its own qualifiers; 150 is no qualifier and keeps its score.
    QStringList places = noPlaces;
    // Division A has only 101 (195) as a qualifier and division B only 106 (180), so each division
    // has just one place 1.
    places[0] = L("1");
    places[5] = L("1");
    EXPECT_EQ(printed, rows(places));
    // The qualifying column of the results never reaches the posting sheet.
    for (const char* never : {"NQ", "Q"})
        EXPECT_EQ(findText(model.pages[0], L(never)), nullptr) << never;
}

TEST_F(PostingScores, FromScoreInputTheClassShowsItsRunAndTheClubAndTheResultsStayAsFound)
{
    Tdmod& dm = show.dm;
    loadClassEntries(dm, 1, L("L1R1"));
    // Team 101 is scored 190 in run 1 so that its run 1 row exists next to its run 3 row.
    score(L("101"), L("190"));
    // Score input shows run 3 in its Placings order, on its third row.
    loadClassEntries(dm, 1, L("L1R3"));
    score(L("101"), L("201"));
    dm.Results.SetOrderToTag("RASCORE");
    dm.Results.First();
    dm.Results.Next();
    dm.Results.Next();
    // The table's order, filter and record are noted here so they can be compared after the print.
    const int recNo = dm.Results.RecNo();

    const PageModel model = postingClassPages(dm, 1, L("L1R3"));
    ASSERT_EQ(model.pageCount(), 1);
    for (const char* text : {"Class:", "Level 1 - Run - 3", "Name Of Club: ", "Rally Club of Troy", "Jane Judge"})
        EXPECT_NE(findText(model.pages[0], L(text)), nullptr) << text;
    // 201 shows that the run 3 row was read, not the 190 of run 1.
    EXPECT_EQ(postedRows(model)[0].at(0), (QStringList{L("101"), L("A"), L("201"), QString()}));

    EXPECT_TRUE(dm.Results.Active());
    EXPECT_TRUE(dm.Results.Filtered());
    EXPECT_EQ(dm.Results.CurrentTag(), "RASCORE");
    EXPECT_EQ(dm.Results.RecNo(), recNo);
    int shown = 0;
    for (dm.Results.First(); !dm.Results.Eof(); dm.Results.Next())
        ++shown;
    // Seven rows are still visible, the seven dogs of run 3.
    EXPECT_EQ(shown, 7) << "the class filter still shows run 3 only";
}

TEST(PostingWindow, NothingTickedIsToldAndPreviewPrintsTheTickedClasses)
{
    ShowPlan plan;
    plan.entries = {dogIn(L("101"), {L("D1L1AR1")}), dogIn(L("102"), {L("D1L1BR1")})};
    ShowFixture f(plan);
    // The window is held in a unique_ptr so that the test can destroy it and then check what
    // closing did to the results.
    auto owned = std::make_unique<TPrtPlacingsForm1>(f.dm, f.prompter);
    TPrtPlacingsForm1& form = *owned;

    EXPECT_EQ(form.windowTitle(), L("Print Placements for Posting"));
    QStringList buttons;
    for (const QPushButton* b : form.findChildren<QPushButton*>())
        buttons << b->text();
    for (const char* caption : {"Select All", "Select Opposite", "Preview && Print", "Close"})
        EXPECT_TRUE(buttons.contains(L(caption))) << caption;
    EXPECT_FALSE(buttons.contains(L("Send To File")));
    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"Select the Day and then the Classes to print",
                             "Classes are listed by Day #.  If SELECT ALL is chosen, only the classes for the indicated DAY "
                             "will be printed. ",
                             "Combined Divisions A & B", "Selected records = 0", "Obtaining Data - Please Be Patient!"})
        EXPECT_TRUE(labels.contains(L(text))) << text;
    ASSERT_NE(form.findChild<QGroupBox*>(), nullptr);
    EXPECT_EQ(form.findChild<QGroupBox*>()->title(), L("Breed Names  "));
    EXPECT_TRUE(form.longButton()->isChecked());
    ASSERT_NE(form.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(form.findChild<QMenuBar*>()->actions().at(0)->text(), L("File"));

    int previews = 0;
    std::vector<PageModel> printed;
    // Instead of showing the preview, this runner queues an answer to the print request and
    // presses Print, so the page model reaches the sink below.
    form.setModalRunner([&](QDialog& dialog) {
        ++previews;
        f.prompter.answerPrint(PrintRequest{});
        static_cast<TPreviewForm&>(dialog).PrintButtonClick();
        return 0;
    });
    // Keeps every printed page model instead of sending it to a printer.
    form.setPrintSink([&](const PageModel& model, const PrintRequest&) {
        printed.push_back(model);
        return true;
    });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // With no class ticked, the window shows a message and opens no preview.
    form.previewButton()->click();
    EXPECT_EQ(f.prompter.count(L("No Classes have been selected")), 1);
    EXPECT_EQ(previews, 0);

    // Level 1 - Run - 1 ticked from the keyboard.
    form.ticks()->list()->setFocus();
    form.ticks()->list()->setCurrentRow(0);
    ASSERT_EQ(QApplication::focusWidget(), form.ticks()->list());
    // Space ticks the current row of the list, Level 1 - Run - 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.ticks()->tickedKeys(), QStringList{L("L1R1")});
    form.previewButton()->click();
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].pageCount(), 1);
    EXPECT_NE(findText(printed[0].pages[0], L("Level 1 - Run - 1")), nullptr);
    const auto rows = postedRows(printed[0])[0];
    EXPECT_EQ(rows.at(0).at(0), L("101"));
    EXPECT_EQ(rows.at(1).at(0), L("102"));
    EXPECT_TRUE(f.dm.Results.Active()) << "the print opens the results it needs";
    // The plan has no judge assignment, so the print shows the judge message once and records that
    // it did.
    EXPECT_TRUE(f.dm.judgeMessageShown) << "the class has no judge";

    // Destroying the window closes the results table and clears the judge message flag.
    owned.reset();
    EXPECT_FALSE(f.dm.Results.Active()) << "closing the window closes the results";
    EXPECT_FALSE(f.dm.judgeMessageShown) << "closing the window re-arms the judge messages";
}
