/*
 * Tests score-label rows, label layout, the label window and PDF output, each against a
 * ShowFixture seeded from a ShowPlan. buildScoreLabelRows fills the work table vScoreLabs from the
 * chosen class keys. printScoreLabels and writeScoreLabelsPdf then lay those rows onto label
 * sheets. TScoreLabels2 runs the same steps through its GetData, Print and Return buttons, with a
 * prompter that counts messages and answers the print dialog. The window tests tick a class and
 * press GetData before Print.
 */
#include "paperwork/labels/Uscorelab.h"

#include "DrawnText.h"
#include "PdfWords.h"
#include "ShowFixture.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

QString L(const char* text)
{
    return QString::fromLatin1(text);
}

// Every plan has one judge, 00001, assigned to class L1R1, so labels for that class can show a
// judge's name.
ShowPlan planOf(std::vector<EntrySpec> entries)
{
    ShowPlan plan;
    plan.entries = std::move(entries);
    plan.judges = {{L("00001"), L("Jane"), L("Judge")}};
    plan.assignments = {{1, L("L1R1"), L("00001")}};
    return plan;
}

// The rows of the work table in print order: team number and class text.
QStringList labelsOf(Tdmod& dm)
{
    QStringList out;
    dbf::TTzDbf& t = dm.vScoreLabs;
    t.SetOrderToTag("report");
    for (t.First(); !t.Eof() && t.RecNo() > 0; t.Next()) {
        auto text = [&](const char* field) { return QString::fromStdString(t.AsString(field)).trimmed(); };
        // Each row becomes the team number, a space and the class text built from lkey, division
        // and run, for example "102 Level 1 - A  Run - 1".
        out << text("armband") + L(" ") + scoreLabelClassText(text("lkey"), text("division"), text("run"));
    }
    return out;
}

// The short-name flag decides whether breeds print by their short name; it defaults to true.
ScoreLabelChoice dayOne(QStringList keys, bool shortBreeds = true)
{
    ScoreLabelChoice choice;
    choice.classKeys = std::move(keys);
    choice.shortBreedNames = shortBreeds;
    return choice;
}

// Print answers for the window's print dialog and the jobs it sends.
struct Printed {
    std::vector<PageModel> jobs;
    auto sink()
    {
        return [this](const PageModel& model, const PrintRequest&) {
            jobs.push_back(model);
            return true;
        };
    }
};

// One copy to a printer named Labels, given to the prompter as its answer to the print dialog.
PrintRequest printer()
{
    PrintRequest chosen;
    chosen.printerName = L("Labels");
    chosen.copies = 1;
    return chosen;
}

// Team numbers run from 101 upward, all in class D1L1AR1; for example n = 3 gives 101, 102 and
// 103.
std::vector<EntrySpec> many(int n)
{
    std::vector<EntrySpec> out;
    for (int i = 0; i < n; ++i)
        out.push_back(entry(QString::number(101 + i), QStringLiteral("Own%1").arg(i), {L("D1L1AR1")}));
    return out;
}

}  // namespace

TEST(ScoreLabels, ARunPrintsBothDivisionsTogetherInTeamOrderEachWithItsOwnDivision)
{
    ShowFixture f(planOf({entry(L("105"), L("Baker"), {L("D1L1BR1")}), entry(L("102"), L("Adams"), {L("D1L1AR1")}),
                          entry(L("7"), L("Young"), {L("D1J1R2")}), entry(L("110"), L("Pup"), {L("D1LPR1")}),
                          entry(L("111"), L("Other"), {L("D1L1AR2")})}));
    // Key L1R1 takes both divisions A and B of run 1, so 102 and 105 both appear. Entry 111 is in
    // run 2, which is not chosen, so 4 rows remain.
    EXPECT_EQ(buildScoreLabelRows(f.dm, dayOne({L("L1R1"), L("LPR1"), L("J1R2")})), 4);
    // Junior codes sort before the levels, Puppy after Level 1; the run not ticked stays out.
    EXPECT_EQ(labelsOf(f.dm), (QStringList{L("7 JR Novice - Run - 2"), L("102 Level 1 - A  Run - 1"),
                                           L("105 Level 1 - B  Run - 1"), L("110 Level Puppy - Run - 1")}));
}

TEST(ScoreLabels, BadTeamNumbersAreToldOncePerEntryAndLeftOut)
{
    EntrySpec gone = entry(L("104"), L("Gone"), {L("D1L1AR1")});
    gone.deleted = true;
    // Entry 101 sits in both divisions of one run, the blank team number is the second record, and
    // the deleted entry is dropped with no message. Only one row survives.
    ShowFixture f(planOf({entry(L("101"), L("Adams"), {L("D1L1AR1"), L("D1L1BR1")}),  // twice in one run
                          entry(L(""), L("Blank"), {L("D1L1AR1")}), gone}));
    EXPECT_EQ(buildScoreLabelRows(f.dm, dayOne({L("L1R1")})), 1);
    EXPECT_EQ(labelsOf(f.dm), (QStringList{L("101 Level 1 - A  Run - 1")}));
    EXPECT_EQ(f.prompter.count(L("Your database contains a Duplicate Team # of [101  ] for Day # 1 Rec # 1\r\n\r\nThere "
                                 "will be only one listing in this report")),
              1);
    EXPECT_EQ(f.prompter.count(L("Your database is Missing a Team # for:\r\n\r\n       Day # 1 - Rec # 2\r\n\r\nThere will be "
                                 "NO listing in this report")),
              1);
    // Exactly two messages are shown: one for each bad entry and none for the deleted one.
    EXPECT_EQ(f.prompter.shown().size(), 2u);
}

TEST(ScoreLabels, TheLabelShowsItsFourLinesInsideTheLabel)
{
    std::vector<EntrySpec> entries{entry(L("102"), L("Adams"), {L("D1L1BR1")}), entry(L("103"), L("Baker"), {L("D1L1AR1")})};
    entries[0].breed = L("Shetland Sheepdog");
    entries[0].callname = L("Skye");
    entries[0].height = L("12");
    entries[1].breed = L("Unlisted Hound");
    ShowFixture f(planOf(entries));
    // Only Shetland Sheepdog gets a short name. Unlisted Hound has no Breeds row, so it prints in
    // full either way.
    f.dm.openBreeds();
    f.dm.Breeds.Append();
    f.dm.Breeds.SetString("breed_name", "Shetland Sheepdog");
    f.dm.Breeds.SetString("short_name", "Sheltie");
    f.dm.Breeds.Post();

    struct Case {
        bool shortBreeds;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{true, "Sheltie", "Unlisted Hound"}, Case{false, "Shetland Sheepdog", "Unlisted Hound"}}) {
        buildScoreLabelRows(f.dm, dayOne({L("L1R1")}, c.shortBreeds));
        LabelSheet sheet;
        const LabelRun run = printScoreLabels(f.dm, 1, L("Rally Club of Troy"), sheet);
        ASSERT_EQ(run.model.pageCount(), 1);
        const Page& page = run.model.pages[0];
        EXPECT_NE(findText(page, L(c.first)), nullptr) << c.first;
        EXPECT_NE(findText(page, L(c.second)), nullptr) << c.second;
        for (const char* text : {"03/15/2008", "R-01-00001", "102", "Judge:", "12", "Jane Judge", "Level 1 - B  Run - 1",
                                 "Skye", "Rally Club of Troy", "Level 1 - A  Run - 1"})
            EXPECT_EQ(findTexts(page, L(text)).size() >= 1, true) << text;
        // The team number is bold and right-aligned, anchored 64.3 mm from the left edge of slot
        // {1, 1}.
        const TextItem* team = findText(page, L("102"));
        ASSERT_NE(team, nullptr);
        EXPECT_TRUE(team->bold);
        EXPECT_EQ(team->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        const LabelStock& stock = labelStock(LabelStockId::Avery5160);
        const QRectF first = stock.slotRectMm({1, 1});
        EXPECT_NEAR(team->posMm.x(), first.left() + 64.3, 1e-6);
        // Every item on the page must be text, and each must stay inside the slot that holds its
        // position, with zero tolerance.
        for (const PageItem& item : page.items) {
            const auto* text = std::get_if<TextItem>(&item);
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(staysOnLabel(*text, slotHolding(stock, text->posMm), 0)) << text->text.toStdString();
        }
    }
}

TEST(ScoreLabelWindow, GetDataCountsTheSheetsAndReturnToClassesGoesBackInOnePress)
{
    struct Case {
        int entries;
        const char* sheets;
        const char* lastSheet;
    };
    // A sheet holds 30 labels here. With 30 entries the sheet is filled exactly, so there is no
    // last-sheet line, and 31 entries need a second sheet holding 1 label.
    for (const Case& c : {Case{7, "You will need  1 sheet of labels", "The last sheet will use 7 labels"},
                          Case{30, "You will need  1 sheet of labels", ""},
                          Case{31, "You will need  2 sheets of labels", "The last sheet will use 1 label"}}) {
        ShowFixture f(planOf(many(c.entries)));
        Printed printed;
        TScoreLabels2 form(f.dm, f.prompter);
        form.setPrintSink(printed.sink());
        EXPECT_TRUE(form.shortButton()->isChecked()) << "short breed names when the window opens";
        EXPECT_EQ(form.ticks()->tabs()->tabText(0), L("Day 1 Saturday  03/15/2008"));

        // With nothing ticked, GetData only warns and stays on the class list.
        form.GetDataClick();
        EXPECT_EQ(f.prompter.count(L("No Classes have been selected")), 1);
        EXPECT_FALSE(form.showingSheet());

        form.ticks()->setTicked(0, true);
        form.GetDataClick();
        ASSERT_TRUE(form.showingSheet());
        EXPECT_EQ(form.recordsText(), QStringLiteral("Your Database contains  %1  unique Records").arg(c.entries));
        EXPECT_EQ(form.sheetsText(), L(c.sheets));
        EXPECT_EQ(form.lastSheetText(), L(c.lastSheet));
        EXPECT_EQ(form.returnButton()->text(), L("Cancel"));

        // Starting at label 29 leaves two slots on the first sheet, so even 7 entries spill onto a
        // second page.
        form.slotPicker()->setStartButton(29);
        f.prompter.answerPrint(printer());
        form.PrintClick();
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(printed.jobs[0].pageCount(), 2) << "from label 29 the run goes on to a second sheet";
        EXPECT_EQ(f.prompter.count(L("All Done!")), 1);
        EXPECT_EQ(form.returnButton()->text(), L("Return To Classes"));

        // After printing, the same button goes back to the class list and clears every tick.
        form.ReturnClick();
        EXPECT_FALSE(form.showingSheet());
        EXPECT_TRUE(form.ticks()->tickedKeys().isEmpty());
        EXPECT_EQ(form.ticks()->countLabel()->text(), L("Selected records = 0"));
    }
}

TEST(ScoreLabelWindow, AbortWhilePrintingStopsTheRunAndSaysSo)
{
    ShowFixture f(planOf(many(12)));
    Printed printed;
    TScoreLabels2 form(f.dm, f.prompter);
    form.setPrintSink(printed.sink());
    form.ticks()->setTicked(0, true);
    form.GetDataClick();
    // The hook runs after each label with the count done so far, and pressing the button at 7
    // stops the run.
    form.setBetweenLabels([&](int done) {
        if (done == 7) {
            EXPECT_EQ(form.returnButton()->text(), L("Abort Printing"));
            form.ReturnClick();
        }
    });
    f.prompter.answerPrint(printer());
    form.PrintClick();
    ASSERT_EQ(printed.jobs.size(), 1u);
    // Only the first 7 labels reach the job, at 10 text items per label.
    EXPECT_EQ(count<TextItem>(printed.jobs[0].pages[0]), 7 * 10);
    EXPECT_EQ(f.prompter.count(L("Printing aborted")), 1);
    EXPECT_TRUE(form.showingSheet()) << "the abort press does not also leave the sheet view";
}

TEST(ScoreLabelWindow, AShowWithoutEntriesIsRefusedAndTheWindowCloses)
{
    // A plan with no entries: GetData reports this and hides the window.
    ShowFixture f(planOf({}));
    TScoreLabels2 form(f.dm, f.prompter);
    form.show();
    form.ticks()->setTicked(0, true);
    form.GetDataClick();
    EXPECT_EQ(f.prompter.count(L("There are no Entries!\r\nAborting")), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(ScoreLabels, ThePdfCarriesTheLabels)
{
    // The test fails, rather than being skipped, when the poppler tools are missing.
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    std::vector<EntrySpec> entries = many(2);
    // Shell-like characters in the call name must reach the PDF as plain text.
    entries[0].callname = L("Tom & \"Jerry\" $(rm)");
    ShowFixture f(planOf(entries));
    const QString pdf = QDir(f.home.path()).filePath(L("labels.pdf"));
    ScoreLabelChoice choice = dayOne({L("L1R1")});
    // Starting at label 2 puts team 101 in slot {1, 2}, so its word must fall between that slot's
    // left and right edges.
    choice.startButton = 2;
    // An empty string means the write succeeded. A path into a missing folder returns error text
    // instead.
    EXPECT_EQ(writeScoreLabelsPdf(f.dm, choice, pdf), QString());
    const auto words = pdfWords(pdf);
    auto find = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const PdfWord* team = find(L("101"));
    ASSERT_NE(team, nullptr);
    const QRectF second = labelStock(LabelStockId::Avery5160).slotRectMm({1, 2});
    EXPECT_GT(team->xMin, second.left());
    EXPECT_LT(team->xMax, second.right());
    EXPECT_NE(find(L("$(rm)")), nullptr);
    EXPECT_EQ(pdfInfo(pdf, L("Title")), L("Score Sheet Labels"));
    EXPECT_EQ(writeScoreLabelsPdf(f.dm, choice, QDir(f.home.path()).filePath(L("no/such/folder/x.pdf"))).isEmpty(), false);
}
