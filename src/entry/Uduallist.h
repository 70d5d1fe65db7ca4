#pragma once

// TDualListDlg: the "Field List Manager". Two multi-select lists, the fields shown in the grid
// and the fields left out, with buttons that move fields between them; the shown fields can be
// put in order by dragging. The moves are plain functions so they can be checked without a
// window.

#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace duallist {

// A move between the lists: both lists afterwards, and the row of the source list to select
// (-1 when the source list is empty).
struct Moved {
    QStringList source;
    QStringList target;
    int select = -1;
};

// Moves the selected rows of source to the end of target, taking them from the last to the
// first, so that several moved at once arrive in reverse order. The row to select is the first
// selected one, held to the last row of what is left; the first row when none was selected.
Moved moveSelected(const QStringList& source, const QList<int>& selected, const QStringList& target);

// Moves every item of source to the end of target, keeping their order.
Moved moveAll(const QStringList& source, const QStringList& target);

// Moves the item at from to the row to (-1: below the last item, so it becomes the last).
// Lists of fewer than two items, and a from outside the list, stay as they are.
QStringList reorder(const QStringList& items, int from, int to);

}  // namespace duallist

class TDualListDlg : public QDialog {
public:
    explicit TDualListDlg(QWidget* parent = nullptr);

    // Fills both lists (nothing selected) and sets the buttons.
    void setLists(const QStringList& displayed, const QStringList& hidden);
    QStringList displayedFields() const;
    QStringList hiddenFields() const;

    QListWidget* displayedList() const { return displayed_; }
    QListWidget* hiddenList() const { return hidden_; }
    QPushButton* hideButton() const { return hide_; }        // ">"
    QPushButton* hideAllButton() const { return hideAll_; }  // ">>"
    QPushButton* showButton() const { return show_; }        // "<"
    QPushButton* showAllButton() const { return showAll_; }  // "<<"
    QPushButton* okButton() const { return ok_; }

    // What the buttons do.
    void HideClick();
    void HideAllClick();
    void ShowClick();
    void ShowAllClick();
    // An item of "Displayed Fields" dropped on the row to (-1: below the last item).
    void DisplayedDragDrop(int from, int to);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void move(QListWidget* source, QListWidget* target, const duallist::Moved& moved);
    void setButtons();

    QListWidget* displayed_ = nullptr;
    QListWidget* hidden_ = nullptr;
    QPushButton* hide_ = nullptr;
    QPushButton* hideAll_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* showAll_ = nullptr;
    QPushButton* ok_ = nullptr;
};
