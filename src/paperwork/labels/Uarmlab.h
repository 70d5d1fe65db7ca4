#pragma once

// TArmbandLabForm: "Armband Labels", the team number labels of the open show. The first view
// takes the options; Begin gathers the label records and turns to the start-slot view with
// the counts, from which the labels are printed (or previewed) onto the chosen stock. Made
// for each use and shown modally; printing closes it.

#include "paperwork/labels/Ulabelsheetview.h"
#include "paperwork/labels/Uteamlabels.h"

#include <QDialog>

#include <functional>
#include <vector>

class Prompter;
class QComboBox;
class QPushButton;
class QStackedWidget;
class TLabelSlotPicker;
class Tdmod;
struct PageModel;
struct PrintRequest;

class TArmbandLabForm : public QDialog {
public:
    // Sends a confirmed print job on its way; printModel unless a test puts in its own.
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    // Shows a modal window (the preview); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    // dm (with a show open) and prompter outlive the window.
    TArmbandLabForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    // The options as the boxes now show them (startButton from the slot view).
    LabelOptions options() const;
    const std::vector<TeamLabelRecord>& records() const { return records_; }
    bool showingSlots() const;

    // The window's controls, for the tests that work them.
    QComboBox* orderBox() const { return order_; }
    QComboBox* callNameBox() const { return callName_; }
    QComboBox* regBox() const { return reg_; }
    QComboBox* ownerBox() const { return owner_; }
    QComboBox* countBox() const { return count_; }
    QComboBox* sizeBox() const { return size_; }
    QPushButton* beginButton() const { return begin_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* slotsCancelButton() const { return slotsCancel_; }
    TLabelSlotPicker* slotPicker() const { return sheet_->slotPicker(); }
    QString recordsText() const { return sheet_->recordsText(); }
    QString sheetsText() const { return sheet_->sheetsText(); }
    // Empty while the last-sheet line is hidden; otherwise its caption and count.
    QString lastSheetText() const { return sheet_->lastSheetText(); }
    QString stockCaption() const { return sheet_->stockCaption(); }
    QString stockLayoutCaption() const { return sheet_->stockLayoutCaption(); }

    // What the buttons do.
    void BeginClick();
    void PrintClick();
    void PreviewClick();

private:
    QWidget* makeOptionsView();
    QWidget* makeSlotsView();
    LabelRun layOut(const LabelOptions& options) const;

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    std::vector<TeamLabelRecord> records_;
    QStackedWidget* views_ = nullptr;
    QComboBox* order_ = nullptr;
    QComboBox* callName_ = nullptr;
    QComboBox* reg_ = nullptr;
    QComboBox* owner_ = nullptr;
    QComboBox* count_ = nullptr;
    QComboBox* size_ = nullptr;
    QPushButton* begin_ = nullptr;
    QPushButton* cancel_ = nullptr;
    TLabelSheetView* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* slotsCancel_ = nullptr;
};
