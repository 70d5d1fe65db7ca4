#pragma once

// TDateBox: a date box the secretary types into as she would on paper, or picks from a
// calendar.
//
// A date is typed month, day, year, with or without separators: 03/15/2022, 3/15/2022,
// 03152022, and with a two-digit year 3/15/22 or 031522 (a year up to twenty years ahead
// of today's is in this century, a later one in the last). "-" and "." separate as "/"
// does. An empty box is a blank date. Text that is no date (02/30/2027, 0315202) stays as
// typed, in red, until the box is left with Tab or Enter or the window saves: then the
// secretary is told, the text is kept and the focus goes back to the box (settle()).
//
// The calendar drops down from the button at the box's end, or with Alt+Down or F4, and
// opens at the box's date, or at today when the box is blank. Up and Down step the date a
// day (from today when blank).

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class Prompter;
class QCalendarWidget;

// What a typed text reads as.
struct TypedDate {
    enum class Kind { Blank, Date, NotADate };
    Kind kind = Kind::Blank;
    QDate date;             // for Kind::Date
    bool shortYear = false;  // the year was typed with two digits
};
TypedDate readTypedDate(const QString& text, const QDate& today);

class TDateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateBox(Prompter& prompter, QWidget* parent = nullptr);

    // The date the text reads as; invalid when the box is blank or holds no date. A date
    // typed with a two-digit year counts only once settled.
    QDate shownDate() const;
    // Shows a date as MM/DD/YYYY; an invalid date blanks the box.
    void setDate(const QDate& date);
    void clearDate() { setDate(QDate()); }
    // True when the box is blank or holds a date (a two-digit year is written out in full).
    // Otherwise tells the secretary, keeps the text, puts the focus in the box and is false.
    bool settle();

    void showCalendar();
    // The calendar while it is dropped down; nullptr otherwise.
    QCalendarWidget* calendar() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The date the box reads as changed (typing, the calendar, code); an invalid date is blank.
    void dateChanged(const QDate& date);

protected:
    // Called on every change of the text, before dateChanged: a bound box writes its field
    // here. False when the change was refused (the box then shows what it had again).
    virtual bool textTaken(const TypedDate&) { return true; }
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textToDate();

    Prompter& prompter_;
    QDate date_;  // what dateChanged last said
    QPointer<QCalendarWidget> calendar_;
};

// Settles every date box of a window in tab order; false at the first that holds no date
// (the secretary has been told and the focus is in it).
bool dateBoxesSettled(QWidget* window);
