/*
 * Drives the Reports commands for verify listings, recap sheets, the judging schedule and posting
 * of placements from the main window of an open five-entry show. SetUp installs one runner for
 * every window: recap windows get a nested runner that hands their previews to runPreview, list
 * windows press their GetReport button and keep the text, and any other dialog is handed to
 * runPreview. titles records outer and preview windows in the order they open, and previews keeps
 * each preview's page model, so the tests compare both sequences after triggering commands.
 */
#include "ShowFixture.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/reports/Urecap.h"
#include "shell/Umain.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

// The recap, verify and judging-schedule commands of the Reports menu.
class MainFormPaperwork : public ::testing::Test {
protected:
    ShowFixture f{fiveEntries()};
    std::unique_ptr<TMainForm> form;
    // Titles of every window opened; a recap window and its preview both land here.
    QStringList titles;
    std::vector<PageModel> previews;
    QString scheduleText;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        f.prompter.clear();
        // The runner is set after the prompter is cleared; one test replaces it with its own
        // runner.
        form->setModalRunner([this](QDialog& dialog) {
            titles << dialog.windowTitle();
            if (auto* recap = dynamic_cast<TRecapForm1*>(&dialog)) {
                // Previews opened from inside a recap window go through runPreview rather than the
                // main form's runner.
                recap->setModalRunner([this](QDialog& d) { return runPreview(d); });
                // The first class is chosen so the recap preview has a class to show.
                recap->selectClass(0);
                recap->PreviewClick();
            } else if (auto* blank = dynamic_cast<TBlankRecapForm1*>(&dialog)) {
                blank->setModalRunner([this](QDialog& d) { return runPreview(d); });
                blank->PreviewClick();
            } else if (auto* list = dynamic_cast<TListForm*>(&dialog)) {
                // The schedule listing is produced only when its GetReport button is pressed; its
                // text is kept for the test.
                list->findChild<QPushButton*>(QStringLiteral("GetReport"))->click();
                scheduleText = list->textArea()->toPlainText();
            } else {
                // Verify commands open a preview straight from the main form, so those dialogs
                // arrive here.
                runPreview(dialog);
            }
            return int(QDialog::Accepted);
        });
    }

    // Records a dialog only when it is a preview window and always reports it accepted.
    int runPreview(QDialog& dialog)
    {
        if (auto* preview = dynamic_cast<TPreviewForm*>(&dialog)) {
            titles << dialog.windowTitle();
            previews.push_back(preview->model());
        }
        return int(QDialog::Accepted);
    }
};

TEST_F(MainFormPaperwork, VerifyPrintsInTheOrderChosenAndLeavesTheEntriesAsTheyWere)
{
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    // Two verify orders in turn; each preview's heading names the order it used.
    form->command(QStringLiteral("By Owner's Last Name"))->trigger();
    form->command(QStringLiteral("By Input Order (Record #)"))->trigger();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_NE(findText(previews[0].pages.at(0),
                       QStringLiteral("Verify Data Input of Entries - Sort Order is by Owner's Last Name")),
              nullptr);
    EXPECT_NE(findText(previews[1].pages.at(0), QStringLiteral("Verify Data Input of Entries - Sort Order is by Input Record #")),
              nullptr);
    // Whatever order a verify listing used, the table's Team # order and current record are as
    // they were before.
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
}

TEST_F(MainFormPaperwork, RecapAndScheduleOpenTheirWindows)
{
    form->command(QStringLiteral("Recap Cover Sheet By Class"))->trigger();
    form->command(QStringLiteral("Blank Recap Cover Sheet"))->trigger();
    form->command(QStringLiteral("List of Team #'s (with count) for Judging Schedule"))->trigger();
    // Five titles: each recap window is followed by its preview, and the schedule list window
    // comes last.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Trial Recap Sheet By Class"), QStringLiteral("Trial Recap Sheets"),
                                   QStringLiteral("Print a Blank Recap Sheet"), QStringLiteral("Trial Recap Sheets"),
                                   QStringLiteral("Judging Schedule Info")}));
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_NE(findText(previews[0].pages.at(0), QStringLiteral("Saturday, March 15th, 2008")), nullptr);
    // The blank recap carries no show date, unlike the recap by class.
    EXPECT_EQ(findText(previews[1].pages.at(0), QStringLiteral("Saturday, March 15th, 2008")), nullptr);
    EXPECT_TRUE(scheduleText.contains(QStringLiteral("Nos. "))) << scheduleText.toStdString();
    EXPECT_FALSE(f.dm.judgeMessageShown) << "the judge messages are armed again for the next window";
}

TEST_F(MainFormPaperwork, PostingHasTheResultsOpenWhileItsWindowIs)
{
    const QString results = f.dm.folders().catalogues() + QStringLiteral("cat00001/results.dbf");
    ASSERT_FALSE(QFile::exists(results)) << "no class of the show was ever scored";
    bool openMeanwhile = false;
    // Replaces the SetUp runner, which would otherwise drive the posting window as a preview.
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        // Records whether the results table is open while the posting window runs.
        openMeanwhile = f.dm.Results.Active();
        return int(QDialog::Rejected);
    });
    form->command(QStringLiteral("Print Posting Results Of Placements"))->trigger();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Print Placements for Posting")});
    EXPECT_TRUE(openMeanwhile);
    // The command creates the results file for the show's catalogue when it is missing.
    EXPECT_TRUE(QFile::exists(results)) << "made empty, so every score prints blank";
    EXPECT_FALSE(f.dm.Results.Active());
}
