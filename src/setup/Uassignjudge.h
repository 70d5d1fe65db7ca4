#pragma once

// TAssignJudgeForm: "Judge Assigments ", the window in which the open show's judges are given
// their days and class runs. The rules below keep the show's assignment table (one record per
// day, judge and class run; a judge with no runs yet is one placeholder record with a blank
// class) and read the runs offered from the show's definition; the window only wires them to
// its controls. Opened modally from the main window for the open show.

#include "data/Ulookups.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Prompter;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;
class Tdmod;

namespace dbf {
class TTzDbf;
}

namespace assignjudge {

inline const QString kNoneAssigned = QStringLiteral("None Assigned");
inline const QString kShowDateNotFound = QStringLiteral("show date not found");
// A judge's line: the name padded to this width, then the 5-character judge number.
inline constexpr int kNameWidth = 75;

using ::ClassRun;
using ::offeredRuns;

// --- The show's definition -----------------------------------------------------------------------
// Days of the show of that record, 1 to 4.
int showDays(const dbf::TTzDbf& showDates, int rec);
QDate showDay(const dbf::TTzDbf& showDates, int rec, int day);
// "Saturday   03/15/2008": the weekday padded to 9, two blanks, the date.
QString dayLabel(const QDate& date);

// --- Lines and keys ------------------------------------------------------------------------------
// "Last, First", each trimmed.
QString judgeName(const QString& last, const QString& first);
// The name padded to kNameWidth, then the judge number.
QString judgeLine(const QString& name, const QString& judgeNumber);
// The judge number a line carries (characters 76 to 80); empty for "None Assigned".
QString judgeNumberOfLine(const QString& line);
// Day digit and judge number: "100007".
QString assignmentKey(int day, const QString& judgeNumber);
// A judge number as the table stores it: zero-padded to 5.
QString paddedJudgeNumber(const QString& number);

// --- Reading the assignments -----------------------------------------------------------------
// These walk the assignment table in its judgekey order (which they leave set) and pass by the
// records marked deleted. A judge number missing from the judges table is left out.

// One line per judge of the day, in judge-number order; empty when none is assigned.
QStringList judgeLinesOfDay(dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day);
// The trimmed class names of a judge on a day, placeholders left out.
QStringList classesOfJudge(dbf::TTzDbf& assignments, int day, const QString& judgeNumber);

// Who else judges the runs of a day: by class key, the names of the judges other than
// exceptJudge who have the run (the table does not move).
QHash<QString, QStringList> runsJudgedByOthers(const dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day,
                                               const QString& exceptJudge);
// A check-list item: the run's description, and after it the other judges who have the run.
QString checkItemText(const ClassRun& run, const QStringList& otherJudges);

// The offered runs of each day of the show that no judge of the judges table has (the table
// does not move); days with none are left out.
struct UnjudgedDay {
    int day;
    QStringList descriptions;
};
std::vector<UnjudgedDay> unjudgedRuns(const dbf::TTzDbf& showDates, int showRec, const dbf::TTzDbf& assignments,
                                      const dbf::TTzDbf& judges);
// The warning about them; empty when every run has a judge.
QString unjudgedWarning(const std::vector<UnjudgedDay>& days);

// --- Writing the assignments -----------------------------------------------------------------
// Each posts through the table (flushed after every post) and packs through the engine; a
// table that refuses a write throws dbf::DbfError.

// A judge on a day with no class runs yet.
void addPlaceholder(dbf::TTzDbf& assignments, int showNumber, int day, const QString& judgeNumber);
// The judge's runs of the day become exactly these: the old records of the key go first (and
// are packed away), then one record per run in the order given, or a placeholder for none.
void saveClasses(dbf::TTzDbf& assignments, int showNumber, int day, const QString& judgeNumber,
                 const std::vector<ClassRun>& runs);
// Every record of the old judge's key gets the new judge number; the runs pass unchanged.
void replaceJudge(dbf::TTzDbf& assignments, int day, const QString& oldNumber, const QString& newNumber);
// Removes the judge from the day with every run of theirs.
void deleteJudge(dbf::TTzDbf& assignments, int day, const QString& judgeNumber);
// Removes every record of the show; records of other show numbers stay.
void deleteAllOfShow(dbf::TTzDbf& assignments, int showNumber);

}  // namespace assignjudge

class TAssignJudgeForm : public QDialog {
public:
    // dm and prompter outlive the window; a show is open in dm.
    TAssignJudgeForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TAssignJudgeForm() override;

    // Opens the show dates, the judges and the show's assignments and shows day 1. False (after
    // telling the user) when a table cannot be opened. A show missing from the show dates is
    // told and the window opens empty, to be closed.
    bool activate();

    // The window's controls, for the tests that work them.
    QPushButton* addButton() const { return add_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* classesButton() const { return classes_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* saveClassesButton() const { return saveClasses_; }
    QPushButton* cancelClassesButton() const { return cancelClasses_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* pickOkayButton() const { return pickOkay_; }
    QPushButton* pickCancelButton() const { return pickCancel_; }
    QComboBox* judgePicker() const { return picker_; }
    QWidget* pickerPanel() const { return pickerPanel_; }
    QTabBar* dayTabs() const { return dayTabs_; }
    QLabel* dayLabelBox() const { return dayLabel_; }
    QListWidget* judgeList() const { return judges_; }
    QListWidget* classList() const { return classList_; }
    QListWidget* checkList() const { return checkList_; }
    QGroupBox* classBox() const { return classBox_; }
    QLineEdit* showNumberBox() const { return showNumber_; }
    QLabel* combinedLabel() const { return combined_; }
    // A menu command by its caption; nullptr if none.
    QAction* command(const QString& caption) const;
    int selectedDay() const { return day_; }
    bool classesChanged() const { return changed_; }

    // What the buttons and menu commands do.
    void AddJudgeClick();
    void ReplaceJudgeClick();
    void PickOkayClick();
    void PickCancelClick();
    void AddChangeClassesClick();
    void SaveClassChangesClick();
    void CancelClassChangesClick();
    void SelectAllClassesClick();
    void DeleteJudgeClick();
    void DeleteAllJudgesClick();
    void DayChange(int index);

    // Closing, however it is done: classes ticked and not saved are asked about (Save, Discard
    // or Cancel, which keeps the window open), then the runs left without a judge are told once.
    void done(int result) override;

private:
    void fillJudgeList();
    void showJudgeClasses();
    void buildCheckList();
    void showClassList();
    void showPicker(bool replacing);
    // Ticks not yet saved are saved or dropped as the user answers; false when the ticking goes on.
    bool classesSettled();
    // The controls that choose another judge or day are held still while a judge is being picked
    // or the classes are being ticked; without a show definition nothing but closing is offered.
    void followMode();
    // The show is defined and no judge is being picked nor classes ticked.
    bool idle() const;
    QString highlightedJudge() const;
    // Runs a write; a refusal is told and the lists show the table as it is.
    bool write(const std::function<void()>& change);

    Tdmod& dm_;
    Prompter& prompter_;
    int showRec_ = 0;
    int day_ = 1;
    bool replacing_ = false;
    bool changed_ = false;
    bool filling_ = false;
    bool editingClasses_ = false;
    std::vector<assignjudge::ClassRun> offered_;
    std::vector<QAction*> commands_;

    QPushButton* add_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* classes_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    QLineEdit* showNumber_ = nullptr;
    QLabel* combined_ = nullptr;
    QTabBar* dayTabs_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QListWidget* judges_ = nullptr;
    QGroupBox* classBox_ = nullptr;
    QListWidget* classList_ = nullptr;
    QListWidget* checkList_ = nullptr;
    QPushButton* saveClasses_ = nullptr;
    QPushButton* cancelClasses_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QWidget* pickerPanel_ = nullptr;
    QComboBox* picker_ = nullptr;
    QPushButton* pickOkay_ = nullptr;
    QPushButton* pickCancel_ = nullptr;
};
