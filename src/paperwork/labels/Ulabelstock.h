#pragma once

// The label stocks the trial paperwork is printed on, with the geometry of each sheet and the
// arithmetic every label window shares: which slot a start button stands for, where a slot lies
// on the paper, and how many sheets a run of labels needs.
//
// Slots are counted from 1 in reading order (left to right, then down), and rows and columns
// from 1, because that is how the start buttons are numbered for the secretary.

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

enum class LabelStockId { Avery5160, Avery5163, Avery5267, Slip };

// How far text keeps from a die-cut label's left and right edges: such labels have rounded
// corners and printers place a sheet to a millimetre or so.
inline constexpr double kLabelInsetMm = 2.0;

struct LabelSlot {
    int row = 1;
    int column = 1;
    friend bool operator==(const LabelSlot&, const LabelSlot&) = default;
};

struct LabelStock {
    LabelStockId id = LabelStockId::Avery5160;
    QString number;                 // "5160"; empty for the confirmation slip sheet
    QSizeF pageMm{215.9, 279.4};    // portrait Letter
    QSizeF labelMm;
    QMarginsF marginsMm;            // left, top, right, bottom: the paper's edge to the labels
    double gapAcrossMm = 0.0;
    double gapDownMm = 0.0;
    int across = 1;
    int down = 1;
    // How far text keeps from the label's left and right edges: kLabelInsetMm on the Avery
    // stocks, none on the slip sheet, plain paper whose layout keeps its own distance.
    double insetMm = kLabelInsetMm;

    int perSheet() const { return across * down; }
    double pitchAcrossMm() const { return labelMm.width() + gapAcrossMm; }
    double pitchDownMm() const { return labelMm.height() + gapDownMm; }
    // The width from the first column's left edge to the last column's right edge.
    double blockWidthMm() const { return across * labelMm.width() + (across - 1) * gapAcrossMm; }

    // The slot a start button stands for; button numbers outside 1..perSheet give slot 1.
    LabelSlot slotOfButton(int button) const;
    int buttonOf(LabelSlot slot) const;
    // A start row or column outside the sheet is taken as 1, each on its own.
    LabelSlot clampStart(int row, int column) const;
    // The slot's label on the paper, in mm from the paper's top-left corner. Centred, the block
    // of labels is moved sideways so it sits in the middle of the paper whatever the stock's
    // own left and right margins say.
    QRectF slotRectMm(LabelSlot slot, bool centred = false) const;

    // "Avery Labels #  5160"; empty for the slip sheet, which no window names.
    QString caption() const;
    // "3 - Across -- 30 labels per page"
    QString layoutCaption() const;
};

const LabelStock& labelStock(LabelStockId id);
// The stocks in the order they are offered.
const std::vector<LabelStock>& labelStocks();

// The counting a label window shows before printing. The windows set these texts in captions
// of their own with slightly different spacing, so the pieces are kept apart.
struct SheetCounts {
    int records = 0;
    int sheets = 0;           // records ÷ per sheet, rounded up
    int lastSheetLabels = 0;  // the labels of a part-used last sheet; 0 when it is full

    // Told whenever the last sheet is part used, a single sheet too: the secretary may load a
    // sheet already started. Nothing to tell when it is exactly full or nothing prints.
    bool showLastSheet() const { return lastSheetLabels > 0; }
    // "You will need  " + sheets
    QString needText() const;
    // "sheet of labels", or "sheets of labels" for more than one sheet
    QString sheetsWord() const;
    // "The last sheet will use"
    static QString lastSheetCaption();
    // "1 label", "7 labels"
    QString lastSheetCount() const;
};

SheetCounts countSheets(int records, int perSheet);
