/*
 * Tests the print preview dialog: where it opens, its paging buttons, zoom, and the print and
 * save-as-PDF actions. The fixture builds a three-page model and replaces the printer with a print
 * sink that records each job. The form's questions are answered by a scripted prompter, so each
 * test queues its answers before clicking and then checks what was shown and printed. Settings
 * live in a temporary home, which is how a remembered save folder passes from one preview to a
 * later one.
 */
#include "PdfWords.h"
#include "ScriptedPrompter.h"
#include "TempDocuments.h"
#include "TempHome.h"
#include "paperwork/print/Upreview.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each page gets a distinct word, so a saved PDF shows the page order, plus a thin filled bar.
PageModel threePages()
{
    PageModel model;
    for (int i = 1; i <= 3; ++i) {
        Page& page = model.addPage();
        page.addText({10, 10}, QStringLiteral("Page%1").arg(i), QStringLiteral("Arial"), 14);
        page.addRect(QRectF(0, 20, 203.2, 0.5), 0, true);
    }
    return model;
}

// Finds a push button by its exact caption, mnemonic ampersand included, or returns null.
QPushButton* button(const QWidget& form, const QString& text)
{
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink takes the printer's place: it records the page count and the request and
        // reports success, so nothing is printed.
        form.setPrintSink([this](const PageModel& model, const PrintRequest& request) {
            printed.push_back({model.pageCount(), request});
            return true;
        });
        // Shown before each test, so the window state and the scroll area's sizes are real when
        // checked.
        form.show();
    }

    struct Job {
        int modelPages;
        PrintRequest request;
    };
    // The form is built from these members, and members are initialised in declaration order, so
    // they must stay above it.
    TempHome home;
    const TempDocuments documents;
    ScriptedPrompter prompter;
    // The last argument becomes the window title, the print prompt's text and the proposed PDF
    // name.
    TPreviewForm form{threePages(), prompter, home.settings(), QStringLiteral("Judge's Book")};
    std::vector<Job> printed;
};

}  // namespace

// Where no window manager maximises it, the preview still lies on the screen whole: its normal
// place fills the screen inside a frame.
TEST(PreviewPlace, ANewPreviewFillsTheScreenInsideItsFrame)
{
    TempHome home;
    ScriptedPrompter prompter;
    TPreviewForm form{PageModel{}, prompter, home.settings(), QStringLiteral("Judging Schedule")};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's corner at the screen's, the inside leaving room for a title bar and borders.
    EXPECT_EQ(form.pos(), screen.topLeft());
    EXPECT_LE(form.height() + 30, screen.height());
    EXPECT_LT(form.width(), screen.width());
    // With integer maths, an available height of 1040 pixels needs a form taller than 936.
    EXPECT_GT(form.height(), screen.height() * 9 / 10);
}

TEST_F(Preview, OpensMaximisedOnTheFirstPageAtPageWidth)
{
    EXPECT_TRUE(form.isModal());
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Judge's Book"));
    EXPECT_EQ(form.pageCount(), 3);
    EXPECT_EQ(form.currentPage(), 0);
    EXPECT_EQ(form.pageText(), QStringLiteral("Page 1 of 3"));
    EXPECT_TRUE(form.fitsWidth());

    auto* scroll = form.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int sheetWidth = scroll->widget()->width();
    const int room = scroll->viewport()->width();
    EXPECT_LE(sheetWidth, room) << "no sideways scrolling at page width";
    // The sheet may fall short of the viewport by at most two scroll bar widths and 20 pixels, so
    // page width nearly fills the room.
    EXPECT_GT(sheetWidth, room - 2 * scroll->verticalScrollBar()->sizeHint().width() - 20);
}

TEST_F(Preview, StepsThroughThePagesAndStopsAtTheEnds)
{
    QPushButton* first = button(form, QStringLiteral("|<"));
    QPushButton* prior = button(form, QStringLiteral("<"));
    QPushButton* next = button(form, QStringLiteral(">"));
    QPushButton* last = button(form, QStringLiteral(">|"));
    ASSERT_TRUE(first && prior && next && last);
    // On the first page the two backward buttons start disabled.
    EXPECT_FALSE(prior->isEnabled());
    EXPECT_FALSE(first->isEnabled());

    next->click();
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_TRUE(prior->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    last->click();
    EXPECT_EQ(form.currentPage(), 2);
    EXPECT_EQ(form.pageText(), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    // Calling the slot directly, past the disabled button, checks that the form itself stops at
    // the last page.
    form.NextButtonClick();
    EXPECT_EQ(form.currentPage(), 2) << "stays on the last page";
    prior->click();
    EXPECT_EQ(form.currentPage(), 1);
    first->click();
    EXPECT_EQ(form.currentPage(), 0);
    // A negative index is held at the first page rather than wrapping round.
    form.showPage(-4);
    EXPECT_EQ(form.currentPage(), 0);
}

TEST_F(Preview, ZoomsInAndOutAndBackToPageWidth)
{
    const double fitted = form.zoom();
    auto* scroll = form.findChild<QScrollArea*>();
    const int fittedWidth = scroll->widget()->width();

    button(form, QStringLiteral("Zoom &In"))->click();
    EXPECT_FALSE(form.fitsWidth());
    // Each zoom step multiplies or divides by 1.25: one in and two out give fitted × 1.25 / 1.25 /
    // 1.25 = fitted / 1.25.
    EXPECT_NEAR(form.zoom(), fitted * 1.25, 1e-9);
    EXPECT_GT(scroll->widget()->width(), fittedWidth);
    button(form, QStringLiteral("Zoom &Out"))->click();
    button(form, QStringLiteral("Zoom &Out"))->click();
    EXPECT_NEAR(form.zoom(), fitted / 1.25, 1e-9);
    EXPECT_LT(scroll->widget()->width(), fittedWidth);
    for (int i = 0; i < 40; ++i)
        form.zoomOut();
    EXPECT_GT(form.zoom(), 0.0) << "never shrinks to nothing";
    button(form, QStringLiteral("Page &Width"))->click();
    EXPECT_TRUE(form.fitsWidth());
    // Page width brings back exactly the fitted zoom, not an approximation built up from steps.
    EXPECT_DOUBLE_EQ(form.zoom(), fitted);
}

TEST_F(Preview, PrintCancelledPrintsNothing)
{
    // nullopt stands for the user cancelling the print dialog.
    prompter.answerPrint(std::nullopt);
    button(form, QStringLiteral("&Print"))->click();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(prompter.allAnswersUsed());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Print);
    // The print prompt carries the title as its text.
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Judge's Book"));
}

TEST_F(Preview, PrintSendsTheWholeModelWithTheChoicesMade)
{
    PrintRequest chosen;
    chosen.printerName = QStringLiteral("Ring 2 LaserJet");
    chosen.copies = 2;
    chosen.fromPage = 2;
    chosen.toPage = 3;
    prompter.answerPrint(chosen);
    // Moving to the second page first shows that the page on screen does not narrow the job.
    form.NextButtonClick();
    button(form, QStringLiteral("&Print"))->click();

    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].modelPages, 3) << "the range is the printer's business, not the page shown";
    EXPECT_EQ(printed[0].request.title, QStringLiteral("Judge's Book"));
    // pages was not set in the chosen request, so the form fills it in with the model's page
    // count.
    EXPECT_EQ(printed[0].request.pages, 3);
    EXPECT_EQ(printed[0].request.printerName, QStringLiteral("Ring 2 LaserJet"));
    EXPECT_EQ(printed[0].request.copies, 2);
    EXPECT_EQ(printed[0].request.fromPage, 2);
    EXPECT_EQ(printed[0].request.toPage, 3);
}

TEST_F(Preview, AFailedPrintIsReported)
{
    form.setPrintSink([](const PageModel&, const PrintRequest&) { return false; });
    prompter.answerPrint(PrintRequest{});
    form.PrintButtonClick();
    // count gives how many times that message went through the prompter.
    EXPECT_EQ(prompter.count(QStringLiteral("The pages could not be printed.")), 1);
}

TEST_F(Preview, SaveAsPdfWritesEveryPage)
{
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdfinfo is needed (package poppler-utils)";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    prompter.answerSaveFile(path);
    // Saving writes the file directly; the print sink stays unused, as checked at the end.
    button(form, QStringLiteral("Save as P&DF"))->click();

    // The file request asks for the pdf extension and proposes the title plus .pdf.
    EXPECT_EQ(prompter.lastFileRequest().defaultExtension, QStringLiteral("pdf"));
    EXPECT_EQ(prompter.lastFileRequest().proposedName, QStringLiteral("Judge's Book.pdf"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")).toInt(), 3);
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Judge's Book"));
    QStringList texts;
    for (const PdfWord& w : pdfWords(path))
        texts << w.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Page1"), QStringLiteral("Page2"), QStringLiteral("Page3")}));
    EXPECT_TRUE(printed.empty());
}

// Save as PDF starts in the documents folder, then wherever the last file was saved, in this
// preview or a later one; the saved file is confirmed in the status bar with its path.
TEST_F(Preview, SaveAsPdfStartsInTheDocumentsThenWhereTheLastFileWentAndSaysWhere)
{
    EXPECT_EQ(form.statusText(), QString());
    prompter.answerSaveFile(QStringLiteral("/nonexistent-folder/x.pdf"));
    // This folder does not exist, so the write fails.
    form.SaveButtonClick();
    EXPECT_EQ(prompter.lastFileRequest().folder, documents.path());
    EXPECT_EQ(form.statusText(), QString()) << "a file not written is not confirmed";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    prompter.answerSaveFile(path);
    form.SaveButtonClick();
    EXPECT_EQ(prompter.lastFileRequest().folder, documents.path()) << "nor is its folder remembered";
    ASSERT_TRUE(QFileInfo::exists(path));
    // The confirmation shows the path with the platform's native separators.
    EXPECT_EQ(form.statusText(), QStringLiteral("Saved as ") + QDir::toNativeSeparators(path));

    // A second preview sharing the same settings starts where the last successful save went.
    TPreviewForm later(threePages(), prompter, home.settings(), QStringLiteral("Class Counts"));
    prompter.answerSaveFile(std::nullopt);
    later.SaveButtonClick();
    // The remembered folder is compared in its absolute form.
    EXPECT_EQ(prompter.lastFileRequest().folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(prompter.lastFileRequest().proposedName, QStringLiteral("Class Counts.pdf"));
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(Preview, SaveCancelledWritesNothing)
{
    prompter.answerSaveFile(std::nullopt);
    form.SaveButtonClick();
    EXPECT_TRUE(prompter.allAnswersUsed());
    // The only prompt shown is the save request itself.
    EXPECT_EQ(prompter.shown().size(), 1u) << "no error follows a cancel";
}

TEST_F(Preview, SaveToAnUnwritablePlaceIsReported)
{
    prompter.answerSaveFile(QStringLiteral("/nonexistent-folder/x.pdf"));
    form.SaveButtonClick();
    // The failure message names the path as it was answered.
    EXPECT_EQ(prompter.count(QStringLiteral("The file /nonexistent-folder/x.pdf could not be written.")), 1);
}
