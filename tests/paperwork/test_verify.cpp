/*
 * Tests the verify-entries report, TfrmVerifyInput, built from the fixture's data and prompter in
 * a chosen order. It gives rows() with one VerifyRow per entry, dayHeadings(), and pages() as a
 * laid-out PageModel, while writeVerifyPdf writes the report to a file and returns an empty string
 * or an error text. The tests cover sort order, restoring the entry table's tag and record, the
 * prompts for missing masters and overfull days, day columns, the footer and the PDF.
 */
#include "paperwork/reports/Uverify.h"

#include "PdfWords.h"
#include "ShowFixture.h"
#include "data/Utoday.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Entries typed out of name order; Baker's dog and owner are in the masters, with a second
// owner; Adams is in 8 classes on day 1; Clark's owner and dog are unknown.
ShowPlan verifyPlan(int days = 1)
{
    ShowPlan plan;
    plan.days = days;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Bea"), QStringLiteral("Baker"))};
    plan.dogs = {{QStringLiteral("R-01-00002"), QStringLiteral("Bolt"), QStringLiteral("Beagle"), QStringLiteral("Bo"),
                  QStringLiteral("00001"), QStringLiteral("Bea"), QStringLiteral("Baker")}};
    EntrySpec clark = entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR1")});
    clark.reg = QStringLiteral("R-01-00003");
    clark.ownerId = QStringLiteral("00009");
    EntrySpec baker = entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L2BR1")});
    baker.reg = QStringLiteral("R-01-00002");
    baker.ownerId = QStringLiteral("00001");
    baker.titlesPre = QStringLiteral("CH");
    baker.titlesEnd = QStringLiteral("RE");
    baker.food = true;
    EntrySpec adams = entry(QStringLiteral("101"), QStringLiteral("Adams"),
                            {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2"), QStringLiteral("D1L2AR1"),
                             QStringLiteral("D1L2AR2"), QStringLiteral("D1L3AR1"), QStringLiteral("D1L3AR2"),
                             QStringLiteral("D1LPR1"), QStringLiteral("D1LVR1")});
    adams.reg = QStringLiteral("R-01-00002");
    adams.ownerId = QStringLiteral("00001");
    // Typed in this order, Clark is record 1, Baker 2 and Adams 3. Baker and Adams share the
    // registration number and owner ID found in the masters.
    plan.entries = {clark, baker, adams};
    return plan;
}

// Lists each row's record number so the row order can be compared as a vector.
std::vector<int> recNos(const std::vector<VerifyRow>& rows)
{
    std::vector<int> r;
    for (const VerifyRow& row : rows)
        r.push_back(row.recNo);
    return r;
}

// The exact prompt text expected once when an entry has more than seven classes on one day.
const QString kSeven = QStringLiteral(
    "This Dog is entered in more than 7 classes for a single day.;Notify Programmer!  Listing only the first 7 classes.");

}  // namespace

TEST(VerifyReport, TheOrderAskedForIsPrintedAndTheEntriesGoBackToTheirOrder)
{
    struct Case {
        VerifyOrder order;
        std::vector<int> recs;
        QString title;
    };
    const std::vector<Case> cases{
        {VerifyOrder::OwnerName, {3, 2, 1}, QStringLiteral("Verify Data Input of Entries - Sort Order is by Owner's Last Name")},
        {VerifyOrder::InputOrder, {1, 2, 3}, QStringLiteral("Verify Data Input of Entries - Sort Order is by Input Record #")},
    };
    for (const Case& c : cases) {
        ShowFixture f(verifyPlan());
        // Leaves the table on tag regnum at record 2 before the report runs, so the test can check
        // that both come back.
        f.dm.TzDbf1.SetOrderToTag("regnum");
        f.dm.TzDbf1.Go(2);
        {
            const TfrmVerifyInput verify(f.dm, f.prompter, c.order);
            EXPECT_EQ(recNos(verify.rows()), c.recs);
            const PageModel model = verify.pages();
            ASSERT_EQ(model.pageCount(), 1);
            EXPECT_NE(findText(model.pages[0], c.title), nullptr);
            EXPECT_NE(findText(model.pages[0], QStringLiteral("Rally Club of Troy - March 15, 2008")), nullptr);
        }
        EXPECT_EQ(QString::fromStdString(f.dm.TzDbf1.CurrentTag()).toLower(), QStringLiteral("regnum"));
        EXPECT_EQ(f.dm.TzDbf1.RecNo(), 2);
    }
}

TEST(VerifyReport, EachEntryTellsItsMissingMastersAndOverfullDayOnce)
{
    ShowFixture f(verifyPlan());
    // Sets a second owner and a birth date on the one dog master record, which Baker's and Adams's
    // entries both point at.
    f.dm.Dogs.First();
    f.dm.Dogs.Edit();
    f.dm.Dogs.SetString("owner2", "Bob Baker");
    f.dm.Dogs.SetDate("bdate", "20040601");
    f.dm.Dogs.Post();
    const TfrmVerifyInput verify(f.dm, f.prompter, VerifyOrder::InputOrder);
    const Page page = verify.pages().pages.at(0);  // two passes for "Page n of m" tell nothing again
    // Owner2 is labelled only where the dog master has a second owner.
    EXPECT_EQ(findTexts(page, QStringLiteral("Owner2:")).size(), 2u);
    // The three prompts are Clark's missing dog, Clark's missing owner and Adams's eighth class,
    // and each is expected exactly once.
    EXPECT_EQ(f.prompter.count(kSeven), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Reg # R-01-00003 Not found in DogMaster - skipping")), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Owner ID# 00009 Not found in Owners - No Address Info")), 1);
    EXPECT_EQ(f.prompter.shown().size(), 3u);

    const VerifyRow& adams = verify.rows().at(2);
    // Day 1's list stops at seven of Adams's eight classes.
    ASSERT_EQ(adams.classes[0].size(), 7);
    EXPECT_EQ(adams.classes[0].front(), QStringLiteral("Level 1 - A - Run - 1"));
    // Veteran comes before Puppy in the entry's fields, so Puppy is the class left off.
    EXPECT_EQ(adams.classes[0].back(), QStringLiteral("Level Veteran - Run - 1"));
    const VerifyRow& baker = verify.rows().at(1);
    EXPECT_EQ(baker.dog, QStringLiteral("CH Rex, RE"));
    EXPECT_EQ(baker.food, QStringLiteral("Using FOOD"));
    EXPECT_EQ(baker.owner, QStringLiteral("Ann Baker"));
    EXPECT_EQ(baker.address, QStringLiteral("Troy NY         Email:"));
    EXPECT_EQ(baker.owner2, QStringLiteral("Bob Baker"));
    // The stored "20040601" is expected back as "06/01/2004".
    EXPECT_EQ(baker.birthDate, QStringLiteral("06/01/2004"));
    EXPECT_EQ(verify.rows().at(0).food, QStringLiteral("No FOOD"));
}

TEST(VerifyReport, AColumnPerShowDayAndTheBandGrowsWithTheLongestList)
{
    for (int days : {1, 2}) {
        ShowFixture f(verifyPlan(days));
        const TfrmVerifyInput verify(f.dm, f.prompter, VerifyOrder::InputOrder);
        const QStringList expected = days == 1 ? QStringList{QStringLiteral("Saturday")}
                                               : QStringList{QStringLiteral("Saturday"), QStringLiteral("Sunday")};
        EXPECT_EQ(verify.dayHeadings(), expected);
        const Page page = verify.pages().pages.at(0);
        // One Saturday heading per entry, three in all; Sunday appears only when the show has two
        // days.
        EXPECT_EQ(findTexts(page, QStringLiteral("Saturday")).size(), 3u);
        EXPECT_EQ(findTexts(page, QStringLiteral("Sunday")).size(), days == 2 ? 3u : 0u);
        // Adams's seven classes (the last entry): one under the other in the first column.
        const TextItem* first = findTexts(page, QStringLiteral("Level 1 - A - Run - 1")).back();
        const TextItem* seventh = findText(page, QStringLiteral("Level Veteran - Run - 1"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(seventh, nullptr);
        EXPECT_DOUBLE_EQ(first->posMm.x(), 10.3);
        // Class lines are 4.2 mm apart, so the seventh class sits six lines below the first.
        EXPECT_NEAR(seventh->posMm.y() - first->posMm.y(), 6 * 4.2, 1e-6);
        EXPECT_EQ(findText(page, QStringLiteral("Level Puppy - Run - 1")), nullptr);
    }
}

TEST(VerifyReport, TheFooterCarriesThePrintDateAndPageOfPages)
{
    // Pins today's date so the footer is predictable; it is cleared at the end of the test.
    setToday(QDate(2008, 3, 1));
    ShowPlan plan = verifyPlan();
    // Twelve extra entries push the report onto at least two pages.
    for (int i = 0; i < 12; ++i)
        plan.entries.push_back(entry(QString::number(200 + i), QStringLiteral("Extra"), {QStringLiteral("D1L1AR1")}));
    ShowFixture f(plan);
    const TfrmVerifyInput verify(f.dm, f.prompter, VerifyOrder::InputOrder);
    const PageModel model = verify.pages();
    ASSERT_GE(model.pageCount(), 2);
    EXPECT_NE(findText(model.pages[0], QStringLiteral("Page 1 of %1").arg(model.pageCount())), nullptr);
    // The pinned date is printed as month, day and year.
    EXPECT_NE(findText(model.pages[0], QStringLiteral("03/01/2008")), nullptr);
    EXPECT_NE(findText(model.pages[1], QStringLiteral("Rec #")), nullptr) << "the page header heads every page";
    setToday(std::nullopt);
}

TEST(VerifyReport, ThePdfShowsTheEntriesAndAFileThatCannotBeWrittenIsNamed)
{
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    ShowFixture f(verifyPlan());
    const QString pdf = QDir(f.home.path()).filePath(QStringLiteral("verify.pdf"));
    EXPECT_EQ(writeVerifyPdf(f.dm, f.prompter, VerifyOrder::OwnerName, pdf), QString());
    const auto words = pdfWords(pdf);
    const auto has = [&](const QString& text) {
        return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    };
    EXPECT_TRUE(has(QStringLiteral("R-01-00003")));
    // No dog master has a second owner in this fixture, so "Owner2:" must not appear.
    EXPECT_TRUE(has(QStringLiteral("Owner2:")) == false);
    EXPECT_TRUE(has(QStringLiteral("Birthdate")));
    const QString nowhere = QDir(f.home.path()).filePath(QStringLiteral("missing/verify.pdf"));
    // A path inside a folder that does not exist comes back named in the error text.
    EXPECT_EQ(writeVerifyPdf(f.dm, f.prompter, VerifyOrder::OwnerName, nowhere), nowhere + QStringLiteral(" cannot be written"));
}
