#pragma once

// TDogForm: "Dog Master Database", the window in which the dogs ever entered are kept, each
// under its registration number with its owner: a record at a time in bound boxes above a grid
// of all of them, in the order the Index menu chooses; Find, Add, Edit, Delete/UnDelete, Save
// and Cancel; the owner panel and Change Owner (an owner picked from the owners, or a new one
// added through the owner edit window); hiding the deleted dogs, packing them away and emptying
// the table. Opened modally from the main window and released when closed.
//
// A registration number stays with one dog: Save refuses a number that another dog record
// already holds, naming that dog and offering to go to it. However the window is closed, the
// dog table is left in registration-number order with deleted dogs shown, which the entry
// window's look-up relies on.

#include "masters/Udogrules.h"
#include "masters/Umasterform.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class KeyboardPrefs;
class QComboBox;
class QLineEdit;
class TDbDate;
class TDbPickList;
class TOwnerEditForm;

class TDogForm : public TMasterForm {
public:
    // dm and prompter outlive the window; so does ownerEdit, the owner edit window kept for the
    // whole run (nullptr: the window makes one of its own when a new owner is added). Opening
    // (activate) goes to the dog with registration number startReg when there is one.
    TDogForm(Tdmod& dm, Prompter& prompter, TOwnerEditForm* ownerEdit = nullptr, const QString& startReg = QString(),
             QWidget* parent = nullptr);
    ~TDogForm() override;

    // The window's controls, for the tests that work them. Fields of box(): reg, dog, callname,
    // owner2, titles_pre, titles_end, jmp_ht. Menu commands: "Registration #", "Hide Grid",
    // "Hide Deletes", "Pack/Remove Deletes", ...
    TDbPickList* breedBox() const { return breed_; }
    TDbDate* birthdateBox() const { return birthdate_; }
    QLineEdit* ownerIdBox() const { return ownerIdBox_; }
    QLineEdit* modifiedBox() const { return modifiedBox_; }
    QPushButton* gridButton() const { return gridButton_; }
    QPushButton* changeOwnerButton() const { return changeOwner_; }
    QComboBox* ownerPicker() const { return picker_; }
    bool ownerPickerOpen() const { return pickerOpen_; }
    // The owner panel: name, address, e-mail and phone lines, and the picker's note.
    QLabel* ownerLine(int line) const { return ownerLines_.at(static_cast<std::size_t>(line)); }
    QLabel* pickerNote() const { return pickerNote_; }

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    // What the buttons, menu commands and leaving the boxes do.
    void AddClick() override;
    void EditClick() override;
    void ChangeOwnerClick();
    void OwnerPickerExit();
    void RegExit();
    void GridClick();
    void DeletesClick();

    // Closing, however it is done: the dog table goes back to the order the entry window reads.
    void done(int result) override;

    // Runs the windows this one opens; exec unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openTable() override;
    void prepare() override;
    std::string startOrder() const override { return "REGNUM"; }
    Order order(const std::string& tag) const override;
    void showFields(bool marked) override;
    QString recordName() const override;
    QString findName() const override;
    bool seek(const QString& answer) override;
    QString notFoundText(const QString& answer) const override;
    bool maySave() override;
    QString removeAllQuestion() const override;

    void showGrid(bool show);
    void nameDeletesCommand();
    void fillOwnerPicker();
    void showOwner();
    void closeOwnerPicker();
    void giveOwner(const QString& ownerId);
    std::optional<QString> addOwner(const QString& typed);
    void leaveForEntryWindow();
    bool leavingFor(const QWidget* button) const;

    QString startReg_;
    TOwnerEditForm* ownerEdit_;
    KeyboardPrefs* keys_ = nullptr;
    bool autoCaps_ = true;
    TDbPickList* breed_ = nullptr;
    TDbDate* birthdate_ = nullptr;
    QLineEdit* ownerIdBox_ = nullptr;
    QLineEdit* modifiedBox_ = nullptr;
    QPushButton* gridButton_ = nullptr;
    QAction* gridCommand_ = nullptr;
    QAction* deletesCommand_ = nullptr;
    QPushButton* changeOwner_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLabel* pickerNote_ = nullptr;
    std::vector<QLabel*> ownerLines_;
    std::vector<picklists::OwnerItem> pickerItems_;
    bool pickerOpen_ = false;
    ModalRunner runModal_ = [](QDialog& dialog) { return dialog.exec(); };
};
