#pragma once

// TCalcForm: the pocket calculator of the Tools menu, a modal dialog over a Calculator. It
// takes the keyboard as well as its buttons: digits, . and , + - * / = Enter % Backspace,
// Delete (CE), Esc (C; on a clear calculator it closes the window), F9 (±), Ctrl+C copies.

#include "tools/Ucalculator.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TCalcForm : public QDialog {
public:
    explicit TCalcForm(QWidget* parent = nullptr);

    QString display() const;
    // The button showing this text ("7", "×", "CE"); nullptr when there is none.
    QPushButton* button(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QChar key);

    Calculator calculator_;
    QLineEdit* display_ = nullptr;
};
