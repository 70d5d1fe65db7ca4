#pragma once

// TAddArmForm: "Add Armband Numbers", where the entries of the open show get their team numbers:
// typed into the grid, or given by Auto Assign in the chosen order; the window also keeps the
// team-number preferences (digits, start, increment).
//
// The grid edits the open show's entry table in place. A value typed into a cell is the pending
// edit: it is written and posted when the cell is left, and a Team # with anything but digits and
// blanks is refused there (told, the stored number kept, nothing posted). Every command of the
// window, and closing it however that is done, finishes the pending edit first, so the table is
// never left in edit.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class GenDefs;
class Prompter;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class TDataSource;
class TDbNavigator;
class TTableModel;
class Tdmod;

namespace addarm {

// The orders of the Index menu, in menu order.
struct TeamOrder {
    QString group;   // the jump-height submenu the item is in; empty for a plain item
    QString item;    // menu caption
    QString tag;     // index tag; empty for record order
    QString status;  // what panel 3 shows after "Current Index = "
};
const std::vector<TeamOrder>& teamOrders();

// The team-number preferences as this window reads them, with its own fallbacks (as inputted,
// 2 digits, 101, 1). The increment is kept to 1..10, the range the window offers.
struct TeamPrefs {
    QString mode;  // the Armbands value
    int digits = 2;
    QString start;
    int increment = 1;
};
TeamPrefs readTeamPrefs(const GenDefs& settings);
// "Current Team # Preferences = AFTER - 3 Digits - Inc. of: 1"; a mode of none of the three
// kinds names no mode.
QString preferencesLine(const TeamPrefs& prefs);
// The Team Numbers item for a number of digits: 3, 4 and 5 have their own, anything else shows
// as 3 digits.
int digitsItem(int digits);

// The columns of the grid, left to right: the field of each and its title.
struct GridColumn {
    const char* field;
    const char* title;
    bool editable;
};
inline constexpr GridColumn kColumns[] = {
    {"REG", "KSRV #", false},      {"FIRST", "First Name", false}, {"LAST", "Last Name", false},
    {"JMP_HT", "Jmp Ht", true},    {"BREED", "Breed", false},      {"SRTKEY", "SrtKey", true},
    {"USE_FOOD", "Using Food", true}, {"ARM", "Team #", true},
};
inline constexpr int kTeamColumn = 7;

// Where Enter goes from a column of the grid: one column right from those before Team #, and
// down the Team # column to the next entry.
enum class EnterMove { Right, Down };
EnterMove enterMove(int column);

// Whether choosing an order offers "Include Jump Ht in Team # ? ": a jump-height order with
// 5-digit team numbers.
bool offersJumpHeight(const QString& tag, int digits);

// What the secretary is told of a Team # typed with anything but digits and blanks.
QString teamNumberRefused(const QString& typed);

// The grid and its rows (Uaddarm.cpp).
class TeamGrid;
class TeamGridModel;

}  // namespace addarm

class TAddArmForm : public QDialog {
public:
    // The show's entry table (dm.TzDbf1) must be open for as long as the window lives; prompter
    // outlives the window.
    TAddArmForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TAddArmForm() override;

    // The opening: the preferences read and shown, the record panel following the table,
    // deleted entries shown, the first entry, the show number, the Last Name order. False (after
    // telling the user) when the entries cannot be ordered.
    bool activate();

    // The sound of Enter at the end of the table; tests count it.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    // Controls, for the tests that work them.
    QTableView* grid() const;
    TTableModel* model() const;
    TDbNavigator* navigator() const { return navigator_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* autoAssignButton() const { return autoAssign_; }
    QGroupBox* jumpHeightChoice() const { return jumpHeight_; }
    QRadioButton* jumpHeightYes() const { return jumpYes_; }
    QRadioButton* jumpHeightNo() const { return jumpNo_; }
    QGroupBox* preferencePanel() const { return panel_; }
    QComboBox* digitsChoice() const { return digits_; }
    QLineEdit* startBox() const { return start_; }
    QSpinBox* incrementBox() const { return increment_; }
    QPushButton* okayButton() const { return okay_; }
    QPushButton* applyButton() const { return apply_; }
    QString preferencesLine() const;
    // Text of a status-bar panel (0 hints, 1 show, 2 record, 3 order).
    QString statusText(int panel) const;
    // A menu by title ("Index", "Tasks", or a jump-height submenu); a command by caption, or with
    // its submenu in front ("Jump Heights Only/Descending"). The deletes item is found by either
    // of its captions. nullptr when none.
    QMenu* menu(const QString& title) const;
    QAction* command(const QString& caption) const;

    // What the buttons and menu commands do.
    void FindClick();
    void AutoAssignClick();
    void ClearClick();
    void DeletesClick();
    void IndexClick(const addarm::TeamOrder& order);
    void PreferencesClick();
    void ApplyClick();
    void OkayClick();
    // Leaving the start box: padded by the chosen digits, or refused (told, and the box keeps
    // the focus). False when refused.
    bool StartExit();
    // Enter in the grid: the pending edit finished, then on to the next column or entry.
    void GridEnter();

    // Closing, however it is done: the pending edit is finished first, and a refused one keeps
    // the window open so the number can be typed again.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Finishes the pending edit of the grid; false when it was refused (nothing was posted).
    bool finishEditing();
    void buildMenus();
    void buildIndexMenu(QMenu* index);
    bool chooseOrder(const addarm::TeamOrder& order);
    void deactivate();
    void followTable();
    void selectCurrentRow(int column);
    void reloadRows();
    void showPreferences();
    void preferenceChanged();
    int chosenDigits() const;
    bool run(const std::function<void()>& command);

    Tdmod& dm_;
    Prompter& prompter_;
    std::function<void()> beep_;
    addarm::TeamPrefs prefs_;
    TDataSource* source_ = nullptr;
    addarm::TeamGridModel* model_ = nullptr;
    addarm::TeamGrid* grid_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    QLabel* prefsLine_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* autoAssign_ = nullptr;
    QGroupBox* jumpHeight_ = nullptr;
    QRadioButton* jumpYes_ = nullptr;
    QRadioButton* jumpNo_ = nullptr;
    QGroupBox* panel_ = nullptr;
    QComboBox* digits_ = nullptr;
    QLineEdit* start_ = nullptr;
    QSpinBox* increment_ = nullptr;
    QPushButton* okay_ = nullptr;
    QPushButton* apply_ = nullptr;
    QList<QLabel*> panels_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> commands_;
    QHash<QString, QAction*> orderItems_;  // tag -> Index item
    bool following_ = false;                // the grid is being set to the table's record
};
