/*
 * These tests drive the main window TMainForm through its commands, buttons and keys, with a
 * scripted prompter standing in for message boxes and file dialogs. Each fixture test starts a
 * fresh data module in a temporary home and builds the form on it. Modal dialogs never show: a
 * runner lambda set with setModalRunner works or inspects each dialog and returns its result.
 * Shows are made through FileNew with newShowRunner filling in the show-dates window, and reopened
 * through FileOpen with file answers queued on the prompter beforehand. Checks read the caption,
 * status texts, enabled buttons, day tabs and the messages the prompter recorded.
 */
#include "ShowFixture.h"
#include "data/Ucheck.h"
#include "entry/Uentrypanel.h"
#include "masters/Ujudges.h"
#include "shell/Umain.h"
#include "setup/Udefaults.h"
#include "setup/Ushowdates.h"
#include "ui/Ubound.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compared by exact text, spaces and semicolons included; a new show should produce it once.
const QString kEmptyShow = QStringLiteral(
    "         This is a New (Empty) show.;;      Click the ADD button to begin entering data.;;Be sure to click the SAVE "
    "button after the data is inputted.");

// Works the show-dates window as a secretary would for a new show: days, Day 1 date, runs, Save.
TMainForm::ModalRunner newShowRunner(int days, const QDate& day1)
{
    // Works the dialog in the order a secretary would: days, then DaysExit, then Specify before
    // the Day 1 date and run boxes are filled, then RunsExit and Save.
    return [days, day1](QDialog& dialog) {
        // A cast to a reference throws std::bad_cast if any other dialog reaches this runner, so
        // an unexpected window fails the test.
        auto& form = dynamic_cast<TShowDatesForm&>(dialog);
        form.daysBox()->setValue(days);
        form.DaysExit();
        form.SpecifyClick();
        form.dateBox(1)->setDate(day1);
        form.runsBox(1, QStringLiteral("L1"))->setValue(2);
        form.RunsExit();
        form.SaveClick();
        return int(QDialog::Accepted);
    };
}

class MainFormTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and dm reads home.path() and prompter, so both
    // must stay above it.
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm{home.path(), prompter};
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        // startUp must succeed before the form is built on the data module.
        ASSERT_TRUE(dm.startUp());
        form = std::make_unique<TMainForm>(dm, prompter);
    }

    QStringList enabledButtons() const
    {
        QStringList on;
        // Results come back in this fixed order, which the expected lists follow; "De&lete " keeps
        // the trailing space its button caption has.
        for (const char* c : {"&Add", "&Edit", "&Cancel", "De&lete ", "&Save", "Fi&nd", "E&xit"})
            if (form->button(QString::fromLatin1(c))->isEnabled())
                on << QString::fromLatin1(c);
        return on;
    }
};

}  // namespace

TEST_F(MainFormTest, CaptionMenusAndTheNoShowState)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quindle Trial Secretary"));
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Databases"), QStringLiteral("&Index"),
                                   QStringLiteral("&View"), QStringLiteral("&Reports"), QStringLiteral("&Tasks"),
                                   QStringLiteral("T&ools"), QStringLiteral("&Help")}));
    // Only these four menus are checked as disabled with no show; File, Databases, Tools and Help
    // are not asserted.
    for (const char* title : {"&Index", "&View", "&Reports", "&Tasks"})
        EXPECT_FALSE(form->menu(QString::fromLatin1(title))->menuAction()->isEnabled()) << title;
    EXPECT_FALSE(form->command(QStringLiteral("Judge Assignments"))->isEnabled());
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("E&xit")});
    EXPECT_EQ(form->statusText(1), QStringLiteral("Show # "));
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec # "));
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = "));
    EXPECT_FALSE(form->teamNumberModeShown());
}

TEST_F(MainFormTest, MenuCommandsWithAHintOfTheirOwn)
{
    const std::pair<const char*, const char*> hints[] = {
        {"Mailing List", "Address List for Mailing Premiums"},
        {"Print Exhibitor Confirmation Slips", "3 Slips per page for Window Envelopes"},
    };
    // Only the status tips of commands that have a hint of their own are checked here.
    for (const auto& [caption, hint] : hints) {
        QAction* command = form->command(QString::fromLatin1(caption));
        ASSERT_NE(command, nullptr) << caption;
        EXPECT_EQ(command->statusTip(), QString::fromLatin1(hint)) << caption;
    }
}

TEST_F(MainFormTest, EveryCommandIsThereUnderItsCaption)
{
    // A doubled "&&" is Qt's escape for a literal ampersand in an action's text, so these captions
    // are written as the menus hold them.
    const char* captions[] = {
        "&New Show", "&Open Existing Show...", "Close Show", "Import Master Databases from Version 1x", "E&xit",
        "Mailing List", "Show Dates ", "Dog Master", "Owners", "Judges", "Judge Assignments", "Breeds",
        "Last Name", "KSRV #", "Team #", "Dog's Registered Name", "Call Name", "Input Order",
        "Level-Run-Food-Div Jump Heights/Ascending", "Level-Run-Food Jump Heights/Descending",
        "Level-Run-Div Jump Heights/Ascending", "Level-Run Jump Heights/Descending", "Jump Heights Only/Ascending",
        "View Entry Confirmation for Current Dog", "Grid Format", "Hide Deletes",
        "Class Counts (Summaries - with Divisions)", "Print Exhibitor Confirmation Slips", "Entry Address Labels",
        "Return Address Labels", "Team #'s", "Check-In Envelopes Labels", "Score Sheet Labels", "Booklet Format",
        "Full Page Format (can include Phone #'s)", "Preview Info and Send To File", "Gate Steward Sheets",
        "Score Reporting Sheet By Class", "Blank Score Report By Page", "Recap Cover Sheet By Class",
        "Blank Recap Cover Sheet", "Print Posting Results Of Placements",
        "List of Team #'s (with count) for Judging Schedule", "List of Confirmations Sent Via Email",
        "List of Owners && Email Addresses in Show", "Special Notes Listing", "Volunteer Workers List",
        "Entries On Wait List", "Breeds Entered Listing", "By Input Order (Record #)", "By Owner's Last Name",
        "Specify Judge Assignments", "Assign Team Numbers", "Input Actual Scores", "Check-In at the Ring", "Pack/Remove Deletes",
        "Calendar", "Calculator", "Defaults (Options && Preferences)", "To a Disk", "From a Disk",
        "Start A Show", "Add Owner Names", "Transfer Between Machines", "Transfer To A New Secretary",
        "&About...", "Version History"};
    for (const char* caption : captions)
        EXPECT_NE(form->command(QString::fromUtf8(caption)), nullptr) << caption;
    // With a menu prefix the caption picks the Labels command, which must be a different action
    // from the Team # index command of the same name.
    EXPECT_NE(form->command(QStringLiteral("Labels/Team #'s")), form->command(QStringLiteral("Team #")));
}

TEST_F(MainFormTest, ANewShowIsCreatedOpenedAndAnnouncedAsEmpty)
{
    // 14 March 2008 is a Friday, so two days give tabs "Fri" and "Sat", each followed by an entry
    // count of 0.
    form->setModalRunner(newShowRunner(2, QDate(2008, 3, 14)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quindle Trial Secretary  --  Show Date of 03/14/2008"));
    EXPECT_EQ(prompter.count(kEmptyShow), 1);
    EXPECT_EQ(form->statusText(1), QStringLiteral("Show #     1"));
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Last Name"));
    EXPECT_EQ(enabledButtons(), (QStringList{QStringLiteral("&Add"), QStringLiteral("&Edit"), QStringLiteral("De&lete "),
                                             QStringLiteral("Fi&nd"), QStringLiteral("E&xit")}));
    EXPECT_TRUE(form->menu(QStringLiteral("&Reports"))->menuAction()->isEnabled());
    EXPECT_TRUE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_TRUE(form->teamNumberModeShown());
    // A fresh home stores no team-number preference, and the label then reads " Later".
    EXPECT_EQ(form->teamNumberModeText(), QStringLiteral(" Later"));
    EXPECT_EQ(form->dayPages()->tabText(0), QStringLiteral("Fri/   0"));
    EXPECT_EQ(form->dayPages()->tabText(1), QStringLiteral("Sat/   0"));
    EXPECT_FALSE(form->dayPages()->isTabVisible(2));

    // The entry table's state drives the buttons.
    dm.TzDbf1.Append();
    EXPECT_EQ(enabledButtons(), (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Save"), QStringLiteral("E&xit")}));
    dm.TzDbf1.Cancel();

    form->FileClose();
    EXPECT_FALSE(form->showIsOpen());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quindle Trial Secretary"));
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("E&xit")});
}

TEST_F(MainFormTest, CancellingTheNewShowLeavesNoShowOpen)
{
    // A show was open: its caption goes with it.
    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    prompter.clear();
    form->setModalRunner([](QDialog& dialog) {
        dynamic_cast<TShowDatesForm&>(dialog).CancelClick();
        return int(QDialog::Rejected);
    });
    form->FileNew();
    EXPECT_FALSE(form->showIsOpen());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quindle Trial Secretary"));
    // The cancelled second show adds no row to ShowDates, so only the first show's record is
    // there.
    EXPECT_EQ(dm.ShowDates.RecordCount(), 1);
    EXPECT_TRUE(prompter.shown().empty());
}

// The first entry of a new show, in a folder with no breeds yet: Esc with nothing typed
// cancels without a word; with a breed typed it asks "Discard this entry?" first, and Yes
// throws the entry away with no other question (neither the new breed nor the registration
// number the empty table then shows is looked up).
TEST_F(MainFormTest, EscOnTheFirstEntryOfANewShowAsksOnlyAboutWhatWasTyped)
{
    // The window must be shown and active, since key clicks go to QApplication::focusWidget, which
    // is null without an active window.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    TEntryPanel* panel = form->panel();
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // Presses Space on the focused Add button, as the keyboard would; the ASSERTs inside return
    // only from this lambda, not from the test.
    const auto add = [this, &press, panel] {
        form->button(QStringLiteral("&Add"))->setFocus();
        QApplication::processEvents();
        press(Qt::Key_Space);
        ASSERT_EQ(dm.TzDbf1.state(), dbf::TTzDbf::State::Insert);
        ASSERT_EQ(QApplication::focusWidget(), panel->edit(QStringLiteral("reg")));
    };
    prompter.clear();

    add();
    press(Qt::Key_Escape);
    EXPECT_EQ(dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

    add();
    // Typed into the reg edit, which Add left focused; the Escape that follows checks that no
    // number lookup is asked about.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0100777"));
    QComboBox* breed = panel->breedBox();
    const auto inBreed = [breed] {
        QWidget* focused = QApplication::focusWidget();
        return focused == breed || breed->isAncestorOf(focused);
    };
    // Tabs until focus is in the breed combo or a child of it, such as an editable combo's line
    // edit; twelve presses bound the loop if it is never reached.
    for (int tabs = 0; tabs < 12 && !inBreed(); ++tabs)
        press(Qt::Key_Tab);
    ASSERT_TRUE(inBreed());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Whippet"));
    ASSERT_EQ(breed->currentText(), QStringLiteral("Whippet"));
    // Queued before Escape so the "Discard this entry?" question is answered Yes.
    prompter.answerMessage(QLatin1Char('Y'));
    press(Qt::Key_Escape);
    EXPECT_EQ(dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dm.TzDbf1.RecordCount(), 0);
    // The typed breed was not added to the Breeds table when the entry was discarded.
    EXPECT_EQ(dm.Breeds.RecordCount(), 0);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Discard this entry?")});
    EXPECT_EQ(QApplication::focusWidget(), form->button(QStringLiteral("&Add")));
}

TEST_F(MainFormTest, OpeningAShowProposesTheLastOneAndRetriesAnUnknownNumber)
{
    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    const QString first = dm.folders().shows() + QStringLiteral("Show-00001-03-15-2008.dbf");
    form->FileClose();
    prompter.clear();

    // The copy's name carries show number 31, and opening it gives the "valid Show #" message; the
    // dialog then asks again and takes the second answer, the real show.
    QFile::copy(first, dm.folders().shows() + QStringLiteral("Show-00031-copy.dbf"));
    prompter.answerOpenFile(dm.folders().shows() + QStringLiteral("Show-00031-copy.dbf"));
    prompter.answerOpenFile(first);
    form->FileOpen();
    EXPECT_EQ(prompter.lastFileRequest().title, QStringLiteral("Quindle Show Databases"));
    EXPECT_EQ(prompter.lastFileRequest().filter, QStringLiteral("Show Databases  (*.dbf)|*.dbf"));
    // The dialog proposes the last show opened, without its .dbf extension.
    EXPECT_EQ(prompter.lastFileRequest().proposedName, dm.folders().shows() + QStringLiteral("Show-00001-03-15-2008"));
    EXPECT_EQ(prompter.count(QStringLiteral("This file does not contain a valid Show #.  Please try again.")), 1);
    ASSERT_TRUE(form->showIsOpen());
    EXPECT_EQ(dm.readLastShow(), first);

    // Cancelling the dialog keeps the show that is open.
    prompter.clear();
    // nullopt answers as if the open dialog were cancelled.
    prompter.answerOpenFile(std::nullopt);
    form->FileOpen();
    EXPECT_TRUE(form->showIsOpen());
    // Confirms the dialog was asked at all, so the open show surviving is not because FileOpen
    // returned early.
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(MainFormTest, CommandsThatNeedAShowEntriesOrDefaults)
{
    form->command(QStringLiteral("Show Dates "))->trigger();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You have not started any Show yet - ;Go to FILE/New Trial")});

    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    prompter.clear();
    // Messages come back in trigger order: no entries stops the gate sheets, and a missing club
    // name stops the slips.
    form->command(QStringLiteral("Gate Steward Sheets"))->trigger();
    form->command(QStringLiteral("Print Exhibitor Confirmation Slips"))->trigger();
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("There are no Entries!\r\nAborting"),
                                             QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS first")}));

    prompter.clear();
    QString opened;
    form->setModalRunner([&opened](QDialog& dialog) {
        opened = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    // Defaults opens with no entries and no club name, and closes the open show as it runs.
    form->command(QStringLiteral("Defaults (Options && Preferences)"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("Quindle Trial Secretary - Options & Default Settings"));
    EXPECT_FALSE(form->showIsOpen());
}

TEST_F(MainFormTest, ToolsAndHelpOpenTheirWindows)
{
    QStringList opened;
    form->setModalRunner([&opened](QDialog& dialog) {
        // The class name is recorded with the title, but only the count of five opened windows and
        // the absence of messages are asserted.
        opened << dialog.metaObject()->className() + QStringLiteral(":") + dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    for (const char* caption : {"Calendar", "Calculator", "&About...", "Start A Show", "Version History"})
        form->command(QString::fromLatin1(caption))->trigger();
    EXPECT_EQ(opened.size(), 5);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormTest, JudgesOpensTheJudgesWindowWithOrWithoutAShow)
{
    int opened = 0;
    // Checks from inside the runner that the judges table is already open when the dialog runs.
    form->setModalRunner([this, &opened](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TJudgeForm*>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Judges Data Base"));
        EXPECT_TRUE(dm.Judges.Active()) << "the judges table is opened first";
        ++opened;
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(form->command(QStringLiteral("Judges"))->isEnabled());
    form->command(QStringLiteral("Judges"))->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    prompter.clear();
    // With a show open the same command opens the Judges window again and raises no message.
    form->setModalRunner([&opened](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TJudgeForm*>(&dialog), nullptr);
        ++opened;
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Judges"))->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormTest, AShowMadeInTheWindowIsSoundAndReopensWithItsDays)
{
    form->setModalRunner(newShowRunner(3, QDate(2008, 3, 14)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    const QString file = dm.folders().shows() + QStringLiteral("Show-00001-03-14-2008.dbf");
    form->FileClose();
    // The program folder left after closing a show made in the window must pass the folder check
    // with no problems and at least six tables.
    const FolderCheck check = checkProgramFolder(home.path());
    EXPECT_TRUE(check.problems.isEmpty()) << check.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(check.tables, 6);

    prompter.answerOpenFile(file);
    form->FileOpen();
    ASSERT_TRUE(form->showIsOpen());
    // Three days from Friday end on Sunday, so tab 2 is visible and tab 3 stays hidden.
    EXPECT_EQ(form->dayPages()->tabText(2), QStringLiteral("Sun/   0"));
    EXPECT_TRUE(form->dayPages()->isTabVisible(2));
    EXPECT_FALSE(form->dayPages()->isTabVisible(3));
}

TEST(MainFormTeamNumbers, TheModeLabelFollowsThePreference)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"AfterAutomatic", " Later"}, {"inputautomatic", "As Inputted"}, {" Manual", " Manually"}};
    for (const auto& c : cases) {
        // Each case gets its own home and data module, so one stored preference cannot carry into
        // the next case.
        TempHome home;
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        ASSERT_TRUE(dm.settings().setArmbands(QString::fromLatin1(c.stored)));
        TMainForm form(dm, prompter);
        EXPECT_EQ(form.teamNumberModeText(), QString::fromLatin1(c.shown)) << c.stored;
    }
}

// Tools > Defaults closes the open show, runs the dialog, and the main window reads the
// preferences again: the team-number mode line follows what was applied.
TEST_F(MainFormTest, DefaultsCloseTheShowAndTheirPreferencesTakeEffect)
{
    form->setModalRunner(newShowRunner(1, QDate(2008, 3, 15)));
    form->FileNew();
    ASSERT_TRUE(form->showIsOpen());
    prompter.clear();
    bool shown = false;
    form->setModalRunner([&shown](QDialog& dialog) {
        auto& defaults = dynamic_cast<TDefaultsForm2&>(dialog);
        shown = true;
        // Index 2 of the creation choice is stored as "Manual", as the settings read-back below
        // shows.
        defaults.creationChoice()->setCurrentIndex(2);
        // Apply stores the choice before Okay closes the dialog; the label must then follow the
        // stored value without a restart.
        defaults.ApplyClick();
        defaults.OkayClick();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Defaults (Options && Preferences)"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->showIsOpen());
    EXPECT_EQ(dm.settings().armbands(QString()), QStringLiteral("Manual"));
    EXPECT_EQ(form->teamNumberModeText(), QStringLiteral(" Manually"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
}
