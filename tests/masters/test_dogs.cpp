/*
 * Tests the dog master window, TDogForm, against the data module's Dogs, Owners and Breeds tables.
 * They drive it with simulated keys, clicks and menu commands, then check both the widgets and the
 * stored records. The DogsWindow fixture builds on OwnerTable: it seeds owners, breeds and three
 * dogs, then leaves Dogs on record 1. The prompter member records every message shown and replies
 * with answers queued beforehand, so a test queues its answer before the action that asks. Looping
 * tests reset the table position and prompter at the top of each pass and undo record changes at
 * the end, so each pass starts from the seeded data.
 */
#include "ClosingCases.h"
#include "OwnerTable.h"
#include "masters/Udogs.h"
#include "masters/Uowneredit.h"
#include "ui/Ubound.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

// The message expected when a new dog's registration box is left or saved empty. Tests count how
// often it was shown rather than only checking that it appeared.
const QString kMustEnterReg = QStringLiteral("You MUST enter a Registration Number!");
// Compared as one whole string, semicolons included, with the last message the Pack command shows.
const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
    "want?");

// One dog appended by storeDogs. The owner's names are stored on the dog beside owner_id, so they
// can disagree with the Owners table, as the deleted dog's owner 00009 does. With six fields in
// braces, deleted stays false and the record stays live.
struct DogRow {
    const char* reg;
    const char* dog;
    const char* callname;
    const char* ownerId;
    const char* first;
    const char* last;
    bool deleted = false;
};

// Deleted records are recognised only by the Base palette colour being exactly red; any other
// colour, including an unchanged palette, counts as not red.
bool isRed(const QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(Qt::red);
}

// Types into whichever control has the focus, as a person at the keyboard does.
void type(const char* text)
{
    // A failing ASSERT in a void helper returns only from this helper; the calling test goes on
    // after the failure is recorded.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, QString::fromLatin1(text));
}

// Sends one key to the focused widget. Every test that presses keys first opens its window shown
// and active, so a focus widget exists.
void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

}  // namespace

// Owners Baker (00001, with an address), Cole (00002) and Dunn (00003); dogs in record order
// Bravo (Cole), Alpha (Baker) and the deleted Charlie, whose owner 00009 does not exist.
class DogsWindow : public OwnerTable {
protected:
    // Runs after OwnerTable's setup, so the data module and its tables are already open here.
    void SetUp() override
    {
        OwnerTable::SetUp();
        // The last find text is kept beyond any one window (FindSeeksInEachOrderAndStaysOnAMiss
        // shows a new window offering it). Clearing it keeps one test's search from being offered
        // in the next.
        TDogForm::lastFindText().clear();
        addOwners({{"00001", "Ann", "Baker"}, {"00002", "Bob & Sue", "Cole"}, {"00003", "Cy", "Dunn"}});
        // Only owner 00001 gets address, email and phone. The other owners keep blank fields,
        // which shows the empty panel layout "  ,   ".
        ASSERT_TRUE(dm.Owners.Go(recordOf("00001")));
        dm.Owners.Edit();
        for (const auto& [field, value] : {std::pair{"address", "12 Elm St"}, {"city", "Troy"}, {"state", "NY"},
                                           {"zip", "12180"}, {"email", "ann@example.org"}, {"phone", "518-555-1212"}})
            dm.Owners.SetString(field, value);
        dm.Owners.Post();
        // Appended Beagle first. The window is expected to list Akita first, so its breed list is
        // sorted rather than in record order.
        for (const char* breed : {"Beagle", "Akita"}) {
            dm.Breeds.Append();
            dm.Breeds.SetString("breed_name", breed);
            dm.Breeds.Post();
        }
        // Record order is Bravo (1), Alpha (2), Charlie (3), which differs from registration
        // order. In REGNUM order the first grid row is therefore record 2, which separates index
        // order from input order.
        storeDogs({{"R-02-00002", "Bravo", "Bo", "00002", "Bob & Sue", "Cole"},
                 {"R-01-00001", "Alpha", "Al", "00001", "Ann", "Baker"},
                 {"R-03-00003", "Charlie", "Chip", "00009", "Old", "Owner", true}});
        // Forms then open on record 1, Bravo, owned by 00002.
        ASSERT_TRUE(dm.Dogs.Go(1));
    }

    // Every window the form opens modally (the new-owner window) is cancelled and counted.
    static void cancelAndCount(TDogForm& form, int& opened)
    {
        // Replaces the form's modal run. The dialog is rejected, so result() reports Rejected,
        // exactly as if the user had cancelled. opened is captured by reference and counts each
        // window opened.
        form.setModalRunner([&opened](QDialog& dialog) {
            ++opened;
            dialog.reject();
            return dialog.result();
        });
    }

    // The first dog in record order given to Ann Smith, owner 00006.
    void giveFirstDogToAnnSmith()
    {
        // The caller must first add owner 00006; the two tests that use this helper do so. The
        // owner's names are copied onto the dog because the dog keeps its own copies.
        ASSERT_TRUE(dm.Dogs.Go(1));
        dm.Dogs.Edit();
        for (const auto& [field, value] : {std::pair{"owner_id", "00006"}, {"first", "Ann"}, {"last", "Smith"}})
            dm.Dogs.SetString(field, value);
        dm.Dogs.Post();
    }

    // Each row is appended and posted before DeleteRec, so the deletion mark falls on the record
    // just written and not on one still being inserted.
    void storeDogs(std::initializer_list<DogRow> rows)
    {
        dbf::TTzDbf& t = dm.Dogs;
        for (const DogRow& r : rows) {
            t.Append();
            t.SetString("reg", r.reg);
            t.SetString("dog", r.dog);
            t.SetString("callname", r.callname);
            t.SetString("owner_id", r.ownerId);
            t.SetString("first", r.first);
            t.SetString("last", r.last);
            t.Post();
            if (r.deleted)
                t.DeleteRec();
        }
    }

    // Reads by record number through Peek, so checking a stored value neither moves the table nor
    // disturbs the form. Trimming drops the padding of fixed-width fields, so dog(4, "reg") gives
    // "R-04-00004".
    QString dog(int recNo, const char* field) const
    {
        return QString::fromStdString(dm.Dogs.Peek(dm.Dogs.FieldNo(field), recNo)).trimmed();
    }
    // Unlike dog(), this reads whichever record the table's cursor is on.
    QString currentDog(const char* field) const { return QString::fromStdString(dm.Dogs.AsString(field)).trimmed(); }

    // The panel's four labels in order: name, address, email and phone.
    static QStringList ownerLines(const TDogForm& form)
    {
        QStringList lines;
        for (int i = 0; i < 4; ++i)
            lines << form.ownerLine(i)->text();
        return lines;
    }

    // Add, Edit, Delete and Find must be enabled exactly when browsing, and Save and Cancel
    // exactly when not. Both halves are checked, so a button left on in the wrong state fails.
    static void expectBrowsing(const TDogForm& form, bool browsing)
    {
        EXPECT_EQ(form.addButton()->isEnabled(), browsing);
        EXPECT_EQ(form.editButton()->isEnabled(), browsing);
        EXPECT_EQ(form.deleteButton()->isEnabled(), browsing);
        EXPECT_EQ(form.findButton()->isEnabled(), browsing);
        EXPECT_EQ(form.saveButton()->isEnabled(), !browsing);
        EXPECT_EQ(form.cancelButton()->isEnabled(), !browsing);
    }

    // Opens the window shown and active, so the focus really moves.
    std::unique_ptr<TDogForm> openShown(const QString& startReg = QString())
    {
        // activate() opens the tables. showActive is needed for real focus moves that key presses
        // depend on. Returned as a unique_ptr so a test can release the window mid-test.
        auto form = std::make_unique<TDogForm>(dm, prompter, nullptr, startReg);
        EXPECT_TRUE(form->activate());
        showActive(*form);
        return form;
    }
};

TEST_F(DogsWindow, OpensInRegistrationOrderWithDeletedDogsShownReadyToBrowse)
{
    // The table is set to hide deletes and to name order beforehand, so the checks below show that
    // activating resets it to REGNUM with deleted dogs shown.
    dm.Dogs.SetHideDeletedRecs(true);
    dm.Dogs.SetOrderToTag("DOGNAME");
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dog Master Database"));
    EXPECT_EQ(dm.Dogs.CurrentTag(), "REGNUM");
    EXPECT_FALSE(dm.Dogs.HideDeletedRecs());
    EXPECT_TRUE(form.command(QStringLiteral("Registration #"))->isChecked());
    // Record number and count are right-aligned in five places each: record 1 of 3 shows as "Rec #
    // 1 /     3".
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     1 /     3"));
    EXPECT_EQ(form.statusText(2), QStringLiteral("Current Index = Registration #"));
    EXPECT_EQ(form.focusWidget(), form.findButton());
    expectBrowsing(form, true);

    EXPECT_EQ(form.box(QStringLiteral("reg"))->text(), QStringLiteral("R-02-00002"));
    EXPECT_EQ(form.box(QStringLiteral("dog"))->text(), QStringLiteral("Bravo"));
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00002"));
    // Shown as MM/dd/yyyy; the same field is stored as yyyyMMdd, as ADogIsAddedAsItIsTyped checks
    // with 20080318.
    EXPECT_EQ(form.modifiedBox()->text(), QStringLiteral("03/15/2008"));
    // Owner 00002 has no address fields, so the address line holds only its blanks and comma and
    // the labels end in ": ".
    EXPECT_EQ(ownerLines(form), (QStringList{QStringLiteral("Bob & Sue Cole"), QStringLiteral("  ,   "),
                                             QStringLiteral("Email: "), QStringLiteral("Phone: ")}));
    // Picker and note are hidden until Change Owner is clicked; isVisibleTo tests this without the
    // window being shown.
    EXPECT_FALSE(form.ownerPicker()->isVisibleTo(&form));
    EXPECT_FALSE(form.pickerNote()->isVisibleTo(&form));
    EXPECT_TRUE(form.changeOwnerButton()->isVisibleTo(&form));

    EXPECT_TRUE(form.grid()->isVisibleTo(&form));
    EXPECT_EQ(form.gridButton()->text(), QStringLiteral("Hide &Grid"));
    EXPECT_NE(form.command(QStringLiteral("Hide Grid")), nullptr);
    EXPECT_NE(form.command(QStringLiteral("Hide Deletes")), nullptr);
    EXPECT_EQ(form.gridModel()->fields(),
              (QStringList{QStringLiteral("REG"), QStringLiteral("DOG"), QStringLiteral("CALLNAME"),
                           QStringLiteral("JMP_HT"), QStringLiteral("FIRST"), QStringLiteral("LAST"),
                           QStringLiteral("OWNER2"), QStringLiteral("BREED"), QStringLiteral("BDATE"),
                           QStringLiteral("OWNER_ID"), QStringLiteral("MODIFIED")}));
    EXPECT_EQ(form.gridModel()->rowCount(), 3);
    // The grid follows REGNUM order, so row 0 holds R-01-00001, which is record 2.
    EXPECT_EQ(form.gridModel()->recNoAt(0), 2);  // Alpha, by number

    QStringList breeds;
    for (int i = 0; i < form.breedBox()->count(); ++i)
        breeds << form.breedBox()->itemText(i);
    // Sorted by name even though Beagle was appended first.
    EXPECT_EQ(breeds, (QStringList{QStringLiteral("Akita"), QStringLiteral("Beagle")}));
    QStringList owners;
    for (int i = 0; i < form.ownerPicker()->count(); ++i)
        owners << form.ownerPicker()->itemText(i);
    // Owners appear as "Last, First", sorted by last name.
    EXPECT_EQ(owners, (QStringList{QStringLiteral("Baker, Ann"), QStringLiteral("Cole, Bob & Sue"),
                                   QStringLiteral("Dunn, Cy")}));

    // Each button's caption, with & before its keyboard letter, and its tooltip; Close is expected
    // to have an empty tooltip.
    const struct {
        QPushButton* button;
        const char* caption;
        const char* hint;
    } buttons[] = {
        {form.editButton(), "&Edit", "Edit the current Entry"},
        {form.cancelButton(), "&Cancel", "Cancel the current edits"},
        {form.deleteButton(), "&Delete", "Toggle Delete/UnDelete"},
        {form.findButton(), "&Find", "Find by the current index"},
        {form.saveButton(), "&Save", "Save the current data"},
        {form.closeButton(), "Cl&ose", ""},
        {form.addButton(), "&Add", "Add a new Entry"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromLatin1(b.hint)) << b.caption;
    }
    // Opening asks nothing of the user.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, OpensOnTheDogWhoseNumberItIsGiven)
{
    // Each pass starts on record 1, so an unknown number shows the form stays where the table was.
    // Case and trailing blanks are ignored: "r-01-00001  " finds record 2. "R-  -" and "" count as
    // no number at all.
    const struct {
        const char* reg;
        int recNo;
    } cases[] = {
        {"R-01-00001", 2},
        {"r-01-00001  ", 2},
        {"R-03-00003", 3},  // a deleted dog too
        {"R-09-99999", 1},  // unknown: where the table was
        {"R-  -", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dm.Dogs.Go(1));
        TDogForm form(dm, prompter, nullptr, QString::fromLatin1(c.reg));
        ASSERT_TRUE(form.activate());
        EXPECT_EQ(dm.Dogs.RecNo(), c.recNo) << c.reg;
        EXPECT_EQ(form.box(QStringLiteral("reg"))->text(), dog(c.recNo, "reg")) << c.reg;
        // Closes each window before the next pass opens another on the same table.
        form.reject();
    }
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, ATableHeldByAnotherRunningCopyKeepsTheWindowShut)
{
    // The file name is taken before closing. A second TTzDbf then opens the same file, so the
    // form's own open fails as though another running copy held it.
    const std::string file = dm.Dogs.DbfFileName();
    dm.Dogs.Close();
    dbf::TTzDbf other;
    other.SetDbfFileName(file);
    other.Open();
    {
        TDogForm form(dm, prompter);
        EXPECT_FALSE(form.activate());
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
        // The message must start with the file name and say it is in use; the module's table must
        // stay closed afterwards.
        EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("dogmaster2.dbf")))
            << prompter.shown()[0].text.toStdString();
        EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("in use")));
        EXPECT_FALSE(dm.Dogs.Active());
    }
    // Once the other handle closes, a new window opens and finds all three records, so the failed
    // attempt changed nothing.
    other.Close();
    TDogForm again(dm, prompter);
    EXPECT_TRUE(again.activate());
    EXPECT_EQ(dm.Dogs.RecordCount(), 3);
}

TEST_F(DogsWindow, ADogIsAddedAsItIsTyped)
{
    // Three days after kToday gives 03/18/2008 on screen and 20080318 once stored, both checked
    // below.
    setToday(kToday.addDays(3));
    auto form = openShown();
    form->addButton()->click();
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Insert);
    expectBrowsing(*form, false);
    EXPECT_FALSE(form->grid()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->box(QStringLiteral("reg")));
    EXPECT_EQ(form->modifiedBox()->text(), QStringLiteral("03/18/2008"));
    // A new record has an empty owner id, so nothing follows "ID= ".
    EXPECT_EQ(form->ownerLine(0)->text(), QStringLiteral("Owner Unknown for ID= "));

    // The stored value is R-04-00004, so the box turns the seven digits into its R-04-00004 layout
    // on its own.
    type("0400004");
    press(Qt::Key_Tab);
    type("rover of troy");  // automatic capitals
    press(Qt::Key_Tab);
    type("rove");
    // The breed and jump-height boxes are reached with setFocus, so the test does not depend on
    // the tab order past the call name.
    form->breedBox()->setFocus();
    type("Beagle");
    form->box(QStringLiteral("jmp_ht"))->setFocus();
    type("12");
    press(Qt::Key_PageDown);  // Page Down saves

    expectBrowsing(*form, true);
    // Appended as record 4; the cursor stays on the new dog.
    ASSERT_EQ(dm.Dogs.RecordCount(), 4);
    EXPECT_EQ(dm.Dogs.RecNo(), 4);
    EXPECT_EQ(dog(4, "reg"), QStringLiteral("R-04-00004"));
    EXPECT_EQ(dog(4, "dog"), QStringLiteral("Rover Of Troy"));
    EXPECT_EQ(dog(4, "callname"), QStringLiteral("Rove"));
    EXPECT_EQ(dog(4, "breed"), QStringLiteral("Beagle"));
    EXPECT_EQ(dog(4, "jmp_ht"), QStringLiteral("12"));
    EXPECT_EQ(dog(4, "modified"), QStringLiteral("20080318"));
    EXPECT_EQ(form->statusText(1), QStringLiteral("Rec #     4 /     4"));
    EXPECT_EQ(form->gridModel()->rowCount(), 4);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, ARegistrationNumberMustBeTyped)
{
    // A fourth dog with an empty number, used at the end to show that browsing past such a record
    // raises no question.
    storeDogs({{"", "Nameless", "", "", "", ""}});
    auto form = openShown();
    form->addButton()->click();
    // Leaving the empty registration box of a new dog raises the question once.
    press(Qt::Key_Tab);
    EXPECT_EQ(prompter.count(kMustEnterReg), 1);
    EXPECT_EQ(prompter.shown().back().kind, ScriptedPrompter::Kind::Information);
    EXPECT_EQ(QApplication::focusWidget(), form->box(QStringLiteral("reg"))) << "the focus stays in the box";

    // Save asks once, whether clicked or keyed, and keeps the new dog on screen.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // A mouse click on Save asks a second time and Page Down a third; the dog stays unsaved in
    // Insert with focus kept in the box.
    EXPECT_EQ(prompter.count(kMustEnterReg), 2);
    press(Qt::Key_PageDown);
    EXPECT_EQ(prompter.count(kMustEnterReg), 3);
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form->box(QStringLiteral("reg")));

    // Going to Cancel is no leaving of the box.
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    // Cancel asks nothing. The count of four shows the new dog was dropped, leaving only the three
    // seeded dogs and the nameless one.
    EXPECT_EQ(prompter.count(kMustEnterReg), 3);
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dm.Dogs.RecordCount(), 4);

    // Browsing past a dog stored without a number says nothing.
    ASSERT_TRUE(dm.Dogs.Go(4));
    form->box(QStringLiteral("reg"))->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(prompter.count(kMustEnterReg), 3);
}

TEST_F(DogsWindow, ANumberAnotherDogHoldsIsRefusedOnSave)
{
    // Record 1 is either added anew or changed to Alpha's number, R-01-00001. Answering N stays
    // put with focus in the box; Y drops the changes and shows record 2, Alpha. recNoAfter is the
    // record the table reports afterwards.
    const struct {
        const char* name;
        bool adding;
        bool byMove;  // moving on with the navigator instead of Save
        QChar answer;
        dbf::TTzDbf::State after;
        int recNoAfter;
    } cases[] = {
        {"adding, stay", true, false, QLatin1Char('N'), dbf::TTzDbf::State::Insert, 1},
        {"adding, go to the dog", true, false, QLatin1Char('Y'), dbf::TTzDbf::State::Browse, 2},
        {"changing, stay", false, false, QLatin1Char('N'), dbf::TTzDbf::State::Edit, 1},
        {"changing, go to the dog", false, false, QLatin1Char('Y'), dbf::TTzDbf::State::Browse, 2},
        {"changing and moving on, stay", false, true, QLatin1Char('N'), dbf::TTzDbf::State::Edit, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass needs record 1 and an empty prompter, because the previous pass moved the
        // table and left its messages.
        ASSERT_TRUE(dm.Dogs.Go(1));
        prompter.clear();
        auto form = openShown();
        if (c.adding) {
            form->addButton()->click();
            // These digits become R-01-00001, Alpha's number.
            type("0100001");
            press(Qt::Key_Tab);
            type("Copycat");
        } else {
            form->editButton()->click();
            // setText bypasses the keyboard, yet the check on save still sees the changed number.
            form->box(QStringLiteral("reg"))->setText(QStringLiteral("R-01-00001"));
            form->box(QStringLiteral("dog"))->setText(QStringLiteral("Bravo Renamed"));
        }
        // Queued before the save or move, because that is what asks the question.
        prompter.answerMessage(c.answer);
        if (c.byMove)
            form->navigator()->last();
        else
            form->saveButton()->click();

        // Exactly one question, naming the other dog and its owner, with No before Yes.
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].text,
                  QStringLiteral("Registration # R-01-00001 already belongs to another dog:;   Alpha, owned by Ann "
                                 "Baker;;Yes goes to that dog and drops the changes made here.;No stays here so the "
                                 "number can be corrected."));
        EXPECT_EQ(prompter.shown()[0].buttons, QStringLiteral("No Yes"));
        EXPECT_EQ(dm.Dogs.state(), c.after);
        EXPECT_EQ(dm.Dogs.RecNo(), c.recNoAfter);
        // Three records and an unchanged record 1 show that nothing was written in any case.
        EXPECT_EQ(dm.Dogs.RecordCount(), 3);
        EXPECT_EQ(dog(1, "reg"), QStringLiteral("R-02-00002"));
        EXPECT_EQ(dog(1, "dog"), QStringLiteral("Bravo"));
        if (c.answer == QLatin1Char('N')) {
            EXPECT_EQ(QApplication::focusWidget(), form->box(QStringLiteral("reg")));
            expectBrowsing(*form, false);
        } else {
            EXPECT_EQ(form->box(QStringLiteral("dog"))->text(), QStringLiteral("Alpha"));
            EXPECT_EQ(form->ownerLine(0)->text(), QStringLiteral("Ann Baker"));
            EXPECT_EQ(form->gridModel()->recNoAt(form->grid()->currentIndex().row()), 2);
            expectBrowsing(*form, true);
        }
        // Only the staying cases leave a change open, so only they need an answer for the question
        // that closing then asks.
        if (c.answer == QLatin1Char('N'))
            prompter.answerMessage(QLatin1Char('D'));  // the change still being made is dropped
        form->reject();
    }
}

TEST_F(DogsWindow, DogsStoredWithTheSameNumberStillOpenBrowseAndSave)
{
    // Record 4 now shares R-01-00001 with record 2.
    storeDogs({{"R-01-00001", "Alpha Twin", "Twin", "00003", "Cy", "Dunn"}});
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    EXPECT_EQ(form.gridModel()->rowCount(), 4);
    // First then next in REGNUM order lands on one of the two R-01-00001 records; which one is not
    // checked.
    form.navigator()->first();
    form.navigator()->next();
    EXPECT_EQ(dog(dm.Dogs.RecNo(), "reg"), QStringLiteral("R-01-00001"));
    ASSERT_TRUE(dm.Dogs.Go(4));
    form.EditClick();
    form.box(QStringLiteral("callname"))->setText(QStringLiteral("Double"));
    // Saving record 4 with its number unchanged passes without any question, even though record 2
    // holds the same number.
    form.SaveClick();
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dog(4, "callname"), QStringLiteral("Double"));
    // A move while changing passes the same check: an unchanged number moves on.
    form.EditClick();
    form.box(QStringLiteral("callname"))->setText(QStringLiteral("Twin"));
    form.navigator()->first();
    // Moving with the navigator stores the change, so callname is back to Twin without a Save.
    EXPECT_EQ(dog(4, "callname"), QStringLiteral("Twin"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, ChangeOwnerAsksWhichOwnerATextInsideNamesMeans)
{
    // Enter chooses even without Enter as Tab; capitals as typed, to show the match is case for case.
    ASSERT_TRUE(dm.settings().setKeyboard(false, true, false));
    addOwners({{"00004", "Dee", "Baker"}});
    // Worked cases, owners sorted as Baker 00001, Baker 00004, Cole, Dunn. "ake" matches both
    // Bakers plus a new-owner line, and choice 1 takes 00004. "Baker, D" matches one, and choice 0
    // takes it. "Dunn, Cy" matches exactly and asks nothing. "unn" offers Dunn or new, and choice
    // 1 opens the new-owner window. "baker" matches nothing case for case, so it goes straight to
    // a new owner.
    const struct {
        const char* typed;
        int lines;             // lines of the question; 0 when none is asked
        std::optional<int> taken;
        const char* ownerId;  // nullptr: a new owner (whose window is cancelled)
        const char* first;
        const char* last;
    } cases[] = {
        {"ake", 3, 1, "00004", "Dee", "Baker"},
        {"Baker, D", 2, 0, "00004", "Dee", "Baker"},
        {"Dunn, Cy", 0, std::nullopt, "00003", "Cy", "Dunn"},
        {"unn", 2, 1, nullptr, "Bob & Sue", "Cole"},
        {"baker", 0, std::nullopt, nullptr, "Bob & Sue", "Cole"},
    };
    // Each pass moves today on one day, so a written owner change shows a new modified date while
    // an unwritten one keeps the old.
    int day = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(dm.Dogs.Go(1));
        prompter.clear();
        setToday(kToday.addDays(++day));  // a write now shows in the date of the last change
        // Read before the window opens, for comparison once the picker has closed.
        const QString modifiedBefore = dog(1, "modified");
        auto form = openShown();
        int newOwnerWindows = 0;
        cancelAndCount(*form, newOwnerWindows);
        form->changeOwnerButton()->click();
        EXPECT_TRUE(form->ownerPickerOpen());
        EXPECT_TRUE(form->ownerPicker()->isVisible());
        EXPECT_TRUE(form->pickerNote()->isVisible());
        EXPECT_EQ(form->pickerNote()->text(),
                  QStringLiteral("Select Owner by Highlighting Name then hit Enter. To Add a New Owner - either enter "
                                 "part or all of the Last Name then hit Enter"));
        EXPECT_FALSE(form->changeOwnerButton()->isVisible());
        EXPECT_FALSE(form->ownerLine(1)->isVisible());
        // The picker starts on the dog's current owner, 00002.
        EXPECT_EQ(form->ownerPicker()->currentText(), QStringLiteral("Cole, Bob & Sue"));
        // The picker is editable, so focus may be on its inner line edit rather than the combo
        // itself.
        EXPECT_TRUE(form->ownerPicker()->isAncestorOf(QApplication::focusWidget())
                    || QApplication::focusWidget() == form->ownerPicker());

        // An answer is queued only when a question is expected; the number is the index of the
        // line chosen.
        if (c.lines > 0)
            prompter.answerChoice(c.taken);
        type(c.typed);  // over the preset name
        EXPECT_EQ(form->ownerPicker()->currentText(), QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        EXPECT_TRUE(prompter.allAnswersUsed());
        // The lines offered are counted and then cleared by hand, so the next pass starts its
        // count from nothing.
        EXPECT_EQ(int(prompter.lastChoiceLines.size()), c.lines);
        prompter.lastChoiceLines.clear();

        EXPECT_FALSE(form->ownerPickerOpen());
        EXPECT_FALSE(form->ownerPicker()->isVisible());
        EXPECT_TRUE(form->changeOwnerButton()->isVisible());
        EXPECT_TRUE(form->ownerLine(1)->isVisible());
        // The owner change is written at once, leaving the table browsing rather than editing.
        EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse) << "written at once";
        // A new-owner window opens only for the two cases that expect no existing owner.
        EXPECT_EQ(newOwnerWindows, c.ownerId ? 0 : 1);
        EXPECT_EQ(dog(1, "owner_id"), QString::fromLatin1(c.ownerId ? c.ownerId : "00002"));
        EXPECT_EQ(dog(1, "first"), QString::fromLatin1(c.first));
        EXPECT_EQ(dog(1, "last"), QString::fromLatin1(c.last));
        // The date changes only when an existing owner was taken; a cancelled new owner leaves the
        // stored record untouched.
        EXPECT_EQ(dog(1, "modified"), c.ownerId ? today().toString(QStringLiteral("yyyyMMdd")) : modifiedBefore);
        EXPECT_EQ(form->ownerLine(0)->text(), QString::fromLatin1(c.first) + QLatin1Char(' ') + QLatin1String(c.last));
        // Four owners, counting 00004, so cancelling the new-owner window adds none.
        EXPECT_EQ(dm.Owners.RecordCount(), 4) << "no owner added";
        EXPECT_EQ(prompter.shown().size(), c.lines > 0 ? 1u : 0u);
        // The dog is given back to owner 00002 so the next pass starts from the seeded record.
        form->reject();
        dm.Dogs.Go(1);
        dm.Dogs.Edit();
        for (const auto& [field, value] : {std::pair{"owner_id", "00002"}, {"first", "Bob & Sue"}, {"last", "Cole"}})
            dm.Dogs.SetString(field, value);
        dm.Dogs.Post();
    }
}

TEST_F(DogsWindow, ChangeOwnerKeepsTheHighlightedOwnerOfTwoWithOneName)
{
    // Two owners named alike; the dog belongs to the second. Leaving the picker at once keeps
    // that owner rather than the first of that name.
    addOwners({{"00005", "Ann", "Smith"}, {"00006", "Ann", "Smith"}});
    // Both ways of leaving at once must keep 00006, the owner the dog has, and not 00005, the
    // first owner of that name.
    const struct {
        const char* how;
        std::vector<Qt::Key> keys;  // pressed in the picker; none: the focus is moved away
        const char* ownerId;
    } cases[] = {
        {"clicked away", {}, "00006"},
        {"Enter at once", {Qt::Key_Return}, "00006"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Reapplied each pass because the previous pass may have left record 1 with another owner.
        giveFirstDogToAnnSmith();
        prompter.clear();
        auto form = openShown();
        int newOwnerWindows = 0;
        cancelAndCount(*form, newOwnerWindows);
        form->changeOwnerButton()->click();
        ASSERT_TRUE(form->ownerPickerOpen());
        EXPECT_EQ(form->ownerPicker()->currentText(), QStringLiteral("Smith, Ann"));
        for (Qt::Key key : c.keys) {
            press(key);
            // Lets queued focus and key events finish before the checks.
            QApplication::processEvents();
        }
        if (c.keys.empty()) {
            // Clicking into the call-name box moves focus out of the picker without a key.
            QTest::mouseClick(form->box(QStringLiteral("callname")), Qt::LeftButton);
            QApplication::processEvents();
        }
        EXPECT_FALSE(form->ownerPickerOpen());
        EXPECT_EQ(dog(1, "owner_id"), QString::fromLatin1(c.ownerId));
        EXPECT_EQ(newOwnerWindows, 0);
        EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
        form->reject();
    }
}

// By keyboard: Alt+Down opens the picker's list (the arrows alone move between boxes under the
// Page Down preference), Up highlights the other owner of the name, Enter takes it.
TEST_F(DogsWindow, ChangeOwnerTakesTheOwnerChosenFromTheOpenListByKeyboard)
{
    addOwners({{"00005", "Ann", "Smith"}, {"00006", "Ann", "Smith"}});
    giveFirstDogToAnnSmith();
    prompter.clear();
    auto form = openShown();
    form->changeOwnerButton()->click();
    ASSERT_TRUE(form->ownerPickerOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    // The popup opens through the event loop, so the test waits up to two seconds for it and then
    // for it to close.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 2000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 2000);
    // After Up the picker is expected on index 0, and the owner finally stored is 00005, the other
    // owner of the name.
    EXPECT_EQ(form->ownerPicker()->currentIndex(), 0);
    // Enter in the closed picker takes the highlighted owner.
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(form->ownerPickerOpen());
    EXPECT_EQ(dog(1, "owner_id"), QStringLiteral("00005"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    form->reject();
}

TEST_F(DogsWindow, ChangeOwnerOffersADeletedOwnerToUndeleteInsteadOfADuplicate)
{
    // Owner 00004 is added already deleted.
    addOwners({{"00004", "Eve", "Moss", "", "", true}});
    const struct {
        std::optional<int> taken;
        const char* ownerId;
        bool undeleted;
        int newOwnerWindows;
    } cases[] = {{0, "00004", true, 0}, {1, "00002", false, 1}, {std::nullopt, "00002", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ownerId);
        ASSERT_TRUE(dm.Dogs.Go(1));
        prompter.clear();
        auto form = openShown();
        int newOwnerWindows = 0;
        cancelAndCount(*form, newOwnerWindows);
        form->changeOwnerButton()->click();
        prompter.answerChoice(c.taken);
        type("Moss, Eve");
        press(Qt::Key_Return);
        EXPECT_TRUE(prompter.allAnswersUsed());
        // The deleted owner is offered first, marked for undeletion, then a new owner of the typed
        // name.
        EXPECT_EQ(prompter.lastChoiceLines,
                  (QStringList{QStringLiteral("Moss, Eve  (ID 00004) (deleted) - undelete and use"),
                               QStringLiteral("New owner \"Moss, Eve\"")}));
        EXPECT_EQ(newOwnerWindows, c.newOwnerWindows);
        EXPECT_EQ(dog(1, "owner_id"), QString::fromLatin1(c.ownerId));
        // Field 0 is the record's deletion flag, where "*" means deleted, so a value other than
        // "*" shows the owner was undeleted.
        EXPECT_EQ(dm.Owners.Peek(0, recordOf("00004")) != "*", c.undeleted);
        EXPECT_EQ(dm.Owners.RecordCount(), 4) << "no duplicate made";
        // The picker lists the owner again only once it is undeleted.
        EXPECT_EQ(form->ownerPicker()->findText(QStringLiteral("Moss, Eve")) != -1, c.undeleted);
        form->reject();
        // Deletes 00004 again and gives the dog back to 00002, so the next pass meets the same
        // choice.
        if (c.undeleted) {
            dm.Owners.Go(recordOf("00004"));
            dm.Owners.DeleteRec();
            dm.Dogs.Go(1);
            dm.Dogs.Edit();
            for (const auto& [field, value] : {std::pair{"owner_id", "00002"}, {"first", "Bob & Sue"}, {"last", "Cole"}})
                dm.Dogs.SetString(field, value);
            dm.Dogs.Post();
        }
    }
}

TEST_F(DogsWindow, ANameNoOwnerHasAddsANewOwnerForTheDog)
{
    // Passing a shared owner edit window makes the form open that same window for a new owner.
    TOwnerEditForm shared(dm, prompter);
    TDogForm form(dm, prompter, &shared);
    ASSERT_TRUE(form.activate());
    showActive(form);
    ASSERT_TRUE(dm.Dogs.Go(2));
    QDialog* opened = nullptr;
    QString typedLast;
    QString typedFirst;
    // Inside the modal run, the names prefilled in the owner window are recorded. SaveClick stores
    // the owner, and its result is returned as the run's result.
    form.setModalRunner([&](QDialog& dialog) {
        opened = &dialog;
        typedLast = shared.box(QStringLiteral("last"))->text();
        typedFirst = shared.box(QStringLiteral("first"))->text();
        shared.SaveClick();
        return dialog.result();
    });
    form.changeOwnerButton()->click();
    type("zorn, zed");  // automatic capitals after the comma and blank too
    press(Qt::Key_Return);  // Enter as Tab

    EXPECT_EQ(opened, &shared) << "the owner edit window of the run";
    // The text before the comma becomes the last name and the rest the first name, each
    // capitalised.
    EXPECT_EQ(typedLast, QStringLiteral("Zorn"));
    EXPECT_EQ(typedFirst, QStringLiteral("Zed"));
    ASSERT_EQ(dm.Owners.RecordCount(), 4);
    // The new owner gets 00004, the next id after 00003.
    EXPECT_EQ(dog(2, "owner_id"), QStringLiteral("00004"));
    EXPECT_EQ(dog(2, "first"), QStringLiteral("Zed"));
    EXPECT_EQ(dog(2, "last"), QStringLiteral("Zorn"));
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(form.ownerLine(0)->text(), QStringLiteral("Zed Zorn"));
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00004"));
    EXPECT_NE(form.ownerPicker()->findText(QStringLiteral("Zorn, Zed")), -1) << "offered from now on";
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, ACancelledNewOwnerLeavesTheDogAsItWas)
{
    auto form = openShown();
    ASSERT_TRUE(dm.Dogs.Go(2));
    int newOwnerWindows = 0;
    cancelAndCount(*form, newOwnerWindows);
    form->changeOwnerButton()->click();
    // "Nobody" matches no owner and raises no question, so the new-owner window opens directly and
    // is cancelled.
    type("Nobody");
    press(Qt::Key_Return);
    EXPECT_EQ(dm.Owners.RecordCount(), 3);
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse);
    // Record 2 keeps owner 00001, whose full panel still shows.
    EXPECT_EQ(dog(2, "owner_id"), QStringLiteral("00001"));
    EXPECT_EQ(dog(2, "last"), QStringLiteral("Baker"));
    EXPECT_EQ(ownerLines(*form), (QStringList{QStringLiteral("Ann Baker"), QStringLiteral("12 Elm St  Troy, NY  12180"),
                                              QStringLiteral("Email: ann@example.org"),
                                              QStringLiteral("Phone: 518-555-1212")}));
    EXPECT_FALSE(form->ownerPickerOpen());
    EXPECT_EQ(newOwnerWindows, 1);

    // Cancel while the picker is open chooses nothing and shows the owner again.
    form->editButton()->click();
    form->changeOwnerButton()->click();
    type("Nobody");
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(newOwnerWindows, 1);
    EXPECT_FALSE(form->ownerPickerOpen());
    EXPECT_FALSE(form->ownerPicker()->isVisible());
    EXPECT_TRUE(form->changeOwnerButton()->isVisible());
    EXPECT_EQ(form->ownerLine(0)->text(), QStringLiteral("Ann Baker"));
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dog(2, "owner_id"), QStringLiteral("00001"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DogsWindow, TheOwnerPanelFollowsEachDog)
{
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    const struct {
        int recNo;
        QStringList lines;
    } cases[] = {
        {1, {QStringLiteral("Bob & Sue Cole"), QStringLiteral("  ,   "), QStringLiteral("Email: "),
             QStringLiteral("Phone: ")}},
        {2, {QStringLiteral("Ann Baker"), QStringLiteral("12 Elm St  Troy, NY  12180"),
             QStringLiteral("Email: ann@example.org"), QStringLiteral("Phone: 518-555-1212")}},
        {3, {QStringLiteral("Owner Unknown for ID= 00009"), QString(), QStringLiteral("Email:"),
             QStringLiteral("Phone:")}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dm.Dogs.Go(c.recNo));
        EXPECT_EQ(ownerLines(form), c.lines) << c.recNo;
    }
    // The ampersand is shown as it is: no label takes it for a shortcut.
    EXPECT_EQ(form.ownerLine(0)->buddy(), nullptr);
    EXPECT_EQ(form.ownerLine(0)->textFormat(), Qt::PlainText);

    // An owner deleted and packed away leaves the dog with an ID no owner has.
    ASSERT_TRUE(dm.Owners.Go(recordOf("00002")));
    dm.Owners.DeleteRec();
    dm.Owners.Pack();
    // First in REGNUM order is record 2; next goes to record 1 and rereads its owner, now missing.
    form.navigator()->first();
    ASSERT_EQ(dm.Dogs.RecNo(), 2);
    form.navigator()->next();
    EXPECT_EQ(form.ownerLine(0)->text(), QStringLiteral("Owner Unknown for ID= 00002"));
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00002"));
}

TEST_F(DogsWindow, FindSeeksInEachOrderAndStaysOnAMiss)
{
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    // Each case picks an order by its menu caption, finds a hit, then misses. Hits are matched on
    // a prefix, with case and surrounding blanks ignored: " cole " finds R-02-00002. Misses are
    // reported upper-cased, as "ZZ" shows. Input Order has no tag and finds by record number.
    const struct {
        const char* command;
        std::string tag;
        const char* status;
        const char* prompt;
        const char* hit;
        const char* hitReg;
        const char* miss;
        const char* missText;
    } cases[] = {
        {"Registration #", "REGNUM", "Registration #", "Enter Registration # to find: ", "r-01", "R-01-00001", "r-77",
         "Could not find Registration # R-77"},
        {"Owner's Last name", "OWNERNAME", "Owner's Last Name", "Enter Owner's Last Name to find: ", " cole ",
         "R-02-00002", "zz", "Could not find Owner's Last Name ZZ"},
        {"Dog's Registered Name", "DOGNAME", "Dog's Name", "Enter Dog's Name to find: ", "char", "R-03-00003", "xy",
         "Could not find Dog's Name XY"},
        {"Call Name", "CALLNAME", "Call Name", "Enter Call Name to find: ", "al", "R-01-00001", "q",
         "Could not find Call Name Q"},
        // The last record number is found; one past it is not.
        {"Input Order", "", "Input Order", "Enter Record # to find: ", "3", "R-03-00003", "4",
         "Could not find Record # 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(dm.Dogs.Go(1));
        form.command(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(dm.Dogs.CurrentTag(), c.tag);
        EXPECT_EQ(form.statusText(2), QStringLiteral("Current Index = ") + QLatin1String(c.status));
        EXPECT_TRUE(form.command(QString::fromLatin1(c.command))->isChecked());

        // Queued before the click that asks for it; the prompt is recorded with the shown
        // messages.
        prompter.answerInput(QString::fromLatin1(c.hit));
        form.findButton()->click();
        EXPECT_EQ(prompter.lastInputCaption, QStringLiteral("Find Record"));
        EXPECT_EQ(prompter.shown().back().text, QString::fromLatin1(c.prompt));
        EXPECT_EQ(currentDog("reg"), QString::fromLatin1(c.hitReg));
        EXPECT_EQ(form.box(QStringLiteral("reg"))->text(), QString::fromLatin1(c.hitReg));

        prompter.answerInput(QString::fromLatin1(c.miss));
        // Called directly rather than through the button, with the same expected result.
        form.FindClick();
        EXPECT_EQ(prompter.shown().back().kind, ScriptedPrompter::Kind::Information);
        EXPECT_EQ(prompter.texts().back(), QString::fromLatin1(c.missText));
        EXPECT_EQ(currentDog("reg"), QString::fromLatin1(c.hitReg)) << "a miss stays where it was";
    }
    // The last text sought is offered again, padded, and outlives the window.
    TDogForm later(dm, prompter);
    ASSERT_TRUE(later.activate());
    // Answering with no value cancels the search. The offered value is the last text sought, the
    // miss "4", which shows that misses are remembered too.
    prompter.answerInput(std::nullopt);
    later.FindClick();
    EXPECT_EQ(prompter.lastInputValue, QStringLiteral("4                   "));
}

TEST_F(DogsWindow, DeleteTogglesTheMarkAndTheLook)
{
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());
    ASSERT_TRUE(dm.Dogs.Go(2));
    // Display-only controls that must turn red as well; the breed combo is checked through its
    // line edit.
    QWidget* const shownOnly[] = {form.ownerIdBox(), form.modifiedBox(), form.breedBox()->lineEdit(),
                                  form.birthdateBox()};

    // One click marks the record deleted and a second clears the mark.
    form.deleteButton()->click();
    EXPECT_TRUE(dm.Dogs.Deleted());
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));
    for (const char* field : {"reg", "dog", "callname", "owner2", "titles_pre", "titles_end", "jmp_ht"})
        EXPECT_TRUE(isRed(form.box(QString::fromLatin1(field)))) << field;
    for (QWidget* w : shownOnly)
        EXPECT_TRUE(isRed(w));

    form.deleteButton()->click();
    EXPECT_FALSE(dm.Dogs.Deleted());
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    EXPECT_FALSE(isRed(form.box(QStringLiteral("dog"))));
    for (QWidget* w : shownOnly)
        EXPECT_FALSE(isRed(w));

    form.navigator()->last();  // Charlie, deleted
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    // Arriving on an already deleted dog shows the same look without any click.
    EXPECT_TRUE(isRed(form.box(QStringLiteral("reg"))));
    EXPECT_TRUE(prompter.shown().empty()) << "Delete asks nothing";
}

TEST_F(DogsWindow, TheGridAndDeletesCommandsNameWhatTheyDoNext)
{
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    // Each command is named after what it will do next, so after hiding the grid, "Hide Grid" no
    // longer exists and "Show Grid" does.
    form.gridButton()->click();
    EXPECT_FALSE(form.grid()->isVisibleTo(&form));
    EXPECT_EQ(form.gridButton()->text(), QStringLiteral("Show &Grid"));
    EXPECT_EQ(form.command(QStringLiteral("Hide Grid")), nullptr);
    form.command(QStringLiteral("Show Grid"))->trigger();
    EXPECT_TRUE(form.grid()->isVisibleTo(&form));
    EXPECT_EQ(form.gridButton()->text(), QStringLiteral("Hide &Grid"));

    ASSERT_TRUE(dm.Dogs.Go(3));
    // Hiding deletes while on the deleted record 3 moves the table off it, so no DELETED mark
    // remains.
    form.command(QStringLiteral("Hide Deletes"))->trigger();
    EXPECT_TRUE(dm.Dogs.HideDeletedRecs());
    EXPECT_EQ(form.gridModel()->rowCount(), 2);
    EXPECT_NE(dm.Dogs.RecNo(), 3) << "off the hidden dog";
    EXPECT_EQ(form.deletedText(), QString());
    form.command(QStringLiteral("Show Deletes"))->trigger();
    EXPECT_FALSE(dm.Dogs.HideDeletedRecs());
    EXPECT_EQ(form.gridModel()->rowCount(), 3);
    // Showing deletes restores all three rows and brings back the "Hide Deletes" command.
    EXPECT_NE(form.command(QStringLiteral("Hide Deletes")), nullptr);
}

TEST_F(DogsWindow, ClosingWithAChangeNotSavedAsksToSaveDiscardOrStay)
{
    // Each case gives the answer to the closing question and whether the window closes and whether
    // the change is stored.
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dm.Dogs.Go(1));
        prompter.clear();
        auto form = openShown();
        QTest::mouseClick(form->editButton(), Qt::LeftButton);
        // The first Tab after Edit lands in the dog-name box; End keeps the typed text after the
        // name.
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form->box(QStringLiteral("dog")));
        press(Qt::Key_End);
        type(" Jr");
        prompter.answerMessage(c.answer);
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);

        // The question names the dog as edited, " Jr" included.
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Save the changes to Bravo Jr?")});
        EXPECT_EQ(prompter.shown().back().buttons, kClosingButtons);
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(dog(1, "dog"), c.stored ? QStringLiteral("Bravo Jr") : QStringLiteral("Bravo"));
        EXPECT_EQ(dm.Dogs.state(), c.closes ? dbf::TTzDbf::State::Browse : dbf::TTzDbf::State::Edit);
        // When the window stays open, Cancel drops the edit before it is released.
        if (!c.closes)
            QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        form->reject();
        // Puts record 1's original name back for the next pass.
        if (c.stored) {
            dm.Dogs.Go(1);
            dm.Dogs.SetString("dog", "Bravo");
            dm.Dogs.Post();
        }
    }

    // A Save the dog's rules refuse keeps the window open on the new dog.
    prompter.clear();
    auto form = openShown();
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    type("0100001");  // Alpha's number
    press(Qt::Key_Tab);
    type("Copycat");
    // Two answers: S saves, which raises the duplicate-number question, and N stays so the number
    // can be corrected.
    prompter.answerMessage(QLatin1Char('S'));
    prompter.answerMessage(QLatin1Char('N'));  // stay and correct the number
    QTest::mouseClick(form->closeButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.count(QStringLiteral("Save the changes to Copycat?")), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Insert);
    EXPECT_EQ(dm.Dogs.RecordCount(), 3);
    // Both queued answers were used, so the duplicate check ran during closing too.
    EXPECT_TRUE(prompter.allAnswersUsed());
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
}

TEST_F(DogsWindow, ClosingLeavesTheTableAsTheEntryWindowReadsIt)
{
    const char* ways[] = {"Close button", "File Exit", "Esc", "while adding", "destroyed"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const QString how = QString::fromLatin1(way);
        auto form = std::make_unique<TDogForm>(dm, prompter);
        ASSERT_TRUE(form->activate());
        showActive(*form);
        // Each way first changes the order and hides deletes, so the checks show that closing
        // restores both.
        form->command(QStringLiteral("Dog's Registered Name"))->trigger();
        form->command(QStringLiteral("Hide Deletes"))->trigger();
        if (how == QLatin1String("Close button")) {
            form->closeButton()->click();
        } else if (how == QLatin1String("File Exit")) {
            form->command(QStringLiteral("Exit"))->trigger();
        } else if (how == QLatin1String("Esc")) {
            form->reject();
        } else if (how == QLatin1String("while adding")) {
            // A new dog with only a number typed is discarded by answering D when the window asks.
            form->AddClick();
            form->box(QStringLiteral("reg"))->setText(QStringLiteral("R-05-00005"));
            prompter.answerMessage(QLatin1Char('D'));
            form->reject();
        }
        // Once closed, and again once released.
        for (int step = how == QLatin1String("destroyed") ? 1 : 0; step < 2; ++step) {
            if (step == 1)
                form.reset();
            EXPECT_EQ(dm.Dogs.CurrentTag(), "REGNUM") << step;
            EXPECT_FALSE(dm.Dogs.HideDeletedRecs()) << step;
            EXPECT_EQ(dm.Dogs.state(), dbf::TTzDbf::State::Browse) << step;
            EXPECT_EQ(dm.Dogs.RecordCount(), 3) << step;
        }
    }
    // Only the dog typed and not saved was asked about.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Save the changes to this record?")});
}

TEST_F(DogsWindow, PackAndRemoveAllAskFirst)
{
    TDogForm form(dm, prompter);
    ASSERT_TRUE(form.activate());

    // C cancels the pack and keeps all three records; P then removes the deleted Charlie.
    prompter.answerMessage(QLatin1Char('C'));
    form.command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    EXPECT_EQ(prompter.shown().back().text, kPackQuestion);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("Cancel Pack"));
    EXPECT_EQ(dm.Dogs.RecordCount(), 3);
    prompter.answerMessage(QLatin1Char('P'));
    form.command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    EXPECT_EQ(dm.Dogs.RecordCount(), 2);
    // After packing, the window reports record 2 of 2.
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     2 /     2"));
    EXPECT_EQ(form.gridModel()->rowCount(), 2);

    const QString removeAll = QStringLiteral("Are you sure you want to permanently remove all Dogs?");
    // N keeps the records; Y then empties the Dogs table, leaving the status at 0 of 0.
    prompter.answerMessage(QLatin1Char('N'));
    form.command(QStringLiteral("Remove ALL Records from Database"))->trigger();
    EXPECT_EQ(prompter.shown().back().text, removeAll);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("No Yes"));
    EXPECT_EQ(dm.Dogs.RecordCount(), 2);
    prompter.answerMessage(QLatin1Char('Y'));
    form.command(QStringLiteral("Remove ALL Records from Database"))->trigger();
    EXPECT_EQ(dm.Dogs.RecordCount(), 0);
    EXPECT_EQ(form.statusText(1), QStringLiteral("Rec #     0 /     0"));
    EXPECT_EQ(dm.Owners.RecordCount(), 3) << "the owners stay";
}

TEST_F(DogsWindow, ItsPlaceIsKeptInGendefs)
{
    // Window positions are stored under the form's class name.
    const GenDefs settings = dm.settings();
    {
        TDogForm form(dm, prompter);
        // A top of -1 means no position has been stored yet.
        EXPECT_EQ(settings.windowPosition(QStringLiteral("TDogForm")).top, -1);
        form.move(50, 40);
        form.resize(880, 660);
    }
    // The form is destroyed at the end of the block above, and its moved position and size are
    // read back here.
    const WindowPosition written = settings.windowPosition(QStringLiteral("TDogForm"));
    EXPECT_EQ(written.top, 40);
    EXPECT_EQ(written.left, 50);
    EXPECT_EQ(written.height, 660);
    EXPECT_EQ(written.width, 880);
    // A new window takes the stored position and size.
    TDogForm again(dm, prompter);
    EXPECT_EQ(again.pos(), QPoint(50, 40));
    EXPECT_EQ(again.size(), QSize(880, 660));
}
