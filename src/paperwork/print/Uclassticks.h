#pragma once

// TClassTicks: the class selection the gate sheets and the score sheet labels share. One tab per
// show day, a list of the day's classes with tick boxes, "Select All" (which turns into
// "De-Select All" while in force), "Select Opposite" and the count "Selected records = n".
// Ticks belong to one tab: changing the tab rebuilds the list and clears them, so a print
// always covers one day. The buttons and the count label are made here and placed by the
// window in its own top bar.

#include "data/Ulookups.h"
#include "paperwork/print/Udayclasses.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace dbf {
class TTzDbf;
}

// What a window printing the ticked classes says when none is ticked.
inline const QString kNoClassesSelectedText = QStringLiteral("No Classes have been selected");
// The option of the gate sheets' and the judge's book's windows.
inline const QString kStrikeAbsentCaption = QStringLiteral("Strike through absent teams");

class TClassTicks : public QWidget {
public:
    enum class Captions { Short, Long };  // "Day 1 - Sat  ..." or "Day 1 Saturday  ..."

    // The days and classes of the show-dates record rec.
    TClassTicks(const dbf::TTzDbf& showDates, int rec, Captions captions, QWidget* parent = nullptr);

    int day() const;  // 1 to 4
    void setDay(int day);
    const std::vector<ClassRun>& classes() const { return classes_; }
    // The ticked classes' keys, in list order.
    QStringList tickedKeys() const;
    int count() const { return count_; }
    bool selectAllInForce() const { return selectAll_; }
    void setTicked(int row, bool ticked);
    bool isTicked(int row) const;
    // Clears every tick and rebuilds the list of the current day.
    void reset();

    void SelectAllClick();
    void SelectOppositeClick();

    QTabBar* tabs() const { return tabs_; }
    QListWidget* list() const { return list_; }
    QPushButton* selectAllButton() const { return selectAllButton_; }
    QPushButton* selectOppositeButton() const { return oppositeButton_; }
    QLabel* countLabel() const { return countLabel_; }

private:
    void rebuild();
    void showCount();

    const dbf::TTzDbf& showDates_;
    int rec_;
    std::vector<ClassRun> classes_;
    int count_ = 0;
    bool selectAll_ = false;
    bool filling_ = false;
    QTabBar* tabs_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QPushButton* oppositeButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
};

// The "Breed Names" choice, Long or Short, in a row after the count of ticked classes, as the
// windows that print breeds show it.
struct BreedNamesRow {
    QHBoxLayout* row = nullptr;
    QRadioButton* longNames = nullptr;
    QRadioButton* shortNames = nullptr;
};
BreedNamesRow breedNamesRow(TClassTicks& ticks, bool longChosen, QWidget* parent);
