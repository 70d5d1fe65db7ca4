/*
 * Drives the rally score input window the way a secretary works it, by keyboard: pick the first
 * class of day 1, press Load Entries, and type run times and scores into the grid. A fixture
 * builds an eight-dog Level 1 run 1 class and owns the form. It reads stored fields from the
 * results table by record number, which leaves the table's order, filter and current record alone.
 * show.prompter records each message and input request and returns answers queued beforehand, so
 * the tests can check what was said. The tests cover typing and refusals, placings, Find and Go
 * To, printing through a modal runner, CSV import, and writing on close.
 */
#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "data/engine/Uplatform.h"
#include "paperwork/print/Upreview.h"
#include "scoring/Urallyscore.h"
#include "scoring/Uribbons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

EntrySpec dogIn(const QString& team, const QString& classField)
{
    EntrySpec e = entry(team, QStringLiteral("Owner") + team, {classField});
    e.reg = QStringLiteral("REG") + team;
    e.callname = QStringLiteral("Dog") + team;
    return e;
}

ShowPlan levelOneClass()
{
    ShowPlan p;
    for (int i = 1; i <= 8; ++i)
        p.entries.push_back(dogIn(QString::number(100 + i), i <= 6 ? QStringLiteral("D1L1AR1") : QStringLiteral("D1L1BR1")));
    p.judges = {{QStringLiteral("00001"), QStringLiteral("Jane"), QStringLiteral("Judge")}};
    p.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00001")}};
    return p;
}

// Presses a key in the focused control and lets what it queued run: a cell typed is written
// after Enter, and what the save refused is told after that.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    // There are two passes because the save is queued by the key and the refusal message is then
    // queued by the save; one pass would return before the message.
    QApplication::processEvents();
    QApplication::processEvents();
}

// Types into whichever control has the focus, one key at a time: the first key typed into
// the grid opens the cell's editor, which takes the focus and the keys after it.
void type(const QString& text)
{
    for (const QChar c : text) {
        // The focus is read again for each character, because after the first key the cell editor
        // holds it.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Characters are sent as Latin-1 keys; every text typed in these tests is plain ASCII.
        QTest::keyClick(focused, c.toLatin1());
    }
}

// Reads what the grid's model shows, which can differ from what was stored when a save is refused.
QString cell(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

class ScoreWindow : public ::testing::Test {
protected:
    ScoreWindow() : show(levelOneClass()) {}

    void open()
    {
        form = std::make_unique<TRallyScoresForm1>(show.dm, show.prompter);
        form->show();
        // Keys go to the focus widget of the active window, so the test waits until the form is
        // active before it types.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Picks the day's first class (Level 1 - Run - 1) and presses Load Entries, by keyboard.
    void loadFirstClass()
    {
        form->classBox()->setFocus();
        // The class box opens with no current item, and Down selects the first one, which enables
        // Load Entries.
        press(Qt::Key_Down);
        ASSERT_EQ(form->classBox()->currentText(), QStringLiteral("Level 1 - Run - 1"));
        ASSERT_TRUE(form->loadButton()->isEnabled());
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form->loadButton());
        press(Qt::Key_Space);
        ASSERT_TRUE(form->classLoaded());
    }

    QString stored(const QString& team, const char* field)
    {
        dbf::TTzDbf& t = show.dm.Results;
        // Goes through every record with Peek, so the scan ignores the filter and order and does
        // not move the current record. The first row with the team wins; each team here has only
        // one class.
        for (int rec = 1; rec <= t.RecordCount(); ++rec) {
            if (QString::fromStdString(t.Peek(t.FieldNo("armband"), rec)).trimmed() == team)
                return QString::fromStdString(t.Peek(t.FieldNo(field), rec)).trimmed();
        }
        // This marker tells a missing row apart from an empty field.
        return QStringLiteral("(no row)");
    }

    ShowFixture show;
    std::unique_ptr<TRallyScoresForm1> form;
};

}  // namespace

TEST_F(ScoreWindow, OpensOnDayOneWithNothingLoaded)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Input/Update Rally Scores"));
    ASSERT_EQ(form->dayTabs()->count(), 1);
    EXPECT_EQ(form->dayTabs()->tabText(0), QStringLiteral("Day 1 Saturday  03/15/2008"));
    EXPECT_EQ(form->selectLabel()->text(), QStringLiteral("Select Class then press LOAD ENTRIES button"));
    EXPECT_TRUE(form->instructions()->toPlainText().startsWith(QStringLiteral("   Results are entered by the Selected Class by Team #.")));
    EXPECT_EQ(form->classBox()->count(), 12);
    // No class is selected when the window opens, so Load Entries stays disabled.
    EXPECT_EQ(form->classBox()->currentIndex(), -1);
    EXPECT_FALSE(form->loadButton()->isEnabled());
    EXPECT_FALSE(form->grid()->isVisible());
    for (const char* caption : {"Print Trial Score Report", "Print Ribbon Labels", "Calculate Placings", "Import Scores (CSV)..."}) {
        SCOPED_TRACE(caption);
        ASSERT_NE(form->action(QString::fromLatin1(caption)), nullptr);
        EXPECT_FALSE(form->action(QString::fromLatin1(caption))->isEnabled());
    }
    EXPECT_TRUE(form->action(QStringLiteral("Export Results (CSV)..."))->isEnabled());
    EXPECT_EQ(form->showText(), QStringLiteral("Show # 1"));
    // Opening the window opens the results table, and closing it closes the table again.
    EXPECT_TRUE(show.dm.Results.Active());

    // Without a class loaded the ribbon labels are refused.
    form->PrintRibbonLabelsClick();
    EXPECT_EQ(show.prompter.count(QStringLiteral("You must Select A Class and Load the Entries!")), 1);

    form->close();
    EXPECT_FALSE(show.dm.Results.Active());
}

TEST_F(ScoreWindow, AWholeClassScoredAndPlacedByKeyboard)
{
    open();
    loadFirstClass();
    QTableView* grid = form->grid();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // The cursor starts on the run time of the first row.
    EXPECT_EQ(grid->currentIndex().column(), TRallyScoresForm1::RunTimeColumn);
    EXPECT_EQ(form->recordText(), QStringLiteral("Rec #     1 /     8"));
    EXPECT_EQ(form->indexText(), QStringLiteral("Current Index = Team # Order"));
    EXPECT_TRUE(form->instructions()->toPlainText().contains(QStringLiteral("Example:  3.45.5")));
    // The pane says what the program scores by.
    EXPECT_TRUE(form->instructions()->toPlainText().contains(QStringLiteral("170 to 230 qualifies: Q;  under 170: NQ")));
    ASSERT_EQ(grid->model()->rowCount(), 8);
    EXPECT_EQ(grid->model()->headerData(TRallyScoresForm1::QualifiedColumn, Qt::Horizontal).toString(), QStringLiteral("Q/NQ"));
    EXPECT_EQ(cell(grid, 6, TRallyScoresForm1::DivisionColumn), QStringLiteral("B"));

    struct Typed {
        const char* runTime;
        const char* score;
    };
    // 101..106 in division A, 107 and 108 in B.
    const Typed typed[] = {{"1.10.0", "195"}, {"1.05.3", "195"}, {"", "199"}, {"", "a"},
                           {"", "180"},       {"", "169.5"},     {"", "171"}, {"", "dq"}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.score);
        // Enter moves from run time to score, then to the next row's run time; an empty run time
        // is just passed over.
        ASSERT_EQ(grid->currentIndex().column(), TRallyScoresForm1::RunTimeColumn);
        type(QString::fromLatin1(t.runTime));
        press(Qt::Key_Return);
        ASSERT_EQ(grid->currentIndex().column(), TRallyScoresForm1::ScoreColumn);
        type(QString::fromLatin1(t.score));
        press(Qt::Key_Return);
    }
    EXPECT_EQ(grid->currentIndex().row(), 7);
    EXPECT_TRUE(show.prompter.shown().empty()) << show.prompter.texts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(stored(QStringLiteral("101"), "runtime"), QStringLiteral("1.10.0"));
    EXPECT_EQ(stored(QStringLiteral("104"), "score"), QStringLiteral("ABS"));
    // 169.5 is under 170 and so is NQ; the score itself keeps its decimal as typed.
    EXPECT_EQ(stored(QStringLiteral("106"), "nq"), QStringLiteral("NQ"));
    EXPECT_EQ(stored(QStringLiteral("108"), "score"), QStringLiteral("DQ"));
    EXPECT_EQ(cell(grid, 0, TRallyScoresForm1::QualifiedColumn), QStringLiteral("Q"));
    EXPECT_EQ(cell(grid, 5, TRallyScoresForm1::ScoreColumn), QStringLiteral("169.5"));

    // A score that is not one is refused, naming what was typed; the row keeps its score.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(4, TRallyScoresForm1::ScoreColumn));
    // "18o" is refused, so the 180 typed for team 105 earlier stays both stored and shown.
    type(QStringLiteral("18o"));
    press(Qt::Key_Return);
    ASSERT_EQ(show.prompter.shown().size(), 1u);
    EXPECT_TRUE(show.prompter.shown()[0].text.startsWith(QStringLiteral("\"18o\" is not a score.")));
    EXPECT_EQ(stored(QStringLiteral("105"), "score"), QStringLiteral("180"));
    EXPECT_EQ(cell(grid, 4, TRallyScoresForm1::ScoreColumn), QStringLiteral("180"));

    // Escape after the message leaves the window open with its class.
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->classLoaded());
    show.prompter.clear();
    form->CalculatePlacingsClick();
    EXPECT_TRUE(show.prompter.shown().empty());
    // In division A, 199 (103) is first. 102 and 101 both scored 195, and 102 ran 1.05.3 against
    // 1.10.0, so 102 is second and 101 third; 180 (105) is fourth. 104 (ABS) and 106 (NQ) get no
    // place. In division B, 171 (107) is first and 108 (DQ) has no place.
    const char* places[] = {"3", "2", "1", "", "4", "", "1", ""};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(cell(grid, row, TRallyScoresForm1::PlaceColumn), QString::fromLatin1(places[row])) << row;

    // A score over 230: the message, the score emptied and NQ.
    grid->setCurrentIndex(grid->model()->index(2, TRallyScoresForm1::ScoreColumn));
    grid->setFocus();
    type(QStringLiteral("231"));
    press(Qt::Key_Return);
    // 231 is over the 230 limit, so it is refused, the cell is left empty and the row becomes NQ.
    EXPECT_EQ(show.prompter.count(QStringLiteral("Input error - Score must be 230 or less - Try again")), 1);
    EXPECT_EQ(cell(grid, 2, TRallyScoresForm1::ScoreColumn), QString());
    EXPECT_EQ(cell(grid, 2, TRallyScoresForm1::QualifiedColumn), QStringLiteral("NQ"));
}

// The score window hooks the results table for its own rules: each typed score, and the places,
// still reach the disk before the window goes on.
TEST_F(ScoreWindow, TypedScoresAndPlacesReachTheDisk)
{
    open();
    loadFirstClass();
    // syncCount counts writes flushed to disk; the typed score and the placings must each raise it
    // by at least one.
    const std::uint64_t before = dbf::syncCount();
    // Enter on the empty run time moves the cursor to the score cell.
    press(Qt::Key_Return);
    type(QStringLiteral("195"));
    press(Qt::Key_Return);
    EXPECT_EQ(stored(QStringLiteral("101"), "score"), QStringLiteral("195"));
    const std::uint64_t typed = dbf::syncCount();
    EXPECT_GE(typed, before + 1);
    form->CalculatePlacingsClick();
    EXPECT_EQ(cell(form->grid(), 0, TRallyScoresForm1::PlaceColumn), QStringLiteral("1"));
    EXPECT_GE(dbf::syncCount(), typed + 1);
}

TEST_F(ScoreWindow, FindAndGoToArmbandFollowTheOrder)
{
    open();
    loadFirstClass();
    // The answer is queued before FindClick asks for a team number.
    show.prompter.answerInput(QStringLiteral("105"));
    form->FindClick();
    EXPECT_EQ(show.prompter.lastInputCaption, QStringLiteral("Find"));
    ASSERT_EQ(show.prompter.shown().size(), 1u);
    EXPECT_EQ(show.prompter.shown()[0].text, QStringLiteral("Enter Team # to find: "));
    EXPECT_EQ(stored(QStringLiteral("105"), "reg"), QString::fromStdString(show.dm.Results.AsString("reg")).trimmed());
    // Team 105 is the fifth of eight rows in team number order.
    EXPECT_EQ(form->recordText(), QStringLiteral("Rec #     5 /     8"));

    // A miss goes back to the row it was on; the last input is offered again, padded to 12.
    show.prompter.answerInput(QStringLiteral("999"));
    form->FindClick();
    // The last answer, "105", is offered again padded with spaces to 12 characters.
    EXPECT_EQ(show.prompter.lastInputValue, QStringLiteral("105         "));
    EXPECT_EQ(show.prompter.count(QStringLiteral("Could not find Team # 999")), 1);
    EXPECT_EQ(form->recordText(), QStringLiteral("Rec #     5 /     8"));

    form->setIndex(TRallyScoresForm1::Index::RegNumber);
    EXPECT_EQ(form->indexText(), QStringLiteral("Current Index = KSRV # Order"));
    // "reg102" in lower case still finds REG102.
    show.prompter.answerInput(QStringLiteral("reg102"));
    form->FindClick();
    EXPECT_EQ(show.prompter.count(QStringLiteral("Enter KSRV # to find: ")), 1);
    EXPECT_EQ(QString::fromStdString(show.dm.Results.AsString("armband")).trimmed(), QStringLiteral("102"));

    form->setIndex(TRallyScoresForm1::Index::Placings);
    EXPECT_EQ(form->indexText(), QStringLiteral("Current Index = Placings Order"));
    form->FindClick();
    EXPECT_EQ(show.prompter.count(QStringLiteral("Sorry - can't do a find by Placings")), 1);

    // Go To Armband # always asks for the team number and keeps the order it found.
    show.prompter.answerInput(QStringLiteral("107"));
    form->GoToArmbandClick();
    EXPECT_EQ(QString::fromStdString(show.dm.Results.AsString("armband")).trimmed(), QStringLiteral("107"));
    // Go To Armband moved to team 107 without leaving the Placings order.
    EXPECT_EQ(show.dm.Results.CurrentTag(), "RASCORE");
    EXPECT_EQ(form->index(), TRallyScoresForm1::Index::Placings);
    EXPECT_TRUE(show.prompter.allAnswersUsed());
}

TEST_F(ScoreWindow, TheJudgesBookPrintsTheLoadedClassWithResults)
{
    open();
    loadFirstClass();
    show.dm.Results.First();
    show.dm.Results.SetString("score", "187");
    show.dm.Results.Post();
    // Printing starts from the Placings order; afterwards the window is back in team number order
    // on the DBKEY tag.
    form->setIndex(TRallyScoresForm1::Index::Placings);

    int pages = 0;
    QStringList texts;
    form->setModalRunner([&](QDialog& dialog) {
        auto* preview = dynamic_cast<TPreviewForm*>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview) {
            pages = preview->pageCount();
            for (const Page& page : preview->model().pages)
                texts << textsOn(page);
        }
        return int(QDialog::Accepted);
    });
    form->PrintTrialReportClick();
    EXPECT_EQ(pages, 2);  // 8 dogs and 23 blank rows: 13 on the first page, 18 on the second
    EXPECT_TRUE(texts.contains(QStringLiteral("187")));
    EXPECT_TRUE(texts.contains(QStringLiteral("108")));
    EXPECT_EQ(form->index(), TRallyScoresForm1::Index::TeamNumber);
    EXPECT_EQ(show.dm.Results.CurrentTag(), "DBKEY");
    EXPECT_TRUE(form->classLoaded());
    EXPECT_TRUE(show.dm.Results.Filtered());
}

TEST_F(ScoreWindow, ClosingWritesTheScoreBeingTyped)
{
    open();
    loadFirstClass();
    press(Qt::Key_Return);
    type(QStringLiteral("188"));
    // The 188 is still in the editor, with no Enter pressed; closing commits it and derives Q
    // before the results are closed.
    form->close();
    EXPECT_FALSE(show.dm.Results.Active());
    // The results are reopened to read what reached the disk.
    show.dm.openResults(showNumberText(1));
    EXPECT_EQ(stored(QStringLiteral("101"), "score"), QStringLiteral("188"));
    EXPECT_EQ(stored(QStringLiteral("101"), "nq"), QStringLiteral("Q"));
}

TEST_F(ScoreWindow, ThePostingRibbonsAndScoreFileWorkOnTheLoadedClass)
{
    open();
    loadFirstClass();
    const char* scores[] = {"195", "188", "150", "a", "180", "171", "199", "dq"};
    dbf::TTzDbf& t = show.dm.Results;
    int i = 0;
    // After Load Entries the rows are in team number order, so scores[i] goes to team 101 + i.
    for (t.First(); !t.Eof(); t.Next()) {
        t.SetString("score", scores[i++]);
        t.Post();
    }
    form->CalculatePlacingsClick();

    QStringList titles;
    int ribbonRows = -1;
    // Records each dialog's title; for the ribbon form it presses Begin and reads how many label
    // rows it made.
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* ribbons = dynamic_cast<TRibbonForm*>(&dialog)) {
            ribbons->BeginClick();
            ribbonRows = ribbons->rows();
        }
        return int(QDialog::Accepted);
    });
    // Posting and ribbon labels each open one dialog, so two titles are recorded.
    form->PrintPlacingsClick();
    form->PrintRibbonLabelsClick();
    // Five qualifiers of the class: 101, 102, 105 and 106 in A, 107 in B.
    EXPECT_EQ(ribbonRows, 5);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[1], QStringLiteral("Placement and Qualifying Ribbon Labels"));
    EXPECT_TRUE(form->classLoaded());
    EXPECT_EQ(show.dm.Results.CurrentTag(), "DBKEY");

    // A score file typed into the class: its refused line named, the grid showing the rest.
    const QString file = show.home.path() + QStringLiteral("/scores.csv");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // A header and two data lines. Team 103 gets 176, and team 104's "19o" is refused.
    csv.write("Team #,Score,Run Time,Tie\r\n103,176,,\r\n104,19o,,\r\n");
    csv.close();
    show.prompter.answerOpenFile(file);
    show.prompter.clear();
    form->ImportScoresClick();
    ASSERT_EQ(show.prompter.shown().size(), 2u);
    EXPECT_EQ(show.prompter.shown()[0].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_TRUE(show.prompter.shown()[1].text.startsWith(QStringLiteral("2 lines read, 1 row written, 1 line refused\r\n")))
        << show.prompter.shown()[1].text.toStdString();
    EXPECT_TRUE(show.prompter.shown()[1].text.contains(QStringLiteral("line 3, team # 104: \"19o\" is not a score.")));
    EXPECT_EQ(cell(form->grid(), 2, TRallyScoresForm1::ScoreColumn), QStringLiteral("176"));
    // The refused line leaves team 104 with the ABS it had before.
    EXPECT_EQ(cell(form->grid(), 3, TRallyScoresForm1::ScoreColumn), QStringLiteral("ABS"));
}

TEST_F(ScoreWindow, ARunTimeUnderTenSecondsIsAskedAboutAndOneWithoutDigitsRefused)
{
    open();
    loadFirstClass();
    QTableView* grid = form->grid();
    struct Case {
        const char* typed;
        QChar answer;  // null: nothing asked
        const char* stored;
        const char* told;
    };
    // An answer of Y rewrites "1.05" as minutes and seconds, "1.05.00"; N keeps it as typed. For
    // "0.5", N keeps the earlier 1.10.0. "." and ".." have no digits and are refused without a
    // question.
    const Case cases[] = {
        {"1.05", QLatin1Char('Y'), "1.05.00",
         "1.05 is read as 1.05 seconds. Did you mean 1 minute 5 seconds (1.05.00)?"},
        {"1.05", QLatin1Char('N'), "1.05", "1.05 is read as 1.05 seconds. Did you mean 1 minute 5 seconds (1.05.00)?"},
        {"0.5", QLatin1Char('N'), "1.10.0", "0.5 is read as 0.5 seconds. Is that the run time?"},
        {".", QChar(), "1.10.0", "\".\" is not a run time."},
        {"..", QChar(), "1.10.0", "\"..\" is not a run time."},
        {"1.02.3", QChar(), "1.02.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.answer.toLatin1());
        // Each case starts from the same stored time.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, TRallyScoresForm1::RunTimeColumn));
        type(QStringLiteral("1.10.0"));
        press(Qt::Key_Return);
        ASSERT_EQ(stored(QStringLiteral("101"), "runtime"), QStringLiteral("1.10.0"));
        show.prompter.clear();
        grid->setCurrentIndex(grid->model()->index(0, TRallyScoresForm1::RunTimeColumn));
        // An answer is queued only when a question is expected; allAnswersUsed then shows that the
        // question was actually asked.
        if (!c.answer.isNull())
            show.prompter.answerMessage(c.answer);
        type(QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        EXPECT_EQ(stored(QStringLiteral("101"), "runtime"), QString::fromLatin1(c.stored));
        if (c.told) {
            ASSERT_EQ(show.prompter.shown().size(), 1u);
            EXPECT_TRUE(show.prompter.shown()[0].text.startsWith(QString::fromLatin1(c.told)))
                << show.prompter.shown()[0].text.toStdString();
        } else {
            EXPECT_TRUE(show.prompter.shown().empty());
        }
        EXPECT_TRUE(show.prompter.allAnswersUsed());
        press(Qt::Key_Escape);
    }
}
