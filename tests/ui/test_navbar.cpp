/*
 * Tests TDbNavigator, which drives a TDataSource attached to the dog table; the true third
 * argument adds a Delete button. The enabled helper renders the five buttons as a string such as
 * "--NLD". The tests follow enabling at the table's ends, through record moves, editing, an empty
 * table and a closed table. They also check the beforeMove veto, tooltips, the optional Delete
 * button, and delete/restore with confirmations answered by the scripted prompter.
 */
#include "UiTable.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Unavbar.h"

#include <QSignalSpy>
#include <QToolButton>

#include <memory>

using Button = TDbNavigator::Button;

class Navigator : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf table;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<TDbNavigator> nav;

    void SetUp() override
    {
        makeDogTable(table, home.path());
        source = std::make_unique<TDataSource>(table);
        // The source is attached before the navigator is built on it.
        source->attach();
        nav = std::make_unique<TDbNavigator>(*source, prompter, true);
    }

    // "FPNLD": which of First, Prior, Next, Last, Delete are enabled, "-" for the others.
    std::string enabled() const
    {
        // The Button values 0 to 4 run First, Prior, Next, Last, Delete, matching the letters.
        std::string s;
        const char letters[] = "FPNLD";
        for (int i = 0; i < 5; ++i)
            s += nav->button(static_cast<Button>(i))->isEnabled() ? letters[i] : '-';
        return s;
    }
};

TEST_F(Navigator, ButtonsFollowTheEndsOfTheTable)
{
    QSignalSpy moved(nav.get(), &TDbNavigator::moved);
    // On the first record, First and Prior are disabled.
    EXPECT_EQ(enabled(), "--NLD");  // on the first record
    nav->button(Button::Next)->click();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(enabled(), "FPNLD");
    nav->button(Button::Last)->click();
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(enabled(), "FP--D");
    nav->button(Button::Prior)->click();
    EXPECT_EQ(table.RecNo(), 2);
    nav->button(Button::First)->click();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(enabled(), "--NLD");
    // Each of the four clicks emitted moved once.
    EXPECT_EQ(moved.count(), 4);

    // Moves by code are followed too; Next from the last record only reaches the end.
    table.Go(3);
    // The navigator follows a move made in code. Last stays enabled on record 3 until the end has
    // been reached.
    EXPECT_EQ(enabled(), "FPNLD");
    nav->next();
    EXPECT_EQ(table.RecNo(), 3);
    // Next from the last record sets the end without changing RecNo, and only then are Next and
    // Last disabled.
    EXPECT_EQ(enabled(), "FP--D");

    // Editing: moves stay (they post), Delete does not.
    table.Edit();
    EXPECT_EQ(enabled(), "FP---");
    nav->first();
    // Moving while editing posts the edit first, so the table is back in Browse.
    EXPECT_EQ(table.state(), dbf::TTzDbf::State::Browse);

    table.Zap();
    table.First();
    // After a Zap or a Close, refresh is called so the buttons are worked out again; with no
    // records they are all disabled.
    source->refresh();
    EXPECT_EQ(enabled(), "-----");
    table.Close();
    source->refresh();
    EXPECT_EQ(enabled(), "-----");
}

TEST_F(Navigator, TooltipsAndOptionalDelete)
{
    const char* tips[] = {"First record", "Prior record", "Next record", "Last record", "Delete/restore record"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nav->button(static_cast<Button>(i))->toolTip(), QLatin1String(tips[i]));
    // Without the third argument there is no Delete button, and button() returns null for it.
    TDbNavigator plain(*source, prompter);
    EXPECT_EQ(plain.button(Button::Delete), nullptr);
    EXPECT_NE(plain.button(Button::Last), nullptr);
}

TEST_F(Navigator, BeforeMoveCanHoldTheTable)
{
    QSignalSpy moved(nav.get(), &TDbNavigator::moved);
    bool allow = false;
    // While the callback returns false, last() neither moves the table nor emits moved.
    nav->setBeforeMove([&] { return allow; });
    nav->last();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(moved.count(), 0);
    allow = true;
    nav->last();
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(Navigator, DeleteTogglesTheMarkAndControlsFollow)
{
    // A bound edit on NAME shows the record the navigator leaves the table on.
    auto* name = new TDbEdit(*source, QStringLiteral("NAME"), prompter, {}, nav.get());
    QSignalSpy toggled(nav.get(), &TDbNavigator::deleteToggled);
    QToolButton* del = nav->button(Button::Delete);

    // Answer 'C' leaves the record unmarked and 'O' marks it; both times the delete question was
    // asked.
    prompter.answerMessage(QLatin1Char('C'));
    del->click();
    EXPECT_FALSE(table.Deleted());
    prompter.answerMessage(QLatin1Char('O'));
    del->click();
    EXPECT_TRUE(table.Deleted());
    EXPECT_EQ(prompter.count(kDeleteRecordQuestion), 2);
    // Restoring does not ask unless told to.
    del->click();
    EXPECT_FALSE(table.Deleted());
    EXPECT_EQ(prompter.count(kRestoreRecordQuestion), 0);
    // Only the two changes of the mark emitted deleteToggled; the declined click did not.
    EXPECT_EQ(toggled.count(), 2);

    // From here, deleting is not asked and restoring is.
    nav->setConfirmations({false, true});
    del->click();
    EXPECT_TRUE(table.Deleted());
    prompter.answerMessage(QLatin1Char('C'));
    del->click();
    EXPECT_TRUE(table.Deleted());
    EXPECT_EQ(prompter.count(kRestoreRecordQuestion), 1);
    // Every queued answer was consumed, so no question went unasked.
    EXPECT_TRUE(prompter.allAnswersUsed());

    // With deleted records hidden (Rex is still marked), marking one moves on, and the bound
    // box shows where to.
    table.SetHideDeletedRecs(true);
    table.First();
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));
    nav->setConfirmations({false, false});
    // With hidden deletes, marking Ann (record 2) moves the table to record 3, and the bound box
    // shows Bo.
    del->click();
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(name->text(), QStringLiteral("Bo"));

    source->setReadOnly(true);
    // A read-only source disables Delete.
    EXPECT_FALSE(del->isEnabled());
}
