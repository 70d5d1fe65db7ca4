#pragma once

// TShwGridForm1: the entries of the open show as a read-only grid, one row per entry in the
// current order and one column per chosen field. The window moves the data module's entry
// table itself, so the entry current when it closes stays current. While the window is active
// its data source is read-only and it follows the table's moves; it stops when deactivated.

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <functional>

class Prompter;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDataSource;
class TDbNavigator;
class TDualListDlg;
class TTableModel;
class Tdmod;
struct EntryOrder;

namespace shwgrid {

// What activation shows for the table's current tag (any case; "" for record order): the
// name after "Current Index = " (empty for the orders it has no name for), and whether Find
// is offered: for every order Find can search, that is all but the jump-height ones.
struct OrderShown {
    QString name;
    bool findable = true;
};
OrderShown activationOrder(const QString& tag);

// The fields offered as hidden: every field of the table, lower-cased, that is not displayed
// (compared without regard to case), in field order.
QStringList hiddenFields(const QStringList& tableFields, const QStringList& displayed);

}  // namespace shwgrid

class TShwGridForm1 : public QDialog {
public:
    // The show's entry table (dm.TzDbf1) must be open for as long as the window lives.
    TShwGridForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TShwGridForm1() override;

    // How the Field List Manager is run. The program runs it with exec(); tests put in a
    // runner that works its controls and returns the result.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    // Activation and deactivation; the window also does them itself when it becomes the active
    // window or another window of the program does. Each is a no-op when already done.
    void activate();
    void deactivate();
    bool isActivated() const { return active_; }

    // Controls, for the tests that work them.
    QTableView* grid() const { return grid_; }
    TTableModel* model() const { return model_; }
    TDataSource* source() const { return source_; }
    TDbNavigator* navigator() const { return navigator_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* patienceLabel() const { return patience_; }
    // Text of a status-bar panel (0 hints, 1 show, 2 record, 3 order).
    QString statusText(int panel) const;
    // A menu by title ("File", "Index", "View", "Help"); a command by caption, or with its
    // submenu in front ("Jump Heights Only/Descending"); nullptr when none.
    QMenu* menu(const QString& title) const;
    QAction* command(const QString& caption) const;
    // The fields of the grid's columns as the user sees them, left to right ("Untitled" for a
    // column without a field).
    QStringList columnFields() const;
    // The Field List Manager; nullptr until first used.
    TDualListDlg* fieldListDialog() const;

    // What the buttons and menu commands do.
    void FindClick();
    void IndexClick(const EntryOrder& order);
    void DeletesClick();
    void SelectFieldsClick();
    void ResetClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenus();
    void buildIndexMenu(QMenu* index);
    void setColumns(const QStringList& fields);
    void reloadRows();
    void followTable();
    void selectCurrentRow();
    void showRecordStatus();
    void checkOrder(const QString& tag);
    bool ownsWindow(const QWidget* window) const;

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    TDataSource* source_ = nullptr;
    TTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* patience_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* close_ = nullptr;
    QList<QLabel*> panels_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> commands_;
    QHash<QAction*, QString> orderOfItem_;  // Index item -> tag
    QString lastFind_;
    bool active_ = false;
    bool following_ = false;  // the grid is being set to the table's record
    int ownModals_ = 0;       // dialogs of this window up now
};
