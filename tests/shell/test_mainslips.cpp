// Reports › "Print Exhibitor Confirmation Slips" and "Confirmations To Files (PDF + Mail Merge)...":
// the checks before them, the slips window over the main window's entries, and the files.

#include "ShowFixture.h"
#include "comms/Uexhslips.h"
#include "shell/Umain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests look up both Reports commands by these exact captions.
const QString kSlips = QStringLiteral("Print Exhibitor Confirmation Slips");
const QString kToFiles = QStringLiteral("Confirmations To Files (PDF + Mail Merge)...");

class MainFormSlips : public ::testing::Test {
protected:
    // Each test starts with the five-entry show opened through File Open, then empties the
    // prompter so that only prompts raised by the command under test are seen.
    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        f.prompter.clear();
        // Modal windows never block. The runner records each window's object name. For the slips
        // window it also saves the entries' current tag and picks the Dog choice. It then returns
        // Rejected, as if the user closed the window.
        form->setModalRunner([this](QDialog& dialog) {
            opened << dialog.objectName();
            if (auto* slips = dynamic_cast<TExhSlipsForm*>(&dialog)) {
                // The window orders the entries its own way while it is open.
                tagWhileOpen = f.dm.TzDbf1.CurrentTag();
                slips->choose(SlipChoice::Which::Dog);
            }
            return int(QDialog::Rejected);
        });
    }

    // Both confirmation commands refuse to open anything until a secretary is stored, so tests
    // that need their windows call this first.
    void setSecretary()
    {
        GenDefs::Secretary s;
        s.name = QStringLiteral("Pat Sec");
        ASSERT_TRUE(f.dm.settings().setSecretary(s));
    }

    ShowFixture f{fiveEntries()};
    std::unique_ptr<TMainForm> form;
    QStringList opened;
    std::string tagWhileOpen;
};

}  // namespace

// Checks that the files command is the action immediately after the slips command in the Reports
// menu.
TEST_F(MainFormSlips, TheFilesCommandSitsRightAfterTheSlips)
{
    const QList<QAction*> reports = form->menu(QStringLiteral("&Reports"))->actions();
    const auto slips = std::find(reports.begin(), reports.end(), form->command(kSlips));
    ASSERT_NE(slips, reports.end());
    ASSERT_NE(slips + 1, reports.end());
    EXPECT_EQ(*(slips + 1), form->command(kToFiles));
    EXPECT_EQ(form->command(kSlips)->statusTip(), QStringLiteral("3 Slips per page for Window Envelopes"));
}

// While no secretary is set, each command shows only the one reminder prompt and opens no window.
TEST_F(MainFormSlips, NeitherOpensBeforeTheSecretaryIsKnown)
{
    for (const QString& caption : {kSlips, kToFiles}) {
        SCOPED_TRACE(caption.toStdString());
        f.prompter.clear();
        form->command(caption)->trigger();
        EXPECT_EQ(f.prompter.texts(),
                  QStringList{QStringLiteral("You need to Enter the Secretary Info;under TOOLS\\DEFAULTS first")});
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(MainFormSlips, TheSlipsWindowOpensAndTheEntriesComeBackInTheirOrder)
{
    setSecretary();
    // "Team #" puts the main window's entries in ARMBAND order. Seeing NAME inside the window and
    // ARMBAND again afterwards shows that the window changes the order and then restores it.
    form->command(QStringLiteral("Team #"))->trigger();
    ASSERT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    form->command(kSlips)->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TExhSlipsForm")});
    EXPECT_EQ(tagWhileOpen, "NAME");
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND") << "closing gives the main window its order back";
    EXPECT_TRUE(f.prompter.texts().isEmpty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

// With one folder answer queued, exactly two prompts appear: the folder question and a notice
// listing entries that have no e-mail address. The chosen folder then holds mailmerge.csv and at
// least one PDF.
TEST_F(MainFormSlips, TheFilesCommandWritesIntoTheChosenFolderAndTellsWhomToPost)
{
    setSecretary();
    QTemporaryDir dir;
    f.prompter.answerFolder(dir.path());
    form->command(kToFiles)->trigger();
    EXPECT_TRUE(f.prompter.allAnswersUsed());
    ASSERT_EQ(f.prompter.shown().size(), 2u);
    EXPECT_EQ(f.prompter.shown()[0].kind, ScriptedPrompter::Kind::Folder);
    EXPECT_TRUE(f.prompter.shown()[1].text.contains(QStringLiteral("No e-mail address (mail these by post):")))
        << f.prompter.shown()[1].text.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("mailmerge.csv"))));
    EXPECT_GT(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 0);
}
