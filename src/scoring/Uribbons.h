#pragma once

// Ribbon labels: a label for the back of each qualifying dog's ribbon in the class loaded in
// score input, placed dogs first (each division's best first), and with "two per placement" a
// second label for the placement ribbon right after a placed dog's first. The rows are gathered
// into the ribbon work table (vribbon2) and laid on Avery 5160 sheets.
//
// TRibbonForm is the window, "Placement and Qualifying Ribbon Labels": the choice of one or two
// labels per placement, then the label-sheet view with the counts, the start slot and Print.

#include "paperwork/labels/Ulabelsheet.h"
#include "paperwork/labels/Ulabelsheetview.h"

#include <QDialog>

#include <functional>

class Prompter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TLabelSlotPicker;
class Tdmod;
struct PrintRequest;

inline const QString kRibbonLabelsTitle = QStringLiteral("Placement and Qualifying Ribbon Labels");

// Appends to the ribbon work table (open, emptied by the caller) a row per qualifier among the
// result rows dm.Results shows, best first as the placings rank them (scoring::rankedRows);
// rows marked deleted are passed by. With twoPerPlacement a placed dog's row is appended twice
// in a row. The results table is left at the order and row it had. Returns the rows appended.
int buildRibbonRows(Tdmod& dm, bool twoPerPlacement, const QString& clubName);

// What one label shows, as the work table holds it (the date as MM/DD/YYYY).
struct RibbonLabelTexts {
    QString showDate, club, fullClass, reg, judge, score, place, callName, owner;
};
// The label laid out from its own top-left corner (66.7 x 25.4 mm).
void layRibbonLabel(Page& label, const RibbonLabelTexts& texts);

// Lays the rows of the ribbon work table, from its first, on the sheet (its start slot set by
// the caller).
LabelRun printRibbonLabels(Tdmod& dm, LabelSheet& sheet);

// For the command line: shows the class's result rows (opening the show's results table when
// needed, loading nothing), gathers the ribbon rows afresh and writes the labels from start
// button startButton as a PDF. An error text, or an empty text when the file was written.
QString writeRibbonLabelsPdf(Tdmod& dm, int day, const QString& classKey, bool twoPerPlacement, int startButton,
                             const QString& pdfPath);

class TRibbonForm : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;

    // dm (with a show open and dm.Results showing the loaded class) and prompter outlive the
    // window. The club name is read here; the window's place is kept in gendefs.ini.
    TRibbonForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    bool showingSheet() const;
    int rows() const { return rows_; }
    QString clubName() const { return club_; }

    QRadioButton* oneLabelButton() const { return one_; }
    QRadioButton* twoLabelsButton() const { return two_; }
    QPushButton* beginButton() const { return begin_; }
    QPushButton* closeButton() const { return close_; }
    TLabelSlotPicker* slotPicker() const { return sheet_->slotPicker(); }
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* cancelButton() const { return cancel_; }
    // "Your Database contains 31  Records"
    QString recordsText() const { return sheet_->recordsText(); }
    // "You will need  2 sheets of labels"
    QString sheetsText() const { return sheet_->sheetsText(); }
    // Empty while the last-sheet line is hidden.
    QString lastSheetText() const { return sheet_->lastSheetText(); }

    void BeginClick();
    void PrintClick();
    void PreviewClick();

private:
    QWidget* makeChoiceView();
    QWidget* makeSheetView();

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    QString club_;
    int rows_ = 0;
    QStackedWidget* views_ = nullptr;
    QRadioButton* one_ = nullptr;
    QRadioButton* two_ = nullptr;
    QPushButton* begin_ = nullptr;
    QPushButton* close_ = nullptr;
    TLabelSheetView* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
