/*
 * Shows the open show's entry table as a read-only grid, and keeps the grid's selected row and the
 * table's current record following each other. Activation comes from window activation changes. It
 * makes the data source read-only and attaches it, fills the status panels, checks the Index item
 * for the table's tag, and loads the default columns and the rows. Deactivation reverses the
 * source settings. Table moves reach followTable through recordChanged, and a row the user picks
 * moves the table with Go; following_ keeps the grid's own reselections from moving the table
 * back. ownModals_ counts this window's own dialogs, so their taking focus does not deactivate it.
 */
#include "entry/Ushwgrid.h"

#include "data/Udatamod.h"
#include "data/Uentryorders.h"
#include "data/Uprompter.h"
#include "data/engine/Udbf.h"
#include "entry/Uduallist.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace shwgrid {

// Matches the upper-cased tag against the fixed tags: "ajmpht" gives the Food/NoFood name, an
// empty tag gives "Input Order", and an unknown tag gives an empty name. findable is worked out
// once from isHeightOrder on the tag as given, so known and unknown tags share the same rule.
OrderShown activationOrder(const QString& tag)
{
    // Find is offered by the rule Find itself goes by, not by the first letter of the tag, so
    // the button is never off for an order Find could search.
    const bool findable = !isHeightOrder(tag);
    const QString t = tag.toUpper();
    if (t.isEmpty())
        return {QStringLiteral("Input Order"), findable};
    if (t == QLatin1String("ARMBAND"))
        return {QStringLiteral("Team #"), findable};
    if (t == QLatin1String("AJMPHT"))
        return {QStringLiteral("Food/NoFood Ascending Jump Heights"), findable};
    if (t == QLatin1String("DOGNAME"))
        return {QStringLiteral("Dog's Name"), findable};
    if (t == QLatin1String("DJMPHT"))
        return {QStringLiteral("Descending Jump Heights"), findable};
    if (t == QLatin1String("NAME"))
        return {QStringLiteral("Last Name"), findable};
    if (t == QLatin1String("REGNUM"))
        return {QStringLiteral("Registration #"), findable};
    return {QString(), findable};
}

// Keeps the table's field order. For example, table fields NAME, BREED, CLASS with "breed"
// displayed give "name", "class". A field listed twice in the table is returned twice.
QStringList hiddenFields(const QStringList& tableFields, const QStringList& displayed)
{
    QStringList hidden;
    for (const QString& field : tableFields) {
        if (!displayed.contains(field, Qt::CaseInsensitive))
            hidden << field.toLower();
    }
    return hidden;
}

}  // namespace shwgrid

namespace {

// Reported by columnFields for a column whose header is not a field of the open table.
const QString kUntitled = QStringLiteral("Untitled");
// The Deletes item's two captions; commands_ maps both to the same action, and its text names the
// action a click would take.
const QString kHideDeletes = QStringLiteral("Hide Deletes");
const QString kShowDeletes = QStringLiteral("Show Deletes");

// Typing in the grid must not move the entries either: no search by the typed letters.
class EntryGrid : public QTableView {
public:
    using QTableView::QTableView;
    // Empty on purpose: QTableView's keyboard search would change the current row, and the
    // row-change handler would turn that into a table move.
    void keyboardSearch(const QString&) override {}
};

// Shows the wait cursor for its scope and restores it on destruction, also when the scope is left
// by an exception. Copying is deleted so the cursor is restored once.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// One Field List Manager for the run: it belongs to the program's main window when the grid
// has one, so it outlives the grid windows that come and go.
QPointer<TDualListDlg>& sharedFieldList()
{
    // QPointer becomes null when the dialog is destroyed, and SelectFieldsClick then builds a new
    // one.
    static QPointer<TDualListDlg> dialog;
    return dialog;
}

}  // namespace

// Nothing is loaded here: columns are set and rows reloaded by activate, and until then the stack
// shows the patience label. The default modal runner is exec(), and setModalRunner can replace it.
TShwGridForm1::TShwGridForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& d) { return d.exec(); })
{
    setObjectName(QStringLiteral("TShwGridForm1"));
    setWindowTitle(QStringLiteral("Show Database"));
    resize(780, 540);
    source_ = new TDataSource(dm_.TzDbf1, this);

    auto* layout = new QVBoxLayout(this);
    // Must follow the layout's creation, since buildMenus sets its menu bar on layout().
    buildMenus();

    auto* note =
        new QLabel(QStringLiteral("View the Current Show Records by current index - No Editing Allowed"), this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    layout->addWidget(note);
    auto* dragNote = new QLabel(QStringLiteral("Drag a Column Header left or right to re-arrange the displayed order "
                                               "of fields or use the Select Fields To View Option under View.  "
                                               "Column Widths can also be adjusted"),
                                this);
    dragNote->setWordWrap(true);
    layout->addWidget(dragNote);

    auto* buttons = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    find_ = new QPushButton(QStringLiteral("Find"), this);
    buttons->addWidget(navigator_);
    buttons->addStretch();
    for (QPushButton* b : {close_, find_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    stack_ = new QStackedWidget(this);
    patience_ = new QLabel(QStringLiteral("Patience - Loading Previous Settings"), stack_);
    patience_->setAlignment(Qt::AlignCenter);
    model_ = new TTableModel(dm_.TzDbf1, prompter_, {}, this);
    grid_ = new EntryGrid(stack_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionsMovable(true);
    stack_->addWidget(patience_);
    stack_->addWidget(grid_);
    stack_->setCurrentWidget(patience_);
    layout->addWidget(stack_, 1);

    // Fills panels_; later code indexes it up to 3, so it needs at least four labels.
    layout->addWidget(newEntryStatusBar(this, panels_));

    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(find_, &QPushButton::clicked, this, &TShwGridForm1::FindClick);
    // Any table move, by the navigator or anything else, refreshes the record panel and reselects
    // the matching row.
    connect(source_, &TDataSource::recordChanged, this, &TShwGridForm1::followTable);
    // A row the user picks moves the table to that row's record. This is skipped while following_
    // is set, so reselecting from the table cannot loop. It is also skipped for a row mapping to
    // record 0 and for the record already current. A failing Go is shown through the prompter and
    // does not leave the slot as an exception.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (following_ || !current.isValid())
            return;
        const int rec = model_->recNoAt(current.row());
        if (rec == 0 || rec == dm_.TzDbf1.RecNo())
            return;
        try {
            dm_.TzDbf1.Go(rec);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromUtf8(e.what()));
        }
    });
}

TShwGridForm1::~TShwGridForm1()
{
    // If still active, puts the data source back to writable and detaches it.
    deactivate();
}

// Records every menu by title in menus_ and every command by caption in commands_, which menu()
// and command() read. The Help menu gets no items.
void TShwGridForm1::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    auto addMenu = [&](const QString& title) {
        QMenu* m = bar->addMenu(title);
        menus_.insert(title, m);
        return m;
    };
    auto addCommand = [&](QMenu* m, const QString& caption) {
        QAction* a = m->addAction(caption);
        commands_.insert(caption, a);
        return a;
    };

    QMenu* file = addMenu(QStringLiteral("File"));
    connect(addCommand(file, QStringLiteral("Exit")), &QAction::triggered, this, &QDialog::close);

    buildIndexMenu(addMenu(QStringLiteral("Index")));

    QMenu* view = addMenu(QStringLiteral("View"));
    QAction* deletes = addCommand(view, kHideDeletes);
    // The item's caption changes with the state; it is found by either caption.
    commands_.insert(kShowDeletes, deletes);
    connect(deletes, &QAction::triggered, this, &TShwGridForm1::DeletesClick);
    connect(addCommand(view, QStringLiteral("Select Fields To View")), &QAction::triggered, this,
            &TShwGridForm1::SelectFieldsClick);
    connect(addCommand(view, QStringLiteral("Reset Grid To Default Order")), &QAction::triggered, this,
            &TShwGridForm1::ResetClick);

    addMenu(QStringLiteral("Help"));
}

// Walks entryOrders in order. An order without a group goes straight into Index; a grouped one
// goes into a submenu made the first time that group appears. A separator is added on entering and
// again on leaving a run of grouped orders. All items share one exclusive group, so one order is
// checked at a time. Grouped items are keyed "group/item" in commands_, and orderOfItem_ keeps
// each item's tag for checkOrder.
void TShwGridForm1::buildIndexMenu(QMenu* index)
{
    auto* items = new QActionGroup(this);
    items->setExclusive(true);
    QHash<QString, QMenu*> groups;
    bool inGroups = false;
    for (const EntryOrder& order : entryOrders()) {
        QMenu* target = index;
        if (!order.group.isEmpty()) {
            if (!inGroups)
                index->addSeparator();
            inGroups = true;
            target = groups.value(order.group);
            if (!target) {
                target = index->addMenu(order.group);
                // Marks the submenu as an order group; checkOrder sets checks only on menus whose
                // action is checkable.
                target->menuAction()->setCheckable(true);
                groups.insert(order.group, target);
                menus_.insert(order.group, target);
            }
        } else if (inGroups) {
            index->addSeparator();
            inGroups = false;
        }
        QAction* a = target->addAction(order.item);
        a->setCheckable(true);
        items->addAction(a);
        const QString key = order.group.isEmpty() ? order.item : order.group + QLatin1Char('/') + order.item;
        commands_.insert(key, a);
        orderOfItem_.insert(a, order.tag);
        connect(a, &QAction::triggered, this, [this, &order] { IndexClick(order); });
    }
}

QString TShwGridForm1::statusText(int panel) const
{
    // Out of range gives an empty string; with four panels, panel 7 gives "".
    return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

QMenu* TShwGridForm1::menu(const QString& title) const
{
    return menus_.value(title);
}

QAction* TShwGridForm1::command(const QString& caption) const
{
    return commands_.value(caption);
}

TDualListDlg* TShwGridForm1::fieldListDialog() const
{
    return sharedFieldList().data();
}

// Goes by visual position, so a dragged column is reported where it now stands. A header that is
// not a field of the active table (FieldNo 0) gives "Untitled", and so does every column while the
// table is closed.
QStringList TShwGridForm1::columnFields() const
{
    const QHeaderView* header = grid_->horizontalHeader();
    QStringList fields;
    for (int visual = 0; visual < header->count(); ++visual) {
        const QString title = model_->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
        const bool bound = dm_.TzDbf1.Active() && dm_.TzDbf1.FieldNo(title.toStdString()) > 0;
        fields << (bound ? title : kUntitled);
    }
    return fields;
}

// --- Activation ---------------------------------------------------------------------------------

void TShwGridForm1::activate()
{
    // A repeated activation does nothing, so the columns and rows are not reset again.
    if (active_)
        return;
    active_ = true;
    dbf::TTzDbf& t = dm_.TzDbf1;
    // The source is read-only and attached only while active; deactivate reverses both.
    source_->setReadOnly(true);
    source_->attach();
    // Pads the show number to width 5, so show 12 reads "Show #    12".
    panels_[1]->setText(QStringLiteral("Show # %1").arg(dm_.currentShowNumber, 5));
    showRecordStatus();
    // The item always names the action it offers: "Show Deletes" while they are hidden.
    command(kHideDeletes)->setText(t.Active() && t.HideDeletedRecs() ? kShowDeletes : kHideDeletes);
    // A closed table counts as record order, the empty tag.
    const QString tag = t.Active() ? QString::fromStdString(t.CurrentTag()) : QString();
    const shwgrid::OrderShown shown = shwgrid::activationOrder(tag);
    find_->setEnabled(shown.findable);
    panels_[3]->setText(QStringLiteral("Current Index = ") + shown.name);
    checkOrder(tag);
    // Each activation does what Reset Grid To Default Order does: default columns in their own
    // order.
    setColumns({});
    reloadRows();
    stack_->setCurrentWidget(grid_);
}

void TShwGridForm1::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    source_->setReadOnly(false);
    source_->detach();
}

// True for the shared field list dialog and for any window whose parent chain reaches this one.
bool TShwGridForm1::ownsWindow(const QWidget* window) const
{
    if (window == fieldListDialog())
        return true;
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

void TShwGridForm1::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        activate();
        return;
    }
    // Only another window of the program in front deactivates: not the dialogs this window
    // opens, and not another program (then nothing can reach the entries anyway).
    const QWidget* now = QApplication::activeWindow();
    if (now && ownModals_ == 0 && !ownsWindow(now))
        deactivate();
}

void TShwGridForm1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again on every show.
    centreOnScreen(this);
}

void TShwGridForm1::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Only a hide made by the program, such as close(), deactivates; a hide coming from the window
    // system leaves the window active.
    if (!event->spontaneous())
        deactivate();
}

// --- Following the table ------------------------------------------------------------------------

void TShwGridForm1::followTable()
{
    showRecordStatus();
    selectCurrentRow();
}

void TShwGridForm1::showRecordStatus()
{
    const dbf::TTzDbf& t = dm_.TzDbf1;
    // Pads both numbers to width 5, so record 3 of 120 reads "Rec #     3 /   120".
    panels_[2]->setText(QStringLiteral("Rec # %1 / %2").arg(t.RecNo(), 5).arg(t.RecordCount(), 5));
}

void TShwGridForm1::selectCurrentRow()
{
    // following_ stays set until return, so the selection change made here does not move the
    // table.
    const QScopedValueRollback<bool> quiet(following_, true);
    const int row = model_->rowOf(dm_.TzDbf1.RecNo());
    // When the current record has no row, the selection is cleared rather than left on an
    // unrelated row.
    if (row < 0) {
        grid_->selectionModel()->clear();
        return;
    }
    // Keeps the current column, clamped to the model. A column of -1 (none) becomes 0, column 7
    // with five columns becomes 4, and with no columns it is 0.
    const int column = std::max(grid_->currentIndex().column(), 0);
    const QModelIndex cell = model_->index(row, std::min(column, std::max(model_->columnCount() - 1, 0)));
    grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(cell);
}

void TShwGridForm1::reloadRows()
{
    {
        // The reload may move the current index; following_ keeps that from moving the table, and
        // the record's row is reselected afterwards.
        const QScopedValueRollback<bool> quiet(following_, true);
        model_->reload();
    }
    selectCurrentRow();
}

void TShwGridForm1::setColumns(const QStringList& fields)
{
    {
        const QScopedValueRollback<bool> quiet(following_, true);
        model_->setFields(fields);
        // New columns start in their own order, whatever order the old ones were dragged into.
        QHeaderView* header = grid_->horizontalHeader();
        // Puts each logical section back at its own visual place. After step n, sections 0..n are
        // in place, because each move only shifts positions at or past n. So the loop ends with
        // visual order equal to logical order.
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->visualIndex(logical) != logical)
                header->moveSection(header->visualIndex(logical), logical);
        }
    }
    selectCurrentRow();
}

// --- Commands -----------------------------------------------------------------------------------

void TShwGridForm1::FindClick()
{
    // Counts Find's dialog as this window's own while it is up, so its activation does not
    // deactivate the grid. lastFind_ carries the last search text to the next Find.
    const QScopedValueRollback<int> modal(ownModals_, ownModals_ + 1);
    findEntry(dm_.TzDbf1, prompter_, lastFind_, FindWindow::Grid);
}

// Only after the tag is set are the checks, the order panel, the Find button and the rows brought
// in line. On an error, the message shows and they are left as they were.
void TShwGridForm1::IndexClick(const EntryOrder& order)
{
    try {
        dm_.TzDbf1.SetOrderToTag(order.tag.toStdString());
    } catch (const dbf::DbfError& e) {
        const QScopedValueRollback<int> modal(ownModals_, ownModals_ + 1);
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    checkOrder(order.tag);
    panels_[3]->setText(order.gridStatus);
    find_->setEnabled(!isHeightOrder(order.tag));
    reloadRows();
}

// Checks each Index item whose tag matches, ignoring case, and checks only the submenu of the
// group holding that tag. An unknown tag unchecks all of them. If several grouped orders share the
// tag, the last one's group is used.
void TShwGridForm1::checkOrder(const QString& tag)
{
    for (auto it = orderOfItem_.cbegin(); it != orderOfItem_.cend(); ++it)
        it.key()->setChecked(it.value().compare(tag, Qt::CaseInsensitive) == 0);
    // A jump-height order is shown by its submenu's check as well.
    QString group;
    for (const EntryOrder& order : entryOrders()) {
        if (!order.group.isEmpty() && order.tag.compare(tag, Qt::CaseInsensitive) == 0)
            group = order.group;
    }
    for (auto it = menus_.cbegin(); it != menus_.cend(); ++it) {
        if (it.value()->menuAction()->isCheckable())
            it.value()->menuAction()->setChecked(it.key() == group);
    }
}

// Toggles the table's hiding of deleted records, relabels the item with the opposite action, then
// reloads. Does nothing while the table is closed.
void TShwGridForm1::DeletesClick()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active())
        return;
    const bool hide = !t.HideDeletedRecs();
    t.SetHideDeletedRecs(hide);
    command(kHideDeletes)->setText(hide ? kShowDeletes : kHideDeletes);
    reloadRows();
}

// Builds the shared dialog once, owned by the parent's top-level window (or by this window when it
// has no parent), so later grid windows reuse it. It lists the displayed fields from columnFields
// and the rest from hiddenFields. It runs through runModal_ and counts as an own modal. Only on
// Accepted are its displayedFields applied as the new columns.
void TShwGridForm1::SelectFieldsClick()
{
    TDualListDlg* dialog = sharedFieldList().data();
    if (!dialog) {
        QWidget* owner = parentWidget() ? parentWidget()->window() : this;
        dialog = new TDualListDlg(owner);
        sharedFieldList() = dialog;
    }
    {
        const WaitCursor wait;
        QStringList tableFields;
        // Field numbers run from 1 to FieldCount.
        for (int i = 1; i <= dm_.TzDbf1.FieldCount(); ++i)
            tableFields << QString::fromStdString(dm_.TzDbf1.Field(i));
        const QStringList displayed = columnFields();
        dialog->setLists(displayed, shwgrid::hiddenFields(tableFields, displayed));
    }
    int result = QDialog::Rejected;
    {
        const QScopedValueRollback<int> modal(ownModals_, ownModals_ + 1);
        result = runModal_(*dialog);
    }
    if (result != QDialog::Accepted)
        return;
    const WaitCursor wait;
    setColumns(dialog->displayedFields());
}

void TShwGridForm1::ResetClick()
{
    // Empty fields mean the default set, in its own order.
    setColumns({});
}
