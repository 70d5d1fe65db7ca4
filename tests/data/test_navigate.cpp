/*
 * Checks toggleDeleteMark against a one-field table in a temporary folder, with a ScriptedPrompter
 * supplying the answers. Marking a record asks the delete question and marks it only on the 'O'
 * answer. Restoring asks nothing by default. A DeleteConfirmations pair can switch which direction
 * asks. An empty table returns false without showing any dialog.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "data/Unavigate.h"
#include "data/engine/Udbf.h"

#include <gtest/gtest.h>

class DeleteToggle : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf t;

    // Each test starts from a table holding one posted, unmarked record.
    void SetUp() override
    {
        t.SetDbfFileName(home.path().toStdString() + "/t.dbf");
        t.SetFieldDefs({{"NAME", 'C', 5, 0}});
        t.Open();
        t.Append();
        t.SetString("NAME", "a");
        t.Post();
    }
};

TEST_F(DeleteToggle, AsksBeforeMarkingAndRestoresWithoutAsking)
{
    // The 'C' answer refuses the first attempt, so the record stays unmarked.
    prompter.answerMessage(QLatin1Char('C'));
    EXPECT_FALSE(toggleDeleteMark(t, prompter));
    EXPECT_FALSE(t.Deleted());
    prompter.answerMessage(QLatin1Char('O'));
    EXPECT_TRUE(toggleDeleteMark(t, prompter));
    EXPECT_TRUE(t.Deleted());
    // Two asks: one for the refused attempt and one for the accepted attempt.
    EXPECT_EQ(prompter.count(kDeleteRecordQuestion), 2);
    EXPECT_EQ(prompter.shown().back().buttons, QStringLiteral("OK Cancel"));

    // No answer is queued here, so the restore can only succeed because it shows no question.
    EXPECT_TRUE(toggleDeleteMark(t, prompter));
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(prompter.count(kRestoreRecordQuestion), 0);
}

TEST_F(DeleteToggle, ConfirmationsCanBeSwitched)
{
    // The first value governs the delete question and the second the restore question: marking
    // succeeds with nothing queued, and only the restore text is recorded.
    const DeleteConfirmations restoreAsks{false, true};
    EXPECT_TRUE(toggleDeleteMark(t, prompter, restoreAsks));
    EXPECT_TRUE(t.Deleted());
    prompter.answerMessage(QLatin1Char('C'));
    EXPECT_FALSE(toggleDeleteMark(t, prompter, restoreAsks));
    EXPECT_TRUE(t.Deleted());
    EXPECT_EQ(prompter.texts(), QStringList{kRestoreRecordQuestion});
}

TEST(DeleteToggleEmpty, NothingToToggleInAnEmptyTable)
{
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf t;
    t.SetDbfFileName(home.path().toStdString() + "/e.dbf");
    t.SetFieldDefs({{"NAME", 'C', 5, 0}});
    t.Open();
    // With no record to act on, the call returns false before any dialog is shown.
    EXPECT_FALSE(toggleDeleteMark(t, prompter));
    EXPECT_TRUE(prompter.shown().empty());
}
