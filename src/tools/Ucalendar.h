#pragma once

// TCalendarForm: the pop-up calendar of the Tools menu. It opens on today (the program's
// today, so tests can fix it), weeks starting on Sunday, with the chosen date written out
// in full under the month.

#include <QDialog>

class QCalendarWidget;
class QLabel;

class TCalendarForm : public QDialog {
public:
    explicit TCalendarForm(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    // "Saturday, March 15th, 2008" for the selected date.
    QString dateText() const;
    // Back to today's date and month, as the "Today" button does.
    void showToday();

private:
    void showSelected();

    QCalendarWidget* calendar_ = nullptr;
    QLabel* dateLabel_ = nullptr;
};
