/*
 * Checks the main window while no show is open. It covers the window title, the order of the eight
 * menu titles, and that every command caption finds its action. It also checks which menus stay
 * disabled until a show opens and that a command with no window yet says so through the prompter.
 * The last checks are that Exit hides the window and that the window's size is read from the
 * settings and written back to them. The plainCaption checks show how mnemonic ampersands become
 * the text a user reads.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "entry/Umain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

// Members are built in declaration order, so home and prompter exist before form takes them.
// Moving form above them would hand it unbuilt objects.
class MainFormTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    TMainForm form{home.settings(), prompter};
};

TEST_F(MainFormTest, CaptionAndMenuBar)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quindle Trial Secretary"));
    QStringList titles;
    for (QAction* a : form.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Databases"), QStringLiteral("&Index"),
                                   QStringLiteral("&View"), QStringLiteral("&Reports"), QStringLiteral("&Tasks"),
                                   QStringLiteral("&Tools"), QStringLiteral("&Help")}));
}

TEST_F(MainFormTest, EveryCommandIsThereUnderItsCaption)
{
    // Captions are given as the menus hold them: a single "&" marks a mnemonic and "&&" is a
    // literal ampersand. "Show Dates " keeps its trailing blank.
    const char* captions[] = {
        "&New Show", "&Open Existing Show...", "Close Show", "Import Master Databases from Version 1x", "E&xit",
        "Mailing List", "Show Dates ", "Dog Master", "Owners", "Judges", "Judge Assignments", "Breeds",
        "Last Name", "KSRV #", "Team #", "Dog's Registered Name", "Call Name", "Input Order",
        "Level-Run-Food-Div Jump Heights/Ascending", "Level-Run-Food Jump Heights/Descending",
        "Level-Run-Div Jump Heights/Ascending", "Level-Run Jump Heights/Descending", "Jump Heights Only/Ascending",
        "View Entry Confirmation for Current Dog", "Grid Format", "Hide Deletes",
        "Class Counts (Summaries - with Divisions)", "Print Exhibitor Confirmation Slips", "Entry Address Labels",
        "Return Address Labels", "Team #'s", "Check-In Envelopes Labels", "Score Sheet Labels", "Booklet Format",
        "Full Page Format (can include Phone #'s)", "Preview Info and Send To File", "Gate Steward Sheets",
        "Score Reporting Sheet By Class", "Blank Score Report By Page", "Recap Cover Sheet By Class",
        "Blank Recap Cover Sheet", "Print Posting Results Of Placements",
        "List of Team #'s (with count) for Judging Schedule", "List of Confirmations Sent Via Email",
        "List of Owners && Email Addresses in Show", "Special Notes Listing", "Volunteer Workers List",
        "Entries On Wait List", "Breeds Entered Listing", "By Input Order (Record #)", "By Owner's Last Name",
        "Specify Judge Assignments", "Assign Team Numbers", "Input Actual Scores", "Pack/Remove Deletes",
        "Calendar", "Calculator", "Defaults (Options && Preferences)", "To a Disk", "From a Disk",
        "Start A Show", "Add Owner Names", "Transfer Between Machines", "Transfer To A New Secretary",
        "&About...", "Version History"};
    for (const char* caption : captions)
        EXPECT_NE(form.command(QString::fromUtf8(caption)), nullptr) << caption;
    // Each pair has to resolve to two different actions, so command() must not settle for a
    // caption that only shares part of the text.
    EXPECT_NE(form.command(QStringLiteral("Labels/Team #'s")), form.command(QStringLiteral("Team #")));
    EXPECT_NE(form.command(QStringLiteral("Jump Heights Only/Ascending")),
              form.command(QStringLiteral("Level-Run Jump Heights/Ascending")));
}

TEST_F(MainFormTest, ShowMenusAreDisabledWithNoShowOpen)
{
    // The four show-bound menus are disabled and the other four enabled. Inside an enabled menu a
    // show-bound command such as Judge Assignments is still disabled, while Dog Master is not.
    for (const char* title : {"&Index", "&View", "&Reports", "&Tasks"})
        EXPECT_FALSE(form.menu(QString::fromLatin1(title))->menuAction()->isEnabled()) << title;
    for (const char* title : {"&File", "&Databases", "&Tools", "&Help"})
        EXPECT_TRUE(form.menu(QString::fromLatin1(title))->menuAction()->isEnabled()) << title;
    EXPECT_FALSE(form.command(QStringLiteral("Judge Assignments"))->isEnabled());
    EXPECT_TRUE(form.command(QStringLiteral("Dog Master"))->isEnabled());
}

TEST_F(MainFormTest, CommandsWithoutTheirWindowSaySo)
{
    form.command(QStringLiteral("Defaults (Options && Preferences)"))->trigger();
    form.command(QStringLiteral("Mailing List"))->trigger();
    // The message quotes the caption with "&&" reduced to "&", and one prompt is given per command
    // triggered, in order.
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("\"Defaults (Options & Preferences)\" is not available yet."),
                                             QStringLiteral("\"Mailing List\" is not available yet.")}));
}

TEST_F(MainFormTest, ExitClosesTheWindow)
{
    form.show();
    // Exit is checked only after show(), because isVisible() would be false anyway on a window
    // never shown.
    form.command(QStringLiteral("E&xit"))->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST(MainFormPlace, StoredSizeIsUsedAndWrittenBack)
{
    TempHome home;
    ScriptedPrompter prompter;
    // Stored as {5, 6, 640, 960}, the form comes up 960 wide and 640 high.
    ASSERT_TRUE(home.settings().setWindowPosition(QStringLiteral("TMainForm"), {5, 6, 640, 960}));
    {
        TMainForm form(home.settings(), prompter);
        EXPECT_EQ(form.size(), QSize(960, 640));
        // The form is resized inside this block. The size read from the settings after it closes
        // shows the new size was written back when the form went away.
        form.resize(1000, 700);
    }
    const WindowPosition p = home.settings().windowPosition(QStringLiteral("TMainForm"));
    EXPECT_EQ(p.width, 1000);
    EXPECT_EQ(p.height, 700);
}

TEST(Captions, AmpersandsAsTheUserReadsThem)
{
    // "&x" loses its ampersand and "&&" becomes one "&". In "&&&Save" the first pair gives a
    // literal "&" and the third "&" marks S, leaving "&Save".
    EXPECT_EQ(plainCaption(QStringLiteral("E&xit")), QStringLiteral("Exit"));
    EXPECT_EQ(plainCaption(QStringLiteral("List of Owners && Email Addresses in Show")),
              QStringLiteral("List of Owners & Email Addresses in Show"));
    EXPECT_EQ(plainCaption(QStringLiteral("&&&Save")), QStringLiteral("&Save"));
}
