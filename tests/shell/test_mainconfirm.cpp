// View › "View Entry Confirmation for Current Dog": the checks before it opens, and the window on
// the entry that is current in the main window.

#include "ShowFixture.h"
#include "paperwork/list/Ulistform.h"
#include "shell/Umain.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Every test looks the View command up by this caption through form->command and triggers it, so
// the caption must match the menu text exactly.
const QString kCommand = QStringLiteral("View Entry Confirmation for Current Dog");

// Each test gets a show built from a plan, a main window that opened that show itself, and a modal
// runner that records every dialog instead of showing it.
class MainFormConfirmation : public ::testing::Test {
protected:
    // The no-entries subclass passes its own plan through here; gtest builds fixtures with no
    // arguments, so a plan can only arrive by way of a subclass.
    explicit MainFormConfirmation(const ShowPlan& plan = fiveEntries()) : f(plan) {}

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        // The fixture's show is closed and then opened again through FileOpen, answered with its
        // file, so the window goes through the same path as File › Open.
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        // Messages from opening are dropped, so each test sees only what its own command says.
        f.prompter.clear();
        // The runner records "objectName:windowTitle", builds a list form's text and looks for its
        // SendEmail button, then returns Rejected so nothing is kept.
        form->setModalRunner([this](QDialog& dialog) {
            opened << dialog.objectName() + QLatin1Char(':') + dialog.windowTitle();
            if (auto* list = dynamic_cast<TListForm*>(&dialog)) {
                list->build();
                text = list->textArea()->toPlainText();
                sendButton = list->findChild<QPushButton*>(QStringLiteral("SendEmail")) != nullptr;
            }
            return int(QDialog::Rejected);
        });
    }

    void setSecretary()
    {
        // The confirmation command refuses to open until secretary info is stored, so most tests
        // call this first.
        ASSERT_TRUE(f.dm.settings().setSecretary({QStringLiteral("Pat Sec"), QStringLiteral("1 Main St"),
                                                  QStringLiteral("Troy"), QStringLiteral("NY"), QStringLiteral("12180"),
                                                  QStringLiteral("555-1234"), QStringLiteral("pat@club.org")}));
    }

    ShowFixture f;
    std::unique_ptr<TMainForm> form;
    QStringList opened;
    QString text;
    bool sendButton = false;
};

// Scans by physical record number, not index order; returns 0 when no entry has that last name,
// which callers assert against.
int recordOf(const dbf::TTzDbf& entries, const QString& last)
{
    for (int rec = 1; rec <= entries.RecordCount(); ++rec)
        if (QString::fromStdString(entries.Peek(entries.FieldNo("last"), rec)).trimmed() == last)
            return rec;
    return 0;
}

}  // namespace

TEST_F(MainFormConfirmation, OpensOnTheCurrentEntryAndLeavesItCurrent)
{
    setSecretary();
    const int jones = recordOf(f.dm.TzDbf1, QStringLiteral("Jones"));
    ASSERT_GT(jones, 0);
    ASSERT_TRUE(f.dm.TzDbf1.Go(jones));
    form->command(kCommand)->trigger();

    EXPECT_EQ(opened, QStringList{QStringLiteral("TViewSlipsForm:View Exhibitor Confirmation for Current Dog")});
    EXPECT_TRUE(sendButton);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Entry Confirmation - Rally Club of Troy\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Owner:  Ann Jones")));
    EXPECT_TRUE(text.contains(QStringLiteral("Reg #:  R-09-12345")));
    EXPECT_TRUE(f.prompter.texts().isEmpty());
    // The entry made current before the command is still current after the window closes.
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), jones);
}

TEST_F(MainFormConfirmation, TheDefaultsAreCheckedFirst)
{
    // No secretary: told, and nothing opens.
    form->command(kCommand)->trigger();
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("You need to Enter the Secretary Info;under TOOLS\\DEFAULTS first")});
    EXPECT_TRUE(opened.isEmpty());

    // No club name: told, and the confirmation opens all the same.
    f.prompter.clear();
    setSecretary();
    // A club name of "Unknown" counts as missing, but it only warns: the text then uses it as the
    // club name.
    ASSERT_TRUE(f.dm.settings().setClubName(QStringLiteral("Unknown")));
    form->command(kCommand)->trigger();
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS;meanwhile using UNKNOWN")});
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Entry Confirmation - Unknown\n")));
}

namespace {

ShowPlan noEntries()
{
    ShowPlan plan;
    plan.entries.clear();
    return plan;
}

// Same setup as the base fixture, but on a show with no entries.
class MainFormConfirmationNoEntries : public MainFormConfirmation {
protected:
    MainFormConfirmationNoEntries() : MainFormConfirmation(noEntries()) {}
};

}  // namespace

TEST_F(MainFormConfirmationNoEntries, AShowWithoutEntriesHasNoConfirmation)
{
    setSecretary();
    form->command(kCommand)->trigger();
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("There are no Entries!\r\nAborting")});
    EXPECT_TRUE(opened.isEmpty());
}
