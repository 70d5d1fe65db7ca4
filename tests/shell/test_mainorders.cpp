#include "ShowFixture.h"
#include "entry/Uorders.h"
#include "entry/Ushwgrid.h"
#include "paperwork/labels/Ucheckinlab.h"
#include "paperwork/print/Upreview.h"
#include "shell/Umain.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

class MainFormOrders : public ::testing::Test {
protected:
    ShowFixture f{fiveEntries()};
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
};

TEST_F(MainFormOrders, IndexItemsSetTheOrderCheckTheItemAndSayIt)
{
    form->command(QStringLiteral("Team #"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(form->command(QStringLiteral("Team #"))->isChecked());
    EXPECT_FALSE(form->command(QStringLiteral("Last Name"))->isChecked());
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Team #"));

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

    form->FindClick();
    EXPECT_EQ(f.prompter.texts(), QStringList{kCantFindByHeight});

    form->command(QStringLiteral("Input Order"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "");
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Input Order"));
}

TEST_F(MainFormOrders, HideDeletesAndPack)
{
    QAction* deletes = form->command(QStringLiteral("Hide Deletes"));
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
    f.prompter.answerMessage(QLatin1Char('C'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 5);
    f.prompter.answerMessage(QLatin1Char('P'));
    form->command(QStringLiteral("Pack/Remove Deletes"))->trigger();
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
    f.prompter.answerMessage(QLatin1Char('O'));
    form->button(QStringLiteral("&Delete "))->click();
    EXPECT_TRUE(f.dm.TzDbf1.Deleted());
    EXPECT_EQ(form->button(QStringLiteral("&Delete "))->text(), QStringLiteral("Un&Delete"));
    form->button(QStringLiteral("&Delete "))->click();
    EXPECT_FALSE(f.dm.TzDbf1.Deleted());
    EXPECT_EQ(form->button(QStringLiteral("&Delete "))->text(), QStringLiteral("&Delete "));

    // Edit and Save through the buttons; the entry keeps its place and sort code.
    form->button(QStringLiteral("&Edit"))->click();
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Edit);
    f.dm.TzDbf1.SetString("notes", "Moved to ring 2");
    form->button(QStringLiteral("&Save"))->click();
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("notes"), 1).substr(0, 15), "Moved to ring 2");
    EXPECT_EQ(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("srtkey"), 1), "L11A ");
}

TEST_F(MainFormOrders, TheGridWindowHandsBackItsOrderAndEntry)
{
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
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, f.dm.TzDbf1.RecNo()), "105  ");
}

TEST_F(MainFormOrders, BreedsAndTheBreedsEnteredListingOpenTheirWindows)
{
    QStringList titles;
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
    form->command(QStringLiteral("Team #"))->trigger();
    f.dm.TzDbf1.Last();
    const int recNo = f.dm.TzDbf1.RecNo();
    PageModel shown;
    form->setModalRunner([&shown](QDialog& dialog) {
        shown = dynamic_cast<TPreviewForm&>(dialog).model();
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Class Counts (Summaries - with Divisions)"))->trigger();
    ASSERT_EQ(shown.pageCount(), 1);
    EXPECT_NE(findText(shown.pages[0], QStringLiteral("Class Counts - Summary Of Entries by Day")), nullptr);
    // The deleted entry is not counted: four entries on the one day.
    const QStringList texts = textsOn(shown.pages[0]);
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("All Entries for Day")) + 1), QStringLiteral("4"));
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), recNo);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainFormOrders, TheLabelMenuOpensTheTeamNumberAndCheckInWindows)
{
    QStringList titles;
    std::size_t checkInLabels = 0;
    form->setModalRunner([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        if (auto* checkIn = dynamic_cast<TCheckinLabForm*>(&dialog)) {
            checkIn->activate();
            checkInLabels = checkIn->records().size();
        }
        return int(QDialog::Accepted);
    });
    form->command(QStringLiteral("Team #'s"))->trigger();
    form->command(QStringLiteral("Check-In Envelopes Labels"))->trigger();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Armband Labels"), QStringLiteral("Check-In Envelope Labels")}));
    EXPECT_EQ(checkInLabels, 4u) << "one label for each owner of an entry not deleted";
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
}
