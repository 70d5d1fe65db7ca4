/*
 * Checks the Export Results (CSV) command of the Reports menu and the titles listing that follows
 * it. SetUp opens the five-entry show, opens its results table, loads entries for classes L1R1 and
 * J1R1, then closes the table so the command must open and close it itself. It also creates an
 * exports folder and makes it the last save folder, which the save dialog is expected to offer.
 * Tests queue save-file answers on the scripted prompter and check the request it received, the
 * message text, the files written and the menu order.
 */
#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "data/Usettings.h"
#include "paperwork/list/Ulistform.h"
#include "scoring/Uresults.h"
#include "shell/Umain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

// Reports > Export Results (CSV)...: the save dialog, the two files, what the secretary is told.
class MainFormResultsExport : public ::testing::Test {
protected:
    ShowFixture f{fiveEntries()};
    std::unique_ptr<TMainForm> form;
    QString folder;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        f.dm.openResults(showNumberText(1));
        // Loads class entries for two classes of show 1; the export later reports 2 results.
        scoring::loadClassEntries(f.dm, 1, QStringLiteral("L1R1"));
        scoring::loadClassEntries(f.dm, 1, QStringLiteral("J1R1"));
        // Closed here so that the export's own open and close can be checked at the end of a test.
        f.dm.Results.Close();
        folder = QDir(f.home.path()).filePath(QStringLiteral("exports"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The export's save dialog should start in this folder, checked through lastFileRequest
        // below.
        ASSERT_TRUE(f.dm.settings().setLastSaveFolder(folder));
        f.prompter.clear();
    }

    // Looks the command up by its caption each time it is needed.
    QAction* exportCommand() const { return form->command(QStringLiteral("Export Results (CSV)...")); }
};

TEST_F(MainFormResultsExport, SitsRightAfterThePostingOfPlacements)
{
    ASSERT_NE(exportCommand(), nullptr);
    const QList<QAction*> reports = form->menu(QStringLiteral("&Reports"))->actions();
    const auto posting = std::find(reports.begin(), reports.end(),
                                   form->command(QStringLiteral("Print Posting Results Of Placements")));
    ASSERT_NE(posting, reports.end());
    // Guards the dereference below: the export must follow the posting command directly in the
    // Reports menu.
    ASSERT_NE(posting + 1, reports.end());
    EXPECT_EQ(*(posting + 1), exportCommand());
}

TEST_F(MainFormResultsExport, WritesTheResultsAndTheSummaryBesideThemAndTellsBothPaths)
{
    const QString path = QDir(folder).filePath(QStringLiteral("trial.csv"));
    const QString summary = QDir(folder).filePath(QStringLiteral("trial-summary.csv"));
    // The queued answer stands for the path the user picks in the save dialog.
    f.prompter.answerSaveFile(path);
    exportCommand()->trigger();

    EXPECT_EQ(f.prompter.lastFileRequest().folder, folder);
    EXPECT_EQ(f.prompter.lastFileRequest().defaultExtension, "csv");
    // The proposed name carries the show number padded to five digits.
    EXPECT_EQ(f.prompter.lastFileRequest().proposedName, "Show-00001-results.csv");
    // The message separates lines with CRLF and names both written paths; the summary goes beside
    // the results file with "-summary" added to the name.
    EXPECT_EQ(f.prompter.count(QStringLiteral("2 results saved as\r\n%1\r\n\r\nThe summary by class saved as\r\n%2")
                                   .arg(path, summary)),
              1)
        << f.prompter.texts().join(QStringLiteral(" | ")).toStdString();
    QFile results(path);
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    // Both files end their lines with CRLF; each is expected to have three.
    EXPECT_EQ(results.readAll().count("\r\n"), 3);
    QFile counts(summary);
    ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
    EXPECT_EQ(counts.readAll().count("\r\n"), 3);
    EXPECT_FALSE(f.dm.Results.Active());
    // Every queued answer must have been taken, so no prompt was skipped.
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST_F(MainFormResultsExport, CancelWritesNothingAndAFailureIsShown)
{
    // nullopt stands for a cancelled save dialog: only that dialog is shown and nothing is
    // written.
    f.prompter.answerSaveFile(std::nullopt);
    exportCommand()->trigger();
    EXPECT_TRUE(f.prompter.shown().size() == 1 && f.prompter.shown()[0].kind == ScriptedPrompter::Kind::SaveFile);
    EXPECT_TRUE(QDir(folder).isEmpty());

    // A subfolder that does not exist makes the write fail; the folder stays empty afterwards.
    const QString nowhere = QDir(folder).filePath(QStringLiteral("missing/trial.csv"));
    f.prompter.answerSaveFile(nowhere);
    exportCommand()->trigger();
    EXPECT_EQ(f.prompter.count(QStringLiteral("The file %1 could not be written.").arg(nowhere)), 1);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Reports > Titles earned at this trial: the listing of the open show in its list window.
TEST_F(MainFormResultsExport, TitlesEarnedOpensItsListingAfterTheExport)
{
    const QList<QAction*> reports = form->menu(QStringLiteral("&Reports"))->actions();
    QAction* titles = form->command(QStringLiteral("Titles earned at this trial"));
    const auto exported = std::find(reports.begin(), reports.end(), exportCommand());
    ASSERT_NE(exported, reports.end());
    ASSERT_NE(exported + 1, reports.end());
    // The titles command must follow the export directly in the Reports menu.
    EXPECT_EQ(*(exported + 1), titles);

    QStringList shown;
    QString text;
    form->setModalRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* list = dynamic_cast<TListForm*>(&dialog)) {
            // build() fills the listing so its text can be read before the window closes.
            list->build();
            text = list->textArea()->toPlainText();
        }
        return int(QDialog::Accepted);
    });
    titles->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Titles earned at this trial")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Titles earned at this trial"))) << text.toStdString();
    // With no title earned on Day 1, that day's heading is followed by the "No titles earned this
    // day." line.
    EXPECT_TRUE(text.contains(QStringLiteral("Day 1 - Saturday, March 15th, 2008\nNo titles earned this day.")))
        << text.toStdString();
    EXPECT_TRUE(f.prompter.shown().empty());

    // Closing the show disables the whole Reports menu.
    form->FileClose();
    EXPECT_FALSE(form->menu(QStringLiteral("&Reports"))->menuAction()->isEnabled()) << "needs an open show";
}
