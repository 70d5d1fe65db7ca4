#pragma once

// TOwnerForm: "Owner's Data Base", the window in which the owners are browsed and kept: a
// record at a time in bound boxes and all of them in a grid, in the order the Index menu
// chooses; Find, Add, Edit, Delete/UnDelete, Save and Cancel; packing away the deleted owners
// and emptying the table. Opened modally from the main window and released when closed.

#include "masters/Umasterform.h"

#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class KeyboardPrefs;
class OwnerBoxRules;
class TDbEdit;

class TOwnerForm : public TMasterForm {
public:
    // dm and prompter outlive the window. Opening (activate) takes the Last Name order and
    // reads the keyboard preferences.
    TOwnerForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    // The window's controls, for the tests that work them. Fields of box(): first, last, address, city,
    // state, zip, country, phone, email, notes. Menu commands: "Owner ID",
    // "Pack/Remove Deletes", ...
    QLineEdit* ownerIdBox() const { return ownerIdBox_; }
    QLineEdit* modifiedBox() const { return modifiedBox_; }
    bool autoCaps() const { return autoCaps_; }

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    // What the buttons and leaving the boxes do.
    void AddClick() override;
    void EditClick() override;
    void StateExit();
    void CountryExit();

private:
    void openTable() override;
    void prepare() override;
    std::string startOrder() const override { return "NAME"; }
    Order order(const std::string& tag) const override;
    void showFields(bool marked) override;
    QString findName() const override;
    bool seek(const QString& answer) override;
    QString notFoundText(const QString& answer) const override;
    void beforeSave() override;
    QString removeAllQuestion() const override;
    void removeAlongside() override;

    KeyboardPrefs* keys_ = nullptr;
    OwnerBoxRules* boxRules_ = nullptr;
    QLineEdit* ownerIdBox_ = nullptr;
    QLineEdit* modifiedBox_ = nullptr;
    bool autoCaps_ = true;
};
