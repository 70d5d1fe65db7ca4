#pragma once

// TCheckInForm, "Check-In at the Ring": the secretary picks a day and a class run and ticks
// each team of its list, in running order, present, absent or moved as the steward reports
// (P, A, M on the list or the buttons; Delete takes a mark off), each mark saved at once. The
// list prints, previews and saves through the list window. Modal; it reads the open show.

#include "scoring/Ucheckin.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class Prompter;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;
class Tdmod;

class TCheckInForm : public QDialog {
public:
    using Mark = checkin::Mark;
    // Shows a modal window (the list window); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    enum Column { TeamColumn, CallNameColumn, BreedColumn, OwnerColumn, DivisionColumn, MarkColumn };

    // dm (with a show open) and prompter outlive the window.
    TCheckInForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    QTabBar* dayTabs() const { return days_; }
    QComboBox* classBox() const { return classes_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* button(Mark mark) const;
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }
    QString statusText() const;
    int selectedDay() const;
    // The class key of the chosen class; empty when none is chosen.
    QString selectedClass() const;
    const std::vector<scoring::CheckInRow>& rows() const { return rows_; }

    void DayChange(int index);
    void ClassChange();
    // Marks the team on the current line and moves on to the next line.
    void MarkClick(Mark mark);
    void PrintListClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow(int row);
    void updateStatus();

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    std::vector<scoring::CheckInRow> rows_;
    QTabBar* days_ = nullptr;
    QComboBox* classes_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* present_ = nullptr;
    QPushButton* absent_ = nullptr;
    QPushButton* moved_ = nullptr;
    QPushButton* unmark_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* status_ = nullptr;
};
