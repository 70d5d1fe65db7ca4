#pragma once

// TLabelSlotPicker: the start-slot view of the label windows. One checkable button per slot
// of a label stock, numbered in reading order and laid out in the stock's rows and columns,
// so the secretary points at the first free label of a part-used sheet. Exactly one button
// is down; button 1 whenever the stock is (re)set.

#include "paperwork/labels/Ulabelstock.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;

class TLabelSlotPicker : public QWidget {
public:
    explicit TLabelSlotPicker(LabelStockId stock = LabelStockId::Avery5160, QWidget* parent = nullptr);

    // Replaces the buttons by those of another stock, with button 1 down.
    void setStock(LabelStockId stock);
    LabelStockId stock() const { return stock_; }

    // The button that is down, counted from 1 in reading order, and the slot it stands for.
    int startButton() const;
    LabelSlot startSlot() const;
    // Puts button k down; a number outside the stock puts button 1 down.
    void setStartButton(int button);

    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    // Button k, counted from 1; nullptr outside the stock.
    QAbstractButton* button(int k) const;
    QGridLayout* grid() const { return grid_; }

private:
    LabelStockId stock_;
    QGridLayout* grid_;
    QButtonGroup* group_;
    std::vector<QAbstractButton*> buttons_;
};
