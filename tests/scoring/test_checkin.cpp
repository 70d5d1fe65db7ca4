#include "ShowFixture.h"
#include "WindowKeys.h"
#include "data/Ucheckmarks.h"
#include "paperwork/list/Ulistform.h"
#include "scoring/Ucheckin.h"
#include "scoring/Ucheckinform.h"
#include "scoring/Urallyscore.h"
#include "scoring/Uresults.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using checkin::Mark;

const QString kL1R1 = QStringLiteral("L1R1");

EntrySpec dog(const QString& team, const QString& reg, const QStringList& classes)
{
    EntrySpec e = entry(team, QStringLiteral("Owner") + team, classes);
    e.reg = reg;
    e.callname = QStringLiteral("Dog") + team;
    e.breed = QStringLiteral("Breed") + team;
    return e;
}

// Level 1 run 1 of day 1: both divisions, out of team order, one entry marked deleted, one in
// the other run only; two registration numbers of which one begins the other.
ShowPlan ringPlan()
{
    ShowPlan p;
    p.entries = {dog(QStringLiteral("103"), QStringLiteral("R-01-0001"), {QStringLiteral("D1L1AR1")}),
                 dog(QStringLiteral("101"), QStringLiteral("R-01-00012"), {QStringLiteral("D1L1BR1")}),
                 dog(QStringLiteral("102"), QStringLiteral("R-01-00020"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2")}),
                 dog(QStringLiteral("104"), QStringLiteral("R-01-00030"), {QStringLiteral("D1L1AR2")}),
                 dog(QStringLiteral("105"), QStringLiteral("R-01-00040"), {QStringLiteral("D1L1BR1")}),
                 dog(QStringLiteral("106"), QStringLiteral("R-01-00050"), {QStringLiteral("D1L1AR1")})};
    p.entries[4].deleted = true;
    p.judges = {{QStringLiteral("00001"), QStringLiteral("Jane"), QStringLiteral("Judge")}};
    p.assignments = {{1, kL1R1, QStringLiteral("00001")}};
    return p;
}

QStringList teamsOf(const std::vector<scoring::CheckInRow>& rows)
{
    QStringList teams;
    for (const scoring::CheckInRow& r : rows)
        teams << r.team;
    return teams;
}

std::vector<Mark> marksOf(const std::vector<scoring::CheckInRow>& rows)
{
    std::vector<Mark> marks;
    for (const scoring::CheckInRow& r : rows)
        marks.push_back(r.mark);
    return marks;
}

const scoring::CheckInRow& rowOf(const std::vector<scoring::CheckInRow>& rows, const QString& team)
{
    for (const scoring::CheckInRow& r : rows) {
        if (r.team == team)
            return r;
    }
    throw std::runtime_error("no such team");
}

// The stored field of the results row of a team in Level 1 run 1.
QString result(Tdmod& dm, const QString& team, const char* field)
{
    const dbf::TTzDbf& t = dm.Results;
    for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        if (QString::fromStdString(t.Peek(t.FieldNo("armband"), rec)).trimmed() == team
            && QString::fromStdString(t.Peek(t.FieldNo("db_key"), rec)).trimmed() == kL1R1)
            return QString::fromStdString(t.Peek(t.FieldNo(field), rec)).trimmed();
    }
    return QStringLiteral("(no row)");
}

}  // namespace

TEST(CheckIn, TheClassIsListedInRunningOrderWithBothDivisions)
{
    ShowFixture show(ringPlan());
    const std::vector<scoring::CheckInRow> rows = scoring::checkInList(show.dm, 1, kL1R1);
    EXPECT_EQ(teamsOf(rows), (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("106")}));
    const scoring::CheckInRow& first = rows.front();
    EXPECT_EQ(first.callName, QStringLiteral("Dog101"));
    EXPECT_EQ(first.breed, QStringLiteral("Breed101"));
    EXPECT_EQ(first.owner, QStringLiteral("Ann Owner101"));
    EXPECT_EQ(first.division, QStringLiteral("B"));
    EXPECT_EQ(rows[1].division, QStringLiteral("A"));
    EXPECT_EQ(marksOf(rows), std::vector<Mark>(4, Mark::None));
    EXPECT_EQ(teamsOf(scoring::checkInList(show.dm, 1, QStringLiteral("L1R2"))),
              (QStringList{QStringLiteral("102"), QStringLiteral("104")}));
}

// A mark belongs to the dog in its class run: it follows a renumbered team, stays out of the
// dog's other run, is replaced in place, comes off, and is on the disk for the next opening.
TEST(CheckIn, MarksStayWithTheDogInItsClassRun)
{
    ShowFixture show(ringPlan());
    Tdmod& dm = show.dm;
    auto rows = scoring::checkInList(dm, 1, kL1R1);
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("103")), Mark::Absent);  // R-01-0001
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("101")), Mark::Moved);   // R-01-00012
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("102")), Mark::Present);
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("102")), Mark::Absent);
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("106")), Mark::Moved);
    scoring::setMark(dm, 1, kL1R1, rowOf(rows, QStringLiteral("106")), Mark::None);
    EXPECT_EQ(dm.CheckIn.RecordCount(), 4);
    EXPECT_EQ(marksOf(scoring::checkInList(dm, 1, kL1R1)),
              (std::vector<Mark>{Mark::Moved, Mark::Absent, Mark::Absent, Mark::None}));
    EXPECT_EQ(marksOf(scoring::checkInList(dm, 1, QStringLiteral("L1R2"))), (std::vector<Mark>{Mark::None, Mark::None}));

    // Team 103 becomes 100 and heads the list with its mark.
    dm.TzDbf1.Go(1);
    dm.TzDbf1.SetString("arm", "100");
    dm.TzDbf1.Post();
    dm.CheckIn.Close();
    rows = scoring::checkInList(dm, 1, kL1R1);
    EXPECT_EQ(teamsOf(rows).front(), QStringLiteral("100"));
    EXPECT_EQ(rows.front().mark, Mark::Absent);
    EXPECT_EQ(scoring::absentTeams(dm, 1, kL1R1), (QStringList{QStringLiteral("100"), QStringLiteral("102")}));
    EXPECT_EQ(scoring::markCountsText(rows), QStringLiteral("Present 0   Absent 2   Moved 1   Not marked 1"));
}

TEST(CheckIn, MarkingByTeamNumberIsAllOrNothing)
{
    struct Case {
        const char* name;
        std::vector<scoring::TeamMarks> marks;
        QString refused;  // empty: written
    };
    const QString nothing = QStringLiteral(" Nothing was marked.");
    const std::vector<Case> cases{
        {"unknown teams are named",
         {{{QStringLiteral("101")}, Mark::Present}, {{QStringLiteral("104"), QStringLiteral("999")}, Mark::Absent}},
         QStringLiteral("Team # 104, 999 are not entered in Day 1 Level 1 - Run - 1.") + nothing},
        {"a team named twice",
         {{{QStringLiteral("101")}, Mark::Present}, {{QStringLiteral("101")}, Mark::Absent}},
         QStringLiteral("Team # 101 is named more than once.") + nothing},
        {"a team number two dogs share",
         {{{QStringLiteral("106")}, Mark::Absent}},
         QStringLiteral("Team # 106 is given to more than one dog of Day 1 Level 1 - Run - 1; mark them in the check-in window.")
             + nothing},
        {"all known", {{{QStringLiteral("101"), QStringLiteral(" 103")}, Mark::Absent}, {{QStringLiteral("102")}, Mark::Moved}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPlan plan = ringPlan();
        plan.entries.push_back(dog(QStringLiteral("106"), QStringLiteral("R-01-00060"), {QStringLiteral("D1L1BR1")}));
        ShowFixture show(plan);
        EXPECT_EQ(scoring::markTeams(show.dm, 1, kL1R1, c.marks), c.refused);
        EXPECT_EQ(show.dm.CheckIn.RecordCount(), c.refused.isEmpty() ? 3 : 0);
    }
}

// Load Entries scores each dog marked absent whose score is still blank ABS, through the save
// rules; a score already typed stays, and ABS can be typed over afterwards.
TEST(CheckIn, LoadingTheClassScoresAbsentDogsABS)
{
    ShowFixture show(ringPlan());
    Tdmod& dm = show.dm;
    ASSERT_EQ(scoring::markTeams(dm, 1, kL1R1,
                                 {{{QStringLiteral("101"), QStringLiteral("102")}, Mark::Absent}, {{QStringLiteral("103")}, Mark::Moved}}),
              QString());
    dm.openResults(QStringLiteral("00001"));
    scoring::loadClassEntries(dm, 1, kL1R1);
    // 102 had been scored before it was marked.
    ASSERT_NE(dm.Results.FindRecNo("DBKEY", "1L1R1 102  R-01-00020"), 0);
    dm.Results.Go(dm.Results.FindRecNo("DBKEY", "1L1R1 102  R-01-00020"));
    dm.Results.SetString("score", "195");
    scoring::deriveResultRow(dm.Results);
    dm.Results.Post();

    EXPECT_EQ(scoring::scoreAbsentTeams(dm, 1, kL1R1), 1);
    EXPECT_EQ(result(dm, QStringLiteral("101"), "score"), QStringLiteral("ABS"));
    EXPECT_EQ(result(dm, QStringLiteral("101"), "nq"), QString());
    EXPECT_EQ(result(dm, QStringLiteral("102"), "score"), QStringLiteral("195"));
    EXPECT_EQ(result(dm, QStringLiteral("103"), "score"), QString());
    EXPECT_EQ(result(dm, QStringLiteral("106"), "score"), QString());
    // Shown again from the class's first row; a second load scores nothing more.
    EXPECT_EQ(QString::fromStdString(dm.Results.AsString("armband")).trimmed(), QStringLiteral("101"));
    EXPECT_EQ(scoring::scoreAbsentTeams(dm, 1, kL1R1), 0);
}

// The score window's Load Entries, by keyboard, shows the absent dog ABS; the secretary can
// still type its real score over it.
TEST(CheckIn, TheScoreWindowLoadsAbsentDogsAsABSStillEditable)
{
    ShowFixture show(ringPlan());
    ASSERT_EQ(scoring::markTeams(show.dm, 1, kL1R1, {{{QStringLiteral("102")}, Mark::Absent}}), QString());
    TRallyScoresForm1 form(show.dm, show.prompter);
    showActive(form);
    form.classBox()->setFocus();
    typeKey(Qt::Key_Down);
    ASSERT_EQ(form.classBox()->currentData().toString(), kL1R1);
    typeKey(Qt::Key_Tab);
    typeKey(Qt::Key_Space);
    ASSERT_TRUE(form.classLoaded());
    QTableView* grid = form.grid();
    EXPECT_EQ(grid->model()->index(1, TRallyScoresForm1::ScoreColumn).data().toString(), QStringLiteral("ABS"));
    EXPECT_EQ(grid->model()->index(0, TRallyScoresForm1::ScoreColumn).data().toString(), QString());

    grid->setCurrentIndex(grid->model()->index(1, TRallyScoresForm1::ScoreColumn));
    // The first key opens the cell's editor, which takes the keys after it.
    for (const char key : {'1', '8', '8'})
        QTest::keyClick(QApplication::focusWidget(), key);
    typeKey(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(result(show.dm, QStringLiteral("102"), "score"), QStringLiteral("188"));
    EXPECT_EQ(result(show.dm, QStringLiteral("102"), "nq"), QStringLiteral("Q"));
    EXPECT_TRUE(show.prompter.shown().empty()) << show.prompter.texts().join(QLatin1Char('|')).toStdString();
    form.close();
}

// The steward's marks typed as a person does: the class picked from the list, then P, A, M and
// Delete on the teams, each saved at once; a button does the same by mouse.
TEST(CheckInWindow, TeamsAreMarkedByTypingAndSavedAtOnce)
{
    ShowFixture show(ringPlan());
    TCheckInForm form(show.dm, show.prompter);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Check-In at the Ring"));
    ASSERT_EQ(form.dayTabs()->count(), 1);
    EXPECT_EQ(form.dayTabs()->tabText(0), QStringLiteral("Day 1 - Sat  03/15/2008"));
    EXPECT_EQ(QApplication::focusWidget(), form.classBox());
    EXPECT_EQ(form.classBox()->count(), 12);
    EXPECT_EQ(form.classBox()->itemText(0), QStringLiteral("Level 1 - Run - 1"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Select the Class"));

    typeKey(Qt::Key_Down);
    ASSERT_EQ(form.selectedClass(), kL1R1);
    QTableWidget* grid = form.grid();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(0, TCheckInForm::TeamColumn)->text(), QStringLiteral("101"));
    typeKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 0);
    typeText(QStringLiteral("pam"));
    EXPECT_EQ(grid->currentRow(), 3);
    typeKey(Qt::Key_Up);
    typeKey(Qt::Key_Delete);
    EXPECT_EQ(grid->item(2, TCheckInForm::MarkColumn)->text(), QString());
    EXPECT_EQ(grid->item(1, TCheckInForm::MarkColumn)->text(), QStringLiteral("Absent"));
    EXPECT_TRUE(grid->item(1, TCheckInForm::CallNameColumn)->font().strikeOut());
    EXPECT_EQ(form.statusText(), QStringLiteral("Present 1   Absent 1   Moved 0   Not marked 2"));

    // By mouse: the last team picked and marked moved with the button.
    grid->setCurrentCell(3, TCheckInForm::TeamColumn);
    QTest::mouseClick(form.button(Mark::Moved), Qt::LeftButton);

    // Saved as typed: what the rules read back from the table.
    show.dm.CheckIn.Close();
    EXPECT_EQ(marksOf(scoring::checkInList(show.dm, 1, kL1R1)),
              (std::vector<Mark>{Mark::Present, Mark::Absent, Mark::None, Mark::Moved}));
    EXPECT_TRUE(show.prompter.shown().empty());
}

// Tab and Shift+Tab reach every control and come round again; Escape closes the window.
TEST(CheckInWindow, TheKeyboardIsNeverTrapped)
{
    ShowFixture show(ringPlan());
    TCheckInForm form(show.dm, show.prompter);
    showActive(form);
    typeKey(Qt::Key_Down);
    const QList<QWidget*> expected{form.classBox(), form.grid(), form.button(Mark::Present), form.button(Mark::Absent),
                                   form.button(Mark::Moved), form.button(Mark::None), form.printButton(),
                                   form.closeButton()};
    QList<QWidget*> forward;
    for (int i = 0; i < 12; ++i) {
        forward << QApplication::focusWidget();
        typeKey(Qt::Key_Tab);
    }
    for (QWidget* w : expected)
        EXPECT_TRUE(forward.contains(w)) << w->objectName().toStdString() << " " << w->metaObject()->className();
    EXPECT_TRUE(forward.mid(1).contains(form.classBox())) << "Tab comes round to the class again";
    QList<QWidget*> backward;
    for (int i = 0; i < 12; ++i) {
        backward << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    for (QWidget* w : expected)
        EXPECT_TRUE(backward.contains(w)) << w->metaObject()->className();
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The list prints through the list window: the class run, its teams and their marks.
TEST(CheckInWindow, TheListIsShownInTheListWindow)
{
    ShowFixture show(ringPlan());
    ASSERT_EQ(scoring::markTeams(show.dm, 1, kL1R1, {{{QStringLiteral("103")}, Mark::Absent}}), QString());
    TCheckInForm form(show.dm, show.prompter);
    QString shown;
    form.setModalRunner([&shown](QDialog& dialog) {
        auto& list = dynamic_cast<TListForm&>(dialog);
        list.build();
        shown = list.textArea()->toPlainText();
        return int(QDialog::Accepted);
    });
    showActive(form);
    typeKey(Qt::Key_Down);
    QTest::mouseClick(form.printButton(), Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Check-In at the Ring"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Day 1 - Saturday, March 15th, 2008   Level 1 - Run - 1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Absent")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Present 0   Absent 1   Moved 0   Not marked 3")));
}
