#pragma once

// TJudgeForm: "Judges Data Base", the window in which the judges are kept from show to show: a
// record at a time in bound boxes, or all of them in a grid, in the order the Index menu
// chooses; Find, Add (with the next judge number), Edit, Delete/UnDelete, Save and Cancel;
// packing away the deleted judges and emptying the table. Opened modally from the main window
// and released when closed.
//
// The judge address list is shown in a TListForm made by newJudgeListForm.

#include "masters/Umasterform.h"
#include "paperwork/list/Ulisting.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyboardPrefs;
class QLineEdit;
class TDbEdit;
class TListForm;

namespace dbf {
class TTzDbf;
}

class TJudgeForm : public TMasterForm {
public:
    // dm and prompter outlive the window. Opening (activate) opens the judges table at the first
    // judge by Last Name, whichever judge the window was last closed on, reads the keyboard preferences and puts the focus on Find.
    TJudgeForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    // The window's controls, for the tests that work them. Fields of box(): first, last, address,
    // city, state, zip, country, phone, workphone, fax, email, notes. Menu commands: "Judge #",
    // "Names in a Grid by Index", "Pack / Remove Deletes", ...
    QLineEdit* numberBox() const { return numberBox_; }
    QWidget* recordPanel() const { return recordPanel_; }

    // The last text Find searched for; it lives as long as the program runs.
    static QString& lastFindText();

    void AddClick() override;
    void EditClick() override;
    // View menu: the grid over the whole window, or one record at a time.
    void GridView(bool on);
    // Reports menu: the judge address list, in the window's current order.
    void ListClick();
    // Reports menu: address labels for the judges ticked in a list.
    void LabelsClick();

    // Runs the windows this one opens; exec unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

private:
    void openTable() override;
    void prepare() override;
    std::string startOrder() const override { return "NAME"; }
    Order order(const std::string& tag) const override;
    void showFields(bool marked) override;
    QString findName() const override;
    bool seek(const QString& answer) override;
    QString notFoundText(const QString& answer) const override;
    QString removeAllQuestion() const override;

    KeyboardPrefs* keys_ = nullptr;
    QWidget* recordPanel_ = nullptr;
    QLineEdit* numberBox_ = nullptr;
    ModalRunner runModal_ = [](QDialog& dialog) { return dialog.exec(); };
};

// The judge address list: a blank line, then one line per judge not marked deleted, in the
// table's current order. The table is on the record it was on afterwards.
Listing judgeAddressListing(dbf::TTzDbf& judges);

// The "List of Judges" window over that list: saved as plain text, printed by the line printer
// under the title "Judge's Address List". dm and prompter outlive the window.
std::unique_ptr<TListForm> newJudgeListForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
