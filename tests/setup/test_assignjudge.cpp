/*
 * Checks the judge-assignment rules and window against a small two-day show that ShowFixture
 * builds from a ShowPlan. The free functions that read and write the assignment table are called
 * directly first. TAssignJudgeForm is then driven by mouse and keys over the same data, with a
 * scripted prompter that records each message and supplies queued answers. The helpers in the
 * anonymous namespace turn the table and the list widgets into string lists, so each expectation
 * compares whole contents in order. Window tests call activate() before show(), because activation
 * loads the days and can refuse to open the assignment file.
 */
#include "ShowFixture.h"
#include "data/Udemo.h"
#include "data/Ulookups.h"
#include "setup/Uassignjudge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace assignjudge;

namespace {

// Two days offering Level 1 twice, Level 2 and Jr Novice once. On day 1 Smith (00007) has both
// Level 1 runs and Lee (00003) Level 2; Jr Novice went to a number the judges table does not
// know. On day 2 Lee has Level 1 run 1. Jones (00005) has nothing.
ShowPlan judgedShow()
{
    ShowPlan plan;
    plan.days = 2;
    // Each token is a class code and a run count, so "L1:2" yields the runs L1R1 and L1R2; this
    // plan gives four runs per day, as the check list in AJudgeIsAddedPickedAndGivenClasses shows.
    plan.runs = QStringLiteral("L1:2 L2:1 J1:1");
    plan.judges = {{"00007", "Ann", "Smith"}, {"00003", "Bo", "Lee"}, {"00005", "Cy", "Jones"}};
    // Judge 00099 has no row in plan.judges. It is left out of judge lists and out of other-judge
    // names, and unjudgedRuns still reports its run J1R1 as having no judge.
    plan.assignments = {{1, "L1R1", "00007"}, {1, "L1R2", "00007"}, {1, "L2R1", "00003"}, {1, "J1R1", "00099"},
                        {2, "L1R1", "00003"}};
    return plan;
}

// judgeLine builds the 80-character row shown in the judge list; these constants are compared
// whole against list rows.
const QString kSmith = judgeLine(QStringLiteral("Smith, Ann"), QStringLiteral("00007"));
const QString kLee = judgeLine(QStringLiteral("Lee, Bo"), QStringLiteral("00003"));
const QString kJones = judgeLine(QStringLiteral("Jones, Cy"), QStringLiteral("00005"));

// The live records as "day judge key class", in record order; a record still marked deleted
// (the table was not packed) shows as "*".
QStringList records(const dbf::TTzDbf& t)
{
    QStringList all;
    for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        // Field 0 holds the deletion flag, so a star here means DeleteRec marked the record and no
        // pack followed; seeing no star proves the table was packed.
        if (t.Peek(0, rec) == "*") {
            all << QStringLiteral("*");
            continue;
        }
        QStringList parts;
        for (const char* field : {"day", "judgenum", "db_key", "classname"})
            parts << QString::fromStdString(t.Peek(t.FieldNo(field), rec)).trimmed();
        // Trimming after the join drops the trailing spaces left by a blank key and class, so a
        // placeholder reads as just "2 00007".
        all << parts.join(QLatin1Char(' ')).trimmed();
    }
    return all;
}

QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        all << list->item(row)->text();
    return all;
}

// Only rows whose check state is Qt::Checked are counted.
QStringList ticked(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            all << list->item(row)->text();
    return all;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array; the tests compare these bytes before and after to
    // prove nothing was written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString assignmentsFile(const Tdmod& dm, int show)
{
    // The catalogue folder and the file name are joined with no separator added.
    return dm.folders().catalogue(show) + QStringLiteral("shwjudge.dbf");
}

}  // namespace

// --- Rules -------------------------------------------------------------------------------------------

TEST(AssignJudgeRules, RunsOfferedComeInCheckListOrderFromTheDaysFields)
{
    ShowPlan plan;
    plan.days = 2;
    // The runs are given out of check-list order on purpose, to show that offeredRuns sorts them
    // (Level 1, Level 2, Puppy, Veteran, then the JR classes) and expands each count into numbered
    // runs.
    plan.runs = QStringLiteral("JP:1 J3:1 LV:1 LP:1 L2:3 L1:1");
    ShowFixture f(plan);
    dbf::TTzDbf& dates = f.dm.ShowDates;
    // showDatesRecord returns 0 when the show has no record, hence the guard.
    const int rec = showDatesRecord(dates, 1);
    ASSERT_GT(rec, 0);
    const std::vector<ClassRun> expected = {
        {"L1R1", "Level 1 - Run - 1"},       {"L2R1", "Level 2 - Run - 1"},   {"L2R2", "Level 2 - Run - 2"},
        {"L2R3", "Level 2 - Run - 3"},       {"LPR1", "Level Puppy - Run - 1"}, {"LVR1", "Level Veteran - Run - 1"},
        {"J3R1", "JR Senior - Run - 1"},     {"JPR1", "Pre-JR - Run - 1"}};
    EXPECT_EQ(offeredRuns(dates, rec, 1), expected);

    // A day offering nothing gives an empty list.
    dates.Go(rec);
    // Zeroes every class's day-2 runs-offered field. The record must be current (Go) before
    // SetInteger, and Post writes the change.
    for (const codes::ClassInfo& c : codes::classes())
        dates.SetInteger(codes::runsOfferedField(c.code, 2).toStdString(), 0);
    dates.Post();
    EXPECT_TRUE(offeredRuns(dates, rec, 2).empty());
    // Zeroing the runs leaves the day count and the day's date alone: days and runs are separate
    // fields.
    EXPECT_EQ(showDays(dates, rec), 2);
    EXPECT_EQ(showDay(dates, rec, 2), QDate(2008, 3, 16));
    // The fixture has no show-dates record for show 2, and 0 is the not-found answer.
    EXPECT_EQ(showDatesRecord(dates, 2), 0);
}

TEST(AssignJudgeRules, LinesKeysAndDayLabels)
{
    // Rows are 80 characters wide, with the name left-aligned and padded; "Smith, Ann" is 10
    // characters, so the first 12 end in two spaces.
    EXPECT_EQ(kSmith.size(), 80);
    EXPECT_EQ(kSmith.left(12), QStringLiteral("Smith, Ann  "));
    EXPECT_EQ(judgeNumberOfLine(kSmith), QStringLiteral("00007"));
    // kNoneAssigned has no judge number, so it maps to an empty string and never matches a record.
    EXPECT_EQ(judgeNumberOfLine(kNoneAssigned), QString());
    // Both parts are trimmed, then joined as "Last, First".
    EXPECT_EQ(judgeName(QStringLiteral(" Smith  "), QStringLiteral("Ann   ")), QStringLiteral("Smith, Ann"));
    // The key is the day followed by the five-digit judge number: 1 and 00007 give "100007".
    EXPECT_EQ(assignmentKey(1, QStringLiteral("00007")), QStringLiteral("100007"));
    // The number is trimmed and zero-padded to five digits: "  7" becomes "00007".
    EXPECT_EQ(paddedJudgeNumber(QStringLiteral("  7")), QStringLiteral("00007"));

    // Each label is the weekday name padded to 11 characters and then the date. An invalid QDate
    // gives 11 spaces, so columns stay aligned.
    const struct {
        QDate date;
        const char* label;
    } cases[] = {{QDate(2008, 3, 15), "Saturday   03/15/2008"},
                 {QDate(2008, 3, 19), "Wednesday  03/19/2008"},
                 {QDate(2008, 3, 14), "Friday     03/14/2008"},
                 {QDate(), "           "}};
    for (const auto& c : cases)
        EXPECT_EQ(dayLabel(c.date), QLatin1String(c.label)) << c.label;
}

TEST(AssignJudgeRules, JudgeListOfADayLeavesOutUnknownAndDeletedJudges)
{
    ShowFixture f(judgedShow());
    dbf::TTzDbf& t = f.dm.ShwJudges;
    // Jones's only record of day 1 is marked deleted: he is not listed.
    addPlaceholder(t, 1, 1, QStringLiteral("00005"));
    // DeleteRec marks the placeholder just added without packing, so judgeLinesOfDay must skip
    // deleted records itself.
    t.DeleteRec();
    // The rows are sorted by name (Lee before Smith), not by record order, and the 00099 record
    // gives no row.
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 1), (QStringList{kLee, kSmith}));
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 2), QStringList{kLee});
    // A day with no records gives an empty list; the window shows kNoneAssigned in its place.
    EXPECT_TRUE(judgeLinesOfDay(t, f.dm.Judges, 3).isEmpty());
    EXPECT_EQ(classesOfJudge(t, 1, QStringLiteral("00007")),
              (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2"}));
    EXPECT_TRUE(classesOfJudge(t, 1, QStringLiteral("00005")).isEmpty());

    // A placeholder lists the judge but no class.
    addPlaceholder(t, 1, 2, QStringLiteral("00007"));
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 2), (QStringList{kLee, kSmith}));
    // The placeholder is not reported as a class.
    EXPECT_TRUE(classesOfJudge(t, 2, QStringLiteral("00007")).isEmpty());
}

TEST(AssignJudgeRules, SavingClassesReplacesTheJudgesRunsOfThatDayOnly)
{
    ShowFixture f(judgedShow());
    dbf::TTzDbf& t = f.dm.ShwJudges;
    const QString smith = QStringLiteral("00007");
    addPlaceholder(t, 1, 2, smith);
    const std::vector<ClassRun> first = {{"L1R2", "Level 1 - Run - 2"}, {"L2R1", "Level 2 - Run - 1"}};
    // Saved twice: the old records of the key go first, so nothing is doubled.
    saveClasses(t, 1, 2, smith, first);
    // The second save with the same runs leaves two records, not four, because the key's old
    // records are removed first.
    saveClasses(t, 1, 2, smith, first);
    EXPECT_EQ(classesOfJudge(t, 2, smith), (QStringList{"Level 1 - Run - 2", "Level 2 - Run - 1"}));

    saveClasses(t, 1, 1, smith, {{"J1R1", "JR Novice - Run - 1"}});
    // Smith's two day-1 records are gone with no star left, so saveClasses packs the table. The
    // new day-1 record is appended at the end instead of taking the old records' place.
    EXPECT_EQ(records(t), (QStringList{"1 00003 L2R1 Level 2 - Run - 1", "1 00099 J1R1 JR Novice - Run - 1",
                                       "2 00003 L1R1 Level 1 - Run - 1", "2 00007 L1R2 Level 1 - Run - 2",
                                       "2 00007 L2R1 Level 2 - Run - 1", "1 00007 J1R1 JR Novice - Run - 1"}));

    // Nothing ticked: one placeholder keeps the judge on the day.
    saveClasses(t, 1, 2, smith, {});
    // Past the three untouched records, Smith's day-2 runs have been replaced by a single
    // placeholder, so he is still listed for the day.
    EXPECT_EQ(records(t).mid(3), (QStringList{"1 00007 J1R1 JR Novice - Run - 1", "2 00007"}));
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 2), (QStringList{kLee, kSmith}));
    // The show number is stored right-aligned in a five-character field, as "    1" shows.
    EXPECT_EQ(t.Peek(t.FieldNo("show_num"), t.RecordCount()), "    1");
}

TEST(AssignJudgeRules, ReplacingAJudgeHandsOverExactlyTheSameRuns)
{
    ShowFixture f(judgedShow());
    dbf::TTzDbf& t = f.dm.ShwJudges;
    addPlaceholder(t, 1, 2, QStringLiteral("00007"));
    replaceJudge(t, 1, QStringLiteral("00007"), QStringLiteral("00005"));
    // The test fixes the index tag that replaceJudge leaves active.
    EXPECT_EQ(t.CurrentTag(), "DAYKEY");
    EXPECT_EQ(classesOfJudge(t, 1, QStringLiteral("00005")), (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2"}));
    EXPECT_TRUE(classesOfJudge(t, 1, QStringLiteral("00007")).isEmpty());
    // Jones takes Smith's place, and the list is re-sorted by name.
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 1), (QStringList{kLee, kJones}));
    // Smith's other day is his still.
    EXPECT_EQ(judgeLinesOfDay(t, f.dm.Judges, 2), (QStringList{kLee, kSmith}));
}

TEST(AssignJudgeRules, DeletingAJudgeOrTheWholeShowPacksTheTable)
{
    ShowFixture f(judgedShow());
    dbf::TTzDbf& t = f.dm.ShwJudges;
    addPlaceholder(t, 1, 2, QStringLiteral("00007"));
    deleteJudge(t, 1, QStringLiteral("00007"));
    // Both of Smith's day-1 runs are gone, with no star left, while his day-2 placeholder remains.
    EXPECT_EQ(records(t), (QStringList{"1 00003 L2R1 Level 2 - Run - 1", "1 00099 J1R1 JR Novice - Run - 1",
                                       "2 00003 L1R1 Level 1 - Run - 1", "2 00007"}));

    // Records of another show number in the file stay.
    addPlaceholder(t, 42, 1, QStringLiteral("00003"));
    deleteAllOfShow(t, 1);
    EXPECT_EQ(records(t), QStringList{"1 00003"});
    // The one survivor is the show-42 record.
    EXPECT_EQ(t.Peek(t.FieldNo("show_num"), 1), "   42");
}

TEST(AssignJudgeRules, RunsOfOtherJudgesAndRunsWithoutAJudge)
{
    ShowFixture f(judgedShow());
    dbf::TTzDbf& t = f.dm.ShwJudges;
    // Two judges may have one run; the one asking does not count himself.
    saveClasses(t, 1, 1, QStringLiteral("00005"), {{"L1R1", "Level 1 - Run - 1"}});
    const QHash<QString, QStringList> others = runsJudgedByOthers(t, f.dm.Judges, 1, QStringLiteral("00007"));
    EXPECT_EQ(others.value(QStringLiteral("L1R1")), QStringList{"Jones, Cy"});
    EXPECT_TRUE(others.value(QStringLiteral("L1R2")).isEmpty());
    EXPECT_EQ(others.value(QStringLiteral("L2R1")), QStringList{"Lee, Bo"});
    // The run of judge 00099 gets no name, because 00099 has no judges row.
    EXPECT_TRUE(others.value(QStringLiteral("J1R1")).isEmpty());  // judge 00099 is unknown
    // An empty judge number excludes nobody, so both of L1R1's judges appear, in record order.
    EXPECT_EQ(runsJudgedByOthers(t, f.dm.Judges, 1, QString()).value(QStringLiteral("L1R1")),
              (QStringList{"Smith, Ann", "Jones, Cy"}));

    const ClassRun run{"L1R1", "Level 1 - Run - 1"};
    EXPECT_EQ(checkItemText(run, {}), QStringLiteral("Level 1 - Run - 1"));
    // The names follow the description after two spaces, joined with "; " inside parentheses.
    EXPECT_EQ(checkItemText(run, {"Smith, Ann", "Jones, Cy"}),
              QStringLiteral("Level 1 - Run - 1  (judged by Smith, Ann; Jones, Cy)"));

    const int rec = showDatesRecord(f.dm.ShowDates, 1);
    const std::vector<UnjudgedDay> missing = unjudgedRuns(f.dm.ShowDates, rec, t, f.dm.Judges);
    // There is one entry per day that has gaps. Day 1 misses only J1R1, because its judge 00099 is
    // unknown, and day 2 misses three runs.
    ASSERT_EQ(missing.size(), 2U);
    EXPECT_EQ(unjudgedWarning(missing),
              QStringLiteral("These class runs have no judge yet:\nDay 1: JR Novice - Run - 1\n"
                             "Day 2: Level 1 - Run - 2, Level 2 - Run - 1, JR Novice - Run - 1"));
    // With no gaps the warning is empty, and closing shows nothing.
    EXPECT_EQ(unjudgedWarning({}), QString());
}

// --- The window --------------------------------------------------------------------------------------

class AssignJudgeWindow : public ::testing::Test {
protected:
    // Declared before form, so the data the form uses is built first and destroyed last.
    ShowFixture f{judgedShow()};
    TAssignJudgeForm form{f.dm, f.prompter};

    // Opened and made the active window, as the main window shows it.
    static void open(TAssignJudgeForm& window)
    {
        // activate() loads the days and returns false if the assignments cannot be opened; it must
        // come before show().
        ASSERT_TRUE(window.activate());
        window.show();
        QApplication::setActiveWindow(&window);
        // Key presses go to QApplication::focusWidget(), which needs the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void open() { open(form); }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void clickLine(QListWidget* list, int row)
    {
        // Clicks five pixels into the row, on the viewport, because the viewport is the widget
        // that receives item mouse events.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, r.center().y()));
    }

    // Space on a check-list item ticks or unticks it.
    void tick(int row)
    {
        QListWidget* list = form.checkList();
        // Focus and the current row must be set before Space, which toggles the current item of
        // the focused list.
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Space);
    }

    // Types the start of a name into the picker and presses Okay.
    void pick(const QString& typed)
    {
        // The asserts ensure the typed keys land in the picker combo, which selects the first
        // entry starting with them.
        ASSERT_FALSE(form.pickerPanel()->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), form.judgePicker());
        QTest::keyClicks(form.judgePicker(), typed);
        click(form.pickOkayButton());
    }

    const dbf::TTzDbf& table() const { return f.dm.ShwJudges; }
};

TEST_F(AssignJudgeWindow, OpeningShowsDayOneWithItsJudgesAndTheFirstJudgesClasses)
{
    open();
    // The title string is pinned exactly, trailing space included.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Judge Assigments "));
    EXPECT_EQ(form.combinedLabel()->text(), QStringLiteral("Combined Divisions A & B"));
    EXPECT_EQ(form.showNumberBox()->text(), QStringLiteral("1"));
    ASSERT_EQ(form.dayTabs()->count(), 2);
    EXPECT_EQ(form.dayTabs()->tabText(1), QStringLiteral("Day 2"));
    EXPECT_EQ(form.dayLabelBox()->text(), QStringLiteral("Saturday   03/15/2008"));
    EXPECT_EQ(texts(form.judgeList()), (QStringList{kLee, kSmith}));
    // On opening, the first judge is highlighted, so the class list already shows Lee's run.
    EXPECT_EQ(form.judgeList()->currentRow(), 0);
    EXPECT_EQ(texts(form.classList()), QStringList{"Level 2 - Run - 1"});
    EXPECT_EQ(form.classBox()->title(), QStringLiteral("Class Assignments for Highlighted Judge"));
    // The check list stays hidden until Add/Change Classes is pressed, and its buttons stay
    // disabled until then.
    EXPECT_TRUE(form.checkList()->isHidden());
    EXPECT_TRUE(form.pickerPanel()->isHidden());
    for (QPushButton* b : {form.saveClassesButton(), form.cancelClassesButton(), form.selectAllButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // Day 1 has a run with no judge, yet opening shows nothing; the warning is given only on
    // closing.
    EXPECT_TRUE(f.prompter.texts().isEmpty());

    clickLine(form.judgeList(), 1);
    // Highlighting another judge refreshes the class list.
    EXPECT_EQ(texts(form.classList()), (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2"}));

    // Changing the tab reloads the day label, the judges and the first judge's classes.
    form.dayTabs()->setCurrentIndex(1);
    EXPECT_EQ(form.selectedDay(), 2);
    EXPECT_EQ(form.dayLabelBox()->text(), QStringLiteral("Sunday     03/16/2008"));
    EXPECT_EQ(texts(form.judgeList()), QStringList{kLee});
    EXPECT_EQ(texts(form.classList()), QStringList{"Level 1 - Run - 1"});
}

// The day tabs are drawn at their full height, and each day is reached by a click on its tab
// and by the keys typed into whatever has the focus.
TEST_F(AssignJudgeWindow, TheDayTabsShowAndEveryDayIsReachedByMouseAndKeys)
{
    open();
    QTabBar* bar = form.dayTabs();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 0);
    // The bar must get at least its size hint, and the second tab must lie inside it; otherwise
    // the click at the tab's centre could miss.
    EXPECT_GE(bar->height(), bar->sizeHint().height());
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(1)));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(form.selectedDay(), 2);
    EXPECT_EQ(form.dayLabelBox()->text(), QStringLiteral("Sunday     03/16/2008"));

    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int day;
    } keys[] = {
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 2},
        {"Ctrl+Tab past the last day", Qt::Key_Tab, Qt::ControlModifier, 1},
    };
    for (const auto& k : keys) {
        // Each key goes to whatever widget has the focus, so the form itself must turn the days.
        // Ctrl+Tab on the last day wraps round to day 1.
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        EXPECT_EQ(form.selectedDay(), k.day) << k.what;
    }

    // Tabbed to, the bar itself takes Right and Left.
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form.selectedDay(), 2);
    EXPECT_EQ(texts(form.judgeList()), QStringList{kLee});
}

TEST_F(AssignJudgeWindow, AJudgeIsAddedPickedAndGivenClasses)
{
    open();
    form.dayTabs()->setCurrentIndex(1);
    click(form.addButton());
    EXPECT_EQ(form.judgePicker()->itemText(0), QStringLiteral("Jones, Cy"));
    // The judge list is locked while a pick is pending.
    EXPECT_FALSE(form.judgeList()->isEnabled());
    pick(QStringLiteral("Smi"));
    EXPECT_TRUE(form.pickerPanel()->isHidden());
    EXPECT_EQ(texts(form.judgeList()), (QStringList{kLee, kSmith}));
    // The new judge is highlighted, and a placeholder is written at once, before any class is
    // chosen.
    EXPECT_EQ(form.judgeList()->currentRow(), 1);
    EXPECT_EQ(texts(form.classList()), QStringList{kNoneAssigned});
    EXPECT_EQ(records(table()).last(), QStringLiteral("2 00007"));

    click(form.classesButton());
    EXPECT_EQ(form.classBox()->title(), QStringLiteral("Check-off Classes for Highlighted Judge"));
    EXPECT_TRUE(form.saveClassesButton()->isEnabled());
    // Lee has run 1 of Level 1 on this day; the item says so, and nothing is ticked yet.
    EXPECT_EQ(texts(form.checkList()), (QStringList{"Level 1 - Run - 1  (judged by Lee, Bo)", "Level 1 - Run - 2",
                                                    "Level 2 - Run - 1", "JR Novice - Run - 1"}));
    EXPECT_TRUE(ticked(form.checkList()).isEmpty());
    // classesChanged becomes true only once a tick differs from what is stored.
    EXPECT_FALSE(form.classesChanged());
    tick(0);
    tick(3);
    EXPECT_TRUE(form.classesChanged());
    click(form.saveClassesButton());

    EXPECT_TRUE(form.checkList()->isHidden());
    EXPECT_EQ(form.classBox()->title(), QStringLiteral("Class Assignments for Highlighted Judge"));
    EXPECT_FALSE(form.saveClassesButton()->isEnabled());
    // Listed in the judge's order of class names; stored in check-list order.
    EXPECT_EQ(texts(form.classList()), (QStringList{"JR Novice - Run - 1", "Level 1 - Run - 1"}));
    // The placeholder went; the runs are stored under their plain descriptions.
    EXPECT_EQ(records(table()).mid(5),
              (QStringList{"2 00007 L1R1 Level 1 - Run - 1", "2 00007 J1R1 JR Novice - Run - 1"}));

    // Opened again, the judge's runs are ticked by their descriptions.
    click(form.classesButton());
    // Stored runs are matched to items by description, even when an item's text carries the
    // other-judge note.
    EXPECT_EQ(ticked(form.checkList()), (QStringList{"Level 1 - Run - 1  (judged by Lee, Bo)", "JR Novice - Run - 1"}));
    click(form.selectAllButton());
    EXPECT_EQ(ticked(form.checkList()).size(), 4);
    // Cancel drops the Select All ticks; the class list and the seven records are unchanged.
    click(form.cancelClassesButton());
    EXPECT_EQ(texts(form.classList()), (QStringList{"JR Novice - Run - 1", "Level 1 - Run - 1"}));
    EXPECT_EQ(records(table()).size(), 7);
}

// Add/Change Classes done by keys leaves the focus in the check list, so the next Space ticks the
// first class; Close with ticks not saved asks, and each answer does what it says.
TEST_F(AssignJudgeWindow, TicksGoToTheClassListAndAreNeverLostByClosing)
{
    const QString question = QStringLiteral("Save the class changes of Lee, Bo for Day 1?");
    const QStringList unchanged = records(table());
    QStringList saved = unchanged;
    // A save replaces Lee's day-1 record with his ticked runs appended in check-list order, L1R1
    // first.
    saved.removeAll(QStringLiteral("1 00003 L2R1 Level 2 - Run - 1"));
    saved << QStringLiteral("1 00003 L1R1 Level 1 - Run - 1") << QStringLiteral("1 00003 L2R1 Level 2 - Run - 1");
    // The three close routes: Esc to the focused widget, the Close button and the Exit command.
    const auto escape = [](TAssignJudgeForm&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    const auto closeButton = [](TAssignJudgeForm& w) { QTest::mouseClick(w.closeButton(), Qt::LeftButton); };
    const auto fileExit = [](TAssignJudgeForm& w) { w.command(QStringLiteral("Exit"))->trigger(); };
    const struct {
        const char* what;
        bool tick;
        std::function<void(TAssignJudgeForm&)> closeIt;
        QChar answer;  // null: nothing is asked
        bool closes;
        QStringList stored;
    } cases[] = {
        {"Esc, Save", true, escape, QLatin1Char('S'), true, saved},
        {"Esc, Discard", true, escape, QLatin1Char('D'), true, unchanged},
        {"Esc, Cancel", true, escape, QLatin1Char('C'), false, unchanged},
        {"Close, Save", true, closeButton, QLatin1Char('S'), true, saved},
        {"File Exit, Cancel", true, fileExit, QLatin1Char('C'), false, unchanged},
        {"Esc with nothing ticked", false, escape, QChar(), true, unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own fixture and window, so one case's save cannot leak into the next.
        ShowFixture local(judgedShow());
        TAssignJudgeForm window(local.dm, local.prompter);
        open(window);
        ASSERT_EQ(window.judgeList()->currentRow(), 0);
        window.classesButton()->setFocus(Qt::TabFocusReason);
        // Space on the focused Add/Change Classes button opens the check list and moves the focus
        // into it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_EQ(window.classBox()->title(), QStringLiteral("Check-off Classes for Highlighted Judge"));
        ASSERT_EQ(QApplication::focusWidget(), window.checkList());
        if (c.tick) {
            // The next Space ticks the first run, adding it to Lee's stored L2R1.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            ASSERT_TRUE(window.isVisible());
            EXPECT_EQ(ticked(window.checkList()),
                      (QStringList{"Level 1 - Run - 1  (judged by Smith, Ann)", "Level 2 - Run - 1"}));
        }
        // Earlier messages are cleared so count() sees only this close; answerMessage queues the
        // reply to the next question.
        local.prompter.clear();
        if (!c.answer.isNull())
            local.prompter.answerMessage(c.answer);
        c.closeIt(window);
        // The question is asked only when ticks differ from what is stored.
        EXPECT_EQ(local.prompter.count(question), c.answer.isNull() ? 0 : 1);
        if (!c.answer.isNull()) {
            EXPECT_EQ(local.prompter.shown().front().buttons, QStringLiteral("Save Discard Cancel"));
            EXPECT_EQ(local.prompter.shown().front().mark, Prompter::Mark::Question);
        }
        // allAnswersUsed proves the queued answer was consumed, not left over.
        EXPECT_TRUE(local.prompter.allAnswersUsed());
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(records(local.dm.ShwJudges), c.stored);
        // Cancel keeps the window in check mode, with the ticks and the focus where they were.
        if (!c.closes) {
            EXPECT_EQ(QApplication::focusWidget(), window.checkList());
            EXPECT_TRUE(window.classesChanged());
            EXPECT_EQ(ticked(window.checkList()).size(), 2);
        }
    }
}

TEST_F(AssignJudgeWindow, SavingWithNothingTickedKeepsTheJudgeWithNoClasses)
{
    open();
    clickLine(form.judgeList(), 1);
    click(form.classesButton());
    EXPECT_EQ(ticked(form.checkList()).size(), 2);
    tick(0);
    // Unticking both of Smith's runs and saving removes them both.
    tick(1);
    click(form.saveClassesButton());
    EXPECT_EQ(texts(form.judgeList()), (QStringList{kLee, kSmith}));
    EXPECT_EQ(texts(form.classList()), QStringList{kNoneAssigned});
    // A placeholder "1 00007" is appended, so Smith stays on the day with kNoneAssigned as his
    // classes.
    EXPECT_EQ(records(table()), (QStringList{"1 00003 L2R1 Level 2 - Run - 1", "1 00099 J1R1 JR Novice - Run - 1",
                                             "2 00003 L1R1 Level 1 - Run - 1", "1 00007"}));
}

TEST_F(AssignJudgeWindow, ReplacingAJudgeMovesTheLineAndTheRuns)
{
    open();
    clickLine(form.judgeList(), 1);
    click(form.replaceButton());
    pick(QStringLiteral("Jon"));
    EXPECT_EQ(texts(form.judgeList()), (QStringList{kLee, kJones}));
    EXPECT_EQ(form.judgeList()->currentRow(), 1);
    EXPECT_EQ(texts(form.classList()), (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2"}));
    // No day-1 run is left under 00007.
    EXPECT_EQ(classesOfJudge(f.dm.ShwJudges, 1, QStringLiteral("00007")), QStringList());

    // Cancel of the picker changes nothing.
    click(form.replaceButton());
    // Cancel hides the picker without writing anything.
    click(form.pickCancelButton());
    EXPECT_TRUE(form.pickerPanel()->isHidden());
    EXPECT_EQ(texts(form.judgeList()), (QStringList{kLee, kJones}));
}

TEST_F(AssignJudgeWindow, DeletingJudgesAsksFirst)
{
    open();
    const QString question = QStringLiteral("This will Remove the Highlighted Judge;and all their assigned classes.;");
    // Answering 'C' (Cancel) must leave all five records.
    f.prompter.answerMessage(QLatin1Char('C'));
    click(form.deleteButton());
    EXPECT_EQ(records(table()).size(), 5);
    ASSERT_EQ(f.prompter.count(question), 1);
    EXPECT_EQ(f.prompter.shown().back().title, QStringLiteral("Delete A Judge"));
    EXPECT_EQ(f.prompter.shown().back().buttons, QStringLiteral("Okay Cancel"));
    EXPECT_EQ(f.prompter.shown().back().mark, Prompter::Mark::Question);

    f.prompter.answerMessage(QLatin1Char('O'));
    // With 'O' (Okay) the highlighted first row, Lee, is deleted together with his day-1 run.
    click(form.deleteButton());
    EXPECT_EQ(texts(form.judgeList()), QStringList{kSmith});
    EXPECT_EQ(texts(form.classList()), (QStringList{"Level 1 - Run - 1", "Level 1 - Run - 2"}));
    f.prompter.answerMessage(QLatin1Char('O'));
    click(form.deleteButton());
    // Once the last judge is deleted, the day shows kNoneAssigned and Delete is disabled.
    EXPECT_EQ(texts(form.judgeList()), QStringList{kNoneAssigned});
    EXPECT_FALSE(form.deleteButton()->isEnabled());
    // The 00099 record stays, because its judge never had a row to delete.
    EXPECT_EQ(records(table()), (QStringList{"1 00099 J1R1 JR Novice - Run - 1", "2 00003 L1R1 Level 1 - Run - 1"}));

    // Delete All empties every day of the show and goes back to day 1.
    form.dayTabs()->setCurrentIndex(1);
    // Delete All is asked first as well, and Cancel keeps both records.
    f.prompter.answerMessage(QLatin1Char('C'));
    form.command(QStringLiteral("Delete All Judges for this Show"))->trigger();
    EXPECT_EQ(records(table()).size(), 2);
    f.prompter.answerMessage(QLatin1Char('O'));
    form.command(QStringLiteral("Delete All Judges for this Show"))->trigger();
    EXPECT_EQ(f.prompter.shown().back().title, QStringLiteral("Delete All Judges For This Show"));
    EXPECT_EQ(table().RecordCount(), 0);
    // After Delete All the form goes back to day 1, whichever tab was current.
    EXPECT_EQ(form.selectedDay(), 1);
    EXPECT_EQ(form.dayTabs()->currentIndex(), 0);
    EXPECT_EQ(texts(form.judgeList()), QStringList{kNoneAssigned});
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST_F(AssignJudgeWindow, TheFirstJudgeOfAnEmptyDayTakesThePlaceOfNoneAssigned)
{
    // Covers both cases: the None Assigned row clicked first, and nothing highlighted.
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "None Assigned highlighted" : "nothing highlighted");
        ShowFixture local(judgedShow());
        TAssignJudgeForm window(local.dm, local.prompter);
        open(window);
        local.prompter.answerMessage(QLatin1Char('O'));
        window.command(QStringLiteral("Delete All Judges for this Show"))->trigger();
        ASSERT_EQ(texts(window.judgeList()), QStringList{kNoneAssigned});
        if (highlighted) {
            const QRect r = window.judgeList()->visualItemRect(window.judgeList()->item(0));
            QTest::mouseClick(window.judgeList()->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 5, r.center().y()));
        }
        click(window.addButton());
        ASSERT_EQ(QApplication::focusWidget(), window.judgePicker());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Smi"));
        click(window.pickOkayButton());

        // The kNoneAssigned row is replaced by Smith's, not kept beside it.
        EXPECT_EQ(texts(window.judgeList()), QStringList{kSmith});
        EXPECT_EQ(window.judgeList()->currentRow(), 0);
        EXPECT_EQ(texts(window.classList()), QStringList{kNoneAssigned});
        EXPECT_EQ(records(local.dm.ShwJudges), QStringList{"1 00007"});
        // The focus goes on to the judge's classes, so a Space next never presses Close.
        EXPECT_EQ(QApplication::focusWidget(), window.classesButton());
    }
}

TEST_F(AssignJudgeWindow, ClosingTellsOnceWhichRunsHaveNoJudge)
{
    const QString warning = QStringLiteral("These class runs have no judge yet:\n"
                                           "Day 1: JR Novice - Run - 1\n"
                                           "Day 2: Level 1 - Run - 2, Level 2 - Run - 1, JR Novice - Run - 1");
    const std::pair<const char*, std::function<void(TAssignJudgeForm&)>> ways[] = {
        {"Close", [this](TAssignJudgeForm& w) { click(w.closeButton()); }},
        {"File Exit", [](TAssignJudgeForm& w) { w.command(QStringLiteral("Exit"))->trigger(); }},
        {"Esc", [](TAssignJudgeForm& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        // A new window per route shares the fixture's data, which none of these routes changes.
        TAssignJudgeForm window(f.dm, f.prompter);
        open(window);
        f.prompter.clear();
        closeIt(window);
        EXPECT_FALSE(window.isVisible());
        // Exactly one message per close, the unjudged-runs warning, whichever route is taken.
        EXPECT_EQ(f.prompter.texts(), QStringList{warning});
        EXPECT_EQ(f.prompter.shown().back().kind, ScriptedPrompter::Kind::Information);
    }
}

TEST_F(AssignJudgeWindow, AShowMissingFromTheShowDatesOpensEmpty)
{
    // Show 2 has no show-dates record in the fixture.
    f.dm.currentShowNumber = 2;
    open();
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("show date not found")});
    EXPECT_EQ(form.dayTabs()->count(), 0);
    EXPECT_EQ(form.judgeList()->count(), 0);
    EXPECT_EQ(form.checkList()->count(), 0);
    // With no days loaded, every editing button is disabled and only Close works.
    for (QPushButton* b : {form.addButton(), form.replaceButton(), form.classesButton(), form.deleteButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(form.closeButton()->isEnabled());
    click(form.closeButton());
    EXPECT_FALSE(form.isVisible());
    // Closing adds nothing: there is no unjudged-runs warning without days.
    EXPECT_EQ(f.prompter.texts().size(), 1);
}

TEST_F(AssignJudgeWindow, AssignmentsHeldElsewhereKeepTheWindowShut)
{
    // The fixture's own handle is closed, so the second handle below is the only one holding the
    // file.
    f.dm.ShwJudges.Close();
    const QString path = assignmentsFile(f.dm, 1);
    dbf::TTzDbf other;
    other.SetDbfFileName(QFile::encodeName(path).toStdString());
    other.Open();
    const QByteArray before = bytesOf(path);
    // Refused because the file is held; the window must not open.
    EXPECT_FALSE(form.activate());
    ASSERT_EQ(f.prompter.shown().size(), 1U);
    EXPECT_EQ(f.prompter.shown().front().kind, ScriptedPrompter::Kind::Error);
    EXPECT_EQ(f.prompter.texts().front(), QStringLiteral("The judge assignments cannot be opened:\n") + path
                                              + QStringLiteral("\nis in use by another running copy of the program"));
    // The refusal leaves the table closed and the file's bytes untouched.
    EXPECT_FALSE(f.dm.ShwJudges.Active());
    EXPECT_EQ(bytesOf(path), before);
}

// A whole show as the demo makes it, every run judged: looking, clicking about and saving
// unchanged classes write nothing, and closing says nothing.
TEST(AssignJudgeDemo, LookingAtAnUnchangedShowWritesNothing)
{
    TempHome home;
    ScriptedPrompter prompter;
    // makeDemoFolder reports failure through demo.error, checked next.
    const DemoResult demo = makeDemoFolder(home.path(), DemoOptions{20, 2, 1}, prompter);
    ASSERT_TRUE(demo.error.isEmpty()) << demo.error.toStdString();
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    ASSERT_EQ(dm.openShowFile(demo.showFile), Tdmod::OpenShow::Opened);
    const QString path = assignmentsFile(dm, demo.showNumber);
    const QByteArray before = bytesOf(path);
    // The demo writes assignments, so an empty file would make the byte comparison meaningless.
    ASSERT_FALSE(before.isEmpty());
    prompter.clear();
    {
        TAssignJudgeForm form(dm, prompter);
        ASSERT_TRUE(form.activate());
        form.show();
        EXPECT_GE(form.dayTabs()->height(), form.dayTabs()->sizeHint().height());
        EXPECT_GT(form.dayTabs()->height(), 0);
        EXPECT_EQ(form.judgeList()->count(), 2);
        form.dayTabs()->setCurrentIndex(1);
        form.judgeList()->setCurrentRow(1);
        // Moving between days and rows only reads the table.
        form.dayTabs()->setCurrentIndex(0);
        // The first judge's records lie at the start of the file: a rewrite would move them.
        ASSERT_EQ(form.judgeList()->currentRow(), 0);
        QTest::mouseClick(form.classesButton(), Qt::LeftButton);
        EXPECT_FALSE(ticked(form.checkList()).isEmpty());
        // Saving ticks equal to the stored runs must not rewrite the judge's records.
        QTest::mouseClick(form.saveClassesButton(), Qt::LeftButton);
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }
    // Every run of the demo show has a judge, so closing gives no warning.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dm.ShwJudges.Active());
    EXPECT_EQ(bytesOf(path), before);
    dm.closeShow();
    // Closing the show does not flush any change to the assignment file.
    EXPECT_EQ(bytesOf(path), before);
}
