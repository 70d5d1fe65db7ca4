#pragma once

// TBreedForm: "Breeds Database", the window in which the breed names offered in the breed
// drop-downs are kept, each with the short name some printouts use. All breeds are shown in a
// grid and changed in place; Find, Add, Delete/UnDelete, Save, Cancel and packing away the
// deleted breeds. Opened modally from the main window and released when closed.
//
// The breeds-entered listing counts the open show's entries per breed; it is shown in a
// TListForm made by newBreedsEnteredForm.

#include "masters/Umasterform.h"
#include "paperwork/list/Ulisting.h"

#include <QString>

#include <memory>

class TListForm;

class TBreedForm : public TMasterForm {
public:
    // dm and prompter outlive the window. Opening (activate) keeps the breeds in name order and
    // leaves Save and Cancel disabled; deleted breeds are shown in red. Menu commands:
    // "Add a Record", "Name Formats", ...
    TBreedForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    // What the buttons and menu commands do.
    void AddClick() override;
    void EditClick() override;
    void NameFormatsClick();

protected:
    // Esc: Cancel while a breed is being changed, else closing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString recordName() const override;
    void openTable() override;
    bool editsInGrid() const override { return true; }
    void showFields(bool marked) override;
    QString findName() const override;
    bool seek(const QString& answer) override;
    QString notFoundText(const QString& answer) const override;
    void editCell(int column);
};

// The breeds-entered listing of the open show: a heading, one line per breed with its number
// of entries (a variety in parentheses counts with its breed), the total and the number of
// deleted entries. The entry table's order and current record are as they were afterwards.
// With no show open it is the listing of an empty show.
Listing breedsEnteredListing(Tdmod& dm);

// The "Breeds Entered List" window over that listing: saved as plain text, printed by the
// line printer under the title "Breeds Entered". dm and prompter outlive the window.
std::unique_ptr<TListForm> newBreedsEnteredForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
