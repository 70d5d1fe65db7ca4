#pragma once

// TMailForm: "Mailing List Database", the window in which the premium-list mailing list is kept:
// a master table of its own, filled by processing shows and kept by hand, with the records
// that should stay on file but get no mail marked stored. Orders, Find, Add/Edit/Delete/Save/
// Cancel, Pack and Remove All as every master window; the stored views; the listings and the
// mailing labels. Opened modally from the main window and released when closed.
//
// Processing the open show leaves it open; processing another show closes the open one for the
// while and opens it again afterwards (see ProcessClick).

#include "masters/Umasterform.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class TListForm;
class KeyboardPrefs;

class TMailForm : public TMasterForm {
public:
    // dm and prompter outlive the window. Opening (activate) takes the Last Name order.
    TMailForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    static QString& lastFindText();

    // The window's controls, for the tests that work them. Fields of box(): first, last,
    // lastshow, address, city, state, zip, email, country, phone.
    QPushButton* toggleStoredButton() const { return toggleStored_; }
    QPushButton* processButton() const { return process_; }
    QCheckBox* storedBox() const { return storedBox_; }
    // The record's boxes, with their right-click commands.
    QWidget* recordPanel() const { return recordPanel_; }
    QString countsText() const;          // "Records 12  Stored    2  Deleted Records     1"
    QString lastProcessedText() const;   // "??" or the show number
    QString filterText() const;          // "No Filter - All Recs", ...
    bool storedOnlyCaptionShown() const;

    // Runs the windows this one opens; exec unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    void AddClick() override;
    void EditClick() override;
    void ToggleStoredClick();
    void StoredBoxClick(bool checked);
    void HideDeletedClick();
    void HideStoredClick();
    void StoredOnlyClick();
    void FullListingClick();
    void EmailListingClick();
    void LabelsClick(bool snailMailOnly);
    void HelpClick();
    // Asks which show (the open one, or a show file), whether to process it again when it was
    // processed already, and processes it; "All Done!" at the end.
    void ProcessClick();

private:
    void openTable() override;
    void prepare() override;
    std::string startOrder() const override { return "NAME"; }
    Order order(const std::string& tag) const override;
    bool editsInGrid() const override { return true; }
    void showFields(bool marked) override;
    QString findName() const override;
    bool seek(const QString& answer) override;
    QString notFoundText(const QString& answer) const override;
    QString removeAllQuestion() const override;

    void showCounts();
    void setStoredView(int view);  // 0 none, 1 hide stored, 2 stored only
    void resetStoredViews();
    void afterTableChange();
    void copyCell();
    void pasteCell();

    KeyboardPrefs* keys_ = nullptr;
    QPushButton* toggleStored_ = nullptr;
    QPushButton* process_ = nullptr;
    QCheckBox* storedBox_ = nullptr;
    QWidget* recordPanel_ = nullptr;
    QLabel* counts_ = nullptr;
    QLabel* lastShow_ = nullptr;
    QLabel* storedOnly_ = nullptr;
    QLabel* filter_ = nullptr;
    QAction* hideDeleted_ = nullptr;
    QAction* hideStored_ = nullptr;
    QAction* showStoredOnly_ = nullptr;
    int storedView_ = 0;
    QString cellHolder_;
    ModalRunner runModal_ = [](QDialog& dialog) { return dialog.exec(); };
};

// The listing windows over the mailing list in its current order and filter.
std::unique_ptr<TListForm> newMailListForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
std::unique_ptr<TListForm> newEmailListForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
