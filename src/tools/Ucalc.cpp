/*
 * Wraps a Calculator in a modal dialog: a read-only display above a grid of buttons built from the
 * kKeys table. Every button click and every recognised key goes through press(), which hands one
 * key character to the calculator and then copies its display text into the line edit. The
 * calculator is the only holder of state, and the display is only ever a copy of it. Keys the
 * dialog does not map fall through to QDialog.
 */
#include "tools/Ucalc.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One button of the grid: its label, the character passed to Calculator::press, its grid cell and
// column span, and an optional tooltip.
struct Key {
    const char16_t* text;
    QChar key;  // what the button presses on the Calculator
    int row;
    int column;
    int columnSpan = 1;
    const char* tip = nullptr;
};

// Rows run 0 to 5 and columns 0 to 3, and "=" spans all four columns of the last row. Each key
// character is one that Calculator::press accepts, such as 'E' for CE or 'B' for backspace.
const Key kKeys[] = {
    {u"%", u'%', 0, 0, 1, "Percent"},
    {u"CE", u'E', 0, 1, 1, "Clear the number being typed (Delete)"},
    {u"C", u'C', 0, 2, 1, "Clear everything (Esc)"},
    {u"\u2190", u'B', 0, 3, 1, "Backspace"},
    {u"7", u'7', 1, 0},
    {u"8", u'8', 1, 1},
    {u"9", u'9', 1, 2},
    {u"\u00F7", u'/', 1, 3, 1, "Divide (/)"},
    {u"4", u'4', 2, 0},
    {u"5", u'5', 2, 1},
    {u"6", u'6', 2, 2},
    {u"\u00D7", u'*', 2, 3, 1, "Multiply (*)"},
    {u"1", u'1', 3, 0},
    {u"2", u'2', 3, 1},
    {u"3", u'3', 3, 2},
    {u"\u2212", u'-', 3, 3, 1, "Subtract (-)"},
    {u"\u00B1", u'N', 4, 0, 1, "Change sign (F9)"},
    {u"0", u'0', 4, 1},
    {u".", u'.', 4, 2},
    {u"+", u'+', 4, 3, 1, "Add (+)"},
    {u"=", u'=', 5, 0, 4, "Equals (Enter)"},
};

}  // namespace

TCalcForm::TCalcForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calculator"));
    setModal(true);

    display_ = new QLineEdit(QStringLiteral("0"));
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The window takes every key itself; a focused display would eat some of them.
    display_->setFocusPolicy(Qt::NoFocus);
    QFont big = display_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    display_->setFont(big);
    // The width fits a sign, a point and 15 digits, which is the calculator's kMaxDigits, plus a
    // margin.
    display_->setMinimumWidth(display_->fontMetrics().horizontalAdvance(QStringLiteral("-0.00000000000000")) + 16);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (const Key& k : kKeys) {
        auto* b = new QPushButton(QString::fromUtf16(k.text));
        // Buttons take no focus and are never auto-default, so key presses, Enter included, keep
        // reaching keyPressEvent instead of clicking a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(52, 36);
        if (k.tip)
            b->setToolTip(QString::fromLatin1(k.tip));
        const QChar key = k.key;
        // The key is captured by value, so each button sends its own character.
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(b, k.row, k.column, 1, k.columnSpan);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(display_);
    layout->addLayout(grid);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TCalcForm::display() const
{
    return display_->text();
}

// Searches every descendant button by its label, and the first match in findChildren order wins.
QPushButton* TCalcForm::button(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void TCalcForm::press(QChar key)
{
    calculator_.press(key);
    display_->setText(calculator_.display());
}

void TCalcForm::keyPressEvent(QKeyEvent* event)
{
    // The platform's Copy shortcut puts the calculator's display on the clipboard, "Error"
    // included, without pressing any key.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(calculator_.display());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        press(u'=');
        return;
    case Qt::Key_Backspace:
        press(u'B');
        return;
    case Qt::Key_Delete:
        press(u'E');
        return;
    case Qt::Key_F9:
        press(u'N');
        return;
    case Qt::Key_Escape:
        // Esc clears as on a desk calculator; a second Esc closes the window.
        if (calculator_.isClear())
            reject();
        else
            press(u'C');
        return;
    default:
        break;
    }
    // Only an event that types exactly one character gets this far. A ',' is read as '.', and 'x'
    // or 'X' as '*'. The letters C, E, N and B are not in the accepted set, so typing them does
    // not reach the calculator.
    const QString text = event->text();
    if (text.size() == 1) {
        QChar c = text.front();
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');  // the keypad's decimal key on some layouts
        else if (c == QLatin1Char('x') || c == QLatin1Char('X'))
            c = QLatin1Char('*');
        if (QStringLiteral("0123456789.+-*/=%").contains(c)) {
            press(c);
            return;
        }
    }
    // Every other key gets QDialog's usual handling.
    QDialog::keyPressEvent(event);
}
