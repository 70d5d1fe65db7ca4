#pragma once

// TLabelSheetView: what a label window shows once its labels are counted: the records line,
// the sheets the run needs (the last sheet's labels told only when it is part-used), the stock
// to load, the window's column of buttons and, beside them, the start-slot picker. The window
// words its own records line and says what its buttons do; the rest is worded here.

#include "paperwork/labels/Ulabelstock.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TLabelSlotPicker;

class TLabelSheetView : public QWidget {
public:
    // How the sheets a run needs are told.
    enum class SheetsLine {
        Need,   // "You will need  2" beside "sheets of labels"
        Count,  // "2 sheets", in bold
    };

    // A button of the column, kept in *made (when given) and calling onClick (when set).
    struct Button {
        QString caption;
        QPushButton** made = nullptr;
        std::function<void()> onClick;
    };

    struct Shape {
        LabelStockId stock = LabelStockId::Avery5160;
        std::vector<Button> buttons;  // the column, top to bottom
        SheetsLine sheets = SheetsLine::Need;
        // "Avery Labels #  5160" and its layout; a window showing a sample label leaves them out.
        bool stockCaptions = true;
        bool insertLine = true;  // "Insert the labels in your printer "
        // A caption over the start-slot picker; none when empty.
        QString pickerCaption;
    };

    explicit TLabelSheetView(const Shape& shape, QWidget* parent = nullptr);

    // Puts a widget of the window's own (a sample label) under the view's texts, above the
    // buttons. The view takes it.
    void addBelowTexts(QWidget* widget);
    // Names another stock and lays out its slots in the picker, button 1 down.
    void setStock(LabelStockId stock);

    // Shows the window's records text and the sheets `records` labels take on the view's
    // stock. The picker is left as it is.
    void showCounts(const QString& recordsText, int records);
    // Shows text alone: the sheets, last-sheet and insert lines are hidden.
    void showNoCounts(const QString& text);

    // The column's buttons in the order of Shape::buttons, from 0; nullptr past the last.
    QPushButton* button(int index) const;
    TLabelSlotPicker* slotPicker() const { return picker_; }

    QString recordsText() const;
    // "You will need  2 sheets of labels" or "2 sheets"; empty while hidden.
    QString sheetsText() const;
    // Empty while the last-sheet line is hidden; otherwise its caption and count.
    QString lastSheetText() const;
    // Empty where the shape leaves the stock captions out.
    QString stockCaption() const;
    QString stockLayoutCaption() const;
    // The caption over the picker; empty when the shape has none.
    QString pickerCaption() const;

private:
    void nameStock();

    LabelStockId stock_;
    QLabel* pickerCaption_ = nullptr;
    QVBoxLayout* side_ = nullptr;
    int belowTexts_ = 0;  // where addBelowTexts puts the next widget in side_
    QLabel* records_ = nullptr;
    QLabel* sheets_ = nullptr;      // "You will need  2", or the whole "2 sheets"
    QLabel* sheetsWord_ = nullptr;  // "sheets of labels"; none with SheetsLine::Count
    QLabel* lastSheetCaption_ = nullptr;
    QLabel* lastSheetCount_ = nullptr;
    QLabel* stockCaption_ = nullptr;
    QLabel* stockLayout_ = nullptr;
    QLabel* insert_ = nullptr;
    std::vector<QPushButton*> buttons_;
    TLabelSlotPicker* picker_ = nullptr;
};
