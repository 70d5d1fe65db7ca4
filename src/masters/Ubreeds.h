#pragma once

// TBreedForm: "Breeds Database", the window in which the breed names offered in the breed
// drop-downs are kept, each with the short name some printouts use. All breeds are shown in a
// grid and changed in place; Find, Add, Delete/UnDelete, Save, Cancel and packing away the
// deleted breeds. Opened modally from the main window and released when closed.
//
// The breeds-entered listing counts the open show's entries per breed; it is shown in a
// TListForm made by newBreedsEnteredForm.

#include "comms/list/Ulisting.h"
#include "ui/Urecordgrid.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class Prompter;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class TDataSource;
class TDbNavigator;
class TListForm;
class TTableModel;
class Tdmod;

class TBreedForm : public QDialog {
public:
    // dm and prompter outlive the window.
    TBreedForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TBreedForm() override;

    // Opening: the breeds table opened when it is not, deleted breeds shown in red, the
    // notifications followed, Save and Cancel disabled. False (after telling the user) when
    // the breeds table cannot be opened.
    bool activate();

    QPushButton* findButton() const { return find_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* closeButton() const { return close_; }
    TDbNavigator* navigator() const { return navigator_; }
    QTableView* grid() const { return grid_; }
    TTableModel* gridModel() const { return model_; }
    // A menu command by its caption ("Add a Record", "Name Formats", ...); nullptr if none.
    QAction* command(const QString& caption) const;
    QString statusText() const;
    QString deletedText() const;

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    // What the buttons and menu commands do.
    void FindClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void SaveClick();
    void CancelClick();
    void PackClick();
    void NameFormatsClick();

    // Closing, however it is done: an unsaved change is dropped.
    void done(int result) override;

private:
    void buildMenus();
    void followState();
    void showRecord();
    void editCell(int column);

    Tdmod& dm_;
    Prompter& prompter_;
    TDataSource* source_;
    QLabel* deleted_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    TRecordGrid* grid_ = nullptr;
    TTableModel* model_ = nullptr;
    std::vector<QAction*> commands_;
    QLabel* recordPanel_ = nullptr;
};

// The breeds-entered listing of the open show: a heading, one line per breed with its number
// of entries (a variety in parentheses counts with its breed), the total and the number of
// deleted entries. The entry table's order and current record are as they were afterwards.
// With no show open it is the listing of an empty show.
Listing breedsEnteredListing(Tdmod& dm);

// The "Breeds Entered List" window over that listing: saved as plain text, printed by the
// line printer under the title "Breeds Entered". dm and prompter outlive the window.
std::unique_ptr<TListForm> newBreedsEnteredForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
