/*
 * Moves between the two lists are computed by three plain functions over string lists, and the
 * dialog applies their results to its two QListWidgets. Each button handler reads both lists and
 * the selected rows, asks moveSelected or moveAll for the lists afterwards, and hands the result
 * to move(), which rebuilds the widgets and resets the buttons. Drags inside the displayed list
 * are caught by ReorderList, which passes the start and drop rows to DisplayedDragDrop, where
 * reorder decides the new order. setButtons must run after every change that can empty or fill a
 * list.
 */
#include "entry/Uduallist.h"

#include "ui/Uwinpos.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace duallist {

Moved moveSelected(const QStringList& source, const QList<int>& selected, const QStringList& target)
{
    Moved m{source, target, -1};
    QList<int> rows;
    for (int row : selected) {
        // Rows out of range and repeated rows are dropped, so a selection of {3, 1, 1} on four
        // items becomes rows {1, 3} after the sort.
        if (row >= 0 && row < source.size() && !rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    // Taken from the bottom up, so the rows still to take keep their places.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // With source a,b,c,d and rows {1, 3}, d is appended first and then b, leaving source a,c
        // and the target's old items followed by d,b.
        m.target << m.source.at(*it);
        m.source.removeAt(*it);
    }
    const int first = rows.isEmpty() ? 0 : rows.front();
    // Continuing the example, first is 1 and two items are left, so select is min(1, 1) = 1, the
    // row of c; rows {3} alone on a,b,c,d would give min(3, 2) = 2, the new last row.
    m.select = m.source.isEmpty() ? -1 : std::min(first, static_cast<int>(m.source.size()) - 1);
    return m;
}

Moved moveAll(const QStringList& source, const QStringList& target)
{
    // The old target comes first, so move() can add just the part after the target's old count.
    return Moved{QStringList(), target + source, -1};
}

QStringList reorder(const QStringList& items, int from, int to)
{
    if (items.size() < 2 || from < 0 || from >= items.size())
        return items;
    const int last = static_cast<int>(items.size()) - 1;
    QStringList moved = items;
    // A to of -1 or past the end means the last row: on a,b,c with from 0 and to -1,
    // QStringList::move(0, 2) gives b,c,a.
    moved.move(from, to < 0 || to > last ? last : to);
    return moved;
}

}  // namespace duallist

namespace {

// Texts in row order; selectedRows below gives the selected rows in ascending order.
QStringList itemsOf(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QList<int> selectedRows(const QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows << i;
    }
    return rows;
}

// A list whose items are put in order by dragging one of them onto another row. The drop is
// handed to the dialog rather than left to the view, which would move every selected item.
class ReorderList : public QListWidget {
public:
    using Dropped = std::function<void(int from, int to)>;

    // Drag and drop are both on for this one view; the handlers below refuse every drag that did
    // not start in it.
    ReorderList(Dropped dropped, QWidget* parent) : QListWidget(parent), dropped_(std::move(dropped))
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Drags from the hidden list or from another program are refused.
        if (event->source() == this)
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // The base call draws the drop indicator first; its accept or ignore is then replaced by
        // the source test.
        QListWidget::dragMoveEvent(event);
        if (event->source() == this)
            event->accept();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        // Dropped below the last item, indexAt gives an invalid index, row -1. from is the current
        // row, the item the drag started on.
        const int to = indexAt(event->position().toPoint()).row();
        dropped_(currentRow(), to);
        // A copy, so that the view does not remove the dragged rows once the drag is over.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

private:
    Dropped dropped_;
};

}  // namespace

TDualListDlg::TDualListDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDualListDlg"));
    setWindowTitle(QStringLiteral("Field List Manager"));
    resize(430, 420);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the Fields and Order to Show in the Grid "), this));

    // Only the displayed list can be reordered; the hidden list is a plain QListWidget.
    displayed_ = new ReorderList([this](int from, int to) { DisplayedDragDrop(from, to); }, this);
    hidden_ = new QListWidget(this);
    for (QListWidget* list : {displayed_, hidden_})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    hide_ = new QPushButton(QStringLiteral(">"), this);
    hideAll_ = new QPushButton(QStringLiteral(">>"), this);
    show_ = new QPushButton(QStringLiteral("<"), this);
    showAll_ = new QPushButton(QStringLiteral("<<"), this);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {hide_, hideAll_, show_, showAll_}) {
        // With autoDefault off, Enter pressed while a move button has the focus still goes to OK,
        // the one default button.
        b->setAutoDefault(false);
        b->setFixedWidth(32);
        moves->addWidget(b);
    }
    moves->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Displayed Fields"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Hidden Fields"), this), 0, 2);
    lists->addWidget(displayed_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(hidden_, 1, 2);
    layout->addLayout(lists);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok_);
    layout->addLayout(bottom);

    connect(hide_, &QPushButton::clicked, this, &TDualListDlg::HideClick);
    connect(hideAll_, &QPushButton::clicked, this, &TDualListDlg::HideAllClick);
    connect(show_, &QPushButton::clicked, this, &TDualListDlg::ShowClick);
    connect(showAll_, &QPushButton::clicked, this, &TDualListDlg::ShowAllClick);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Both lists are still empty here, so all four move buttons start disabled.
    setButtons();
}

void TDualListDlg::setLists(const QStringList& displayed, const QStringList& hidden)
{
    displayed_->clear();
    displayed_->addItems(displayed);
    hidden_->clear();
    hidden_->addItems(hidden);
    setButtons();
}

QStringList TDualListDlg::displayedFields() const
{
    return itemsOf(displayed_);
}

QStringList TDualListDlg::hiddenFields() const
{
    return itemsOf(hidden_);
}

void TDualListDlg::HideClick()
{
    move(displayed_, hidden_, duallist::moveSelected(itemsOf(displayed_), selectedRows(displayed_), itemsOf(hidden_)));
}

void TDualListDlg::HideAllClick()
{
    move(displayed_, hidden_, duallist::moveAll(itemsOf(displayed_), itemsOf(hidden_)));
}

void TDualListDlg::ShowClick()
{
    move(hidden_, displayed_, duallist::moveSelected(itemsOf(hidden_), selectedRows(hidden_), itemsOf(displayed_)));
}

void TDualListDlg::ShowAllClick()
{
    move(hidden_, displayed_, duallist::moveAll(itemsOf(hidden_), itemsOf(displayed_)));
}

void TDualListDlg::DisplayedDragDrop(int from, int to)
{
    const QStringList before = itemsOf(displayed_);
    const QStringList after = duallist::reorder(before, from, to);
    // A drop that changes nothing (the same row, a single item, a from of -1) leaves the list and
    // its selection as they were.
    if (after == before)
        return;
    displayed_->clear();
    displayed_->addItems(after);
    // The moved item is selected where reorder put it: at to when that is a row of the list, else
    // at the last row.
    const int landed = to < 0 || to >= after.size() ? static_cast<int>(after.size()) - 1 : to;
    displayed_->setCurrentRow(landed, QItemSelectionModel::ClearAndSelect);
}

void TDualListDlg::move(QListWidget* source, QListWidget* target, const duallist::Moved& moved)
{
    // The target only grows: what it had stays, selection included.
    const int had = target->count();
    // moved.target begins with the target's present items, so only its tail is added: target x,y
    // with moved d,b adds d and b as rows 2 and 3.
    target->addItems(moved.target.mid(had));
    // The source is rebuilt whole, which drops its selection; the focus and the computed row are
    // set afterwards so that the next click moves from there.
    source->clear();
    source->addItems(moved.source);
    source->setFocus();
    if (moved.select >= 0)
        source->setCurrentRow(moved.select, QItemSelectionModel::ClearAndSelect);
    setButtons();
}

void TDualListDlg::setButtons()
{
    // Each direction is enabled only while its source list has an item.
    const bool anyDisplayed = displayed_->count() > 0;
    const bool anyHidden = hidden_->count() > 0;
    hide_->setEnabled(anyDisplayed);
    hideAll_->setEnabled(anyDisplayed);
    show_->setEnabled(anyHidden);
    showAll_->setEnabled(anyHidden);
}

void TDualListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}
