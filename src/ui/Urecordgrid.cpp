/*
 * Keeps a row-selecting table view and its table in step both ways. reload and selectCurrentRow
 * push the table's position into the selection. rowChosen, reached through the selection model's
 * current-row signal, moves the table to the chosen row.
 */
#include "ui/Urecordgrid.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"
#include "ui/Ugridmodel.h"

#include <QHeaderView>

TRecordGrid::TRecordGrid(TTableModel* model, dbf::TTzDbf& table, Prompter& prompter, QWidget* parent)
    : QTableView(parent), model_(model), table_(table), prompter_(prompter)
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowChosen(current.row()); });
}

void TRecordGrid::reload()
{
    model_->reload();
    selectCurrentRow();
}

void TRecordGrid::selectCurrentRow()
{
    // A closed table looks up record 0.
    const bool adding = table_.Active() && table_.state() == dbf::TTzDbf::State::Insert;
    const int row = model_->rowOf(adding ? TTableModel::kNewRecord : table_.Active() ? table_.RecNo() : 0);
    // Set while the grid selects a row itself, so that the current-row signal this raises is
    // ignored by rowChosen and does not move the table a second time.
    choosingRow_ = true;
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectRow(row);
    choosingRow_ = false;
}

void TRecordGrid::rowChosen(int row)
{
    const int recNo = model_->recNoAt(row);
    // The row of a record being added is where the table already is.
    if (choosingRow_ || recNo <= 0 || recNo == table_.RecNo())
        return;
    try {
        // Moving to another row posts a pending change first.
        table_.Go(recNo);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}
