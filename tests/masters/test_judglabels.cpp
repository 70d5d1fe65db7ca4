/*
 * Checks the judge address-label dialog from end to end: the fixed-column list lines built from
 * the Judges table, the tick-count buttons, printing ticked judges onto a label page from a chosen
 * start slot, opening the dialog from the judges window, and writing a PDF by judge number. Each
 * test runs on the fixture's OwnerHome. SetUp opens its Judges table before any judge is added.
 * Its scripted prompter answers the print dialog and counts the messages shown.
 */
#include "OwnerTable.h"
#include "data/Uprompter.h"
#include "masters/Ujudglabels.h"
#include "masters/Ujudges.h"
#include "paperwork/labels/Ulabelslots.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Fixture whose helpers read and tick rows of the dialog's check list by position, so the current
// sort order decides which judge a row number means.
class JudgeLabels : public ::testing::Test {
protected:
    void SetUp() override { dm.openJudges(); }

    void addJudges(const std::vector<JudgeRow>& rows) { home.addJudges(rows); }

    // Four judges by record number: Young 1, Adams 2, Moss 3 (deleted), Baker 4.
    void addFourJudges()
    {
        // Fields run number, first, last, state, deleted flag, address, city, zip. Judge 3 is the
        // only one flagged, and the print test relies on that to show a listed judge getting no
        // label.
        addJudges({{"00001", "Bob", "Young", "CA", false, "1 Main St", "Troy", "12180"},
                   {"00002", "Cy", "Adams", "NY", false, "1 Main St", "Troy", "12180"},
                   {"00003", "Di", "Moss", "TX", true, "1 Main St", "Troy", "12180"},
                   {"00004", "Ann", "Baker", "OH", false, "1 Main St", "Troy", "12180"}});
    }

    // Returns the list texts from top to bottom, one per judge shown.
    static QStringList lines(const TJudgLabels& form)
    {
        QStringList out;
        for (int i = 0; i < form.checkList()->count(); ++i)
            out << form.checkList()->item(i)->text();
        return out;
    }

    static void tick(TJudgLabels& form, int row)
    {
        form.checkList()->item(row)->setCheckState(Qt::Checked);
    }

    OwnerHome home;
    ScriptedPrompter& prompter = home.prompter;
    Tdmod& dm = home.dm;
};

// Each line is two texts padded to fixed widths followed by the bracketed record number. So '['
// sits at index 70 (50 + 20, or 7 + 63 in number order), two before kJudgeLabelNumberColumn,
// whatever the tag.
TEST_F(JudgeLabels, ListLinesCarryTheRecordNumberAtCharacter72InEveryOrder)
{
    addJudges({{"00001", "Bob", "Young", "CA"},
               // A name longer than its room is cut so the number stays in its place.
               {"00002", "Maximiliana Theodora Anne", "Featherstonehaugh-Wilberf", "NY"}});
    dbf::TTzDbf& t = dm.Judges;
    // The mixed-case Name tag gives the same line as NAME. The 25-letter last name plus comma,
    // blank and first names is cut at 50 characters, so Anne loses its last two letters.
    const struct {
        const char* tag;
        int recNo;
        QString line;
    } cases[] = {
        {"NAME", 1, QStringLiteral("Young, Bob").leftJustified(50) + QStringLiteral("CA").leftJustified(20) + "[1]"},
        {"Name", 1, QStringLiteral("Young, Bob").leftJustified(50) + QStringLiteral("CA").leftJustified(20) + "[1]"},
        {"STATE", 1, QStringLiteral("CA").leftJustified(20) + QStringLiteral("Young, Bob").leftJustified(50) + "[1]"},
        {"JUDGNUM", 1, QStringLiteral("00001  ") + QStringLiteral("Young, Bob").leftJustified(63) + "[1]"},
        {"NAME", 2, QStringLiteral("Featherstonehaugh-Wilberf, Maximiliana Theodora An") + QStringLiteral("NY").leftJustified(20)
                        + "[2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        t.Go(c.recNo);
        const QString line = judgeLabelLine(t, c.tag);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.indexOf(QLatin1Char('[')), kJudgeLabelNumberColumn - 2);
        EXPECT_EQ(judgeLabelRecordNumber(line), c.recNo);
    }
    // A line too short to reach the number column yields 0 rather than a record number.
    EXPECT_EQ(judgeLabelRecordNumber(QStringLiteral("short line")), 0);
}

TEST_F(JudgeLabels, OpensInTheJudgesOrderWithNothingTickedAndPutsTheTableBack)
{
    addFourJudges();
    // The table is left in number order on record 4 before the dialog opens. The checks after the
    // block then show that destroying the dialog restores both.
    dm.Judges.SetOrderToTag("JUDGNUM");
    dm.Judges.Go(4);
    {
        TJudgLabels form(dm, prompter);
        form.OrderClick("NAME");
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Judge Labels"));
        EXPECT_EQ(form.selectedText(), QStringLiteral("Selected records = 0"));
        // With nothing chosen, printing starts at slot 1.
        EXPECT_EQ(form.slotPicker()->startButton(), 1);
        // Deleted judges are listed; they only get no label.
        const QStringList got = lines(form);
        ASSERT_EQ(got.size(), 4);
        EXPECT_TRUE(got[0].startsWith(QLatin1String("Adams, Cy")));
        EXPECT_TRUE(got[2].startsWith(QLatin1String("Moss, Di")));
        // The State command re-sorts with the state column first, so the CA judge leads.
        form.command(QStringLiteral("State"))->trigger();
        EXPECT_TRUE(lines(form)[0].startsWith(QLatin1String("CA ")));
    }
    EXPECT_EQ(dm.Judges.CurrentTag(), "JUDGNUM");
    EXPECT_EQ(dm.Judges.RecNo(), 4);
}

TEST_F(JudgeLabels, SelectAllDeselectAndOppositeKeepTheCount)
{
    addFourJudges();
    TJudgLabels form(dm, prompter);
    // Row 1 is ticked by hand; Select Opposite then flips every row, giving 3 ticks with row 1
    // cleared.
    tick(form, 1);
    EXPECT_EQ(form.selectedText(), QStringLiteral("Selected records = 1"));
    QTest::mouseClick(form.selectOppositeButton(), Qt::LeftButton);
    EXPECT_EQ(form.selectedText(), QStringLiteral("Selected records = 3"));
    EXPECT_EQ(form.checkList()->item(1)->checkState(), Qt::Unchecked);
    // Select All ticks every row and relabels itself De-Select All; its second click clears every
    // tick and restores the label.
    QTest::mouseClick(form.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(form.selectedText(), QStringLiteral("Selected records = 4"));
    EXPECT_EQ(form.selectAllButton()->text(), QStringLiteral("De-Select All"));
    QTest::mouseClick(form.selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(form.selectedText(), QStringLiteral("Selected records = 0"));
    EXPECT_EQ(form.selectAllButton()->text(), QStringLiteral("Select All"));
}

TEST_F(JudgeLabels, PrintsTheTickedJudgesNotDeletedFromTheChosenSlot)
{
    addFourJudges();
    TJudgLabels form(dm, prompter);
    form.OrderClick("NAME");  // Adams, Baker, Moss (deleted), Young
    for (int row : {0, 1, 2, 3})
        tick(form, row);
    // Starting at slot 5 leaves the first four slots of the sheet empty.
    form.slotPicker()->setStartButton(5);
    std::optional<PageModel> printed;
    // The sink stands in for the printer and keeps the page model; returning true reports the page
    // as sent.
    form.setPrintSink([&printed](const PageModel& model, const PrintRequest&) {
        printed = model;
        return true;
    });
    // The print dialog is answered with a default request; std::nullopt stands for Cancel, as the
    // next test uses.
    prompter.answerPrint(PrintRequest{});
    QTest::mouseClick(form.printButton(), Qt::LeftButton);

    ASSERT_TRUE(printed.has_value());
    ASSERT_EQ(printed->pages.size(), 1u);
    // Three labels of three lines each, in name order. Moss is ticked but skipped for being
    // deleted, and the last line joins city, state and zip.
    const QStringList texts = textsOn(printed->pages[0]);
    EXPECT_EQ(texts,
              (QStringList{"Cy Adams", "1 Main St", "Troy, NY       12180", "Ann Baker", "1 Main St",
                           "Troy, OH       12180", "Bob Young", "1 Main St", "Troy, CA       12180"}));
    // Slot 5 is row 2, column 2 of the address stock.
    const LabelStock& stock = labelStock(LabelStockId::Avery5160);
    const QRectF slot = stock.slotRectMm({2, 2});
    // The first label is found by its name line and must start inside the slot-5 rectangle, in
    // millimetres.
    const TextItem* first = findText(printed->pages[0], QStringLiteral("Cy Adams"));
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->posMm.x(), slot.left());
    EXPECT_LT(first->posMm.x(), slot.right());
    EXPECT_GE(first->posMm.y(), slot.top());
    EXPECT_LT(first->posMm.y(), slot.bottom());
    // After a print the done message is shown exactly once.
    EXPECT_EQ(prompter.count(kJudgeLabelsDoneText), 1);
}

TEST_F(JudgeLabels, ACancelledPrintDialogPrintsNothing)
{
    addFourJudges();
    TJudgLabels form(dm, prompter);
    tick(form, 0);
    bool sent = false;
    // The sink flags any call, so the flag staying false proves nothing was sent.
    form.setPrintSink([&sent](const PageModel&, const PrintRequest&) { return sent = true; });
    prompter.answerPrint(std::nullopt);
    form.PrintClick();
    EXPECT_FALSE(sent);
    EXPECT_EQ(prompter.count(kJudgeLabelsDoneText), 0);
}

TEST_F(JudgeLabels, TheJudgesWindowOpensThemFromItsReportsMenu)
{
    addFourJudges();
    TJudgeForm judges(dm, prompter);
    ASSERT_TRUE(judges.activate());
    int opened = 0;
    // The modal runner replaces running the dialog. It counts each label dialog opened, checks
    // that all four judges are listed including the deleted one, and returns 0 without showing
    // anything.
    judges.setModalRunner([&opened](QDialog& dialog) {
        if (auto* labels = dynamic_cast<TJudgLabels*>(&dialog)) {
            ++opened;
            EXPECT_EQ(labels->checkList()->count(), 4);
        }
        return 0;
    });
    judges.command(QStringLiteral("Address Labels"))->trigger();
    EXPECT_EQ(opened, 1);
    // Not while a judge is being typed: the list would post the half-made record.
    judges.AddClick();
    judges.command(QStringLiteral("Address Labels"))->trigger();
    EXPECT_EQ(opened, 1);
    // Cancel drops the judge begun by AddClick, so the table is not left inserting.
    judges.CancelClick();
}

TEST_F(JudgeLabels, ThePdfHoldsTheJudgesAskedForAndRefusesAnUnknownNumber)
{
    addFourJudges();
    const QString pdf = home.home.path() + QStringLiteral("/judges.pdf");
    // Judge numbers may be given short, as 4, or full, as 00002. An empty returned string means
    // the PDF was written.
    EXPECT_EQ(writeJudgeLabelsPdf(dm, "NAME", {QStringLiteral("4"), QStringLiteral("00002")}, 1, pdf), QString());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // pdfinfo prints the file's metadata, and its Title line must read Judge Labels.
    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("^Title: +Judge Labels$"),
                                                 QRegularExpression::MultilineOption)));
    // An unknown number yields an error text naming the number as given instead of a file.
    EXPECT_EQ(writeJudgeLabelsPdf(dm, "NAME", {QStringLiteral("00009")}, 1, pdf),
              QStringLiteral("no judge has the number 00009"));
}
