/*
 * Presents a dbf table as a Qt table model. Its columns are either the named fields or, when no
 * names are given, every field. Its rows are record numbers, gathered by walking the table in its
 * current order with the scroll notification muted. A row reads the edit buffer when it is pending
 * (being inserted, or the current record under edit) and otherwise peeks the stored record without
 * moving. setData moves to the cell's record, writes through setCell, posts when postEachCell_ is
 * set, and tells the error through the Prompter. Rows are gathered only by reload, so table
 * changes need a reload.
 */
#include "ui/Ugridmodel.h"

#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"

#include <QDate>

#include <algorithm>

namespace {

// Same MM/dd/yyyy form as the date boxes.
const QString kDateShown = QStringLiteral("MM/dd/yyyy");

// Drops only trailing blanks; leading ones stay.
QString rightTrimmed(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

// Numeric types are right-aligned and trimmed on both sides.
bool numeric(char type)
{
    return type == 'N' || type == 'F';
}

// Puts the table's scroll notification aside while the model walks the records, so that the
// windows following the table do not show every record on the way.
class QuietScroll {
public:
    // Moves the handler out and clears it. The destructor puts it back even when the walk throws.
    explicit QuietScroll(dbf::TTzDbf& t) : t_(t), saved_(std::move(t.AfterScroll)) { t_.AfterScroll = nullptr; }
    ~QuietScroll() { t_.AfterScroll = std::move(saved_); }
    QuietScroll(const QuietScroll&) = delete;
    QuietScroll& operator=(const QuietScroll&) = delete;

private:
    dbf::TTzDbf& t_;
    dbf::TTzDbf::Event saved_;
};

}  // namespace

TTableModel::TTableModel(dbf::TTzDbf& table, Prompter& prompter, const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent), table_(table), prompter_(prompter), wanted_(fields)
{
    reload();
}

void TTableModel::setFields(const QStringList& fields)
{
    beginResetModel();
    wanted_ = fields;
    resolveColumns();
    endResetModel();
}

QStringList TTableModel::fields() const
{
    QStringList titles;
    for (const Column& c : columns_)
        titles << c.title;
    return titles;
}

void TTableModel::resolveColumns()
{
    columns_.clear();
    // With no names wanted, every field of an open table becomes a column, numbered from 1. A
    // closed table gives none.
    if (wanted_.isEmpty()) {
        if (!table_.Active())
            return;
        for (int i = 1; i <= table_.FieldCount(); ++i)
            columns_.push_back({QString::fromStdString(table_.Field(i)), i, table_.FieldInfo(i).type});
        return;
    }
    for (const QString& name : wanted_) {
        // A name the table lacks keeps fieldNo 0 and the wanted title: its cells show nothing and
        // are not editable. A found name takes the table's spelling.
        Column c{name, 0, 'C'};
        if (table_.Active()) {
            c.fieldNo = table_.FieldNo(name.toStdString());
            if (c.fieldNo > 0) {
                c.title = QString::fromStdString(table_.Field(c.fieldNo));
                c.type = table_.FieldInfo(c.fieldNo).type;
            }
        }
        columns_.push_back(c);
    }
}

std::vector<int> TTableModel::walkOrder()
{
    // The position and ends are taken before First and Next move the cursor.
    const int here = table_.RecNo();
    const bool wasBof = table_.Bof();
    const bool wasEof = table_.Eof();
    QuietScroll quiet(table_);
    std::vector<int> rows;
    table_.First();
    // RecNo 0 means no record, so an empty table gives no rows.
    while (table_.RecNo() != 0 && !table_.Eof()) {
        rows.push_back(table_.RecNo());
        table_.Next();
    }
    // Back where it was, ends included: a navigator shows Bof and Eof.
    if (here != 0) {
        // A here of 0 is not restored. Last and First are used rather than Go so that Eof and Bof
        // come back set.
        if (wasEof && !rows.empty() && rows.back() == here)
            table_.Last();
        else if (wasBof && !rows.empty() && rows.front() == here)
            table_.First();
        else
            table_.Go(here);
    }
    return rows;
}

void TTableModel::reload()
{
    beginResetModel();
    resolveColumns();
    // Rows are rebuilt only while browsing, because the walk moves the cursor. In Edit the old
    // rows stay. In Insert without per-cell posting, one kNewRecord row is added once; rowOf stops
    // a duplicate.
    if (!table_.Active())
        rows_.clear();
    else if (table_.state() == dbf::TTzDbf::State::Browse)
        rows_ = walkOrder();
    else if (!postEachCell_ && table_.state() == dbf::TTzDbf::State::Insert && rowOf(kNewRecord) < 0)
        rows_.push_back(kNewRecord);
    endResetModel();
}

int TTableModel::recNoAt(int row) const
{
    // Out-of-range rows give 0, which data, flags and headers treat as no record.
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : 0;
}

int TTableModel::rowOf(int recNo) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), recNo);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

bool TTableModel::pending(int rec) const
{
    // Pending rows show the edit buffer. With postEachCell_ an edited record is not pending, so it
    // is read from storage.
    const dbf::TTzDbf::State state = table_.state();
    return (rec == kNewRecord && state == dbf::TTzDbf::State::Insert)
           || (rec > 0 && rec == table_.RecNo() && state == dbf::TTzDbf::State::Edit && !postEachCell_);
}

QVariant TTableModel::data(const QModelIndex& index, int role) const
{
    const int rec = recNoAt(index.row());
    // A kNewRecord row left from an insert that has ended shows nothing until the next reload.
    if (rec == kNewRecord && !pending(rec))
        return {};
    if (rec == 0 || index.column() < 0 || index.column() >= columnCount() || !table_.Active())
        return {};
    const Column& c = columns_[static_cast<std::size_t>(index.column())];
    if (c.fieldNo == 0)
        return {};
    try {
        const bool changing = pending(rec);
        if (c.type == 'L') {
            if (role == Qt::CheckStateRole) {
                // Logical fields answer only the check-state role; their text is never shown.
                const bool on = changing ? table_.AsBoolean(c.fieldNo) : table_.PeekLogical(c.fieldNo, rec);
                return on ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        }
        if (role == Qt::TextAlignmentRole && numeric(c.type))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // Peek reads the stored record by number without moving the table.
        const QString raw = QString::fromStdString(changing ? table_.AsString(c.fieldNo)
                                                            : table_.Peek(c.fieldNo, rec));
        if (c.type == 'D') {
            const QDate d = dateFromField(raw);
            // A field that does not read as a date shows empty.
            return d.isValid() ? d.toString(kDateShown) : QString();
        }
        return numeric(c.type) ? raw.trimmed() : rightTrimmed(raw);
    } catch (const dbf::DbfError&) {
        // A row taken before the table shrank (pack, zap) until the next reload().
        return {};
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return recNoAt(section) > 0 ? QVariant(recNoAt(section)) : QVariant();
    if (section < 0 || section >= columnCount())
        return {};
    return columns_[static_cast<std::size_t>(section)].title;
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const Column& c = columns_[static_cast<std::size_t>(index.column())];
    // A logical column becomes checkable and any other becomes editable. Columns with no field, or
    // a model that is not editable, allow neither.
    if (editable_ && c.fieldNo != 0)
        f |= c.type == 'L' ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int rec = recNoAt(index.row());
    if (!editable_ || rec == 0 || !table_.Active() || index.column() < 0 || index.column() >= columnCount())
        return false;
    const Column& c = columns_[static_cast<std::size_t>(index.column())];
    if (c.fieldNo == 0)
        return false;
    const bool logical = c.type == 'L';
    // Logical cells take only check states, and the others only edit text.
    if ((logical && role != Qt::CheckStateRole) || (!logical && role != Qt::EditRole))
        return false;
    if (rec == kNewRecord && !pending(rec))
        return false;
    try {
        // A cell of another record than the one being changed posts that one first.
        if (rec != kNewRecord && !pending(rec) && !table_.Go(rec))
            return false;
    } catch (const dbf::DbfError& e) {
        // An edit elsewhere that the move had to post could not be written; it stays open.
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    try {
        setCell(c, value);
        if (postEachCell_)
            table_.Post();
    } catch (const dbf::DbfError& e) {
        // On a failed write the record's edit is cancelled and the error is told.
        table_.Cancel();
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    // The move may have posted a record being added, which has a row of its own now.
    const int row = rowOf(rec == kNewRecord && table_.state() != dbf::TTzDbf::State::Insert ? table_.RecNo() : rec);
    if (row >= 0)
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

void TTableModel::setCell(const Column& c, const QVariant& value)
{
    // Writing from browse starts an edit first, so each write lands in the edit buffer.
    if (table_.state() == dbf::TTzDbf::State::Browse)
        table_.Edit();
    const std::string name = table_.Field(c.fieldNo);
    if (c.type == 'L') {
        // Checked only when the value's integer equals Qt::Checked; every other value clears the
        // field.
        table_.SetBoolean(c.fieldNo, value.toInt() == Qt::Checked);
    } else if (c.type == 'D') {
        // The grid shows MM/DD/YYYY; what is not such a date goes to the table to judge.
        const QString text = value.toString().trimmed();
        // A QDate value is used as given, and text is parsed as MM/dd/yyyy. When parsing fails,
        // the raw text goes to SetDate, which judges it.
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate::fromString(text, kDateShown);
        table_.SetDate(name, d.isValid() ? dateToField(d).toStdString() : text.toStdString());
    } else {
        // Every other type is written as text by field name.
        table_.SetString(name, value.toString().toStdString());
    }
}
