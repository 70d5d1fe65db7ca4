#pragma once

// TOwnerForm: "Owner's Data Base", the window in which the owners are browsed and kept: a
// record at a time in bound boxes and all of them in a grid, in the order the Index menu
// chooses; Find, Add, Edit, Delete/UnDelete, Save and Cancel; packing away the deleted owners
// and emptying the table. Opened modally from the main window and released when closed.

#include "ui/Urecordgrid.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class Prompter;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class KeyboardPrefs;
class OwnerBoxRules;
class TDataSource;
class TDbEdit;
class TDbNavigator;
class TTableModel;
class Tdmod;

class TOwnerForm : public QDialog {
public:
    // dm and prompter outlive the window.
    TOwnerForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TOwnerForm() override;

    // Opening: the owners table opened when it is not, deleted owners shown, the Last Name
    // order, the notifications followed, the buttons for browsing. False (after telling the
    // user) when the owners table cannot be opened.
    bool activate();

    // The window's controls, for the tests that work them. Fields: first, last, address, city,
    // state, zip, country, phone, email, notes.
    TDbEdit* box(const QString& field) const;
    QLineEdit* ownerIdBox() const { return ownerIdBox_; }
    QLineEdit* modifiedBox() const { return modifiedBox_; }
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
    // A menu command by its caption ("Owner ID", "Pack/Remove Deletes", ...); nullptr if none.
    QAction* command(const QString& caption) const;
    QString statusText(int panel) const;
    QString deletedText() const;
    bool autoCaps() const { return autoCaps_; }

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    // What the buttons, menu commands and leaving the boxes do.
    void FindClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void SaveClick();
    void CancelClick();
    void OrderClick(const std::string& tag);
    void PackClick();
    void RemoveAllClick();
    void StateExit();
    void CountryExit();

    // Closing, however it is done.
    void done(int result) override;

private:
    void buildMenus(QWidget* host);
    void followState();
    void showRecord();
    void showDeletedLook();
    QChar ask(const QString& question, const QString& buttons);

    Tdmod& dm_;
    Prompter& prompter_;
    TDataSource* source_;
    KeyboardPrefs* keys_ = nullptr;
    OwnerBoxRules* boxRules_ = nullptr;
    std::vector<TDbEdit*> boxes_;
    QLineEdit* ownerIdBox_ = nullptr;
    QLineEdit* modifiedBox_ = nullptr;
    QLabel* deleted_ = nullptr;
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
    std::vector<QAction*> commands_;
    QLabel* recordPanel_ = nullptr;
    QLabel* orderPanel_ = nullptr;
    bool autoCaps_ = true;
};
