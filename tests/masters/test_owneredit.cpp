/*
 * Drives the owner edit dialog, which both adds an owner and rewrites the current one. It covers
 * numbering and name splitting for a new owner, posting or dropping the record on Save and Cancel,
 * state and country rules applied when a box is left, the phone format, keyboard preferences and
 * the stored window place. setNewOwner picks the mode before activate fills the boxes and puts the
 * Owners table into insert or edit. SaveClick posts and accepts, while CancelClick and reject drop
 * the edit and reject. After either, the table is back in Browse and ownerId reports the owner the
 * dialog ended on, if any.
 */
#include "OwnerTable.h"
#include "data/Utoday.h"
#include "masters/Uowneredit.h"
#include "ui/Ubound.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using OwnerEdit = OwnerTable;

TEST_F(OwnerEdit, ANewOwnerGetsTheNextIdAndTheTypedName)
{
    // With a comma in the typed name, both last and first are filled and focus goes to the address
    // box. Without one, the whole text becomes last and focus waits in the first-name box.
    const struct {
        bool sevenOwners;
        const char* typed;
        const char* id;
        const char* last;
        const char* first;
        const char* focus;
    } cases[] = {
        {false, "Smith, John", "00001", "Smith", "John", "address"},
        {true, "Smith", "00008", "Smith", "", "first"},  // the deleted 00007 still counts
        {true, "Van Dyke,Mary", "00008", "Van Dyke", "Mary", "address"},
    };
    for (const auto& c : cases) {
        // A fresh OwnerHome per case, so numbering starts from that case's own table: 00001 when
        // empty, 00008 after the seven fixture owners.
        OwnerHome local;
        if (c.sevenOwners)
            local.addSevenOwners();
        const int before = local.dm.Owners.RecordCount();
        TOwnerEditForm form(local.dm, local.prompter);
        form.setNewOwner(true, QString::fromLatin1(c.typed));
        ASSERT_TRUE(form.activate()) << c.typed;
        EXPECT_EQ(form.ownerIdBox()->text(), QString::fromLatin1(c.id)) << c.typed;
        EXPECT_EQ(form.box(QStringLiteral("last"))->text(), QString::fromLatin1(c.last)) << c.typed;
        EXPECT_EQ(form.box(QStringLiteral("first"))->text(), QString::fromLatin1(c.first)) << c.typed;
        EXPECT_EQ(form.focusWidget(), form.box(QString::fromLatin1(c.focus))) << c.typed;
        // No id is handed out before Save, though the box already shows the one the record will
        // get.
        EXPECT_TRUE(form.ownerId().isEmpty()) << c.typed;

        form.SaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(form.ownerId(), QString::fromLatin1(c.id)) << c.typed;
        EXPECT_FALSE(form.isNewOwner()) << c.typed;
        // The caller reads the new owner from the record the table is left on.
        const dbf::TTzDbf& t = local.dm.Owners;
        EXPECT_EQ(t.RecordCount(), before + 1) << c.typed;
        // The table is left on the newly appended record, one past the old count.
        EXPECT_EQ(t.RecNo(), before + 1) << c.typed;
        EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse) << c.typed;
        EXPECT_EQ(local.stored(before + 1, "owner_id"), QString::fromLatin1(c.id)) << c.typed;
        EXPECT_EQ(local.stored(before + 1, "last"), QString::fromLatin1(c.last)) << c.typed;
        EXPECT_EQ(local.stored(before + 1, "first"), QString::fromLatin1(c.first)) << c.typed;
        // The last-change date is the fixture's date of today at the time of the post.
        EXPECT_EQ(local.stored(before + 1, "modified"), QStringLiteral("20080315")) << c.typed;
        // Saving a new owner shows no message.
        EXPECT_TRUE(local.prompter.shown().empty()) << c.typed;
    }
}

TEST_F(OwnerEdit, ACancelledNewOwnerLeavesNoRecordAndNoId)
{
    addSevenOwners();
    TOwnerEditForm form(dm, prompter);
    // An owner saved earlier in the run must not be handed back by the cancelled one.
    form.setNewOwner(true, QStringLiteral("Kent"));
    ASSERT_TRUE(form.activate());
    form.SaveClick();
    ASSERT_EQ(form.ownerId(), QStringLiteral("00008"));

    form.setNewOwner(true, QStringLiteral("Lane, Lois"));
    ASSERT_TRUE(form.activate());
    // The next number counts the 00008 just saved.
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00009"));
    form.box(QStringLiteral("city"))->setText(QStringLiteral("Metropolis"));
    form.CancelClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.ownerId().isEmpty());
    // Still eight: the cancelled 00009 was never posted. recordOf returning 0 means no record
    // carries that id.
    EXPECT_EQ(dm.Owners.RecordCount(), 8);
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(recordOf("00009"), 0);
    // Nothing of it is posted by a later move either.
    dm.Owners.First();
    EXPECT_EQ(dm.Owners.RecordCount(), 8);
}

TEST_F(OwnerEdit, AnExistingOwnerIsRewrittenWithTheStateAndCountryRules)
{
    addSevenOwners();
    ASSERT_TRUE(dm.Owners.Go(recordOf("00002")));
    TOwnerEditForm form(dm, prompter);
    form.setNewOwner(false);
    ASSERT_TRUE(form.activate());
    // Activating on an existing owner opens its record for editing at once. Focus goes to the
    // first-name box, since no name was typed.
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Edit);
    EXPECT_EQ(form.ownerId(), QStringLiteral("00002"));
    EXPECT_EQ(form.ownerIdBox()->text(), QStringLiteral("00002"));
    EXPECT_EQ(form.box(QStringLiteral("first"))->text(), QStringLiteral("Bob"));
    EXPECT_EQ(form.focusWidget(), form.box(QStringLiteral("first")));

    form.box(QStringLiteral("last"))->setText(QStringLiteral("Coleman"));
    form.box(QStringLiteral("state"))->setText(QStringLiteral("ny"));
    // StateExit and CountryExit run the same rules as leaving those boxes, so they can be applied
    // without moving focus.
    form.StateExit();
    form.box(QStringLiteral("country"))->setText(QStringLiteral("uSa"));
    form.CountryExit();
    EXPECT_EQ(form.box(QStringLiteral("state"))->text(), QStringLiteral("NY"));
    EXPECT_EQ(form.box(QStringLiteral("country"))->text(), QStringLiteral("USA"));
    form.SaveClick();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ownerId(), QStringLiteral("00002"));
    // A rewrite keeps the count at seven and the same record, now with today's date.
    EXPECT_EQ(dm.Owners.RecordCount(), 7);
    const int rec = recordOf("00002");
    EXPECT_EQ(stored(rec, "last"), QStringLiteral("Coleman"));
    EXPECT_EQ(stored(rec, "state"), QStringLiteral("NY"));
    EXPECT_EQ(stored(rec, "country"), QStringLiteral("USA"));
    EXPECT_EQ(stored(rec, "modified"), QStringLiteral("20080315"));
}

TEST_F(OwnerEdit, CancelOfAnExistingOwnerWritesNothing)
{
    addSevenOwners();
    setToday(kToday.addDays(10));  // a post now would show in the date of the last change
    ASSERT_TRUE(dm.Owners.Go(recordOf("00003")));
    TOwnerEditForm form(dm, prompter);
    form.setNewOwner(false);
    ASSERT_TRUE(form.activate());
    form.box(QStringLiteral("last"))->setText(QStringLiteral("Nobody"));
    form.reject();  // Esc and the title bar's close come here too
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(stored(recordOf("00003"), "last"), QStringLiteral("Dunn"));
    EXPECT_EQ(stored(recordOf("00003"), "modified"), QStringLiteral("20080315"));
    // Unlike a cancelled new owner, a cancelled existing one still reports its own id.
    EXPECT_EQ(form.ownerId(), QStringLiteral("00003"));
}

TEST_F(OwnerEdit, AnExistingOwnerNeedsARecordToEdit)
{
    TOwnerEditForm form(dm, prompter);
    form.setNewOwner(false);
    // On an empty table there is no record to edit, so activate fails and nothing is opened or
    // added.
    EXPECT_FALSE(form.activate());
    EXPECT_EQ(dm.Owners.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dm.Owners.RecordCount(), 0);
}

TEST_F(OwnerEdit, TheRulesRunWhenTheFocusLeavesTheBox)
{
    TOwnerEditForm form(dm, prompter);
    form.setNewOwner(true, QStringLiteral("Smith, Ann"));
    ASSERT_TRUE(form.activate());
    // The window must be shown and active for focus changes, and so the leave-box rules, to take
    // place.
    showActive(form);
    TDbEdit* state = form.box(QStringLiteral("state"));
    TDbEdit* country = form.box(QStringLiteral("country"));
    state->setFocus();
    QTest::keyClicks(state, "ny");
    EXPECT_EQ(current("state"), QStringLiteral("ny"));  // as typed until the box is left
    country->setFocus();
    EXPECT_EQ(current("state"), QStringLiteral("NY"));
    QTest::keyClicks(country, "usa");
    // Saving by key leaves no box, and still stores the country by the rule.
    form.SaveClick();
    // The state was stored by its rule when focus left it, and the country by the Save path.
    EXPECT_EQ(stored(1, "state"), QStringLiteral("NY"));
    EXPECT_EQ(stored(1, "country"), QStringLiteral("USA"));
}

TEST_F(OwnerEdit, PhoneIsStoredWithItsDashes)
{
    TOwnerEditForm form(dm, prompter);
    form.setNewOwner(true, QStringLiteral("Smith"));
    ASSERT_TRUE(form.activate());
    TDbEdit* phone = form.box(QStringLiteral("phone"));
    // Typing starts at the box's first position; the ten digits are stored with dashes.
    phone->setCursorPosition(0);
    QTest::keyClicks(phone, "5185551212");
    form.SaveClick();
    EXPECT_EQ(stored(1, "phone"), QStringLiteral("518-555-1212"));
}

TEST_F(OwnerEdit, KeyboardPreferencesAreReadAtEachActivationWithFalseAsDefault)
{
    TOwnerEditForm form(dm, prompter);
    // Each step may write the three flags, all set to one value, before a fresh activation. The
    // third step turns them off after the second turned them on, so they are read anew each time.
    const struct {
        bool write;
        bool on;
        const char* typed;
    } steps[] = {
        {false, false, "smith"},  // nothing stored: all off, unlike the other editing windows
        {true, true, "Smith"},
        {true, false, "smith"},
    };
    for (const auto& s : steps) {
        if (s.write) {
            ASSERT_TRUE(dm.settings().setKeyboard(s.on, s.on, s.on));
        }
        form.setNewOwner(true, QString());
        ASSERT_TRUE(form.activate());
        EXPECT_EQ(form.keyboard().enterAsTab, s.on);
        EXPECT_EQ(form.keyboard().pgdnAsSave, s.on);
        EXPECT_EQ(form.autoCaps(), s.on);
        TDbEdit* last = form.box(QStringLiteral("last"));
        QTest::keyClicks(last, "smith");
        // With auto-caps on, a typed smith becomes Smith in the last-name box.
        EXPECT_EQ(last->text(), QString::fromLatin1(s.typed));
        // State is no auto-caps box even with the preference on.
        QTest::keyClicks(form.box(QStringLiteral("state")), "on");
        EXPECT_EQ(form.box(QStringLiteral("state"))->text(), QStringLiteral("on"));
        // Every step ends in Cancel, so no record builds up across the steps.
        form.CancelClick();
    }
    EXPECT_EQ(dm.Owners.RecordCount(), 0);
}

TEST_F(OwnerEdit, ItsPlaceIsKeptInGendefs)
{
    const GenDefs settings = dm.settings();
    {
        TOwnerEditForm form(dm, prompter);
        // -1 means no place is stored yet for this window.
        EXPECT_EQ(settings.windowPosition(QStringLiteral("TOwnerEditForm")).top, -1);
        form.move(40, 30);
        form.resize(500, 380);
    }
    // Read after the block, so the place is written when the form is destroyed; a second form then
    // opens at it.
    const WindowPosition written = settings.windowPosition(QStringLiteral("TOwnerEditForm"));
    EXPECT_EQ(written.top, 30);
    EXPECT_EQ(written.left, 40);
    EXPECT_EQ(written.height, 380);
    EXPECT_EQ(written.width, 500);

    TOwnerEditForm again(dm, prompter);
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    EXPECT_EQ(again.size(), QSize(500, 380));
}

TEST_F(OwnerEdit, ControlsAndCaption)
{
    TOwnerEditForm form(dm, prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Owner Information"));
    EXPECT_EQ(form.saveButton()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(form.cancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(form.ownerIdBox()->isReadOnly());
    for (const char* field : {"first", "last", "address", "city", "state", "zip", "country", "phone", "email"})
        EXPECT_NE(form.box(QString::fromLatin1(field)), nullptr) << field;
    // This dialog has no notes box, unlike the owners window, where notes is edited and saved.
    EXPECT_EQ(form.box(QStringLiteral("notes")), nullptr);
}
