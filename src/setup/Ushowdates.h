#pragma once

// TShowDatesForm: the definition of a show — number, days, the date of each day and the runs
// of each class offered per day. In new-show mode a definition is inserted and, when saved,
// the show's folders and entry table are made and the show opened; in maintenance mode the
// stored definitions are browsed and edited.

#include <QDate>
#include <QDialog>

#include <array>

class Prompter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDbDate;
class TDbNavigator;
class TDbSpin;
class Tdmod;

namespace dbf {
class TTzDbf;
}

namespace showdates {

// The next show number: one more than the highest so far (deleted definitions count), 1 for
// the first show.
int nextShowNumber(const dbf::TTzDbf& showDates);

// Dates that follow from changing one: a new Day 1 date moves every later day of the show to
// the days after it; a new Day 2 date moves days 3 and 4; a new Day 3 date moves day 4.
void carryForward(std::array<QDate, 4>& dates, int numDays, int changedDay);

// The first day (1-based) of the show whose date is blank; 0 when every day has one.
int firstBlankDay(const std::array<QDate, 4>& dates, int numDays);

// Whether a show has judge assignments (records of its number, not marked deleted) that a change
// of its days could leave stale. Read from the open assignment table when it is that show's, else
// from the show's file, which is left as it was; a file that cannot be read counts as having some.
bool hasJudgeAssignments(Tdmod& dm, int showNumber);

// Whether the judges table holds a judge (a record not marked deleted).
bool anyJudge(const dbf::TTzDbf& judges);

// The classes of a day panel: class code and caption, in the order they are shown.
struct RunsBox {
    const char* code;
    const char* caption;
};
inline constexpr std::array<RunsBox, 9> kRunsBoxes = {{{"L1", "Level 1"}, {"L2", "Level 2"}, {"L3", "Level 3"},
                                                      {"J1", "Novice"}, {"J2", "Intermediate"}, {"J3", "Senior"},
                                                      {"JP", "Pre-JR"}, {"LP", "Puppy"}, {"LV", "Veteran"}}};

}  // namespace showdates

class TShowDatesForm : public QDialog {
public:
    enum class Mode { NewShow, Maintenance };

    // dm's show dates must be open.
    TShowDatesForm(Tdmod& dm, Prompter& prompter, Mode mode, QWidget* parent = nullptr);
    ~TShowDatesForm() override;

    // Gets the window ready to be shown; false when there is nothing to show (maintenance mode
    // with no definitions, after telling the user).
    bool activate();

    // The window's controls, for the tests that work them.
    TDbSpin* daysBox() const { return days_; }
    TDbDate* dateBox(int day) const { return dates_[static_cast<std::size_t>(day - 1)]; }
    TDbSpin* runsBox(int day, const QString& classCode) const;
    QGroupBox* dayPanel(int day) const { return panels_[static_cast<std::size_t>(day - 1)]; }
    QPushButton* specifyButton() const { return specify_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* closeButton() const { return close_; }
    TDbNavigator* navigator() const { return navigator_; }
    QString showNumberText() const;
    QString statusText(int panel) const;
    bool modified() const { return modified_; }
    bool classesVisited() const { return classesVisited_; }

    // What the buttons and the focus leaving the boxes do.
    void SpecifyClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DaysExit();
    void RunsExit();
    void Day1DateExit();
    void DateChanged(int day);
    // Asked before the navigator leaves the record: false keeps it where it is.
    bool LeavingRecord();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutDayPanels();
    // Back to browsing: the navigator and Edit offered, Save and Cancel not.
    void showBrowseButtons();
    void followState();
    void showStatus();
    std::array<QDate, 4> shownDates() const;
    void setDate(int day, const QDate& date);
    // Whether a judge has been entered, so a new show's next step can be its assignments.
    bool judgesEntered();

    Tdmod& dm_;
    Prompter& prompter_;
    Mode mode_;
    TDataSource* source_;
    QLineEdit* number_ = nullptr;
    TDbSpin* days_ = nullptr;
    std::array<QGroupBox*, 4> panels_{};
    std::array<TDbDate*, 4> dates_{};
    std::array<std::array<TDbSpin*, 9>, 4> runs_{};
    QPushButton* specify_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    QLabel* recordPanel_ = nullptr;
    QLabel* orderPanel_ = nullptr;
    bool modified_ = false;
    bool classesVisited_ = false;
    bool carrying_ = false;
    int shownDays_ = 0;
};
