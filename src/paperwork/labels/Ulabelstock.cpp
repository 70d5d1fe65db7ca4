/*
 * Holds the fixed table of label stocks and the arithmetic shared by the label windows. The table
 * is built once, on first use, as a function-local static, and labelStock finds an id in it,
 * falling back to the first stock for an unknown id. Slot numbers and rows and columns count from
 * 1 in reading order; countSheets turns a record count into whole sheets and the labels on a
 * part-used last sheet.
 */
#include "paperwork/labels/Ulabelstock.h"

namespace {

// Fills the stock field by field; pageMm keeps its Letter default.
LabelStock makeStock(LabelStockId id, const char* number, QSizeF label, QMarginsF margins, double gapAcross,
                     double gapDown, int across, int down, double inset)
{
    LabelStock stock;
    stock.id = id;
    stock.number = QString::fromLatin1(number);
    stock.labelMm = label;
    stock.marginsMm = margins;
    stock.gapAcrossMm = gapAcross;
    stock.gapDownMm = gapDown;
    stock.across = across;
    stock.down = down;
    stock.insetMm = inset;
    return stock;
}

}  // namespace

// The Avery figures are the ones the forms were laid out against, rounded to 0.1 mm; published
// templates differ among themselves by 1/32 inch, well inside what a printer holds anyway.
const std::vector<LabelStock>& labelStocks()
{
    // Each row's figures fill the Letter width and height, e.g. 5160 across: 4.8 + 3 x 66.7 + 2 x
    // 3.1 + 4.8 = 215.9 mm, and down: 12.7 + 10 x 25.4 + 12.7 = 279.4 mm.
    static const std::vector<LabelStock> stocks{
        makeStock(LabelStockId::Avery5160, "5160", {66.7, 25.4}, {4.8, 12.7, 4.8, 12.7}, 3.1, 0.0, 3, 10, kLabelInsetMm),
        makeStock(LabelStockId::Avery5163, "5163", {101.6, 50.8}, {4.0, 12.7, 4.0, 12.7}, 4.7, 0.0, 2, 5, kLabelInsetMm),
        makeStock(LabelStockId::Avery5267, "5267", {44.4, 12.7}, {7.1, 12.7, 7.2, 12.7}, 8.0, 0.0, 4, 20, kLabelInsetMm),
        makeStock(LabelStockId::Slip, "", {192.4, 87.6}, {10.2, 7.6, 13.3, 6.4}, 0.0, 1.3, 1, 3, 0.0),
    };
    return stocks;
}

const LabelStock& labelStock(LabelStockId id)
{
    for (const LabelStock& stock : labelStocks()) {
        if (stock.id == id)
            return stock;
    }
    // An id missing from the table gives the first stock, 5160.
    return labelStocks().front();
}

LabelSlot LabelStock::slotOfButton(int button) const
{
    if (button < 1 || button > perSheet())
        button = 1;
    // E.g. 5160 (3 across), button 8: (8 - 1) / 3 + 1 = row 3, (8 - 1) % 3 + 1 = column 2.
    return {(button - 1) / across + 1, (button - 1) % across + 1};
}

int LabelStock::buttonOf(LabelSlot slot) const
{
    // The inverse of slotOfButton, without a range check: row 3, column 2 on 5160 gives 2 x 3 + 2
    // = 8.
    return (slot.row - 1) * across + slot.column;
}

LabelSlot LabelStock::clampStart(int row, int column) const
{
    return {row >= 1 && row <= down ? row : 1, column >= 1 && column <= across ? column : 1};
}

QRectF LabelStock::slotRectMm(LabelSlot slot, bool centred) const
{
    // Only the horizontal position changes when centred; for 5160 the block is 206.3 mm wide, so
    // (215.9 - 206.3) / 2 = 4.8, the same as its own left margin.
    const double left = centred ? (pageMm.width() - blockWidthMm()) / 2 : marginsMm.left();
    // E.g. 5160 row 2, column 3, not centred: left 4.8 + 2 x 69.8 = 144.4 mm, top 12.7 + 25.4 =
    // 38.1 mm.
    return {QPointF(left + (slot.column - 1) * pitchAcrossMm(), marginsMm.top() + (slot.row - 1) * pitchDownMm()),
            labelMm};
}

QString LabelStock::caption() const
{
    return number.isEmpty() ? QString() : QStringLiteral("Avery Labels #  ") + number;
}

QString LabelStock::layoutCaption() const
{
    return QStringLiteral("%1 - Across -- %2 labels per page").arg(across).arg(perSheet());
}

SheetCounts countSheets(int records, int perSheet)
{
    SheetCounts counts;
    // Negative counts become 0 and a per-sheet value below 1 becomes 1, so the division below
    // cannot fail.
    counts.records = records < 0 ? 0 : records;
    if (perSheet < 1)
        perSheet = 1;
    // E.g. 31 records at 30 per sheet: (31 + 29) / 30 = 2 sheets and 31 % 30 = 1 label on the
    // last; 30 records give 1 sheet and 0, so no last-sheet line; 0 records give 0 sheets.
    counts.sheets = (counts.records + perSheet - 1) / perSheet;
    counts.lastSheetLabels = counts.records % perSheet;
    return counts;
}

QString SheetCounts::needText() const
{
    return QStringLiteral("You will need  ") + QString::number(sheets);
}

QString SheetCounts::sheetsWord() const
{
    // Only counts above 1 take the plural, so 0 sheets reads "sheet of labels".
    return sheets > 1 ? QStringLiteral("sheets of labels") : QStringLiteral("sheet of labels");
}

QString SheetCounts::lastSheetCaption()
{
    return QStringLiteral("The last sheet will use");
}

QString SheetCounts::lastSheetCount() const
{
    // Only exactly 1 takes the singular.
    return QString::number(lastSheetLabels) + (lastSheetLabels == 1 ? QStringLiteral(" label") : QStringLiteral(" labels"));
}
