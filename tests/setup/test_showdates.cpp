/*
 * Tests for the show-dates setup: the pure date and numbering rules in the showdates namespace,
 * and TShowDatesForm in NewShow and Maintenance modes. The form is driven either by calling its
 * slots in the order a user would (DaysExit, SpecifyClick, RunsExit, SaveClick) or by real key
 * events through QTest. Each test starts a fresh Tdmod in a TempHome. A ScriptedPrompter records
 * every message, so tests assert exact texts and counts and can script confirm answers. Saved
 * results are read back from ShowDates by field number and row, and the show file and catalogue
 * folder are checked on disk.
 */
#include "ShowFixture.h"
#include "setup/Uassignjudge.h"
#include "setup/Ushowdates.h"
#include "ui/Ubound.h"
#include "ui/Unavbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using showdates::carryForward;
using showdates::firstBlankDay;

namespace {

// Days left out become null QDates, which the cases use as blank dates.
std::array<QDate, 4> dates(const QDate& d1, const QDate& d2 = {}, const QDate& d3 = {}, const QDate& d4 = {})
{
    return {d1, d2, d3, d4};
}

// The Day 1 base date. Adding days gives 03/15 and 03/16, which are stored as 20080315 and
// 20080316.
const QDate kFriday(2008, 3, 14);

}  // namespace

TEST(ShowDateRules, NextShowNumber)
{
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    // An empty table gives 1. After 1, 7 and 2 the answer is 8, one past the largest number, not
    // the row count or the last number appended.
    EXPECT_EQ(showdates::nextShowNumber(dm.ShowDates), 1);
    for (int n : {1, 7, 2}) {
        dm.ShowDates.Append();
        dm.ShowDates.SetInteger("show_num", n);
        dm.ShowDates.Post();
    }
    EXPECT_EQ(showdates::nextShowNumber(dm.ShowDates), 8);
}

TEST(ShowDateRules, DatesCarryForward)
{
    // Each case gives the dates before, the show's day count, the 1-based day just changed, and
    // the expected dates after. Every later day within the count is set to the changed date plus
    // its distance in days. Days past the count stay as they are, and so do earlier days. A blank
    // changed date moves nothing. For example, day 2 at Friday+5 in a 4-day show sets day 3 to +6
    // and day 4 to +7.
    const struct {
        const char* what;
        std::array<QDate, 4> before;
        int days;
        int changed;
        std::array<QDate, 4> after;
    } cases[] = {
        {"day 1 of a 3-day show", dates(kFriday), 3, 1, dates(kFriday, kFriday.addDays(1), kFriday.addDays(2))},
        {"day 1 of a 4-day show moves all", dates(kFriday, QDate(2000, 1, 1), QDate(2000, 1, 2), QDate(2000, 1, 3)), 4, 1,
         dates(kFriday, kFriday.addDays(1), kFriday.addDays(2), kFriday.addDays(3))},
        {"day 1 of a 1-day show", dates(kFriday, QDate(2000, 1, 1)), 1, 1, dates(kFriday, QDate(2000, 1, 1))},
        {"day 2 moves day 3 only", dates(kFriday, kFriday.addDays(5), kFriday.addDays(2)), 3, 2,
         dates(kFriday, kFriday.addDays(5), kFriday.addDays(6))},
        {"day 2 of a 2-day show", dates(kFriday, kFriday.addDays(5)), 2, 2, dates(kFriday, kFriday.addDays(5))},
        {"day 2 of a 4-day show", dates(kFriday, kFriday.addDays(5)), 4, 2,
         dates(kFriday, kFriday.addDays(5), kFriday.addDays(6), kFriday.addDays(7))},
        {"day 3 of a 4-day show", dates(kFriday, {}, kFriday.addDays(9)), 4, 3,
         dates(kFriday, {}, kFriday.addDays(9), kFriday.addDays(10))},
        {"day 3 of a 3-day show", dates(kFriday, {}, kFriday.addDays(9)), 3, 3, dates(kFriday, {}, kFriday.addDays(9))},
        {"day 4 has none", dates(kFriday, {}, {}, kFriday), 4, 4, dates(kFriday, {}, {}, kFriday)},
        {"a blank date moves nothing", dates({}, kFriday), 2, 1, dates({}, kFriday)},
    };
    for (const auto& c : cases) {
        std::array<QDate, 4> d = c.before;
        // carryForward edits the array in place, so the test works on a copy of each case's dates.
        carryForward(d, c.days, c.changed);
        EXPECT_EQ(d, c.after) << c.what;
    }
    // Returns the 1-based index of the first null date among the first `days` entries, or 0 when
    // none is blank. With days set to 2, the blank days 3 and 4 are ignored.
    EXPECT_EQ(firstBlankDay(dates(kFriday, kFriday, {}, {}), 4), 3);
    EXPECT_EQ(firstBlankDay(dates(kFriday, kFriday, {}, {}), 2), 0);
    EXPECT_EQ(firstBlankDay(dates({}), 1), 1);
}

// Members are built in the order declared, so home and prompter exist before dm takes them. SetUp
// fails the test if the data module cannot start.
class ShowDatesWindow : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm{home.path(), prompter};

    void SetUp() override { ASSERT_TRUE(dm.startUp()); }

    // Fills a new show: days, Day 1 date, a few runs, as a secretary would.
    void fill(TShowDatesForm& form, int days, const QDate& day1)
    {
        // Follows the order a user takes. Without the final RunsExit the save is refused, as
        // SavingWithoutVisitingTheClassesIsRefused shows.
        form.daysBox()->setValue(days);
        form.DaysExit();
        form.SpecifyClick();
        form.dateBox(1)->setDate(day1);
        form.runsBox(1, QStringLiteral("L1"))->setValue(2);
        form.RunsExit();
    }
};

TEST_F(ShowDatesWindow, ANewShowIsSavedWithItsFilesAndOpened)
{
    // With a judge on file, the next-step message skips the "enter your Judges" step.
    dm.openJudges();
    dm.Judges.Append();
    dm.Judges.SetString("judgenum", "00001");
    dm.Judges.Post();
    {
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
        ASSERT_TRUE(form.activate());
        // The show number is shown right-aligned in a field five characters wide.
        EXPECT_EQ(form.showNumberText(), QStringLiteral("    1"));
        // Day panels and Save stay hidden until the days are specified.
        EXPECT_FALSE(form.dayPanel(1)->isVisibleTo(&form));
        EXPECT_FALSE(form.saveButton()->isVisibleTo(&form));
        fill(form, 3, kFriday);
        // Days 2 and 3 followed Day 1.
        EXPECT_EQ(form.dateBox(2)->shownDate(), kFriday.addDays(1));
        EXPECT_EQ(form.dateBox(3)->shownDate(), kFriday.addDays(2));
        EXPECT_TRUE(form.dayPanel(3)->isVisibleTo(&form));
        EXPECT_FALSE(form.dayPanel(4)->isVisibleTo(&form));
        form.SaveClick();
        EXPECT_EQ(prompter.texts(),
                  QStringList{QStringLiteral("The Next Step for a New Show ;is the Judge Assignments;under TASKS from main menu")});
    }
    EXPECT_EQ(dm.ShowDates.RecordCount(), 1);
    // Peek returns the stored text for row 1, with dates written as yyyyMMdd.
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("d3_date"), 1), "20080316");
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("d1_l1_runs"), 1), "2");
    EXPECT_TRUE(dm.TzDbf1.Active());
    EXPECT_EQ(dm.currentShowNumber, 1);
    // The show file is named from the five-digit show number and Day 1's date as mm-dd-yyyy.
    EXPECT_TRUE(QFileInfo::exists(dm.folders().shows() + QStringLiteral("Show-00001-03-14-2008.dbf")));
    EXPECT_TRUE(QFileInfo(dm.folders().catalogue(1)).isDir());
}

// A show whose folder cannot be made is reported, and no next step is offered for it.
TEST_F(ShowDatesWindow, AShowWhoseFolderCannotBeMadeGetsNoNextStep)
{
    // A plain file named catdata stands where the catalogue folder must go, so making that folder
    // fails.
    QDir(dm.folders().catalogues()).removeRecursively();
    home.writeFile(QStringLiteral("catdata"), "file in the way");
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
    ASSERT_TRUE(form.activate());
    fill(form, 1, kFriday);
    form.SaveClick();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Cannot create %1catdata/").arg(dm.folders().program())});
    // The failed show is not opened.
    EXPECT_FALSE(dm.TzDbf1.Active());
}

TEST_F(ShowDatesWindow, SavingWithoutVisitingTheClassesIsRefused)
{
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
    ASSERT_TRUE(form.activate());
    form.daysBox()->setValue(1);
    form.DaysExit();
    form.SpecifyClick();
    form.dateBox(1)->setDate(kFriday);
    // Without RunsExit the save is refused and the record stays in Insert state. CancelClick then
    // discards it, leaving no rows.
    form.SaveClick();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You haven't indicated any classes!  Please do so.")});
    EXPECT_EQ(dm.ShowDates.state(), dbf::TTzDbf::State::Insert);
    form.CancelClick();
    EXPECT_EQ(dm.ShowDates.RecordCount(), 0);
    EXPECT_FALSE(dm.TzDbf1.Active());
}

TEST_F(ShowDatesWindow, ADateTypedWithSlashesIsTheShowsDateAndTouchesNoOtherBox)
{
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
    ASSERT_TRUE(form.activate());
    form.show();
    QApplication::setActiveWindow(&form);
    form.daysBox()->setValue(3);
    form.DaysExit();
    form.SpecifyClick();
    // Stored so the test can prove that typing into the date box leaves the runs box alone.
    const int level1 = form.runsBox(1, QStringLiteral("L1"))->value();
    form.dateBox(1)->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form.dateBox(1));
    // Real key events type the date. Tab commits it and moves focus away, and days 2 and 3 then
    // follow Day 1.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02/14/2027"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), form.dateBox(1));
    EXPECT_EQ(form.dateBox(1)->shownDate(), QDate(2027, 2, 14));
    EXPECT_EQ(form.dateBox(2)->shownDate(), QDate(2027, 2, 15));
    EXPECT_EQ(form.dateBox(3)->shownDate(), QDate(2027, 2, 16));
    EXPECT_EQ(form.runsBox(1, QStringLiteral("L1"))->value(), level1);
    form.RunsExit();
    form.SaveClick();
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("d1_date"), 1), "20270214");
    EXPECT_TRUE(QFileInfo::exists(dm.folders().shows() + QStringLiteral("Show-00001-02-14-2027.dbf")));
}

// The day panels shown by "Specify Classes for this Show" make the window much taller; it stays
// on the laptop's screen with its buttons, all done by keys typed into the focused control.
TEST_F(ShowDatesWindow, SpecifyingClassesKeepsTheWindowOnTheScreen)
{
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
    ASSERT_TRUE(form.activate());
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), form.daysBox());
    // Three Up presses raise the day count from the days box. The Tab loop stops after ten presses
    // so a changed tab order fails the test instead of looping forever.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < 10 && QApplication::focusWidget() != form.specifyButton(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.specifyButton());
    const int before = form.height();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(form.dayPanel(4)->isVisible());
    // QTRY_VERIFY keeps processing events until the layout has grown taller.
    QTRY_VERIFY(form.height() > before);
    QApplication::processEvents();
    const QRect screen = form.screen()->availableGeometry();
    // On failure, prints the frame's top, its height and the screen height.
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << form.frameGeometry().y() << " + " << form.frameGeometry().height() << " in " << screen.height();
    for (QPushButton* b : {form.saveButton(), form.cancelButton(), form.closeButton()})
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
}

TEST_F(ShowDatesWindow, ANewShowNeedsItsFirstDate)
{
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
    ASSERT_TRUE(form.activate());
    // Nothing is entered, so the save is refused for lack of a date and no row is stored.
    form.DaysExit();
    form.SpecifyClick();
    form.RunsExit();
    form.SaveClick();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You must specify a Show Date")});
    EXPECT_EQ(dm.ShowDates.RecordCount(), 0);
}

TEST_F(ShowDatesWindow, ClosingANewShowUnsavedLeavesNoDefinition)
{
    {
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
        ASSERT_TRUE(form.activate());
        fill(form, 2, kFriday);
        // Closing without saving discards the inserted record, so no row remains once the form is
        // gone.
        form.close();
    }
    dm.ShowDates.First();
    EXPECT_EQ(dm.ShowDates.RecordCount(), 0);
}

TEST_F(ShowDatesWindow, MaintenanceOfAnEmptyTableSaysSo)
{
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::Maintenance);
    // activate() returns false when there is no show to maintain, and the form should not be used.
    EXPECT_FALSE(form.activate());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("You need to start a New Show from the Main Screen")});
}

TEST_F(ShowDatesWindow, MaintenanceTellsOnlyWhenDaysOrTheFirstDateChanged)
{
    {
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
        ASSERT_TRUE(form.activate());
        fill(form, 2, kFriday);
        form.SaveClick();
    }
    // A judge already has a run: new days leave that stale.
    dm.openJudgeAssignments(QStringLiteral("00001"));
    // A placeholder assignment gives the show judge assignments, so adding days must ask for them
    // to be redone.
    assignjudge::addPlaceholder(dm.ShwJudges, 1, 1, QStringLiteral("00007"));
    prompter.clear();
    const QString modifiedBox = QStringLiteral(
        "You must now re-do the  Judge Assignments;;Also, if the show is currently opened, you must [Close It];then "
        "[Re-Open it] for the new classes to be shown.");
    {
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::Maintenance);
        ASSERT_TRUE(form.activate());
        EXPECT_TRUE(form.dayPanel(2)->isVisibleTo(&form));
        EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     1 /     1"));
        form.EditClick();
        form.runsBox(2, QStringLiteral("J1"))->setValue(1);
        form.RunsExit();
        form.SaveClick();
        // Changing runs on an existing day is not reported. Only the change of days below raises
        // the box, once, under its own title.
        EXPECT_EQ(prompter.count(modifiedBox), 0);

        form.EditClick();
        form.daysBox()->setValue(3);
        form.DaysExit();
        form.SpecifyClick();
        // The new third day is filled from the second.
        EXPECT_EQ(form.dateBox(3)->shownDate(), kFriday.addDays(2));
        form.RunsExit();
        form.SaveClick();
        ASSERT_EQ(prompter.count(modifiedBox), 1);
        EXPECT_EQ(prompter.shown().back().title, QStringLiteral("Classes Have Been Modified"));
    }
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("num_days"), 1), "3");
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("d2_j1_runs"), 1), "1");
}

TEST_F(ShowDatesWindow, LeavingAChangedRecordAsksToSaveIt)
{
    {
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
        ASSERT_TRUE(form.activate());
        fill(form, 1, kFriday);
        form.SaveClick();
    }
    prompter.clear();
    TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::Maintenance);
    ASSERT_TRUE(form.activate());
    form.EditClick();
    form.daysBox()->setValue(2);
    form.DaysExit();
    // Declining the save prompt still lets the record be left. The stored day count stays 1 and
    // the form is no longer marked modified.
    prompter.answerConfirm(false);
    EXPECT_TRUE(form.LeavingRecord());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Data has been changed - Save it?")});
    EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("num_days"), 1), "1");
    EXPECT_FALSE(form.modified());
}

namespace {

const QString kModifiedBox = QStringLiteral(
    "You must now re-do the  Judge Assignments;;Also, if the show is currently opened, you must [Close It];then "
    "[Re-Open it] for the new classes to be shown.");

// Tabs at most 80 times. The ASSERT fails the test if the target never gets focus.
void pressTabUntil(QWidget* target)
{
    for (int i = 0; i < 80 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target);
}

}  // namespace

// A new show typed in and saved by keys: its next step depends on whether a judge has been
// entered yet, and Close then asks nothing, for nothing is left unsaved.
TEST(ShowDatesNewShow, SavedByKeysItNamesTheNextStepAndClosesWithoutQuestions)
{
    // One case per state of the judges table, since the next-step text depends on whether any
    // judge exists.
    const struct {
        const char* what;
        bool judge;
        QString nextStep;
    } cases[] = {
        {"no judge yet", false,
         QStringLiteral("The Next Step for a New Show ;is to enter your Judges;under DATABASES / Judges from main menu,;"
                        "then the Judge Assignments;under TASKS from main menu")},
        {"a judge entered", true,
         QStringLiteral("The Next Step for a New Show ;is the Judge Assignments;under TASKS from main menu")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        if (c.judge) {
            dm.openJudges();
            dm.Judges.Append();
            dm.Judges.SetString("judgenum", "00001");
            dm.Judges.SetString("last", "Smith");
            dm.Judges.Post();
        }
        TShowDatesForm form(dm, prompter, TShowDatesForm::Mode::NewShow);
        ASSERT_TRUE(form.activate());
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), form.daysBox());
        // One Up press changes the day count before the classes are specified. Specifying then
        // puts focus on Day 1's date box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        pressTabUntil(form.specifyButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_EQ(QApplication::focusWidget(), form.dateBox(1));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01/09/2027"));
        pressTabUntil(form.runsBox(1, QStringLiteral("L1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        pressTabUntil(form.saveButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(prompter.texts(), QStringList{c.nextStep});
        EXPECT_EQ(dm.currentShowNumber, 1);
        // Day 2 was carried forward from 01/09/2027, one day later.
        EXPECT_EQ(dm.ShowDates.Peek(dm.ShowDates.FieldNo("d2_date"), 1), "20270110");

        prompter.clear();
        pressTabUntil(form.closeButton());
        // Close asks nothing, because the save left no unsaved changes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    }
}

// New days in a stored show are told to re-do the judge assignments only when the show has
// some; the assignments are read where they are, open or not, and never written.
TEST(ShowDatesMaintenance, ClassesModifiedIsToldOnlyWhenTheShowHasJudgeAssignments)
{
    // One assignment: day 1, L1R1, judge 00007.
    const std::vector<AssignmentSpec> assigned = {{1, "L1R1", "00007"}};
    const struct {
        const char* what;
        std::vector<AssignmentSpec> assignments;
        std::function<void(Tdmod&)> before;
        int told;
    } cases[] = {
        {"no assignments", {}, [](Tdmod&) {}, 0},
        {"assignments in the open table", assigned, [](Tdmod&) {}, 1},
        {"assignments in a closed table", assigned, [](Tdmod& dm) { dm.ShwJudges.Close(); }, 1},
        {"the show's only judge removed", assigned,
         [](Tdmod& dm) { assignjudge::deleteJudge(dm.ShwJudges, 1, QStringLiteral("00007")); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowPlan plan;
        plan.judges = {{"00007", "Ann", "Smith"}};
        plan.assignments = c.assignments;
        ShowFixture f(plan);
        c.before(f.dm);
        // The assignment file's bytes are taken before editing and compared afterwards if the
        // table ends up closed, which shows the form never wrote it. An unreadable file gives
        // empty bytes.
        const QString file = f.dm.folders().catalogue(1) + QStringLiteral("shwjudge.dbf");
        QFile read(file);
        const QByteArray bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
        read.close();
        {
            TShowDatesForm form(f.dm, f.prompter, TShowDatesForm::Mode::Maintenance);
            ASSERT_TRUE(form.activate());
            form.EditClick();
            form.daysBox()->setValue(2);
            form.DaysExit();
            form.SpecifyClick();
            form.RunsExit();
            form.SaveClick();
            EXPECT_EQ(f.prompter.count(kModifiedBox), c.told);
            form.close();
        }
        // The form closes without the save prompt because SaveClick already stored the record.
        EXPECT_EQ(f.prompter.count(QStringLiteral("Data has been changed - Save it?")), 0);
        EXPECT_EQ(f.dm.ShowDates.Peek(f.dm.ShowDates.FieldNo("num_days"), 1), "2");
        if (!f.dm.ShwJudges.Active()) {
            QFile again(file);
            EXPECT_EQ(again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray(), bytes);
        }
    }
}
