/*
 * Tests the keyboard preferences. keyAction is a pure rule from the settings, key, modifiers and
 * control kind to an action, and keyControlOf sorts widgets into those kinds. The Keys fixture
 * installs KeyboardPrefs on a window of line edits, a spin box and Save/Cancel buttons, then sends
 * real key clicks to the focused widget. Later tests check that a window without prefs is
 * untouched, that a cancel check can veto Esc, and that stored settings override defaults when
 * read.
 */
#include "UiTable.h"
#include "ui/Ukeyprefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using Settings = KeyboardPrefs::Settings;

TEST(KeyRule, WhatEachKeyDoesUnderThePreferences)
{
    // The fields go in the order {enterAsTab, pgdnAsSave}, as the read test below confirms.
    const Settings both{true, true};
    const Settings none{false, false};
    const Settings enterOnly{true, false};
    // Per the cases, Enter moves on in plain, stepper and button controls unless Shift is held or
    // enterAsTab is off. Page keys save and Esc cancels only under pgdnAsSave, even in multi-line
    // text. Up moves forward and Down back, but only under pgdnAsSave. Multi-line controls and
    // grids keep Enter and the arrows, Alt+Down stays with a stepper, and Tab is never taken.
    const struct {
        Settings prefs;
        int key;
        Qt::KeyboardModifiers mods;
        KeyControl control;
        KeyAction action;
    } cases[] = {
        {both, Qt::Key_Return, Qt::NoModifier, KeyControl::Plain, KeyAction::NextControl},
        {both, Qt::Key_Enter, Qt::KeypadModifier, KeyControl::Stepper, KeyAction::NextControl},
        {both, Qt::Key_Return, Qt::NoModifier, KeyControl::Button, KeyAction::NextControl},
        {both, Qt::Key_Return, Qt::NoModifier, KeyControl::MultiLine, KeyAction::None},
        {both, Qt::Key_Return, Qt::NoModifier, KeyControl::Grid, KeyAction::None},
        {both, Qt::Key_Return, Qt::ShiftModifier, KeyControl::Plain, KeyAction::None},
        {none, Qt::Key_Return, Qt::NoModifier, KeyControl::Plain, KeyAction::None},
        {both, Qt::Key_PageDown, Qt::NoModifier, KeyControl::Stepper, KeyAction::Save},
        {both, Qt::Key_PageUp, Qt::NoModifier, KeyControl::MultiLine, KeyAction::Save},
        {enterOnly, Qt::Key_PageDown, Qt::NoModifier, KeyControl::Plain, KeyAction::None},
        {both, Qt::Key_Escape, Qt::NoModifier, KeyControl::Plain, KeyAction::Cancel},
        {enterOnly, Qt::Key_Escape, Qt::NoModifier, KeyControl::Plain, KeyAction::None},
        {both, Qt::Key_Up, Qt::NoModifier, KeyControl::Plain, KeyAction::NextControl},
        {both, Qt::Key_Down, Qt::NoModifier, KeyControl::Button, KeyAction::PriorControl},
        {both, Qt::Key_Up, Qt::NoModifier, KeyControl::Stepper, KeyAction::NextControl},
        {both, Qt::Key_Down, Qt::NoModifier, KeyControl::Stepper, KeyAction::PriorControl},
        {both, Qt::Key_Down, Qt::AltModifier, KeyControl::Stepper, KeyAction::None},
        {both, Qt::Key_Down, Qt::NoModifier, KeyControl::MultiLine, KeyAction::None},
        {both, Qt::Key_Down, Qt::NoModifier, KeyControl::Grid, KeyAction::None},
        {both, Qt::Key_Up, Qt::ShiftModifier, KeyControl::Plain, KeyAction::None},
        {enterOnly, Qt::Key_Up, Qt::NoModifier, KeyControl::Plain, KeyAction::None},
        {both, Qt::Key_Tab, Qt::NoModifier, KeyControl::Plain, KeyAction::None},
    };
    // The counter labels any failing case by its index in the table.
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(keyAction(c.prefs, c.key, c.mods, c.control), c.action) << "case " << i++;
}

TEST(KeyRule, ControlKinds)
{
    QWidget window;
    // An editable combo and its inner line edit are both steppers, not plain boxes.
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    // A line edit placed in this view's viewport stands for a cell editor and must count as part
    // of the grid.
    auto* view = new QTableView(&window);
    const struct {
        QWidget* widget;
        KeyControl kind;
    } cases[] = {
        {new QLineEdit(&window), KeyControl::Plain},
        {new QCheckBox(&window), KeyControl::Plain},
        {new QPushButton(&window), KeyControl::Button},
        {new QSpinBox(&window), KeyControl::Stepper},
        {new QDateEdit(&window), KeyControl::Stepper},
        {combo, KeyControl::Stepper},
        {combo->lineEdit(), KeyControl::Stepper},
        {new QTextEdit(&window), KeyControl::MultiLine},
        {view, KeyControl::Grid},
        {new QLineEdit(view->viewport()), KeyControl::Grid},  // a cell editor
    };
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(keyControlOf(c.widget), c.kind) << "case " << i++;
}

class Keys : public ::testing::Test {
protected:
    QWidget window;
    // The widgets are created in member initializers, in declaration order; SetUp lays them out in
    // that same order, so focus moves down the column.
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QSpinBox* spin = new QSpinBox(&window);
    QLineEdit* third = new QLineEdit(&window);
    QPushButton* save = new QPushButton(QStringLiteral("&Save"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("&Cancel"), &window);
    KeyboardPrefs* keys = new KeyboardPrefs(&window, {true, true});

    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, spin, third, save, cancel})
            column->addWidget(w);
        // Names the buttons that the Save and Cancel keys click.
        keys->setButtons(save, cancel);
        activate(window);
    }

    // Presses a key on the control that has the focus.
    static void press(int key)
    {
        // An ASSERT in a void helper returns from the helper only, not from the calling test.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
    }
};

TEST_F(Keys, EnterMovesOnAndIsSwallowed)
{
    QSignalSpy returned(first, &QLineEdit::returnPressed);
    QSignalSpy saved(save, &QPushButton::clicked);
    first->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // The Enter is swallowed, so the line edit never sees it and never emits returnPressed.
    EXPECT_EQ(returned.count(), 0);
    press(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), third);

    // A button is passed, not pressed: Enter from the last box must not press Cancel.
    save->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(saved.count(), 0);
    // Enter on Save moves the focus to Cancel without clicking Save.
    EXPECT_EQ(QApplication::focusWidget(), cancel);

    // With Enter-as-Tab off, Enter reaches the line edit: the focus stays and returnPressed fires
    // once.
    keys->setPrefs({false, true});
    first->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(Keys, PageKeysSaveAndEscCancelsOnlyWhileEnabled)
{
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    spin->setFocus();
    spin->setValue(50);
    press(Qt::Key_PageDown);
    press(Qt::Key_PageUp);
    EXPECT_EQ(saved.count(), 2);
    // The page keys were taken for Save, so the spin box never stepped.
    EXPECT_EQ(spin->value(), 50);  // the key went no further
    press(Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);

    // With the buttons disabled, the keys go to the focused control; QSpinBox's default page step
    // of 10 takes 50 to 60.
    save->setEnabled(false);
    cancel->setEnabled(false);
    spin->setFocus();
    press(Qt::Key_PageUp);
    press(Qt::Key_Escape);
    EXPECT_EQ(saved.count(), 2);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(spin->value(), 60);  // the spin box had its own Page Up

    save->setEnabled(true);
    // With pgdnAsSave off, Page Down no longer saves even though Save is enabled again.
    keys->setPrefs({true, false});
    press(Qt::Key_PageDown);
    EXPECT_EQ(saved.count(), 2);
}

TEST_F(Keys, UpMovesForwardDownBackInSteppersToo)
{
    first->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), second);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    // The arrows leave the spin box without stepping it, so its value stays 5.
    spin->setValue(5);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), third);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(spin->value(), 5);

    // With pgdnAsSave off, Up stays with the control.
    keys->setPrefs({true, false});
    second->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(Keys, GridsAndTextsKeepTheirKeys)
{
    auto* grid = new QTableWidget(3, 2, &window);
    auto* notes = new QTextEdit(&window);
    auto* pick = new QComboBox(&window);
    pick->setEditable(true);
    pick->addItems({QStringLiteral("Beagle"), QStringLiteral("Boxer")});
    for (QWidget* w : std::initializer_list<QWidget*>{grid, notes, pick}) {
        // layout() is the column SetUp made; the new widgets are shown explicitly because the
        // window is already visible.
        window.layout()->addWidget(w);
        w->show();
    }

    // A grid passes Enter on to its parents; that is not a second Enter for the window.
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    press(Qt::Key_Return);
    // Enter stays in the grid, and Down moves its current row instead of the focus.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);

    notes->setFocus();
    QTest::keyClicks(notes, "a");
    press(Qt::Key_Return);
    QTest::keyClicks(notes, "b");
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), notes);
    // In multi-line text, Return inserts a newline and Up moves the caret, not the focus.
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("a\nb"));

    // A pick list moves on with Enter and the arrows; its list opens with Alt+Down.
    pick->setFocus();
    press(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), pick);
}

// A window with no KeyboardPrefs gets ordinary key handling: Enter stays and reaches the line
// edit.
TEST_F(Keys, OtherWindowsKeepTheirKeys)
{
    QWidget other;
    auto* a = new QLineEdit(&other);
    auto* b = new QLineEdit(&other);
    new QVBoxLayout(&other);
    other.layout()->addWidget(a);
    other.layout()->addWidget(b);
    activate(other);
    a->setFocus();
    QSignalSpy returned(a, &QLineEdit::returnPressed);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(returned.count(), 1);
}

// A check a window runs before Esc presses Cancel: its "no" leaves Cancel unpressed and takes
// the key, so a dialog is not closed by it either. It runs only when Esc would press an
// enabled Cancel, and never for the button itself.
TEST(KeyPrefsCancelCheck, RunsBeforeEscPressesCancelAndNoTakesTheKey)
{
    QDialog dialog;
    auto* box = new QLineEdit(&dialog);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    // Keeps Cancel from being the dialog's default button, so only Esc is in play.
    cancel->setAutoDefault(false);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(box);
    column->addWidget(cancel);
    // Only pgdnAsSave is on, and there is no Save button, just Cancel.
    auto* keys = new KeyboardPrefs(&dialog, {false, true});
    keys->setButtons(nullptr, cancel);
    int checks = 0;
    bool answer = false;
    keys->setCancelCheck([&] {
        ++checks;
        return answer;
    });
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);

    // The checks column says whether the hook ran; rejected says whether Esc reached the dialog.
    const struct {
        const char* name;
        bool pgdnAsSave;
        bool cancelEnabled;
        bool answer;
        int checks;
        int cancelled;
        int rejected;  // Esc went on to the dialog
    } cases[] = {
        {"no", true, true, false, 1, 0, 0},
        {"yes", true, true, true, 1, 1, 0},
        {"Cancel disabled", true, false, false, 0, 0, 1},
        {"preference off", false, true, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keys->setPrefs({false, c.pgdnAsSave});
        cancel->setEnabled(c.cancelEnabled);
        answer = c.answer;
        checks = 0;
        cancelled.clear();
        rejected.clear();
        // Reactivated in each case because a case where Esc reaches the dialog leaves it hidden.
        activate(dialog);
        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(cancelled.count(), c.cancelled);
        EXPECT_EQ(rejected.count(), c.rejected);
        // The dialog stays visible exactly when the prefs took Esc.
        EXPECT_EQ(dialog.isVisible(), c.rejected == 0);
    }

    // A direct click on Cancel never runs the check.
    checks = 0;
    cancel->setEnabled(true);
    cancel->click();
    EXPECT_EQ(checks, 0);
}

TEST(KeyPrefsSettings, ReadWithTheWindowsDefaults)
{
    TempHome home;
    const GenDefs settings = home.settings();
    // On a fresh home, read returns the given defaults.
    const Settings fresh = KeyboardPrefs::read(settings, true, false);
    EXPECT_TRUE(fresh.enterAsTab);
    EXPECT_FALSE(fresh.pgdnAsSave);
    ASSERT_TRUE(settings.setKeyboard(false, true, true));
    // Once settings are stored, they take the place of the defaults passed to read.
    const Settings stored = KeyboardPrefs::read(settings, true, false);
    EXPECT_FALSE(stored.enterAsTab);
    EXPECT_TRUE(stored.pgdnAsSave);
}
