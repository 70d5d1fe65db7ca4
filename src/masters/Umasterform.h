#pragma once

// TMasterForm: what every master-table window does alike. One table browsed in a grid and by a
// record navigator; Find in the current order with the text last sought offered again; Add,
// Edit, Delete/UnDelete, Save and Cancel, enabled by whether the table is being changed; the
// DELETED mark; the Index menu's orders and the status panels; Pack, Remove All, and the
// question whether to save a change not yet saved however the window is closed. A concrete window lays out its fields
// and texts and fills the hooks below; it is opened modally and released when closed.

#include "ui/Ucaptions.h"
#include "ui/Urecordgrid.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class Prompter;
class QAction;
class QActionGroup;
class QBoxLayout;
class QLineEdit;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDataSource;
class TDbEdit;
class TDbNavigator;
class TTableModel;
class Tdmod;

namespace dbf {
class TTzDbf;
}

class TMasterForm : public QDialog {
public:
    ~TMasterForm() override;

    // Opening: the table opened when it is not, deleted records shown, the notifications
    // followed, the buttons for browsing. False (after telling the user) when the table
    // cannot be opened.
    bool activate();

    // The window's controls, for the tests that work them.
    QPushButton* findButton() const { return find_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* closeButton() const { return close_; }
    TDbNavigator* navigator() const { return navigator_; }
    QTableView* grid() const { return grid_; }
    TTableModel* gridModel() const { return model_; }
    // A box bound to a field (any case); nullptr when the window has none for it.
    TDbEdit* box(const QString& field) const;
    // A menu command by its caption; nullptr if none.
    QAction* command(const QString& caption) const;
    // Panel 1 is the record number, panel 2 the current order.
    QString statusText(int panel = 1) const;
    QString deletedText() const;

    // What the buttons and menu commands do.
    void FindClick();
    virtual void AddClick() = 0;
    virtual void EditClick() = 0;
    void DeleteClick();
    void SaveClick();
    void CancelClick();
    void OrderClick(const std::string& tag);
    void PackClick();
    void RemoveAllClick();

    // Closing, however it is done: a record changed and not saved is saved, dropped or kept open
    // as the user answers (see editSettled).
    void done(int result) override;

protected:
    // table, dm and prompter outlive the window; lastFind is the window kind's remembered
    // Find text. The record panel shows numbers recordDigits wide.
    TMasterForm(Tdmod& dm, dbf::TTzDbf& table, Prompter& prompter, QString& lastFind, int recordDigits,
                QWidget* parent);

    // Building, called by the concrete window's constructor, which places what it makes in
    // layout_. The row holds the navigator and these buttons in order, each wired to its
    // command; Close closes. A window may leave a button out (the breeds have no Edit).
    QBoxLayout* buttonRow(std::initializer_list<ButtonDesign> designs);
    void setGridModel(TTableModel* model);
    QMenu* addMenu(const QString& title);
    QAction* addCommand(QMenu* menu, const QString& caption, const std::function<void()>& handler);
    QAction* addOrder(QMenu* menu, const QString& item, const QString& hint, const std::string& tag);
    // The status bar, last in the window: the record panel, and the order panel when asked.
    void addStatusBar(bool withOrderPanel);

    // Add and Edit of a window whose records carry a number of their own (owners, judges): a
    // new record with the next number in numberField, or the current record changed; the focus
    // then goes to firstBox. Edit does nothing without a current record, which would start a
    // new record without a number.
    void addNumbered(const char* numberField, const std::function<QString()>& nextNumber, QWidget* firstBox);
    void editCurrent(QWidget* firstBox);

    // The boxes of a record marked deleted are red; the others as the style has them.
    void showMarkedLook(bool marked, std::initializer_list<QLineEdit*> others);

    bool editing() const;
    // Before the window closes: a record being changed whose values differ from those it had
    // when the change began asks "Save the changes to <recordName>?" (Save Discard Cancel).
    // Save goes through Save's rules; Discard cancels the change; an unchanged record is
    // cancelled without a word. True when nothing is left being changed, so the window may close.
    bool editSettled();
    // After a window's Add has put its own values into the new record: what the user changes
    // from here is what counts as a change.
    void takeAsUnchanged();
    // Shows the current record again: its number, the DELETED mark, the concrete fields.
    void showRecord();
    void followState();
    QChar ask(const QString& question, const QString& buttons);

    // Hooks. Opening the table; throws dbf::DbfError when it cannot be.
    virtual void openTable() = 0;
    // Once the table is open, before the window follows it: preferences read, and the like.
    virtual void prepare() {}
    // The Index menu's order the window opens in; a window with a single order sets it in
    // openTable.
    virtual std::string startOrder() const { return {}; }
    // The order a tag names as the window knows it: the tag to set (the window decides what an
    // unknown one falls back to) and the order panel's text for it.
    struct Order {
        std::string tag;
        QString panel;
    };
    virtual Order order(const std::string& tag) const { return {tag, {}}; }
    // Editing in the grid's cells keeps the grid and the browsing buttons live while the
    // record is being changed; otherwise they would post the half-made record.
    virtual bool editsInGrid() const { return false; }
    // The concrete fields shown for the current record, and whether it is marked deleted.
    virtual void showFields(bool /*marked*/) {}
    // What Find asks for, how it goes to the answer (false for a miss, leaving the table where
    // it was) and what it says after a miss.
    virtual QString findName() const = 0;
    virtual bool seek(const QString& answer) = 0;
    virtual QString notFoundText(const QString& answer) const = 0;
    // Before Save posts: a box not yet left has its rules applied.
    virtual void beforeSave() {}
    // Whether the record may be posted; a window that refuses has told the user why.
    virtual bool maySave() { return true; }
    // Remove All's first question, and what goes with the records once the user agreed; only a
    // window offering Remove All fills them.
    virtual QString removeAllQuestion() const { return {}; }
    virtual void removeAlongside() {}
    // The record being changed as the closing question names it: first and last name where
    // the table has them ("Ann Baker"). Blank names it "this record".
    virtual QString recordName() const;

    Tdmod& dm_;
    dbf::TTzDbf& table_;
    Prompter& prompter_;
    TDataSource* source_;
    QVBoxLayout* layout_;
    QLabel* deleted_;
    QPushButton* find_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    TRecordGrid* grid_ = nullptr;
    TTableModel* model_ = nullptr;
    std::vector<TDbEdit*> boxes_;  // the bound boxes, each named by its field

private:
    QString& lastFind_;
    const int recordDigits_;
    QMenuBar* menus_ = nullptr;
    std::vector<QAction*> commands_;
    QActionGroup* orders_ = nullptr;
    QLabel* recordPanel_ = nullptr;
    QLabel* orderPanel_ = nullptr;
    bool wasEditing_ = false;
    std::vector<std::string> unchanged_;  // the record's values when the change began
};
