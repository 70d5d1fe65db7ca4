#pragma once

// The arithmetic of the pocket calculator, without its window: a four-function machine that
// works left to right ("2+3*4=" is 20), as a desk calculator does.

#include <QChar>
#include <QString>

class Calculator {
public:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    // One key: '0'-'9', '.', '+', '-', '*', '/', '=', '%', 'C' (clear), 'E' (clear entry),
    // 'N' (change sign), 'B' (backspace). The window's symbols '×', '÷', '−' and '±' are
    // taken as well. False for any other key, which changes nothing.
    bool press(QChar key);

    void digit(int value);
    void point();
    void operation(Op op);
    void equals();
    // With + or - pending the entry becomes that percentage of the running total
    // ("200+10%" shows 20); otherwise the entry is divided by 100.
    void percent();
    void negate();
    void backspace();
    // Clears the number being typed (and an error), keeping the pending operation.
    void clearEntry();
    void clear();

    // What the display shows: the number as typed, a result, or "Error" after a division by
    // zero or an overflow, until C or CE.
    QString display() const;
    bool hasError() const { return error_; }
    // Nothing typed, nothing pending, no error: as after C.
    bool isClear() const;

private:
    double value() const;
    // Runs op on the running total and operand; false (and the error shown) when the result
    // is not a number the display can hold.
    bool apply(Op op, double operand);

    QString entry_ = QStringLiteral("0");
    bool typing_ = false;       // digits are appended to entry_
    bool awaitingOperand_ = false;  // an operator was the last key; a second one replaces it
    double total_ = 0;
    Op pending_ = Op::None;
    Op lastOp_ = Op::None;      // repeated "=" does the last operation again
    double lastOperand_ = 0;
    bool error_ = false;
};
