#include "paperwork/labels/Ulabelsheet.h"

#include "paperwork/print/Urender.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The stretch across the label, from its left edge, that a text may take.
std::pair<double, double> roomOf(const TextItem& item, double labelWidthMm, double insetMm)
{
    const double inset = std::clamp(insetMm, 0.0, labelWidthMm / 2.0);
    const double left = inset;
    const double right = labelWidthMm - inset;
    const double x = item.posMm.x();
    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
    double from = x;
    double to = std::max(x, right);
    if (item.widthMm > 0) {
        from = std::max(x, left);
        to = std::min(x + item.widthMm, right);
    } else if (h & Qt::AlignRight) {
        from = std::min(x, left);
        to = x;
    } else if (h & Qt::AlignHCenter) {
        const double half = std::max(0.0, std::min(x - left, right - x));
        from = x - half;
        to = x + half;
    }
    // A text placed off the label has no room at all.
    from = std::clamp(from, 0.0, labelWidthMm);
    return {from, std::clamp(to, from, labelWidthMm)};
}

double widthAt(TextItem item, double pointSize, const QString& text)
{
    item.pointSize = pointSize;
    item.text = text;
    return measureText(item).width;
}

void fitText(TextItem& item, double labelWidthMm, double insetMm)
{
    const auto [from, to] = roomOf(item, labelWidthMm, insetMm);
    const double room = to - from;
    if (item.widthMm > 0) {
        // The box itself is cut to the room, so the renderer cuts there too.
        item.posMm.rx() = from;
        item.widthMm = room;
    }
    const TextMetricsMm designed = measureText(item);
    if (designed.width <= room)
        return;
    // The largest size in tenths of a point that fits, found by halving: a text grows with its
    // size, though not quite in proportion, as the font's advances are rounded.
    if (item.pointSize > kLabelMinPointSize) {
        int fits = static_cast<int>(std::lround(kLabelMinPointSize * 10.0));
        int tooBig = static_cast<int>(std::ceil(item.pointSize * 10.0));
        if (widthAt(item, fits / 10.0, item.text) <= room) {
            while (tooBig - fits > 1) {
                const int mid = fits + (tooBig - fits) / 2;
                if (widthAt(item, mid / 10.0, item.text) <= room)
                    fits = mid;
                else
                    tooBig = mid;
            }
        }
        item.pointSize = fits / 10.0;
    }
    item.text = fitPrefix(item.text, room,
                          [&item](const QString& text) { return widthAt(item, item.pointSize, text); });
    item.posMm.ry() += designed.ascent - measureText(item).ascent;
}

}  // namespace

void fitTextsToLabel(Page& label, double labelWidthMm, double insetMm)
{
    for (PageItem& item : label.items) {
        if (auto* text = std::get_if<TextItem>(&item))
            fitText(*text, labelWidthMm, insetMm);
    }
}

QString LabelRun::endText() const
{
    return aborted ? kPrintingAbortedText : kAllDoneText;
}

LabelSheet::LabelSheet(LabelStockId stock)
    : stock_(labelStock(stock))
{
}

void LabelSheet::setStart(int row, int column)
{
    start_ = stock_.clampStart(row, column);
}

void LabelSheet::setStartButton(int button)
{
    start_ = stock_.slotOfButton(button);
}

LabelRun LabelSheet::run(const RecordSource& source)
{
    LabelRun result;
    // Labels are placed by the stock's own geometry from the paper's corner, so the model
    // keeps no margins of its own.
    result.model.pageMm = stock_.pageMm;
    result.model.marginsMm = QMarginsF(0, 0, 0, 0);

    abortRequested_ = false;
    int slotIndex = stock_.buttonOf(start_) - 1;  // counted over the whole run, sheet after sheet
    for (;;) {
        if (between_)
            between_();
        if (abortRequested_)
            break;
        Page label;
        if (!source(label))
            break;
        const LabelAction action = before_ ? before_(label) : LabelAction::Print;
        if (action == LabelAction::Stop)
            break;
        if (action == LabelAction::Skip)
            continue;
        fitTextsToLabel(label, stock_.labelMm.width(), stock_.insetMm);
        for (int copy = 0; copy < copies_; ++copy)
            place(result, label, slotIndex++);
        ++result.records;
        if (after_)
            after_();
    }
    result.aborted = abortRequested_;
    return result;
}

void LabelSheet::place(LabelRun& run, const Page& label, int slotIndex) const
{
    const int sheet = slotIndex / stock_.perSheet();
    while (run.model.pageCount() <= sheet)
        run.model.addPage();
    const LabelSlot slot = stock_.slotOfButton(slotIndex % stock_.perSheet() + 1);
    const QPointF corner = stock_.slotRectMm(slot, centred_).topLeft();
    Page& page = run.model.pages[static_cast<std::size_t>(sheet)];
    for (const PageItem& item : label.items)
        page.items.push_back(movedBy(item, corner));
    run.placed.push_back({sheet, slot});
}
