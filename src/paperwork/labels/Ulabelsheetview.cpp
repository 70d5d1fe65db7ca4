/*
 * Lays out the shared body of the label windows: a side column of count lines, optional stock
 * captions, any extra widgets and the caller's buttons, beside a TLabelSlotPicker for the chosen
 * stock. The Shape decides the form of the sheets line, whether stock captions and an insert line
 * exist, and which buttons are made; members for parts not made stay null. showCounts fills and
 * shows the lines from a record count, and showNoCounts hides all but the records line.
 */
#include "paperwork/labels/Ulabelsheetview.h"

#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/labels/Uteamlabels.h"
#include "ui/Ucaptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout* lineOf(QLabel* left, QLabel* right)
{
    auto* line = new QHBoxLayout;
    line->addWidget(left);
    line->addWidget(right);
    line->addStretch();
    return line;
}

}  // namespace

TLabelSheetView::TLabelSheetView(const Shape& shape, QWidget* parent) : QWidget(parent), stock_(shape.stock)
{
    side_ = new QVBoxLayout;
    records_ = boldLabel(QString(), this);
    side_->addWidget(records_);
    // The Need form splits the line into a count and a separate word; otherwise one bold label
    // carries the whole text from labelSheetsText.
    if (shape.sheets == SheetsLine::Need) {
        sheets_ = new QLabel(this);
        sheetsWord_ = new QLabel(this);
        side_->addLayout(lineOf(sheets_, sheetsWord_));
    } else {
        sheets_ = boldLabel(QString(), this);
        side_->addWidget(sheets_);
    }
    lastSheetCaption_ = new QLabel(SheetCounts::lastSheetCaption(), this);
    lastSheetCount_ = new QLabel(this);
    side_->addLayout(lineOf(lastSheetCaption_, lastSheetCount_));

    if (shape.insertLine)
        insert_ = new QLabel(QStringLiteral("Insert the labels in your printer "), this);
    // The insert line goes with the stock it speaks of; with no stock named it closes the counts.
    if (insert_ && !shape.stockCaptions)
        side_->addWidget(insert_);
    side_->addSpacing(12);
    if (shape.stockCaptions) {
        stockCaption_ = boldLabel(QString(), this);
        stockLayout_ = new QLabel(this);
        side_->addWidget(stockCaption_);
        side_->addWidget(stockLayout_);
        if (insert_)
            side_->addWidget(insert_);
    }
    // Index just before the stretch: addBelowTexts inserts there, so extra widgets sit under the
    // texts and above the buttons.
    belowTexts_ = side_->count();
    side_->addStretch();

    for (const Button& design : shape.buttons) {
        auto* b = new QPushButton(design.caption, this);
        // Stops a focused button from becoming the dialog's default button.
        b->setAutoDefault(false);
        side_->addWidget(b);
        buttons_.push_back(b);
        // The window gets its buttons back through made, such as &print_, and so can reach buttons
        // it never constructs.
        if (design.made)
            *design.made = b;
        if (design.onClick)
            connect(b, &QPushButton::clicked, this, design.onClick);
    }
    picker_ = new TLabelSlotPicker(stock_, this);
    auto* pickerColumn = new QVBoxLayout;
    if (!shape.pickerCaption.isEmpty()) {
        pickerCaption_ = new QLabel(shape.pickerCaption, this);
        pickerColumn->addWidget(pickerCaption_);
    }
    pickerColumn->addWidget(picker_);
    pickerColumn->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side_);
    layout->addLayout(pickerColumn);
    nameStock();
}

QString TLabelSheetView::pickerCaption() const
{
    return pickerCaption_ ? pickerCaption_->text() : QString();
}

void TLabelSheetView::addBelowTexts(QWidget* widget)
{
    side_->insertWidget(belowTexts_++, widget);
}

void TLabelSheetView::setStock(LabelStockId stock)
{
    // Only the picker and captions follow; the counts keep the old stock's sheet figures until
    // showCounts runs again and reads stock_.
    stock_ = stock;
    picker_->setStock(stock);
    nameStock();
}

void TLabelSheetView::nameStock()
{
    if (!stockCaption_)
        return;
    const LabelStock& stock = labelStock(stock_);
    stockCaption_->setText(stock.caption());
    stockLayout_->setText(stock.layoutCaption());
}

void TLabelSheetView::showCounts(const QString& recordsText, int records)
{
    const SheetCounts counts = countSheets(records, labelStock(stock_).perSheet());
    records_->setText(recordsText);
    if (sheetsWord_) {
        sheets_->setText(counts.needText());
        sheetsWord_->setText(counts.sheetsWord());
        sheetsWord_->show();
    } else {
        sheets_->setText(labelSheetsText(counts));
    }
    // Shown explicitly because showNoCounts may have hidden these lines earlier.
    sheets_->show();
    if (insert_)
        insert_->show();
    lastSheetCount_->setText(counts.lastSheetCount());
    lastSheetCaption_->setVisible(counts.showLastSheet());
    lastSheetCount_->setVisible(counts.showLastSheet());
}

void TLabelSheetView::showNoCounts(const QString& text)
{
    records_->setText(text);
    // sheetsWord_ and insert_ are null when the Shape left them out.
    for (QLabel* line : {sheets_, sheetsWord_, lastSheetCaption_, lastSheetCount_, insert_}) {
        if (line)
            line->hide();
    }
}

QPushButton* TLabelSheetView::button(int index) const
{
    // An index past the end, such as 4 on a four-button view, gives nullptr.
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

QString TLabelSheetView::recordsText() const
{
    return records_->text();
}

QString TLabelSheetView::sheetsText() const
{
    // Hidden after showNoCounts, when the text left in the label no longer applies.
    if (sheets_->isHidden())
        return {};
    return sheetsWord_ ? sheets_->text() + QLatin1Char(' ') + sheetsWord_->text() : sheets_->text();
}

QString TLabelSheetView::lastSheetText() const
{
    if (lastSheetCount_->isHidden())
        return {};
    return lastSheetCaption_->text() + QLatin1Char(' ') + lastSheetCount_->text();
}

QString TLabelSheetView::stockCaption() const
{
    return stockCaption_ ? stockCaption_->text() : QString();
}

QString TLabelSheetView::stockLayoutCaption() const
{
    return stockLayout_ ? stockLayout_->text() : QString();
}
