#include "paperwork/labels/Ulabelsheet.h"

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
