#pragma once

// The label sheet: fills label after label from a record source into the slots of a label
// stock, from a chosen start slot on, and lays the result out as a page model for the preview,
// the printer or a PDF. It stands in for the table pack's label printer, so every label window
// (score sheets, team numbers, check-in envelopes, ribbons, addresses, confirmation slips)
// prints through this one loop.
//
// No text is ever drawn outside its label: the sheet fits every label's texts across the
// label before placing it (fitTextsToLabel), so each label window lays out its design sizes
// and the sheet looks after long names.
//
// A window shapes a run through hooks: the record source fills a label, the before-label hook
// may change it and answers print, skip or stop, the after-label hook tidies up, and the
// between-labels hook is where the window lets pending input run so that its "Abort Printing"
// button can be pressed while a long sheet is being laid out.

#include "paperwork/labels/Ulabelstock.h"
#include "paperwork/print/Upagemodel.h"

#include <QString>

#include <functional>
#include <vector>

// A label text too wide for its room is made smaller, down to this size (or its own size when
// that is smaller still); below it a text would no longer be read at arm's length, so what
// still does not fit is cut at its end.
inline constexpr double kLabelMinPointSize = 6.0;

// Fits every text of a label laid out from its own top-left corner across a label
// labelWidthMm wide. A text's room is its box cut to the label less insetMm on both sides;
// a text without a box has the room from its position to the inset edge its alignment runs
// towards (centred: the same on both sides). A text wider than its room is set smaller, its
// baseline kept, and cut only at kLabelMinPointSize. Texts that fit are left as laid out.
void fitTextsToLabel(Page& label, double labelWidthMm, double insetMm);

enum class LabelAction { Print, Skip, Stop };

struct PlacedLabel {
    int page = 0;  // counted from 0
    LabelSlot slot;
};

struct LabelRun {
    PageModel model;                  // no pages when no label was placed
    std::vector<PlacedLabel> placed;  // every slot used, in the order used
    int records = 0;                  // records printed (each takes `copies` slots)
    bool aborted = false;

    // What the window tells the secretary when the run ends.
    QString endText() const;
};

inline const QString kPrintingAbortedText = QStringLiteral("Printing aborted");
inline const QString kAllDoneText = QStringLiteral("All Done!");

class LabelSheet {
public:
    // Fills the label (laid out from the label's own top-left corner) from the next record;
    // false when the source has no record left.
    using RecordSource = std::function<bool(Page& label)>;
    // Called with the filled label before it takes a slot; may change the label. The label's
    // texts are fitted to it afterwards.
    using BeforeLabel = std::function<LabelAction(Page& label)>;
    using AfterLabel = std::function<void()>;
    using BetweenLabels = std::function<void()>;

    explicit LabelSheet(LabelStockId stock = LabelStockId::Avery5160);

    const LabelStock& stock() const { return stock_; }
    // Rows and columns outside the stock are taken as 1, each on its own.
    void setStart(int row, int column);
    void setStartButton(int button);
    LabelSlot start() const { return start_; }
    void setCentred(bool centred) { centred_ = centred; }
    // Fewer than one copy is taken as one.
    void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
    int copies() const { return copies_; }

    void setBeforeLabel(BeforeLabel hook) { before_ = std::move(hook); }
    void setAfterLabel(AfterLabel hook) { after_ = std::move(hook); }
    void setBetweenLabels(BetweenLabels hook) { between_ = std::move(hook); }

    // Safe to call from the between-labels hook or from anything it lets run; the run stops
    // before the next record. Each run starts with the flag cleared.
    void abort() { abortRequested_ = true; }
    bool abortRequested() const { return abortRequested_; }

    LabelRun run(const RecordSource& source);

private:
    void place(LabelRun& run, const Page& label, int slotIndex) const;

    LabelStock stock_;
    LabelSlot start_;
    bool centred_ = false;
    int copies_ = 1;
    BeforeLabel before_;
    AfterLabel after_;
    BetweenLabels between_;
    bool abortRequested_ = false;
};
