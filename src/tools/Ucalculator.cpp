/*
 * Implements the Calculator as a small state machine. Digits and the point build entry_ as text,
 * while an operator folds the entry into total_ through the pending operation. "=" applies that
 * operation and remembers it, with its operand, for repeats. apply() is where all arithmetic
 * happens and the only place error_ is set; clear() is the only place it is reset. While error_ is
 * set, every key is ignored except C, and CE, which does a full clear.
 */
#include "tools/Ucalculator.h"

#include <cmath>

namespace {

// A double holds 15 significant decimal digits faithfully; more would show noise.
constexpr int kMaxDigits = 15;

// The 'g' format keeps 15 significant digits, so 0.1+0.2 shows "0.3" and not its binary noise, and
// large values switch to exponent form, such as "1e+20". The test v == 0 is also true for -0.0.
QString formatNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");  // never "-0"
    return QString::number(v, 'g', kMaxDigits);
}

// Only digits are counted, so a sign or a point does not use up the 15-digit limit.
int digitCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

}  // namespace

bool Calculator::press(QChar key)
{
    const char16_t k = key.unicode();
    if (k >= u'0' && k <= u'9') {
        digit(k - u'0');
        return true;
    }
    switch (k) {
    case u'.':
        point();
        break;
    case u'+':
        operation(Op::Add);
        break;
    case u'-':
    case u'\u2212':
        operation(Op::Subtract);
        break;
    case u'*':
    case u'\u00D7':
        operation(Op::Multiply);
        break;
    case u'/':
    case u'\u00F7':
        operation(Op::Divide);
        break;
    case u'=':
        equals();
        break;
    case u'%':
        percent();
        break;
    case u'C':
        clear();
        break;
    case u'E':
        clearEntry();
        break;
    case u'N':
    case u'\u00B1':
        negate();
        break;
    case u'B':
        backspace();
        break;
    default:
        return false;
    }
    return true;
}

// When typing_ is false the entry holds a result, so the first digit starts a new number. A lone
// "0" or "-0" is replaced, so pressing 0 then 7 gives "7", not "07". Digits past the fifteenth are
// dropped.
void Calculator::digit(int value)
{
    if (error_ || value < 0 || value > 9)
        return;
    if (!typing_) {
        entry_ = QStringLiteral("0");
        typing_ = true;
    }
    awaitingOperand_ = false;
    const QChar d(u'0' + value);
    if (entry_ == QLatin1String("0"))
        entry_ = d;
    else if (entry_ == QLatin1String("-0"))
        entry_ = QLatin1Char('-') + d;
    else if (digitCount(entry_) < kMaxDigits)
        entry_ += d;
}

// A point on a new number gives "0.", and a second point in the same number is ignored.
void Calculator::point()
{
    if (error_)
        return;
    if (!typing_) {
        entry_ = QStringLiteral("0");
        typing_ = true;
    }
    awaitingOperand_ = false;
    if (!entry_.contains(QLatin1Char('.')))
        entry_ += QLatin1Char('.');
}

// With nothing pending, the entry becomes the running total. Otherwise the entry is applied first,
// working left to right, so "2+3*" shows 5. Right after another operator (awaitingOperand_), the
// new operator only replaces the old one, so "2+*3=" gives 6. If apply fails, the pending
// operation is left as it was.
void Calculator::operation(Op op)
{
    if (error_ || op == Op::None)
        return;
    if (pending_ == Op::None)
        total_ = value();
    else if (!awaitingOperand_ && !apply(pending_, value()))
        return;
    pending_ = op;
    awaitingOperand_ = true;
    typing_ = false;
}

// The first "=" applies the pending operation and stores it with its operand. Each later "="
// applies it again to the shown value, so "2+3===" shows 5, then 8, then 11. With no operation
// ever given, "=" only ends typing.
void Calculator::equals()
{
    if (error_)
        return;
    if (pending_ != Op::None) {
        lastOp_ = pending_;
        lastOperand_ = value();
        pending_ = Op::None;
        if (!apply(lastOp_, lastOperand_))
            return;
    } else if (lastOp_ != Op::None) {
        total_ = value();
        if (!apply(lastOp_, lastOperand_))
            return;
    }
    typing_ = false;
    awaitingOperand_ = false;
}

// For example, "200+10%" takes 200*10/100 = 20. With * or / pending, "50*10%" gives 0.1, and then
// "=" shows 5.
void Calculator::percent()
{
    if (error_)
        return;
    const double v = value();
    const bool ofTotal = pending_ == Op::Add || pending_ == Op::Subtract;
    entry_ = formatNumber(ofTotal ? total_ * v / 100 : v / 100);
    typing_ = false;
    awaitingOperand_ = false;
}

// While typing, the sign is toggled in the text, so what was typed is kept, such as a trailing
// point. A lone "0" gets no sign.
void Calculator::negate()
{
    if (error_)
        return;
    if (typing_) {
        if (entry_.startsWith(QLatin1Char('-')))
            entry_.remove(0, 1);
        else if (entry_ != QLatin1String("0"))
            entry_.prepend(QLatin1Char('-'));
        return;
    }
    // A result changes sign and becomes the number to work with, as if it had been typed.
    entry_ = formatNumber(-value());
    // Clearing awaitingOperand_ makes the next operator or "=" use this value: "5+", then ±, then
    // "=" gives 5 + -5 = 0.
    awaitingOperand_ = false;
}

// Only a number being typed can be shortened, never a result. Removing the digit from "-7" leaves
// "-", which becomes "0", as does "-0".
void Calculator::backspace()
{
    if (error_ || !typing_)
        return;
    entry_.chop(1);
    if (entry_.isEmpty() || entry_ == QLatin1String("-") || entry_ == QLatin1String("-0"))
        entry_ = QStringLiteral("0");
}

// During an error, CE does a full clear. Otherwise typing_ is set, so the next digit replaces the
// "0" and the pending operation still applies.
void Calculator::clearEntry()
{
    if (error_) {
        clear();
        return;
    }
    entry_ = QStringLiteral("0");
    typing_ = true;
    awaitingOperand_ = false;
}

// Assigning a new Calculator resets every field to its default in one step.
void Calculator::clear()
{
    *this = Calculator();
}

QString Calculator::display() const
{
    return error_ ? QStringLiteral("Error") : entry_;
}

bool Calculator::isClear() const
{
    return !error_ && pending_ == Op::None && entry_ == QLatin1String("0");
}

double Calculator::value() const
{
    return entry_.toDouble();
}

// Works on total_ only. On success the result goes into both total_ and entry_. Division by zero,
// or an infinite or NaN result such as 1e300*1e300, sets error_ and leaves total_ and entry_
// unchanged.
bool Calculator::apply(Op op, double operand)
{
    double result = total_;
    switch (op) {
    case Op::Add:
        result += operand;
        break;
    case Op::Subtract:
        result -= operand;
        break;
    case Op::Multiply:
        result *= operand;
        break;
    case Op::Divide:
        if (operand == 0) {
            error_ = true;
            return false;
        }
        result /= operand;
        break;
    case Op::None:
        break;
    }
    if (!std::isfinite(result)) {
        error_ = true;
        return false;
    }
    total_ = result;
    entry_ = formatNumber(result);
    return true;
}
