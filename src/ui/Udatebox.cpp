/*
 * Reads typed text as a blank, a date or no date, then shows it in a line edit that has a calendar
 * button. readTypedDate does all the parsing. textToDate runs on every text change: it colours the
 * text, lets a subclass take the value through textTaken, and sends dateChanged only for a full
 * date or a blank. settle writes a two-digit year out in full, or tells the secretary and takes
 * the focus back. It runs on Enter and on Tab or Backtab out of the box. dateBoxesSettled runs
 * settle over all the boxes of a window.
 */
#include "ui/Udatebox.h"

#include "data/Uprompter.h"
#include "data/Utoday.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

namespace {

// The only form the box writes. settle compares the text against it to decide whether to rewrite.
const QString kFormat = QStringLiteral("MM/dd/yyyy");

int expandYear(int twoDigits, const QDate& today)
{
    // With today in 2024, 22 gives 2022 and 44 gives 2044 (not past 2024+20), but 45 gives 2045,
    // which is past the limit, so it becomes 1945.
    const int century = today.year() / 100 * 100;
    const int year = century + twoDigits;
    return year > today.year() + 20 ? year - 100 : year;
}

}  // namespace

TypedDate readTypedDate(const QString& text, const QDate& today)
{
    QString typed = text;
    // Blanks are dropped before matching, and empty text or text of separators alone, such as " /
    // / ", reads as Blank.
    typed.remove(QLatin1Char(' '));
    static const QRegularExpression onlySeparators(QStringLiteral("^[/.-]*$"));
    if (onlySeparators.match(typed).hasMatch())
        return {};

    QString month, day, year;
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    // The undivided form needs two-digit month and day, so it takes 6 or 8 digits only; "31522" is
    // no date.
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    for (const QRegularExpression* form : {&separated, &digits}) {
        const QRegularExpressionMatch m = form->match(typed);
        if (m.hasMatch()) {
            month = m.captured(1);
            day = m.captured(2);
            year = m.captured(3);
            break;
        }
    }
    TypedDate read;
    // Anything past the blank test that fails below is NotADate.
    read.kind = TypedDate::Kind::NotADate;
    if (year.isEmpty())
        return read;
    read.shortYear = year.size() == 2;
    const int y = read.shortYear ? expandYear(year.toInt(), today) : year.toInt();
    const QDate date(y, month.toInt(), day.toInt());
    // Rejects impossible days such as 02/30, and four-digit years below 1000, such as 0022.
    if (!date.isValid() || y < 1000)
        return read;
    read.kind = TypedDate::Kind::Date;
    read.date = date;
    return read;
}

TDateBox::TDateBox(Prompter& prompter, QWidget* parent)
    : QLineEdit(parent), prompter_(prompter)
{
    setMaxLength(10);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QIcon icon = QIcon::fromTheme(QStringLiteral("x-office-calendar"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ArrowDown);
    QAction* drop = addAction(icon, QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Calendar (Alt+Down)"));
    connect(drop, &QAction::triggered, this, &TDateBox::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &TDateBox::textToDate);
}

QDate TDateBox::shownDate() const
{
    const TypedDate read = readTypedDate(text(), today());
    // A two-digit year date such as "3/15/22" gives an invalid date here until settle writes it as
    // 03/15/2022.
    return read.kind == TypedDate::Kind::Date && !read.shortYear ? read.date : QDate();
}

void TDateBox::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

void TDateBox::textToDate()
{
    const TypedDate read = readTypedDate(text(), today());
    QPalette p = palette();
    // Only NotADate turns red. Blank text and two-digit-year dates keep the palette's text colour.
    p.setColor(QPalette::Text, read.kind == TypedDate::Kind::NotADate ? QColor(Qt::red) : QApplication::palette(this).color(QPalette::Text));
    setPalette(p);
    // When the subclass refuses the value, neither date_ nor dateChanged moves.
    if (!textTaken(read))
        return;
    const QDate date = shownDate();
    // Half-typed text is no change: the date stays what it was until the text reads as one.
    if (date == date_ || (read.kind != TypedDate::Kind::Blank && !date.isValid()))
        return;
    // Example: "03/15/2" and "03/15/22" both end at the return, and typing the final "2" of
    // "03/15/2022" sends the date. Emptying the box sends an invalid date, but only if date_ was
    // valid.
    date_ = date;
    emit dateChanged(date);
}

bool TDateBox::settle()
{
    const TypedDate read = readTypedDate(text(), today());
    switch (read.kind) {
    case TypedDate::Kind::Blank:
        // Clearing only non-empty text avoids a needless textChanged. It also empties text made
        // only of separators.
        if (!text().isEmpty())
            clear();
        return true;
    case TypedDate::Kind::Date:
        // Rewriting "3/15/22" to "03/15/2022" fires textChanged again, and that is when
        // dateChanged carries the date.
        if (text() != read.date.toString(kFormat))
            setDate(read.date);
        return true;
    case TypedDate::Kind::NotADate:
        break;
    }
    prompter_.error(QStringLiteral("\"%1\" is not a date. Type the month, day and year as 03/15/2022 or 03152022.")
                        .arg(text().trimmed()));
    // The error message comes first, then the focus goes back so the secretary can correct the
    // text.
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TDateBox::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    auto* calendar = new QCalendarWidget(this);
    // A popup window that deletes itself on close. The QPointer in calendar_ then reads as
    // nullptr.
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    const TypedDate read = readTypedDate(text(), today());
    const QDate at = read.kind == TypedDate::Kind::Date ? read.date : today();
    calendar->setSelectedDate(at);
    calendar->setCurrentPage(at.year(), at.month());
    // Enter or a double click (activated) and a single click both take the date and close the
    // popup.
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
    });
    calendar->adjustSize();
    // Placed below the box. It flips above when it would pass the screen's bottom, and it is
    // clamped sideways; std::max keeps the range valid when the calendar is wider than the screen.
    QPoint at2 = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = calendar->sizeHint();
        if (at2.y() + size.height() > room.bottom())
            at2.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        at2.setX(std::clamp(at2.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    calendar->move(at2);
    calendar_ = calendar;
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

QCalendarWidget* TDateBox::calendar() const
{
    return calendar_;
}

QSize TDateBox::sizeHint() const
{
    // Room for "00/00/0000", the calendar button and the frame.
    const QSize base = QLineEdit::sizeHint();
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"));
    const int button = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 8;
    return {text + button + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4, base.height()};
}

void TDateBox::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is stripped so keypad arrows act like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down && mods == Qt::AltModifier) || (event->key() == Qt::Key_F4 && mods == Qt::NoModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    if (!isReadOnly() && mods == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        const QDate shown = readTypedDate(text(), today()).date;
        // Only a Date reading has a valid date, so blank or no-date text jumps to today. A
        // two-digit-year date steps from its full date and is written out in full.
        setDate(shown.isValid() ? shown.addDays(event->key() == Qt::Key_Up ? 1 : -1) : today());
        event->accept();
        return;
    }
    // Enter on unsettled text is consumed. Any other Enter reaches QLineEdit, so returnPressed and
    // dialog defaults still work.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !settle()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving by the keyboard settles the date; a click elsewhere (Cancel among them) does not,
    // and the window's Save settles what is left. Told once the focus has moved on.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QMetaObject::invokeMethod(this, [this] {
            // Not when the window has already put the focus back to tell about the box.
            if (isVisible() && !hasFocus())
                settle();
        }, Qt::QueuedConnection);
}

bool dateBoxesSettled(QWidget* window)
{
    QList<TDateBox*> boxes = window->findChildren<TDateBox*>();
    // In the order the secretary meets them.
    QList<TDateBox*> ordered;
    // Starts after the window and stops on wrapping back to it, or once every box is found, so the
    // walk always ends.
    for (QWidget* w = window->nextInFocusChain(); w && w != window && ordered.size() < boxes.size(); w = w->nextInFocusChain()) {
        if (auto* box = qobject_cast<TDateBox*>(w))
            ordered << box;
    }
    // Boxes outside the focus chain are settled last, in findChildren order.
    for (TDateBox* box : boxes) {
        if (!ordered.contains(box))
            ordered << box;
    }
    for (TDateBox* box : ordered) {
        // Hidden and read-only boxes are skipped, and the first failure stops the rest.
        if (box->isVisible() && !box->isReadOnly() && !box->settle())
            return false;
    }
    return true;
}
