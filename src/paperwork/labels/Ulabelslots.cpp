/*
 * Builds the start-slot picker: one checkable push button per slot of a label stock, set in a grid
 * at the slot's row and column and added to an exclusive button group with its reading-order
 * number as id. setStock clears out the previous stock's buttons before making the new set and
 * presses button 1, so the group's checked id always gives the start button. startSlot turns that
 * number back into a row and column through the stock's geometry.
 */
#include "paperwork/labels/Ulabelslots.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Each button is drawn about the shape of its label, a pixel to the millimetre, so the view
// looks like the sheet in the secretary's hand; tiny labels still get a button a number fits on.
QSize buttonSize(const LabelStock& stock)
{
    // Rounded to whole pixels with a floor, e.g. 5160's 66.7 x 25.4 mm label gives 67 x 25, while
    // 5267's 44.4 x 12.7 mm gives 44 x 22 because its height is raised to the minimum.
    const int width = std::max(36, static_cast<int>(std::lround(stock.labelMm.width())));
    const int height = std::max(22, static_cast<int>(std::lround(stock.labelMm.height())));
    return {width, height};
}

}  // namespace

TLabelSlotPicker::TLabelSlotPicker(LabelStockId stock, QWidget* parent)
    : QWidget(parent), stock_(stock), grid_(new QGridLayout(this)), group_(new QButtonGroup(this))
{
    // Exclusive, so pressing one button releases the one that was down and the group's checked id
    // names a single slot.
    group_->setExclusive(true);
    grid_->setSpacing(2);
    setStock(stock);
}

void TLabelSlotPicker::setStock(LabelStockId stock)
{
    stock_ = stock;
    // Each old button leaves the group and the grid before it is deleted, so a stock change leaves
    // no buttons of the old layout behind.
    for (QAbstractButton* b : buttons_) {
        group_->removeButton(b);
        grid_->removeWidget(b);
        delete b;
    }
    buttons_.clear();

    const LabelStock& geometry = labelStock(stock);
    const QSize size = buttonSize(geometry);
    // Ids run from 1 to perSheet, e.g. 30 buttons in 10 rows of 3 for 5160.
    for (int k = 1; k <= geometry.perSheet(); ++k) {
        auto* b = new QPushButton(QString::number(k), this);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFixedSize(size);
        const LabelSlot slot = geometry.slotOfButton(k);
        // The grid counts from 0 while slots count from 1.
        grid_->addWidget(b, slot.row - 1, slot.column - 1);
        group_->addButton(b, k);
        buttons_.push_back(b);
    }
    buttons_.front()->setChecked(true);
}

int TLabelSlotPicker::startButton() const
{
    const int id = group_->checkedId();
    // checkedId gives -1 when no button is down; that case is reported as button 1.
    return id < 1 ? 1 : id;
}

LabelSlot TLabelSlotPicker::startSlot() const
{
    return labelStock(stock_).slotOfButton(startButton());
}

void TLabelSlotPicker::setStartButton(int button)
{
    // button() returns nullptr outside 1..buttonCount, which falls back to button 1.
    QAbstractButton* b = this->button(button);
    (b ? b : buttons_.front())->setChecked(true);
}

QAbstractButton* TLabelSlotPicker::button(int k) const
{
    if (k < 1 || k > buttonCount())
        return nullptr;
    return buttons_[static_cast<std::size_t>(k - 1)];
}
