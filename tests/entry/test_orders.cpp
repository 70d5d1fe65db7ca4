/*
 * Checks the table of entry orders, the find-entry prompt, and the main form's index, delete,
 * pack, toolbar, grid and report commands against a small show built from five entries.
 * ShowFixture is built from the fiveEntries plan. MainFormOrders then reopens that show file
 * through the form's own FileOpen path and clears the prompter, so each test sees only its own
 * messages. Dialogs are not shown: setModalRunner hands each dialog to a lambda that inspects it
 * and returns Accepted. Scripted prompter answers are always queued before the action that uses
 * them.
 */
#include "ShowFixture.h"
#include "entry/Umain.h"
#include "entry/Uorders.h"
#include "entry/Ushwgrid.h"
#include "paperwork/labels/Ucheckinlab.h"
#include "paperwork/print/Upreview.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Input order puts team numbers 104, 101, 103, 102, 105 at records 1 to 5, so record numbers and
// team numbers differ. Record 3 (Smithers) is deleted, which is what the hide, pack and count
// tests observe. Smith and Smithers share a prefix, so a name search for it must settle on one
// record.
ShowPlan fiveEntries()
{
    ShowPlan plan;
    EntrySpec a = entry(QStringLiteral("104"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")});
    EntrySpec b = entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L2AR1")});
    b.height = QStringLiteral("16");
    EntrySpec c = entry(QStringLiteral("103"), QStringLiteral("Smithers"), {QStringLiteral("D1L1BR2")});
    c.deleted = true;
    EntrySpec d = entry(QStringLiteral("102"), QStringLiteral("Jones"), {QStringLiteral("D1LPR1")});
    d.reg = QStringLiteral("R-09-12345");
    EntrySpec e = entry(QStringLiteral("105"), QStringLiteral("Brown"), {QStringLiteral("D1J1R1")});
    plan.entries = {a, b, c, d, e};
    return plan;
}

}  // namespace

TEST(EntryOrders, MenuItemsTagsAndStatusTexts)
{
    // Only six of the sixteen orders are checked, and they are looked up by tag. Item text alone
    // is not unique: "Ascending" appears under several tags. Main and grid status wording may
    // differ for the same tag.
    const auto& orders = entryOrders();
    ASSERT_EQ(orders.size(), 16U);
    const struct {
        const char* item;
        const char* tag;
        const char* mainStatus;
        const char* gridStatus;
    } some[] = {
        {"Dog's Registered Name", "dogname", "Current Index = Dog's Name", "Current Index = Dog's Registered Name"},
        {"Ascending", "ajmpht", "Current Index Level-Run-Food-Div Ascending Jump Heights",
         "Current Index is Level-Run-Food-Div Ascending Jump Heights"},
        {"Descending", "dsrtcode", "Current Index Level-Run-Food Descending Jump Heights",
         "Current Index is Level-Run-Food Descending Jump Heights"},
        {"Ascending", "anfdjmpht", "Current Index is Level-Run-Div Ascending Jump Heights",
         "Current Index is Level-Run-Div Ascending Jump Heights"},
        {"Ascending", "ajumphts", "Current Index is Ascending Jump Heights Only", "Current Index Ascending Jump Heights Only"},
        {"Input Order", "", "Current Index = Input Order", "Current Index = Input Order"},
    };
    for (const auto& o : some) {
        // The empty tag is the input-order entry.
        auto it = std::find_if(orders.begin(), orders.end(), [&](const EntryOrder& e) { return e.tag == QLatin1String(o.tag); });
        ASSERT_NE(it, orders.end()) << o.tag;
        EXPECT_EQ(it->item, QLatin1String(o.item));
        EXPECT_EQ(it->mainStatus, QLatin1String(o.mainStatus));
        EXPECT_EQ(it->gridStatus, QLatin1String(o.gridStatus));
    }
    // Both calls pass tags in upper case.
    EXPECT_TRUE(isHeightOrder(QStringLiteral("DNFJMPHT")));
    EXPECT_FALSE(isHeightOrder(QStringLiteral("ARMBAND")));
    // Tags with no label of their own, such as BREEDNAME and the empty tag, fall back to "Record
    // #".
    const std::pair<const char*, const char*> labels[] = {{"ARMBAND", "Team #"}, {"CALLNAME", "Call Name"},
                                                          {"DOGNAME", "Dog's Name"}, {"NAME", "Last Name"},
                                                          {"REGNUM", "KSRV #"}, {"BREEDNAME", "Record #"}, {"", "Record #"}};
    for (const auto& [tag, label] : labels)
        EXPECT_EQ(findLabel(QLatin1String(tag), FindWindow::Main), QLatin1String(label)) << tag;
    // The grid window labels DOGNAME differently from the main window.
    EXPECT_EQ(findLabel(QStringLiteral("DOGNAME"), FindWindow::Grid), QStringLiteral("Registered Name"));
}

TEST(EntryFind, ByNameByRecordNumberAndRefusedByHeight)
{
    ShowFixture f(fiveEntries());
    dbf::TTzDbf& t = f.dm.TzDbf1;
    QString last;

    // In name order, "  smi " is trimmed and upper-cased to SMI and kept in last, and the search
    // lands on record 1. With last empty, the box is prefilled with twenty spaces.
    t.SetOrderToTag("name");
    f.prompter.answerInput(QStringLiteral("  smi "));
    EXPECT_TRUE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(last, QStringLiteral("SMI"));
    EXPECT_EQ(f.prompter.lastInputCaption, QStringLiteral("Find Record"));
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Enter Last Name to find: "));
    EXPECT_EQ(f.prompter.lastInputValue, QString(20, QLatin1Char(' ')));

    // A miss goes back to where the table was; the box offers the last text.
    t.Go(4);
    // This second search prefills the box with the remembered SMI padded to twenty characters. The
    // miss restores record 4.
    f.prompter.answerInput(QStringLiteral("zed"));
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(f.prompter.lastInputValue, QStringLiteral("SMI").leftJustified(20, QLatin1Char(' ')));
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Could not find Last Name ZED"));

    t.SetOrderToTag("");
    // In input order the typed text is a record number. "5" moves to record 5. "0", "6" (past the
    // five records) and the non-numeric "x" fail and leave the table on record 2.
    const std::pair<const char*, int> numbers[] = {{"5", 5}, {"0", 0}, {"6", 0}, {"x", 0}};
    for (const auto& [typed, rec] : numbers) {
        t.Go(2);
        f.prompter.answerInput(QString::fromLatin1(typed));
        EXPECT_EQ(findEntry(t, f.prompter, last, FindWindow::Main), rec != 0) << typed;
        EXPECT_EQ(t.RecNo(), rec ? rec : 2) << typed;
    }
    EXPECT_EQ(f.prompter.count(QStringLiteral("Could not find Record # 0")), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Could not find Record # 6")), 1);

    // No answer is queued here: a height order refuses the search without opening the input box.
    // allAnswersUsed shows the earlier searches consumed exactly the answers queued for them.
    t.SetOrderToTag("ajmpht");
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(f.prompter.texts().back(), kCantFindByHeight);
    EXPECT_TRUE(f.prompter.allAnswersUsed());

    // Cancelling the box finds nothing and keeps the place.
    t.SetOrderToTag("regnum");
    t.Go(3);
    // std::nullopt plays the part of a cancelled input box.
    f.prompter.answerInput(std::nullopt);
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(t.RecNo(), 3);
}

class MainFormOrders : public ::testing::Test {
protected:
    // The fixture is built in the member initializer, before SetUp runs.
    ShowFixture f{fiveEntries()};
    std::unique_ptr<TMainForm> form;

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(f.dm, f.prompter);
        // The show is closed and then reopened through FileOpen with a scripted file answer, so
        // the form goes through its own open path. clear drops the prompts made while opening.
        f.dm.closeShow();
        f.prompter.answerOpenFile(f.showFile());
        form->FileOpen();
        ASSERT_TRUE(form->showIsOpen());
        f.prompter.clear();
    }
};

TEST_F(MainFormOrders, IndexItemsSetTheOrderCheckTheItemAndSayIt)
{
    // Index items act as an exclusive group: checking Team # unchecks Last Name. Status pane 3
    // reports the order.
    form->command(QStringLiteral("Team #"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(form->command(QStringLiteral("Team #"))->isChecked());
    EXPECT_FALSE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));

    // A slash in the command path names a submenu and its item. Choosing the item also checks that
    // submenu's menu action, and only that one.
    QAction* descending = form->command(QStringLiteral("Level-Run Jump Heights/Descending"));
    descending->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "DNFJMPHT");
    EXPECT_TRUE(descending->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index is Level-Run Descending Jump Heights"));
    int groupsChecked = 0;
    for (QMenu* group : form->menu(QStringLiteral("&Index"))->findChildren<QMenu*>()) {
        if (group->menuAction()->isChecked()) {
            ++groupsChecked;
            EXPECT_EQ(group->title(), QStringLiteral("Level-Run Jump Heights"));
        }
    }
    EXPECT_EQ(groupsChecked, 1);

    // With a height order current, the form's Find shows just the refusal and no input box.
    form->FindClick();
    EXPECT_EQ(f.prompter.texts(), QStringList{kCantFindByHeight});

    form->command(QStringLiteral("Input Order"))->trigger();
    // Input order corresponds to the empty tag.
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "");
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Input Order"));
}

TEST_F(MainFormOrders, HideDeletesAndPack)
{
    QAction* deletes = form->command(QStringLiteral("Hide Deletes"));
    // Input order is chosen so the walk below yields plain record numbers. With deletes hidden it
    // skips record 3 and gives 1, 2, 4, 5.
    form->command(QStringLiteral("Input Order"))->trigger();
    deletes->trigger();
    EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
    std::vector<int> shown;
    for (f.dm.TzDbf1.First(); !f.dm.TzDbf1.Eof(); f.dm.TzDbf1.Next())
        shown.push_back(f.dm.TzDbf1.RecNo());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 5}));
    deletes->trigger();
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));

    const QString question = QStringLiteral(
        "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
        "want?");
    // Answering 'C' cancels and all five records remain. 'P' packs, leaving four records with the
    // table on record 1.
    f.prompter.answerMessage(QLatin1Char('C'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 5);
    f.prompter.answerMessage(QLatin1Char('P'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    // The same question is asked on both attempts, with Cancel and Pack as its buttons.
    EXPECT_EQ(f.prompter.count(question), 2);
    EXPECT_EQ(f.prompter.shown().back().buttons, QStringLiteral("Cancel Pack"));
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 4);
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 1);
    // Team numbers stay; record numbers close up.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, 3), "102  ");
}

TEST_F(MainFormOrders, TheToolBarDrivesTheEntryPanel)
{
    // Delete asks, marks, and the button offers the way back.
    form->command(QStringLiteral("Input Order"))->trigger();
    f.dm.TzDbf1.First();
    // 'O' confirms the delete. The second click undeletes without a queued answer. button() still
    // finds the button by its first caption after the caption changes.
    f.prompter.answerMessage(QLatin1Char('O'));
    form->button(QStringLiteral("&Delete "))->click();
    EXPECT_TRUE(f.dm.TzDbf1.Deleted());
    EXPECT_EQ(form->button(QStringLiteral("&Delete "))->text(), QStringLiteral("Un&Delete"));
    form->button(QStringLiteral("&Delete "))->click();
    EXPECT_FALSE(f.dm.TzDbf1.Deleted());
    EXPECT_EQ(form->button(QStringLiteral("&Delete "))->text(), QStringLiteral("&Delete "));

    // Edit and Save through the buttons; the entry keeps its place and sort code.
    form->button(QStringLiteral("&Edit"))->click();
    // Edit puts the table into Edit state, and Save returns it to Browse after writing the notes
    // to record 1.
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Edit);
    f.dm.TzDbf1.SetString("notes", "Moved to ring 2");
    form->button(QStringLiteral("&Save"))->click();
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("notes"), 1).substr(0, 15), "Moved to ring 2");
    // Saving leaves record 1's sort key as it was.
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("srtkey"), 1), "L11A ");
}

TEST_F(MainFormOrders, TheGridWindowHandsBackItsOrderAndEntry)
{
    // The runner plays the user in the grid window: it picks entryOrders()[2], the Team # order,
    // and moves to the last row. Accepting hands both the order and the position back to the main
    // form.
    form->setModalRunner([](QDialog& dialog) {
        auto& grid = dynamic_cast<TShwGridForm1&>(dialog);
        grid.IndexClick(entryOrders()[2]);  // Team #
        grid.navigator()->last();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Grid Format"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(form->command(QStringLiteral("Team #"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));
    // In team order the last entry is 105, so field 9 of the current record holds it padded to
    // five characters.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, f.dm.TzDbf1.RecNo()), "105  ");
}

TEST_F(MainFormOrders, BreedsAndTheBreedsEnteredListingOpenTheirWindows)
{
    QStringList titles;
    // Only the titles are recorded. The second window's title is checked, and neither command may
    // raise a prompt.
    form->setModalRunner([&titles](QDialog& dialog) {
        titles << dialog.windowTitle();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Breeds"))->trigger();
    form->command(QStringLiteral("Breeds Entered Listing"))->trigger();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[1], QStringLiteral("Breeds Entered List"));
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, ClassCountsOpenTheirPreviewAndLeaveTheEntryWhereItWas)
{
    // The table is placed on the last record in team order, so the report must restore both the
    // position and the tag afterwards.
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    PageModel shown;
    // The preview's page model is copied out so it can be examined after the dialog closes.
    form->setModalRunner([&shown](QDialog& dialog) {
        shown = dynamic_cast<TPreviewForm&>(dialog).model();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Class Counts (Summaries - with Divisions)"))->trigger();
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_NE(findText(shown.pages[0], QStringLiteral("Class Counts - Summary Of Entries by Day")), nullptr);
    // The deleted entry is not counted: four entries on the one day.
    const QStringList texts = textsOn(shown.pages[0]);
    // The count sits in the text item that follows the "All Entries for Day" label. Four means
    // record 3, which is deleted, was left out.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("All Entries for Day")) + 1), QStringLiteral("4"));
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, TheLabelMenuOpensTheTeamNumberAndCheckInWindows)
{
    QStringList titles;
    std::size_t checkInLabels = 0;
    // The check-in window only fills its records once activate is called. The armband window is
    // recorded by title alone.
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* checkIn = dynamic_cast<TCheckinLabForm*>(&dialog)) {
            checkIn->activate();
            checkInLabels = checkIn->records().size();
        }
        return int(QDialog::Accepted);
    });
    // The "Team #'s" item opens the window titled Armband Labels.
    form->command(QStringLiteral("Team #'s"))->trigger();
    form->command(QStringLiteral("Check-In Envelopes Labels"))->trigger();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Armband Labels"), QStringLiteral("Check-In Envelope Labels")}));
    EXPECT_EQ(checkInLabels, 4u) << "one label for each owner of an entry not deleted";
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}
