#pragma once

// Address labels: one per exhibitor of the open show (TMainLabelsForm), one per active name of
// the mailing list (TMailLabForm), and the secretary's return address as many times as asked
// (TReturnAddrForm1). The records and layouts are plain functions shared with the command
// line; the windows print through the label sheet and offer its preview (which saves PDF).

#include "data/Usettings.h"
#include "paperwork/labels/Ulabelsheet.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class Prompter;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLabelSheetView;
class TLabelSlotPicker;
class Tdmod;
struct PrintRequest;

namespace dbf {
class TTzDbf;
}

struct AddressLabel {
    QString name;      // "First Last"
    QString address;
    QString cityLine;  // "City, ST   zip"; empty when city, state and zip all are
    QString country;   // empty for the club's own (addressCountry)
    friend bool operator==(const AddressLabel&, const AddressLabel&) = default;
};

// --- Entry address labels --------------------------------------------------------------------------

// One label per exhibitor of the open show: the entries not marked deleted in name order, a
// label for each run of consecutive entries of one "First Last"; the address is the owner's
// (by owner_id), blank when the owners table has no such owner. The entries and owners keep
// their order and record. Throws dbf::DbfError for a table that cannot be opened.
std::vector<AddressLabel> entryAddressLabels(Tdmod& dm);
void layEntryAddressLabel(Page& label, const AddressLabel& record);
LabelRun printEntryAddressLabels(const std::vector<AddressLabel>& records, int startButton, LabelSheet& sheet);
// "Your Database contains  12  unique Records"
QString uniqueRecordsText(int records);

// --- Mailing labels ----------------------------------------------------------------------------------

enum class MailingLabelMode { AllActive, SnailMailOnly };

// One label per record of the mailing list in name order that is neither marked deleted nor
// stored (and, snail mail only, has no e-mail address). The list keeps its order and record.
std::vector<AddressLabel> mailingLabels(dbf::TTzDbf& mail, MailingLabelMode mode);
void layMailingLabel(Page& label, const AddressLabel& record);
// The block of labels is centred across the sheet.
LabelRun printMailingLabels(const std::vector<AddressLabel>& records, int startButton, LabelSheet& sheet);
// "You have  7  records to print"
QString mailingRecordsText(int records);

// --- Return address labels ---------------------------------------------------------------------------

struct ReturnLabelSize {
    LabelStockId stock = LabelStockId::Avery5267;
    int count = 80;  // what "How many Labels?" starts at: a sheet
    int maxRows = 20;
    int maxColumns = 4;
};
// Avery5267 for the 80-per-page size, Avery5160 for the 30-per-page one.
ReturnLabelSize returnLabelSize(LabelStockId stock);

struct ReturnAddress {
    QString name;
    QString address;
    QString cityLine;  // City + ", " + State + 4 blanks + Zip, each right-trimmed
};
ReturnAddress returnAddress(const GenDefs& settings);
void layReturnLabel(Page& label, const ReturnAddress& address, LabelStockId stock);
// count copies of the label from row and column (taken as 1 when 0 or beyond the sheet).
LabelRun printReturnLabels(const ReturnAddress& address, LabelStockId stock, int count, int row, int column,
                           LabelSheet& sheet);

// A number typed into one of the window's boxes: blank or not a whole number reads 0.
int labelBoxNumber(const QString& text);
inline const QString kMaxRowsExceeded = QStringLiteral("Max Rows exceeded - Try again");
inline const QString kMaxColumnsExceeded = QStringLiteral("Max Columns exceeded - Try again");
// The message for a start row or column past the size's limit; empty when it is within it.
QString startRowProblem(int row, const ReturnLabelSize& size);
QString startColumnProblem(int column, const ReturnLabelSize& size);

// --- Documents for the command line ------------------------------------------------------------------

// Each writes its labels as a PDF; an error text, or empty when the file was written. A run
// with no label writes no file and says so.
QString writeEntryAddressLabelsPdf(Tdmod& dm, int startButton, const QString& pdfPath);
QString writeMailingLabelsPdf(Tdmod& dm, MailingLabelMode mode, int startButton, const QString& pdfPath);
QString writeReturnLabelsPdf(Tdmod& dm, LabelStockId stock, int count, int row, int column, const QString& pdfPath);

inline const QString kEntryLabelsCaption = QStringLiteral("Address Mailing Labels");
inline const QString kMailingLabelsCaption = QStringLiteral("Mailing Labels");
inline const QString kReturnLabelsCaption = QStringLiteral("Return Address Labels");
inline const QString kNoLabelsText = QStringLiteral("There are no labels to print");

// --- The windows ------------------------------------------------------------------------------------

// What the address-label windows share: the sheet view with its counts and start slot, Print
// (print dialog first), Preview and Cancel.
class TAddressLabelsForm : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    const std::vector<AddressLabel>& records() const { return records_; }
    TLabelSheetView* sheetView() const { return sheet_; }
    TLabelSlotPicker* slotPicker() const;
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* cancelButton() const { return cancel_; }

    void PrintClick();
    void PreviewClick();

protected:
    // dm and prompter outlive the window.
    TAddressLabelsForm(Tdmod& dm, Prompter& prompter, const QString& caption, QWidget* parent);
    // Called by the concrete window once it has its records.
    void showRecords(std::vector<AddressLabel> records, const QString& recordsText);
    virtual LabelRun layOut(LabelSheet& sheet) const = 0;
    // Texts above the sheet view.
    void addNote(const QString& text);

    Tdmod& dm_;
    Prompter& prompter_;

private:
    PrintSink printSink_;
    ModalRunner runModal_;
    std::vector<AddressLabel> records_;
    TLabelSheetView* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// TMainLabelsForm: "Address Mailing Labels", one label per exhibitor of the open show.
class TMainLabelsForm : public TAddressLabelsForm {
public:
    // Counts the exhibitors at once; throws dbf::DbfError when a table cannot be opened.
    TMainLabelsForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

private:
    LabelRun layOut(LabelSheet& sheet) const override;
};

// TMailLabForm: "Mailing Labels" of the mailing list, all active names or snail mail only.
class TMailLabForm : public TAddressLabelsForm {
public:
    // The mailing list is opened when it is not; throws dbf::DbfError when it cannot be.
    TMailLabForm(Tdmod& dm, Prompter& prompter, MailingLabelMode mode, QWidget* parent = nullptr);
    MailingLabelMode mode() const { return mode_; }

private:
    LabelRun layOut(LabelSheet& sheet) const override;
    MailingLabelMode mode_;
};

// TReturnAddrForm1: "Return Address Labels" with the secretary's name and address from the
// settings, on either size of label, as many as asked from the row and column typed.
class TReturnAddrForm1 : public QDialog {
public:
    using PrintSink = TAddressLabelsForm::PrintSink;
    using ModalRunner = TAddressLabelsForm::ModalRunner;

    // dm and prompter outlive the window. Opens on the 80-per-page size.
    TReturnAddrForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    const ReturnAddress& address() const { return address_; }
    const ReturnLabelSize& size() const { return size_; }
    QRadioButton* smallSizeButton() const { return small_; }
    QRadioButton* largeSizeButton() const { return large_; }
    QLineEdit* countBox() const { return count_; }
    QLineEdit* rowBox() const { return row_; }
    QLineEdit* columnBox() const { return column_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* closeButton() const { return close_; }
    QString maxRowsText() const;
    QString maxColumnsText() const;
    QString stockText() const;
    // What a label will hold, as the sample shows it.
    QStringList sampleLines() const;

    // Choosing a size, and leaving the boxes.
    void SizeClick(LabelStockId stock);
    void CountExit();
    void RowExit();
    void ColumnExit();
    void PrintClick();
    void PreviewClick();

private:
    LabelRun layOut() const;

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    ReturnAddress address_;
    ReturnLabelSize size_;
    int labelsWanted_ = 80;
    int startRow_ = 1;
    int startColumn_ = 1;
    bool checking_ = false;
    QList<QLabel*> sample_;
    QRadioButton* small_ = nullptr;
    QRadioButton* large_ = nullptr;
    QLabel* stock_ = nullptr;
    QLabel* maxRows_ = nullptr;
    QLabel* maxColumns_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* row_ = nullptr;
    QLineEdit* column_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* close_ = nullptr;
};
