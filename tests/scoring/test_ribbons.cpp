/*
 * Tests the ribbon labels. buildRibbonRows fills the Ribbons table with one row per qualifier of
 * the class loaded in Results, or two per placed dog when asked. layRibbonLabel draws a single
 * label, printRibbonLabels lays the rows onto sheets, and TRibbonForm drives all of this from a
 * window. The Ribbons fixture opens a show with deriveResultRow as the save hook, so scores posted
 * through score() get Q/NQ the way the score window gives it; RibbonRows then scores a mixed class
 * across divisions, days and outcomes. The tests check row order and contents, that Results keeps
 * its order, position and filter, where labels land from a chosen start slot, the sheet counts the
 * window states, print cancel, and the saved window place.
 */
#include "scoring/Uribbons.h"

#include "../paperwork/DrawnText.h"
#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "scoring/Uresults.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace scoring;

namespace {

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Reads a field of the current row with its padding trimmed.
QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name)).trimmed();
}

// Every generated value derives from the team number. For example, team 101 gets REG101, Dog101
// and, unless an owner id is given, owner id 00101.
EntrySpec dogIn(const QString& team, const QStringList& classes, const QString& ownerId = QString())
{
    EntrySpec e = entry(team, L("Owner") + team, classes);
    e.reg = L("REG") + team;
    e.callname = L("Dog") + team;
    e.ownerId = ownerId.isEmpty() ? L("00") + team : ownerId;
    return e;
}

// Two days, one judge assigned to L1R1 and J1R1 of day 1, and an owner row for every entry except
// owner id 00099. That id is left out so its label falls back to the id text.
ShowPlan planWith(std::vector<EntrySpec> entries)
{
    ShowPlan p;
    p.days = 2;
    p.entries = std::move(entries);
    p.judges = {{L("00001"), L("Jane"), L("Judge")}};
    p.assignments = {{1, L("L1R1"), L("00001")}, {1, L("J1R1"), L("00001")}};
    for (const EntrySpec& e : p.entries) {
        if (e.ownerId != L("00099"))
            p.owners.push_back(owner(e.ownerId, L("First") + e.team, L("Last") + e.team));
    }
    return p;
}

// A show whose results are made as the score window makes them: Load Entries, scores typed
// into the rows through the save rules, Calculate Placings.
class Ribbons : public ::testing::Test {
protected:
    // Replaces any earlier show, so one test can open several in turn. The hook makes each Post
    // derive Q/NQ as the score window does.
    void open(const ShowPlan& plan)
    {
        show = std::make_unique<ShowFixture>(plan);
        show->dm.openResults(showNumberText(1));
        show->dm.Results.BeforePost = [](dbf::TTzDbf& t) { deriveResultRow(t); };
    }

    void load(int day, const char* classKey) { loadClassEntries(show->dm, day, L(classKey)); }

    // Leaves the cursor on the first row of the loaded class with that team. When no row matches,
    // it ends at Eof after recording a failure.
    bool goTo(const QString& team)
    {
        dbf::TTzDbf& t = show->dm.Results;
        for (t.First(); !t.Eof(); t.Next()) {
            if (field(t, "armband") == team)
                return true;
        }
        ADD_FAILURE() << "no row for team " << team.toStdString();
        return false;
    }

    // Posts only the score. A team that cannot be found skips the post, so no other row gets
    // written.
    void score(const char* team, const char* value)
    {
        if (!goTo(L(team)))
            return;
        show->dm.Results.SetString("score", value);
        show->dm.Results.Post();
    }

    // Opens Ribbons first because buildRibbonRows writes into it; the return value is the number
    // of rows built.
    int build(bool two)
    {
        show->dm.openRibbons();
        return buildRibbonRows(show->dm, two, L("Rally Club of Troy"));
    }

    // The ribbon rows in table order: call names.
    QStringList dogs()
    {
        QStringList out;
        dbf::TTzDbf& t = show->dm.Ribbons;
        for (t.First(); !t.Eof() && t.RecNo() > 0; t.Next())
            out << field(t, "callname");
        return out;
    }

    std::unique_ptr<ShowFixture> show;
};

// Three qualifiers of Level 1 Run 1 on day 1: 101 (A) and 103 (B) placed, 102 (A) scored after
// the placings were calculated; every kind of non-qualifier; a qualifier whose row is marked
// deleted; qualifiers of the same class on day 2 and of another class on day 1.
ShowPlan mixedClass()
{
    // Team 102 uses owner id 00099, which planWith gives no owner row. Team 109 is the only J1R1
    // entry, and 103 is the only dog entered on day 2.
    return planWith({dogIn(L("101"), {L("D1L1AR1")}), dogIn(L("102"), {L("D1L1AR1")}, L("00099")),
                     dogIn(L("103"), {L("D1L1BR1"), L("D2L1BR1")}), dogIn(L("104"), {L("D1L1AR1")}),
                     dogIn(L("105"), {L("D1L1AR1")}), dogIn(L("106"), {L("D1L1BR1")}), dogIn(L("107"), {L("D1L1BR1")}),
                     dogIn(L("108"), {L("D1L1AR1")}), dogIn(L("109"), {L("D1J1R1")})});
}

class RibbonRows : public Ribbons {
protected:
    // Day 2 is scored and placed first, then J1R1, then day 1 L1R1, which stays loaded. Team 108's
    // 222 is posted and then its row deleted, so it must yield no label. Placings are calculated
    // before 102 is scored, so 102 qualifies with no place.
    RibbonRows()
    {
        open(mixedClass());
        load(2, "L1R1");
        score("103", "210");
        calculatePlacings(show->dm.Results);
        load(1, "J1R1");
        score("109", "200");
        load(1, "L1R1");
        score("101", "190");
        score("103", "185");
        score("104", "150");
        score("105", "a");
        score("106", "e");
        score("107", "d");
        score("108", "222");
        goTo(L("108"));
        show->dm.Results.DeleteRec();
        calculatePlacings(show->dm.Results);
        score("102", "198");
    }
};

}  // namespace

// Division B comes first, then A with the higher score first: 103 (B, 185), then 102 (198) ahead
// of 101 (190). Team 104's 150, the ABS, EXC and DQ rows, deleted 108, and the other class and day
// give no labels.
TEST_F(RibbonRows, OneLabelPerQualifierDivisionBFirstEachBestFirst)
{
    dbf::TTzDbf& results = show->dm.Results;
    goTo(L("104"));
    const int rec = results.RecNo();
    // The current tag is recorded so the test can show that building ribbons restores it.
    ASSERT_EQ(results.CurrentTag(), "DBKEY");

    EXPECT_EQ(build(false), 3);
    EXPECT_EQ(dogs(), (QStringList{L("Dog103"), L("Dog102"), L("Dog101")}));
    // Score input's rows are as they were: same order, same row, same class shown.
    EXPECT_EQ(results.CurrentTag(), "DBKEY");
    EXPECT_EQ(results.RecNo(), rec);
    int shown = 0;
    for (results.First(); !results.Eof(); results.Next())
        ++shown;
    // Eight is the number of day-1 L1R1 entries, 108's row included, so the class filter is
    // unchanged after the build.
    EXPECT_EQ(shown, 8);
}

TEST_F(RibbonRows, TwoPerPlacementPutsEachPlacedDogsLabelsSideBySide)
{
    // Two-per-placement doubles only placed dogs: 103 and 101 have place 1 and 102 has none, so 3
    // + 2 = 5 rows.
    EXPECT_EQ(build(true), 5);
    EXPECT_EQ(dogs(), (QStringList{L("Dog103"), L("Dog103"), L("Dog102"), L("Dog101"), L("Dog101")}));

    LabelSheet sheet;
    const LabelRun run = printRibbonLabels(show->dm, sheet);
    ASSERT_EQ(run.model.pageCount(), 1);
    const LabelStock& stock = labelStock(LabelStockId::Avery5160);
    // Slots are addressed as {row, column}, so 103's two labels sit side by side in row 1, columns
    // 1 and 2.
    const std::vector<const TextItem*> twice = findTexts(run.model.pages[0], L("Dog103"));
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(slotHolding(stock, twice[0]->posMm), stock.slotRectMm({1, 1}));
    EXPECT_EQ(slotHolding(stock, twice[1]->posMm), stock.slotRectMm({1, 2}));
}

TEST_F(RibbonRows, EachRowCarriesWhatItsLabelShows)
{
    build(false);
    dbf::TTzDbf& t = show->dm.Ribbons;
    struct Expected {
        const char* callname;
        const char* fullclass;
        const char* reg;
        const char* score;
        const char* place;
        const char* owner;
    };
    // 102 has no owner row, so its owner shows as "Owner ID = 00099", and it was scored after
    // placings, so its place is blank. Division letters appear inside fullclass.
    const Expected rows[] = {{"Dog103", "Level 1 - B  Run - 1", "REG103", "185", "1", "First103 Last103"},
                             {"Dog102", "Level 1 - A  Run - 1", "REG102", "198", "", "Owner ID = 00099"},
                             {"Dog101", "Level 1 - A  Run - 1", "REG101", "190", "1", "First101 Last101"}};
    t.First();
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.callname);
        ASSERT_FALSE(t.Eof());
        // Every row carries day 1's show date, read as YYYYMMDD.
        EXPECT_EQ(t.AsDate("showdate"), "20080315");
        EXPECT_EQ(field(t, "day"), "1");
        EXPECT_EQ(field(t, "fullclass"), L(e.fullclass));
        EXPECT_EQ(field(t, "reg"), L(e.reg));
        EXPECT_EQ(field(t, "callname"), L(e.callname));
        EXPECT_EQ(field(t, "score"), L(e.score));
        EXPECT_EQ(field(t, "judge"), "Jane Judge");
        EXPECT_EQ(field(t, "place"), L(e.place));
        EXPECT_EQ(field(t, "clubname"), "Rally Club of Troy");
        EXPECT_EQ(field(t, "ownernam"), L(e.owner));
        t.Next();
    }
    EXPECT_TRUE(t.Eof());

    // A class without divisions, on the second day's date for day 2.
    load(1, "J1R1");
    build(false);
    t.First();
    EXPECT_EQ(field(t, "fullclass"), "JR Novice - Run - 1");
    load(2, "L1R1");
    build(false);
    t.First();
    EXPECT_EQ(t.AsDate("showdate"), "20080316");
    EXPECT_EQ(field(t, "score"), "210");
    // Day 2 L1R1 has only 103 qualified, dated the second show day, and a count of 1 shows that no
    // rows from the previous build remain.
    EXPECT_EQ(t.RecordCount(), 1);
}

// Long texts must each fit inside the first slot with zero margin. The bold call name must end
// left of the owner's text, and the owner's right edge must sit 63.5 mm from the slot's left edge.
TEST_F(Ribbons, TheLabelKeepsItsTextsOnItAndTheOwnerClearOfTheCallName)
{
    open(planWith({}));
    LabelSheet sheet;
    // The callback lays one label on its first call and returns false on its second, which ends
    // the run after one label.
    const LabelRun run = sheet.run([first = true](Page& label) mutable {
        if (!first)
            return false;
        first = false;
        layRibbonLabel(label, {L("03/15/2008"), L("Rally Obedience Club of Greater Troy and Schenectady"),
                               L("JR Intermediate - Run - 4"), L("ABCD-12345"), L("Jane Judge"), L("169.5"), L("5"),
                               L("Windwalker Bravado J"), L("Elizabeth-Anne Worthington")});
        return true;
    });
    ASSERT_EQ(run.model.pageCount(), 1);
    const Page& page = run.model.pages[0];
    const LabelStock& stock = labelStock(LabelStockId::Avery5160);
    const QRectF slot = stock.slotRectMm({1, 1});
    for (const PageItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(staysOnLabel(*text, slot, 0)) << text->text.toStdString();
    }
    const TextItem* call = findText(page, L("Windwalker Bravado J"));
    const TextItem* owner = findText(page, L("Elizabeth-Anne Worthington"));
    ASSERT_TRUE(call && owner);
    EXPECT_TRUE(call->bold);
    EXPECT_LT(drawnRectMm(*call).right(), drawnRectMm(*owner).left());
    EXPECT_NEAR(drawnRectMm(*owner).right(), slot.left() + 63.5, 0.01);
    const TextItem* score = findText(page, L("169.5"));
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->bold);
    EXPECT_EQ(score->pointSize, 10);
    for (const char* fixed : {"Judge:", "Score:", "Placing"})
        EXPECT_NE(findText(page, L(fixed)), nullptr) << fixed;
}

namespace {

// Collects each page model sent to print and checks the job's title; returning true reports the
// print as done.
struct Printed {
    std::vector<PageModel> jobs;
    auto sink()
    {
        return [this](const PageModel& model, const PrintRequest& request) {
            EXPECT_EQ(request.title, kRibbonLabelsTitle);
            jobs.push_back(model);
            return true;
        };
    }
};

// A chosen printer with one copy, queued on the prompter as the print dialog's answer.
PrintRequest printer()
{
    PrintRequest chosen;
    chosen.printerName = L("Labels");
    chosen.copies = 1;
    return chosen;
}

}  // namespace

TEST_F(Ribbons, TheWindowCountsTheSheetsPrintsFromTheChosenSlotAndCloses)
{
    struct Case {
        int qualifiers;
        const char* records;
        const char* sheets;
        const char* lastSheet;
    };
    // 30 qualifiers fill one sheet exactly, so the last-sheet line is empty; 31 need a second
    // sheet holding 1 label. The double spaces are part of the expected wording.
    for (const Case& c : {Case{5, "Your Database contains 5  Records", "You will need  1 sheet of labels",
                               "The last sheet will use 5 labels"},
                          Case{30, "Your Database contains 30  Records", "You will need  1 sheet of labels", ""},
                          Case{31, "Your Database contains 31  Records", "You will need  2 sheets of labels",
                               "The last sheet will use 1 label"}}) {
        SCOPED_TRACE(c.qualifiers);
        std::vector<EntrySpec> entries;
        for (int i = 0; i < c.qualifiers; ++i)
            entries.push_back(dogIn(QString::number(201 + i), {L("D1L1AR1")}));
        open(planWith(entries));
        load(1, "L1R1");
        for (int i = 0; i < c.qualifiers; ++i)
            score(QString::number(201 + i).toLatin1().constData(), "180");
        calculatePlacings(show->dm.Results);
        show->dm.openRibbons();

        Printed printed;
        TRibbonForm form(show->dm, show->prompter);
        form.setPrintSink(printed.sink());
        form.show();
        EXPECT_EQ(form.windowTitle(), "Placement and Qualifying Ribbon Labels");
        EXPECT_TRUE(form.oneLabelButton()->isChecked());
        // The window starts on its options page with one label per qualifier selected.
        EXPECT_FALSE(form.showingSheet());

        form.beginButton()->click();
        ASSERT_TRUE(form.showingSheet());
        EXPECT_EQ(form.recordsText(), L(c.records));
        EXPECT_EQ(form.sheetsText(), L(c.sheets));
        EXPECT_EQ(form.lastSheetText(), L(c.lastSheet));

        // A cancelled print dialog prints nothing and keeps the window.
        show->prompter.answerPrint(std::nullopt);
        form.printButton()->click();
        EXPECT_TRUE(printed.jobs.empty());
        EXPECT_TRUE(form.isVisible());

        // Starting at slot 29 leaves two free labels on the first sheet. For 5 qualifiers, that
        // puts 2 on page one and 3 on page two.
        form.slotPicker()->button(29)->click();
        show->prompter.answerPrint(printer());
        form.printButton()->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        // From label 29: two labels finish the first sheet, the rest go on the next.
        const PageModel& job = printed.jobs[0];
        ASSERT_EQ(job.pageCount(), 2);
        EXPECT_EQ(findTexts(job.pages[0], L("Judge:")).size(), 2u);
        EXPECT_EQ(findTexts(job.pages[1], L("Judge:")).size(), static_cast<std::size_t>(c.qualifiers - 2));
        // After a print, "All Done!" is shown once and the window closes. allAnswersUsed confirms
        // that both queued print answers were asked for.
        EXPECT_EQ(show->prompter.count(L("All Done!")), 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(show->prompter.allAnswersUsed());
    }
}

TEST_F(Ribbons, TwoLabelsChosenInTheWindowAndCancelCloses)
{
    open(mixedClass());
    load(1, "L1R1");
    score("101", "190");
    score("103", "185");
    calculatePlacings(show->dm.Results);
    show->dm.openRibbons();
    TRibbonForm form(show->dm, show->prompter);
    form.show();
    // With 101 and 103 both placed and chosen for two labels each, the build gives 4 rows.
    EXPECT_EQ(form.twoLabelsButton()->text(), "Print Two labels per Placement");
    form.twoLabelsButton()->click();
    form.beginButton()->click();
    EXPECT_EQ(form.recordsText(), "Your Database contains 4  Records");
    EXPECT_EQ(form.sheetsText(), "You will need  1 sheet of labels");

    // The preview shows the labels from the chosen slot; a pair may run on to the next row.
    PageModel shown;
    // The runner stands in for showing the preview dialog: it copies the preview's page model and
    // returns 0.
    form.setModalRunner([&](QDialog& dialog) {
        auto* preview = dynamic_cast<TPreviewForm*>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview)
            shown = preview->model();
        return 0;
    });
    // From slot 3, 103's first label ends row 1 and its pair runs on to row 2, column 1.
    form.slotPicker()->button(3)->click();
    form.previewButton()->click();
    ASSERT_EQ(shown.pageCount(), 1);
    const std::vector<const TextItem*> placed = findTexts(shown.pages[0], L("Dog103"));
    ASSERT_EQ(placed.size(), 2u);
    const LabelStock& stock = labelStock(LabelStockId::Avery5160);
    EXPECT_EQ(slotHolding(stock, placed[0]->posMm), stock.slotRectMm({1, 3}));
    EXPECT_EQ(slotHolding(stock, placed[1]->posMm), stock.slotRectMm({2, 1}));

    // The expected button text ends with a space.
    EXPECT_EQ(form.cancelButton()->text(), "Cancel ");
    form.cancelButton()->click();
    EXPECT_FALSE(form.isVisible());
    // Cancel closes the window without showing any message.
    EXPECT_TRUE(show->prompter.shown().empty());

    // A new form on the same show also hides when its Close button is clicked.
    TRibbonForm again(show->dm, show->prompter);
    again.show();
    again.closeButton()->click();
    EXPECT_FALSE(again.isVisible());
}

TEST_F(Ribbons, TheWindowKeepsItsPlaceAndReadsTheClubName)
{
    open(planWith({}));
    const GenDefs settings = show->dm.settings();
    ASSERT_TRUE(settings.setClubName(L("Troy Rally Club")));
    // The stored position is top, left, height, width. {30, 40, 480, 570} therefore gives pos (40,
    // 30) and size 570 × 480.
    ASSERT_TRUE(settings.setWindowPosition(L("TRibbonForm"), {30, 40, 480, 570}));
    {
        TRibbonForm form(show->dm, show->prompter);
        EXPECT_EQ(form.clubName(), "Troy Rally Club");
        EXPECT_EQ(form.pos(), QPoint(40, 30));
        EXPECT_EQ(form.size(), QSize(570, 480));
        // Destroying the form at the end of the block writes the moved top and left back to the
        // settings.
        form.move(70, 60);
    }
    const WindowPosition kept = settings.windowPosition(L("TRibbonForm"));
    EXPECT_EQ(kept.top, 60);
    EXPECT_EQ(kept.left, 70);
}
