#pragma once

// TTableModel: a table's records as grid rows, in the table's current order, one column per
// chosen field. The rows are the record numbers met by walking the order once; they are taken
// again by reload() (after a change of order, of the hiding of deleted records, or of the
// records). Values are read without moving the table; the current record is left as it was.
//
// Read-only unless made editable: then an edit goes to the row's record, stores the value and
// posts it (a refused value is told through the Prompter and the edit cancelled). An edited
// row keeps its place until the next reload(), even when its key changed.

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace dbf {
class TTzDbf;
}
class Prompter;

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // fields: the columns in order (any case); empty for every field in field order. A name the
    // table does not have gives an empty column titled with that name.
    TTableModel(dbf::TTzDbf& table, Prompter& prompter, const QStringList& fields = {},
                QObject* parent = nullptr);

    void setFields(const QStringList& fields);
    // The column titles: the fields' names as the table spells them.
    QStringList fields() const;

    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    // Off: a cell typed leaves the record being changed, to be posted by Save or by moving to
    // another record and dropped by Cancel; the grid shows the record as it is being changed,
    // and a record being added (Append) as a last row of its own. On (the default): each cell
    // is written as it is left.
    void setPostEachCell(bool on) { postEachCell_ = on; }

    // What recNoAt gives for the row of a record being added, which has no number yet.
    static constexpr int kNewRecord = -1;

    // Takes the rows again. A table that is editing keeps the old rows: walking it would post
    // the edit. With cells not posted one by one, a record being added gets its row here.
    void reload();

    // Record number of a row; 0 when there is no such row, kNewRecord for a record being added.
    int recNoAt(int row) const;
    // Row of a record; -1 when it is not shown.
    int rowOf(int recNo) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Column {
        QString title;
        int fieldNo = 0;  // 0: no such field
        char type = 'C';
    };
    void resolveColumns();
    std::vector<int> walkOrder();
    // Whether a row's values come from the record being changed rather than from the file.
    bool pending(int rec) const;
    // The cell's field in the record being changed, which is put in edit first.
    void setCell(const Column& c, const QVariant& value);

    dbf::TTzDbf& table_;
    Prompter& prompter_;
    QStringList wanted_;
    std::vector<Column> columns_;
    std::vector<int> rows_;
    bool editable_ = false;
    bool postEachCell_ = true;
};
