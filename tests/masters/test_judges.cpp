/*
 * Drives the judges window end to end through its buttons, menu commands, keyboard and a scripted
 * prompter, then checks both what the window shows and what the judges table stores. Each test
 * uses an OwnerHome whose data module holds the judges table and whose ScriptedPrompter replies to
 * questions with the answers queued beforehand. The JudgesWindow fixture clears the remembered
 * find text and opens the table before every test. A test fills the table with addJudges,
 * activates a TJudgeForm over it, drives it, and compares table state, record counts, stored
 * fields and the prompts shown.
 */
#include "ClosingCases.h"
#include "OwnerTable.h"
#include "masters/Ujudges.h"
#include "paperwork/list/Ulistform.h"
#include "ui/Ubound.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compared whole against the text the pack command shows, semicolons included, so any change to
// that wording must be made here as well.
const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
    "want?");
const QString kRemoveAllQuestion = QStringLiteral("Are you sure you want to permanently remove all Judges?");

// The deleted look is detected only through the Base palette role being exactly red; red set on
// any other role does not count.
bool isRed(const QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(Qt::red);
}

// Types into whichever control has the focus, as a person at the keyboard does.
void type(const char* text)
{
    // ASSERT_NE returns only from this helper, so the calling test records the failure but keeps
    // running.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, QString::fromLatin1(text));
}

// Reads by record number rather than at the cursor, as current() does; trimming drops the padding
// of fixed-width fields so comparisons use bare text.
QString stored(const dbf::TTzDbf& t, int recNo, const char* field)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo)).trimmed();
}

// The add test depends on the tab order: first, last, then three presses to reach the state box.
void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

}  // namespace

class JudgesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last find text lives on past any one window, as the find test shows, so it is
        // cleared here to keep one test's search from leaking into the next.
        TJudgeForm::lastFindText().clear();
        home.dm.openJudges();
    }

    void addJudges(const std::vector<JudgeRow>& rows) { home.addJudges(rows); }

    // Five judges; Eve Olsen, 00005, the highest number, is marked deleted.
    void addFiveJudges()
    {
        addJudges({{"00001", "Ann", "Baker", "OH"},
                   {"00002", "Bob", "Young", "CA"},
                   {"00003", "Cy", "Adams", "NY"},
                   {"00004", "Di", "Moss", "TX"},
                   {"00005", "Eve", "Olsen", "MI", true}});
    }

    // Reads the field of the record under the table's cursor, trimmed of padding.
    QString current(const char* field) const
    {
        return QString::fromStdString(home.dm.Judges.AsString(field)).trimmed();
    }
    // Gives the record number of a judge number; the pack test expects 0 once that judge is gone.
    int recordOf(const char* number) const { return home.dm.Judges.FindRecNo("JUDGNUM", number); }

    // Browsing turns Add, Edit, Delete and Find on and Save and Cancel off; editing flips all six.
    static void expectBrowsing(const TJudgeForm& form, bool browsing)
    {
        EXPECT_EQ(form.addButton()->isEnabled(), browsing);
        EXPECT_EQ(form.editButton()->isEnabled(), browsing);
        EXPECT_EQ(form.deleteButton()->isEnabled(), browsing);
        EXPECT_EQ(form.findButton()->isEnabled(), browsing);
        EXPECT_EQ(form.saveButton()->isEnabled(), !browsing);
        EXPECT_EQ(form.cancelButton()->isEnabled(), !browsing);
    }

    // Declared before the two references below, because members are initialised in declaration
    // order and those references bind to parts of home.
    OwnerHome home;
    ScriptedPrompter& prompter = home.prompter;
    Tdmod& dm = home.dm;
};

TEST_F(JudgesWindow, OpensInLastNameOrderOnTheFirstJudgeReadyToBrowse)
{
    addFiveJudges();
    // Left hiding deleted records and ordered by number, so the checks below show that activate
    // resets both.
    dm.Judges.SetHideDeletedRecs(true);
    dm.Judges.SetOrderToTag("JUDGNUM");
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Judges Data Base"));
    EXPECT_FALSE(dm.Judges.HideDeletedRecs());
    EXPECT_EQ(dm.Judges.CurrentTag(), "NAME");
    EXPECT_EQ(form.statusText(2), QStringLiteral("Current Index is Last Name"));
    EXPECT_TRUE(form.command(QStringLiteral("Last Name"))->isChecked());
    // By last name, Adams sorts first among Adams, Baker, Moss, Olsen and Young; it is record 3
    // because it was added third, giving "3 / 5".
    EXPECT_EQ(form.numberBox()->text(), QStringLiteral("00003"));  // Adams
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     3 /     5"));
    EXPECT_EQ(form.focusWidget(), form.findButton());
    expectBrowsing(form, true);

    // Captions keep their trailing spaces and ampersand mnemonics and are compared exactly; Close
    // has an empty hint.
    const struct {
        QPushButton* button;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {form.findButton(), "&Find ", "Find Record by current index"},
        {form.editButton(), "&Edit", "Edit Current Record"},
        {form.addButton(), "&Add ", "Add a New Record"},
        {form.deleteButton(), "&Delete", "Delete or UnDelete current record"},
        {form.saveButton(), "&Save", "Save Changes"},
        {form.cancelButton(), "&Cancel", "Cancel Changes"},
        {form.closeButton(), "Cl&ose", ""},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
        // The caption is streamed so a failure names the button.
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint)) << b.caption;
    }
}

TEST_F(JudgesWindow, TheGridViewShowsEveryJudgeOverTheWholeWindow)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // The single-record panel shows first, with the grid hidden; the grid command swaps the two.
    EXPECT_TRUE(form.grid()->isHidden());
    EXPECT_FALSE(form.recordPanel()->isHidden());

    form.command(QStringLiteral("Names in a Grid by Index"))->trigger();
    EXPECT_FALSE(form.grid()->isHidden());
    EXPECT_TRUE(form.recordPanel()->isHidden());
    EXPECT_EQ(form.gridModel()->fields(),
              (QStringList{QStringLiteral("JUDGENUM"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
                           QStringLiteral("ADDRESS"), QStringLiteral("CITY"), QStringLiteral("STATE"),
                           QStringLiteral("ZIP"), QStringLiteral("COUNTRY"), QStringLiteral("PHONE"),
                           QStringLiteral("WORKPHONE"), QStringLiteral("FAX"), QStringLiteral("EMAIL"),
                           QStringLiteral("NOTES")}));
    // Five rows, because activate stops hiding deleted records.
    EXPECT_EQ(form.gridModel()->rowCount(), 5);  // the deleted judge too
    // Row 0 is Adams's record, since the grid follows the last-name order.
    EXPECT_EQ(form.gridModel()->recNoAt(0), recordOf("00003"));  // by last name

    form.command(QStringLiteral("Single Record"))->trigger();
    EXPECT_TRUE(form.grid()->isHidden());
    EXPECT_FALSE(form.recordPanel()->isHidden());
}

TEST_F(JudgesWindow, AddGivesTheNextNumberOverEveryRecord)
{
    // The next number is one above the highest number among all records, deleted or not and in any
    // order; for example, 00010 followed by 00002 gives 00011.
    const struct {
        const char* name;
        std::vector<JudgeRow> rows;
        const char* next;
    } cases[] = {
        {"empty table", {}, "00001"},
        {"in order", {{"00001", "A", "A"}, {"00002", "B", "B"}}, "00003"},
        {"highest deleted", {{"00001", "A", "A"}, {"00005", "E", "E", "", true}, {"00002", "B", "B"}}, "00006"},
        {"out of order", {{"00010", "A", "A"}, {"00002", "B", "B"}}, "00011"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case, so no case sees another's rows.
        OwnerHome local;
        local.addJudges(c.rows);
        dbf::TTzDbf& t = local.dm.Judges;
        const int before = t.RecordCount();
        TJudgeForm form(local.dm, local.prompter);
        ASSERT_TRUE(form.activate());
        showActive(form);

        form.addButton()->click();
        EXPECT_EQ(t.state(), dbf::TTzDbf::State::Insert);
        expectBrowsing(form, false);
        EXPECT_EQ(form.numberBox()->text(), QString::fromLatin1(c.next));
        // Add must put the focus on the first-name box so typing lands there.
        EXPECT_EQ(QApplication::focusWidget(), form.box(QStringLiteral("first")));
        type("Zed");
        tab();
        type("Zorn");
        tab();
        tab();
        tab();
        type("oh");  // the state box takes capitals
        form.saveButton()->click();

        expectBrowsing(form, true);
        ASSERT_EQ(t.RecordCount(), before + 1);
        // The new record is appended, taking number before + 1 because record numbers start at 1.
        EXPECT_EQ(stored(t, before + 1, "judgenum"), QString::fromLatin1(c.next));
        EXPECT_EQ(stored(t, before + 1, "first"), QStringLiteral("Zed"));
        EXPECT_EQ(stored(t, before + 1, "last"), QStringLiteral("Zorn"));
        EXPECT_EQ(stored(t, before + 1, "state"), QStringLiteral("OH"));
        // A plain add and save asks nothing.
        EXPECT_TRUE(local.prompter.shown().empty());
    }
}

TEST_F(JudgesWindow, PhoneBoxesKeepTheDashesAndBlanksForMissingDigits)
{
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    showActive(form);
    // AddClick and SaveClick are called directly rather than through button clicks.
    form.AddClick();
    for (const char* field : {"phone", "workphone", "fax"}) {
        form.box(QString::fromLatin1(field))->setFocus();
        // Home moves the cursor to the start of the box before the six digits are typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        type("555123");
    }
    form.SaveClick();
    // Six digits fill the first two groups; the four missing digits stay blank and the dashes are
    // kept, giving "555-123-    " in the first 12 characters.
    for (const char* field : {"phone", "workphone", "fax"})
        EXPECT_EQ(QString::fromStdString(dm.Judges.AsString(field)).left(12), QStringLiteral("555-123-    ")) << field;
}

TEST_F(JudgesWindow, FindSeeksInEachOrderAndStaysOnAMiss)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // Each case selects an order, finds a hit and then a miss; a hit may be typed in lower case or
    // with spaces, such as " young " for 00002.
    const struct {
        const char* command;
        std::string tag;
        const char* status;
        const char* prompt;
        const char* hit;
        const char* hitNumber;
        const char* miss;
        const char* missText;
    } cases[] = {
        {"Last Name", "NAME", "Current Index is Last Name", "Enter Last Name to find: ", " young ", "00002", "zz",
         "Could not find Last Name ZZ"},
        {"State", "STATE", "Current Index is State", "Enter State Code to find: ", "tx", "00004", "qq",
         "Could not find State Code QQ"},
        {"Judge #", "JUDGNUM", "Current Index is Judge #", "Enter  to find: ", "00005", "00005", "00009",
         "Could not find  00009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        form.command(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(dm.Judges.CurrentTag(), c.tag);
        EXPECT_EQ(form.statusText(2), QString::fromLatin1(c.status));
        EXPECT_TRUE(form.command(QString::fromLatin1(c.command))->isChecked());

        prompter.answerInput(QString::fromLatin1(c.hit));
        form.findButton()->click();
        EXPECT_EQ(prompter.lastInputCaption, QStringLiteral("Find Record"));
        EXPECT_EQ(prompter.shown().back().text, QString::fromLatin1(c.prompt));
        EXPECT_EQ(current("judgenum"), QString::fromLatin1(c.hitNumber));
        EXPECT_EQ(form.numberBox()->text(), QString::fromLatin1(c.hitNumber));

        prompter.answerInput(QString::fromLatin1(c.miss));
        // FindClick is the same path the button uses, called directly here.
        form.FindClick();
        // The miss message shows the sought text in capitals, as with zz becoming ZZ.
        EXPECT_EQ(prompter.texts().back(), QString::fromLatin1(c.missText));
        EXPECT_EQ(current("judgenum"), QString::fromLatin1(c.hitNumber)) << "a miss stays where it was";
        // After a miss the window is left repainting.
        EXPECT_TRUE(form.updatesEnabled());
    }
    // The last text sought is offered again, padded, and outlives the window.
    TJudgeForm later(dm, prompter);
    ASSERT_TRUE(later.activate());
    // Answering with no value cancels the input, which still lets the test read the value offered:
    // the last text sought, 00009, padded with spaces.
    prompter.answerInput(std::nullopt);
    later.FindClick();
    EXPECT_EQ(prompter.lastInputValue, QStringLiteral("00009               "));
}

TEST_F(JudgesWindow, DeleteTogglesTheMarkAndTheLook)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // The cursor is moved on the table itself, and the form follows it.
    ASSERT_TRUE(dm.Judges.Go(recordOf("00002")));

    form.deleteButton()->click();
    EXPECT_TRUE(dm.Judges.Deleted());
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));
    for (const char* field : {"first", "last", "state", "phone", "notes"})
        EXPECT_TRUE(isRed(form.box(QString::fromLatin1(field)))) << field;
    // The number box turns red along with the field boxes.
    EXPECT_TRUE(isRed(form.numberBox()));

    form.deleteButton()->click();
    EXPECT_FALSE(dm.Judges.Deleted());
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    EXPECT_FALSE(isRed(form.box(QStringLiteral("first"))));
    EXPECT_FALSE(isRed(form.numberBox()));

    // Each move shows the record's own state: 00005 (Olsen) is deleted, 00001 (Baker) is not.
    form.OrderClick("JUDGNUM");
    form.navigator()->last();
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_TRUE(isRed(form.box(QStringLiteral("last"))));
    form.navigator()->first();
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_FALSE(isRed(form.box(QStringLiteral("last"))));
    EXPECT_TRUE(prompter.shown().empty()) << "Delete asks nothing";
}

TEST_F(JudgesWindow, ClosingWithAChangeNotSavedAsksToSaveDiscardOrStay)
{
    for (const bool adding : {false, true}) {
        // Every closing answer is tried both while adding and while changing, each on its own home
        // with a single judge.
        for (const ClosingCase& c : kClosingCases) {
            SCOPED_TRACE(std::string(adding ? "adding, " : "changing, ") + c.name);
            OwnerHome local;
            local.dm.openJudges();
            local.addJudges({{"00001", "Ann", "Baker", "OH"}});
            dbf::TTzDbf& t = local.dm.Judges;
            TJudgeForm form(local.dm, local.prompter);
            ASSERT_TRUE(form.activate());
            showActive(form);
            QTest::mouseClick(adding ? form.addButton() : form.editButton(), Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), form.box(QStringLiteral("first")));
            // When editing, the text is appended to Ann, giving Annette, which the question then
            // names.
            type(adding ? "Zoe" : "ette");
            local.prompter.answerMessage(c.answer);
            QTest::mouseClick(form.closeButton(), Qt::LeftButton);

            // The question names the first and last name; an added judge with no last name is
            // named by the first name only.
            const QString question =
                adding ? QStringLiteral("Save the changes to Zoe?") : QStringLiteral("Save the changes to Annette Baker?");
            ASSERT_EQ(local.prompter.count(question), 1) << local.prompter.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(local.prompter.shown().back().buttons, kClosingButtons);
            EXPECT_EQ(form.isVisible(), !c.closes);
            // Only a stored addition adds a record, and it takes number 00002.
            EXPECT_EQ(t.RecordCount(), adding && c.stored ? 2 : 1);
            EXPECT_EQ(stored(t, 1, "first"), !adding && c.stored ? QStringLiteral("Annette") : QStringLiteral("Ann"));
            if (adding && c.stored) {
                EXPECT_EQ(stored(t, 2, "judgenum"), QStringLiteral("00002"));
            }
            // When the window stays open, the record is still being edited; Cancel and then close
            // bring the table back to Browse.
            if (!c.closes) {
                // Still being changed, the typed text on screen; Cancel then drops it.
                EXPECT_EQ(t.state(), adding ? dbf::TTzDbf::State::Insert : dbf::TTzDbf::State::Edit);
                EXPECT_EQ(form.box(QStringLiteral("first"))->text(), adding ? QStringLiteral("Zoe") : QStringLiteral("Annette"));
                QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
                form.close();
            }
            EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
            // Every queued answer must have been consumed, so an unasked question fails the case.
            EXPECT_TRUE(local.prompter.allAnswersUsed());
        }
    }
}

TEST_F(JudgesWindow, ClosingWithNothingTypedAsksNothing)
{
    addJudges({{"00001", "Ann", "Baker", "OH"}});
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "adding" : "changing");
        TJudgeForm form(dm, prompter);
        ASSERT_TRUE(form.activate());
        showActive(form);
        // Add or Edit followed by a close with nothing typed must end with no prompt, no new
        // record and the table back in Browse.
        QTest::mouseClick(adding ? form.addButton() : form.editButton(), Qt::LeftButton);
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(dm.Judges.state(), dbf::TTzDbf::State::Browse);
        EXPECT_EQ(dm.Judges.RecordCount(), 1);
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST_F(JudgesWindow, ReopensOnTheFirstJudgeWhereverItWasClosed)
{
    addFiveJudges();
    {
        TJudgeForm form(dm, prompter);
        ASSERT_TRUE(form.activate());
        showActive(form);
        form.navigator()->last();
        ASSERT_NE(current("last"), QStringLiteral("Adams"));
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    }
    TJudgeForm again(dm, prompter);
    ASSERT_TRUE(again.activate());
    // Wherever the last window stopped, a new one opens on Adams, record 3 of 5.
    EXPECT_EQ(current("last"), QStringLiteral("Adams"));
    EXPECT_EQ(again.numberBox()->text(), QStringLiteral("00003"));
    EXPECT_EQ(again.statusText(1), QStringLiteral("Rec #     3 /     5"));
}

TEST_F(JudgesWindow, ACancelledPackShowsTheRecordAsItIs)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    showActive(form);
    ASSERT_EQ(form.deletedText(), QString());
    // Marked behind the window's back, as a pack question can stand over a view gone stale.
    dm.Judges.DeleteRec();
    // C cancels the pack question, so all five records remain.
    prompter.answerMessage(QLatin1Char('C'));
    form.command(QStringLiteral("Pack / Remove Deletes"))->trigger();
    EXPECT_EQ(dm.Judges.RecordCount(), 5);
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_TRUE(isRed(form.box(QStringLiteral("last"))));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));
}

TEST_F(JudgesWindow, PackRemovesTheDeletedJudgesOnlyWhenAsked)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    prompter.answerMessage(QLatin1Char('C'));
    form.command(QStringLiteral("Pack / Remove Deletes"))->trigger();
    // Exactly one question, with the buttons Cancel Pack; C cancels and P packs.
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().back().text, kPackQuestion);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("Cancel Pack"));
    EXPECT_EQ(dm.Judges.RecordCount(), 5);
    // Before packing, the deleted judge keeps her number from being given again.
    EXPECT_EQ(dm.nextJudgeNumber(), QStringLiteral("00006"));

    prompter.answerMessage(QLatin1Char('P'));
    form.command(QStringLiteral("Pack / Remove Deletes"))->trigger();
    EXPECT_EQ(dm.Judges.RecordCount(), 4);
    // The packed judge's number is no longer found, so recordOf gives 0.
    EXPECT_EQ(recordOf("00005"), 0);
    EXPECT_EQ(current("last"), QStringLiteral("Adams"));  // first by name
    // Adams, still first by last name, is now record 3 of 4.
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     3 /     4"));
    EXPECT_EQ(form.gridModel()->rowCount(), 4);
    // The packed judge's number is never given again.
    EXPECT_EQ(dm.nextJudgeNumber(), QStringLiteral("00006"));
}

TEST_F(JudgesWindow, RemoveAllEmptiesTheTableOnlyOnYes)
{
    addFiveJudges();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    // N keeps the table; Y empties it.
    prompter.answerMessage(QLatin1Char('N'));
    form.command(QStringLiteral("Remove All Records From Database"))->trigger();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().back().text, kRemoveAllQuestion);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("No Yes"));
    EXPECT_EQ(dm.Judges.RecordCount(), 5);

    prompter.answerMessage(QLatin1Char('Y'));
    form.command(QStringLiteral("Remove All Records From Database"))->trigger();
    EXPECT_EQ(dm.Judges.RecordCount(), 0);
    EXPECT_EQ(form.gridModel()->rowCount(), 0);
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     0 /     0"));
    EXPECT_EQ(prompter.shown().size(), 2u);
    // Numbering goes on after the removed judges: earlier shows still name them.
    EXPECT_EQ(dm.nextJudgeNumber(), QStringLiteral("00006"));
}

TEST_F(JudgesWindow, TheAddressListLeavesOutDeletedJudgesInTheCurrentOrder)
{
    addFiveJudges();
    dbf::TTzDbf& t = dm.Judges;
    // Fills address fields on 00001 directly through the table so that one listing line is
    // complete.
    ASSERT_TRUE(t.Go(recordOf("00001")));
    t.Edit();
    t.SetString("phone", "555-123-4567  ");
    t.SetString("address", "1 Main St");
    t.SetString("city", "Akron");
    t.SetString("zip", "44301");
    t.SetString("email", "ann@example.org");
    t.Post();
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    form.command(QStringLiteral("State"))->trigger();
    // The cursor is left on 00004 to show the list does not move the window off its judge.
    ASSERT_TRUE(t.Go(recordOf("00004")));

    QString title;
    QString shown;
    // Replaces the dialog's modal run: the runner builds the list, captures its title and text,
    // and reports Accepted without waiting for a user.
    form.setModalRunner([&title, &shown](QDialog& dialog) {
        auto& list = dynamic_cast<TListForm&>(dialog);
        list.build();
        title = list.windowTitle();
        shown = list.textArea()->toPlainText();
        return int(QDialog::Accepted);
    });
    form.command(QStringLiteral("List by Current Index"))->trigger();

    // By state: CA, (MI deleted), NY, OH, TX.
    const QString expected = QStringList{
        QStringLiteral(" "),
        QStringLiteral("Bob Young  \t\t  , CA  \t"),
        QStringLiteral("Cy Adams  \t\t  , NY  \t"),
        QStringLiteral("Ann Baker  \t555-123-4567\t1 Main St  Akron, OH  44301\tann@example.org"),
        QStringLiteral("Di Moss  \t\t  , TX  \t"),
    }.join(QLatin1Char('\n'));
    EXPECT_EQ(title, QStringLiteral("List of Judges"));
    EXPECT_EQ(shown, expected);
    // The listing built straight from the table must match what the dialog shows.
    EXPECT_EQ(judgeAddressListing(t).plainText(), expected);
    EXPECT_EQ(current("judgenum"), QStringLiteral("00004")) << "the window stays on its judge";
    EXPECT_EQ(form.numberBox()->text(), QStringLiteral("00004"));

    // A judge being added is not posted half made by the list's walk: no list meanwhile.
    title.clear();
    // While a record is being added the list command does nothing, so the title stays empty and
    // the table stays in Insert.
    form.AddClick();
    form.command(QStringLiteral("List by Current Index"))->trigger();
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Insert);
    form.CancelClick();
    // Cancel drops the half-made judge, leaving five records.
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_TRUE(prompter.shown().empty());
}

// Cancel, pressed by Space, gives the focus back to Add or Edit, not to Delete beside it.
TEST_F(JudgesWindow, CancelGoesBackToAddOrEdit)
{
    addJudges({{"00001", "Ann", "Baker", "OH"}});
    TJudgeForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    showActive(form);
    // Edit and then Add each start a change, which Cancel, pressed with Space, ends.
    for (QPushButton* begin : {form.editButton(), form.addButton()}) {
        SCOPED_TRACE(begin->text().toStdString());
        begin->setFocus();
        // Processing events lets the focus change take effect before the key is sent.
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_NE(dm.Judges.state(), dbf::TTzDbf::State::Browse);
        form.cancelButton()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(dm.Judges.state(), dbf::TTzDbf::State::Browse);
        // The focus returns to the button that began the change.
        EXPECT_EQ(QApplication::focusWidget(), begin);
    }
}
