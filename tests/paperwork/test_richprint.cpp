/*
 * Checks the rich-text listing print path from its parts up to the list window. Header and footer
 * cells come from a format string parsed into aligned, sized cells; these are filled by macro
 * replacement and cut to fit using a caller-supplied width measure. TRichPrinter::layout turns a
 * Listing into a PageModel whose body lines sit in the text rectangle, with a Courier New header
 * and footer on each page, and records each printed line's page and box. TRichPrinter::print
 * drives a job through progress reports to a sink, and TListForm connects that job to a print
 * prompt, a progress window and error messages.
 */
#include "data/Uprompter.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Uprintprogress.h"
#include "paperwork/list/Urichprint.h"
#include "ScriptedPrompter.h"
#include "TempHome.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Tolerance for millimetre positions computed in floating point.
constexpr double kEps = 1e-6;
// Qt keeps tab positions to 1/64 of its own pixel; a hundredth of a millimetre is far below
// anything that shows and far above that rounding.
constexpr double kTabEps = 0.01;
// Millimetres per point: 200 pt is about 70.6 mm.
constexpr double kPtMm = 25.4 / 72.0;

// A fixed-pitch stand-in for the header font: 2 mm a character.
double twoMmEach(const QString& s)
{
    // A fixed pitch makes cell widths simple: 50 characters come to exactly 100 mm.
    return 2.0 * static_cast<double>(s.size());
}

Listing numbered(int count, int pointSize = 10)
{
    Listing l;
    // Arial, 10 point, not bold, one line per number.
    l.setFont(kArial, pointSize, false);
    for (int i = 1; i <= count; ++i)
        l.addLine(QStringLiteral("line %1").arg(i));
    return l;
}

// Body items only: the header and footer are in Courier New, the listings here are not.
std::vector<const TextItem*> bodyItems(const Page& page)
{
    // Filters by family, so it finds only body text as long as the listing uses a font other than
    // Courier New.
    std::vector<const TextItem*> items;
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item); t && t->family != kCourierNew)
            items.push_back(t);
    return items;
}

double textHeightMm(const PageModel& model)
{
    // Lines are laid out in the printable area, so its height is the text rectangle's height.
    return model.printableMm().height();
}

// Every printed line lies inside the text rectangle, and every page but the last is full: the
// next page's first line would not have fitted under its last one.
void expectPagesCutWhenFull(const RichLayout& laid)
{
    const double height = textHeightMm(laid.model);
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        const PrintedLine& line = laid.lines[i];
        // Boxes are relative to the text rectangle, so 0 is its top.
        EXPECT_GE(line.boxMm.top(), -kEps) << i;
        EXPECT_LE(line.boxMm.bottom(), height + kEps) << i;
        // At a page change, the next line is on the very next page, starts at the top, and would
        // have overrun the page it left.
        if (i + 1 < laid.lines.size() && laid.lines[i + 1].page != line.page) {
            EXPECT_EQ(laid.lines[i + 1].page, line.page + 1);
            EXPECT_GT(line.boxMm.bottom() + laid.lines[i + 1].boxMm.height(), height) << i;
            EXPECT_NEAR(laid.lines[i + 1].boxMm.top(), 0.0, kEps);
        } else if (i + 1 < laid.lines.size()) {
            // On the same page, each line starts where the one before it ends, with no gap.
            EXPECT_NEAR(laid.lines[i + 1].boxMm.top(), line.boxMm.bottom(), kEps) << i;
        }
    }
}

}  // namespace

// gtest calls these to print mismatched cells in failure messages.
void PrintTo(const PlacedCell& cell, std::ostream* os)
{
    *os << '"' << cell.text.toStdString() << "\" x=" << cell.xMm << " w=" << cell.widthMm << " align=" << cell.align;
}

void PrintTo(const ColumnCell& cell, std::ostream* os)
{
    *os << "align=" << cell.align << " w=" << cell.widthMm;
}

// ---- Header and footer formats ----------------------------------------------------------------

TEST(RichColumnFormat, ParsesAlignmentAndWidthOfEachCell)
{
    struct Case {
        const char* format;
        std::vector<ColumnCell> cells;
    };
    // > aligns right, < left and ^ centre. A width that is missing or not a number takes
    // kDefaultCellWidthMm, a negative one becomes 0, spaces are skipped, and each | starts another
    // cell, even at the end.
    const Case cases[] = {
        {">100", {{Qt::AlignRight, 100.0}}},
        {"", {{Qt::AlignLeft, kDefaultCellWidthMm}}},
        {"60", {{Qt::AlignLeft, 60.0}}},
        {"<40|^|>25.5", {{Qt::AlignLeft, 40.0}, {Qt::AlignHCenter, kDefaultCellWidthMm}, {Qt::AlignRight, 25.5}}},
        {">", {{Qt::AlignRight, kDefaultCellWidthMm}}},
        {"^wide", {{Qt::AlignHCenter, kDefaultCellWidthMm}}},
        {" > 30 |", {{Qt::AlignRight, 30.0}, {Qt::AlignLeft, kDefaultCellWidthMm}}},
        {"<-5", {{Qt::AlignLeft, 0.0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseColumnFormat(QString::fromUtf8(c.format)), c.cells) << c.format;
}

TEST(RichColumnFormat, ReplacesMacrosInOrderAndLeavesSelfReferencesAlone)
{
    struct Case {
        const char* text;
        MacroValues values;
        const char* expected;
    };
    // MacroValues holds the line number, the page, the date, the time and the title, in that
    // order; each macro is replaced everywhere it occurs.
    const Case cases[] = {
        {"Page {$PAGE}", {0, 3, {}, {}, {}}, "Page 3"},
        {"{$LINE}/{$PAGE}/{$PAGE}", {0, 12, {}, {}, {}}, "0/12/12"},
        {"{$DATE} {$TIME}", {0, 1, QStringLiteral("3/15/08"), QStringLiteral("10:05:00 AM"), {}}, "3/15/08 10:05:00 AM"},
        {"{$TITLE}", {0, 1, {}, {}, QStringLiteral("Breeds Entered")}, "Breeds Entered"},
        // A title holding its own macro is not expanded.
        {"[{$TITLE}]", {0, 1, {}, {}, QStringLiteral("{$TITLE} again")}, "[{$TITLE}]"},
        // The title comes last, so a page macro inside it stays as text...
        {"{$TITLE}", {0, 7, {}, {}, QStringLiteral("p{$PAGE}")}, "p{$PAGE}"},
        // ...while a time macro inside the date is still expanded after it.
        {"{$DATE}", {0, 1, QStringLiteral("d{$TIME}"), QStringLiteral("noon"), {}}, "dnoon"},
        {"{$page} {$FOO}", {0, 2, {}, {}, {}}, "{$page} {$FOO}"},
    };
    // In the last case, lower-case and unknown macro names stay as text.
    for (const Case& c : cases) {
        EXPECT_EQ(replaceMacros(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(RichColumnFormat, PlacesCutAndInsetsCells)
{
    const QString fifty(50, QLatin1Char('x'));
    const QString fortyNine(49, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString text;
        QString format;
        MacroValues macros;
        std::vector<PlacedCell> placed;
    };
    // Macros for page 4 with the title Notes, shared by most cases.
    const MacroValues page4{0, 4, {}, {}, QStringLiteral("Notes")};
    // With twoMmEach every character is 2 mm: Page 4 is 12 mm, 49 characters are 98 mm and 50
    // characters fill the full 100 mm.
    const Case cases[] = {
        {"right, inset to the left", QStringLiteral("Page {$PAGE}"), QStringLiteral(">100"), page4,
         {{QStringLiteral("Page 4"), -kCellInsetMm, 100.0, Qt::AlignRight}}},
        {"left, inset to the right", QStringLiteral("abc"), QStringLiteral("<50"), page4,
         {{QStringLiteral("abc"), kCellInsetMm, 50.0, Qt::AlignLeft}}},
        {"centred, no inset", QStringLiteral("abc"), QStringLiteral("^50"), page4,
         {{QStringLiteral("abc"), 0.0, 50.0, Qt::AlignHCenter}}},
        {"just narrower than the cell less the inset", fortyNine, QStringLiteral(">100"), page4,
         {{fortyNine, -kCellInsetMm, 100.0, Qt::AlignRight}}},
        {"filling the cell: no inset", fifty, QStringLiteral(">100"), page4,
         {{fifty, 0.0, 100.0, Qt::AlignRight}}},
        {"too long: cut to the longest prefix", fifty + QStringLiteral("yz"), QStringLiteral(">100"), page4,
         {{fifty, 0.0, 100.0, Qt::AlignRight}}},
        {"next cell starts where the last ended", QStringLiteral("{$TITLE}|Page {$PAGE}"),
         QStringLiteral("<60|>40"), page4,
         {{QStringLiteral("Notes"), kCellInsetMm, 60.0, Qt::AlignLeft},
          {QStringLiteral("Page 4"), 60.0 - kCellInsetMm, 40.0, Qt::AlignRight}}},
        {"empty cell keeps its width", QStringLiteral("|b"), QStringLiteral("<30|<30"), page4,
         {{QStringLiteral("b"), 30.0 + kCellInsetMm, 30.0, Qt::AlignLeft}}},
        {"missing text columns are empty", QStringLiteral("a"), QStringLiteral("<30|>30"), page4,
         {{QStringLiteral("a"), kCellInsetMm, 30.0, Qt::AlignLeft}}},
        {"text columns beyond the cells are not drawn", QStringLiteral("a|b|c"), QStringLiteral("<30"), page4,
         {{QStringLiteral("a"), kCellInsetMm, 30.0, Qt::AlignLeft}}},
        {"split before the macros are replaced", QStringLiteral("{$TITLE}"), QStringLiteral("<100|<100"),
         {0, 1, {}, {}, QStringLiteral("A|B")},
         {{QStringLiteral("A|B"), kCellInsetMm, 100.0, Qt::AlignLeft}}},
        {"cut after the macros are replaced", QStringLiteral("{$TITLE}"), QStringLiteral(">6"),
         {0, 1, {}, {}, QStringLiteral("Breeds")},
         {{QStringLiteral("Bre"), 0.0, 6.0, Qt::AlignRight}}},
        {"no width: nothing fits", QStringLiteral("abc"), QStringLiteral(">0"), page4, {}},
    };
    // Right-aligned text is shifted left by kCellInsetMm and left-aligned text right by it, unless
    // the text fills the cell; centred text never moves. The second cell of <60|>40 starts at 60,
    // so its right-aligned text is at 60 − inset.
    for (const Case& c : cases)
        EXPECT_EQ(placeColumns(c.text, c.format, c.macros, twoMmEach), c.placed) << c.name;
}

TEST(RichColumnFormat, FitNeverSplitsASurrogatePair)
{
    // Measures one unit per UTF-16 code unit, so the dog counts as 2.
    const auto oneEach = [](const QString& s) { return static_cast<double>(s.size()); };
    const QString text = QStringLiteral("ab\U0001F415c");  // the dog is two UTF-16 units
    // A width of 3 would take the dog's first half; the prefix stops before the pair instead.
    EXPECT_EQ(fitPrefix(text, 3.0, oneEach), QStringLiteral("ab"));
    EXPECT_EQ(fitPrefix(text, 4.0, oneEach), QStringLiteral("ab\U0001F415"));
    EXPECT_EQ(fitPrefix(text, 10.0, oneEach), text);
    // Nothing fits in half a unit.
    EXPECT_EQ(fitPrefix(text, 0.5, oneEach), QString());
}

// ---- Page layout ------------------------------------------------------------------------------

class RichLayoutTest : public ::testing::Test {
protected:
    // Builds a fresh printer on each call, always titled Special Notes, so every header shows that
    // title; firstPage is the number printed on the first page.
    RichLayout lay(Listing listing, bool landscape = false, int firstPage = 1)
    {
        TRichPrinter printer;
        printer.setTitle(QStringLiteral("Special Notes"));
        printer.setLandscape(landscape);
        return printer.layout(listing, firstPage);
    }

    // The header's line height, from where the header sits: it is centred in the 30 mm top
    // margin, above the text rectangle.
    static double furnitureLineMm(const Page& page, const QString& header)
    {
        const TextItem* item = findText(page, header);
        // Header positions are relative to the text rectangle, which starts 30 mm below the paper
        // top, so a line h tall centred in the margin has y = (30 − h) / 2 − 30; solving gives h =
        // 30 − 2(30 + y). For example, y = −17 gives 30 − 26 = 4 mm.
        return item ? 30.0 - 2.0 * (30.0 + item->posMm.y()) : 0.0;
    }
};

TEST_F(RichLayoutTest, LongListingNumbersItsPagesRightAlignedInTheFooterCell)
{
    const RichLayout laid = lay(numbered(200));
    const PageModel& model = laid.model;
    ASSERT_GE(model.pageCount(), 3);
    // Left, top, right and bottom margins of the rich layout.
    EXPECT_EQ(model.marginsMm, QMarginsF(25, 30, 15, 25));
    const double paperHeight = model.paperMm().height();
    for (int p = 0; p < model.pageCount(); ++p) {
        const Page& page = model.pages[static_cast<std::size_t>(p)];
        const QString footer = QStringLiteral("Page %1").arg(p + 1);
        ASSERT_EQ(findTexts(page, footer).size(), 1u) << p;
        const TextItem& item = *findText(page, footer);
        EXPECT_EQ(item.family, kCourierNew);
        EXPECT_EQ(item.pointSize, 10.0);
        EXPECT_FALSE(item.bold);
        EXPECT_EQ(item.align, Qt::AlignRight);
        // The cell starts at the left margin; the text ends the inset short of its right edge.
        EXPECT_NEAR(model.marginsMm.left() + item.posMm.x() + item.widthMm, 25.0 + 100.0 - kCellInsetMm, kEps);

        // Reads the header's line height; the footer uses the same font.
        const double h = furnitureLineMm(page, QStringLiteral("Special Notes"));
        EXPECT_GT(h, 3.5);  // Courier New 10 point with its leading
        EXPECT_LT(h, 4.5);
        const double footerTop = model.marginsMm.top() + item.posMm.y();
        // The footer is centred in the 25 mm bottom margin: its middle is 12.5 mm above the
        // paper's bottom edge.
        EXPECT_NEAR(footerTop + h / 2.0, paperHeight - 25.0 / 2.0, kEps) << p;

        const TextItem* header = findText(page, QStringLiteral("Special Notes"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->align, Qt::AlignRight);
        // The header cell also starts at the text rectangle's left edge and is 100 mm wide, with
        // its text right-aligned.
        EXPECT_NEAR(header->posMm.x() + header->widthMm, 100.0 - kCellInsetMm, kEps);
    }
    // The header and footer come first on each page, so the body's first line is the third text.
    EXPECT_EQ(textsOn(model.pages[0]).value(2), QStringLiteral("line 1"));
    expectPagesCutWhenFull(laid);

    const RichLayout fromFive = lay(numbered(200), false, 5);
    // Numbering from 5, the second page reads Page 6.
    EXPECT_NE(findText(fromFive.model.pages[1], QStringLiteral("Page 6")), nullptr);
}

TEST_F(RichLayoutTest, EmptyListingStillGivesOnePageWithHeaderAndFooter)
{
    const RichLayout laid = lay(Listing{});
    ASSERT_EQ(laid.model.pageCount(), 1);
    EXPECT_EQ(textsOn(laid.model.pages[0]), (QStringList{QStringLiteral("Special Notes"), QStringLiteral("Page 1")}));
    // No listing lines means no printed lines either.
    EXPECT_TRUE(laid.lines.empty());
}

TEST_F(RichLayoutTest, LinesKeepTheirFontSizeAndWeight)
{
    Listing l;
    // beginListing adds the title as a bold line at the given size, followed by a blank separator,
    // so the listing's lines are title, blank, fixed, regular, empty and after empty.
    l.beginListing(QStringLiteral("Volunteer Workers"), 14);
    l.setFamily(kCourierNew);
    // Changing only the family and size keeps the title's bold, so fixed comes out bold.
    l.setSize(8);
    l.addLine(QStringLiteral("fixed"));
    l.setFont(kArial, 12, false);
    l.addLine(QStringLiteral("regular"));
    l.addLine(QString());
    l.addLine(QStringLiteral("after empty"));
    const RichLayout laid = lay(l);
    ASSERT_EQ(laid.model.pageCount(), 1);
    const Page& page = laid.model.pages[0];

    struct Want {
        const char* text;
        const QString& family;
        double size;
        bool bold;
    };
    const Want wants[] = {
        {"Volunteer Workers", kArial, 14, true},
        {"fixed", kCourierNew, 8, true},
        {"regular", kArial, 12, false},
        {"after empty", kArial, 12, false},
    };
    for (const Want& w : wants) {
        const TextItem* item = findText(page, QString::fromUtf8(w.text));
        ASSERT_NE(item, nullptr) << w.text;
        EXPECT_EQ(item->family, w.family) << w.text;
        EXPECT_EQ(item->pointSize, w.size) << w.text;
        EXPECT_EQ(item->bold, w.bold) << w.text;
        EXPECT_NEAR(item->posMm.x(), 0.0, kEps) << w.text;
    }
    // One printed line per listing line, the blank and the empty one included, each as tall as
    // its font asks.
    ASSERT_EQ(laid.lines.size(), l.lines.size());
    EXPECT_GT(laid.lines[0].boxMm.height(), laid.lines[2].boxMm.height());  // 14 over 8 point
    // The empty line, index 4, is as tall as the 12 point line before it.
    EXPECT_NEAR(laid.lines[4].boxMm.height(), laid.lines[3].boxMm.height(), kEps);
    // Text is placed at the top of its printed line's box.
    EXPECT_NEAR(findText(page, QStringLiteral("after empty"))->posMm.y(), laid.lines[5].boxMm.top(), kEps);
    // The blank separator draws nothing.
    EXPECT_EQ(findText(page, QStringLiteral(" ")), nullptr);
    expectPagesCutWhenFull(laid);
}

TEST_F(RichLayoutTest, TabPiecesStartAtTheTabStops)
{
    Listing l;
    l.setFont(kArial, 10, true);
    // Tab stops are in points from the text rectangle's left edge.
    l.setTabStops({200, 255, 325});
    l.addLine(QStringLiteral("Full Name\tTeam #\tDog's Name"));
    l.setBold(false);
    l.addLine(QStringLiteral("Smith, Pat\t\t9"));           // an empty column keeps its stop
    l.addLine(QStringLiteral("%1\tlate").arg(QString(22, QLatin1Char('W'))));  // about 208 points: past its stop
    l.setTabStops({100});
    l.addLine(QStringLiteral("a\tb\tc\td"));  // past the last stop: every half inch
    const RichLayout laid = lay(l);
    const Page& page = laid.model.pages[0];

    struct Want {
        const char* text;
        double xPt;
    };
    // After the last stop, pieces go to the next multiple of 36 points: b at its stop 100, then c
    // at 108 and d at 144.
    const Want wants[] = {
        {"Full Name", 0}, {"Team #", 200}, {"Dog's Name", 255},
        {"Smith, Pat", 0}, {"9", 255},
        {"a", 0}, {"b", 100}, {"c", 108}, {"d", 144},
    };
    for (const Want& w : wants) {
        const TextItem* item = findText(page, QString::fromUtf8(w.text));
        ASSERT_NE(item, nullptr) << w.text;
        EXPECT_NEAR(item->posMm.x(), w.xPt * kPtMm, kTabEps) << w.text;
    }
    // The pieces of one line share its top.
    EXPECT_EQ(findText(page, QStringLiteral("Team #"))->posMm.y(), findText(page, QStringLiteral("Full Name"))->posMm.y());
    const TextItem* late = findText(page, QStringLiteral("late"));
    ASSERT_NE(late, nullptr);
    // The 22 Ws run past the 200 stop, so late moves on to 255.
    EXPECT_NEAR(late->posMm.x(), 255 * kPtMm, kTabEps);
}

TEST_F(RichLayoutTest, PagesBreakWhenTheTextRectangleIsFull)
{
    // Sizes that do not divide the page evenly, so rounding a line into the margin would show.
    Listing mixed;
    for (int i = 0; i < 150; ++i) {
        // Every third line is 14 point and the rest 8; bold is on for even rows.
        mixed.setFont(kArial, i % 3 == 0 ? 14 : 8, i % 2 == 0);
        mixed.addLine(QStringLiteral("row %1").arg(i));
    }
    const RichLayout laid = lay(mixed);
    EXPECT_GE(laid.model.pageCount(), 3);
    EXPECT_EQ(laid.lines.size(), mixed.lines.size());
    expectPagesCutWhenFull(laid);
    // Each page's body begins at the top of the text rectangle.
    for (std::size_t p = 1; p < laid.model.pages.size(); ++p) {
        const std::vector<const TextItem*> body = bodyItems(laid.model.pages[p]);
        ASSERT_FALSE(body.empty()) << p;
        EXPECT_NEAR(body.front()->posMm.y(), 0.0, kEps) << p;
    }
}

// Lines kept together go to the next page whole when they would straddle the page's end,
// wherever that end falls among them; a run longer than a page is printed as it comes.
TEST_F(RichLayoutTest, LinesKeptTogetherAreNotSplitAcrossPages)
{
    // How many filler lines fill the first page.
    Listing filler;
    // Counts how many default lines page 1 holds.
    for (int i = 0; i < 200; ++i)
        filler.addLine(QStringLiteral("filler %1").arg(i));
    const RichLayout plain = lay(filler);
    int perPage = 0;
    while (perPage < static_cast<int>(plain.lines.size()) && plain.lines[static_cast<std::size_t>(perPage)].page == 0)
        ++perPage;
    ASSERT_GT(perPage, 5);

    // before runs from 4 short of a full page up to a full page, so the page end falls before,
    // inside and after the three-line run.
    for (int before = perPage - 4; before <= perPage; ++before) {
        SCOPED_TRACE(before);
        Listing listing;
        for (int i = 0; i < before; ++i)
            listing.addLine(QStringLiteral("filler %1").arg(i));
        listing.addLine(QStringLiteral("Judge: Ann Lee"));
        // keepWithNext ties the line just added to the next one, so the judge, level and numbers
        // lines form one run.
        listing.keepWithNext();
        listing.addLine(QStringLiteral("Level 1 - Run - 1\t12 Entries"));
        listing.keepWithNext();
        listing.addLine(QStringLiteral("Nos. 101-112"));
        listing.addLine(QStringLiteral("after"));
        const RichLayout laid = lay(listing);
        // Returns the page of a listing line's first printed line, or -1 when it was not printed.
        const auto pageOf = [&laid](int index) {
            for (const auto& line : laid.lines)
                if (line.listingLine == index)
                    return line.page;
            return -1;
        };
        const int judge = pageOf(before);
        EXPECT_EQ(pageOf(before + 1), judge);
        EXPECT_EQ(pageOf(before + 2), judge);
        // Moved only when they would not all fit: the run starts the page it was moved to.
        EXPECT_EQ(judge, before + 3 <= perPage ? 0 : 1);
    }

    Listing endless;
    // A run twice as long as a page cannot be moved whole; it must still be printed in full.
    for (int i = 0; i < perPage * 2; ++i) {
        endless.addLine(QStringLiteral("kept %1").arg(i));
        endless.keepWithNext();
    }
    endless.addLine(QStringLiteral("last"));
    const RichLayout laid = lay(endless);
    EXPECT_EQ(laid.lines.size(), endless.lines.size());
    EXPECT_GE(laid.model.pageCount(), 3);
}

TEST_F(RichLayoutTest, NoPageIsBegunForAnEmptyLastLine)
{
    const RichLayout probe = lay(numbered(200));
    int perPage = 0;
    for (const PrintedLine& line : probe.lines)
        perPage += line.page == 0 ? 1 : 0;
    ASSERT_GT(perPage, 10);

    // Exactly as many lines as page 1 holds, so the listing fits one page.
    Listing full = numbered(perPage);
    EXPECT_EQ(lay(full).model.pageCount(), 1);
    Listing emptyLast = full;
    emptyLast.addLine(QString());
    // A trailing empty line does not start a second page.
    EXPECT_EQ(lay(emptyLast).model.pageCount(), 1);
    Listing blankLast = full;
    blankLast.addBlank();
    // A blank from addBlank does start one.
    EXPECT_EQ(lay(blankLast).model.pageCount(), 2);
    Listing emptyThenText = full;
    emptyThenText.addLine(QString());
    // An empty line followed by text sends the text to page 2.
    emptyThenText.addLine(QStringLiteral("more"));
    const RichLayout more = lay(emptyThenText);
    ASSERT_EQ(more.model.pageCount(), 2);
    EXPECT_NE(findText(more.model.pages[1], QStringLiteral("more")), nullptr);
}

TEST_F(RichLayoutTest, LongLinesWrapInsideTheTextWidth)
{
    Listing l;
    l.setFont(kArial, 10, false);
    // Sixty words of five characters in one listing line, far wider than the text width.
    l.addLine(QStringLiteral("word ").repeated(60).trimmed());
    const RichLayout laid = lay(l);
    const double width = laid.model.printableMm().width();
    // The paper width of 215.9 mm less the 25 and 15 mm side margins: 175.9 mm.
    EXPECT_NEAR(width, 215.9 - 25 - 15, kEps);
    ASSERT_GE(laid.lines.size(), 2u);
    for (const PrintedLine& line : laid.lines) {
        EXPECT_EQ(line.listingLine, 0);
        EXPECT_LE(line.boxMm.right(), width + kEps);
    }
    // Each wrapped piece is its own body text item.
    EXPECT_EQ(bodyItems(laid.model.pages[0]).size(), laid.lines.size());
}

TEST_F(RichLayoutTest, LandscapeTurnsThePageAndWidensTheText)
{
    Listing l = numbered(120);
    // 130 x's: one listing line that wraps in portrait only.
    l.addLine(QStringLiteral("x").repeated(130));  // wider than portrait text, narrower than landscape
    const RichLayout portrait = lay(l, false);
    const RichLayout landscape = lay(l, true);
    EXPECT_TRUE(landscape.model.landscape);
    EXPECT_NEAR(landscape.model.paperMm().width(), 279.4, kEps);
    EXPECT_NEAR(landscape.model.printableMm().width(), 279.4 - 40, kEps);
    EXPECT_EQ(landscape.lines.size(), l.lines.size());
    // Portrait wraps the long line, so it prints more lines than the listing has.
    EXPECT_GT(portrait.lines.size(), l.lines.size());
    // The turned page is shorter, so more pages are needed.
    EXPECT_GT(landscape.model.pageCount(), portrait.model.pageCount());
    expectPagesCutWhenFull(landscape);

    const Page& first = landscape.model.pages[0];
    const TextItem* footer = findText(first, QStringLiteral("Page 1"));
    ASSERT_NE(footer, nullptr);
    const double h = furnitureLineMm(first, QStringLiteral("Special Notes"));
    // The footer stays centred in the 25 mm bottom margin of the page, which is now 215.9 mm tall.
    EXPECT_NEAR(landscape.model.marginsMm.top() + footer->posMm.y() + h / 2.0, 215.9 - 12.5, kEps);
    // The footer cell keeps its 100 mm width from the left of the text rectangle.
    EXPECT_NEAR(footer->posMm.x() + footer->widthMm, 100.0 - kCellInsetMm, kEps);
}

// ---- The print job ----------------------------------------------------------------------------

TEST(RichPrintJob, ReportsProgressAndSendsThePagesUnderTheTitle)
{
    TRichPrinter printer;
    printer.setTitle(QStringLiteral("Workers"));
    printer.setLandscape(true);
    std::vector<PrintProgress> seen;
    std::optional<QString> refusedTitle;
    std::optional<QString> refusedTurn;
    // The progress callback tries to change the title and orientation mid-job; both calls return
    // an error text instead.
    printer.setProgress([&](const PrintProgress& p) {
        seen.push_back(p);
        refusedTitle = printer.setTitle(QStringLiteral("other"));
        refusedTurn = printer.setLandscape(false);
    });
    std::vector<PageModel> sent;
    PrintRequest chosen;
    chosen.printerName = QStringLiteral("Laser");
    chosen.copies = 2;
    PrintRequest got;
    // The sink gets the finished model and the request once; printing() is still true inside it.
    const auto sink = [&](const PageModel& model, const PrintRequest& request) {
        EXPECT_TRUE(printer.printing());
        sent.push_back(model);
        got = request;
        return true;
    };
    // No error text means the job went through.
    EXPECT_EQ(printer.print(numbered(120), chosen, sink), std::nullopt);
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(refusedTitle, QStringLiteral("Unable to change title while printing"));
    EXPECT_EQ(refusedTurn, QStringLiteral("Unable to change orientation while printing"));
    // The refused setTitle left the title unchanged.
    EXPECT_EQ(printer.settings().Title, QStringLiteral("Workers"));

    ASSERT_EQ(sent.size(), 1u);
    const int pages = sent[0].pageCount();
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(sent[0].landscape);
    EXPECT_EQ(got.title, QStringLiteral("Workers"));
    EXPECT_TRUE(got.landscape);
    // The request carries the job's title, orientation and page count, along with the chosen
    // printer and number of copies.
    EXPECT_EQ(got.pages, pages);
    EXPECT_EQ(got.printerName, QStringLiteral("Laser"));
    EXPECT_EQ(got.copies, 2);

    // One Preparing report, one Printing report per page numbered from 1, and one Finished report
    // carrying the last page.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(pages + 2));
    EXPECT_EQ(seen.front().stage, PrintProgress::Stage::Preparing);
    for (int p = 1; p <= pages; ++p) {
        EXPECT_EQ(seen[static_cast<std::size_t>(p)].stage, PrintProgress::Stage::Printing);
        EXPECT_EQ(seen[static_cast<std::size_t>(p)].page, p);
    }
    EXPECT_EQ(seen.back().stage, PrintProgress::Stage::Finished);
    EXPECT_EQ(seen.back().page, pages);
    for (const PrintProgress& p : seen)
        EXPECT_EQ(p.title, QStringLiteral("Workers"));
}

TEST(RichPrintJob, AJobThatCannotBePrintedSaysSo)
{
    TRichPrinter printer;
    std::vector<PrintProgress::Stage> stages;
    printer.setProgress([&](const PrintProgress& p) { stages.push_back(p.stage); });
    // A sink that returns false makes the job fail.
    const auto failing = [](const PageModel&, const PrintRequest&) { return false; };
    EXPECT_EQ(printer.print(numbered(3), PrintRequest{}, failing), QStringLiteral("Not be able to start the printing."));
    EXPECT_FALSE(printer.printing());
    // A failed job never reports Finished.
    EXPECT_TRUE(std::find(stages.begin(), stages.end(), PrintProgress::Stage::Finished) == stages.end());
    // With printing over, setTitle is accepted again.
    EXPECT_EQ(printer.setTitle(QStringLiteral("again")), std::nullopt);

    PrintRequest toFile;
    toFile.outputFile = QStringLiteral("/nowhere/listing.pdf");
    // With an output file set, the failure is reported as not printing to a file.
    EXPECT_EQ(printer.print(numbered(3), toFile, failing), QStringLiteral("Not be able to print to a file."));
}

TEST(RichPrintJob, JobTitleIsTheListingsTitleElseItsFirstLine)
{
    Listing l;
    // An empty listing has no job title.
    EXPECT_EQ(jobTitleOf(l), QString());
    l.beginListing(QStringLiteral("  Email Addresses in Current Show\t "), 10);
    // The title given to beginListing is used with its surrounding spaces and tab trimmed.
    EXPECT_EQ(jobTitleOf(l), QStringLiteral("Email Addresses in Current Show"));
    l.title = QStringLiteral("Breeds Entered");
    // An assigned title takes its place.
    EXPECT_EQ(jobTitleOf(l), QStringLiteral("Breeds Entered"));
}

TEST(PrintProgressWindow, ShowsStatusTitleAndPage)
{
    TPrintProgressForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Progress"));
    // The window asks to stay above other windows; before any report it shows the Preparing
    // status.
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.statusText(), QStringLiteral("Preparing to Print"));
    struct Case {
        PrintProgress progress;
        const char* status;
        const char* page;
    };
    // The page label is empty while preparing, at page 0, and shows the number once printing
    // starts.
    const Case cases[] = {
        {{PrintProgress::Stage::Preparing, QStringLiteral("Notes"), 0}, "Preparing to Print", ""},
        {{PrintProgress::Stage::Printing, QStringLiteral("Notes"), 2}, "Currently Printing", "2"},
        {{PrintProgress::Stage::Finished, QStringLiteral("Notes"), 3}, "Finished Printing", "3"},
    };
    form.show();
    for (const Case& c : cases) {
        form.report(c.progress);
        EXPECT_EQ(form.statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(form.titleText(), QStringLiteral("Notes"));
        EXPECT_EQ(form.pageText(), QString::fromUtf8(c.page));
    }
}

// ---- The list window's rich-text path ---------------------------------------------------------

namespace {

void buildSent(Listing& l)
{
    // Builds the sent listing: a 12 point title, a 10 point column header with three stops and
    // headings, then 90 records, enough for at least two pages.
    l.beginListing(QStringLiteral("Confirmations Sent Via Email Listing"), 12);
    l.addColumnHeader(10, {200, 255, 325}, {QStringLiteral("Full Name"), QStringLiteral("Team #"),
                                            QStringLiteral("Dog's Name")});
    l.beginBody();
    for (int i = 1; i <= 90; ++i)
        l.addRecord({QStringLiteral("Owner %1").arg(i), QString::number(100 + i), QStringLiteral("Rex")}, {30, 8});
}

TPrintProgressForm* visibleProgress()
{
    // Returns the progress form that is showing among the top-level windows, or nullptr when none
    // is up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TPrintProgressForm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

class RichListFormTest : public ::testing::Test {
protected:
    ListFormOptions options()
    {
        // Options that send Print down the rich-text path.
        ListFormOptions o;
        o.caption = QStringLiteral("Email Confirmation Sent Listing");
        o.printPath = PrintPath::RichText;
        return o;
    }

    void catchJobs(TListForm& form, bool succeed = true)
    {
        // The sink records the model and the request and, if a progress window is showing, what it
        // said at the moment the pages went out.
        form.setPrintSink([this, succeed](const PageModel& model, const PrintRequest& request) {
            sent.push_back(model);
            requests.push_back(request);
            if (TPrintProgressForm* progress = visibleProgress()) {
                progressDuringJob.push_back(progress->statusText() + QLatin1Char('/') + progress->titleText()
                                            + QLatin1Char('/') + progress->pageText());
            }
            // succeed decides whether the job counts as printed.
            return succeed;
        });
    }

    // Supplies the settings passed to each form.
    TempHome home;
    // Answers the form's prompts from a script and records what was shown.
    ScriptedPrompter prompter;
    std::vector<PageModel> sent;
    std::vector<PrintRequest> requests;
    QStringList progressDuringJob;
};

}  // namespace

TEST_F(RichListFormTest, CancelPrintsNothingAndOkSendsTheRichPages)
{
    TListForm form(options(), buildSent, prompter, home.settings());
    form.build();
    catchJobs(form);

    // No answer to the print prompt means cancel: nothing is sent and no progress window appears.
    prompter.answerPrint(std::nullopt);
    form.command(QStringLiteral("Print"))->trigger();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(visibleProgress(), nullptr);

    // An empty request accepts the prompt with its defaults.
    prompter.answerPrint(PrintRequest{});
    form.PrintClick();
    ASSERT_EQ(sent.size(), 1u);
    const QString title = QStringLiteral("Confirmations Sent Via Email Listing");
    EXPECT_EQ(requests[0].title, title);
    EXPECT_FALSE(sent[0].landscape);
    ASSERT_GE(sent[0].pageCount(), 2);
    for (std::size_t p = 0; p < sent[0].pages.size(); ++p) {
        const Page& page = sent[0].pages[p];
        EXPECT_NE(findText(page, title), nullptr) << p;  // the header: 36 characters fit in 100 mm
        EXPECT_NE(findText(page, QStringLiteral("Page %1").arg(p + 1)), nullptr) << p;
    }
    const TextItem* team = findText(sent[0].pages[0], QStringLiteral("Team #"));
    ASSERT_NE(team, nullptr);
    // The Team # heading sits at the 200 point stop, in the header's bold 10 point.
    EXPECT_NEAR(team->posMm.x(), 200 * kPtMm, kTabEps);
    EXPECT_TRUE(team->bold);
    EXPECT_EQ(team->pointSize, 10.0);

    // The progress window was up while the pages went out, and is gone afterwards.
    EXPECT_EQ(progressDuringJob,
              QStringList{QStringLiteral("Currently Printing/%1/%2").arg(title).arg(sent[0].pageCount())});
    // The window showed the last page number when the sink ran, so every page report came before
    // sending; it is closed once the job ends.
    EXPECT_EQ(visibleProgress(), nullptr);
    // The rich path does not announce the job as the line printer does.
    EXPECT_EQ(prompter.count(QStringLiteral("All Data sent to Printer")), 0);
    // Both scripted print answers were used.
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(RichListFormTest, WindowTitleAndLandscapeOptionWin)
{
    ListFormOptions o = options();
    o.printTitle = QStringLiteral("Special Notes");
    o.landscape = true;
    TListForm form(o, buildSent, prompter, home.settings());
    form.build();
    catchJobs(form);
    PrintRequest portrait;
    portrait.landscape = false;
    // The prompt answers portrait, yet the form's landscape option wins.
    prompter.answerPrint(portrait);
    form.PrintClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].landscape);
    EXPECT_TRUE(requests[0].landscape);
    // printTitle replaces the listing's title for the job, for the header and in the printer's
    // settings.
    EXPECT_EQ(requests[0].title, QStringLiteral("Special Notes"));
    EXPECT_NE(findText(sent[0].pages[0], QStringLiteral("Special Notes")), nullptr);
    EXPECT_EQ(form.richPrinter().settings().Title, QStringLiteral("Special Notes"));
}

TEST_F(RichListFormTest, FailedJobShowsTheErrorAndClosesTheProgress)
{
    TListForm form(options(), buildSent, prompter, home.settings());
    form.build();
    catchJobs(form, false);
    prompter.answerPrint(PrintRequest{});
    form.PrintClick();
    // The pages went out once, and the sink refused them.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(prompter.count(QStringLiteral("Not be able to start the printing.")), 1);
    ASSERT_FALSE(prompter.shown().empty());
    // The failure is shown once, as an error, and no unfinished-job message follows.
    EXPECT_EQ(prompter.shown().back().kind, ScriptedPrompter::Kind::Error);
    EXPECT_EQ(prompter.count(QStringLiteral("The print job did not finish printing")), 0);
    EXPECT_EQ(visibleProgress(), nullptr);
    EXPECT_FALSE(form.richPrinter().printing());
}
