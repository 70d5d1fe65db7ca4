/*
 * Exercises the label layout layer without any window: the geometry of the four letter-size
 * stocks, the mapping between numbered start buttons and row/column slots, and the wording of the
 * sheet counts. LabelSheet::run asks a callback for one label Page at a time, moves that label's
 * items by the top-left corner of its slot, and gathers them into a PageModel of whole sheets.
 * Hooks set on the sheet run before, after and between labels, and they can skip a record, stop
 * the run or abort it. The last test renders a model to PDF and reads the word positions back to
 * check where the labels land on paper.
 */
#include "DrawnText.h"
#include "PdfWords.h"
#include "paperwork/labels/Ulabelsheet.h"
#include "paperwork/labels/Ulabelstock.h"
#include "paperwork/print/Urender.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Used only for word positions read back from the rendered PDF; checks on the model itself use
// 1e-9.
constexpr double kTolerance = 0.5;  // mm

// Short stock name for SCOPED_TRACE messages; the trailing return covers a value outside the four
// enumerators the switch handles.
std::string nameOf(LabelStockId id)
{
    switch (id) {
    case LabelStockId::Avery5160: return "5160";
    case LabelStockId::Avery5163: return "5163";
    case LabelStockId::Avery5267: return "5267";
    case LabelStockId::Slip: return "slip";
    }
    return "?";
}

// A source that hands out one label per text, each a single line a little inside the label.
struct Names {
    explicit Names(QStringList given) : texts(std::move(given)) {}
    // Called once per label by LabelSheet::run. Every call raises asked, including the last one
    // that returns false, so tests can count how many records were requested. Returning false ends
    // the source.
    bool operator()(Page& label)
    {
        ++asked;
        if (next >= texts.size())
            return false;
        // The offset (2, 3) is relative to the label, so Dog1 in slot {10, 2} of a 5160 lands at
        // (74.6 + 2, 241.3 + 3).
        label.addText({2.0, 3.0}, texts.at(next++));
        return true;
    }
    QStringList texts;
    // Index of the next text to hand out, typed to match QStringList::size().
    qsizetype next = 0;
    int asked = 0;
};

// Gives Dog1 to Dogn; an n of 0 or less gives an empty list.
QStringList numbered(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Dog%1").arg(i);
    return out;
}

// Expects exactly one match. When nothing is found it records a failure and returns a default
// TextItem held in a function-local static, so the caller's reference stays valid and the test
// goes on.
const TextItem& onlyText(const Page& page, const QString& text)
{
    const std::vector<const TextItem*> found = findTexts(page, text);
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    static const TextItem none;
    return found.empty() ? none : *found.front();
}

}  // namespace

// Each rectangle is left, top, width and height in mm. The 5160 columns step by 69.8 (4.8, 74.6,
// 144.4) and its rows by 25.4, so button 30 in row 10 has top 12.7 + 9 x 25.4 = 241.3. Centring
// moves a block only when its left and right margins differ: the 5160's are both 4.8. The 5267's
// 7.1 and 7.2 give (7.1 + 7.2) / 2 = 7.15, and the slip's 10.2 and 13.3 give 11.75.
TEST(LabelStock, SlotsLieWhereTheSheetGeometryPutsThem)
{
    struct Case {
        LabelStockId stock;
        int button;
        bool centred;
        QRectF rect;
    } const cases[] = {
        {LabelStockId::Avery5160, 1, false, {4.8, 12.7, 66.7, 25.4}},
        {LabelStockId::Avery5160, 2, false, {74.6, 12.7, 66.7, 25.4}},
        {LabelStockId::Avery5160, 3, false, {144.4, 12.7, 66.7, 25.4}},
        {LabelStockId::Avery5160, 4, false, {4.8, 38.1, 66.7, 25.4}},
        {LabelStockId::Avery5160, 30, false, {144.4, 241.3, 66.7, 25.4}},
        {LabelStockId::Avery5160, 30, true, {144.4, 241.3, 66.7, 25.4}},
        {LabelStockId::Avery5163, 1, false, {4.0, 12.7, 101.6, 50.8}},
        {LabelStockId::Avery5163, 10, false, {110.3, 215.9, 101.6, 50.8}},
        {LabelStockId::Avery5267, 1, false, {7.1, 12.7, 44.4, 12.7}},
        {LabelStockId::Avery5267, 80, false, {164.3, 254.0, 44.4, 12.7}},
        {LabelStockId::Avery5267, 1, true, {7.15, 12.7, 44.4, 12.7}},
        {LabelStockId::Slip, 1, false, {10.2, 7.6, 192.4, 87.6}},
        {LabelStockId::Slip, 2, false, {10.2, 96.5, 192.4, 87.6}},
        {LabelStockId::Slip, 3, false, {10.2, 185.4, 192.4, 87.6}},
        {LabelStockId::Slip, 3, true, {11.75, 185.4, 192.4, 87.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.stock) + " button " + std::to_string(c.button) + (c.centred ? " centred" : ""));
        const LabelStock& stock = labelStock(c.stock);
        // slotOfButton converts the 1-based button to a slot first, so this case also depends on
        // the reading-order mapping tested below.
        const QRectF rect = stock.slotRectMm(stock.slotOfButton(c.button), c.centred);
        EXPECT_NEAR(rect.x(), c.rect.x(), 1e-9);
        EXPECT_NEAR(rect.y(), c.rect.y(), 1e-9);
        EXPECT_NEAR(rect.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(rect.height(), c.rect.height(), 1e-9);
    }
}

// The last slot plus the stock's right and bottom margins must reach the letter page edges
// exactly, which also fixes each right margin, for example 215.9 - 202.6 = 13.3 for the slip.
TEST(LabelStock, EveryStockFillsLetterPaperExactlyToItsMargins)
{
    ASSERT_EQ(labelStocks().size(), 4u);
    for (const LabelStock& stock : labelStocks()) {
        SCOPED_TRACE(nameOf(stock.id));
        EXPECT_EQ(stock.pageMm, QSizeF(215.9, 279.4));
        // {down, across} is the bottom-right slot, because slots are 1-based and give the row
        // first.
        const QRectF last = stock.slotRectMm({stock.down, stock.across});
        EXPECT_NEAR(last.right() + stock.marginsMm.right(), 215.9, 1e-9);
        EXPECT_NEAR(last.bottom() + stock.marginsMm.bottom(), 279.4, 1e-9);
    }
    // These follow labelStocks() order, and each is rows times columns: 10 x 3, 5 x 2, 20 x 4 and
    // 3 x 1.
    const int perSheet[] = {30, 10, 80, 3};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(labelStocks()[i].perSheet(), perSheet[i]);
}

// Buttons count left to right, then top to bottom: button b is row (b - 1) / across + 1 and column
// (b - 1) % across + 1. So 29 on the 3-across 5160 gives 28 / 3 + 1 = 10 and 28 % 3 + 1 = 2.
// Buttons outside 1..perSheet, such as 0 or 31, fall back to {1, 1}. The closing loop checks that
// buttonOf undoes slotOfButton for every button of every stock.
TEST(LabelStock, StartButtonsCountInReadingOrder)
{
    struct Case {
        LabelStockId stock;
        int button;
        LabelSlot slot;
    } const cases[] = {
        {LabelStockId::Avery5160, 1, {1, 1}},  {LabelStockId::Avery5160, 3, {1, 3}},
        {LabelStockId::Avery5160, 4, {2, 1}},  {LabelStockId::Avery5160, 5, {2, 2}},
        {LabelStockId::Avery5160, 29, {10, 2}}, {LabelStockId::Avery5160, 30, {10, 3}},
        {LabelStockId::Avery5160, 0, {1, 1}},  {LabelStockId::Avery5160, 31, {1, 1}},
        {LabelStockId::Avery5163, 2, {1, 2}},  {LabelStockId::Avery5163, 9, {5, 1}},
        {LabelStockId::Avery5163, 10, {5, 2}}, {LabelStockId::Avery5163, 11, {1, 1}},
        {LabelStockId::Avery5267, 5, {2, 1}},  {LabelStockId::Avery5267, 80, {20, 4}},
        {LabelStockId::Slip, 3, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.stock) + " button " + std::to_string(c.button));
        const LabelStock& stock = labelStock(c.stock);
        EXPECT_EQ(stock.slotOfButton(c.button), c.slot);
    }
    for (const LabelStock& stock : labelStocks()) {
        for (int button = 1; button <= stock.perSheet(); ++button)
            EXPECT_EQ(stock.buttonOf(stock.slotOfButton(button)), button) << nameOf(stock.id);
    }
}

// Each coordinate is clamped on its own. A row outside 1..down becomes 1 and a column outside
// 1..across becomes 1, and the other coordinate is kept. The 5267 has 20 rows and 4 columns, so
// {21, 3} becomes {1, 3} and {7, 5} becomes {7, 1}.
TEST(LabelStock, AStartOutsideTheSheetFallsBackToTheFirstRowOrColumn)
{
    const LabelStock& small = labelStock(LabelStockId::Avery5267);
    EXPECT_EQ(small.clampStart(20, 4), (LabelSlot{20, 4}));
    EXPECT_EQ(small.clampStart(21, 3), (LabelSlot{1, 3}));
    EXPECT_EQ(small.clampStart(7, 5), (LabelSlot{7, 1}));
    EXPECT_EQ(small.clampStart(0, 0), (LabelSlot{1, 1}));
    EXPECT_EQ(small.clampStart(-3, 2), (LabelSlot{1, 2}));
    EXPECT_EQ(labelStock(LabelStockId::Avery5160).clampStart(11, 3), (LabelSlot{1, 3}));
}

// The captions carry two spaces after '#' and a double dash, and the slip has no stock caption at
// all.
TEST(LabelStock, CaptionsNameTheStockAndItsLayout)
{
    EXPECT_EQ(labelStock(LabelStockId::Avery5160).caption(), QStringLiteral("Avery Labels #  5160"));
    EXPECT_EQ(labelStock(LabelStockId::Avery5160).layoutCaption(), QStringLiteral("3 - Across -- 30 labels per page"));
    EXPECT_EQ(labelStock(LabelStockId::Avery5163).caption(), QStringLiteral("Avery Labels #  5163"));
    EXPECT_EQ(labelStock(LabelStockId::Avery5163).layoutCaption(), QStringLiteral("2 - Across -- 10 labels per page"));
    EXPECT_EQ(labelStock(LabelStockId::Avery5267).caption(), QStringLiteral("Avery Labels #  5267"));
    EXPECT_TRUE(labelStock(LabelStockId::Slip).caption().isEmpty());
}

// sheets is records over perSheet rounded up, so 163 on the 80-label 5267 gives 3. The last-sheet
// line shows only when that sheet is partly used, and it then holds the leftover count, 163 - 160
// = 3. Exact multiples and 0 hide it. 'sheet' stays singular for 0 and 1, while 'label' is
// singular only for 1.
TEST(LabelCounts, SheetsAndThePartUsedLastSheet)
{
    struct Case {
        int records;
        int perSheet;
        int sheets;
        const char* need;
        const char* word;
        bool lastShown;
        const char* last;  // when shown
    } const cases[] = {
        {0, 30, 0, "You will need  0", "sheet of labels", false, ""},
        {1, 30, 1, "You will need  1", "sheet of labels", true, "1 label"},
        {29, 30, 1, "You will need  1", "sheet of labels", true, "29 labels"},
        {30, 30, 1, "You will need  1", "sheet of labels", false, ""},
        {31, 30, 2, "You will need  2", "sheets of labels", true, "1 label"},
        {37, 30, 2, "You will need  2", "sheets of labels", true, "7 labels"},
        {60, 30, 2, "You will need  2", "sheets of labels", false, ""},
        {61, 30, 3, "You will need  3", "sheets of labels", true, "1 label"},
        {11, 10, 2, "You will need  2", "sheets of labels", true, "1 label"},
        {163, 80, 3, "You will need  3", "sheets of labels", true, "3 labels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " of " + std::to_string(c.perSheet));
        const SheetCounts counts = countSheets(c.records, c.perSheet);
        EXPECT_EQ(counts.records, c.records);
        EXPECT_EQ(counts.sheets, c.sheets);
        EXPECT_EQ(counts.needText(), QString::fromLatin1(c.need));
        EXPECT_EQ(counts.sheetsWord(), QString::fromLatin1(c.word));
        EXPECT_EQ(counts.showLastSheet(), c.lastShown);
        // lastSheetCount is pinned only where the line is shown.
        if (c.lastShown) {
            EXPECT_EQ(counts.lastSheetCount(), QString::fromLatin1(c.last));
        }
    }
    EXPECT_EQ(SheetCounts::lastSheetCaption(), QStringLiteral("The last sheet will use"));
}

// Start button 29 leaves two slots on the first sheet. Dog1 and Dog2 take {10, 2} and {10, 3} of
// page 0, and the rest carry on from {1, 1} of a new page, so the start slot applies only to the
// first sheet.
TEST(LabelSheet, FillsFromTheStartSlotAndGoesOnToANewSheet)
{
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(29);
    Names source(numbered(5));
    const LabelRun run = sheet.run(std::ref(source));

    const std::vector<PlacedLabel> expected = {
        {0, {10, 2}}, {0, {10, 3}}, {1, {1, 1}}, {1, {1, 2}}, {1, {1, 3}},
    };
    ASSERT_EQ(run.placed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.placed[i].page, expected[i].page) << i;
        EXPECT_EQ(run.placed[i].slot, expected[i].slot) << i;
    }
    EXPECT_EQ(run.records, 5);
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));

    ASSERT_EQ(run.model.pageCount(), 2);
    // The margins are zero because slot positions are already absolute on the paper.
    EXPECT_EQ(run.model.marginsMm, QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(run.model.pageMm, QSizeF(215.9, 279.4));
    EXPECT_FALSE(run.model.landscape);
    EXPECT_EQ(textsOn(run.model.pages[0]), (QStringList{"Dog1", "Dog2"}));
    EXPECT_EQ(textsOn(run.model.pages[1]), (QStringList{"Dog3", "Dog4", "Dog5"}));
    // Label items keep their place inside the label, wherever the label lands.
    EXPECT_EQ(onlyText(run.model.pages[0], "Dog1").posMm, QPointF(74.6 + 2, 241.3 + 3));
    EXPECT_EQ(onlyText(run.model.pages[1], "Dog5").posMm, QPointF(144.4 + 2, 12.7 + 3));
}

// Row 25 lies past the 5267's 20 rows, so only the row falls back to 1 while column 3 is kept.
// Filling then runs {1, 3}, {1, 4} and wraps to {2, 1}.
TEST(LabelSheet, AStartRowBeyondTheSheetStartsOnTheFirstRow)
{
    LabelSheet sheet(LabelStockId::Avery5267);
    sheet.setStart(25, 3);
    EXPECT_EQ(sheet.start(), (LabelSlot{1, 3}));
    Names source(numbered(3));
    const LabelRun run = sheet.run(std::ref(source));
    ASSERT_EQ(run.placed.size(), 3u);
    EXPECT_EQ(run.placed[0].slot, (LabelSlot{1, 3}));
    EXPECT_EQ(run.placed[1].slot, (LabelSlot{1, 4}));
    EXPECT_EQ(run.placed[2].slot, (LabelSlot{2, 1}));
}

// Copies below 1 act as 1, as the 0 and -4 cases show by placing one label per record. With 4
// copies from button 8, the 12 labels use buttons 8 to 19. Button 13, for example, is on page (13
// - 1) / 10 = 1 in the slot of button (13 - 1) % 10 + 1 = 3.
TEST(LabelSheet, EachRecordTakesItsCopiesInConsecutiveSlots)
{
    struct Case {
        int copies;
        int start;
        std::vector<int> buttons;  // 5163 buttons in order, sheet after sheet as 11, 12, ...
    } const cases[] = {
        {2, 1, {1, 2, 3, 4, 5, 6}},
        {0, 1, {1, 2, 3}},
        {-4, 9, {9, 10, 11}},
        {4, 8, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("copies " + std::to_string(c.copies) + " from " + std::to_string(c.start));
        LabelSheet sheet(LabelStockId::Avery5163);
        sheet.setCopies(c.copies);
        sheet.setStartButton(c.start);
        Names source(numbered(3));
        const LabelRun run = sheet.run(std::ref(source));
        EXPECT_EQ(run.records, 3);
        ASSERT_EQ(run.placed.size(), c.buttons.size());
        // Read back from the sheet instead of the case, so the division below uses the effective
        // count. The 0 and -4 cases rely on that count being at least 1.
        const int copies = sheet.copies();
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            const int button = c.buttons[i];
            EXPECT_EQ(run.placed[i].page, (button - 1) / 10) << i;
            EXPECT_EQ(run.placed[i].slot, labelStock(LabelStockId::Avery5163).slotOfButton((button - 1) % 10 + 1)) << i;
        }
        // The copies of one record sit side by side: the n-th text belongs to record n / copies.
        int seen = 0;
        for (const Page& page : run.model.pages) {
            for (const QString& text : textsOn(page))
                EXPECT_EQ(text, QStringLiteral("Dog%1").arg(seen++ / copies + 1));
        }
        // Each label carries one text, so the texts must match the placed slots one for one.
        EXPECT_EQ(seen, static_cast<int>(c.buttons.size()));
    }
}

// The slip has three slots per sheet, so four records need two pages, and Dog4 starts page 1 at
// the top slot, y 7.6.
TEST(LabelSheet, CentringMovesTheBlockToTheMiddleOfThePaper)
{
    for (const bool centred : {false, true}) {
        LabelSheet sheet(LabelStockId::Slip);
        sheet.setCentred(centred);
        Names source(numbered(4));
        const LabelRun run = sheet.run(std::ref(source));
        ASSERT_EQ(run.model.pageCount(), 2);
        const double left = centred ? 11.75 : 10.2;
        EXPECT_NEAR(onlyText(run.model.pages[0], "Dog1").posMm.x(), left + 2, 1e-9);
        EXPECT_NEAR(onlyText(run.model.pages[0], "Dog3").posMm.y(), 185.4 + 3, 1e-9);
        EXPECT_NEAR(onlyText(run.model.pages[1], "Dog4").posMm.x(), left + 2, 1e-9);
        EXPECT_NEAR(onlyText(run.model.pages[1], "Dog4").posMm.y(), 7.6 + 3, 1e-9);
    }
}

// Button 5 of the 5160 is slot {2, 2}, with its corner at (74.6, 38.1). Lines, rectangles and
// circles all move by that corner, and the circle's radius is left unchanged.
TEST(LabelSheet, EveryKindOfItemMovesWithItsLabel)
{
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(5);
    bool given = false;
    const LabelRun run = sheet.run([&given](Page& label) {
        if (given)
            return false;
        given = true;
        label.addLine({1, 2}, {3, 4});
        label.addRect(QRectF(5, 6, 7, 8));
        label.addCircle({9, 10}, 1.5);
        return true;
    });
    ASSERT_EQ(run.model.pageCount(), 1);
    const QPointF corner(74.6, 38.1);
    const std::vector<PageItem>& items = run.model.pages[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<LineItem>(items[0]).fromMm, QPointF(1, 2) + corner);
    EXPECT_EQ(std::get<LineItem>(items[0]).toMm, QPointF(3, 4) + corner);
    EXPECT_EQ(std::get<RectItem>(items[1]).rectMm, QRectF(5, 6, 7, 8).translated(corner));
    EXPECT_EQ(std::get<CircleItem>(items[2]).centreMm, QPointF(9, 10) + corner);
    EXPECT_DOUBLE_EQ(std::get<CircleItem>(items[2]).radiusMm, 1.5);
}

// A skipped record is read but takes no slot, is not counted and gets no after-label call. Stop
// ends the run without reading further and is not reported as an abort. The before-label hook sees
// the label's items before placement and may change them, here by adding '!'.
TEST(LabelSheet, SkippedRecordsTakeNoSlotAndStopEndsTheRun)
{
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(2);
    int after = 0;
    sheet.setBeforeLabel([](Page& label) {
        // value(0) gives an empty string for a label with no text, so the comparisons below never
        // index past the list.
        const QString text = textsOn(label).value(0);
        if (text == QStringLiteral("deleted"))
            return LabelAction::Skip;
        if (text == QStringLiteral("end"))
            return LabelAction::Stop;
        // The hook may set the label's computed text before it prints.
        std::get<TextItem>(label.items[0]).text += QStringLiteral("!");
        return LabelAction::Print;
    });
    sheet.setAfterLabel([&after] { ++after; });
    Names source({"Ace", "deleted", "Bo", "deleted", "Cy", "end", "Never"});
    const LabelRun run = sheet.run(std::ref(source));

    EXPECT_EQ(source.asked, 6) << "nothing is read after a stop";
    EXPECT_EQ(run.records, 3);
    EXPECT_EQ(after, 3) << "the after-label hook runs only for printed labels";
    EXPECT_FALSE(run.aborted);
    EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));
    ASSERT_EQ(run.model.pageCount(), 1);
    EXPECT_EQ(textsOn(run.model.pages[0]), (QStringList{"Ace!", "Bo!", "Cy!"}));
    ASSERT_EQ(run.placed.size(), 3u);
    EXPECT_EQ(run.placed[0].slot, (LabelSlot{1, 2}));
    EXPECT_EQ(run.placed[1].slot, (LabelSlot{1, 3}));
    EXPECT_EQ(run.placed[2].slot, (LabelSlot{2, 1}));
}

// The between-labels hook ran eight times, yet only seven records were read, so an abort set from
// it takes effect before the next record is asked for. The abort flag does not carry over into the
// next run.
TEST(LabelSheet, AbortAfterTheSeventhLabelStopsBeforeTheEighth)
{
    LabelSheet sheet(LabelStockId::Avery5160);
    int printed = 0;
    int between = 0;
    sheet.setAfterLabel([&printed] { ++printed; });
    // Stands in for the window letting its input run: the secretary presses "Abort Printing"
    // while the seventh label is out.
    sheet.setBetweenLabels([&] {
        ++between;
        if (printed == 7)
            sheet.abort();
    });
    Names source(numbered(40));
    const LabelRun run = sheet.run(std::ref(source));

    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.endText(), QStringLiteral("Printing aborted"));
    EXPECT_EQ(run.records, 7);
    EXPECT_EQ(source.asked, 7) << "the eighth record is never read";
    EXPECT_EQ(between, 8);
    ASSERT_EQ(run.model.pageCount(), 1);
    EXPECT_EQ(textsOn(run.model.pages[0]), numbered(7));

    // The next run starts afresh.
    sheet.setBetweenLabels({});
    Names again(numbered(2));
    const LabelRun second = sheet.run(std::ref(again));
    EXPECT_FALSE(second.aborted);
    EXPECT_EQ(second.records, 2);
    EXPECT_EQ(second.endText(), QStringLiteral("All Done!"));
}

// A Stop returned while abortRequested() is true counts as an abort, unlike the plain Stop in the
// skip test. The hook asks for the abort once three labels have printed.
TEST(LabelSheet, AHookThatStopsOnTheAbortFlagReportsTheAbort)
{
    LabelSheet sheet(LabelStockId::Avery5160);
    int printed = 0;
    sheet.setBeforeLabel([&](Page&) {
        if (printed == 3)
            sheet.abort();
        return sheet.abortRequested() ? LabelAction::Stop : LabelAction::Print;
    });
    sheet.setAfterLabel([&printed] { ++printed; });
    Names source(numbered(10));
    const LabelRun run = sheet.run(std::ref(source));
    EXPECT_TRUE(run.aborted);
    EXPECT_EQ(run.records, 3);
    EXPECT_EQ(run.endText(), QStringLiteral("Printing aborted"));
}

// Even with a start button past the first slot, a source that gives nothing yields no pages at
// all.
TEST(LabelSheet, AnEmptySourcePrintsNothingAndIsDone)
{
    LabelSheet sheet(LabelStockId::Avery5163);
    sheet.setStartButton(7);
    Names source({});
    const LabelRun run = sheet.run(std::ref(source));
    EXPECT_EQ(run.model.pageCount(), 0);
    EXPECT_TRUE(run.placed.empty());
    EXPECT_EQ(run.records, 0);
    EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));
}

TEST(LabelSheet, EveryTextIsFittedInsideItsLabelOnEveryStock)
{
    // Five rows of text far too wide for any label, one for each way a text can be placed: from
    // its left end, from its right end, centred on a point, centred in a box wider than the
    // label, and one designed smaller than the smallest size a text is shrunk to.
    const QString wide = QString(200, QLatin1Char('W'));
    struct Row {
        const char* name;
        Qt::Alignment align;
        bool box;
        double points;
    } const rows[] = {
        {"left", Qt::AlignLeft, false, 10},
        {"right", Qt::AlignRight, false, 10},
        {"centred", Qt::AlignHCenter, false, 10},
        {"centred in a box", Qt::AlignHCenter, true, 10},
        {"designed small", Qt::AlignLeft, false, 5},
    };
    for (const LabelStock& stock : labelStocks()) {
        SCOPED_TRACE(nameOf(stock.id));
        // Positions are relative to the label. w lets the right-aligned row start 3 mm from the
        // right edge and lets the box rows reach 5 mm past each side.
        const double w = stock.labelMm.width();
        const double rowMm = 2.45;  // the 5267 labels are 12.7 mm high
        LabelSheet sheet(stock.id);
        // Start button 2 with two labels keeps both on page 0 for every stock, since even the slip
        // has three slots. That is why items are indexed as i * rows + r below.
        sheet.setStartButton(2);
        int given = 0;
        const LabelRun run = sheet.run([&](Page& label) {
            if (given++ == 2)
                return false;
            // The five rows step 2.45 mm from 0.5, so the last row starts at 0.5 + 4 x 2.45 = 10.3
            // mm.
            double y = 0.5;
            for (const Row& row : rows) {
                TextItem& text = label.addText({row.align == Qt::AlignRight ? w - 3 : row.box ? -5 : 3, y}, wide,
                                               QStringLiteral("Arial"), row.points);
                if (row.align == Qt::AlignHCenter)
                    text.posMm.rx() = row.box ? -5 : w / 3;
                text.align = row.align;
                text.widthMm = row.box ? w + 10 : 0;
                y += rowMm;
            }
            return true;
        });
        ASSERT_EQ(run.placed.size(), 2u);
        for (std::size_t i = 0; i < run.placed.size(); ++i) {
            const QRectF slot = stock.slotRectMm(run.placed[i].slot);
            const std::vector<PageItem>& items = run.model.pages[0].items;
            for (std::size_t r = 0; r < std::size(rows); ++r) {
                SCOPED_TRACE(rows[r].name);
                const TextItem& text = std::get<TextItem>(items[i * std::size(rows) + r]);
                EXPECT_TRUE(staysOnLabel(text, slot, stock.insetMm))
                    << "drawn at " << drawnRectMm(text).left() << ".." << drawnRectMm(text).right();
                // Each over-wide text ends at the smaller of its design size and
                // kLabelMinPointSize, and it keeps only a leading part of its string.
                EXPECT_EQ(text.pointSize, std::min(rows[r].points, kLabelMinPointSize));
                EXPECT_FALSE(text.text.isEmpty());
                EXPECT_TRUE(wide.startsWith(text.text));
            }
        }
    }
}

// Start button 26 leaves five 5160 slots, so Alpha to Echo land on page 0 and Foxtrot and Golf on
// page 1. Each name's PDF word must start at its slot corner plus the in-label offset, within
// kTolerance.
TEST(LabelSheet, PrintedLabelsLandInTheirSlotsOnPaper)
{
    // The test fails rather than skips when the poppler tools are absent.
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(26);
    const QPointF inLabel(3.97, 4.76);  // 15, 18 design pixels, where address labels start
    QStringList names = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};
    qsizetype next = 0;
    const LabelRun run = sheet.run([&](Page& label) {
        if (next >= names.size())
            return false;
        // The name line gets a 58.2 mm width inside the 66.7 mm label; the second line has no
        // width set.
        label.addText(inLabel, names.at(next++), QStringLiteral("Arial"), 9).widthMm = 58.2;
        label.addText(inLabel + QPointF(0, 4.5), QStringLiteral("second"), QStringLiteral("Arial"), 9);
        return true;
    });
    ASSERT_EQ(run.model.pageCount(), 2);

    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    ASSERT_TRUE(writePdf(run.model, path, QStringLiteral("Labels")));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("2"));
    const std::vector<PdfWord> words = pdfWords(path);
    const LabelStock& stock = sheet.stock();
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        const PlacedLabel& placed = run.placed[static_cast<std::size_t>(i)];
        const PdfWord* found = nullptr;
        // The last matching word wins; every name is distinct and differs from 'second', so one
        // match is expected.
        for (const PdfWord& w : words) {
            if (w.text == names.at(i))
                found = &w;
        }
        ASSERT_NE(found, nullptr);
        const QRectF slot = stock.slotRectMm(placed.slot);
        // Pages from the PDF words compare directly with PlacedLabel::page, which counts from 0.
        EXPECT_EQ(found->page, placed.page);
        EXPECT_NEAR(found->xMin, slot.x() + inLabel.x(), kTolerance);
        EXPECT_NEAR(found->yMin, slot.y() + inLabel.y(), kTolerance);
        EXPECT_TRUE(slot.contains(QPointF(found->xMax, found->yMax))) << "the line stays inside its label";
    }
}
