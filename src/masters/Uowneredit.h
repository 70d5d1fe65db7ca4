#pragma once

// TOwnerEditForm: the small "Owner Information" window in which the entry window and the dog
// master add a new owner or change the owner the owners table is on. It is made once and
// kept for the whole run; it keeps its place in gendefs.ini.
//
// Use: setNewOwner(...) on every opening, then activate() and exec(). Accepted after Save: the
// owners table is on the saved owner and ownerId() names it. Rejected after Cancel (or closing
// the window): nothing was written, and for a new owner ownerId() is empty. For an existing
// owner the caller puts the owners table on that owner first.

#include "ui/Ukeyprefs.h"

#include <QDialog>
#include <QString>

#include <vector>

class Prompter;
class QLineEdit;
class QPushButton;
class OwnerBoxRules;
class TDataSource;
class TDbEdit;
class Tdmod;

class TOwnerEditForm : public QDialog {
public:
    // dm and prompter outlive the window.
    TOwnerEditForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TOwnerEditForm() override;

    // What the next opening is for: a new owner with the name as the user typed it ("Last" or
    // "Last, First"), or the owner the owners table is on (typedName unused).
    void setNewOwner(bool isNew, const QString& typedName = QString());
    bool isNewOwner() const { return newOwner_; }

    // Gets the window ready: reads the keyboard preferences, then starts a new owner with the
    // next owner ID or puts the current owner in edit. False when the owners table cannot be
    // opened or written (told through the Prompter), or when an existing owner is asked for and
    // the table is on no owner (a fault of the caller); the window is then not to be shown.
    bool activate();

    // The owner ID handed back: the saved owner's after Save; empty after Cancel of a new owner.
    QString ownerId() const { return ownerId_; }

    // The window's controls, for the tests that work them. Fields: first, last, address, city,
    // state, zip, country, phone, email.
    TDbEdit* box(const QString& field) const;
    QLineEdit* ownerIdBox() const { return ownerIdBox_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    const KeyboardSettings& keyboard() const { return keys_->prefs(); }
    bool autoCaps() const { return autoCaps_; }

    // What the buttons and leaving the boxes do.
    void SaveClick();
    void CancelClick();
    void StateExit();
    void CountryExit();

    // Cancel, by the button, Esc or closing the window.
    void reject() override;
    void done(int result) override;

private:
    void showOwnerId();

    Tdmod& dm_;
    Prompter& prompter_;
    TDataSource* source_;
    KeyboardPrefs* keys_ = nullptr;
    OwnerBoxRules* boxRules_ = nullptr;
    std::vector<TDbEdit*> boxes_;
    QLineEdit* ownerIdBox_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool newOwner_ = false;
    QString typedName_;
    QString ownerId_;
    bool autoCaps_ = false;
};
