#include "ShowFixture.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "entry/Uentrypanel.h"
#include "entry/Ushwgrid.h"
#include "masters/Udogs.h"
#include "setup/Uaddarm.h"
#include "setup/Uassignjudge.h"
#include "shell/Umain.h"
#include "transfer/Ufromdisk.h"
#include "transfer/Utransfer.h"
#include "ui/Ubound.h"
#include "WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kNoHeight = QStringLiteral("You haven't chosen a Height!");

// The show of five entries, with the dogs of two of them in the dog master.
ShowPlan fiveEntriesWithDogs()
{
    ShowPlan plan = fiveEntries();
    DogSpec rex;
    rex.reg = QStringLiteral("R-01-00001");
    rex.dog = QStringLiteral("Zeus");
    DogSpec other;
    other.reg = QStringLiteral("R-09-12345");
    other.dog = QStringLiteral("Rex");
    plan.dogs = {other, rex};
    return plan;
}

}  // namespace

class MainFormSetup : public ::testing::Test {
protected:
    ShowFixture f{fiveEntriesWithDogs()};
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        f.prompter.clear();
    }

    // The captions of the windows the commands opened.
    QStringList opened;
    void recordWindows()
    {
        form->setModalRunner([this](QDialog& dialog) {
            opened << dialog.windowTitle();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(MainFormSetup, EachCommandOpensItsWindowForTheOpenShow)
{
    recordWindows();
    const struct {
        const char* caption;
        const char* window;
    } cases[] = {
        {"Dog Master", "Dog Master Database"},
        {"Judge Assignments", "Judge Assigments "},
        {"Specify Judge Assignments", "Judge Assigments "},
        {"Assign Team Numbers", "Add Armband Numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        opened.clear();
        QAction* command = form->command(QString::fromLatin1(c.caption));
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.window)});
        EXPECT_TRUE(form->showIsOpen());
    }
    EXPECT_EQ(f.prompter.texts(), QStringList());
}

// Writing the show to a disk or a file leaves it open where it was; reading one in closes the
// open show first, since its files may be replaced, and leaves it closed.
TEST_F(MainFormSetup, TheTransferCommandsOpenTheirWindows)
{
    recordWindows();
    f.dm.TzDbf1.SetOrderToTag("armband");
    const struct {
        const char* caption;
        const char* window;
    } writing[] = {{"To a Disk", "Transfer A Show To Disk"}, {"To a File…", "Transfer A Show To A File"}};
    for (const auto& c : writing) {
        SCOPED_TRACE(c.caption);
        opened.clear();
        form->command(QString::fromUtf8(c.caption))->trigger();
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.window)});
        EXPECT_TRUE(form->showIsOpen());
        EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    }
    opened.clear();
    form->command(QStringLiteral("From a File…"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Transfer A Show From A File")});
    EXPECT_FALSE(form->showIsOpen());
    opened.clear();
    form->command(QStringLiteral("From a Disk"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Transfer A Show From A Disk")});
    EXPECT_EQ(f.prompter.texts(), QStringList());
}

TEST_F(MainFormSetup, TheEntryImportOpensItsWindowAndUndoSaysWhenThereIsNothingToTakeBack)
{
    recordWindows();
    f.dm.TzDbf1.SetOrderToTag("armband");
    form->command(QStringLiteral("Import Entries (CSV)…"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Import Entries (CSV)")});
    EXPECT_TRUE(form->showIsOpen());
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    opened.clear();
    form->command(QStringLiteral("Undo Last Import"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("There is no import to take back in this show.")});
    EXPECT_TRUE(form->showIsOpen());
}

// A program folder with nothing of a secretary's in it offers the three ways on; the sample
// show is made in a folder of its own and opened by a program of its own.
TEST(MainFormFirstStart, AnEmptyFolderOffersTheSampleTheDefaultsAndANewShow)
{
    TempHome home;
    TempHome data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    TMainForm form(dm, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_FALSE(form.firstStartPanel()->isHidden());
    QStringList started;
    form.setProgramStarter([&started](const QString& program, const QStringList& arguments) {
        started << program << arguments;
        return true;
    });
    auto* sample = form.firstStartPanel()->findChild<QPushButton*>(QStringLiteral("Open the Sample Show"));
    ASSERT_NE(sample, nullptr);
    const QPoint centred = form.pos();
    QTest::mouseClick(sample, Qt::LeftButton);
    qunsetenv("XDG_DATA_HOME");
    const QString folder = data.path() + QStringLiteral("/quindle-demo");
    const QString show = findShowFile(Folders(folder), 1);
    ASSERT_FALSE(show.isEmpty());
    EXPECT_EQ(started, QStringList({QCoreApplication::applicationFilePath(), QStringLiteral("--home"), folder,
                                    QStringLiteral("--offset"), QStringLiteral("48"), show}));
    // The sample's window, placed by that offset, stands right of and below this one, on the screen.
    TMainForm second(dm, prompter);
    second.setScreenOffset(windowOffsetArgument(started));
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_EQ(second.x(), centred.x() + 48);
    EXPECT_GT(second.y(), centred.y());
    EXPECT_TRUE(second.screen()->availableGeometry().contains(second.frameGeometry()));
    second.close();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // The secretary's own folder is not touched.
    EXPECT_TRUE(findShowFile(dm.folders(), 1).isEmpty());
    EXPECT_FALSE(form.firstStartPanel()->isHidden());
    for (const char* other : {"Enter the Club and Secretary…", "Define a New Show…"})
        EXPECT_NE(form.firstStartPanel()->findChild<QPushButton*>(QString::fromUtf8(other)), nullptr) << other;
}

namespace {

// The sample show written to a RallyData folder and to a file by another computer an hour ago.
struct Carried {
    QTemporaryDir carrier;
    QString zip = carrier.filePath(QStringLiteral("show.zip"));

    Carried()
    {
        TempHome other;
        ScriptedPrompter quiet;
        DemoOptions options;
        options.entries = 5;
        const DemoResult demo = makeDemoFolder(other.path(), options, quiet);
        EXPECT_TRUE(demo.error.isEmpty());
        QDirIterator it(other.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                                                         QFileDevice::FileModificationTime));
        }
        Tdmod dm(other.path(), quiet);
        EXPECT_TRUE(dm.startUp());
        EXPECT_EQ(dm.openShowFile(demo.showFile), Tdmod::OpenShow::Opened);
        EXPECT_EQ(transfer::ShowTransfer(dm, quiet).toFolder(carrier.path()), transfer::Outcome::Done);
        EXPECT_EQ(transfer::ShowTransfer(dm, quiet).toArchive(zip), transfer::Outcome::Done);
    }
};

}  // namespace

// The first show brought in from a disk or a file, into a folder the program has just started
// in: no question about the empty tables made at the start, and the first-start page goes.
TEST(MainFormFirstStart, AShowBroughtInEndsTheFirstStartWithoutAQuestion)
{
    Carried carried;
    for (const bool disk : {true, false}) {
        SCOPED_TRACE(disk ? "From a Disk" : "From a File…");
        TempHome home;
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        TMainForm form(dm, prompter);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_FALSE(form.firstStartPanel()->isHidden());
        form.setModalRunner([&](QDialog& dialog) {
            auto* window = dynamic_cast<transfer::TFromDiskForm*>(&dialog);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(QDialog::Rejected);
            showActive(*window);
            QTest::mouseClick(window->driveBox()->box()->lineEdit(), Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), window->driveBox()->box());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            typeText(disk ? carried.carrier.path() : carried.zip);
            QTest::mouseClick(window->goButton(), Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), window->yesButton());
            typeKey(Qt::Key_Space);
            EXPECT_EQ(QApplication::focusWidget(), window->closeButton());
            typeKey(Qt::Key_Space);
            return window->result();
        });
        form.command(disk ? QStringLiteral("From a Disk") : QStringLiteral("From a File…"))->trigger();
        ASSERT_EQ(prompter.texts().size(), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompter.texts().front().startsWith(QStringLiteral("All Done!")));
        EXPECT_TRUE(form.firstStartPanel()->isHidden());
        EXPECT_FALSE(findShowFile(dm.folders(), 1).isEmpty());
    }
}

TEST_F(MainFormSetup, AFolderWithAShowShowsNoFirstStart)
{
    form->FileClose();
    EXPECT_TRUE(form->firstStartPanel()->isHidden());
}

TEST_F(MainFormSetup, WithNoShowTheDogMasterOpensAndTheShowCommandsAreOff)
{
    form->FileClose();
    recordWindows();
    EXPECT_FALSE(form->command(QStringLiteral("Judge Assignments"))->isEnabled());
    EXPECT_FALSE(form->menu(QStringLiteral("&Tasks"))->menuAction()->isEnabled());
    form->command(QStringLiteral("Dog Master"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Dog Master Database")});
}

TEST_F(MainFormSetup, TheDogMasterOpensOnTheEntrysDogAndIsLeftInRegistrationOrder)
{
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    entries.SetOrderToTag("");
    entries.Go(4);  // Jones, R-09-12345
    QString shownReg;
    form->setModalRunner([&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TDogForm*>(&dialog), nullptr);
        shownReg = QString::fromStdString(f.dm.Dogs.AsString("reg")).trimmed();
        f.dm.Dogs.SetOrderToTag("DOGNAME");
        return int(QDialog::Rejected);
    });
    form->command(QStringLiteral("Dog Master"))->trigger();
    EXPECT_EQ(shownReg, QStringLiteral("R-09-12345"));
    EXPECT_EQ(f.dm.Dogs.CurrentTag(), "REGNUM");
    EXPECT_FALSE(f.dm.Dogs.HideDeletedRecs());
    EXPECT_EQ(entries.RecNo(), 4);
}

TEST_F(MainFormSetup, AfterTeamNumbersTheEntriesAreInLastNameOrderFromTheFirstWithDeletesShown)
{
    form->command(QStringLiteral("Hide Deletes"))->trigger();
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    form->setModalRunner([&](QDialog&) {
        entries.SetOrderToTag("ARMBAND");
        entries.Last();
        return int(QDialog::Rejected);
    });
    form->command(QStringLiteral("Assign Team Numbers"))->trigger();
    EXPECT_EQ(entries.CurrentTag(), "NAME");
    EXPECT_FALSE(entries.HideDeletedRecs());
    EXPECT_EQ(form->command(QStringLiteral("Hide Deletes"))->text(), QStringLiteral("Hide Deletes"));
    EXPECT_TRUE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Last Name"));
    EXPECT_EQ(QString::fromStdString(entries.AsString("last")).trimmed(), QStringLiteral("Adams"));
}

// An entry whose save is refused stays being edited, and no command that could move the entry
// table (and so post the half-made entry) runs: every command of the menus but the small tools,
// the help and Exit.
TEST_F(MainFormSetup, ARefusedSaveStopsEveryCommandThatCouldMoveTheEntries)
{
    recordWindows();
    const QStringList leaveEntriesAlone = {QStringLiteral("Calendar"),      QStringLiteral("Calculator"),
                                           QStringLiteral("&About..."),     QStringLiteral("Start A Show"),
                                           QStringLiteral("Add Owner Names"), QStringLiteral("Transfer Between Machines"),
                                           QStringLiteral("Transfer To A New Secretary"),
                                           QStringLiteral("Version History"), QStringLiteral("E&xit")};
    QList<QAction*> commands;
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                collect(a->menu()->actions());
            else if (!a->isSeparator() && !leaveEntriesAlone.contains(a->text()))
                commands << a;
        }
    };
    collect(form->menuBar()->actions());
    ASSERT_GT(commands.size(), 40);
    for (QAction* command : commands) {
        SCOPED_TRACE(command->text().toStdString());
        opened.clear();
        f.prompter.clear();
        form->button(QStringLiteral("&Edit"))->click();
        form->panel()->ClearHeightsClick();
        command->trigger();
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(f.prompter.count(kNoHeight), 1);
        EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Edit);
        EXPECT_TRUE(form->showIsOpen());
        form->button(QStringLiteral("&Cancel"))->click();
    }
}

// Exit while an entry is being typed asks first: Save by the panel's rules, Discard, or stay.
TEST_F(MainFormSetup, ExitDuringAnEditAsksWhatBecomesOfTheEntry)
{
    const QString question = QStringLiteral("Save the entry being edited?");
    const struct {
        const char* name;
        QChar answer;
        bool refusedSave;
        bool closes;
        const char* notesStored;
    } cases[] = {
        {"saved", QLatin1Char('S'), false, true, "Moved to ring 2"},
        {"save refused", QLatin1Char('S'), true, false, ""},
        {"discarded", QLatin1Char('D'), false, true, ""},
        {"cancelled", QLatin1Char('C'), false, false, ""},
    };
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.prompter.clear();
        entries.SetOrderToTag("");
        entries.Go(2);  // Adams, in Level 2: a height is needed
        form->button(QStringLiteral("&Edit"))->click();
        entries.SetString("notes", "Moved to ring 2");
        if (c.refusedSave)
            form->panel()->ClearHeightsClick();
        f.prompter.answerMessage(c.answer);
        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(f.prompter.count(question), 1);
        EXPECT_EQ(entries.state() == dbf::TTzDbf::State::Browse, c.closes);
        EXPECT_EQ(QString::fromStdString(entries.Peek(entries.FieldNo("notes"), 2)).trimmed(),
                  QString::fromLatin1(c.notesStored));
        if (!c.closes)
            form->button(QStringLiteral("&Cancel"))->click();
        entries.Go(2);
        entries.Edit();
        entries.SetString("notes", "");
        entries.Post();
    }
    // Browsing, Exit asks nothing.
    f.prompter.clear();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(f.prompter.shown().empty());
}

// With Enter as Tab, Enter from KSRV # through every control of the window passes each one,
// buttons too: nothing is pressed on the way (Cancel, "Clear Jmp Hts"), and the entry is as it
// was when saved.
TEST_F(MainFormSetup, EnterFromKsrvThroughEveryControlKeepsTheEntry)
{
    ASSERT_TRUE(f.dm.settings().setKeyboard(true, true, true));
    // The entry's breed is a known one: leaving the breed box asks nothing.
    f.dm.Breeds.Append();
    f.dm.Breeds.SetString("breed_name", "Border Collie");
    f.dm.Breeds.Post();
    form.reset();
    f.dm.closeShow();
    form = std::make_unique<TMainForm>(f.dm, f.prompter);
    f.prompter.answerOpenFile(f.showFile());
    form->FileOpen();
    ASSERT_TRUE(form->showIsOpen());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    entries.SetOrderToTag("");
    entries.Go(2);  // Adams, Level 2, height 16
    form->panel()->showEntry();
    const auto stored = [&entries] {
        std::string record;
        for (int field = 1; field <= entries.FieldCount(); ++field)
            record += entries.Peek(field, 2) + "|";
        return record;
    };
    const std::string before = stored();
    const int height = form->panel()->heightChoice();
    ASSERT_EQ(height, 16);
    f.prompter.clear();

    // Entering the owner's name boxes shows the owner; it is closed unchanged.
    int ownerShown = 0;
    form->setModalRunner([&ownerShown](QDialog&) {
        ++ownerShown;
        return int(QDialog::Rejected);
    });
    form->button(QStringLiteral("&Edit"))->click();
    form->panel()->edit(QStringLiteral("reg"))->setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 150; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "after " << i << " presses";
        QTest::keyClick(focused, Qt::Key_Return);
        ASSERT_EQ(entries.state(), dbf::TTzDbf::State::Edit) << "after " << i + 1 << " presses, on "
                                                            << focused->objectName().toStdString();
    }
    EXPECT_EQ(form->panel()->heightChoice(), height);
    EXPECT_EQ(f.prompter.texts(), QStringList());
    EXPECT_GT(ownerShown, 0);
    form->button(QStringLiteral("&Save"))->click();
    EXPECT_EQ(entries.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(stored(), before);
}

// Under "PageDown Key same as Save" Esc cancels the entry being added or edited; when
// something was typed into it, Esc first asks "Discard this entry?": No, the default, keeps
// the entry and the focus where it was, Yes cancels. With nothing typed, or all of it taken
// back, Esc cancels without a question; the Cancel button never asks.
TEST_F(MainFormSetup, EscAsksBeforeItThrowsAwayWhatWasTyped)
{
    const QString discard = QStringLiteral("Discard this entry?");
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TEntryPanel* panel = form->panel();
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    const int stored = entries.RecordCount();
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto type = [](const char* keys) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
    };
    const auto begin = [this, &press](const char* caption) {
        form->button(QString::fromLatin1(caption))->setFocus();
        QApplication::processEvents();
        press(Qt::Key_Space);
    };
    const auto state = [&entries] { return entries.state(); };
    using State = dbf::TTzDbf::State;

    // A new entry with its registration number typed, Esc pressed in the breed box.
    begin("&Add");
    ASSERT_EQ(state(), State::Insert);
    ASSERT_EQ(QApplication::focusWidget(), panel->edit(QStringLiteral("reg")));
    type("0100777");
    const auto inBreed = [panel] {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == panel->breedBox() || panel->breedBox()->isAncestorOf(focused));
    };
    for (int tabs = 0; tabs < 12 && !inBreed(); ++tabs)
        press(Qt::Key_Tab);
    ASSERT_TRUE(inBreed());
    QWidget* breed = QApplication::focusWidget();
    f.prompter.answerMessage(QLatin1Char('N'));
    press(Qt::Key_Escape);
    ASSERT_EQ(f.prompter.count(discard), 1);
    const ScriptedPrompter::Shown& asked = f.prompter.shown().back();
    EXPECT_EQ(asked.text, discard);
    EXPECT_EQ(asked.buttons, QStringLiteral("Yes No"));
    EXPECT_EQ(asked.mark, Prompter::Mark::Question);
    EXPECT_EQ(asked.defaultLetter, QLatin1Char('N'));
    EXPECT_EQ(state(), State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), breed);
    EXPECT_EQ(panel->edit(QStringLiteral("reg"))->text(), QStringLiteral("R-01-00777"));

    f.prompter.answerMessage(QLatin1Char('Y'));
    press(Qt::Key_Escape);
    EXPECT_EQ(f.prompter.count(discard), 2);
    EXPECT_EQ(state(), State::Browse);
    EXPECT_EQ(entries.RecordCount(), stored);

    // Nothing typed: an add and an edit go at Esc without a question.
    for (const char* caption : {"&Add", "&Edit"}) {
        SCOPED_TRACE(caption);
        begin(caption);
        ASSERT_NE(state(), State::Browse);
        press(Qt::Key_Escape);
        EXPECT_EQ(state(), State::Browse);
        EXPECT_EQ(QApplication::focusWidget(), form->button(QString::fromLatin1(caption)));
    }
    EXPECT_EQ(f.prompter.count(discard), 2);

    // A title typed into an edit is asked about; typed back out, it is not.
    begin("&Edit");
    ASSERT_EQ(QApplication::focusWidget(), panel->edit(QStringLiteral("titles_pre")));
    type("CH");
    f.prompter.answerMessage(QLatin1Char('N'));
    press(Qt::Key_Escape);
    EXPECT_EQ(f.prompter.count(discard), 3);
    EXPECT_EQ(state(), State::Edit);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    press(Qt::Key_Escape);
    EXPECT_EQ(f.prompter.count(discard), 3);
    EXPECT_EQ(state(), State::Browse);

    // The Cancel button asks nothing.
    begin("&Add");
    type("0100777");
    form->button(QStringLiteral("&Cancel"))->setFocus();
    QApplication::processEvents();
    press(Qt::Key_Space);
    EXPECT_EQ(state(), State::Browse);
    EXPECT_EQ(entries.RecordCount(), stored);
    EXPECT_EQ(f.prompter.count(discard), 3);
    EXPECT_EQ(f.prompter.texts().size(), 3) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

// With "PageDown Key same as Save" off, Esc leaves the entry being typed alone.
TEST_F(MainFormSetup, EscWithoutThePageDownPreferenceKeepsTheEntry)
{
    ASSERT_TRUE(f.dm.settings().setKeyboard(true, false, true));
    form.reset();
    f.dm.closeShow();
    form = std::make_unique<TMainForm>(f.dm, f.prompter);
    f.prompter.answerOpenFile(f.showFile());
    form->FileOpen();
    ASSERT_TRUE(form->showIsOpen());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    f.prompter.clear();
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        form->button(QStringLiteral("&Add"))->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QWidget* reg = QApplication::focusWidget();
        ASSERT_EQ(reg, form->panel()->edit(QStringLiteral("reg")));
        if (typed)
            QTest::keyClicks(reg, QStringLiteral("0100777"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Insert);
        EXPECT_EQ(QApplication::focusWidget(), reg);
        EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
        form->button(QStringLiteral("&Cancel"))->click();
    }
}

// The jump height typed in the main window, where PgDn saves: after "You haven't chosen a
// Height!" the focus is on the heights; Left and Right pick one as the focus moves; Up and
// Down move on to the next and the prior control, as from any control, leaving the choice;
// PgDn saves what was picked.
TEST_F(MainFormSetup, AMissingHeightIsPickedWithTheArrowsAndSavedWithPageDown)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TEntryPanel* panel = form->panel();
    dbf::TTzDbf& entries = f.dm.TzDbf1;
    entries.SetOrderToTag("");
    entries.Go(2);  // Adams, Level 2, height 16
    panel->showEntry();
    form->button(QStringLiteral("&Edit"))->click();
    panel->ClearHeightsClick();
    QApplication::processEvents();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(f.prompter.count(kNoHeight), 1);
    ASSERT_EQ(QApplication::focusWidget(), panel->heightButton(4));
    EXPECT_EQ(panel->heightChoice(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(panel->heightChoice(), 12);
    EXPECT_EQ(QApplication::focusWidget(), panel->heightButton(12));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(panel->heightChoice(), 8);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(qobject_cast<QRadioButton*>(next), nullptr) << "Up leaves the group";
    EXPECT_EQ(panel->heightChoice(), 8);
    QTest::keyClick(next, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), panel->heightButton(8)) << "Down comes back to the choice";
    EXPECT_EQ(panel->heightChoice(), 8);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(entries.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(QString::fromStdString(entries.Peek(entries.FieldNo("jmp_ht"), 2)), QStringLiteral(" 8"));
    EXPECT_EQ(f.prompter.count(kNoHeight), 1);
}
