/*
 * Exercises the main owners window over the fixture's Owners table. It covers the opening state,
 * captions and hints, sort orders and Find, adding, editing and cancelling, the delete toggle,
 * packing, removing all records, grid selection and auto-caps. The window moves the table between
 * Browse, Insert and Edit and switches its buttons to match. The grid, status texts and boxes
 * follow the table's current record. Messages and Find answers come from the scripted prompter,
 * loaded before the click that asks. The last Find text is a static on TOwnerForm shared by every
 * window, so SetUp clears it.
 */
#include "OwnerTable.h"
#include "masters/Uowners.h"
#include "ui/Ubound.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Expected question texts, compared whole against what the prompter was shown.
const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
    "want?");
const QString kRemoveAllQuestion = QStringLiteral("Are you sure you want to permanently remove all Owners?");
const QString kRemoveDogsQuestion =
    QStringLiteral("The Dog Master should also have all records removed.;Would you like to do this now?");

// A box counts as marked when its palette's Base colour is pure red, the look a deleted owner's
// boxes get.
bool isRed(const QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(Qt::red);
}

}  // namespace

class OwnersWindow : public OwnerTable {
protected:
    void SetUp() override
    {
        OwnerTable::SetUp();
        // lastFindText outlives each window, so it is emptied to keep one test's Find text out of
        // the next.
        TOwnerForm::lastFindText().clear();
    }

    // Browsing: Add, Edit, Delete and Find; editing: Save and Cancel.
    static void expectBrowsing(const TOwnerForm& form, bool browsing)
    {
        EXPECT_EQ(form.addButton()->isEnabled(), browsing);
        EXPECT_EQ(form.editButton()->isEnabled(), browsing);
        EXPECT_EQ(form.deleteButton()->isEnabled(), browsing);
        EXPECT_EQ(form.findButton()->isEnabled(), browsing);
        EXPECT_EQ(form.saveButton()->isEnabled(), !browsing);
        EXPECT_EQ(form.cancelButton()->isEnabled(), !browsing);
    }
};

TEST_F(OwnersWindow, OpensOnEveryOwnerInLastNameOrderReadyToBrowse)
{
    addSevenOwners();
    // Hide-deleted on and the Owner ID order set before opening, to show that activation undoes
    // both while keeping record 3 current.
    dm.Owners.SetHideDeletedRecs(true);
    dm.Owners.SetOrderToTag("OWNERID");
    ASSERT_TRUE(dm.Owners.Go(recordOf("00003")));
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Owner's Data Base"));
    EXPECT_FALSE(dm.Owners.HideDeletedRecs());
    EXPECT_EQ(dm.Owners.CurrentTag(), "NAME");
    EXPECT_EQ(form.statusText(2), QStringLiteral("Current Index = Last Name"));
    EXPECT_TRUE(form.command(QStringLiteral("Last Name"))->isChecked());
    // Record number and count are each right-aligned in five places.
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     3 /     7"));
    expectBrowsing(form, true);
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00003"));
    EXPECT_EQ(form.box(QStringLiteral("last"))->text(), QStringLiteral("Dunn"));

    // The grid shows these ten fields; notes has a box on the form but no column.
    EXPECT_EQ(form.gridModel()->fields(),
              (QStringList{QStringLiteral("OWNER_ID"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
                           QStringLiteral("ADDRESS"), QStringLiteral("CITY"), QStringLiteral("STATE"),
                           QStringLiteral("ZIP"), QStringLiteral("PHONE"), QStringLiteral("EMAIL"),
                           QStringLiteral("MODIFIED")}));
    EXPECT_EQ(form.gridModel()->rowCount(), 7);  // the deleted owner too
    // The grid's current row maps back to the table's current record.
    EXPECT_EQ(form.gridModel()->recNoAt(form.grid()->currentIndex().row()), 3);
}

TEST_F(OwnersWindow, ButtonsAndMenusCarryTheirHints)
{
    TOwnerForm form(dm, prompter);
    // Captions include their & accelerator and Delete's trailing blank, and Close has no hint.
    const struct {
        QPushButton* button;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {form.findButton(), "&Find", "Find by Current Index"},
        {form.addButton(), "&Add", "Add a new record"},
        {form.editButton(), "&Edit", "Edit the current record"},
        {form.deleteButton(), "&Delete ", "Toggle Delete/UnDelete current record"},
        {form.saveButton(), "&Save", "Save the current data"},
        {form.cancelButton(), "&Cancel", "Cancel the current edits"},
        {form.closeButton(), "Cl&ose", ""},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint)) << b.caption;
    }
    EXPECT_EQ(form.command(QStringLiteral("Last Name"))->statusTip(), QStringLiteral("Sort by Last Name"));
    EXPECT_EQ(form.command(QStringLiteral("Zip Code"))->statusTip(), QStringLiteral("Sort by Zip Code, Last Name"));
    // command finds these by their exact text, so a renamed entry returns null.
    EXPECT_NE(form.command(QStringLiteral("Pack/Remove Deletes")), nullptr);
    EXPECT_NE(form.command(QStringLiteral("Remove All Records from Database")), nullptr);
}

TEST_F(OwnersWindow, EachOrderIsNamedInTheStatusAndInFind)
{
    addSevenOwners();
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // For each order, the command sets the tag, the status line and the check mark, and Find then
    // asks using the order's own name. The scripted nullopt stands for Cancel, which must leave
    // the record where it was.
    const struct {
        const char* command;
        std::string tag;
        const char* status;
        const char* prompt;
    } cases[] = {
        {"Zip Code", "ZIP", "Current Index = Zip Code", "Enter Zip Code to find: "},
        {"Email Address", "EMAILSRT", "Current Index = Email Address", "Enter Email Address to find: "},
        {"Owner ID", "OWNERID", "Current Index = Owner ID", "Enter ID # to find: "},
        {"Input Order", "", "Current Index = Input Order", "Enter Record # to find: "},
        {"Last Name", "NAME", "Current Index = Last Name", "Enter Last Name to find: "},
    };
    for (const auto& c : cases) {
        form.command(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(dm.Owners.CurrentTag(), c.tag) << c.command;
        EXPECT_EQ(form.statusText(2), QString::fromLatin1(c.status));
        EXPECT_TRUE(form.command(QString::fromLatin1(c.command))->isChecked()) << c.command;
        prompter.answerInput(std::nullopt);
        const int at = dm.Owners.RecNo();
        form.FindClick();
        EXPECT_EQ(prompter.shown().back().text, QString::fromLatin1(c.prompt));
        EXPECT_EQ(dm.Owners.RecNo(), at) << "a cancelled Find stays";
    }
    // The grid follows the order.
    EXPECT_EQ(form.gridModel()->recNoAt(0), 1);
    // Cancelled Finds show no not-found message.
    EXPECT_EQ(prompter.count(QStringLiteral("Could not find ")), 0);
}

TEST_F(OwnersWindow, FindByOwnerIdOrSayWhyNot)
{
    addOwners({{"00120", "Al", "Adams"}, {"00012", "Jo", "Smith"}, {"00001", "Zoe", "Young"}});
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    form.OrderClick("OWNERID");
    ASSERT_TRUE(dm.Owners.Go(recordOf("00001")));

    // The first Find offers 20 blanks, since no text has been given yet. The answer 12 is padded
    // to 00012, which is record 2.
    prompter.answerInput(QStringLiteral("12"));
    form.FindClick();
    EXPECT_EQ(prompter.lastInputValue, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(current("owner_id"), QStringLiteral("00012"));
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00012"));
    EXPECT_EQ(form.gridModel()->recNoAt(form.grid()->currentIndex().row()), 2);

    prompter.answerInput(QStringLiteral("99"));
    form.FindClick();
    // The next Find offers the previous answer padded to 20 characters. A miss keeps 00012 and
    // shows the reason.
    EXPECT_EQ(prompter.lastInputValue, QStringLiteral("12                  "));
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Could not find ID # 99"));
    EXPECT_EQ(current("owner_id"), QStringLiteral("00012"));
    // Screen updates are back on after the failed search.
    EXPECT_TRUE(form.updatesEnabled());

    // The last text outlives the window.
    TOwnerForm later(dm, prompter);
    ASSERT_TRUE(later.activate());
    prompter.answerInput(QStringLiteral("young"));
    later.FindClick();
    // A new window offers 99, the last text typed in the earlier one.
    EXPECT_EQ(prompter.lastInputValue, QStringLiteral("99                  "));
    EXPECT_EQ(current("owner_id"), QStringLiteral("00001"));
}

TEST_F(OwnersWindow, AddEditSaveAndCancelSwitchTheButtons)
{
    addSevenOwners();
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    // Add opens an insert that shows the next number, empty boxes and no deleted mark. The grid
    // stays locked until Save or Cancel.
    form.AddClick();
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Insert);
    expectBrowsing(form, false);
    EXPECT_FALSE(form.grid()->isEnabled());
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00008"));
    EXPECT_EQ(form.box(QStringLiteral("first"))->text(), QString());
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_EQ(form.focusWidget(), form.box(QStringLiteral("first")));
    form.box(QStringLiteral("first"))->setText(QStringLiteral("Ike"));
    form.box(QStringLiteral("last"))->setText(QStringLiteral("Irwin"));
    form.box(QStringLiteral("notes"))->setText(QStringLiteral("Club member"));
    form.SaveClick();

    expectBrowsing(form, true);
    EXPECT_TRUE(form.grid()->isEnabled());
    ASSERT_EQ(dm.Owners.RecordCount(), 8);
    EXPECT_EQ(stored(8, "owner_id"), QStringLiteral("00008"));
    EXPECT_EQ(stored(8, "last"), QStringLiteral("Irwin"));
    EXPECT_EQ(stored(8, "notes"), QStringLiteral("Club member"));
    // Stored as 20080315, the date shows as 03/15/2008.
    EXPECT_EQ(form.modifiedBox()->text(), QStringLiteral("03/15/2008"));
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     8 /     8"));
    EXPECT_EQ(form.gridModel()->rowCount(), 8);

    // Editing the new record, the rules change the current data at once. Cancel then throws all of
    // it away, so the stored state and country stay empty.
    form.EditClick();
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Edit);
    expectBrowsing(form, false);
    form.box(QStringLiteral("state"))->setText(QStringLiteral("ny"));
    form.StateExit();
    EXPECT_EQ(current("state"), QStringLiteral("NY"));
    form.box(QStringLiteral("country"))->setText(QStringLiteral("Usa"));
    form.CountryExit();
    EXPECT_EQ(current("country"), QStringLiteral("USA"));
    form.CancelClick();
    expectBrowsing(form, true);
    EXPECT_EQ(stored(8, "state"), QString());
    EXPECT_EQ(stored(8, "country"), QString());
    EXPECT_EQ(form.box(QStringLiteral("state"))->text(), QString());
    // None of add, save, edit or cancel shows a message.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(OwnersWindow, AnOwnerAddedButNotSavedIsNotKept)
{
    // Two ways to drop an unsaved added owner: Cancel, or closing and answering D to the save
    // question, which names the typed last name.
    const char* ways[] = {"Cancel", "closing the window, Discard"};
    for (const char* way : ways) {
        OwnerHome local;
        local.addSevenOwners();
        TOwnerForm form(local.dm, local.prompter);
        ASSERT_TRUE(form.activate());
        form.AddClick();
        form.box(QStringLiteral("last"))->setText(QStringLiteral("Temp"));
        if (QLatin1String(way) == QLatin1String("Cancel"))
            form.CancelClick();
        else {
            local.prompter.answerMessage(QLatin1Char('D'));
            form.reject();
            EXPECT_EQ(local.prompter.count(QStringLiteral("Save the changes to Temp?")), 1);
        }
        // Moving to the first record must not post the dropped owner.
        local.dm.Owners.First();
        EXPECT_EQ(local.dm.Owners.RecordCount(), 7) << way;
        // The next owner still gets the number the dropped one had.
        EXPECT_EQ(local.dm.nextOwnerNumber(), QStringLiteral("00008")) << way;
    }
}

TEST_F(OwnersWindow, DeleteTogglesTheMarkAndTheLook)
{
    addSevenOwners();
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    ASSERT_TRUE(dm.Owners.Go(recordOf("00002")));

    // The window's Delete only sets and clears the mark, and the record stays in the table. Every
    // box turns red while it is marked.
    form.DeleteClick();
    EXPECT_TRUE(dm.Owners.Deleted());
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));
    for (const char* field : {"first", "last", "phone", "notes"})
        EXPECT_TRUE(isRed(form.box(QString::fromLatin1(field)))) << field;
    EXPECT_TRUE(isRed(form.ownerIdBox()));

    form.DeleteClick();
    EXPECT_FALSE(dm.Owners.Deleted());
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete "));
    EXPECT_FALSE(isRed(form.box(QStringLiteral("first"))));
    EXPECT_TRUE(prompter.shown().empty()) << "the window's Delete asks nothing";

    // Moving shows each record's own state: Hale (00007) is last by name and deleted.
    form.navigator()->last();
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_TRUE(isRed(form.box(QStringLiteral("last"))));
    form.navigator()->first();
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_FALSE(isRed(form.box(QStringLiteral("last"))));
}

TEST_F(OwnersWindow, PackRemovesTheDeletedOwnersOnlyWhenAsked)
{
    addSevenOwners();
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    ASSERT_TRUE(dm.Owners.Go(recordOf("00005")));

    // Answer C leaves the table unchanged and the current record on 00005.
    prompter.answerMessage(QLatin1Char('C'));
    form.PackClick();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().back().text, kPackQuestion);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("Cancel Pack"));
    EXPECT_EQ(dm.Owners.RecordCount(), 7);
    EXPECT_EQ(current("owner_id"), QStringLiteral("00005"));

    // Answer P removes the one deleted owner, 00007, and moves to the first record by name.
    prompter.answerMessage(QLatin1Char('P'));
    form.PackClick();
    EXPECT_EQ(dm.Owners.RecordCount(), 6);
    EXPECT_EQ(recordOf("00007"), 0);
    EXPECT_EQ(current("owner_id"), QStringLiteral("00001"));  // first by name
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     1 /     6"));
    EXPECT_EQ(form.gridModel()->rowCount(), 6);
    // Its number is never given again: entries of earlier shows still name it.
    EXPECT_EQ(dm.nextOwnerNumber(), QStringLiteral("00008"));
}

TEST_F(OwnersWindow, RemoveAllAsksAboutTheDogMasterToo)
{
    // The first answer is to removing all owners. The second, asked only after a yes, is to
    // emptying the Dog Master too. A no to the first removes nothing and asks nothing more.
    const struct {
        QString answers;
        int ownersLeft;
        int dogsLeft;
    } cases[] = {
        {QStringLiteral("N"), 7, 3},
        {QStringLiteral("YN"), 0, 3},  // the dogs keep IDs no owner has now
        {QStringLiteral("YY"), 0, 0},
    };
    for (const auto& c : cases) {
        OwnerHome local;
        local.addSevenOwners();
        local.addDogs(3);
        TOwnerForm form(local.dm, local.prompter);
        ASSERT_TRUE(form.activate());
        // Answers are queued before the click that asks for them.
        for (const QChar a : c.answers)
            local.prompter.answerMessage(a);
        form.RemoveAllClick();
        EXPECT_EQ(local.dm.Owners.RecordCount(), c.ownersLeft) << c.answers.toStdString();
        EXPECT_EQ(local.dm.Dogs.RecordCount(), c.dogsLeft) << c.answers.toStdString();
        QStringList asked{kRemoveAllQuestion};
        if (c.answers.size() > 1)
            asked << kRemoveDogsQuestion;
        EXPECT_EQ(local.prompter.texts(), asked);
        for (const auto& shown : local.prompter.shown())
            EXPECT_EQ(shown.buttons, QStringLiteral("No Yes"));
        EXPECT_EQ(form.gridModel()->rowCount(), c.ownersLeft);
        // An empty table shows record 0. Width 5 builds the same padded form as in the opening
        // test, such as "Rec #     1 /     7".
        const int recNo = c.ownersLeft > 0 ? 1 : 0;
        EXPECT_EQ(form.statusText(1), QStringLiteral("Rec # %1 / %2").arg(recNo, 5).arg(c.ownersLeft, 5));
        // The removed owners' numbers stay given: dogs and earlier entries may still name them.
        EXPECT_EQ(local.dm.nextOwnerNumber(), QStringLiteral("00008")) << c.answers.toStdString();
    }
}

TEST_F(OwnersWindow, ChoosingAGridRowMovesToThatOwner)
{
    addSevenOwners();
    TOwnerForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // rowOf maps a record to its grid row in the current order. Making any cell of that row
    // current moves the table to that record.
    const int row = form.gridModel()->rowOf(recordOf("00006"));
    form.grid()->setCurrentIndex(form.gridModel()->index(row, 2));
    EXPECT_EQ(current("owner_id"), QStringLiteral("00006"));
    EXPECT_EQ(form.box(QStringLiteral("first"))->text(), QStringLiteral("Flo"));
}

TEST_F(OwnersWindow, AutoCapsIsOnUnlessTurnedOff)
{
    const struct {
        bool store;
        const char* typed;
    } cases[] = {{false, "Smith"}, {true, "smith"}};
    for (const auto& c : cases) {
        // A fresh home per case. With nothing stored, auto-caps is on, the reverse of the edit
        // dialog; storing the third flag as false turns it off.
        OwnerHome local;
        if (c.store) {
            ASSERT_TRUE(local.dm.settings().setKeyboard(true, true, false));
        }
        TOwnerForm form(local.dm, local.prompter);
        ASSERT_TRUE(form.activate());
        form.AddClick();
        QTest::keyClicks(form.box(QStringLiteral("last")), "smith");
        EXPECT_EQ(form.box(QStringLiteral("last"))->text(), QString::fromLatin1(c.typed));
        // The zip box upper-cases whatever the preference says.
        QTest::keyClicks(form.box(QStringLiteral("zip")), "k1a");
        EXPECT_EQ(form.box(QStringLiteral("zip"))->text(), QStringLiteral("K1A"));
        form.CancelClick();
    }
}
