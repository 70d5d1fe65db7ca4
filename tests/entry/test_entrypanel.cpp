/*
 * Drives the entry panel against a small show built by ShowFixture and checks, through the panel's
 * handlers and through real keystrokes, what it writes to the entry table, the dog master, the
 * owner master and the breed list. Each call to open builds a fresh show and attaches a data
 * source over the entry table. It then routes every modal dialog through a runner that counts runs
 * and lets the test answer the dialog. The scripted prompter records each message and hands out
 * answers queued before the step that asks. Tests call open, work the panel with its Add, Edit,
 * Save and Cancel style handlers, then read the tables back record by record. Looping tests reopen
 * per case and call TearDown themselves.
 */
#include "ShowFixture.h"
#include "entry/Uentrypanel.h"
#include "masters/Uowneredit.h"
#include "tools/Uhelpview.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QProcess>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure output for texts and lists of texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Items are joined with a bar, so a list of "a" and "b" prints as [a|b] in a failed expectation.
static void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace {

// Messages the tests count in the prompter; they are passed as they stand, so their leading spaces
// and semicolons are part of the text looked for.
const QString kEntryFound = QStringLiteral("  Found an entry for this dog!;;   What do you want to do?;");
const QString kGoingToExisting = QStringLiteral("Going to existing record....;;Click the EDIT button to make changes");
const QString kNoHeight = QStringLiteral("You haven't chosen a Height!");

// Reads the named field of the table's current record, so the result depends on where the table is
// positioned.
QString text(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field));
}

// Reads a field of a given 1-based record as stored, padding included; callers trim where the
// width doesn't matter, and a two-wide height of 8 reads back as " 8".
QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo));
}

// Record numbers of a table that hold this registration number.
int dogsWithReg(const dbf::TTzDbf& dogs, const QString& reg)
{
    // Returns a count, not record numbers: the tests expect 1 or 0 to show that a registration
    // number was renamed rather than copied.
    int n = 0;
    // Records are numbered from 1 through RecordCount inclusive; each stored reg is trimmed before
    // the exact comparison, so field padding never stops a match.
    for (int rec = 1; rec <= dogs.RecordCount(); ++rec)
        n += peek(dogs, "reg", rec).trimmed() == reg ? 1 : 0;
    return n;
}

// A dog master record of a fixed breed whose call name is the dog's name, tied to its owner by
// ownerId and also carrying the owner's first and last name.
DogSpec dog(const QString& reg, const QString& name, const QString& ownerId, const QString& first, const QString& last)
{
    DogSpec d;
    d.reg = reg;
    d.dog = name;
    d.breed = QStringLiteral("Border Collie");
    d.callname = name;
    d.ownerId = ownerId;
    d.first = first;
    d.last = last;
    return d;
}

// Starts from the fixture's entry with an empty first name and a fixed last name, then sets the
// reg and owner id that tie the entry to the dog and owner records.
EntrySpec entryOf(const QString& reg, const QString& ownerId, const QStringList& classes)
{
    EntrySpec e = entry(QString(), QStringLiteral("Smith"), classes);
    e.reg = reg;
    e.ownerId = ownerId;
    return e;
}

// The panel on an open show, as the main window shows it: the source attached, the pick lists
// loaded, the day pages laid out and the current entry shown.
class PanelTest : public ::testing::Test {
protected:
    // Owns the show's tables and the prompter; it is kept by TearDown, so a test can still read
    // the tables after the panel is gone.
    std::unique_ptr<ShowFixture> fx;
    // The source over the entry table; the panel follows its moves, so moving that table alone
    // refreshes the panel.
    std::unique_ptr<TDataSource> source;
    // Built over fx and source, so it must be destroyed before both of them.
    std::unique_ptr<TEntryPanel> panel;
    // Test hook run on each modal dialog before its result is read; left empty, the dialog's
    // result is returned untouched.
    std::function<void(QDialog&)> onModal;
    // Counts every dialog the panel runs, whether or not onModal is set.
    int modalRuns = 0;
    // Captions the panel asked to focus, in order, such as "&Add" after a save.
    QStringList focusRequests;

    // Rebuilds everything for a plan, so a test may call it once per case; counters and focus
    // requests start afresh.
    void open(const ShowPlan& plan)
    {
        focusRequests.clear();
        modalRuns = 0;
        // Opened again, the panel and its source go before the show they work on.
        panel.reset();
        source.reset();
        // Assigning here destroys the previous show only after the panel and source above are
        // gone.
        fx = std::make_unique<ShowFixture>(plan);
        // The source works on the entry table, TzDbf1.
        source = std::make_unique<TDataSource>(fx->dm.TzDbf1);
        panel = std::make_unique<TEntryPanel>(fx->dm, fx->prompter, *source);
        // No dialog is shown for real: the runner counts the run, lets the hook press Save or
        // Cancel, and returns whatever result that left on the dialog.
        panel->setModalRunner([this](QDialog& dialog) {
            ++modalRuns;
            if (onModal)
                onModal(dialog);
            return dialog.result();
        });
        // Records the captions rather than moving any focus, so tests can check which button the
        // panel meant.
        QObject::connect(panel.get(), &TEntryPanel::focusButtonRequested, [this](const QString& c) { focusRequests << c; });
        // The same order the main window uses: the source is attached and day totals are computed
        // before the pick lists, pages and tab captions are built, then the current entry is
        // shown.
        source->attach();
        fx->dm.computeDayTotals();
        panel->loadPickLists();
        panel->layoutDayPages();
        panel->showEntry();
    }

    // Frees the panel and source but keeps fx, so the show's tables stay readable; looping tests
    // call it between cases.
    void TearDown() override
    {
        panel.reset();
        source.reset();
    }

    // Valid only after open has built fx.
    Tdmod& dm() { return fx->dm; }
    ScriptedPrompter& prompter() { return fx->prompter; }

    // Works the owner edit window: fill lets the test type into it, then Save (or Cancel).
    void answerOwnerDialog(std::function<void(TOwnerEditForm&)> fill, bool save = true)
    {
        // Installs a hook for the owner edit window that stays in place for every later dialog of
        // the test.
        onModal = [fill = std::move(fill), save](QDialog& dialog) {
            // The reference cast throws std::bad_cast if some other dialog is run while this hook
            // is set.
            auto& form = dynamic_cast<TOwnerEditForm&>(dialog);
            if (fill)
                fill(form);
            // Pressing Save or Cancel sets the dialog's result, which the modal runner returns to
            // the panel.
            if (save)
                form.SaveClick();
            else
                form.CancelClick();
        };
    }

    // Sets the text and calls the exit handler directly, so no focus has to move; keyboard tests
    // leave the box for real instead.
    void typeReg(const QString& reg)
    {
        // Keyed by field name, as the panel's edits are looked up throughout these tests.
        panel->edit(QStringLiteral("reg"))->setText(reg);
        panel->RegExit();
    }

    // Runs the pick list's enter and exit handlers around the typed text, as entering, typing and
    // leaving the list would.
    void pickOwner(const QString& typed)
    {
        panel->OwnerPickEnter();
        panel->ownerPickList()->setEditText(typed);
        panel->OwnerPickExit();
    }

    // Ticks one run box named by its class field, such as "D1L2AR1": day 1, class L2, division A,
    // run 1.
    void tick(const QString& field)
    {
        // An ASSERT failure here returns from this helper only; the calling test goes on to its
        // next step.
        const auto parsed = codes::parseClassField(field);
        ASSERT_TRUE(parsed.has_value()) << field.toStdString();
        TDbCheck* box = panel->runBox(parsed->day, parsed->classCode, parsed->division, parsed->run);
        ASSERT_NE(box, nullptr);
        // Only a run offered that day has an enabled box, so ticking an unoffered run fails here
        // rather than being saved.
        ASSERT_TRUE(box->isEnabled()) << field.toStdString();
        box->setChecked(true);
    }
};

// A row of a day page, as the tests name it.
struct ClassRowName {
    // The class code, as the run boxes and class-name buttons take it.
    const char* code;
    // A space for classes without divisions, as LP and LV are named here.
    char division;
    // The caption a test reports when the focus stops on that row's name.
    const char* caption;
};

// Two owners, 00001 and 00002, and one dog on file owned by 00001, with no entries; new owners
// made in a test therefore get 00003 and up.
ShowPlan smithShow()
{
    ShowPlan plan;
    // The owner helper fills the other owner fields; the tests expect its city to read "Troy".
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Jones"))};
    plan.dogs = {dog(QStringLiteral("R-01-00001"), QStringLiteral("Rex"), QStringLiteral("00001"), QStringLiteral("Ann"),
                     QStringLiteral("Smith"))};
    return plan;
}

}  // namespace

// An Add for a dog on file fills the dog, owner and height from the masters, shows no message, and
// Save writes the entry and the changed dog back.
TEST_F(PanelTest, AddingAKnownDogTakesItsDataFromTheDogMasterAndSavesTheEntry)
{
    open(smithShow());
    // The dog record is changed before the Add so each copied field can be traced to the dog
    // master.
    dbf::TTzDbf& dogs = dm().Dogs;
    dogs.Go(1);
    dogs.SetString("jmp_ht", "12");
    dogs.SetString("titles_pre", "CH");
    dogs.SetDate("bdate", "20040502");
    dogs.SetString("owner2", "Joe Smith");
    dogs.SetBoolean("level_1", true);
    dogs.Post();

    // An Add shows the owner pick list until an owner is known.
    panel->AddClick();
    EXPECT_TRUE(panel->ownerPickListShown());
    typeReg(QStringLiteral("R-01-00001"));
    EXPECT_TRUE(prompter().shown().empty()) << prompter().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(panel->edit(QStringLiteral("dog"))->text(), QStringLiteral("Rex"));
    EXPECT_EQ(panel->edit(QStringLiteral("titles_pre"))->text(), QStringLiteral("CH"));
    EXPECT_EQ(panel->edit(QStringLiteral("last"))->text(), QStringLiteral("Smith"));
    EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00001"));
    EXPECT_EQ(panel->breedBox()->currentText(), QStringLiteral("Border Collie"));
    // The dog's jump height of "12" becomes the chosen height button.
    EXPECT_EQ(panel->heightChoice(), 12);
    EXPECT_FALSE(panel->ownerPickListShown());
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Troy"));
    EXPECT_EQ(panel->birthdateBox()->shownDate(), QDate(2004, 5, 2));
    EXPECT_EQ(panel->owners2Box()->text(), QStringLiteral("Joe Smith"));
    // A dog found in the master, with nothing yet typed, is neither new nor changed.
    EXPECT_FALSE(panel->memory().dogIsNew);
    EXPECT_FALSE(panel->memory().dogChanged);

    // Entering the extras first lets the panel see the typed change to owners2, which Save then
    // writes to the dog master.
    panel->DogExtraEnter();
    panel->owners2Box()->setText(QStringLiteral("Joe And Sue Smith"));
    tick(QStringLiteral("D1L2AR1"));
    panel->foodButton(true)->setChecked(true);
    ASSERT_TRUE(panel->SaveClick());
    const dbf::TTzDbf& t = dm().TzDbf1;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(peek(t, "reg", 1).trimmed(), QStringLiteral("R-01-00001"));
    EXPECT_EQ(peek(t, "dog", 1).trimmed(), QStringLiteral("Rex"));
    EXPECT_EQ(peek(t, "jmp_ht", 1), QStringLiteral("12"));
    EXPECT_EQ(peek(t, "use_food", 1), QStringLiteral("T"));
    EXPECT_EQ(peek(t, "level_1", 1), QStringLiteral("T"));
    EXPECT_EQ(peek(t, "srtkey", 1).trimmed(), QStringLiteral("L21A"));
    EXPECT_EQ(peek(t, "owner_id", 1), QStringLiteral("00001"));
    // One ticked run on day 1 gives a day total of 1, which the first tab shows as "Sat/   1".
    EXPECT_EQ(dm().dayTotals[0], 1);
    EXPECT_EQ(panel->dayPages()->tabText(0), QStringLiteral("Sat/   1"));
    // After a save the panel asks for the Add button to be focused.
    EXPECT_EQ(focusRequests.last(), QStringLiteral("&Add"));
    ASSERT_EQ(dogs.RecordCount(), 1);
    EXPECT_EQ(peek(dogs, "owner2", 1).trimmed(), QStringLiteral("Joe And Sue Smith")) << "the changed dog is written back";
    EXPECT_EQ(peek(dogs, "bdate", 1), QStringLiteral("20040502"));
}

// Birthdates are typed at the keyboard into the shown panel, so it must be active for the key
// clicks to arrive.
TEST_F(PanelTest, ABirthdateIsTypedWithOrWithoutSlashesAndAnImpossibleOneStopsTheSave)
{
    open(smithShow());
    panel->show();
    QApplication::setActiveWindow(panel.get());
    QApplication::processEvents();
    panel->AddClick();
    typeReg(QStringLiteral("R-01-00001"));
    tick(QStringLiteral("D1L1AR1"));
    // A first save makes the entry and its dog; each case below edits that same entry.
    ASSERT_TRUE(panel->SaveClick());

    // Order matters: the rejected date expects the value the case before it stored, and the blank
    // one stores eight spaces.
    const struct {
        const char* typed;
        bool saved;
        const char* stored;  // the dog master's birthdate afterwards
    } cases[] = {
        {"03/15/2022", true, "20220315"},
        {"07041999", true, "19990704"},
        {"3/5/21", true, "20210305"},
        {"02/30/2022", false, "20210305"},
        {"", true, "        "},
    };
    // Each case edits, clears the box by selecting all and pressing Delete, types, and saves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        panel->EditClick();
        panel->birthdateBox()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), panel->birthdateBox());
        panel->birthdateBox()->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        // The message count is taken before the save, so exactly one more is expected for a
        // refused date and none otherwise.
        const int told = prompter().count(QStringLiteral("\"%1\" is not a date. Type the month, day and year as 03/15/2022 or 03152022.")
                                              .arg(QLatin1String(c.typed)));
        EXPECT_EQ(panel->SaveClick(), c.saved);
        EXPECT_EQ(told + (c.saved ? 0 : 1), prompter().count(QStringLiteral("\"%1\" is not a date. Type the month, day and year as 03/15/2022 or 03152022.")
                                                                .arg(QLatin1String(c.typed))));
        EXPECT_EQ(peek(dm().Dogs, "bdate", 1), QLatin1String(c.stored));
        // A refused save leaves the typed text and the focus in the box, and Cancel returns to
        // browsing for the next case's Edit.
        if (!c.saved) {
            EXPECT_EQ(panel->birthdateBox()->text(), QLatin1String(c.typed));
            EXPECT_EQ(QApplication::focusWidget(), panel->birthdateBox());
            panel->CancelClick();
        }
    }
}

// Focus moves, not direct handler calls, must run the boxes' exit handlers.
TEST_F(PanelTest, LeavingTheBoxesRunsTheirHandlers)
{
    open(smithShow());
    panel->show();
    panel->activateWindow();
    QApplication::setActiveWindow(panel.get());
    QApplication::processEvents();
    panel->AddClick();
    TDbEdit* reg = panel->edit(QStringLiteral("reg"));
    reg->setFocus();
    // The text is typed while reg has the focus; moving to the dog box then looks up the dog
    // master.
    reg->setText(QStringLiteral("R-01-00001"));
    QApplication::processEvents();
    panel->edit(QStringLiteral("dog"))->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), panel->edit(QStringLiteral("dog")));
    EXPECT_EQ(panel->edit(QStringLiteral("dog"))->text(), QStringLiteral("Rex")) << "the dog master was looked up";

    // Going to Cancel from an empty "KSRV #" asks for nothing.
    QPushButton cancel(QStringLiteral("&Cancel"), panel.get());
    cancel.show();
    // The panel learns which button is Cancel; leaving an empty reg for that button asks nothing.
    panel->setCancelButton(&cancel);
    panel->CancelClick();
    panel->AddClick();
    reg->setFocus();
    QApplication::processEvents();
    cancel.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompter().count(QStringLiteral("You MUST enter a Registration Number!")), 0);
    // Leaving the same empty reg for another box gives the "MUST enter" message once.
    reg->setFocus();
    panel->edit(QStringLiteral("dog"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompter().count(QStringLiteral("You MUST enter a Registration Number!")), 1);
}

// A reg not on file and a typed name that matches no owner lead to the new-owner window, then Save
// adds both master records.
TEST_F(PanelTest, ANewDogWithANewOwnerMakesBothMasterRecordsAtSave)
{
    open(smithShow());
    panel->AddClick();
    // The dog is new, and the pick list stays up for the owner.
    typeReg(QStringLiteral("R-02-00002"));
    EXPECT_TRUE(panel->memory().dogIsNew);
    EXPECT_TRUE(panel->ownerPickListShown());
    panel->edit(QStringLiteral("dog"))->setText(QStringLiteral("Bella"));
    panel->DogDataExit();

    QString typedLast, typedFirst;
    // The window opens as a new owner with the typed "Last, First" text split at the comma into
    // its last and first boxes.
    answerOwnerDialog([&](TOwnerEditForm& form) {
        EXPECT_TRUE(form.isNewOwner());
        typedLast = form.box(QStringLiteral("last"))->text();
        typedFirst = form.box(QStringLiteral("first"))->text();
        form.box(QStringLiteral("city"))->setText(QStringLiteral("Albany"));
    });
    // No owner matches the typed name, so exactly one dialog runs.
    pickOwner(QStringLiteral("Brown, Cleo"));
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(typedLast, QStringLiteral("Brown"));
    EXPECT_EQ(typedFirst, QStringLiteral("Cleo"));
    EXPECT_FALSE(panel->ownerPickListShown());
    // The new owner gets 00003, the next number after the two on file, and the entry and boxes
    // take it up.
    EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00003"));
    EXPECT_EQ(panel->edit(QStringLiteral("first"))->text(), QStringLiteral("Cleo"));
    EXPECT_EQ(panel->edit(QStringLiteral("last"))->text(), QStringLiteral("Brown"));
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Albany"));
    // The new owner is also found in the reloaded pick list.
    EXPECT_NE(panel->ownerPickList()->findText(QStringLiteral("Brown, Cleo")), -1) << "pick list reloaded";

    tick(QStringLiteral("D1L1AR1"));
    ASSERT_TRUE(panel->SaveClick());
    dbf::TTzDbf& dogs = dm().Dogs;
    // The new dog is appended as record 2 after the one on file.
    ASSERT_EQ(dogs.RecordCount(), 2);
    EXPECT_EQ(peek(dogs, "reg", 2).trimmed(), QStringLiteral("R-02-00002"));
    EXPECT_EQ(peek(dogs, "dog", 2).trimmed(), QStringLiteral("Bella"));
    EXPECT_EQ(peek(dogs, "owner_id", 2), QStringLiteral("00003"));
    EXPECT_EQ(peek(dogs, "last", 2).trimmed(), QStringLiteral("Brown"));
    const dbf::TTzDbf& t = dm().TzDbf1;
    EXPECT_EQ(peek(t, "owner_id", 1), QStringLiteral("00003"));
    EXPECT_EQ(peek(t, "first", 1).trimmed(), QStringLiteral("Cleo"));
    EXPECT_EQ(dm().Owners.RecordCount(), 3);
}

// A typed text found inside one owner's name is asked about and, once taken, copied into the entry
// with no dialog.
TEST_F(PanelTest, PickingAnExistingOwnerCopiesItIntoTheEntry)
{
    open(smithShow());
    panel->AddClick();
    typeReg(QStringLiteral("R-02-00002"));
    prompter().answerChoice(0);  // "Jon" lies inside "Jones, Bob" only: asked, and taken
    pickOwner(QStringLiteral("Jon"));
    EXPECT_TRUE(prompter().allAnswersUsed());
    EXPECT_EQ(modalRuns, 0);
    EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00002"));
    EXPECT_EQ(panel->edit(QStringLiteral("first"))->text(), QStringLiteral("Bob"));
    // Taking an owner marks the dog changed, so Save writes the new owner to the dog master.
    EXPECT_TRUE(panel->memory().dogChanged);
    EXPECT_TRUE(panel->memory().ownerPicked);
}

// Each case reopens the show. Lower-case text inside a name doesn't match it, and nor does an
// empty text; both open a cancelled new-owner window. Matching text, from anywhere in "Last,
// First", is asked about and taken.
TEST_F(PanelTest, TheOwnerMatchIsCaseSensitive)
{
    struct Case {
        const char* typed;
        bool dialog;
    } cases[] = {{"smi", true}, {"Smi", false}, {"ith, A", false}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(smithShow());
        modalRuns = 0;
        QString typedName;
        // The window is cancelled, so a case that opens it leaves the entry without an owner.
        answerOwnerDialog([&](TOwnerEditForm& form) { typedName = form.box(QStringLiteral("last"))->text(); }, false);
        panel->AddClick();
        typeReg(QStringLiteral("R-02-00002"));
        // An answer is queued only when a question is expected; allAnswersUsed then fails if a
        // question was or wasn't asked against that plan.
        if (!c.dialog)
            prompter().answerChoice(0);
        pickOwner(QString::fromLatin1(c.typed));
        EXPECT_TRUE(prompter().allAnswersUsed());
        EXPECT_EQ(modalRuns, c.dialog ? 1 : 0);
        // The owner counts as new exactly when the window was opened.
        EXPECT_EQ(panel->memory().ownerIsNew, c.dialog);
        if (c.dialog) {
            // The typed text, as it stands, becomes the new owner's last name.
            EXPECT_EQ(typedName, QString::fromLatin1(c.typed));
            EXPECT_TRUE(panel->edit(QStringLiteral("owner_id"))->text().isEmpty()) << "cancelled: no owner";
        } else {
            EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00001"));
        }
        TearDown();
    }
}

TEST_F(PanelTest, TheOwnerPickListKeepsTheCaseOfWhatIsTyped)
{
    // Typed into whichever control has the focus, as at the keyboard. Nothing is completed, so
    // the text is what was typed: "smi" stays lower case without AutoCaps.
    const struct {
        bool autoCaps;
        const char* typed;
        const char* text;       // the pick list's text afterwards
        const char* completed;  // the tail offered, selected
    } cases[] = {
        {true, "smi", "Smi", ""},
        {false, "smi", "smi", ""},
        {false, "Smi", "Smi", ""},
        {true, "jones", "Jones", ""},
    };
    open(smithShow());
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The third argument sets AutoCaps for the case; readPreferences must run before the panel
        // uses it.
        ASSERT_TRUE(dm().settings().setKeyboard(true, true, c.autoCaps));
        panel->readPreferences();
        panel->AddClick();
        // A reg not on file keeps the pick list up for typing.
        typeReg(QStringLiteral("R-55-55555"));
        panel->ownerPickList()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(panel->ownerPickList()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QLineEdit* line = panel->ownerPickList()->lineEdit();
        // With AutoCaps the first letter is raised, as "jones" becomes "Jones"; nothing is
        // completed, so nothing is selected.
        EXPECT_EQ(line->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(line->selectedText(), QString::fromLatin1(c.completed));
        // Cancel returns to browsing so the next case's Add starts clean.
        panel->CancelClick();
    }
}

TEST_F(PanelTest, TheOwnerPickListTakesTheOwnerMeant)
{
    // "Lee, Anne" is on file and "Lee, Moe" was deleted. Typed at the keyboard and left with
    // Tab: the exact name is taken, a text inside names is asked about (taken: the line chosen,
    // nullopt for Cancel), and a deleted owner is offered to be undeleted.
    const struct {
        const char* typed;
        QStringList lines;  // the question's lines; none when nothing is asked
        std::optional<int> taken;
        const char* ownerId;   // the entry's owner afterwards; "new" for the new-owner window
    } cases[] = {
        {"Lee, Anne", {}, std::nullopt, "00003"},
        {"Lee, Ann", {"Lee, Anne  (ID 00003)", "New owner \"Lee, Ann\""}, 1, "new"},
        {"Lee, Ann", {"Lee, Anne  (ID 00003)", "New owner \"Lee, Ann\""}, 0, "00003"},
        {"Lee, Ann", {"Lee, Anne  (ID 00003)", "New owner \"Lee, Ann\""}, std::nullopt, ""},
        {"Lee", {"Lee, Anne  (ID 00003)", "Lee, Moe  (ID 00004) (deleted) - undelete and use", "New owner \"Lee\""}, 1, "00004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.taken.value_or(-1)));
        ShowPlan plan = smithShow();
        plan.owners.push_back(owner(QStringLiteral("00003"), QStringLiteral("Anne"), QStringLiteral("Lee")));
        // The last argument files this owner as deleted, so it can only be offered for undeleting.
        plan.owners.push_back(owner(QStringLiteral("00004"), QStringLiteral("Moe"), QStringLiteral("Lee"), true));
        open(plan);
        ASSERT_TRUE(dm().settings().setKeyboard(true, true, false));
        panel->readPreferences();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        QString newLast, newFirst;
        answerOwnerDialog([&](TOwnerEditForm& form) {
            newLast = form.box(QStringLiteral("last"))->text();
            newFirst = form.box(QStringLiteral("first"))->text();
        });
        panel->AddClick();
        // The reg is not on file, so the pick list stays shown for the owner.
        typeReg(QStringLiteral("R-55-55555"));
        panel->ownerPickList()->setFocus();
        QApplication::processEvents();
        // std::nullopt answers the question with Cancel; no answer is queued for the exact name,
        // which asks nothing.
        if (!c.lines.isEmpty())
            prompter().answerChoice(c.taken);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel->ownerPickList()->currentText(), QString::fromLatin1(c.typed)) << "nothing completed";
        // Tab leaves the pick list for real, so its exit handler runs from the focus change.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(prompter().allAnswersUsed());
        // Compared in every case; when nothing is asked the lines must stay empty.
        EXPECT_EQ(prompter().lastChoiceLines, c.lines);
        EXPECT_FALSE(panel->ownerPickListShown());
        // Taking the "New owner" line opens the window with the typed text split into last and
        // first.
        if (QLatin1String(c.ownerId) == QLatin1String("new")) {
            EXPECT_EQ(modalRuns, 1);
            EXPECT_EQ(newLast, QStringLiteral("Lee"));
            EXPECT_EQ(newFirst, QStringLiteral("Ann"));
            // The new owner is 00005 because the deleted 00004 still holds its number.
            EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00005"));
        } else {
            EXPECT_EQ(modalRuns, 0);
            EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QString::fromLatin1(c.ownerId));
        }
        // Field 0 holds the deleted mark, "*"; the deleted owner loses it only in the case that
        // undeletes and takes it.
        const int moeRec = dm().Owners.FindRecNo("OWNERID", "00004");
        EXPECT_EQ(dm().Owners.Peek(0, moeRec) != "*", QLatin1String(c.ownerId) == QLatin1String("00004"));
        TearDown();
    }
}

// Each case reopens a show with two entries for the same reg and answers the "Entry Found"
// question with the queued letters.
TEST_F(PanelTest, AddingADogAlreadyEnteredOffersTheExistingEntry)
{
    struct Case {
        QList<QChar> answers;
        bool goesToEntry;
    } cases[] = {{{QLatin1Char('E')}, true}, {{QLatin1Char('A')}, false}, {{QChar(), QLatin1Char('E')}, true}};
    for (const Case& c : cases) {
        ShowPlan plan = smithShow();
        plan.entries = {entryOf(QStringLiteral("R-09-00009"), QStringLiteral("00002"), {QStringLiteral("D1L1AR1")}),
                        entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")}),
                        entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1BR1")})};
        open(plan);
        // The table starts on a record with another reg, so a move to the found entry can be seen.
        dm().TzDbf1.Go(1);
        for (QChar a : c.answers)
            prompter().answerMessage(a);
        panel->AddClick();
        typeReg(QStringLiteral("R-01-00001"));
        // A null first answer makes the question come again, so it is counted once per queued
        // answer.
        EXPECT_EQ(prompter().count(kEntryFound), c.answers.size());
        EXPECT_EQ(prompter().shown().front().title, QStringLiteral("Entry Found!"));
        EXPECT_EQ(prompter().shown().front().buttons, QStringLiteral("Edit_Record Add_Duplicate"));
        const dbf::TTzDbf& t = dm().TzDbf1;
        if (c.goesToEntry) {
            EXPECT_EQ(prompter().count(kGoingToExisting), 1);
            EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
            // One answer goes to record 2, the first entry for this reg; when the first asking got
            // no answer, the second answer goes to record 3, its other entry.
            EXPECT_EQ(t.RecNo(), c.answers.size() == 1 ? 2 : 3);
            // Going to the entry leaves browsing and asks only for the Edit button.
            EXPECT_EQ(focusRequests, QStringList{QStringLiteral("&Edit")});
            EXPECT_FALSE(panel->ownerPickListShown());
            EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Troy"));
        } else {
            EXPECT_EQ(prompter().count(kGoingToExisting), 0);
            // Adding a duplicate stays in the insert with the dog filled in.
            EXPECT_EQ(t.state(), dbf::TTzDbf::State::Insert);
            EXPECT_EQ(panel->edit(QStringLiteral("dog"))->text(), QStringLiteral("Rex"));
        }
        // Neither choice adds or removes an entry.
        EXPECT_EQ(t.RecordCount(), 3);
        TearDown();
    }
}

// Changing the reg on an edit renames the dog master record when the dog is on file, and adds one
// when it isn't.
TEST_F(PanelTest, ChangingTheRegistrationNumberRenamesTheMasterDog)
{
    struct Case {
        bool inMaster;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inMaster);
        ShowPlan plan = smithShow();
        if (!c.inMaster)
            plan.dogs.clear();
        plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
        open(plan);
        const int dogsBefore = dm().Dogs.RecordCount();
        panel->EditClick();
        typeReg(QStringLiteral("R-01-00099"));
        EXPECT_TRUE(panel->memory().dogChanged);
        ASSERT_TRUE(panel->SaveClick());
        const dbf::TTzDbf& dogs = dm().Dogs;
        // On file, the count stays the same and the old reg is gone; otherwise one record is
        // added.
        EXPECT_EQ(dogs.RecordCount(), c.inMaster ? dogsBefore : dogsBefore + 1);
        EXPECT_EQ(dogsWithReg(dogs, QStringLiteral("R-01-00099")), 1);
        EXPECT_EQ(dogsWithReg(dogs, QStringLiteral("R-01-00001")), 0);
        EXPECT_EQ(peek(dm().TzDbf1, "reg", 1).trimmed(), QStringLiteral("R-01-00099"));
        TearDown();
    }
}

// An empty reg asks once and leaves the new entry being inserted.
TEST_F(PanelTest, AMissingRegistrationNumberStopsTheLookUp)
{
    open(smithShow());
    panel->AddClick();
    panel->RegExit();
    EXPECT_EQ(prompter().count(QStringLiteral("You MUST enter a Registration Number!")), 1);
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Insert);
}

// By these cases, a height is wanted when L2 or J2 is ticked, and not for L1, LP, J1, JP or LV.
TEST_F(PanelTest, AJumpHeightIsNeededOnlyForTheClassesThatJump)
{
    struct Case {
        QStringList classes;
        bool needsHeight;
    } cases[] = {{{QStringLiteral("D1L1AR1"), QStringLiteral("D1LPR1")}, false},
                 {{QStringLiteral("D1L1AR1"), QStringLiteral("D1L2AR1")}, true},
                 {{QStringLiteral("D1J2R1")}, true},
                 {{QStringLiteral("D1J1R1"), QStringLiteral("D1JPR1"), QStringLiteral("D1LVR1")}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes.join(QLatin1Char(' ')).toStdString());
        ShowPlan plan = smithShow();
        EntrySpec e = entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {});
        // A blank height shows as no height button chosen.
        e.height = QString();
        plan.entries = {e};
        open(plan);
        EXPECT_EQ(panel->heightChoice(), 0);
        panel->EditClick();
        for (const QString& field : c.classes)
            tick(field);
        EXPECT_EQ(panel->SaveClick(), !c.needsHeight);
        EXPECT_EQ(prompter().count(kNoHeight), c.needsHeight ? 1 : 0);
        if (c.needsHeight) {
            // A refused save stays in the edit, so picking 16 and saving again works without a new
            // Edit.
            EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit);
            panel->HeightClick(16);
            ASSERT_TRUE(panel->SaveClick());
            EXPECT_EQ(peek(dm().TzDbf1, "jmp_ht", 1), QStringLiteral("16"));
        }
        TearDown();
    }
}

// The fixture's entry has height 8; clearing starts an edit and saves two spaces.
TEST_F(PanelTest, ClearingTheHeightsLeavesTheEntryWithoutOne)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    EXPECT_EQ(panel->heightChoice(), 8);
    // Clearing alone starts the edit and asks for the Save button to be focused.
    panel->ClearHeightsClick();
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit);
    EXPECT_EQ(focusRequests, QStringList{QStringLiteral("&Save")});
    EXPECT_EQ(panel->heightChoice(), 0);
    ASSERT_TRUE(panel->SaveClick());
    // jmp_ht is two characters wide, so no height is stored as two spaces.
    EXPECT_EQ(peek(dm().TzDbf1, "jmp_ht", 1), QStringLiteral("  "));
}

// The first half saves the first entry of an empty show. The second half edits an entry whose team
// number is blank while the others keep theirs.
TEST_F(PanelTest, InputAutomaticNumbersTeamsAsTheyAreSaved)
{
    // First entry of an empty show.
    open(smithShow());
    ASSERT_TRUE(dm().settings().setArmbands(QStringLiteral("InputAutomatic")));
    ASSERT_TRUE(dm().settings().setArmbandIncrement(1));
    panel->AddClick();
    typeReg(QStringLiteral("R-01-00001"));
    tick(QStringLiteral("D1L1AR1"));
    ASSERT_TRUE(panel->SaveClick());
    EXPECT_EQ(peek(dm().TzDbf1, "arm", 1).trimmed(), QStringLiteral("101"));
    EXPECT_EQ(panel->edit(QStringLiteral("arm"))->text(), QStringLiteral("101"));
    // The show is reopened fresh, so the armband setting is given again below.
    TearDown();

    // A blank team number on edited record 7.
    ShowPlan plan = smithShow();
    // Records 1 to 6 hold teams 201 to 206, and record 7 has none.
    for (int i = 1; i <= 7; ++i) {
        EntrySpec e = entryOf(QStringLiteral("R-01-%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("00001"),
                              {QStringLiteral("D1L1AR1")});
        e.team = i == 7 ? QString() : QString::number(200 + i);
        plan.entries.push_back(e);
    }
    open(plan);
    ASSERT_TRUE(dm().settings().setArmbands(QStringLiteral("InputAutomatic")));
    dm().TzDbf1.Go(7);
    panel->EditClick();
    ASSERT_TRUE(panel->SaveClick());
    // Only the blank record gets a number, 107; record 3 keeps 203.
    EXPECT_EQ(peek(dm().TzDbf1, "arm", 7).trimmed(), QStringLiteral("107"));
    EXPECT_EQ(peek(dm().TzDbf1, "arm", 3).trimmed(), QStringLiteral("203"));
}

// With manual numbering, Save leaves an empty team number as it is.
TEST_F(PanelTest, ManualNumberingLeavesABlankTeamNumberBlank)
{
    open(smithShow());
    ASSERT_TRUE(dm().settings().setArmbands(QStringLiteral("Manual")));
    panel->AddClick();
    typeReg(QStringLiteral("R-01-00001"));
    tick(QStringLiteral("D1L1AR1"));
    ASSERT_TRUE(panel->SaveClick());
    EXPECT_TRUE(peek(dm().TzDbf1, "arm", 1).trimmed().isEmpty());
}

// A click on a class name ticks every run that class has on that day, and none when it has no
// runs.
TEST_F(PanelTest, ClickingAClassNameTicksTheRunsOfferedThatDay)
{
    ShowPlan plan = smithShow();
    plan.days = 2;
    // Run counts per class apply to each day unless ShowDates is changed below.
    plan.runs = QStringLiteral("L1:2 L2:2 L3:0 LP:1 LV:0 J1:0 J2:0 J3:0 JP:1");
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {})};
    open(plan);
    // Day 2 gets 3 runs of L2 and 2 of JP, and layoutDayPages runs again so the pages show them.
    dbf::TTzDbf& dates = dm().ShowDates;
    dates.First();
    dates.SetInteger("d2_l2_runs", 3);
    dates.SetInteger("d2_jp_runs", 2);
    dates.Post();
    panel->layoutDayPages();

    // Day 1 L2 has 2 runs, so division A's runs 1 and 2 are ticked; the click also starts the
    // edit.
    panel->ClassNameClick(1, QStringLiteral("L2"), QLatin1Char('A'));
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit) << "a click starts an edit";
    panel->ClassNameClick(2, QStringLiteral("JP"));
    // L3 has no runs, so this click ticks nothing.
    panel->ClassNameClick(1, QStringLiteral("L3"), QLatin1Char('B'));
    ASSERT_TRUE(panel->SaveClick());
    QStringList ticked;
    const dbf::TTzDbf& t = dm().TzDbf1;
    // Walks the table's field positions, keeping class fields only, so ticked lists in layout
    // order.
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position)
        if (codes::isClassFieldPosition(position) && t.PeekLogical(position, 1))
            ticked << codes::classFieldName(position);
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("D1L2AR1"), QStringLiteral("D1L2AR2"), QStringLiteral("D2JPR1"),
                                   QStringLiteral("D2JPR2")}));
    // Run 3 of L2 exists on day 2 only, where it was raised to 3.
    EXPECT_TRUE(panel->runBox(2, QStringLiteral("L2"), QLatin1Char('B'), 3)->isEnabled());
    EXPECT_FALSE(panel->runBox(1, QStringLiteral("L2"), QLatin1Char('B'), 3)->isEnabled());
    EXPECT_FALSE(panel->runBox(1, QStringLiteral("L3"), QLatin1Char('A'), 1)->isEnabled());
    EXPECT_EQ(panel->dayPages()->tabText(0), QStringLiteral("Sat/   2"));
    EXPECT_EQ(panel->dayPages()->tabText(1), QStringLiteral("Sun/   2"));
    // Only the plan's two days have visible tabs.
    EXPECT_TRUE(panel->dayPages()->isTabVisible(1));
    EXPECT_FALSE(panel->dayPages()->isTabVisible(2));
}

// Typing through the panel, Tab stops at the name of each class offered that day, in the
// page's order, and Space ticks that class's runs as a click on the name does; the names of
// classes not offered are passed over like their run boxes.
TEST_F(PanelTest, ClassNamesAreTabStopsAndSpaceTicksTheirRuns)
{
    // Day 1 offers L1 with two runs and LP with one; L2 and LV are not offered.
    ShowPlan plan = smithShow();
    plan.runs = QStringLiteral("L1:2 L2:0 L3:0 LP:1 LV:0 J1:0 J2:0 J3:0 JP:0");
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {})};
    open(plan);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    // The Tab walk starts from the notes box, outside the day page.
    panel->edit(QStringLiteral("notes"))->setFocus();
    // The map also holds rows that are not offered, so a stop on one would show in the list.
    QHash<QWidget*, QString> names;
    for (const ClassRowName& row : {ClassRowName{"L1", 'A', "Level 1 - A"}, ClassRowName{"L1", 'B', "Level 1 - B"},
                                    ClassRowName{"L2", 'A', "Level 2 - A"}, ClassRowName{"LP", ' ', "Puppy"},
                                    ClassRowName{"LV", ' ', "Veteran"}})
        names.insert(panel->classNameButton(1, QString::fromLatin1(row.code), QLatin1Char(row.division)),
                     QString::fromLatin1(row.caption));

    QStringList stops;
    bool onThePage = false;
    // Capped at 60 presses in case the focus never leaves the page.
    for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        const bool inPage = panel->dayPages()->currentWidget()->isAncestorOf(focused);
        // The walk ends at the first Tab that leaves the page after having been on it.
        if (onThePage && !inPage)
            break;
        onThePage = inPage;
        if (names.contains(focused)) {
            stops << names.value(focused);
            if (stops.size() != 2)  // Level 1 - B is passed without ticking
                QTest::keyClick(focused, Qt::Key_Space);
        }
    }
    EXPECT_EQ(stops, (QStringList{QStringLiteral("Level 1 - A"), QStringLiteral("Level 1 - B"), QStringLiteral("Puppy")}));
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit);
    ASSERT_TRUE(panel->SaveClick());
    QStringList ticked;
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position)
        if (codes::isClassFieldPosition(position) && dm().TzDbf1.PeekLogical(position, 1))
            ticked << codes::classFieldName(position);
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2"), QStringLiteral("D1LPR1")}));
}

// After "You haven't chosen a Height!" the focus is on the jump heights, and an arrow picks one.
TEST_F(PanelTest, AMissingHeightPutsTheFocusOnTheHeightsWhereAnArrowPicksOne)
{
    ShowPlan plan = smithShow();
    EntrySpec e = entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L2AR1")});
    e.height = QString();
    plan.entries = {e};
    open(plan);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->EditClick();
    // The refused save puts the focus on the first height button, 4, without choosing it.
    EXPECT_FALSE(panel->SaveClick());
    EXPECT_EQ(prompter().count(kNoHeight), 1);
    EXPECT_EQ(QApplication::focusWidget(), panel->heightButton(4));
    EXPECT_EQ(panel->heightChoice(), 0) << "the focus alone picks nothing";

    // Right picks the next height, 8, and moves the focus to it; it is saved as " 8".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(panel->heightChoice(), 8);
    EXPECT_EQ(QApplication::focusWidget(), panel->heightButton(8));
    ASSERT_TRUE(panel->SaveClick());
    EXPECT_EQ(peek(dm().TzDbf1, "jmp_ht", 1), QStringLiteral(" 8"));
}

// The arrows pick along the jump-height and food rows as the focus moves, from no choice too:
// Left and Up the prior one, Right and Down the next one, nothing past either end.
TEST_F(PanelTest, TheArrowsPickTheHeightAndFoodAsTheFocusMoves)
{
    // Each case reopens a show with one entry of the given height and food and presses one arrow
    // on a focused button.
    struct Case {
        const char* name;
        const char* height;  // the entry's
        bool food;
        int focusHeight;     // 0: the focus is on a food button
        bool focusFoodYes;
        Qt::Key key;
        int heightAfter;
        QChar foodAfter;
        int focusHeightAfter;
        bool focusFoodYesAfter;
    };
    const Case cases[] = {
        {"no height, Right", "", true, 4, false, Qt::Key_Right, 8, QLatin1Char('Y'), 8, false},
        {"no height, Left", "", true, 12, false, Qt::Key_Left, 8, QLatin1Char('Y'), 8, false},
        {"no height, Left at the end", "", true, 4, false, Qt::Key_Left, 0, QLatin1Char('Y'), 4, false},
        {"12, Down", "12", true, 12, false, Qt::Key_Down, 16, QLatin1Char('Y'), 16, false},
        {"12, Up", "12", true, 12, false, Qt::Key_Up, 8, QLatin1Char('Y'), 8, false},
        {"16, Right at the end", "16", true, 16, false, Qt::Key_Right, 16, QLatin1Char('Y'), 16, false},
        {"food Yes, Right", " 8", true, 0, true, Qt::Key_Right, 8, QLatin1Char('N'), 0, false},
        {"food No, Up", " 8", false, 0, false, Qt::Key_Up, 8, QLatin1Char('Y'), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPlan plan = smithShow();
        EntrySpec e = entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L2AR1")});
        e.height = QString::fromLatin1(c.height);
        e.food = c.food;
        plan.entries = {e};
        open(plan);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        // A focus height of 0 starts on a food button; focusFoodYes picks which one.
        QRadioButton* start = c.focusHeight ? panel->heightButton(c.focusHeight) : panel->foodButton(c.focusFoodYes);
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(panel->heightChoice(), c.heightAfter);
        EXPECT_EQ(panel->foodChoice(), c.foodAfter);
        QRadioButton* focusAfter =
            c.focusHeightAfter ? panel->heightButton(c.focusHeightAfter) : panel->foodButton(c.focusFoodYesAfter);
        EXPECT_EQ(QApplication::focusWidget(), focusAfter);
        // Save must succeed except where no height was picked, as in the Left-at-the-end case, and
        // then the refused save is allowed.
        ASSERT_TRUE(panel->SaveClick() || c.heightAfter == 0);
        if (c.heightAfter > 0) {
            EXPECT_EQ(peek(dm().TzDbf1, "jmp_ht", 1).trimmed().toInt(), c.heightAfter);
            EXPECT_EQ(dm().TzDbf1.PeekLogical(dm().TzDbf1.FieldNo("use_food"), 1), c.foodAfter == QLatin1Char('Y'));
        }
        TearDown();
    }
}

// The limit is the digits setting; padding doesn't count toward the length, so " 12 " passes for
// two digits.
TEST_F(PanelTest, ATeamNumberLongerThanTheDigitsIsReported)
{
    struct Case {
        int digits;
        const char* team;
        bool told;
    } cases[] = {{3, "123", false}, {3, "1234", true}, {2, " 12 ", false}, {2, "100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        open(smithShow());
        ASSERT_TRUE(dm().settings().setDigits(c.digits));
        panel->AddClick();
        // The team is typed, then the exit handler is called directly.
        panel->edit(QStringLiteral("arm"))->setText(QString::fromLatin1(c.team));
        panel->TeamExit();
        const QString message = QStringLiteral("You have specified under Tools/Options\r\nthat Team #'s will be only %1 digits."
                                               "\r\nEither change your Option or fix the number.")
                                    .arg(c.digits);
        EXPECT_EQ(prompter().count(message), c.told ? 1 : 0);
        // A reported number is left in the box for the user to fix.
        EXPECT_EQ(panel->edit(QStringLiteral("arm"))->text(), QString::fromLatin1(c.team)) << "the value stays";
        TearDown();
    }
}

// An Add empties the owner boxes; Cancel must put back the current entry's owner, height and food.
TEST_F(PanelTest, CancellingAnAddHidesThePickListAndShowsTheCurrentOwner)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00002"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Troy"));
    panel->AddClick();
    EXPECT_TRUE(panel->ownerPickListShown());
    EXPECT_TRUE(panel->ownerBox(QStringLiteral("city"))->text().isEmpty());
    panel->CancelClick();
    EXPECT_FALSE(panel->ownerPickListShown());
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(dm().TzDbf1.RecordCount(), 1);
    EXPECT_EQ(panel->edit(QStringLiteral("owner_id"))->text(), QStringLiteral("00002"));
    EXPECT_EQ(panel->memory().ownerNumber, QStringLiteral("00002"));
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Troy"));
    // The fixture entry's height 8 and food "N" come back.
    EXPECT_EQ(panel->heightChoice(), 8);
    EXPECT_EQ(panel->foodChoice(), QLatin1Char('N'));
}

// The dog's owners2 is changed on file and shown again before the test changes it on the panel.
TEST_F(PanelTest, CancelRestoresTheDogExtrasAfterAChange)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    dm().Dogs.Go(1);
    dm().Dogs.SetString("owner2", "Joe Smith");
    dm().Dogs.Post();
    panel->showEntry();
    panel->DogExtraEnter();
    panel->owners2Box()->setText(QStringLiteral("Someone Else"));
    panel->HeightClick(16);
    // Cancel drops both typed changes: owners2 is read from the dog master, and the stored height
    // is still " 8".
    panel->CancelClick();
    EXPECT_EQ(panel->owners2Box()->text(), QStringLiteral("Joe Smith"));
    EXPECT_EQ(panel->heightChoice(), 8);
    EXPECT_EQ(peek(dm().TzDbf1, "jmp_ht", 1), QStringLiteral(" 8"));
}

// Each kind of control of the panel typed into as the secretary does, on an add and on an
// edit, is a typed change to the entry; nothing typed, or a key taken back, is none.
TEST_F(PanelTest, WhatIsTypedIntoAnyControlIsATypedChange)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    using Begin = void (*)(TEntryPanel&);
    using P = const TEntryPanel&;
    using Control = QWidget* (*)(P);
    // Captureless lambdas convert to the plain function pointers the table uses.
    const Begin add = [](TEntryPanel& p) { p.AddClick(); };
    const Begin edit = [](TEntryPanel& p) { p.EditClick(); };
    const Begin changeOwner = [](TEntryPanel& p) { p.ChangeOwnerClick(); };
    const struct {
        const char* name;
        Begin begin;
        const char* keys;  // " " is Space, "\b" Backspace
        bool changed;
        Control control;
    } cases[] = {
        {"nothing on an add", add, "", false,
         [](P p) -> QWidget* { return p.edit(QStringLiteral("reg")); }},
        {"nothing on an edit", edit, "", false,
         [](P p) -> QWidget* { return p.edit(QStringLiteral("titles_pre")); }},
        {"KSRV #", add, "0200002", true,
         [](P p) -> QWidget* { return p.edit(QStringLiteral("reg")); }},
        {"Call Name", edit, "x", true,
         [](P p) -> QWidget* { return p.edit(QStringLiteral("callname")); }},
        {"a key taken back", edit, "x\b", false,
         [](P p) -> QWidget* { return p.edit(QStringLiteral("callname")); }},
        {"breed", edit, "W", true,
         [](P p) -> QWidget* { return p.breedBox(); }},
        {"owner pick list", changeOwner, "Lee", true,
         [](P p) -> QWidget* { return p.ownerPickList(); }},
        {"Birthdate", edit, "3", true,
         [](P p) -> QWidget* { return p.birthdateBox(); }},
        {"Owners2", edit, "Sue", true,
         [](P p) -> QWidget* { return p.owners2Box(); }},
        {"jump height", edit, " ", true,
         [](P p) -> QWidget* { return p.heightButton(16); }},
        {"food", edit, " ", true,
         [](P p) -> QWidget* { return p.foodButton(true); }},
        {"check", edit, " ", true,
         [](P p) -> QWidget* { return p.check(QStringLiteral("printit")); }},
        {"run", edit, " ", true,
         [](P p) -> QWidget* { return p.runBox(1, QStringLiteral("L1"), QLatin1Char('A'), 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(plan);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        // While browsing there is never a typed change.
        EXPECT_FALSE(panel->hasTypedChanges()) << "browsing";
        c.begin(*panel);
        ASSERT_NE(dm().TzDbf1.state(), dbf::TTzDbf::State::Browse);
        // The control is fetched after the Begin step because Add, Edit and ChangeOwner can change
        // what is shown.
        QWidget* control = c.control(*panel);
        control->setFocus();
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        // The focus may land on a child, such as a combo box's line edit.
        ASSERT_TRUE(focused == control || control->isAncestorOf(focused));
        // Taking the focus alone is no change.
        EXPECT_FALSE(panel->hasTypedChanges()) << "before a key";
        QTest::keyClicks(focused, QString::fromLatin1(c.keys));
        // A change is judged by the content, so "x" then Backspace leaves none.
        EXPECT_EQ(panel->hasTypedChanges(), c.changed);
        EXPECT_TRUE(prompter().shown().empty()) << prompter().texts().join(QLatin1Char('|')).toStdString();
        // The question asks nothing while there is nothing to lose.
        if (!c.changed) {
            // With nothing typed the panel may discard without asking.
            EXPECT_TRUE(panel->mayDiscard());
        }
    }
}

// Record 1 has two day-1 runs and record 2 one, so the first tab shows 3.
TEST_F(PanelTest, DeletingTogglesTheDeletedLookAndTheDayTotals)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2")}),
                    entryOf(QStringLiteral("R-01-00002"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    dm().TzDbf1.Go(1);
    EXPECT_EQ(panel->dayPages()->tabText(0), QStringLiteral("Sat/   3"));
    QList<bool> looks;
    // Collects each deleted-look signal so the order true then false can be checked.
    QObject::connect(panel.get(), &TEntryPanel::deletedLookChanged, [&](bool d) { looks << d; });
    // The queued answer confirms the delete; undeleting below asks nothing because no answer is
    // queued for it.
    prompter().answerMessage(QLatin1Char('O'));
    panel->DeleteClick();
    EXPECT_TRUE(dm().TzDbf1.Deleted());
    EXPECT_EQ(panel->deleteLabelText(), QStringLiteral("DELETED"));
    EXPECT_EQ(panel->deleteButtonCaption(), QStringLiteral("&UnDelete"));
    EXPECT_EQ(panel->edit(QStringLiteral("dog"))->palette().color(QPalette::Base), QColor(Qt::lightGray));
    EXPECT_EQ(panel->dayPages()->tabText(0), QStringLiteral("Sat/   1"));
    // A second click undeletes, restoring the white look and the count of 3.
    panel->DeleteClick();
    EXPECT_FALSE(dm().TzDbf1.Deleted());
    EXPECT_TRUE(panel->deleteLabelText().isEmpty());
    EXPECT_EQ(panel->edit(QStringLiteral("dog"))->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(panel->dayPages()->tabText(0), QStringLiteral("Sat/   3"));
    EXPECT_EQ(looks, (QList<bool>{true, false}));
}

// The breed stays on the entry and marks the dog changed either way; it is added to Breeds and the
// combo only on yes.
TEST_F(PanelTest, ANewBreedIsAddedOnlyWhenTheUserSaysSo)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        open(smithShow());
        const int before = dm().Breeds.RecordCount();
        panel->AddClick();
        typeReg(QStringLiteral("R-02-00002"));
        // Queued before BreedExit, which asks the one question.
        prompter().answerConfirm(yes);
        panel->breedBox()->setEditText(QStringLiteral("Xoloitzcuintli"));
        panel->BreedExit();
        EXPECT_EQ(prompter().count(QStringLiteral(" New Breed Specified - add to Breeds Database?")), 1);
        EXPECT_EQ(dm().Breeds.RecordCount(), yes ? before + 1 : before);
        EXPECT_EQ(panel->breedBox()->findText(QStringLiteral("Xoloitzcuintli")) != -1, yes);
        EXPECT_EQ(text(dm().TzDbf1, "breed").trimmed(), QStringLiteral("Xoloitzcuintli"));
        EXPECT_TRUE(panel->memory().dogChanged);
        TearDown();
    }
}

// Entering an owner box of an entry with an owner opens that owner for editing, not as new, and
// starts an edit of the entry.
TEST_F(PanelTest, EnteringAnOwnerBoxEditsTheEntrysOwner)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    answerOwnerDialog([](TOwnerEditForm& form) {
        EXPECT_FALSE(form.isNewOwner());
        form.box(QStringLiteral("first"))->setText(QStringLiteral("Anne"));
        form.box(QStringLiteral("city"))->setText(QStringLiteral("Albany"));
    });
    // The saved window's first name and city flow back into the panel.
    panel->OwnerBoxEnter();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_EQ(panel->edit(QStringLiteral("first"))->text(), QStringLiteral("Anne"));
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Albany"));
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit);
    ASSERT_TRUE(panel->SaveClick());
    EXPECT_EQ(peek(dm().TzDbf1, "first", 1).trimmed(), QStringLiteral("Anne"));
}

// Change Owner starts an edit, shows the pick list and empties the owner boxes; Save writes the
// new owner to the entry and the dog master.
TEST_F(PanelTest, ChangeOwnerPicksAnotherOwnerAndSaveWritesTheDogMaster)
{
    ShowPlan plan = smithShow();
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")})};
    open(plan);
    panel->ChangeOwnerClick();
    EXPECT_TRUE(panel->ownerPickListShown());
    EXPECT_EQ(dm().TzDbf1.state(), dbf::TTzDbf::State::Edit);
    EXPECT_TRUE(panel->ownerBox(QStringLiteral("city"))->text().isEmpty());
    // "Jones" lies inside a name, so it is asked about; answer 0 takes owner 00002.
    prompter().answerChoice(0);
    pickOwner(QStringLiteral("Jones"));
    ASSERT_TRUE(panel->SaveClick());
    EXPECT_EQ(peek(dm().TzDbf1, "owner_id", 1), QStringLiteral("00002"));
    EXPECT_EQ(peek(dm().Dogs, "owner_id", 1), QStringLiteral("00002"));
    EXPECT_EQ(peek(dm().Dogs, "first", 1).trimmed(), QStringLiteral("Bob"));
    // After this save the panel asks for the Find button.
    EXPECT_EQ(focusRequests.last(), QStringLiteral("Fi&nd"));
}

TEST_F(PanelTest, OwnerHelpShowsTheOwnerHelpDocument)
{
    open(smithShow());
    bool shown = false;
    // Replaces the owner hook; the reference cast throws if a dialog other than the help window
    // runs.
    onModal = [&](QDialog& dialog) { shown = dynamic_cast<THelpForm&>(dialog).hasDocument(); };
    panel->OwnerHelpClick();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_TRUE(shown) << "ownerhelp.rtf is one of the program's help documents";
}

// The saved entry is read back after closing and reopening the show file, and then by dbfread in
// Python.
TEST_F(PanelTest, EntriesTypedInThePanelReadBackFromTheShowFile)
{
    open(smithShow());
    panel->AddClick();
    typeReg(QStringLiteral("R-01-00001"));
    panel->edit(QStringLiteral("notes"))->setText(QStringLiteral("Needs a crate – Zoë's"));
    panel->check(QStringLiteral("worker"))->setChecked(true);
    panel->HeightClick(4);
    tick(QStringLiteral("D1L3BR2"));
    tick(QStringLiteral("D1J3R1"));
    ASSERT_TRUE(panel->SaveClick());
    // Frees the panel; fx stays, so the show's data module is still usable.
    TearDown();

    Tdmod& data = dm();
    const QString file = fx->showFile();
    data.closeShow();
    // Reopening reads the entry from disk rather than from memory.
    ASSERT_EQ(data.openShowFile(file), Tdmod::OpenShow::Opened);
    const dbf::TTzDbf& t = data.TzDbf1;
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(peek(t, "reg", 1).trimmed(), QStringLiteral("R-01-00001"));
    // The non-ASCII letters in the note must come back unchanged.
    EXPECT_EQ(peek(t, "notes", 1).trimmed(), QStringLiteral("Needs a crate – Zoë's"));
    EXPECT_EQ(peek(t, "worker", 1), QStringLiteral("T"));
    EXPECT_EQ(peek(t, "jmp_ht", 1), QStringLiteral(" 4"));
    EXPECT_EQ(peek(t, "srtkey", 1).trimmed(), QStringLiteral("L32B"));
    EXPECT_EQ(peek(t, "shownum", 1).trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(t.PeekLogical(t.FieldNo("D1L3BR2"), 1));
    EXPECT_TRUE(t.PeekLogical(t.FieldNo("D1J3R1"), 1));
    EXPECT_EQ(peek(t, "owner_id", 1), QStringLiteral("00001"));

    // Another dBASE reader sees the same entry.
    QProcess python;
    // Runs /usr/bin/python3 with dbfread on the same file; a missing interpreter or module fails
    // the test here.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import dbfread, sys\n"
                                 "r = list(dbfread.DBF(sys.argv[1]))[0]\n"
                                 "print('|'.join([r['REG'], r['NOTES'], str(r['WORKER']), r['JMP_HT'], r['SRTKEY'], "
                                 "str(r['D1L3BR2']), str(r['D1J3R1']), str(r['D1L1AR1']), str(r['SHOWNUM'])]))"),
                  file});
    // Waits at most 30 seconds for the script.
    ASSERT_TRUE(python.waitForFinished(30000));
    // dbfread gives logicals as True/False and texts with their padding, so the height reads " 4";
    // stderr is printed when this fails.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("R-01-00001|Needs a crate – Zoë's|True| 4|L32B|True|True|False|1"))
        << python.readAllStandardError().toStdString();
}

// A new entry with no owner name opens the owner window as new; cancelled, the entry keeps no
// owner.
TEST_F(PanelTest, EnteringAnOwnerBoxOfANewEntryWithoutANameStartsANewOwner)
{
    open(smithShow());
    panel->AddClick();
    bool asNew = false;
    answerOwnerDialog([&](TOwnerEditForm& form) { asNew = form.isNewOwner(); }, false);
    panel->OwnerBoxEnter();
    EXPECT_EQ(modalRuns, 1);
    EXPECT_TRUE(asNew) << "an empty name is nobody's name";
    EXPECT_TRUE(panel->edit(QStringLiteral("owner_id"))->text().isEmpty());
}

TEST_F(PanelTest, MovingToAnotherEntryShowsItsOwnerDogAndChoices)
{
    ShowPlan plan = smithShow();
    plan.owners[1].city = QStringLiteral("Utica");
    EntrySpec second = entryOf(QStringLiteral("R-05-00005"), QStringLiteral("00002"), {QStringLiteral("D1L1AR1")});
    second.food = true;
    second.height = QStringLiteral("16");
    second.deleted = true;
    plan.entries = {entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")}), second};
    open(plan);
    dbf::TTzDbf& t = dm().TzDbf1;
    t.Go(1);
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Troy"));
    EXPECT_FALSE(panel->memory().dogIsNew);
    // The table's move alone refreshes the panel through the attached source; showEntry is not
    // called.
    t.Go(2);
    EXPECT_EQ(panel->ownerBox(QStringLiteral("city"))->text(), QStringLiteral("Utica"));
    EXPECT_EQ(panel->memory().reg.trimmed(), QStringLiteral("R-05-00005"));
    // The second entry's dog is not on file, so the panel treats it as new.
    EXPECT_TRUE(panel->memory().dogIsNew) << "R-05-00005 is not in the dog master";
    EXPECT_EQ(panel->heightChoice(), 16);
    EXPECT_EQ(panel->foodChoice(), QLatin1Char('Y'));
    EXPECT_EQ(panel->deleteLabelText(), QStringLiteral("DELETED"));
}

// Record 1 is deleted and its team 101 is held by record 2. Undeleting it warns as a save would:
// either answer brings it back, and only "C" leaves it in an edit.
TEST_F(PanelTest, BringingBackAnEntryWhoseTeamNumberAnotherHoldsWarnsAsSaveDoes)
{
    ShowPlan plan = smithShow();
    EntrySpec gone = entryOf(QStringLiteral("R-01-00001"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")});
    gone.team = QStringLiteral("101");
    gone.deleted = true;
    EntrySpec holder = entryOf(QStringLiteral("R-01-00002"), QStringLiteral("00001"), {QStringLiteral("D1L1AR1")});
    holder.team = QStringLiteral("101");
    plan.entries = {gone, holder};
    open(plan);
    panel->show();
    QApplication::setActiveWindow(panel.get());
    dm().TzDbf1.Go(1);
    panel->showEntry();
    // Each round clears the prompter so exactly one message is counted for it.
    for (const QChar answer : {QLatin1Char('K'), QLatin1Char('C')}) {
        SCOPED_TRACE(answer.toLatin1());
        prompter().clear();
        prompter().answerMessage(answer);
        panel->DeleteClick();
        EXPECT_FALSE(dm().TzDbf1.Deleted());
        ASSERT_EQ(prompter().shown().size(), 1u);
        EXPECT_TRUE(prompter().shown()[0].text.startsWith(QStringLiteral("Team # 101 is already given to record 2:")));
        EXPECT_EQ(dm().TzDbf1.state() == dbf::TTzDbf::State::Edit, answer == QLatin1Char('C'));
        // After "K" the entry is deleted again so the "C" round has something to bring back.
        if (answer == QLatin1Char('K')) {
            // Deleted again, to be brought back once more.
            prompter().answerMessage(QLatin1Char('O'));
            panel->DeleteClick();
            ASSERT_TRUE(dm().TzDbf1.Deleted());
        }
    }
    // Lets the focus request take effect, so the edit after "C" has the focus in the team box;
    // Cancel then leaves the edit.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), panel->edit(QStringLiteral("arm")));
    panel->CancelClick();
}
