#pragma once

// TEntryPanel: the entry panel of the main window. It shows one entry of the open show (dog,
// owner, notes and flags, the class runs of each day) and runs the Add / Edit / Save / Cancel /
// Delete cycle, the owner and breed pick lists and the dog master look-ups around them. The
// rules themselves live in Uentryrules; this class only wires the controls to them.
//
// The main window owns the data source on the entry table and the tool-bar buttons; the panel
// asks for button focus through focusButtonRequested() and tells of saves and totals by signal.
// Modal windows (owner edit, help) run through the modal runner so tests can work them.

#include "entry/Uentryrules.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class Prompter;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class TDateBox;
class QDialog;
class QLabel;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDataSource;
class TDbCheck;
class TDbEdit;
class TDbPickList;
class TOwnerEditForm;
class Tdmod;

class TEntryPanel : public QWidget {
    Q_OBJECT
public:
    // dm, prompter and the source (on dm.TzDbf1) outlive the panel.
    TEntryPanel(Tdmod& dm, Prompter& prompter, TDataSource& entries, QWidget* parent = nullptr);
    ~TEntryPanel() override;

    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    // The owner edit window kept for the whole run; without one the panel makes its own.
    void setOwnerEditForm(TOwnerEditForm* form) { ownerEdit_ = form; }
    // The main window's Cancel button: leaving "KSRV #" or the owner pick list for it runs no
    // look-up.
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    // AutoCaps from the settings (at start and after the defaults dialog).
    void readPreferences();

    // --- What the main window calls -----------------------------------------------------------
    // Shows the current entry's owner, dog extras, height, food and deleted look. Also run by
    // the panel itself after every move of the entry table.
    void showEntry();
    // Captions, visible pages and offered runs from the open show's definition.
    void layoutDayPages();
    // Only the captions, from dm.dayTotals.
    void updateDayCaptions();
    QTabWidget* dayPages() const { return dayPages_; }
    // On activation: both pick lists, the owner pick list hidden.
    void loadPickLists();
    void loadOwnerPickList();
    void loadBreedPickList();
    void hideOwnerPickList();

    void AddClick();
    void EditClick();
    // False when nothing was saved (no edit, or a check stopped it).
    bool SaveClick();
    void CancelClick();
    void DeleteClick();
    void ChangeOwnerClick();
    void OwnerHelpClick();
    // Does the entry being added or edited differ from what the panel showed when the add or
    // edit began: a box, check, pick list, the birthdate, "Owners2", the jump height or food
    // choice, the owner typed into the owner pick list? False while browsing.
    bool hasTypedChanges() const;
    // May the entry being added or edited go? True when nothing was typed into it, else when
    // the secretary answers Yes to "Discard this entry?" (No is the default).
    bool mayDiscard();

    // --- Focus and click handlers (the panel calls them from its controls' events) ------------
    void RegExit();
    void DogDataExit();     // "Dog's  Registered Name ", "Title Prefix", "Titles Suffix"
    void TeamExit();
    void OwnerPickEnter();
    void OwnerPickExit();
    void OwnerBoxEnter();
    void BreedExit();
    void DogExtraEnter();   // "Owners2", "Birthdate"
    void ChoiceEnter();     // jump-height and food choices
    void ClassNameClick(int day, const QString& classCode, QChar division = QLatin1Char(' '));
    void HeightClick(int inches);
    void HeightExit();
    void ClearHeightsClick();

    // --- State and controls, for the main window and tests ------------------------------------
    const EntryMemory& memory() const { return memory_; }
    bool ownerPickListShown() const;
    bool deletedLook() const { return deletedLook_; }
    // "&UnDelete" while the entry is marked deleted, else "De&lete ".
    QString deleteButtonCaption() const;
    // The bound box of an entry field ("reg", "dog", "arm", "first", ...); nullptr when none.
    TDbEdit* edit(const QString& field) const;
    TDbCheck* check(const QString& field) const;
    TDbPickList* breedBox() const { return breed_; }
    QComboBox* ownerPickList() const { return ownerPick_; }
    // The owner boxes that show the owners table: "phone", "email", "address", "city", "state",
    // "zip", "country".
    QLineEdit* ownerBox(const QString& field) const;
    QLineEdit* owners2Box() const { return owners2_; }
    TDateBox* birthdateBox() const { return birthdate_; }
    // The jump height chosen (4, 8, 12, 16) or 0.
    int heightChoice() const;
    QRadioButton* heightButton(int inches) const;
    // The food choice: 'Y', 'N' or none (a blank).
    QChar foodChoice() const;
    QRadioButton* foodButton(bool yes) const;
    QString deleteLabelText() const;
    // A run box of a day page; nullptr when there is none.
    TDbCheck* runBox(int day, const QString& classCode, QChar division, int run) const;
    QPushButton* classNameButton(int day, const QString& classCode, QChar division) const;

signals:
    // After a save wrote the entry (added tells whether it was new).
    void saved(bool added);
    // The day totals changed (after save and delete); the captions are already updated.
    void dayTotalsChanged();
    // The deleted look changed; the Delete button is to read deleteButtonCaption().
    void deletedLookChanged(bool deleted);
    // The panel wants the focus on a tool-bar button: "&Add", "&Edit", "Fi&nd" or "&Save".
    void focusButtonRequested(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Cancel without moving the focus: the edit or insert dropped and the entry shown again;
    // false when no show is open.
    bool cancelEdit();
    void showNameBoxes(bool on);
    void buildForm();
    QWidget* buildDayPage(int day);
    void watch(QWidget* widget);

    bool editing() const;
    bool adding() const;
    // What the panel shows of the entry: the edit buffer, which the bound controls write as
    // they are typed into, and the controls that are written only at save.
    QStringList shownValues() const;
    // Puts a browsing entry into edit (no-op while editing or with no record).
    void startEdit();
    void setEntryText(const char* field, const QString& value);

    void showOwner(const QString& ownerNumber);
    void blankOwnerBoxes();
    void showDogExtras(const QString& reg);
    void setBirthdate(const QString& yyyymmdd);
    QString birthdateText() const;
    void setHeightChoice(const QString& height);
    void setFoodChoice(QChar choice);
    void showDeletedLook();
    void showOwnerPickList();
    TOwnerEditForm& ownerEditForm();
    // Runs the owner edit window; true after Save.
    bool runOwnerEdit(bool isNew, const QString& typedName);
    // The focus is going to the main window's Cancel button, or the cancel itself moves it
    // (Esc presses Cancel where the focus is, and the focus then goes to Add or Edit).
    bool leavingForCancel() const;
    // An arrow key on a jump-height or food button: Left and Up pick the prior button of the
    // row, Right and Down the next one. False when the key is not such an arrow or the row
    // ends there.
    bool pickByArrow(QObject* watched, const QKeyEvent& key);

    Tdmod& dm_;
    Prompter& prompter_;
    TDataSource& entries_;
    ModalRunner runModal_;
    TOwnerEditForm* ownerEdit_ = nullptr;
    TOwnerEditForm* ownOwnerEdit_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;

    EntryMemory memory_;
    std::vector<picklists::OwnerItem> ownerItems_;
    bool deletedLook_ = false;
    bool autoCaps_ = true;
    bool saving_ = false;     // the save path posts before it writes the dog master
    bool handling_ = false;   // a focus handler is running (its dialogs move the focus too)
    bool cancelling_ = false;  // CancelClick is running
    std::optional<QStringList> editBegan_;   // shownValues() when the add or edit began
    int shownRecNo_ = -1;
    int shownCount_ = -1;
    std::array<QHash<QString, int>, 4> offered_;   // runs offered per day, by class code

    QHash<QString, TDbEdit*> edits_;
    QHash<QString, TDbCheck*> checks_;
    QHash<QString, QLineEdit*> ownerBoxes_;
    QHash<QString, TDbCheck*> runBoxes_;
    QHash<QString, QPushButton*> classButtons_;
    TDbPickList* breed_ = nullptr;
    QComboBox* ownerPick_ = nullptr;
    QLabel* ownerPickLabel_ = nullptr;
    QFormLayout* ownerForm_ = nullptr;  // the dog and owner boxes
    QLineEdit* owners2_ = nullptr;
    TDateBox* birthdate_ = nullptr;
    QButtonGroup* heights_ = nullptr;
    QButtonGroup* food_ = nullptr;
    QPushButton* clearHeights_ = nullptr;
    QLabel* deleteLabel_ = nullptr;
    QTabWidget* dayPages_ = nullptr;
};
