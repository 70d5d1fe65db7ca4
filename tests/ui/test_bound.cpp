/*
 * Tests the data-aware controls, which read a dbf table through a `TDataSource` and write the
 * user's changes back to it. The fixture builds the three-dog table in a temporary folder,
 * attaches a source to it and gives the controls one parent window. Each test moves the table
 * between records and states, then checks what the controls show and what the table holds, and
 * looks at the prompter for error messages. The tests cover how the source chains the table's
 * hooks, when a change is granted, display without writing, case styles, masks, check, spin, date
 * and pick-list writes, and focus.
 */
#include "UiTable.h"
#include "data/Utoday.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using State = dbf::TTzDbf::State;

// The controls are children of `window`, and each refers to `source`, which refers to `table`.
class Bound : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf table;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<QWidget> window;

    void SetUp() override
    {
        // `makeDogTable` leaves the table on record 1 (Rex), so `attach` makes the source show
        // Rex.
        makeDogTable(table, home.path());
        source = std::make_unique<TDataSource>(table);
        source->attach();
        window = std::make_unique<QWidget>();
    }
    // The window goes first so that its child controls are deleted while the source they use still
    // exists. `setToday(nullopt)` drops a fixed date set by a test.
    void TearDown() override
    {
        window.reset();
        source.reset();
        setToday(std::nullopt);
    }

    // The box is parented to the window, so the fixture deletes it; the default style is plain.
    TDbEdit* edit(const char* field, const EditStyle& style = {})
    {
        return new TDbEdit(*source, QString::fromLatin1(field), prompter, style, window.get());
    }
};

// --- Data source --------------------------------------------------------------------------------

TEST_F(Bound, SourceChainsTheTableHooksAndPutsThemBack)
{
    // The source is detached first so that the test's own hooks are in place before `attach`
    // chains onto them.
    source->detach();
    int scrolls = 0;
    int states = 0;
    table.AfterScroll = [&](dbf::TTzDbf&) { ++scrolls; };
    table.OnStateChange = [&](dbf::TTzDbf&) { ++states; };

    QSignalSpy records(source.get(), &TDataSource::recordChanged);
    QSignalSpy changes(source.get(), &TDataSource::stateChanged);
    source->attach();
    EXPECT_EQ(records.count(), 1);  // shows the current record at once
    table.Next();
    table.Edit();
    table.Cancel();
    // The test's hooks still run through the source: one scroll from `Next`, and two state changes
    // from `Edit` and `Cancel`. The source's own signals fire alongside them.
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(states, 2);
    EXPECT_EQ(records.count(), 4);
    EXPECT_EQ(changes.count(), 3);

    // After `detach`, `recordChanged` stays at 4 while the test's hooks keep counting, so the
    // original hooks are back on the table.
    source->detach();
    table.Next();
    table.Edit();
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(states, 3);
    EXPECT_EQ(records.count(), 4);
    // `Cancel` ends the edit so that `TearDown` meets a table in Browse.
    table.Cancel();
}

TEST_F(Bound, SourceGrantsChangesByStateAndFlags)
{
    // Each case gives `autoEdit`, `readOnly`, the starting state, whether `beginUserChange` grants
    // a change, and the state afterwards. In Browse, only auto-edit grants a change and moves the
    // table to Edit. Edit or Insert grants one without auto-edit. Read-only refuses in every
    // state.
    const struct {
        bool autoEdit, readOnly;
        State start;
        bool granted;
        State after;
    } cases[] = {
        {false, false, State::Browse, false, State::Browse},
        {true, false, State::Browse, true, State::Edit},
        {false, false, State::Edit, true, State::Edit},
        {false, false, State::Insert, true, State::Insert},
        {true, true, State::Browse, false, State::Browse},
        {true, true, State::Edit, false, State::Edit},
    };
    for (const auto& c : cases) {
        source->setAutoEdit(c.autoEdit);
        source->setReadOnly(c.readOnly);
        if (c.start == State::Edit)
            table.Edit();
        else if (c.start == State::Insert)
            table.Append();
        EXPECT_EQ(source->beginUserChange(), c.granted) << c.autoEdit << c.readOnly << int(c.start);
        EXPECT_EQ(table.state(), c.after) << c.autoEdit << c.readOnly << int(c.start);
        // Each case returns to Browse so the next one starts from the same place.
        table.Cancel();
    }

    // Nothing to edit: an empty table, a closed one.
    source->setReadOnly(false);
    source->setAutoEdit(true);
    // After `Zap` there is no record, so even auto-edit is refused and the state stays Browse.
    table.Zap();
    table.First();
    EXPECT_FALSE(source->beginUserChange());
    EXPECT_EQ(table.state(), State::Browse);
    table.Close();
    EXPECT_FALSE(source->beginUserChange());
}

// --- Showing --------------------------------------------------------------------------------------

TEST_F(Bound, ControlsShowTheRecordAndNeverWriteWhileShowing)
{
    source->setAutoEdit(true);  // a control writing while it is refreshed would start an edit
    // All five controls are created with auto-edit on. They are refreshed on each `Next`, and the
    // table must still be in Browse afterwards.
    auto* name = edit("NAME");
    auto* check = new TDbCheck(*source, QStringLiteral("LEVEL_1"), prompter, QStringLiteral("Level 1"), window.get());
    auto* spin = new TDbSpin(*source, QStringLiteral("DAYS"), prompter, 1, 4, window.get());
    auto* date = new TDbDate(*source, QStringLiteral("D1_DATE"), prompter, window.get());
    auto* pick = new TDbPickList(*source, QStringLiteral("BREED"), prompter, window.get());
    pick->setItems({QStringLiteral("Beagle"), QStringLiteral("Boxer")});

    // The expected values follow `makeDogTable`'s rows. Ann's blank date must show as an invalid
    // `QDate` with empty text, and her blank breed as empty text.
    const struct {
        const char* name;
        bool level1;
        int days;
        QDate date;
        const char* breed;
    } records[] = {
        {"Rex", true, 2, QDate(2008, 3, 15), "Boxer"},
        {"Ann", false, 4, QDate(), ""},
        {"Bo", true, 1, QDate(2009, 12, 1), "Beagle"},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(name->text(), QLatin1String(r.name));
        EXPECT_EQ(check->isChecked(), r.level1);
        EXPECT_EQ(spin->value(), r.days);
        EXPECT_EQ(date->shownDate(), r.date);
        EXPECT_EQ(date->text().trimmed().isEmpty(), !r.date.isValid());
        EXPECT_EQ(pick->currentText(), QLatin1String(r.breed));
        EXPECT_EQ(table.state(), State::Browse);
        table.Next();
    }
    // The box's maximum length comes from the width of `NAME`, which is 20.
    EXPECT_EQ(name->maxLength(), 20);
    EXPECT_TRUE(prompter.shown().empty());

    // A closed table shows empty controls.
    table.Close();
    // After `Close`, `refresh` redraws the controls from a table that has no record.
    source->refresh();
    EXPECT_EQ(name->text(), QString());
    EXPECT_FALSE(date->shownDate().isValid());
}

// --- Edit boxes -------------------------------------------------------------------------------------

TEST_F(Bound, TypingEditsOnlyWithAutoEditAndPostStoresIt)
{
    auto* name = edit("NAME");
    // The window must be active so that the key clicks reach the focused box.
    activate(*window);
    name->setFocus();

    // Without auto-edit the typed "y" is undone: the text stays "Rex" and no edit starts.
    QTest::keyClicks(name, "y");
    EXPECT_EQ(name->text(), QStringLiteral("Rex"));
    EXPECT_EQ(table.state(), State::Browse);

    source->setAutoEdit(true);
    // `end(false)` puts the cursor after "Rex" with nothing selected, so "ford" is appended to
    // give "Rexford".
    name->end(false);
    QTest::keyClicks(name, "ford");
    EXPECT_EQ(table.state(), State::Edit);
    EXPECT_EQ(stored(table, "NAME"), "Rexford");
    // `peeked` reads record 1 as the table holds it, which stays "Rex" until `Post`.
    EXPECT_EQ(peeked(table, "NAME", 1), "Rex");
    table.Post();
    EXPECT_EQ(peeked(table, "NAME", 1), "Rexford");

    // Cancel brings the stored value back into the box.
    QTest::keyClicks(name, "!");
    EXPECT_EQ(name->text(), QStringLiteral("Rexford!"));
    table.Cancel();
    EXPECT_EQ(name->text(), QStringLiteral("Rexford"));

    // Code setting the text writes like typing; a read-only source refuses both.
    name->setText(QStringLiteral("Max"));
    EXPECT_EQ(stored(table, "NAME"), "Max");
    table.Cancel();
    source->setReadOnly(true);
    // A read-only source makes the box read-only as well, so even `setText` leaves "Rexford".
    EXPECT_TRUE(name->isReadOnly());
    name->setText(QStringLiteral("Max"));
    EXPECT_EQ(name->text(), QStringLiteral("Rexford"));
    EXPECT_EQ(table.state(), State::Browse);
}

// Capitals come at the start: when the text is empty or wholly selected, or when the box's text
// ends in a blank or a hyphen. The cursor position is ignored, so "Rex " at cursor 1 gives a
// capital and "Jo Anne" at cursor 3 does not.
TEST(AutoCapsRule, LetterAtStartOrAfterBlankOrHyphen)
{
    const struct {
        const char* text;
        int cursor;
        bool allSelected;
        bool upper;
    } cases[] = {
        {"", 0, false, true},
        {"Rex", 0, true, true},       // typing over the whole text
        {"Rex", 0, false, false},     // at the start, nothing selected
        {"Rex", 3, false, false},
        {"Jo ", 3, false, true},
        {"Anne-", 5, false, true},
        {"Jo Anne", 3, false, false},  // the box's text decides, not the letter before the cursor
        {"Rex ", 1, false, true},
        {"Rex.", 4, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autoCapsAt(QString::fromLatin1(c.text), c.cursor, c.allSelected), c.upper) << c.text << c.cursor;
}

TEST_F(Bound, CaseStylesWhileTyping)
{
    source->setAutoEdit(true);
    EditStyle upper;
    upper.upperCase = true;
    EditStyle caps;
    caps.autoCaps = true;
    const EditStyle plain;

    enum Start { Empty, SelectAll, AtStart };
    // With auto-caps, each letter after the start, a blank or a hyphen is raised, which gives "Jo
    // Anne-Marie Mc Coy". "a" typed at the start of "Rex" stays small because "Rex" does not end
    // in a blank. With upper case, "é" becomes "É" too.
    const struct {
        EditStyle style;
        Start start;
        QString typed;
        QString stored;
    } cases[] = {
        {caps, Empty, QStringLiteral("jo anne-marie mc coy"), QStringLiteral("Jo Anne-Marie Mc Coy")},
        {caps, SelectAll, QStringLiteral("max"), QStringLiteral("Max")},
        {caps, AtStart, QStringLiteral("a"), QStringLiteral("aRex")},
        {caps, Empty, QStringLiteral("élan 3d"), QStringLiteral("élan 3d")},  // a-z only
        {upper, Empty, QStringLiteral("ch. rex é-1"), QStringLiteral("CH. REX É-1")},
        {plain, Empty, QStringLiteral("jo anne"), QStringLiteral("jo anne")},
    };
    activate(*window);
    for (const auto& c : cases) {
        // Each case uses a fresh box, and `Cancel` plus `delete` leave the table and the window as
        // they were.
        auto* box = edit("NAME", c.style);
        if (c.start == Empty)
            box->clear();
        else if (c.start == SelectAll)
            box->selectAll();
        else
            box->setCursorPosition(0);
        // `typeText` sends each character as a key event that carries its text.
        typeText(box, c.typed);
        EXPECT_EQ(QString::fromStdString(stored(table, "NAME")), c.stored) << c.typed.toStdString();
        table.Cancel();
        delete box;
    }

    // Switched off after the defaults dialog.
    auto* box = edit("NAME", caps);
    // `setAutoCaps(false)` switches the style off after the box is built.
    box->setAutoCaps(false);
    box->clear();
    typeText(box, QStringLiteral("rex"));
    EXPECT_EQ(stored(table, "NAME"), "rex");
    table.Cancel();
    // Upper case also holds for pasted text.
    auto* zip = edit("REG", upper);
    // "ab1" is inserted after the 10 characters of "R-01-00001". Only 2 more fit in the 12-wide
    // field, so "AB" is kept in upper case and "1" is dropped.
    zip->insert(QStringLiteral("ab1"));
    EXPECT_EQ(zip->text(), QStringLiteral("R-01-00001AB"));  // 12 characters wide
    EXPECT_EQ(stored(table, "REG"), "R-01-00001AB");
}

TEST_F(Bound, RefusedTextIsToldOnceAndTheStoredValueComesBack)
{
    source->setAutoEdit(true);
    auto* name = edit("NAME");
    // "Ω" is refused with one error that names the field. Both the box and the field keep "Rex".
    name->selectAll();
    name->insert(QStringLiteral("Ωmega"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
    EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("NAME"))) << prompter.shown()[0].text.toStdString();
    EXPECT_EQ(name->text(), QStringLiteral("Rex"));
    EXPECT_EQ(stored(table, "NAME"), "Rex");

    // Windows-1252 letters are fine.
    name->selectAll();
    name->insert(QStringLiteral("Émile"));
    EXPECT_EQ(stored(table, "NAME"), "Émile");
    // The count stays at 1, so the accepted text raised no new prompt.
    EXPECT_EQ(prompter.shown().size(), 1u);
}

// The mask's blank character, after the ';', reads as a space. With no blank given, spaces stay as
// they are, and a fully typed number comes back unchanged.
TEST(MaskedText, BlanksOfTheMaskReadAsBlanks)
{
    EXPECT_EQ(maskedFieldText(QStringLiteral("R-__-_____"), QStringLiteral("R-99-99999;_")), QStringLiteral("R-  -     "));
    EXPECT_EQ(maskedFieldText(QStringLiteral("R-1_-_____"), QStringLiteral("R-99-99999;_")), QStringLiteral("R-1 -     "));
    EXPECT_EQ(maskedFieldText(QStringLiteral("   -   -    "), QStringLiteral("999-999-9999")), QStringLiteral("   -   -    "));
    EXPECT_EQ(maskedFieldText(QStringLiteral("518-555-1212"), QStringLiteral("999-999-9999;*")), QStringLiteral("518-555-1212"));
}

TEST_F(Bound, MaskedBoxStoresWhatItShows)
{
    source->setAutoEdit(true);
    EditStyle reg;
    reg.inputMask = QStringLiteral("R-99-99999;_");
    reg.upperCase = true;
    auto* box = edit("REG", reg);
    // The stored number fits the mask and shows as stored.
    EXPECT_EQ(box->displayText(), QStringLiteral("R-01-00001"));
    activate(*window);
    box->setFocus();

    table.Next();  // Ann: no registration number yet
    // An empty field shows the mask's blank places.
    EXPECT_EQ(box->displayText(), QStringLiteral("R-__-_____"));
    box->setCursorPosition(0);
    QTest::keyClicks(box, "12");
    // "12" fills the first two places. `stored` trims the blanks that follow, which leaves
    // "R-12-".
    EXPECT_EQ(stored(table, "REG"), "R-12-");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Two backspaces blank both places again, and the mask's literals stay.
    EXPECT_EQ(stored(table, "REG"), "R-  -");  // what the window tests for "nothing typed"
    // "3400077" fills 34 and then 00077, which gives "R-34-00077".
    QTest::keyClicks(box, "3400077");
    EXPECT_EQ(stored(table, "REG"), "R-34-00077");
    table.Post();

    // A partly typed number comes back in its places.
    table.Edit();
    // A stored space reads as an untyped place: "R-5 -1" shows as "R-5_-1____".
    table.SetString("REG", "R-5 -1");
    source->refresh();
    EXPECT_EQ(box->displayText(), QStringLiteral("R-5_-1____"));
    table.Cancel();
}

// --- Check, spin, date, pick list -------------------------------------------------------------------

TEST_F(Bound, CheckAndSpinWriteWhatTheUserSets)
{
    auto* check = new TDbCheck(*source, QStringLiteral("LEVEL_1"), prompter, QStringLiteral("Level 1"), window.get());
    auto* spin = new TDbSpin(*source, QStringLiteral("DAYS"), prompter, 1, 4, window.get());
    activate(*window);

    // Without auto-edit the click is undone and nothing is written.
    check->click();
    EXPECT_TRUE(check->isChecked());
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 2);
    EXPECT_EQ(table.state(), State::Browse);

    source->setAutoEdit(true);
    check->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(table.AsBoolean("LEVEL_1"));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(table.AsInteger("DAYS"), 3);
    QTest::keyClick(spin, Qt::Key_Up);
    // The spin holds at its maximum of 4, so the third Up writes nothing new.
    QTest::keyClick(spin, Qt::Key_Up);  // held at the maximum
    EXPECT_EQ(table.AsInteger("DAYS"), 4);
    table.Post();
    // The dbf file stores the logical false as "F".
    EXPECT_EQ(table.Peek(table.FieldNo("LEVEL_1"), 1), "F");
    EXPECT_EQ(peeked(table, "DAYS", 1), "4");

    // A stored value outside the box's range is shown within it but not written back.
    table.Edit();
    table.SetInteger("DAYS", 7);
    table.Post();
    source->refresh();
    EXPECT_EQ(spin->value(), 4);
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(table.AsInteger("DAYS"), 7);

    // In read-only mode the click is undone: the box stays unchecked, as posted above.
    source->setReadOnly(true);
    check->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(table.state(), State::Browse);
}

TEST_F(Bound, DateBoxWritesWholeDatesAndBlanks)
{
    // A fixed today makes stepping an empty box predictable; `TearDown` clears it.
    setToday(QDate(2024, 5, 6));
    auto* date = new TDbDate(*source, QStringLiteral("D1_DATE"), prompter, window.get());
    // Rex's stored 20080315 shows as MM/dd/yyyy.
    EXPECT_EQ(date->text(), QStringLiteral("03/15/2008"));
    activate(*window);
    date->setFocus();

    table.Next();  // Ann: blank date
    ASSERT_FALSE(date->shownDate().isValid());
    // Without auto-edit a digit changes nothing.
    QTest::keyClicks(QApplication::focusWidget(), "0");
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_EQ(table.state(), State::Browse);

    source->setAutoEdit(true);
    // "03/15/20" is not yet written.
    QTest::keyClicks(QApplication::focusWidget(), "03/15/20");
    // A two-digit year is no date until the box is left: the field is not yet 2020.
    EXPECT_EQ(stored(table, "D1_DATE"), "");
    // Adding "08" completes 03/15/2008, which is written as "20080315".
    QTest::keyClicks(QApplication::focusWidget(), "08");
    EXPECT_EQ(date->shownDate(), QDate(2008, 3, 15));
    EXPECT_EQ(table.AsDate("D1_DATE"), "20080315");
    // Text that is no date leaves the field as it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(table.AsDate("D1_DATE"), "20080315");
    date->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_FALSE(date->shownDate().isValid());
    EXPECT_EQ(stored(table, "D1_DATE"), "");
    // Stepping an empty box starts from today.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(table.AsDate("D1_DATE"), "20240506");
    // Settling writes out a two-digit year, and the field takes it.
    date->selectAll();
    // `settle` turns "7/4/19" into 2019-07-04.
    QTest::keyClicks(QApplication::focusWidget(), "7/4/19");
    EXPECT_TRUE(date->settle());
    EXPECT_EQ(table.AsDate("D1_DATE"), "20190704");
    // `clearDate` blanks the field, and `Post` stores the blank in record 2 (Ann).
    date->clearDate();
    table.Post();
    EXPECT_EQ(peeked(table, "D1_DATE", 2), "");

    // Code setting the date writes it, as the window's carry-forward of dates needs.
    date->setDate(QDate(2010, 1, 2));
    EXPECT_EQ(table.AsDate("D1_DATE"), "20100102");
    table.Cancel();
    EXPECT_FALSE(date->shownDate().isValid());

    // A read-only source: no typing, no calendar.
    source->setReadOnly(true);
    QTest::keyClicks(QApplication::focusWidget(), "01012020");
    date->showCalendar();
    EXPECT_TRUE(date->text().isEmpty());
    EXPECT_EQ(date->calendar(), nullptr);
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(Bound, PickListCompletesTypingToTheItemsSpelling)
{
    source->setAutoEdit(true);
    auto* pick = new TDbPickList(*source, QStringLiteral("BREED"), prompter, window.get());
    pick->setItems({QStringLiteral("Beagle"), QStringLiteral("Border Collie"), QStringLiteral("Boxer"),
                    QStringLiteral("Labrador Retriever")});
    // Loading the items is no change of the field.
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(pick->currentText(), QStringLiteral("Boxer"));
    activate(*window);

    // The typed prefix is matched without regard to case against the items. The text becomes the
    // item's spelling, with the untyped tail selected. "LAB" becomes "Labrador Retriever" with
    // "rador Retriever" selected, and "xolo" matches nothing and is kept as typed.
    const struct {
        const char* typed;
        const char* shown;
        const char* completed;  // the selected tail
    } cases[] = {
        {"b", "Beagle", "eagle"},
        {"bor", "Border Collie", "der Collie"},
        {"LAB", "Labrador Retriever", "rador Retriever"},
        {"xolo", "xolo", ""},  // no item: kept as typed
    };
    for (const auto& c : cases) {
        pick->setFocus();
        // Selecting all lets each case's typing replace the one before.
        pick->lineEdit()->selectAll();
        QTest::keyClicks(pick, c.typed);
        EXPECT_EQ(pick->currentText(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(pick->lineEdit()->selectedText(), QLatin1String(c.completed)) << c.typed;
        EXPECT_EQ(stored(table, "BREED"), c.shown) << c.typed;
    }
    // `Cancel` brings back Rex's stored "Boxer" into the list.
    table.Cancel();
    EXPECT_EQ(pick->currentText(), QStringLiteral("Boxer"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(BoundEditFocus, AnEmptyMaskedBoxTakesTypingFromItsFirstPlace)
{
    // However the box came to be empty with the focus: the focus came to it, or it had the
    // focus when a new record emptied it (a clicked Add button, disabled by the new record,
    // hands its focus on to the first box before the record is shown).
    for (const bool focusedBefore : {false, true}) {
        SCOPED_TRACE(focusedBefore ? "emptied while it had the focus" : "the focus came to it");
        TempHome home;
        ScriptedPrompter prompter;
        dbf::TTzDbf table;
        // A one-field table with a single record and an auto-editing source; the box uses the
        // registration mask.
        table.SetDbfFileName(home.path().toStdString() + "/regs.dbf");
        table.SetFieldDefs({{"REG", 'C', 12, 0}});
        table.Open();
        table.Append();
        table.SetString("reg", "R-01-00001");
        table.Post();
        TDataSource source(table);
        source.setAutoEdit(true);
        source.attach();
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new TDbEdit(source, QStringLiteral("reg"), prompter,
                                EditStyle{true, false, QStringLiteral("R-99-99999;_")}, &window);
        window.show();
        other->setFocus();
        // In this path the box has the focus, with its cursor at the end, before `Append` empties
        // it.
        if (focusedBefore) {
            box->setFocus();
            QApplication::processEvents();
            box->setCursorPosition(box->text().size());
        }
        // A new blank record is appended and shown, which empties the box.
        table.Append();
        source.refresh();
        // In this path the cursor is put at the end first, and then the focus comes to the box.
        if (!focusedBefore) {
            box->setCursorPosition(box->text().size());
            box->setFocus();
        }
        QApplication::processEvents();
        // Either way the typing must fill from the first place: "1122222" becomes "R-11-22222"
        // despite the cursor having been put at the end.
        QTest::keyClicks(box, QStringLiteral("1122222"));
        EXPECT_EQ(QString::fromStdString(table.AsString("reg")).trimmed(), QStringLiteral("R-11-22222"));
    }
}

TEST(BoundDateFocus, TabLeavesTheDateBox)
{
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf table;
    table.SetDbfFileName(home.path().toStdString() + "/dates.dbf");
    table.SetFieldDefs({{"BORN", 'D', 8, 0}});
    table.Open();
    TDataSource source(table);
    source.attach();
    QWidget window;
    auto* date = new TDbDate(source, QStringLiteral("born"), prompter, &window);
    auto* next = new QLineEdit(&window);
    window.show();
    date->setFocus();
    QApplication::processEvents();
    // A Tab pressed in the date box must move the focus on to the next line edit.
    QTest::keyClick(date, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
}
