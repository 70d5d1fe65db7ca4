/*
 * Drives the main window of an open show through its menu commands, tool-bar buttons and keys, and
 * checks what each leaves in the entry table, the status bar and the scripted prompter. Each test
 * gets its own show of five entries from ShowFixture, and SetUp opens it through the form's own
 * FileOpen. Commands are looked up by caption with command(), menus by title with menu() and
 * buttons by caption with button(). Windows that commands open go through the callback given to
 * setModalRunner, which returns the dialog's result, so a test can read or drive each window
 * without a modal loop of its own.
 */
#include "ShowFixture.h"
#include "data/Uentryorders.h"
#include "entry/Ushwgrid.h"
#include "paperwork/labels/Ucheckinlab.h"
#include "paperwork/labels/Uscorelab.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/reports/Ugatesheets.h"
#include "paperwork/reports/Ublankscore.h"
#include "paperwork/reports/Urallybook.h"
#include "shell/Umain.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

// Fixture shared by the tests below: a fresh show and a main window opened on it for each test.
class MainFormOrders : public ::testing::Test {
protected:
    ShowFixture f{fiveEntries()};
    // Built from f's dm and prompter; because it is declared after f, it is destroyed before them.
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        // The fixture's show is closed first so that FileOpen opens it afresh through the form,
        // with the file name queued on the next line as the prompter's answer.
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        // Clearing here means every count and text check in a test sees only the messages that
        // test caused.
        f.prompter.clear();
    }
};

TEST_F(MainFormOrders, IndexItemsSetTheOrderCheckTheItemAndSayIt)
{
    // Choosing an index item switches the entry table's tag, checks that item alone and names it
    // in status pane 3.
    form->command(QStringLiteral("Team #"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(form->command(QStringLiteral("Team #"))->isChecked());
    EXPECT_FALSE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));

    // A caption with a slash names an item inside a submenu: here the Descending item of the
    // "Level-Run Jump Heights" group.
    QAction* descending = form->command(QStringLiteral("Level-Run Jump Heights/Descending"));
    descending->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "DNFJMPHT");
    EXPECT_TRUE(descending->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index is Level-Run Descending Jump Heights"));
    // Only the submenu holding the chosen item should show as checked, so exactly one group of the
    // Index menu is counted.
    int groupsChecked = 0;
    for (QMenu* group : form->menu(QStringLiteral("&Index"))->findChildren<QMenu*>()) {
        if (group->menuAction()->isChecked()) {
            ++groupsChecked;
            EXPECT_EQ(group->title(), QStringLiteral("Level-Run Jump Heights"));
        }
    }
    EXPECT_EQ(groupsChecked, 1);

    // Find in a height order only shows kCantFindByHeight and searches nothing.
    form->FindClick();
    EXPECT_EQ(f.prompter.texts(), QStringList{kCantFindByHeight});

    form->command(QStringLiteral("Input Order"))->trigger();
    // Input Order has no tag: the empty name means records follow their record numbers.
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "");
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Input Order"));
}

TEST_F(MainFormOrders, HideDeletesAndPack)
{
    QAction* deletes = form->command(QStringLiteral("Hide Deletes"));
    // Input Order makes the walk below run by record number, so the hidden record shows as a gap
    // in the numbers.
    form->command(QStringLiteral("Input Order"))->trigger();
    deletes->trigger();
    EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
    std::vector<int> shown;
    for (f.dm.TzDbf1.First(); !f.dm.TzDbf1.Eof(); f.dm.TzDbf1.Next())
        shown.push_back(f.dm.TzDbf1.RecNo());
    // Record 3 is the deleted entry; while deletes are hidden the walk skips it.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 5}));
    // The same action toggles back, and its caption returns to "Hide Deletes".
    deletes->trigger();
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));

    const QString question = QStringLiteral(
        "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
        "want?");
    // The answer letters match the first letters of the buttons "Cancel Pack" (checked below): C
    // cancels, so all five records stay.
    f.prompter.answerMessage(QLatin1Char('C'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 5);
    f.prompter.answerMessage(QLatin1Char('P'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    // The question is asked on both tries, cancelled or not.
    EXPECT_EQ(f.prompter.count(question), 2);
    EXPECT_EQ(f.prompter.shown().back().buttons, QStringLiteral("Cancel Pack"));
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 4);
    // After the pack, the four remaining records are numbered again from 1 and the table stands on
    // the first.
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 1);
    // Team numbers stay; record numbers close up.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, 3), "102  ");
}

TEST_F(MainFormOrders, TheToolBarDrivesTheEntryPanel)
{
    // Delete asks, marks, and the button offers the way back.
    form->command(QStringLiteral("Input Order"))->trigger();
    // Starts on record 1 in input order, so the Peek calls below read that record.
    f.dm.TzDbf1.First();
    f.prompter.answerMessage(QLatin1Char('O'));
    // Delete asks first; 'O' answers the question, and the record is then marked, not removed.
    form->button(QStringLiteral("De&lete "))->click();
    EXPECT_TRUE(f.dm.TzDbf1.Deleted());
    // While the current record is marked, the same button reads "&UnDelete", and pressing it again
    // clears the mark.
    EXPECT_EQ(form->button(QStringLiteral("De&lete "))->text(), QStringLiteral("&UnDelete"));
    form->button(QStringLiteral("De&lete "))->click();
    EXPECT_FALSE(f.dm.TzDbf1.Deleted());
    EXPECT_EQ(form->button(QStringLiteral("De&lete "))->text(), QStringLiteral("De&lete "));

    // Edit and Save through the buttons; the entry keeps its place and sort code.
    form->button(QStringLiteral("&Edit"))->click();
    // Edit puts the table into its Edit state; SetString below writes to that pending record.
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Edit);
    f.dm.TzDbf1.SetString("notes", "Moved to ring 2");
    // Save posts the record and returns the table to Browse.
    form->button(QStringLiteral("&Save"))->click();
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
    // Peek reads the stored field of record 1; the first 15 characters are exactly "Moved to ring
    // 2".
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("notes"), 1).substr(0, 15), "Moved to ring 2");
    // The sort key is kept as stored, padded to its field width, after the save.
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("srtkey"), 1), "L11A ");
}

TEST_F(MainFormOrders, TheGridWindowHandsBackItsOrderAndEntry)
{
    // dynamic_cast to a reference throws if the command opens some other dialog, which fails the
    // test.
    form->setModalRunner([](QDialog& dialog) {
        auto& grid = dynamic_cast<TShwGridForm1&>(dialog);
        // Index item 2 of entryOrders() is Team #, the ARMBAND tag.
        grid.IndexClick(entryOrders()[2]);  // Team #
        // Moves to the last entry in Team # order, which the main form must keep once the grid is
        // accepted.
        grid.navigator()->last();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Grid Format"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(form->command(QStringLiteral("Team #"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));
    // Field 9 holds the team number; 105 is the highest of the five, so the last record in ARMBAND
    // order is the one shown.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, f.dm.TzDbf1.RecNo()), "105  ");
}

TEST_F(MainFormOrders, BreedsAndTheBreedsEnteredListingOpenTheirWindows)
{
    QStringList titles;
    form->setModalRunner([&titles](QDialog& dialog) {
        titles << dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Breeds"))->trigger();
    form->command(QStringLiteral("Breeds Entered Listing"))->trigger();
    // Two commands, two windows; only the second title is checked.
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[1], QStringLiteral("Breeds Entered List"));
    // No message is expected; on failure the text after << lists every message shown.
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, TheExhibitorIndexAndShowListingsOpenTheirWindowsAndKeepTheOrder)
{
    // Team # is set first so the test can check that none of the listings changes the order.
    form->command(QStringLiteral("Team #"))->trigger();
    QStringList titles;
    QStringList firstLines;
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        // Only list windows are built; the first line of each listing is kept.
        if (auto* list = dynamic_cast<TListForm*>(&dialog)) {
            list->build();
            firstLines << list->listing().plainText().section(QLatin1Char('\n'), 0, 0);
        }
        return int(QDialog::Accepted);
    });
    // "&&" is a literal ampersand in a Qt caption, so this matches the menu text "List of Owners &
    // Email Addresses in Show".
    for (const char* caption : {"Booklet Format", "Full Page Format (can include Phone #'s)", "Preview Info and Send To File",
                                "List of Owners && Email Addresses in Show", "List of Confirmations Sent Via Email",
                                "Special Notes Listing", "Volunteer Workers List", "Entries On Wait List"})
        form->command(QString::fromUtf8(caption))->trigger();
    // Eight commands open eight windows in this order; the last two windows share the title
    // "Volunteer Workers Listing".
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Exhibitor Index"), QStringLiteral("Exhibitor Index"),
                                   QStringLiteral("Preview Exhibitor Index"), QStringLiteral("Email Addresses in Current Show"),
                                   QStringLiteral("Email Confirmation Sent Listing"), QStringLiteral("List Of Special Notes"),
                                   QStringLiteral("Volunteer Workers Listing"), QStringLiteral("Volunteer Workers Listing")}));
    // Six of the eight windows are list forms, so six first lines; the first of them is empty.
    EXPECT_EQ(firstLines, (QStringList{QString(), QStringLiteral("Email Addresses in Current Show"),
                                       QStringLiteral("Confirmations Sent Via Email Listing      ***  Total = 0  ***"),
                                       QStringLiteral("Special Notes in Database"),
                                       QStringLiteral("Volunteer Workers        ***  Total = 0  ***"),
                                       QStringLiteral("Entries On WaitList        ***  Total = 0  ***")}));
    // After all eight windows the Team # order is still in place, in the table and in the status
    // bar.
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, ClassCountsOpenTheirPreviewAndLeaveTheEntryWhereItWas)
{
    // Moves to the last record in Team # order and keeps its number, to check that the report does
    // not move the entry.
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    PageModel shown;
    form->setModalRunner([&shown](QDialog& dialog) {
        // Copies the page model out, since the preview dialog does not outlive the command.
        shown = dynamic_cast<TPreviewForm&>(dialog).model();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Class Counts (Summaries - with Divisions)"))->trigger();
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_NE(findText(shown.pages[0], QStringLiteral("Class Counts - Summary Of Entries by Day")), nullptr);
    // The deleted entry is not counted: four entries on the one day.
    const QStringList texts = textsOn(shown.pages[0]);
    // The count follows its label in the page's texts: 4, as the deleted entry is not counted.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("All Entries for Day")) + 1), QStringLiteral("4"));
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, GateSheetsAndScoreLabelsOpenTheirWindows)
{
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    QStringList opened;
    form->setModalRunner([&](QDialog& dialog) {
        opened << dialog.windowTitle();
        // The gate-sheet window must show at least one tick entry.
        if (auto* gate = dynamic_cast<TRallyGatePrtForm1*>(&dialog)) {
            EXPECT_GT(gate->ticks()->list()->count(), 0);
        }
        // Rejected closes each window without printing anything.
        return int(QDialog::Rejected);
    });
    form->command(QStringLiteral("Gate Steward Sheets"))->trigger();
    // Set as if a judge message had already been shown; the labels command is expected to reset
    // it.
    f.dm.judgeMessageShown = true;
    form->command(QStringLiteral("Score Sheet Labels"))->trigger();
    EXPECT_FALSE(f.dm.judgeMessageShown) << "the judge messages are shown again in the labels window";
    // The gate-sheet window title ends with a space, as the command gives it.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Print Gate Steward Lists "), QStringLiteral("Score Sheet Labels")}));
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");

    // With the club name "unknown", the labels command stops with a message and opens no window.
    ASSERT_TRUE(f.dm.settings().setClubName(QStringLiteral("unknown")));
    opened.clear();
    form->command(QStringLiteral("Score Sheet Labels"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(f.prompter.count(QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS first")), 1);
}

TEST_F(MainFormOrders, TheLabelMenuOpensTheTeamNumberAndCheckInWindows)
{
    QStringList titles;
    std::size_t checkInLabels = 0;
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* checkIn = dynamic_cast<TCheckinLabForm*>(&dialog)) {
            // activate() fills the check-in label records, so they can be counted before the
            // window closes.
            checkIn->activate();
            checkInLabels = checkIn->records().size();
        }
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Team #'s"))->trigger();
    form->command(QStringLiteral("Check-In Envelopes Labels"))->trigger();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Armband Labels"), QStringLiteral("Check-In Envelope Labels")}));
    // Four labels: one for each owner of the four entries that are not deleted.
    EXPECT_EQ(checkInLabels, 4u) << "one label for each owner of an entry not deleted";
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, TheScoreReportingSheetsOpenTheirWindowsAndPreviewTheSheets)
{
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    // Left over from another window: the judge's book tells of the missing judge all the same.
    f.dm.judgeMessageShown = true;
    QStringList titles;
    std::vector<PageModel> previews;
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* book = dynamic_cast<TRallyBookForm2*>(&dialog)) {
            // Picks the first class in the list before previewing, so the preview covers Day 1
            // Level 1 Run 1.
            book->classList()->setCurrentRow(0);
            // The preview opens from inside the book window through the same runner, so its title
            // is recorded between the two outer windows.
            book->PreviewPrintClick();
        } else if (auto* blank = dynamic_cast<TBlankScoreForm1*>(&dialog)) {
            blank->PreviewClick();
        } else if (auto* preview = dynamic_cast<TPreviewForm*>(&dialog)) {
            previews.push_back(preview->model());
        }
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Score Reporting Sheet By Class"))->trigger();
    form->command(QStringLiteral("Blank Score Report By Page"))->trigger();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Print Rally Score Report Sheets "),
                                   QStringLiteral("Trial Score Reporting Sheet - Day 1 - Level 1 - Run - 1"),
                                   QStringLiteral("Print a Blank Score Report Sheet"),
                                   QStringLiteral("Trial Score Reporting Sheet")}));
    // Two previews: the class sheet, which lists team 104 and the unknown judge, and the blank
    // sheet, which lists no team.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_NE(findText(previews[0].pages[0], QStringLiteral("104")), nullptr);
    EXPECT_NE(findText(previews[0].pages[0], QStringLiteral("Unknown Judge 1L1R1")), nullptr);
    EXPECT_EQ(findText(previews[1].pages[0], QStringLiteral("104")), nullptr);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Judge key of [1L1R1] not found in Judge Assignments!;Using -- Unknown "
                                              "Judge -- for Description")),
              1);
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
}

// With a show open, every menu opens by its Alt+letter from wherever the focus is, and no two of
// the menus and tool-bar buttons share a letter.
TEST_F(MainFormOrders, EveryMenuOpensByItsAltLetter)
{
    // Alt shortcuts need a shown, active window, so the test waits for activation before pressing
    // keys.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    QStringList captions;
    for (QAction* a : form->menuBar()->actions())
        captions << a->text();
    // Only visible buttons of this window that carry a mnemonic count toward letter clashes.
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->isVisible() && b->window() == form.get() && b->text().contains(QLatin1Char('&')))
            captions << b->text();
    QMap<QChar, QString> byLetter;
    for (const QString& caption : captions) {
        // QKeySequence::mnemonic returns an empty sequence when the caption has no mnemonic
        // letter.
        const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
        ASSERT_FALSE(mnemonic.isEmpty()) << caption.toStdString();
        // The mnemonic letter follows the first '&', upper-cased so that "&a" and "&A" clash.
        const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toUpper();
        EXPECT_FALSE(byLetter.contains(letter))
            << "Alt+" << QString(letter).toStdString() << ": " << byLetter.value(letter).toStdString() << " and "
            << caption.toStdString();
        byLetter.insert(letter, caption);
    }

    for (QAction* a : form->menuBar()->actions()) {
        SCOPED_TRACE(a->text().toStdString());
        // Each from the entry desk's Add button, as after opening the show.
        QApplication::setActiveWindow(form.get());
        form->button(QStringLiteral("&Add"))->setFocus();
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const QChar letter = a->text().at(a->text().indexOf(QLatin1Char('&')) + 1).toUpper();
        // For A to Z the Qt::Key value equals the upper-case letter's code, so the letter converts
        // straight to a key.
        QTest::keyClick(focused, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        // The popup can open asynchronously; the check waits up to 2000 ms for it.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 2000);
        EXPECT_EQ(QApplication::activePopupWidget(), a->menu());
        // Closing the popup before the next letter keeps each press starting from the main window.
        QApplication::activePopupWidget()->close();
        QApplication::processEvents();
    }
}

// Cancel gives the focus back to Add or Edit, so a Space typed next starts again instead of
// pressing Delete; the delete question itself defaults to Cancel.
TEST_F(MainFormOrders, CancelGoesBackToAddOrEditAndDeleteDefaultsToCancel)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Edit is tried first and Add second; each must put the table out of Browse, and Cancel must
    // return focus to the same button.
    for (const char* start : {"&Edit", "&Add"}) {
        SCOPED_TRACE(start);
        QPushButton* begin = form->button(QString::fromLatin1(start));
        begin->setFocus();
        QApplication::processEvents();
        // Space presses the focused button, as a user typing from the keyboard would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_NE(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
        form->button(QStringLiteral("&Cancel"))->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
        EXPECT_EQ(QApplication::focusWidget(), begin);
    }

    // The answer is queued before the key so the delete question can be read back afterwards.
    f.prompter.answerMessage(QLatin1Char('C'));
    form->button(QStringLiteral("De&lete "))->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_FALSE(f.prompter.shown().empty());
    EXPECT_EQ(f.prompter.shown().back().text, QStringLiteral("Delete Record ?"));
    // The question's default is Cancel, so a stray Space or Enter on it marks nothing.
    EXPECT_EQ(f.prompter.shown().back().defaultLetter, QLatin1Char('C'));
    EXPECT_FALSE(f.dm.TzDbf1.Deleted());
}
