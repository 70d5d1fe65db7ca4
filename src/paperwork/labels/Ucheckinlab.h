#pragma once

// TCheckinLabForm: "Check-In Envelope Labels", one label per owner of the open show listing
// the owner's dogs with their team numbers. The labels are gathered when the window is first
// activated (asking first when an entry has no team number), then printed from the chosen
// slot of an address label sheet. Printing can be aborted between labels; it closes the window.

#include "paperwork/labels/Ulabelsheetview.h"
#include "paperwork/labels/Uteamlabels.h"

#include <QDialog>

#include <functional>
#include <vector>

class Prompter;
class QPushButton;
class TLabelSlotPicker;
class Tdmod;
struct PageModel;
struct PrintRequest;

class TCheckinLabForm : public QDialog {
public:
    // Sends a confirmed print job on its way; printModel unless a test puts in its own.
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    // Shows a modal window (the preview); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    // Called between labels while printing, with the labels printed so far, just before
    // pending input is handled; lets a test press "Abort Printing" at a chosen label.
    using BetweenLabels = std::function<void(int printed)>;

    // dm (with a show open) and prompter outlive the window.
    TCheckinLabForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Gathers the labels and shows the counts, once: the window's first activation calls it,
    // and later calls (a message box closing re-activates the window) do nothing.
    void activate();

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    void setBetweenLabels(BetweenLabels hook) { betweenLabels_ = std::move(hook); }

    // Empty before activation and when the user chose not to make labels.
    const std::vector<CheckInLabelRecord>& records() const { return records_; }
    bool printing() const { return running_ != nullptr; }

    // The window's controls, for the tests that work them.
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* abortButton() const { return abort_; }
    QPushButton* closeButton() const { return close_; }
    TLabelSlotPicker* slotPicker() const { return sheet_->slotPicker(); }
    QString recordsText() const { return sheet_->recordsText(); }
    // "You will need  2 sheets of labels"; empty while hidden.
    QString sheetsText() const { return sheet_->sheetsText(); }
    // Empty while the last-sheet line is hidden; otherwise its caption and count.
    QString lastSheetText() const { return sheet_->lastSheetText(); }

    // What the buttons do.
    void PrintClick();
    void PreviewClick();
    void AbortClick();

    // Escape and the window's close box abort a run instead of leaving it half done.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void showCounts();
    void showNoRecords();
    void endPrinting();

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    BetweenLabels betweenLabels_;
    bool activated_ = false;
    std::vector<CheckInLabelRecord> records_;
    LabelSheet* running_ = nullptr;  // the sheet being printed, while it is
    TLabelSheetView* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* close_ = nullptr;
};
