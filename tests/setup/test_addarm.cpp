/*
 * Tests the team-number window, first through its free rules and then as a whole window driven
 * over a five-entry show. The rules cover which typed text counts as a team number, how stored
 * preferences are read and rendered as one line, where Enter moves from each column, and when the
 * jump-height choice is offered. The window tests drive one window at a time on the fixture's
 * shared table through menu commands, buttons and key clicks sent to whatever widget holds focus.
 * A stub prompter records each message and supplies queued answers. Results are checked both in
 * the grid's model and in the table's raw fields, so a value that is shown but never posted is
 * caught. `open()` must run before any use of `form`, and `focusCell` must run before keys are
 * typed into the grid.
 */
#include "ShowFixture.h"
#include "TempHome.h"
#include "data/Uentryorders.h"
#include "setup/Uaddarm.h"
#include "setup/Uteamnumbers.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string_view>

using addarm::kTeamColumn;

// --- The rules ----------------------------------------------------------------------------------------

TEST(TeamNumberRules, OnlyDigitsAndBlanksAreATypedTeamNumber)
{
    // Surrounding spaces and an all-blank or empty text are accepted, while a letter, sign,
    // decimal point or tab is refused. So only blanks are allowed around the digits, not
    // whitespace in general.
    const std::pair<const char*, bool> cases[] = {
        {"101", true},   {" 12 ", true}, {"16004", true}, {"", true},      {"   ", true},
        {"1A", false},   {"l01", false}, {"-5", false},   {"1.5", false}, {"12\t", false},
    };
    // The streamed text names the case that failed.
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(isTypedTeamNumber(QString::fromLatin1(text)), accepted) << text;
    // Digits of other scripts are no team number either.
    EXPECT_FALSE(isTypedTeamNumber(QStringLiteral("\u0661\u0662")));
}

// Checks the fallbacks read from fresh settings first, then how each stored mode, digit count and
// increment is turned into the preferences line.
TEST(TeamNumberRules, ThePreferencesAsTheWindowReadsAndShowsThem)
{
    // The values expected just below are those `readTeamPrefs` yields for the settings of a new
    // `TempHome`.
    TempHome home;
    const GenDefs settings = home.settings();
    // The window's own fallbacks.
    addarm::TeamPrefs prefs = addarm::readTeamPrefs(settings);
    EXPECT_EQ(prefs.mode, QStringLiteral("InputAutomatic"));
    EXPECT_EQ(prefs.digits, 2);
    EXPECT_EQ(prefs.start, QStringLiteral("101"));
    EXPECT_EQ(prefs.increment, 1);
    // A stored 2-digit count is shown as it stands here, though the digits combo box has no item
    // for it.
    EXPECT_EQ(addarm::preferencesLine(prefs), QStringLiteral("Current Team # Preferences = AS INPUTTED - 2 Digits - Inc. of: 1"));

    // The mode is matched ignoring case and a leading blank: " manual" gives MANUAL and
    // "inputautomatic" gives AS INPUTTED. An unknown mode drops the mode part from the line
    // altogether. The increment is clamped to the spin box range, so 0 shows as 1 and 50 as 10.
    const struct {
        const char* mode;
        int digits;
        int increment;  // as stored
        const char* line;
    } cases[] = {
        {"AfterAutomatic", 3, 1, "Current Team # Preferences = AFTER - 3 Digits - Inc. of: 1"},
        {" manual", 5, 10, "Current Team # Preferences = MANUAL - 5 Digits - Inc. of: 10"},
        {"inputautomatic", 4, 2, "Current Team # Preferences = AS INPUTTED - 4 Digits - Inc. of: 2"},
        {"Sometimes", 3, 2, "Current Team # Preferences = 3 Digits - Inc. of: 2"},
        // A step the spin box does not offer is taken as its nearest end.
        {"Manual", 3, 0, "Current Team # Preferences = MANUAL - 3 Digits - Inc. of: 1"},
        {"Manual", 3, 50, "Current Team # Preferences = MANUAL - 3 Digits - Inc. of: 10"},
    };
    for (const auto& c : cases) {
        // Each case overwrites all three settings, so nothing from the previous case carries over.
        settings.setArmbands(QLatin1String(c.mode));
        settings.setDigits(c.digits);
        settings.setArmbandIncrement(c.increment);
        EXPECT_EQ(addarm::preferencesLine(addarm::readTeamPrefs(settings)), QLatin1String(c.line)) << c.mode;
    }

    // 3, 4 and 5 digits map to items 0, 1 and 2. Any other count, here 2, 6 and 0, falls back to
    // item 0, the 3-digit item, which is what the opening test sees for the stored 2.
    const std::pair<int, int> items[] = {{3, 0}, {4, 1}, {5, 2}, {2, 0}, {6, 0}, {0, 0}};
    for (const auto& [digits, item] : items)
        EXPECT_EQ(addarm::digitsItem(digits), item) << digits;
}

// Every column left of `kTeamColumn` moves Enter to the right, and the team column moves it down.
// The field check ties that column to the "arm" field that `teams()` reads.
TEST(TeamNumberRules, EnterMovesAndTheJumpHeightChoice)
{
    for (int column = 0; column < kTeamColumn; ++column)
        EXPECT_EQ(addarm::enterMove(column), addarm::EnterMove::Right) << column;
    EXPECT_EQ(addarm::enterMove(kTeamColumn), addarm::EnterMove::Down);
    EXPECT_STREQ(addarm::kColumns[kTeamColumn].field, "ARM");

    // The choice is offered only for a jump-height tag together with 5 digits. The tag's case does
    // not matter ("DNFJMPHT"), 4 or 2 digits refuse it, and a name, armband or empty tag never
    // offers it.
    const struct {
        const char* tag;
        int digits;
        bool offered;
    } cases[] = {{"ajmpht", 5, true}, {"DNFJMPHT", 5, true}, {"djumphts", 5, true}, {"ajmpht", 4, false},
                 {"ajmpht", 2, false}, {"name", 5, false},  {"armband", 5, false}, {"", 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(addarm::offersJumpHeight(QLatin1String(c.tag), c.digits), c.offered) << c.tag << " " << c.digits;
}

// --- The window ---------------------------------------------------------------------------------------

namespace {

// Lists a menu's action texts with each separator as "-", so a whole menu layout can be compared
// as one list.
QStringList captions(const QMenu* m)
{
    QStringList texts;
    for (const QAction* a : m->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

}  // namespace

// Opens a fresh window over the five-entry fixture and gives helpers that read the table directly
// and drive the grid by record number rather than by row.
class AddArmWindow : public ::testing::Test {
protected:
    // By name: 2 Adams (16 in), 5 Brown, 4 Jones, 1 Smith, 3 Smithers (marked deleted).
    // Teams: 1 104, 2 101, 3 103, 4 102, 5 105.
    ShowFixture f{fiveEntries()};
    // All field reads go through this reference to the data module's table, so whatever the window
    // posts is seen without going through the grid.
    dbf::TTzDbf& t = f.dm.TzDbf1;
    // Values set here before `open()` are what the window reads, and what the window applies is
    // read back through this same object.
    GenDefs settings = f.dm.settings();
    std::unique_ptr<TAddArmForm> form;
    // Counts calls of the beep hook installed by `open()`, so the end-of-list beep can be checked
    // without sound.
    int beeps = 0;

    void open()
    {
        // One window follows the entries at a time, as in the program.
        form.reset();
        // The prompter is the fixture's stub, so every message the window shows lands in
        // `f.prompter`.
        form = std::make_unique<TAddArmForm>(f.dm, f.prompter);
        form->setBeep([this] { ++beeps; });
        // Under gtest a failed `ASSERT` here returns only from this helper, not from the calling
        // test.
        ASSERT_TRUE(form->activate());
    }

    QString field(int rec, const char* name) const
    {
        // `Peek` reads the raw field of a record by field number. Trimming removes the padding of
        // the fixed-width dbf field, so a cleared number reads as empty.
        return QString::fromStdString(t.Peek(t.FieldNo(name), rec)).trimmed();
    }
    QStringList teams() const
    {
        QStringList all;
        // Records are walked 1..`RecordCount()` in record-number order, whatever the index or the
        // hide-deletes state, so deleted record 3 always has a place in the list.
        for (int rec = 1; rec <= t.RecordCount(); ++rec)
            all << field(rec, "arm");
        return all;
    }
    std::vector<int> rows() const
    {
        std::vector<int> r;
        // Maps each grid row, top to bottom, to its record number, so the grid's order is compared
        // as a list of records.
        for (int i = 0; i < form->model()->rowCount(); ++i)
            r.push_back(form->model()->recNoAt(i));
        return r;
    }
    // `rowOf` turns a record number into the model row, so tests address cells by entry whatever
    // the current order.
    QModelIndex cell(int rec, int column) const { return form->model()->index(form->model()->rowOf(rec), column); }
    int currentRecord() const { return form->model()->recNoAt(form->grid()->currentIndex().row()); }
    int currentColumn() const { return form->grid()->currentIndex().column(); }
    // A cell's editor is open.
    bool editing() const { return form->grid()->indexWidget(form->grid()->currentIndex()) != nullptr; }

    // The window in front and the grid's focus on a cell of an entry, as after a click there.
    void focusCell(int rec, int column)
    {
        // Keys typed later go to `QApplication::focusWidget()`, so the window must be shown and
        // active before the grid can hold focus.
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->grid()->setFocus();
        form->grid()->setCurrentIndex(cell(rec, column));
        // Lets the current-cell change reach the table, which the last assertion checks by the
        // table's current record.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), form->grid());
        ASSERT_EQ(t.RecNo(), rec);
    }
    // Keys as the secretary presses them, each to whatever has the focus then.
    void typeKeys(const QString& text)
    {
        for (const QChar c : text) {
            // Each key goes to the widget focused at that moment, so once the first key opens an
            // editor the following keys land in it. `toLatin1` suits only the plain ASCII text
            // these tests type.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    void press(Qt::Key key)
    {
        // Events are processed after each key so posting and moving are finished before the next
        // check.
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
};

TEST_F(AddArmWindow, OpeningShowsThePreferencesTheEntriesAndTheirOrder)
{
    // However the entries were left, the window shows the deleted ones, in Last Name order.
    t.SetOrderToTag("armband");
    // Leaves the table in a state the window must undo on opening, together with the armband order
    // set just above.
    t.SetHideDeletedRecs(true);
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Add Armband Numbers"));
    QStringList labels;
    // Collects every label's text so the check does not depend on layout or order.
    for (const QLabel* l : form->findChildren<QLabel*>())
        labels << l->text();
    for (const char* text :
         {"Editing allowed only in Team # Field", "Current Team # Preferences = AS INPUTTED - 2 Digits - Inc. of: 1",
          "Select a SORT ORDER under INDEX prior to choosing AUTO ASSIGN.",
          "To separate multiple dogs for the same owner, manually change the Team # for some records then look at "
          "Team # Order",
          "NOTE:  Only one Team # will be assigned per dog and will apply to all classes for the show unless duplicate "
          "records are created.",
          "The SORTKEY is determined by the LOWEST class entered for the Show no matter what Day entered  "
          "(Level-Run-Div)",
          "For 5-Digit #'s ", "(As specified under Options/Preferences)"})
        EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
    // The "&" marks the keyboard mnemonic letter.
    EXPECT_EQ(form->closeButton()->text(), QStringLiteral("Cl&ose"));
    EXPECT_EQ(form->findButton()->text(), QStringLiteral("&Find"));
    EXPECT_EQ(form->autoAssignButton()->text(), QStringLiteral("&Auto Assign"));
    // The navigator is built without a Delete button, so entries cannot be removed from this
    // window.
    EXPECT_EQ(form->navigator()->button(TDbNavigator::Button::Delete), nullptr);

    EXPECT_EQ(form->jumpHeightChoice()->title(), QStringLiteral("Include Jump Ht in Team # ? "));
    // The choice is disabled, with neither answer checked, until a jump-height order is chosen
    // with 5 digits.
    EXPECT_FALSE(form->jumpHeightChoice()->isEnabled());
    EXPECT_FALSE(form->jumpHeightYes()->isChecked());
    EXPECT_FALSE(form->jumpHeightNo()->isChecked());
    // `isVisibleTo` checks the panel against the form itself, since the form has not been shown
    // yet.
    EXPECT_FALSE(form->preferencePanel()->isVisibleTo(form.get()));
    EXPECT_EQ(form->digitsChoice()->currentText(), QStringLiteral("3 digits  (104)"));  // 2 digits has no item
    EXPECT_EQ(form->startBox()->text(), QStringLiteral("101"));
    EXPECT_EQ(form->incrementBox()->value(), 1);

    QStringList titles;
    for (int c = 0; c < form->model()->columnCount(); ++c)
        titles << form->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"KSRV #", "First Name", "Last Name", "Jmp Ht", "Breed", "SrtKey", "Using Food", "Team #"}));
    // Opening switched the order from "armband" to NAME and turned off the hiding of deleted
    // entries set above.
    EXPECT_EQ(QString::fromStdString(t.CurrentTag()), QStringLiteral("NAME"));
    EXPECT_FALSE(t.HideDeletedRecs());
    EXPECT_EQ(form->command(QStringLiteral("Hide Deletes"))->text(), QStringLiteral("Hide Deletes"));
    // Name order: Adams(2), Brown(5), Jones(4), Smith(1), Smithers(3), with the deleted record 3
    // still shown.
    EXPECT_EQ(rows(), (std::vector<int>{2, 5, 4, 1, 3}));
    EXPECT_TRUE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_TRUE(form->findButton()->isEnabled());
    // The first entry of the order the entries were in stays current.
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(currentRecord(), 2);
    EXPECT_EQ(form->model()->data(cell(2, kTeamColumn)).toString(), QStringLiteral("101"));
    // Record numbers and counts are right-aligned to a width of 5 after their label.
    EXPECT_EQ(form->statusText(1), QStringLiteral("Show #     1"));
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     2 /     5"));
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Last Name"));

    // The navigator moves the table and the grid together, and the status shows the new record.
    form->navigator()->next();
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(currentRecord(), 5);
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     5 /     5"));
}

TEST_F(AddArmWindow, TheIndexMenuSetsTheOrderItsStatusFindAndTheJumpHeightChoice)
{
    // With 5 digits, jump-height orders offer the choice, so the loop below can show when it
    // becomes enabled.
    settings.setDigits(5);
    open();
    // The two "-" entries are separators, which set the jump-height orders apart from the others
    // and from Input Order.
    EXPECT_EQ(captions(form->menu(QStringLiteral("Index"))),
              (QStringList{"Last Name", "KSRV #", "Team #", "-", "Level-Run-Food-Div By  Jump Heights",
                           "Level-Run-Food By Jump Heights", "Level-Run-Div By Jump Heights", "Level-Run by Jump Heights",
                           "Jump Heights Only", "-", "Input Order"}));
    EXPECT_EQ(captions(form->menu(QStringLiteral("Level-Run by Jump Heights"))),
              (QStringList{"Ascending Heights", "Descending Heights"}));
    EXPECT_EQ(captions(form->menu(QStringLiteral("Jump Heights Only"))), (QStringList{"Ascending", "Descending"}));
    EXPECT_EQ(captions(form->menu(QStringLiteral("Tasks"))),
              (QStringList{"Hide Deletes", "Auto Assign (Select Index First)", "Clear All Numbers",
                           "Change Team # Preferences"}));

    // Not a jump-height order: the choice stays off even with 5 digits.
    form->command(QStringLiteral("Team #"))->trigger();
    EXPECT_FALSE(form->jumpHeightChoice()->isEnabled());

    // A "menu/item" name reaches an item inside a submenu. Jump Heights Only shows nothing after
    // "Current Index = ", and Input Order uses no tag at all.
    const struct {
        const char* item;
        const char* tag;
        const char* panel;
    } cases[] = {
        {"Last Name", "NAME", "Current Index = Last Name"},
        {"KSRV #", "REGNUM", "Current Index = KSRV #"},
        {"Team #", "ARMBAND", "Current Index = Team #"},
        {"Level-Run-Food-Div By  Jump Heights/Ascending Heights", "AJMPHT",
         "Current Index = Level-Run-Food-Div Ascending Jump Heights"},
        {"Level-Run-Food-Div By  Jump Heights/Descending Heights", "DJMPHT",
         "Current Index = Level-Run-Food-Div Descending Jump Heights"},
        {"Level-Run-Food By Jump Heights/Ascending Heights", "ASRTCODE",
         "Current Index = Level-Run-Food Ascending Jump Hdights"},
        {"Level-Run-Food By Jump Heights/Descending Heights", "DSRTCODE",
         "Current Index = Level-Run-Food Descending Jump Hdights"},
        {"Level-Run-Div By Jump Heights/Ascending Heights", "ANFDJMPHT",
         "Current Index = Level-Run-Div Ascending Jump Heights"},
        {"Level-Run-Div By Jump Heights/Descending Heights", "DNFDJMPHT",
         "Current Index = Level-Run-Div Descending Jump Heights"},
        {"Level-Run by Jump Heights/Ascending Heights", "ANFJMPHT", "Current Index = Level-Run Ascending Jump Heights"},
        {"Level-Run by Jump Heights/Descending Heights", "DNFJMPHT", "Current Index = Level-Run Descending Jump Heights"},
        {"Jump Heights Only/Ascending", "AJUMPHTS", "Current Index = "},
        {"Jump Heights Only/Descending", "DJUMPHTS", "Current Index = "},
        {"Input Order", "", "Current Index = Input Order"},
    };
    // Keeps the table in step with `teamOrders()`, so every order the window offers is tried.
    ASSERT_EQ(std::size(cases), addarm::teamOrders().size());
    for (const auto& c : cases) {
        QAction* item = form->command(QLatin1String(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        // Each order is chosen with record 4 current, to check that reordering keeps the same
        // entry current in both the table and the grid.
        t.Go(4);
        item->trigger();
        EXPECT_EQ(QString::fromStdString(t.CurrentTag()), QLatin1String(c.tag)) << c.item;
        EXPECT_EQ(form->statusText(3), QLatin1String(c.panel)) << c.item;
        EXPECT_TRUE(item->isChecked()) << c.item;
        // Find is offered only under orders that are not jump-height orders.
        EXPECT_EQ(form->findButton()->isEnabled(), !isHeightOrder(QLatin1String(c.tag))) << c.item;
        EXPECT_EQ(t.RecNo(), 4) << c.item;
        EXPECT_EQ(currentRecord(), 4) << c.item;
        // Offered by the first jump-height order, and never taken back.
        EXPECT_EQ(form->jumpHeightChoice()->isEnabled(), std::string_view(c.item) != "Last Name"
                                                             && std::string_view(c.item) != "KSRV #"
                                                             && std::string_view(c.item) != "Team #")
            << c.item;
    }
    // The loop ends on Input Order, so the grid shows plain record order.
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(AddArmWindow, JumpHeightOrdersDoNotOfferTheChoiceWithFewerDigits)
{
    settings.setDigits(4);
    open();
    form->command(QStringLiteral("Level-Run by Jump Heights/Ascending Heights"))->trigger();
    // With 4 digits even a jump-height order leaves the choice off.
    EXPECT_FALSE(form->jumpHeightChoice()->isEnabled());
}

TEST_F(AddArmWindow, EnterMovesRightThenDownTheTeamColumnAndBeepsAtTheEnd)
{
    open();
    // Record 2, Adams, is first in name order.
    focusCell(2, 0);
    // Each Return moves one column right on the same entry, until the team column is reached.
    for (int column = 1; column <= kTeamColumn; ++column) {
        press(Qt::Key_Return);
        EXPECT_EQ(currentColumn(), column);
        EXPECT_EQ(currentRecord(), 2);
        EXPECT_EQ(t.RecNo(), 2);
    }
    // Moving with Enter alone never opens an editor.
    EXPECT_FALSE(editing());

    // Typing puts the cell into edit; Enter posts it and goes to the next entry, same column.
    typeKeys(QStringLiteral("7"));
    EXPECT_TRUE(editing());
    EXPECT_EQ(field(2, "arm"), QStringLiteral("101"));  // nothing posted yet
    // Posts the typed 7 and moves down in name order, from record 2 to record 5, staying in the
    // team column.
    press(Qt::Key_Return);
    EXPECT_EQ(field(2, "arm"), QStringLiteral("7"));
    // Browse state means the edit was posted, not left pending on the table.
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(currentRecord(), 5);
    EXPECT_EQ(currentColumn(), kTeamColumn);
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     5 /     5"));
    typeKeys(QStringLiteral("12"));
    // The keypad Enter key behaves like Return: it posts 12 and moves from record 5 to record 4.
    press(Qt::Key_Enter);
    EXPECT_EQ(field(5, "arm"), QStringLiteral("12"));
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(beeps, 0);

    // At the last entry Enter only beeps; a number typed there is posted first.
    press(Qt::Key_Return);
    // The two presses move 4 → 1 → 3, and record 3, Smithers, is last in name order.
    press(Qt::Key_Return);
    EXPECT_EQ(t.RecNo(), 3);
    typeKeys(QStringLiteral("9"));
    press(Qt::Key_Return);
    // At the last entry Return posts the 9 and beeps once instead of moving.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(field(3, "arm"), QStringLiteral("9"));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(currentRecord(), 3);
    EXPECT_EQ(currentColumn(), kTeamColumn);
    // Reaching the end does not close the window.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AddArmWindow, OnlyTheMarkedColumnsTakeTypingAndLeavingACellPostsIt)
{
    open();
    const QAbstractItemModel* m = form->model();
    for (int column = 0; column < m->columnCount(); ++column) {
        const Qt::ItemFlags flags = m->flags(cell(1, column));
        // A column counts as editable when it is either text-editable or user-checkable, which
        // covers the Using Food tick box.
        EXPECT_EQ(bool(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)), addarm::kColumns[column].editable)
            << column;
        if (!addarm::kColumns[column].editable) {
            // Writing to a read-only column through the model is refused as well, not only typing.
            EXPECT_FALSE(form->model()->setData(cell(1, column), QStringLiteral("X"))) << column;
        }
    }
    // Confirms that none of the refused writes reached the table.
    EXPECT_EQ(field(1, "last"), QStringLiteral("Smith"));

    // Typing where nothing may be typed neither edits nor moves to another entry.
    focusCell(1, 2);
    typeKeys(QStringLiteral("ja"));
    EXPECT_FALSE(editing());
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(field(1, "last"), QStringLiteral("Smith"));

    // The jump height is held while it is typed and posted when the cell is left.
    form->grid()->setCurrentIndex(cell(1, 3));
    // Column 3 is Jmp Ht, one of the columns marked editable.
    typeKeys(QStringLiteral("12"));
    EXPECT_TRUE(editing());
    // While the editor is open the table still holds the old height, 8.
    EXPECT_EQ(field(1, "jmp_ht"), QStringLiteral("8"));
    // Moving the current cell closes the editor and posts its text.
    form->grid()->setCurrentIndex(cell(1, 5));
    EXPECT_FALSE(editing());
    EXPECT_EQ(field(1, "jmp_ht"), QStringLiteral("12"));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);

    // A cell holds no more than its field.
    form->grid()->setCurrentIndex(cell(1, kTeamColumn));
    // Seven digits typed give 12345, only the field's first five.
    typeKeys(QStringLiteral("1234567"));
    press(Qt::Key_Return);
    EXPECT_EQ(field(1, "arm"), QStringLiteral("12345"));

    // Using Food is ticked in place.
    EXPECT_TRUE(form->model()->setData(cell(4, 6), int(Qt::Checked), Qt::CheckStateRole));
    // A tick is stored as "T" and posted at once, leaving the table in Browse state.
    EXPECT_EQ(field(4, "use_food"), QStringLiteral("T"));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
}

TEST_F(AddArmWindow, ATeamNumberWithLettersIsRefusedAndTheOldOneKept)
{
    open();
    focusCell(2, kTeamColumn);
    // The middle character is the letter O, not a zero.
    typeKeys(QStringLiteral("1O1"));
    press(Qt::Key_Return);
    // Exactly one message is shown, built by `teamNumberRefused`, and the next line pins its
    // wording.
    EXPECT_EQ(f.prompter.texts(), QStringList{addarm::teamNumberRefused(QStringLiteral("1O1"))});
    EXPECT_EQ(f.prompter.texts().front(), QStringLiteral("The Team # \"1O1\" is not a number; it was not saved."));
    EXPECT_EQ(field(2, "arm"), QStringLiteral("101"));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
    EXPECT_FALSE(editing());
    // The grid shows the kept number again, not the refused text.
    EXPECT_EQ(form->model()->data(cell(2, kTeamColumn)).toString(), QStringLiteral("101"));
    // Refused: the secretary stays on the entry to type it again.
    EXPECT_EQ(t.RecNo(), 2);

    // Leaving the cell another way, or moving with the navigator, is refused the same way.
    f.prompter.clear();
    typeKeys(QStringLiteral("x"));
    // Leaving the cell sideways with "x" pending is refused just as Enter was.
    form->grid()->setCurrentIndex(cell(2, 4));
    form->grid()->setCurrentIndex(cell(2, kTeamColumn));
    typeKeys(QStringLiteral("4b"));
    // Moving with the navigator while "4b" is pending is refused too, so the second message
    // follows the first.
    form->navigator()->next();
    EXPECT_EQ(f.prompter.texts(), (QStringList{addarm::teamNumberRefused(QStringLiteral("x")),
                                               addarm::teamNumberRefused(QStringLiteral("4b"))}));
    // Neither attempt changed the field or the current entry.
    EXPECT_EQ(field(2, "arm"), QStringLiteral("101"));
    EXPECT_EQ(t.RecNo(), 2);

    // Blanks alone clear the number.
    typeKeys(QStringLiteral(" "));
    // A lone blank passes `isTypedTeamNumber`, so it posts an empty field and moves on to the next
    // entry, record 5.
    press(Qt::Key_Return);
    EXPECT_EQ(field(2, "arm"), QString());
    EXPECT_EQ(t.RecNo(), 5);
}

TEST_F(AddArmWindow, ClosingPostsThePendingNumberUnlessItIsRefused)
{
    open();
    focusCell(4, kTeamColumn);
    typeKeys(QStringLiteral("5x"));
    // Close with "5x" pending is refused: the window stays open and record 4 keeps 102.
    form->closeButton()->click();
    EXPECT_EQ(f.prompter.texts(), QStringList{addarm::teamNumberRefused(QStringLiteral("5x"))});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(field(4, "arm"), QStringLiteral("102"));

    typeKeys(QStringLiteral("55"));
    form->closeButton()->click();
    // With a valid number pending, Close posts it and hides the window.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(field(4, "arm"), QStringLiteral("55"));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);

    // Closing by the window's frame or Esc does the same.
    open();
    focusCell(1, kTeamColumn);
    typeKeys(QStringLiteral("66"));
    // `reject()` is the path Esc and the frame's close button take.
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(field(1, "arm"), QStringLiteral("66"));
    // Closed, the window no longer follows the entries.
    t.Go(3);
    // The status still names record 1 after `t.Go(3)`, because the closed window no longer
    // updates.
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     1 /     5"));
}

TEST_F(AddArmWindow, AWindowTornDownWhileACellIsTypedInWritesNothing)
{
    open();
    focusCell(5, kTeamColumn);
    typeKeys(QStringLiteral("77"));
    ASSERT_TRUE(editing());
    // Destroying the window while its editor is open drops the typed 77 and leaves the table in
    // Browse state.
    form.reset();
    EXPECT_EQ(field(5, "arm"), QStringLiteral("105"));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
    t.Go(1);  // nobody follows the table any more
    EXPECT_EQ(t.RecNo(), 1);
}

TEST_F(AddArmWindow, AutoAssignAndClearAllNumbers)
{
    open();
    // Name order from 101 step 1: Adams(2) gets 101, Brown(5) 102, Jones(4) 103 and Smith(1) 104,
    // while deleted record 3 is cleared.
    form->autoAssignButton()->click();
    // By name from 101; the deleted entry loses its number.
    EXPECT_EQ(teams(), (QStringList{"104", "101", "", "103", "102"}));
    // Numbering keeps the entry that was current before it.
    EXPECT_EQ(t.RecNo(), 2);
    // The grid is refreshed with the new numbers, not only the table.
    EXPECT_EQ(form->model()->data(cell(5, kTeamColumn)).toString(), QStringLiteral("102"));

    form->command(QStringLiteral("Input Order"))->trigger();
    form->command(QStringLiteral("Auto Assign (Select Index First)"))->trigger();
    // Input order: records 1, 2, 4 and 5 get 101 to 104, and record 3 is skipped and left blank.
    EXPECT_EQ(teams(), (QStringList{"101", "102", "", "103", "104"}));

    t.Go(4);
    // Clear All Numbers starts from record 4 to show that it moves the current entry to record 1.
    form->command(QStringLiteral("Clear All Numbers"))->trigger();
    EXPECT_EQ(teams(), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(currentRecord(), 1);
    EXPECT_EQ(form->model()->data(cell(1, kTeamColumn)).toString(), QString());
    // Neither Auto Assign nor clearing asks anything through the prompter.
    EXPECT_TRUE(f.prompter.shown().empty());
}

TEST_F(AddArmWindow, AutoAssignPutsTheJumpHeightFirstOnlyWhenAskedUnderAHeightOrder)
{
    // With Yes, each number is the 2-digit jump height followed by a 3-digit running count that
    // continues across heights: the 8-inch entries get 08001 to 08003 and Adams (16 in) gets
    // 16004. Without Yes the numbers are plain and unpadded, here 1 to 4 in height order.
    const struct {
        const char* what;
        int digits;
        const char* order;
        bool yes;
        QStringList expected;
    } cases[] = {
        {"5 digits, Yes", 5, "Jump Heights Only/Ascending", true, {"08001", "16004", "", "08002", "08003"}},
        {"5 digits, No", 5, "Jump Heights Only/Ascending", false, {"1", "4", "", "2", "3"}},
        {"4 digits, unanswered", 4, "Jump Heights Only/Ascending", false, {"1", "4", "", "2", "3"}},
        {"Yes, then a name order", 5, "Last Name", true, {"4", "1", "", "3", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.setDigits(c.digits);
        settings.setArmbandStart(QStringLiteral("1"));
        // Each case opens a new window, and its assignment overwrites every number left by the
        // case before.
        open();
        // A jump-height order is always chosen first so the choice is enabled and Yes can be
        // clicked before the order being tested is set.
        form->command(QStringLiteral("Jump Heights Only/Ascending"))->trigger();
        if (c.yes)
            form->jumpHeightYes()->click();
        form->command(QLatin1String(c.order))->trigger();
        form->AutoAssignClick();
        EXPECT_EQ(teams(), c.expected);
    }
}

TEST_F(AddArmWindow, AStoredStartThatIsNoNumberIsRefusedNotCountedAsZero)
{
    settings.setArmbandStart(QStringLiteral("1O1"));
    open();
    form->AutoAssignClick();
    // The stored start "1O1" is refused with this message.
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("The start number \"1O1\" is not a number.")});
    // Nothing is renumbered, and even deleted record 3 keeps its 105.
    EXPECT_EQ(teams(), (QStringList{"104", "101", "103", "102", "105"}));
}

TEST_F(AddArmWindow, HideAndShowDeletes)
{
    open();
    QAction* deletes = form->command(QStringLiteral("Hide Deletes"));
    // Starts on deleted record 3 so hiding must move the current entry off it.
    t.Go(3);
    deletes->trigger();
    EXPECT_TRUE(t.HideDeletedRecs());
    EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
    EXPECT_EQ(rows(), (std::vector<int>{2, 5, 4, 1}));
    EXPECT_NE(t.RecNo(), 3);
    EXPECT_EQ(currentRecord(), t.RecNo());
    // The same action, now named Show Deletes, is found under its new text.
    EXPECT_EQ(form->command(QStringLiteral("Show Deletes")), deletes);
    deletes->trigger();
    EXPECT_FALSE(t.HideDeletedRecs());
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));
    // Showing deletes again brings back all five rows.
    EXPECT_EQ(rows().size(), 5U);
}

TEST_F(AddArmWindow, FindAsksByTheOrderAndKeepsTheTextForTheRun)
{
    open();
    const struct {
        const char* order;
        const char* answer;
        const char* prompt;
        int found;  // 0: not found, the entry stays
        // Last Name " smi " is trimmed and matched by its start, finding Smith (1) ahead of
        // Smithers. Under Input Order the answer is a record number, so 6 (past the count) and 0
        // are not found.
        const char* missed;
    } cases[] = {
        {"Last Name", " smi ", "Enter Last Name to find: ", 1, ""},
        {"KSRV #", "r-09", "Enter KSRV # to find: ", 4, ""},
        {"Team #", "105", "Enter Team # to find: ", 5, ""},
        {"Team #", "999", "Enter Team # to find: ", 0, "Could not find Team # 999"},
        {"Input Order", "5", "Enter Record # to find: ", 5, ""},
        {"Input Order", "6", "Enter Record # to find: ", 0, "Could not find Record # 6"},
        {"Input Order", "0", "Enter Record # to find: ", 0, "Could not find Record # 0"},
    };
    for (const auto& c : cases) {
        // Starts every case on record 2 so a failed search can be seen to leave it current.
        t.Go(2);
        form->command(QLatin1String(c.order))->trigger();
        f.prompter.clear();
        // Queues the answer that the next input prompt returns.
        f.prompter.answerInput(QLatin1String(c.answer));
        form->findButton()->click();
        EXPECT_EQ(f.prompter.texts().front(), QLatin1String(c.prompt)) << c.answer;
        EXPECT_EQ(f.prompter.lastInputCaption, QStringLiteral("Find Record"));
        EXPECT_EQ(t.RecNo(), c.found ? c.found : 2) << c.answer;
        EXPECT_EQ(currentRecord(), t.RecNo()) << c.answer;
        // On success the prompt is the only message; on a miss a second message names what was
        // sought.
        if (c.found)
            EXPECT_EQ(f.prompter.texts().size(), 1) << c.answer;
        else
            EXPECT_EQ(f.prompter.texts().back(), QLatin1String(c.missed)) << c.answer;
    }
    // Another window offers the last text sought, padded to 20.
    TAddArmForm other(f.dm, f.prompter);
    // This second window is built on the same data module and prompter.
    ASSERT_TRUE(other.activate());
    // This second window gets no typed answer, so only the default value it offered is checked.
    f.prompter.answerInput(std::nullopt);
    other.FindClick();
    // The last text sought, "0" from the final case, is offered again padded with blanks to 20
    // characters.
    EXPECT_EQ(f.prompter.lastInputValue, QStringLiteral("0").leftJustified(20, QLatin1Char(' ')));
    // Confirms that every queued answer was consumed.
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST_F(AddArmWindow, ThePreferencePanelPadsRefusesAndApplies)
{
    open();
    // The window must be active so moving focus between boxes triggers the checks made on leaving
    // a box.
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->command(QStringLiteral("Change Team # Preferences"))->trigger();
    EXPECT_TRUE(form->preferencePanel()->isVisible());
    EXPECT_EQ(form->preferencePanel()->title(), QStringLiteral("Current Team Numbering Preferences"));
    // Apply stays disabled until something on the panel changes.
    EXPECT_FALSE(form->applyButton()->isEnabled());
    EXPECT_EQ(form->okayButton()->text(), QStringLiteral("Okay "));

    // Letters are refused on leaving the box and by Apply, which writes nothing then.
    form->startBox()->setFocus();
    // Selecting all first makes the typed text replace "101" instead of adding to it.
    form->startBox()->selectAll();
    typeKeys(QStringLiteral("1O1"));
    EXPECT_TRUE(form->applyButton()->isEnabled());
    form->incrementBox()->setFocus();
    QApplication::processEvents();
    // Leaving the start box refuses "1O1" once.
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("The start number \"1O1\" is not a number.")});
    form->ApplyClick();
    // Apply refuses again, so the same message has now been shown twice, and nothing is written.
    EXPECT_EQ(f.prompter.count(QStringLiteral("The start number \"1O1\" is not a number.")), 2);
    EXPECT_TRUE(form->applyButton()->isEnabled());
    EXPECT_TRUE(form->preferencePanel()->isVisible());
    EXPECT_EQ(settings.armbandStart(), QStringLiteral("101"));

    // 4 digits pad the start to 4 places.
    form->digitsChoice()->setCurrentIndex(1);
    form->startBox()->setFocus();
    form->startBox()->selectAll();
    typeKeys(QStringLiteral("7"));
    form->incrementBox()->setFocus();
    QApplication::processEvents();
    // Leaving the box pads the typed 7 to four places.
    EXPECT_EQ(form->startBox()->text(), QStringLiteral("0007"));

    // 5 digits, start 1, step 2: Apply writes, hides the panel, shows and uses the new values.
    form->digitsChoice()->setCurrentIndex(2);
    // Item 2 selects 5 digits, and the step becomes 2.
    form->incrementBox()->setValue(2);
    form->applyButton()->click();
    EXPECT_FALSE(form->applyButton()->isEnabled());
    EXPECT_FALSE(form->preferencePanel()->isVisible());
    EXPECT_EQ(settings.digits(0), 5);
    EXPECT_EQ(settings.armbandStart(), QStringLiteral("007"));
    EXPECT_EQ(settings.armbandIncrement(), 2);
    EXPECT_EQ(form->preferencesLine(), QStringLiteral("Current Team # Preferences = AS INPUTTED - 5 Digits - Inc. of: 2"));
    EXPECT_TRUE(form->jumpHeightChoice()->isEnabled());
    form->AutoAssignClick();
    // Name order from 7 step 2: Adams(2)=7, Brown(5)=9, Jones(4)=11, Smith(1)=13, with deleted
    // record 3 blank.
    EXPECT_EQ(teams(), (QStringList{"13", "7", "", "11", "9"}));

    // Okay applies what is pending and hides the panel.
    form->PreferencesClick();
    form->incrementBox()->setValue(3);
    EXPECT_TRUE(form->applyButton()->isEnabled());
    // Okay writes the pending increment of 3 and hides the panel.
    form->okayButton()->click();
    EXPECT_FALSE(form->preferencePanel()->isVisible());
    EXPECT_EQ(settings.armbandIncrement(), 3);
    // With nothing pending Okay only hides the panel.
    form->PreferencesClick();
    form->OkayClick();
    EXPECT_FALSE(form->preferencePanel()->isVisible());
    // Only the two refusals of "1O1" were ever shown, so neither Okay nor Apply adds messages when
    // input is valid.
    EXPECT_EQ(f.prompter.texts().size(), 2);
}
