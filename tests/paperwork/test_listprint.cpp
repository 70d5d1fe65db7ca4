/*
 * Tests the line-printer page layout at 600 dpi: the metrics arithmetic, where pages break, the
 * title repeated on each page, the empty listing, and columns placed at tab stops. Positions come
 * back in millimetres, so lineOf turns them into printed line numbers.
 */
#include "paperwork/list/Ulistform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Listing numbered(int count)
{
    Listing l;
    for (int i = 1; i <= count; ++i)
        l.addLine(QStringLiteral("line %1").arg(i));
    return l;
}

// The printed line number a text sits on (600 dpi, h = 116 pixels).
int lineOf(const TextItem& item)
{
    return static_cast<int>(std::lround(item.posMm.y() / 25.4 * 600 / 116));
}

}  // namespace

TEST(LinePrinter, ArithmeticAt600Dpi)
{
    // Letter inside 6.35 mm borders: 266.7 mm = 6300 pixels.
    const LinePrinterMetrics m = linePrinterMetrics(266.7);
    // 6300 / 116 = 54.3, truncated to 54 lines per page.
    EXPECT_EQ(m.lineHeight, 83 + 33);
    EXPECT_EQ(m.linesPerPage, 54);
    EXPECT_EQ(m.unit, 2);
    EXPECT_EQ(m.titleX, 500);
    EXPECT_EQ(m.lineX, 300);

    // At 300 the height is 42 + 16 = 58 and 3150 / 58 = 54.3, again 54 lines, with unit 1.
    const LinePrinterMetrics m300 = linePrinterMetrics(266.7, 300, 300);
    EXPECT_EQ(m300.lineHeight, 42 + 16);
    EXPECT_EQ(m300.linesPerPage, 3150 / 58);
    EXPECT_EQ(m300.unit, 1);
}

TEST(LinePrinter, PagesBreakAtLMinusFour)
{
    // L = 54: the first page carries lines 5 to 49 (45 lines), later pages 4 to 49 (46 lines).
    struct Case {
        int lines;
        int pages;
        int lastLineNumber;  // printed line of the listing's last line
    };
    const std::vector<Case> cases = {{1, 1, 5}, {45, 1, 49}, {46, 2, 4}, {91, 2, 49}, {92, 3, 4}};
    for (const Case& c : cases) {
        const PageModel model = linePrinterModel(numbered(c.lines), QStringLiteral("Breeds Entered"));
        ASSERT_EQ(model.pageCount(), c.pages) << c.lines;
        const Page& last = model.pages.back();
        const TextItem* item = findText(last, QStringLiteral("line %1").arg(c.lines));
        ASSERT_NE(item, nullptr) << c.lines;
        EXPECT_EQ(lineOf(*item), c.lastLineNumber) << c.lines;
    }
}

TEST(LinePrinter, EveryPageRepeatsTheTitleOnLineThree)
{
    // 100 lines make 45 + 46 + 9, three pages.
    const PageModel model = linePrinterModel(numbered(100), QStringLiteral("Judge's Address List"));
    ASSERT_EQ(model.pageCount(), 3);
    int printed = 0;
    for (const Page& page : model.pages) {
        const QStringList texts = textsOn(page);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), QStringLiteral("Judge's Address List"));
        const TextItem* title = findText(page, QStringLiteral("Judge's Address List"));
        EXPECT_EQ(lineOf(*title), 3);
        EXPECT_NEAR(title->posMm.x(), 500 * 25.4 / 600, 1e-9);
        EXPECT_EQ(title->family, kArial);
        EXPECT_EQ(title->pointSize, 10.0);
        // Each untabbed line is one text item, so the texts besides the title must total 100.
        printed += static_cast<int>(texts.size()) - 1;
    }
    EXPECT_EQ(printed, 100);
    // The second page starts on line 4 with the 46th line.
    const TextItem* first = findText(model.pages[1], QStringLiteral("line 46"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lineOf(*first), 4);
    // Body lines start at 300 pixels, the title at 500.
    EXPECT_NEAR(first->posMm.x(), 300 * 25.4 / 600, 1e-9);
}

TEST(LinePrinter, EmptyListingStillPrintsTheTitlePage)
{
    // Even with no lines, one page with just the title is produced.
    const PageModel model = linePrinterModel(Listing{}, QStringLiteral("Breeds Entered"));
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(textsOn(model.pages[0]), QStringList{QStringLiteral("Breeds Entered")});
}

TEST(LinePrinter, ColumnsStartAtTheLineTabStops)
{
    Listing l;
    l.setTabStops({72, 144});
    l.addLine(QStringLiteral("A\tB\tC\tD"));
    const PageModel model = linePrinterModel(l, QStringLiteral("T"));
    // Stops are in points, 72 to the inch: 72 pt is 25.4 mm and 144 pt is 50.8 mm past the left
    // edge; past the last stop, D comes another 12.7 mm on.
    const double left = 300 * 25.4 / 600;
    const std::vector<std::pair<QString, double>> expected = {
        {QStringLiteral("A"), left}, {QStringLiteral("B"), left + 25.4},
        {QStringLiteral("C"), left + 50.8}, {QStringLiteral("D"), left + 50.8 + 12.7}};
    for (const auto& [text, x] : expected) {
        const TextItem* item = findText(model.pages[0], text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        EXPECT_NEAR(item->posMm.x(), x, 1e-9) << text.toStdString();
    }
}
