// Every window on a 1366×768 laptop screen (the window tests' screen): each opens with its
// frame on the screen and leaves room for a window manager's title bar.

#include "ShowFixture.h"
#include "shell/Umain.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a window manager adds above the frame the offscreen platform gives.
constexpr int kTitleBar = 30;

QRect screenRoom()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Empty when the window fits; otherwise what is wrong, naming the window. A window laid out by
// the program must also leave room for the title bar a window manager puts above it (a
// maximised one is framed by the window manager itself).
QString misfit(const QWidget& window, bool titleBar = true)
{
    const QRect frame = window.frameGeometry();
    const QRect room = screenRoom();
    QString what = window.windowTitle() + QStringLiteral(": ");
    if (!room.contains(frame))
        return what + QStringLiteral("frame %1,%2 %3×%4 runs off the screen").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    if (titleBar && !window.isMaximized() && frame.height() + kTitleBar > room.height())
        return what + QStringLiteral("%1 px high leaves no room for a title bar").arg(frame.height());
    return {};
}

ShowPlan twoDayShow()
{
    ShowPlan plan = fiveEntries();
    plan.days = 2;
    return plan;
}

}  // namespace

class ScreenFit : public ::testing::Test {
protected:
    ShowFixture f{twoDayShow()};
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        // The confirmation windows open only for a known secretary.
        GenDefs::Secretary secretary;
        secretary.name = QStringLiteral("Carol Whitaker");
        ASSERT_TRUE(f.dm.settings().setSecretary(secretary));
        form->show();
        QApplication::processEvents();
        f.prompter.clear();
    }
};

TEST_F(ScreenFit, TheMainWindowWithAShowOpenFitsTheScreen)
{
    EXPECT_EQ(misfit(*form).toStdString(), "");
    EXPECT_LE(form->minimumSizeHint().height() + kTitleBar, screenRoom().height());
}

TEST_F(ScreenFit, EveryWindowOfTheMenusOpensOnTheScreen)
{
    QStringList faults;
    QStringList seen;
    form->setModalRunner([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        seen << dialog.windowTitle();
        const QString fault = misfit(dialog);
        if (!fault.isEmpty())
            faults << fault;
        dialog.reject();
        return int(QDialog::Rejected);
    });
    const char* commands[] = {
        "Show Dates ", "Dog Master", "Owners", "Judges", "Judge Assignments", "Breeds", "Grid Format",
        "Team #'s", "Check-In Envelopes Labels", "Breeds Entered Listing", "Assign Team Numbers",
        "Class Counts (Summaries - with Divisions)", "Calendar", "Calculator", "&About...", "Version History",
        "Score Reporting Sheet By Class", "Blank Score Report By Page", "Gate Steward Sheets", "Score Sheet Labels",
        "Print Posting Results Of Placements", "Input Actual Scores", "Check-In at the Ring",
        "Recap Cover Sheet By Class", "Blank Recap Cover Sheet", "List of Team #'s (with count) for Judging Schedule",
        "By Owner's Last Name",
        "Booklet Format", "Full Page Format (can include Phone #'s)", "Preview Info and Send To File",
        "List of Confirmations Sent Via Email", "List of Owners && Email Addresses in Show", "Special Notes Listing",
        "Volunteer Workers List", "Entries On Wait List",
        "Print Exhibitor Confirmation Slips",
        "View Entry Confirmation for Current Dog",
        "Mailing List", "Entry Address Labels", "Return Address Labels",
        // Last: the defaults window closes the show.
        "Defaults (Options && Preferences)",
    };
    for (const char* caption : commands) {
        SCOPED_TRACE(caption);
        QAction* command = form->command(QString::fromUtf8(caption));
        ASSERT_NE(command, nullptr);
        const qsizetype before = seen.size();
        command->trigger();
        EXPECT_GT(seen.size(), before) << "no window opened";
    }
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
    // The main window is back on the screen, not minimised, after the owners window.
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
}

TEST_F(ScreenFit, TheMainWindowComesBackAsItWasAfterTheOwners)
{
    for (const Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized}) {
        SCOPED_TRACE(int(state));
        form->setWindowState(state);
        QApplication::processEvents();
        bool minimisedMeanwhile = false;
        form->setModalRunner([&](QDialog&) {
            minimisedMeanwhile = form->windowState() & Qt::WindowMinimized;
            return int(QDialog::Rejected);
        });
        form->command(QStringLiteral("Owners"))->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(minimisedMeanwhile);
        EXPECT_EQ(form->windowState() & ~Qt::WindowActive, state);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
}

TEST(WindowsOnScreen, AStoredPlaceOffTheScreenIsMovedBackOn)
{
    TempHome home;
    const GenDefs settings = home.settings();
    const struct {
        const char* what;
        WindowPosition stored;
    } cases[] = {
        {"right of the screen", {100, 3000, 400, 500}},
        {"above the screen", {-400, 100, 400, 500}},
        {"taller than the screen", {0, 0, 2000, 500}},
        {"on a second screen that is gone", {200, -1800, 400, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(settings.setWindowPosition(QStringLiteral("TDogForm"), c.stored));
        QDialog window;
        window.setWindowTitle(QString::fromLatin1(c.what));
        new WindowPositionKeeper(&window, settings, QStringLiteral("TDogForm"));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(misfit(window, false).toStdString(), "");
    }
}
