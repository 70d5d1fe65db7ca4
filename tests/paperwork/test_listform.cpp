/*
 * Tests the list window, TListForm, and the conversion between a Listing and a QTextDocument. Each
 * fixture test builds a window from ListFormOptions and the buildBreeds composer, then scripts the
 * file and print dialogs through ScriptedPrompter. Saved bytes are compared with writeRtf or
 * writePlainText of a Listing composed separately by expectedListing. The home settings are shared
 * by every window a test builds, which is how a later window learns where an earlier one saved.
 * Print tests swap the printer for a sink and the modal loop for a runner, so page models can be
 * inspected directly.
 */
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Urtfwrite.h"
#include "paperwork/print/Upreview.h"
#include "ScriptedPrompter.h"
#include "TempDocuments.h"
#include "TempHome.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Composes the two-record breeds listing behind every test here; the records carry non-ASCII
// letters, braces, a backslash and a dash, and the family changes between them, so the writers and
// the round trip meet characters RTF escapes and a mid-listing font change.
void buildBreeds(Listing& l)
{
    l.beginListing(QStringLiteral("Breeds Entered"), 14);
    l.addColumnHeader(10, {144}, {QStringLiteral("Breed"), QStringLiteral("Count")});
    l.beginBody();
    l.addRecord({QStringLiteral("Zo\u00eb's {Beagle}"), QStringLiteral("3")}, {20, 3});
    // The first record keeps the family beginListing set; only the second is in Courier New.
    l.setFamily(kCourierNew);
    l.addRecord({QStringLiteral("C:\\dogs \u2013 \u20ac \u03a9"), QStringLiteral("12")}, {20, 3});
}

Listing expectedListing(const QString& title)
{
    // The title is assigned before buildBreeds runs; tests pass the window's print title where
    // saved RTF is compared, and an empty title where only lines or plain text are compared.
    Listing l;
    l.title = title;
    buildBreeds(l);
    return l;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unopenable file yields an empty array, so a missing file fails the byte comparison
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ListFormTest : public ::testing::Test {
protected:
    // Rich windows leave filter and extension unset, yet the Save As test expects the RTF ones;
    // plain windows are given the text-file filter and "txt".
    ListFormOptions options(bool rich)
    {
        ListFormOptions o;
        o.caption = QStringLiteral("Breeds Entered List");
        o.printTitle = QStringLiteral("Breeds Entered");
        o.richText = rich;
        if (!rich) {
            o.filter = QStringLiteral("Text files (*.txt)|*.txt");
            o.defaultExtension = QStringLiteral("txt");
        }
        return o;
    }

    // Saved files go under dir; documents is the folder the first Save As of a test is expected to
    // open in.
    QTemporaryDir dir;
    TempHome home;
    const TempDocuments documents;
    ScriptedPrompter prompter;
};

}  // namespace

// Showing a listing and reading it back must give identical lines, keepWithNext included, and the
// document's plain text must equal plainText().
TEST(ListDocument, ShowAndReadBackKeepEveryAttribute)
{
    Listing built = expectedListing(QStringLiteral("T"));
    // Guards the index written next.
    ASSERT_GT(built.lines.size(), 2u);
    built.lines[1].keepWithNext = true;  // kept with its next line, also through the area
    QTextDocument document;
    // The same dpi is used to show and to read back, so any scaling on the way in must be undone
    // exactly on the way out, at 96 and at 120.
    for (double dpi : {96.0, 120.0}) {
        showListing(built, document, dpi);
        const Listing back = listingFromDocument(document, dpi, QStringLiteral("T"));
        EXPECT_EQ(back.lines, built.lines) << dpi;
        EXPECT_EQ(document.toPlainText(), built.plainText());
    }
    // The same document is reused, so showing an empty listing must also clear what the loop left
    // there.
    showListing(Listing{}, document, 96);
    EXPECT_TRUE(listingFromDocument(document, 96, {}).lines.empty());
}

// Save As through the menu command must prompt with title "Save As" and the RTF filter and
// extension, and write bytes equal to writeRtf of the listing titled with the print title.
TEST_F(ListFormTest, SavesRtfFromOurWriter)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    form.build();
    const QString path = dir.filePath(QStringLiteral("breeds.rtf"));
    prompter.answerSaveFile(path);
    form.command(QStringLiteral("Save As"))->trigger();
    EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Save As"));
    EXPECT_EQ(prompter.lastFileRequest().filter, QStringLiteral("Text files (*.rtf)|*.rtf"));
    EXPECT_EQ(prompter.lastFileRequest().defaultExtension, QStringLiteral("rtf"));
    EXPECT_EQ(readAll(path), writeRtf(expectedListing(QStringLiteral("Breeds Entered"))));
    // Confirms the command took the scripted answer rather than leaving it queued.
    EXPECT_TRUE(prompter.allAnswersUsed());
}

// Text typed into the area is what gets saved, so Save As reads the area rather than the composed
// listing.
TEST_F(ListFormTest, SavesEditsMadeInTheTextArea)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    form.build();
    QTextCursor cursor(form.textArea()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" added"));
    const QString path = dir.filePath(QStringLiteral("edited.rtf"));
    prompter.answerSaveFile(path);
    form.SaveAsClick();
    Listing expected = expectedListing(QStringLiteral("Breeds Entered"));
    // The appended words join the last line's text; its font, size and tab stops are expected
    // unchanged.
    expected.lines.back().text += QStringLiteral(" added");
    EXPECT_EQ(readAll(path), writeRtf(expected));
}

TEST_F(ListFormTest, PlainWindowSavesTextAndCancelWritesNothing)
{
    TListForm form(options(false), buildBreeds, prompter, home.settings());
    form.build();
    // A cancelled dialog (nullopt) must write nothing into dir.
    prompter.answerSaveFile(std::nullopt);
    form.SaveAsClick();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath(QStringLiteral("breeds.txt"));
    prompter.answerSaveFile(path);
    form.SaveAsClick();
    // The plain window writes writePlainText output for the same lines.
    EXPECT_EQ(readAll(path), writePlainText(expectedListing({})));
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(ListFormTest, SaveToAnUnwritablePlaceIsReported)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    form.build();
    // The missing subfolder is not created, so the write fails.
    const QString path = dir.filePath(QStringLiteral("missing/breeds.rtf"));
    prompter.answerSaveFile(path);
    form.SaveAsClick();
    // The failure is reported exactly once, naming the path.
    EXPECT_EQ(prompter.count(QStringLiteral("The file %1 could not be written.").arg(path)), 1);
}

// Save As starts in the documents folder, then wherever the last file was saved, in this
// window or another; a saved file is confirmed in the status bar with its path.
TEST_F(ListFormTest, SaveAsStartsInTheDocumentsThenWhereTheLastFileWentAndSaysWhere)
{
    TListForm form(options(false), buildBreeds, prompter, home.settings());
    form.build();
    EXPECT_EQ(form.statusText(), QString());

    // Cancelled, or not written: nothing said and nothing remembered.
    prompter.answerSaveFile(std::nullopt);
    form.SaveAsClick();
    // The first request opens in the documents folder.
    EXPECT_EQ(prompter.lastFileRequest().folder, documents.path());
    prompter.answerSaveFile(dir.filePath(QStringLiteral("missing/breeds.txt")));
    form.SaveAsClick();
    // A failed write puts nothing in the status bar.
    EXPECT_EQ(form.statusText(), QString());

    const QString path = dir.filePath(QStringLiteral("breeds.txt"));
    prompter.answerSaveFile(path);
    form.SaveAsClick();
    // Still the documents folder: neither the cancel nor the failed write changed the remembered
    // folder.
    EXPECT_EQ(prompter.lastFileRequest().folder, documents.path());
    EXPECT_EQ(form.statusText(), QStringLiteral("Saved as ") + QDir::toNativeSeparators(path));
    EXPECT_TRUE(form.findChild<QStatusBar*>()->isVisibleTo(&form));

    // A second window, not yet built, shares the same settings.
    TListForm other(options(true), buildBreeds, prompter, home.settings());
    prompter.answerSaveFile(std::nullopt);
    other.SaveAsClick();
    // It opens where the first window last saved successfully, as an absolute path.
    EXPECT_EQ(prompter.lastFileRequest().folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(other.statusText(), QString());
    EXPECT_TRUE(prompter.allAnswersUsed());
}

// Copy must put the whole listing's plain text on the clipboard even with only the first word
// selected; the clipboard is primed with "before" so an unchanged clipboard fails.
TEST_F(ListFormTest, CopyPutsTheWholeListingOnTheClipboard)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    form.build();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Only a part selected: Copy still takes everything.
    QTextCursor cursor(form.textArea()->document());
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    form.textArea()->setTextCursor(cursor);
    form.command(QStringLiteral("Copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), expectedListing({}).plainText());
}

TEST_F(ListFormTest, BuildComposesAfreshAndDropsEdits)
{
    int builds = 0;
    // The composer is wrapped to count calls, showing build() composes again each time.
    TListForm form(options(true), [&](Listing& l) { ++builds; buildBreeds(l); }, prompter, home.settings());
    form.build();
    form.textArea()->selectAll();
    form.textArea()->insertPlainText(QStringLiteral("gone"));
    // The second build must discard "gone" and restore the freshly composed lines.
    form.build();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(form.listing().lines, expectedListing({}).lines);
}

// A cancelled print dialog sends nothing; an accepted one sends one line-printer model, job titled
// with the print title, whose first text is that title, and success is announced once; a sink
// returning false gives the unfinished-job message and no second success message.
TEST_F(ListFormTest, PrintSendsTheLinePrinterPagesAndSaysSo)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    form.build();
    std::vector<PageModel> sent;
    QString jobTitle;
    bool succeed = true;
    // The sink stands in for the printer; its return value is the job's success, switched by
    // succeed.
    form.setPrintSink([&](const PageModel& model, const PrintRequest& request) {
        sent.push_back(model);
        jobTitle = request.title;
        return succeed;
    });

    prompter.answerPrint(std::nullopt);
    form.command(QStringLiteral("Print"))->trigger();
    EXPECT_TRUE(sent.empty());

    prompter.answerPrint(PrintRequest{});
    form.PrintClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(jobTitle, QStringLiteral("Breeds Entered"));
    ASSERT_EQ(sent[0].pageCount(), 1);
    const QStringList texts = textsOn(sent[0].pages[0]);
    EXPECT_EQ(texts.value(0), QStringLiteral("Breeds Entered"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Count")));
    EXPECT_EQ(prompter.count(QStringLiteral("All Data sent to Printer")), 1);

    succeed = false;
    prompter.answerPrint(PrintRequest{});
    form.PrintClick();
    EXPECT_EQ(prompter.count(QStringLiteral("The print job did not finish printing")), 1);
    // Still 1: the failed job added no success message.
    EXPECT_EQ(prompter.count(QStringLiteral("All Data sent to Printer")), 1);
}

// Print Preview shows the pages the window prints, by either printing path, and prints them from
// the preview.
TEST_F(ListFormTest, PrintPreviewShowsThePagesThatPrint)
{
    // Each print path is checked separately, and the preview must match whatever that path prints.
    for (const PrintPath path : {PrintPath::LinePrinter, PrintPath::RichText}) {
        SCOPED_TRACE(path == PrintPath::RichText ? "rich text" : "line printer");
        ListFormOptions o = options(true);
        o.printPath = path;
        TListForm form(o, buildBreeds, prompter, home.settings());
        form.build();
        std::vector<PageModel> sent;
        form.setPrintSink([&sent](const PageModel& model, const PrintRequest&) {
            sent.push_back(model);
            return true;
        });
        prompter.answerPrint(PrintRequest{});
        form.PrintClick();
        ASSERT_EQ(sent.size(), 1u);

        QStringList previewed;
        int previewPages = 0;
        // The runner replaces running the preview dialog modally, so the test can read the preview
        // and press its Print button.
        form.setModalRunner([&](QDialog& dialog) {
            auto* preview = dynamic_cast<TPreviewForm*>(&dialog);
            EXPECT_NE(preview, nullptr);
            if (!preview)
                return 0;
            previewPages = preview->pageCount();
            previewed = textsOn(preview->model().pages[0]);
            // Printed from the preview, the same pages go to the printer.
            prompter.answerPrint(PrintRequest{});
            preview->PrintButtonClick();
            return 0;
        });
        ASSERT_NE(form.command(QStringLiteral("Print Preview")), nullptr);
        form.command(QStringLiteral("Print Preview"))->trigger();
        EXPECT_EQ(previewPages, sent[0].pageCount());
        EXPECT_EQ(previewed, textsOn(sent[0].pages[0]));
        // Printing from the preview went through the same sink, making a second model.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(textsOn(sent[1].pages[0]), textsOn(sent[0].pages[0]));
    }
}

TEST_F(ListFormTest, MenusHoldTheCommands)
{
    TListForm form(options(true), buildBreeds, prompter, home.settings());
    // Every command must exist before build() is called.
    for (const char* caption : {"Save As", "Print", "Print Preview", "Exit", "Select All", "Undo", "Copy", "Paste", "Cut"})
        EXPECT_NE(form.command(QString::fromLatin1(caption)), nullptr) << caption;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Breeds Entered List"));
    EXPECT_EQ(form.closeButton()->text(), QStringLiteral("Close"));
}

// Most list windows have a Help menu and both scroll bars; the breeds-entered window has no
// Help, accelerators on its menus, and a vertical scroll bar only.
TEST_F(ListFormTest, HelpMenuAcceleratorsAndScrollBarsAsEachListHasThem)
{
    // Collects top-level menu titles across all menu bars of the window.
    const auto menuTitles = [](const TListForm& form) {
        QStringList titles;
        for (const QMenuBar* bar : form.findChildren<QMenuBar*>())
            for (const QAction* a : bar->actions())
                titles << a->text();
        return titles;
    };
    {
        // Default options: a Help menu with a Help command, and a horizontal scroll bar always
        // shown.
        TListForm form(options(true), buildBreeds, prompter, home.settings());
        EXPECT_EQ(menuTitles(form), (QStringList{"File", "Edit", "Help"}));
        EXPECT_NE(form.command(QStringLiteral("Help")), nullptr);
        EXPECT_EQ(form.textArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    ListFormOptions breeds = options(false);
    breeds.helpMenu = false;
    breeds.accelerators = true;
    breeds.horizontalScrollBar = false;
    TListForm form(breeds, buildBreeds, prompter, home.settings());
    // With accelerators the menu titles gain an ampersand.
    EXPECT_EQ(menuTitles(form), (QStringList{"&File", "&Edit"}));
    QStringList captions;
    for (const char* caption : {"Save As", "Print", "Print Preview", "Exit", "Select All", "Undo", "Copy", "Paste", "Cut"})
        captions << form.command(QString::fromLatin1(caption))->text();
    EXPECT_EQ(captions, (QStringList{"&Save As", "&Print", "Print Pre&view", "E&xit", "Select &All", "&Undo", "&Copy", "&Paste",
                                     "C&ut"}));
    EXPECT_EQ(form.textArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.textArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}
