/*
 * Checks the table of entry orders and the record search built on it. The first test looks up rows
 * of entryOrders() by tag and compares their menu text and two status texts, then checks
 * isHeightOrder and the labels findLabel gives for each window. The second test drives findEntry
 * against a five-entry show through a scripted prompter. Each step sets the table's order tag and
 * position, queues one answer, calls findEntry, then checks the record position, the text kept in
 * last and the messages the prompter recorded.
 */
#include "ShowFixture.h"
#include "data/Uentryorders.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(EntryOrders, MenuItemsTagsAndStatusTexts)
{
    const auto& orders = entryOrders();
    // The table holds exactly 16 orders; only six are checked below, matched by tag, so their
    // position in the list is not tested.
    ASSERT_EQ(orders.size(), 16U);
    // Three rows share the menu text Ascending, so the tag is the only key that tells them apart;
    // the empty tag is the Input Order row.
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
        auto it = std::find_if(orders.begin(), orders.end(), [&](const EntryOrder& e) { return e.tag == QLatin1String(o.tag); });
        // ASSERT stops at the first missing tag and prints it, because the dereferences below
        // would be undefined on end().
        ASSERT_NE(it, orders.end()) << o.tag;
        EXPECT_EQ(it->item, QLatin1String(o.item));
        EXPECT_EQ(it->mainStatus, QLatin1String(o.mainStatus));
        EXPECT_EQ(it->gridStatus, QLatin1String(o.gridStatus));
    }
    // Tags here are upper case: DNFJMPHT counts as a height order and ARMBAND does not.
    EXPECT_TRUE(isHeightOrder(QStringLiteral("DNFJMPHT")));
    EXPECT_FALSE(isHeightOrder(QStringLiteral("ARMBAND")));
    // BREEDNAME and the empty tag both give Record #.
    const std::pair<const char*, const char*> labels[] = {{"ARMBAND", "Team #"}, {"CALLNAME", "Call Name"},
                                                          {"DOGNAME", "Dog's Name"}, {"NAME", "Last Name"},
                                                          {"REGNUM", "KSRV #"}, {"BREEDNAME", "Record #"}, {"", "Record #"}};
    for (const auto& [tag, label] : labels)
        EXPECT_EQ(findLabel(QLatin1String(tag), FindWindow::Main), QLatin1String(label)) << tag;
    // The grid window words DOGNAME differently from the main window's Dog's Name.
    EXPECT_EQ(findLabel(QStringLiteral("DOGNAME"), FindWindow::Grid), QStringLiteral("Registered Name"));
}

TEST(EntryFind, ByNameByRecordNumberAndRefusedByHeight)
{
    ShowFixture f(fiveEntries());
    dbf::TTzDbf& t = f.dm.TzDbf1;
    QString last;

    t.SetOrderToTag("name");
    // The answer is trimmed and upper-cased: "  smi " is searched as SMI, lands on record 1 and is
    // kept in last.
    f.prompter.answerInput(QStringLiteral("  smi "));
    EXPECT_TRUE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(last, QStringLiteral("SMI"));
    EXPECT_EQ(f.prompter.lastInputCaption, QStringLiteral("Find Record"));
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Enter Last Name to find: "));
    // With no earlier search, the box starts with 20 blanks.
    EXPECT_EQ(f.prompter.lastInputValue, QString(20, QLatin1Char(' ')));

    // A miss goes back to where the table was; the box offers the last text.
    t.Go(4);
    f.prompter.answerInput(QStringLiteral("zed"));
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    // The second box starts with SMI padded to 20 characters, the text kept in last by the
    // previous find.
    EXPECT_EQ(f.prompter.lastInputValue, QStringLiteral("SMI").leftJustified(20, QLatin1Char(' ')));
    EXPECT_EQ(t.RecNo(), 4);
    // The miss message names the order's label and the upper-cased text that was typed.
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Could not find Last Name ZED"));

    t.SetOrderToTag("");
    // With no tag the answer is a record number: 5 finds record 5 of five, while 0, 6 (past the
    // end) and x fail and leave the cursor on record 2.
    const std::pair<const char*, int> numbers[] = {{"5", 5}, {"0", 0}, {"6", 0}, {"x", 0}};
    for (const auto& [typed, rec] : numbers) {
        t.Go(2);
        f.prompter.answerInput(QString::fromLatin1(typed));
        EXPECT_EQ(findEntry(t, f.prompter, last, FindWindow::Main), rec != 0) << typed;
        EXPECT_EQ(t.RecNo(), rec ? rec : 2) << typed;
    }
    // The answers 0 and 6 each leave one message naming their number; x does not add a second
    // Record # 0 message.
    EXPECT_EQ(f.prompter.count(QStringLiteral("Could not find Record # 0")), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Could not find Record # 6")), 1);

    t.SetOrderToTag("ajmpht");
    // No answer is queued for this call; the height order gives kCantFindByHeight, and every
    // queued answer has still been used.
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(f.prompter.texts().back(), kCantFindByHeight);
    EXPECT_TRUE(f.prompter.allAnswersUsed());

    // Cancelling the box finds nothing and keeps the place.
    t.SetOrderToTag("regnum");
    t.Go(3);
    f.prompter.answerInput(std::nullopt);
    EXPECT_FALSE(findEntry(t, f.prompter, last, FindWindow::Main));
    EXPECT_EQ(t.RecNo(), 3);
}
