/*
 * Exercises the page model that print code fills before rendering: its default paper, margins and
 * printable rectangle, how landscape turns the paper, and the order and defaults of items added to
 * a page. It also covers the text lookup helpers that other tests rely on. Items of every kind sit
 * in one variant list per page, so the tests read them back by index with std::get and by kind
 * with count.
 */
#include "paperwork/print/Upagemodel.h"

#include <gtest/gtest.h>

TEST(PageModel, StartsAsPortraitLetterWithQuarterInchMargins)
{
    const PageModel model;
    EXPECT_EQ(model.pageMm, QSizeF(215.9, 279.4));
    EXPECT_FALSE(model.landscape);
    EXPECT_EQ(model.marginsMm, QMarginsF(6.35, 6.35, 6.35, 6.35));
    EXPECT_EQ(model.pageCount(), 0);
    EXPECT_EQ(model.paperMm(), QSizeF(215.9, 279.4));
    // The printable area is the paper minus the margins on each side: 215.9 − 2 × 6.35 = 203.2 mm
    // wide, the same width the line item below spans.
    const QRectF area = model.printableMm();
    EXPECT_DOUBLE_EQ(area.left(), 6.35);
    EXPECT_DOUBLE_EQ(area.top(), 6.35);
    EXPECT_DOUBLE_EQ(area.width(), 215.9 - 12.7);
    EXPECT_DOUBLE_EQ(area.height(), 279.4 - 12.7);
}

TEST(PageModel, LandscapeTurnsThePaperAndKeepsEachMarginOnItsSide)
{
    PageModel model;
    model.landscape = true;
    model.marginsMm = QMarginsF(10, 5, 20, 15);
    // Only the paper's width and height swap; each margin stays on the side it was given for, so
    // the printable right edge is 279.4 − 20 = 259.4.
    EXPECT_EQ(model.paperMm(), QSizeF(279.4, 215.9));
    const QRectF area = model.printableMm();
    EXPECT_DOUBLE_EQ(area.left(), 10);
    EXPECT_DOUBLE_EQ(area.top(), 5);
    EXPECT_DOUBLE_EQ(area.right(), 279.4 - 20);
    EXPECT_DOUBLE_EQ(area.bottom(), 215.9 - 15);
}

TEST(PageModel, AddsItemsInOrderWithTheirDefaults)
{
    PageModel model;
    Page& page = model.addPage();
    // addText returns a reference to the stored item, so the fields set after it change what the
    // page holds.
    TextItem& title = page.addText({20, 5}, QStringLiteral("Judge's Book"), QStringLiteral("Courier New"), 14);
    title.bold = true;
    title.align = Qt::AlignHCenter;
    title.widthMm = 100;
    page.addLine({0, 12}, {203.2, 12}, 0.5);
    page.addRect(QRectF(0, 20, 50, 10), 0.3, true);
    page.addCircle({100, 100}, 4);
    // Given only a position and a text, this item carries the defaults checked below.
    page.addText({0, 30}, QStringLiteral("Team"));

    ASSERT_EQ(model.pageCount(), 1);
    // Items keep the order they were added in, whatever their kind, so index 1 is the line and
    // index 4 the plain text.
    ASSERT_EQ(page.items.size(), 5u);
    EXPECT_EQ(count<TextItem>(page), 2);
    EXPECT_EQ(count<LineItem>(page), 1);
    EXPECT_EQ(count<RectItem>(page), 1);
    EXPECT_EQ(count<CircleItem>(page), 1);

    const auto& t = std::get<TextItem>(page.items[0]);
    EXPECT_EQ(t.posMm, QPointF(20, 5));
    EXPECT_EQ(t.family, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(t.pointSize, 14);
    EXPECT_TRUE(t.bold);
    EXPECT_FALSE(t.italic);
    EXPECT_EQ(t.align, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(t.widthMm, 100);

    const auto& plain = std::get<TextItem>(page.items[4]);
    EXPECT_EQ(plain.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(plain.pointSize, 10);
    EXPECT_EQ(plain.align, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(plain.widthMm, 0);

    const auto& line = std::get<LineItem>(page.items[1]);
    EXPECT_EQ(line.toMm, QPointF(203.2, 12));
    EXPECT_DOUBLE_EQ(line.widthMm, 0.5);
    EXPECT_TRUE(std::get<RectItem>(page.items[2]).filled);
    // The circle was added without a line width, so it takes the hairline default.
    EXPECT_DOUBLE_EQ(std::get<CircleItem>(page.items[3]).lineWidthMm, kHairlineMm);
}

TEST(PageModel, FindsTextsOnTheirOwnPageOnly)
{
    PageModel model;
    model.addPage().addText({1, 1}, QStringLiteral("Level 1 A"));
    Page& second = model.addPage();
    second.addText({1, 1}, QStringLiteral("Level 2"));
    second.addLine({0, 0}, {1, 1});
    second.addText({1, 20}, QStringLiteral("Score"));
    // The bold flag on the second match is how the order of the lookup results is told apart
    // below.
    second.addText({1, 40}, QStringLiteral("Score")).bold = true;

    EXPECT_EQ(textsOn(model.pages[0]), QStringList{QStringLiteral("Level 1 A")});
    // textsOn skips the line item and keeps duplicate texts in page order.
    EXPECT_EQ(textsOn(second), (QStringList{QStringLiteral("Level 2"), QStringLiteral("Score"), QStringLiteral("Score")}));
    // A text on another page is not found: each lookup searches only the page passed in.
    EXPECT_EQ(findText(model.pages[0], QStringLiteral("Level 2")), nullptr);
    EXPECT_EQ(findText(model.pages[0], QStringLiteral("Level 1")), nullptr) << "whole texts only";

    const TextItem* score = findText(second, QStringLiteral("Score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->posMm, QPointF(1, 20)) << "the first one";
    const auto scores = findTexts(second, QStringLiteral("Score"));
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_TRUE(scores[1]->bold);
    // A default-built page has no items, so its list is empty.
    EXPECT_TRUE(textsOn(Page{}).isEmpty());
}
