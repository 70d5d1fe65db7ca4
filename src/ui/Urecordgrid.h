#pragma once

// TRecordGrid: a table view of a TTableModel that follows its table both ways: the table's
// current record is the selected row, and choosing a row moves the table there.

#include <QTableView>

class Prompter;
class TTableModel;

namespace dbf {
class TTzDbf;
}

class TRecordGrid : public QTableView {
public:
    // The model, the table and the prompter must outlive the grid. Rows are chosen whole, one
    // at a time; cells are not edited unless the window turns that on.
    TRecordGrid(TTableModel* model, dbf::TTzDbf& table, Prompter& prompter, QWidget* parent = nullptr);

    // Rebuilds the rows from the table, then selects its current record.
    void reload();
    // Selects the row of the table's current record (none when it has none).
    void selectCurrentRow();

private:
    void rowChosen(int row);

    TTableModel* model_;
    dbf::TTzDbf& table_;
    Prompter& prompter_;
    bool choosingRow_ = false;
};
