/*
 * Tests the breeds-entered listing and the breeds master window. The listing cases build a show
 * through ShowFixture from a ShowPlan of entries. They compare only the text of each listing line
 * and check that the entry table keeps its order and record. The window cases open TBreedForm on a
 * breeds table that SetUp fills with three rows. They drive the window through its click methods,
 * menu commands, real mouse and key events, and answers scripted into the prompter. Every answer
 * queued must be used, and each message shown is counted by its text.
 */
#include "masters/Ubreeds.h"
#include "paperwork/list/Ulistform.h"
#include "ShowFixture.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The listing's first line: "Breed" padded to 30 characters, a tab, then the count column's name.
const QString kHeading = QStringLiteral("Breed                         \tNumber of Entries");
// The exact question the pack command puts to the prompter. The pack test expects it once for each
// trigger.
const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
    "want?");

// An entry made by entry() for the team with "Smith" and the single string "D1L1AR1", then given
// its breed and its deleted mark.
EntrySpec breedEntry(const QString& team, const QString& breed, bool deleted = false)
{
    EntrySpec e = entry(team, QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")});
    e.breed = breed;
    e.deleted = deleted;
    return e;
}

QString line(const QString& breed, int count)
{
    // One expected count line: the breed left-justified to 30, a tab, then the count right-aligned
    // in 3. For example, line("Pug", 1) is "Pug", 27 blanks, "\t" and "  1".
    return breed.leftJustified(30) + QStringLiteral("\t%1").arg(count, 3);
}

// Only the texts are kept, so font, size and bold play no part in the parameterised comparisons.
QStringList texts(const Listing& listing)
{
    QStringList out;
    for (const ListingLine& l : listing.lines)
        out << l.text;
    return out;
}

}  // namespace

// --- The breeds-entered listing ------------------------------------------------------------------

struct BreedCountCase {
    const char* name;
    std::vector<EntrySpec> entries;
    QStringList expected;
};

class BreedsEnteredListing : public ::testing::TestWithParam<BreedCountCase> {};

// Each case's entries become the show's entry table. The table must be open before the listing is
// asked for.
TEST_P(BreedsEnteredListing, CountsEachBreedInBreedOrder)
{
    ShowPlan plan;
    plan.entries = GetParam().entries;
    ShowFixture show(plan);
    ASSERT_TRUE(show.dm.TzDbf1.Active());
    EXPECT_EQ(texts(breedsEnteredListing(show.dm)), GetParam().expected);
}

// Varieties written as "Breed (Variety)" count under the bare breed: Toy, Standard and plain
// Poodle give Poodle 3. A breed whose entries are all deleted, such as Akita, gets no line. Its
// entries go only into the trailing "with n deleted entries" line. An empty show still gets the
// heading, a blank line, the zero total and a closing blank.
INSTANTIATE_TEST_SUITE_P(
    Shows, BreedsEnteredListing,
    ::testing::Values(
        BreedCountCase{"EmptyShowHasOnlyHeadingAndZeroTotal",
                       {},
                       {kHeading, QStringLiteral(" "), QStringLiteral("Total Entries =   0"), QStringLiteral(" ")}},
        BreedCountCase{"VarietiesCountWithTheirBreed",
                       {breedEntry(QStringLiteral("1"), QStringLiteral("Poodle (Toy)")),
                        breedEntry(QStringLiteral("2"), QStringLiteral("Border Collie")),
                        breedEntry(QStringLiteral("3"), QStringLiteral("Poodle (Standard)")),
                        breedEntry(QStringLiteral("4"), QStringLiteral("Beagle")),
                        breedEntry(QStringLiteral("5"), QStringLiteral("Poodle")),
                        breedEntry(QStringLiteral("6"), QStringLiteral("Beagle"))},
                       {kHeading, line(QStringLiteral("Beagle"), 2), line(QStringLiteral("Border Collie"), 1),
                        line(QStringLiteral("Poodle"), 3), QStringLiteral(" "), QStringLiteral("Total Entries =   6"),
                        QStringLiteral(" ")}},
        BreedCountCase{"DeletedEntriesAreOnlyCountedAsDeleted",
                       {breedEntry(QStringLiteral("1"), QStringLiteral("Akita"), true),
                        breedEntry(QStringLiteral("2"), QStringLiteral("Boxer")),
                        breedEntry(QStringLiteral("3"), QStringLiteral("Boxer"), true),
                        breedEntry(QStringLiteral("4"), QStringLiteral("Collie (Rough)"), true),
                        breedEntry(QStringLiteral("5"), QStringLiteral("Collie (Smooth)"))},
                       {kHeading, line(QStringLiteral("Boxer"), 1), line(QStringLiteral("Collie"), 1),
                        QStringLiteral(" "), QStringLiteral("Total Entries =   2"), QStringLiteral(" "),
                        QStringLiteral("with   3 deleted entries")}}),
    [](const ::testing::TestParamInfo<BreedCountCase>& param) { return std::string(param.param.name); });

TEST(BreedsEnteredList, LeavesTheEntryTableInItsOrderAndOnItsRecord)
{
    ShowPlan plan;
    plan.entries = {breedEntry(QStringLiteral("1"), QStringLiteral("Pug")),
                    breedEntry(QStringLiteral("2"), QStringLiteral("Akita")),
                    breedEntry(QStringLiteral("3"), QStringLiteral("Boxer"), true)};
    ShowFixture show(plan);
    dbf::TTzDbf& t = show.dm.TzDbf1;
    // An empty tag puts the entry table in input order. Going to record 2 gives a position that
    // the listing must restore after walking the table in its own order.
    t.SetOrderToTag("");
    ASSERT_TRUE(t.Go(2));
    const Listing listing = breedsEnteredListing(show.dm);
    EXPECT_EQ(t.CurrentTag(), "");
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(listing.title, QStringLiteral("Breeds Entered"));
    ASSERT_FALSE(listing.lines.empty());
    // The listing's lines start in Arial at 10 points, not bold.
    EXPECT_EQ(listing.lines.front().family, kArial);
    EXPECT_EQ(listing.lines.front().pointSize, 10);
    EXPECT_FALSE(listing.lines.front().bold);
}

TEST(BreedsEnteredList, WindowShowsSavesAsTextAndPrintsUnderItsTitle)
{
    ShowPlan plan;
    plan.entries = {breedEntry(QStringLiteral("1"), QStringLiteral("Pug"))};
    ShowFixture show(plan);
    // The window is checked for its title and its explanatory note. build() then fills the text
    // area, which must begin with the heading and hold Pug's count line.
    auto form = newBreedsEnteredForm(show.dm, show.prompter);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Breeds Entered List"));
    bool noteShown = false;
    for (const QLabel* l : form->findChildren<QLabel*>())
        noteShown |= l->text() == QStringLiteral("This is a simple listing of all the breeds entered in your show.  No "
                                                 "separation of trials or variety.");
    EXPECT_TRUE(noteShown);
    form->build();
    const QString shown = form->textArea()->toPlainText();
    EXPECT_TRUE(shown.startsWith(kHeading)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(line(QStringLiteral("Pug"), 1)));

    const QString path = show.home.path() + QStringLiteral("/breeds.txt");
    // The save dialog is answered with a path in the test's own folder. The request's title,
    // filter and default extension are checked after it.
    show.prompter.answerSaveFile(path);
    form->SaveAsClick();
    EXPECT_EQ(show.prompter.lastFileRequest().title, QStringLiteral("Save As"));
    EXPECT_EQ(show.prompter.lastFileRequest().filter, QStringLiteral("Text files (*.txt)|*.txt"));
    EXPECT_EQ(show.prompter.lastFileRequest().defaultExtension, QStringLiteral("txt"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.startsWith(kHeading)) << text.toStdString();
    // Saving writes plain text. The file must not start with an RTF header.
    EXPECT_FALSE(text.startsWith(QStringLiteral("{\\rtf")));

    QString printedTitle;
    // The print sink stands in for the printer and captures the title it is given. Returning true
    // reports the print as done.
    form->setPrintSink([&](const PageModel&, const PrintRequest& r) {
        printedTitle = r.title;
        return true;
    });
    show.prompter.answerPrint(PrintRequest{});
    form->PrintClick();
    EXPECT_EQ(printedTitle, QStringLiteral("Breeds Entered"));
    // One confirmation is shown after printing, and the scripted print and save answers must both
    // be consumed.
    EXPECT_EQ(show.prompter.count(QStringLiteral("All Data sent to Printer")), 1);
    EXPECT_TRUE(show.prompter.allAnswersUsed());
}

// --- The breeds window ---------------------------------------------------------------------------

class BreedsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text last typed into Find is static, so it outlives a window. It is cleared here so
        // that the first Find of each test offers an empty text.
        TBreedForm::lastFindText().clear();
        dm().openBreeds();
        // The breeds are stored in input order, Shetland Sheepdog, Border Collie and Labrador
        // Retriever, so they get record numbers 1, 2 and 3.
        for (const auto& [name, shortName] :
             {std::pair{"Shetland Sheepdog", "Sheltie"}, {"Border Collie", "BC"}, {"Labrador Retriever", "Lab"}}) {
            dm().Breeds.Append();
            dm().Breeds.SetString("breed_name", name);
            dm().Breeds.SetString("short_name", shortName);
            dm().Breeds.Post();
        }
    }

    Tdmod& dm() { return show.dm; }
    QString current(const char* field) { return QString::fromStdString(dm().Breeds.AsString(field)).trimmed(); }

    // The fixture is built from a plan whose open flag is off. SetUp itself opens the breeds
    // table.
    ShowPlan plan()
    {
        ShowPlan p;
        p.open = false;
        return p;
    }

    // This member is initialised before SetUp runs, so dm() is usable there.
    ShowFixture show{plan()};
};

// The window switches the table to the BREEDNAME tag and shows deleted rows. Save is the default
// button, but Save and Cancel stay disabled until an edit starts.
TEST_F(BreedsWindow, OpensInBreedOrderWithSaveAndCancelOff)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Breeds Database"));
    EXPECT_EQ(dm().Breeds.CurrentTag(), "BREEDNAME");
    EXPECT_FALSE(dm().Breeds.HideDeletedRecs());
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_FALSE(form.cancelButton()->isEnabled());
    EXPECT_TRUE(form.saveButton()->isDefault());
    EXPECT_EQ(form.gridModel()->fields(), (QStringList{QStringLiteral("BREED_NAME"), QStringLiteral("SHORT_NAME")}));
    ASSERT_EQ(form.gridModel()->rowCount(), 3);
    // In breed order, row 0 is Border Collie and row 2 is Shetland Sheepdog, whose short name is
    // Sheltie.
    EXPECT_EQ(form.gridModel()->index(0, 0).data().toString().trimmed(), QStringLiteral("Border Collie"));
    EXPECT_EQ(form.gridModel()->index(2, 1).data().toString().trimmed(), QStringLiteral("Sheltie"));
    dm().Breeds.Go(3);
    // The status shows the record number and the record count, each padded to 4: record 3 of 3
    // gives "Rec #   3 /   3".
    EXPECT_EQ(form.statusText(), QStringLiteral("Rec #   3 /   3"));
}

TEST_F(BreedsWindow, ButtonsAndMenusCarryTheirCaptionsAndHints)
{
    TBreedForm form(dm(), show.prompter);
    const std::vector<std::tuple<QPushButton*, QString, QString>> buttons = {
        {form.findButton(), QStringLiteral("&Find"), QStringLiteral("Find a Breed")},
        {form.saveButton(), QStringLiteral("&Save"), QStringLiteral("Save the current data")},
        {form.cancelButton(), QStringLiteral("&Cancel"), QStringLiteral("Cancel the current edits")},
        {form.closeButton(), QStringLiteral("Cl&ose"), QStringLiteral("Close this window")},
        {form.addButton(), QStringLiteral("&Add"), QStringLiteral("Add a new record")},
        {form.deleteButton(), QStringLiteral("&Delete"), QStringLiteral("Delete or UnDelete the current record")},
    };
    for (const auto& [button, caption, hint] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->toolTip(), hint);
    }
    // The menu commands are found by their captions. A missing one yields nullptr.
    for (const char* caption :
         {"Edit Current Record", "Add a Record", "Delete/UnDelete", "Pack or Remove Deletes", "Name Formats"})
        EXPECT_NE(form.command(QString::fromLatin1(caption)), nullptr) << caption;
    EXPECT_EQ(form.command(QStringLiteral("Pack or Remove Deletes"))->toolTip(),
              QStringLiteral("Use PACK to Permanently Remove Deletes"));
}

struct FindCase {
    const char* typed;
    const char* landsOn;  // breed the window is on afterwards
    bool found;
};

// The cases run one after another on one window, so each starts on the breed the previous case
// left. "  labrador " is trimmed and upper-cased and finds Labrador Retriever, and "shet" finds
// Shetland Sheepdog. "Poodle" misses, leaves the window on Shetland and shows one "Could not find
// Breed Poodle". An empty text lands on Border Collie, the first in breed order.
TEST_F(BreedsWindow, FindSeeksTheUpperCasedTextAndStaysPutOnAMiss)
{
    const FindCase cases[] = {
        {"  labrador ", "Labrador Retriever", true},
        {"shet", "Shetland Sheepdog", true},
        {"Poodle", "Shetland Sheepdog", false},
        {"", "Border Collie", true},
    };
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The input box offers the previous case's text padded to 20 characters. For the first
        // case this is blanks only, since SetUp cleared it.
        const QString offered = TBreedForm::lastFindText().leftJustified(20);
        show.prompter.clear();
        show.prompter.answerInput(QString::fromLatin1(c.typed));
        form.FindClick();
        EXPECT_EQ(show.prompter.lastInputValue, offered);
        EXPECT_EQ(current("breed_name"), QString::fromLatin1(c.landsOn));
        const QString miss = QStringLiteral("Could not find Breed ") + QString::fromLatin1(c.typed).trimmed();
        EXPECT_EQ(show.prompter.count(miss), c.found ? 0 : 1);
        // After each Find, the grid's current row must map back to the table's current record.
        EXPECT_EQ(form.gridModel()->recNoAt(form.grid()->currentIndex().row()), dm().Breeds.RecNo());
    }
    // The very first prompt is the question that asks for the text.
    EXPECT_EQ(show.prompter.shown().front().text, QStringLiteral("Enter Breed to find: "));
}

// Deleting marks the record, shows "DELETED" and paints the row red. Deleting again clears all
// three, and the row then has no foreground colour at all.
TEST_F(BreedsWindow, DeleteTogglesTheMarkTheLabelAndTheRedRow)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    dm().Breeds.First();
    const int row = form.gridModel()->rowOf(dm().Breeds.RecNo());
    EXPECT_EQ(form.deletedText(), QString());

    form.DeleteClick();
    EXPECT_TRUE(dm().Breeds.Deleted());
    EXPECT_EQ(form.deletedText(), QStringLiteral("DELETED"));
    EXPECT_EQ(form.gridModel()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

    // The menu command toggles the mark just as the button does.
    form.command(QStringLiteral("Delete/UnDelete"))->trigger();
    EXPECT_FALSE(dm().Breeds.Deleted());
    EXPECT_EQ(form.deletedText(), QString());
    EXPECT_FALSE(form.gridModel()->index(row, 0).data(Qt::ForegroundRole).isValid());
}

// The delete button names what it offers for the row the grid is on, however that row was
// reached: by the button itself, the navigator, or a click in the grid.
TEST_F(BreedsWindow, TheDeleteButtonNamesWhatItDoesToTheCurrentRow)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    dm().Breeds.First();
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    form.deleteButton()->click();
    ASSERT_TRUE(dm().Breeds.Deleted());
    const int marked = dm().Breeds.RecNo();
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));

    // Moving by the navigator relabels the button for the unmarked next row. Picking the marked
    // row's cell in the grid moves the table there and brings back "Un&Delete".
    form.navigator()->next();
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    form.grid()->setCurrentIndex(form.gridModel()->index(form.gridModel()->rowOf(marked), 1));
    ASSERT_EQ(dm().Breeds.RecNo(), marked);
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("Un&Delete"));

    form.deleteButton()->click();
    EXPECT_FALSE(dm().Breeds.Deleted());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
}

// Cancel runs first and restores Border Collie's stored short name "BC". Save runs second and
// keeps "Border". After either one the edit is over and both buttons go dark.
TEST_F(BreedsWindow, EditingSwitchesSaveAndCancelAndEachEndsTheEdit)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    dm().Breeds.First();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        form.EditClick();
        EXPECT_TRUE(form.saveButton()->isEnabled());
        EXPECT_TRUE(form.cancelButton()->isEnabled());
        dm().Breeds.SetString("short_name", "Border");
        save ? form.SaveClick() : form.CancelClick();
        EXPECT_FALSE(form.saveButton()->isEnabled());
        EXPECT_FALSE(form.cancelButton()->isEnabled());
        EXPECT_EQ(current("short_name"), save ? QStringLiteral("Border") : QStringLiteral("BC"));
    }
}

// Typed as at the keyboard, into whichever control has the focus (the cell's editor).
void typeIntoFocus(const char* text)
{
    // A failed ASSERT here returns only from this helper. The focus widget is looked up again for
    // Return because typing may move the focus.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, QString::fromLatin1(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor hands its text over once the key has been dealt with.
    QApplication::processEvents();
}

// Cancel, Esc and Save each end an Add that typed "Whippet" into the new row's editor. The typed
// row is held by the model as kNewRecord in the last grid row, and nothing reaches the table until
// Save. After each ending the window stays open, the table is browsing and the pending row is
// gone. Only Save adds the one record.
TEST_F(BreedsWindow, AddIsWrittenOnlyWhenSavedAndEscOrCancelTakesItBack)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const int stored = dm().Breeds.RecordCount();
    enum class End { Save, Cancel, Esc };
    for (const End end : {End::Cancel, End::Esc, End::Save}) {
        SCOPED_TRACE(static_cast<int>(end));
        QTest::mouseClick(form.addButton(), Qt::LeftButton);
        typeIntoFocus("Whippet");
        EXPECT_EQ(dm().Breeds.RecordCount(), stored) << "nothing written before Save";
        const int row = form.gridModel()->rowOf(TTableModel::kNewRecord);
        ASSERT_EQ(row, form.gridModel()->rowCount() - 1);
        EXPECT_EQ(form.gridModel()->index(row, 0).data().toString(), QStringLiteral("Whippet"));
        EXPECT_TRUE(form.saveButton()->isEnabled());
        if (end == End::Save)
            QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        else if (end == End::Cancel)
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(dm().Breeds.state(), dbf::TTzDbf::State::Browse);
        EXPECT_EQ(form.gridModel()->rowOf(TTableModel::kNewRecord), -1);
    }
    EXPECT_EQ(dm().Breeds.RecordCount(), stored + 1);
    EXPECT_EQ(current("breed_name"), QStringLiteral("Whippet"));
    EXPECT_EQ(form.gridModel()->rowCount(), stored + 1);
    // A key of 50 blanks must find nothing (0), so no empty breed was stored by the cancelled
    // adds.
    EXPECT_EQ(dm().Breeds.FindRecNo("BREEDNAME", std::string(50, ' ')), 0) << "no blank breed";
}

TEST_F(BreedsWindow, AChangeTypedInTheGridWaitsForSaveOrAnotherRow)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // BREEDNAME keys are sought with upper-case text, so "LABRADOR" finds Labrador Retriever's
    // record number.
    const int lab = dm().Breeds.FindRecNo("BREEDNAME", "LABRADOR");
    // Peek reads the stored record by number, so it shows what is written and not what is pending
    // in the edit.
    const auto storedShort = [this, lab] {
        return QString::fromStdString(dm().Breeds.Peek(dm().Breeds.FieldNo("short_name"), lab)).trimmed();
    };
    // The Labrador cell in the short-name column is made current, opened for editing and typed
    // into.
    const auto typeShortName = [&form, lab](const char* text) {
        const QModelIndex cell = form.gridModel()->index(form.gridModel()->rowOf(lab), 1);
        form.grid()->setCurrentIndex(cell);
        form.grid()->edit(cell);
        typeIntoFocus(text);
    };

    // A typed change shows in the grid but is not stored, and Cancel puts the grid back to the
    // stored "Lab".
    typeShortName("Lab Ret");
    EXPECT_EQ(storedShort(), QStringLiteral("Lab"));
    EXPECT_EQ(form.gridModel()->index(form.gridModel()->rowOf(lab), 1).data().toString(), QStringLiteral("Lab Ret"));
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(storedShort(), QStringLiteral("Lab"));
    EXPECT_EQ(form.gridModel()->index(form.gridModel()->rowOf(lab), 1).data().toString(), QStringLiteral("Lab"));

    typeShortName("Lab Ret");
    // Moving to another row posts the pending change and returns the table to browsing.
    form.grid()->setCurrentIndex(form.gridModel()->index(0, 0));  // Border Collie
    EXPECT_EQ(dm().Breeds.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(storedShort(), QStringLiteral("Lab Ret"));

    typeShortName("Labby");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    EXPECT_EQ(storedShort(), QStringLiteral("Labby"));
}

// Border Collie, first in breed order, is marked and then packed. The question must be asked for
// both triggers, and afterwards two records and two grid rows remain. Border Collie can no longer
// be found (0).
TEST_F(BreedsWindow, PackRemovesTheMarkedBreedsOnlyWhenConfirmed)
{
    TBreedForm form(dm(), show.prompter);
    ASSERT_TRUE(form.activate());
    dm().Breeds.First();
    form.DeleteClick();
    // The scripted answers are taken in order, 'C' for the first trigger and 'P' for the second.
    for (const QChar answer : {QLatin1Char('C'), QLatin1Char('P')}) {
        show.prompter.answerMessage(answer);
        form.command(QStringLiteral("Pack or Remove Deletes"))->trigger();
    }
    EXPECT_EQ(show.prompter.count(kPackQuestion), 2);
    EXPECT_EQ(dm().Breeds.RecordCount(), 2);
    EXPECT_EQ(form.gridModel()->rowCount(), 2);
    EXPECT_EQ(dm().Breeds.FindRecNo("BREEDNAME", "BORDER"), 0);
    EXPECT_TRUE(show.prompter.allAnswersUsed());
}
