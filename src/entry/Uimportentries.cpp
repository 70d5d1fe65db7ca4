/*
 * Dialog that imports show entries from a CSV or text file an entry service sent. ChooseFileClick
 * and openFile read the table and fill the Columns and Classes tabs, from a saved mapping picked
 * by name or from guesses. Any change in those tabs goes through mappingChanged, which drops the
 * preview. PreviewClick builds a Preview under currentMapping and wraps it in PreviewModel, where
 * the secretary ticks Enter Again and Update Dog Master. ImportClick saves the mapping under its
 * name and writes that very preview. filling_ keeps the combo boxes' change signals quiet while
 * the tables are refilled, and cancelRequested_, polled by progress() through processEvents, lets
 * the Cancel button stop a long run.
 */
#include "entry/Uimportentries.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace onlineimport;

namespace {

// The preview's column order; names[] in headerData follows it and kColumnCount is the number of
// columns.
enum PreviewColumn { kLines, kReg, kDog, kOwner, kClasses, kStatus, kAgain, kUpdate, kColumnCount };

}  // namespace

// The preview as a table: a row per future entry, its status in red when it has an error (and
// its lines in red when it has notes: bytes read as Windows-1252, values changed to fit), a box
// to enter a dog again that is in the show already, and one to give a known dog's master record
// the file's values.
class TImportEntriesForm::PreviewModel : public QAbstractTableModel {
public:
    // The model holds the preview itself: ticks change it in place, and ImportClick writes it from
    // here.
    explicit PreviewModel(Preview preview) : preview_(std::move(preview)) {}

    const Preview& preview() const { return preview_; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : static_cast<int>(preview_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const names[] = {"Lines", "KSRV #", "Dog", "Owner", "Class Runs", "Status", "Enter Again", "Update Dog Master"};
        // Indexed by section, so section stays below kColumnCount, as columnCount() makes the view
        // ask.
        return QString::fromLatin1(names[section]);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const PreviewRow& row = preview_.rows.at(static_cast<std::size_t>(index.row()));
        // The colour and tip roles are answered before the display text, so a row with errors gets
        // a red status and a row with notes red lines with the notes as tip.
        if (role == Qt::ForegroundRole && index.column() == kStatus && !row.errors.isEmpty())
            return QColor(Qt::red);
        if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole) && index.column() == kLines && !row.notes_.isEmpty())
            return role == Qt::ToolTipRole ? QVariant(row.notes_.join(QLatin1Char('\n'))) : QVariant(QColor(Qt::red));
        // Only cells that flags() makes checkable report a check state, so other cells show no
        // box.
        if (role == Qt::CheckStateRole && (flags(index) & Qt::ItemIsUserCheckable))
            return (index.column() == kAgain ? row.chosen : row.updateKnown) ? Qt::Checked : Qt::Unchecked;
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case kLines: {
            QStringList lines;
            for (const int line : row.lines)
                lines << QString::number(line);
            return lines.join(QLatin1Char(','));
        }
        case kReg:
            return row.reg;
        case kDog:
            return row.dog;
        case kOwner:
            return (row.owner.first + QLatin1Char(' ') + row.owner.last).trimmed();
        case kClasses:
            // The number of class fields the row maps to, not their names.
            return row.classFields.size();
        case kStatus:
            // Example: a row whose status() is S and that has two notes shows "S (2 notes)"; with
            // one note "S (1 note)".
            return row.notes_.isEmpty() ? row.status()
                                        : QStringLiteral("%1 (%2 note%3)")
                                              .arg(row.status())
                                              .arg(row.notes_.size())
                                              .arg(row.notes_.size() == 1 ? QString() : QStringLiteral("s"));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        const PreviewRow& row = preview_.rows.at(static_cast<std::size_t>(index.row()));
        // Enter Again is offered only for a dog already in the show (inShow non-zero), Update Dog
        // Master only when offersUpdate(); neither on a row with errors.
        if ((index.column() == kAgain && row.inShow != 0 && row.errors.isEmpty())
            || (index.column() == kUpdate && row.offersUpdate() && row.errors.isEmpty()))
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // A tick on a cell that is not checkable is refused, even one set from code.
        if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        PreviewRow& row = preview_.rows.at(static_cast<std::size_t>(index.row()));
        (index.column() == kAgain ? row.chosen : row.updateKnown) = value.toInt() == Qt::Checked;
        // The whole row is signalled because the status and detail read both ticks; the form's
        // handler recomputes the summary from this signal.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
        return true;
    }

private:
    Preview preview_;
};

// targets_, the show's class runs offered in the Classes tab, are read once here.
TImportEntriesForm::TImportEntriesForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), targets_(classTargets(dm))
{
    setObjectName(QStringLiteral("TImportEntriesForm"));
    setWindowTitle(QStringLiteral("Import Entries (CSV)"));
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    fileBox_ = new QLineEdit(this);
    // The path comes only through Choose File.
    fileBox_->setReadOnly(true);
    fileBox_->setFocusPolicy(Qt::ClickFocus);
    choose_ = new QPushButton(QStringLiteral("Choose File…"), this);
    fileRow->addWidget(fileBox_, 1);
    fileRow->addWidget(choose_);
    layout->addLayout(fileRow);
    fileInfo_ = new QLabel(this);
    layout->addWidget(fileInfo_);

    auto* mappingRow = new QHBoxLayout;
    mappingRow->addWidget(new QLabel(QStringLiteral("Mapping (the entry service's name):"), this));
    mappingBox_ = new QComboBox(this);
    mappingBox_->setEditable(true);
    // A typed mapping name is not added to the list here; ImportClick adds it after saving the
    // mapping.
    mappingBox_->setInsertPolicy(QComboBox::NoInsert);
    mappingBox_->addItems(savedMappingNames(dm.settings()));
    // No mapping chosen at first, so openFile guesses unless a saved name is picked or typed
    // first.
    mappingBox_->setCurrentIndex(-1);
    mappingBox_->setMinimumContentsLength(24);
    mappingRow->addWidget(mappingBox_, 1);
    layout->addLayout(mappingRow);

    tabs_ = new QTabWidget(this);
    columns_ = new QTableWidget(0, 3, this);
    columns_->setHorizontalHeaderLabels({QStringLiteral("Column of the File"), QStringLiteral("First Value"), QStringLiteral("Imported As")});
    classes_ = new QTableWidget(0, 3, this);
    classes_->setHorizontalHeaderLabels({QStringLiteral("Class in the File"), QStringLiteral("Rows"), QStringLiteral("Class Run of This Show")});
    for (QTableWidget* t : {columns_, classes_}) {
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->hide();
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    auto* previewPage = new QWidget(this);
    auto* previewLayout = new QVBoxLayout(previewPage);
    previewView_ = new QTableView(previewPage);
    previewView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewView_->setSelectionMode(QAbstractItemView::SingleSelection);
    previewView_->verticalHeader()->hide();
    previewView_->horizontalHeader()->setStretchLastSection(false);
    detail_ = new QLabel(previewPage);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewLayout->addWidget(previewView_, 1);
    previewLayout->addWidget(detail_);
    tabs_->addTab(columns_, QStringLiteral("Columns"));
    tabs_->addTab(classes_, QStringLiteral("Classes"));
    tabs_->addTab(previewPage, QStringLiteral("Preview"));
    layout->addWidget(tabs_, 1);

    status_ = boldLabel(QStringLiteral("Choose the file the entry service sent."), this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    progress_ = new QProgressBar(this);
    progress_->hide();
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    previewButton_ = new QPushButton(QStringLiteral("Preview"), this);
    import_ = new QPushButton(QStringLiteral("Import"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {choose_, previewButton_, import_, cancel_, close_}) {
        // No button presses on Enter, so Enter in a table or the mapping box does not Import or
        // Close.
        b->setAutoDefault(false);
        if (b != choose_)
            buttons->addWidget(b);
    }
    // Cancel is shown only while a preview or import runs (setBusy).
    cancel_->hide();
    previewButton_->setEnabled(false);
    import_->setEnabled(false);
    layout->addLayout(buttons);

    connect(choose_, &QPushButton::clicked, this, &TImportEntriesForm::ChooseFileClick);
    connect(mappingBox_, &QComboBox::textActivated, this, &TImportEntriesForm::MappingChosen);
    connect(previewButton_, &QPushButton::clicked, this, &TImportEntriesForm::PreviewClick);
    connect(import_, &QPushButton::clicked, this, &TImportEntriesForm::ImportClick);
    // Only sets the flag; progress() reads it on the next step.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
    // The keeper is a child of the dialog and goes with it.
    new WindowPositionKeeper(this, dm_.settings(), objectName());
    choose_->setFocus();
}

TImportEntriesForm::~TImportEntriesForm() = default;

QComboBox* TImportEntriesForm::columnChoice(int row) const
{
    return qobject_cast<QComboBox*>(columns_->cellWidget(row, 2));
}

QComboBox* TImportEntriesForm::classChoice(int row) const
{
    return qobject_cast<QComboBox*>(classes_->cellWidget(row, 2));
}

void TImportEntriesForm::ChooseFileClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import Entries (CSV)");
    request.filter = QStringLiteral("Entry Exports  (*.csv;*.txt)|*.csv;*.txt|All Files  (*)|*");
    request.defaultExtension = QStringLiteral("csv");
    // Starts in the folder of the file last opened, else the settings' save folder.
    request.folder = fileBox_->text().isEmpty() ? saveDialogFolder(dm_.settings()) : QFileInfo(fileBox_->text()).absolutePath();
    request.mustExist = true;
    // No path when the dialog is cancelled: nothing changes.
    if (const std::optional<QString> path = prompter_.openFile(request))
        openFile(*path);
}

bool TImportEntriesForm::openFile(const QString& path)
{
    std::variant<csvfile::CsvTable, QString> read = csvfile::readCsvFile(path);
    // On a read error the message is shown and the file, tables and preview already there stay.
    if (const QString* why = std::get_if<QString>(&read)) {
        prompter_.error(*why);
        return false;
    }
    table_ = std::move(std::get<csvfile::CsvTable>(read));
    fileBox_->setText(QDir::toNativeSeparators(path));
    // A tab or semicolon is named as such; any other separator is reported as commas.
    const QString separator = table_->separator == QLatin1Char('\t')  ? QStringLiteral("tabs")
                              : table_->separator == QLatin1Char(';') ? QStringLiteral("semicolons")
                                                                      : QStringLiteral("commas");
    fileInfo_->setText(QStringLiteral("%1 rows, %2 columns, %3, separated by %4")
                           .arg(table_->rows.size())
                           .arg(table_->header.size())
                           .arg(csvfile::encodingText(*table_), separator));
    // Bytes read as another encoding than the file's may have made names wrong: shown in red.
    fileInfo_->setStyleSheet(table_->strayBytes.empty() ? QString() : QStringLiteral("color: red"));
    // The saved mapping whose name is in the box; without one the columns are guessed from the
    // header and the class choices left to fillClasses.
    const std::optional<Mapping> saved = loadMapping(dm_.settings(), mappingBox_->currentText());
    Mapping mapping = saved ? *saved : Mapping{mappingBox_->currentText().trimmed(), guessColumns(table_->header), {}};
    // Columns first: fillClasses reads the class texts under the same mapping.
    fillColumns(mapping);
    fillClasses(mapping);
    previewButton_->setEnabled(true);
    status_->setText(QStringLiteral("Check what each column and each class is imported as, then press Preview."));
    tabs_->setCurrentIndex(0);
    previewButton_->setFocus();
    return true;
}

void TImportEntriesForm::MappingChosen(const QString& name)
{
    const std::optional<Mapping> saved = loadMapping(dm_.settings(), name);
    // An unknown name or no file open changes nothing.
    if (!saved || !table_)
        return;
    fillColumns(*saved);
    fillClasses(*saved);
    mappingChanged();
}

void TImportEntriesForm::fillColumns(const Mapping& mapping)
{
    // Set so that the boxes' change signals, fired by setCurrentIndex while building, do not
    // refill the classes.
    filling_ = true;
    columns_->setRowCount(static_cast<int>(table_->header.size()));
    for (int c = 0; c < table_->header.size(); ++c) {
        const QString name = table_->header.at(c);
        columns_->setItem(c, 0, new QTableWidgetItem(name));
        // The first data row's value, blank when there are no rows or that row is short.
        const QString first = table_->rows.empty() || c >= table_->rows.front().size() ? QString() : table_->rows.front().at(c);
        columns_->setItem(c, 1, new QTableWidgetItem(simplified(first)));
        auto* choice = new QComboBox(columns_);
        for (const FieldInfo& info : fieldInfos())
            choice->addItem(info.caption, static_cast<int>(info.field));
        const auto it = mapping.columns.find(simplified(name));
        // The combo index is taken to be the Field's value; a header the mapping does not name
        // gets the first choice.
        choice->setCurrentIndex(it == mapping.columns.end() ? 0 : static_cast<int>(it->second));
        // A changed column may bring other class texts, so the classes are refilled under the
        // mapping now shown and the preview dropped.
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            if (filling_)
                return;
            // Other class columns may bring other class texts.
            fillClasses(currentMapping());
            mappingChanged();
        });
        columns_->setCellWidget(c, 2, choice);
    }
    filling_ = false;
}

void TImportEntriesForm::fillClasses(const Mapping& mapping)
{
    filling_ = true;
    const std::vector<ClassText> texts = classTexts(*table_, mapping);
    // What the tables showed before is kept for the texts they showed.
    std::map<QString, QString> shown;
    for (int r = 0; r < classes_->rowCount(); ++r) {
        if (const QComboBox* choice = classChoice(r))
            shown[classes_->item(r, 0)->text()] = choice->currentData().toString();
    }
    classes_->setRowCount(static_cast<int>(texts.size()));
    for (int r = 0; r < classes_->rowCount(); ++r) {
        const QString& text = texts[static_cast<std::size_t>(r)].text;
        classes_->setItem(r, 0, new QTableWidgetItem(text));
        classes_->setItem(r, 1, new QTableWidgetItem(QString::number(texts[static_cast<std::size_t>(r)].rows)));
        auto* choice = new QComboBox(classes_);
        choice->addItem(QStringLiteral("(not entered)"), QString());
        for (const ClassTarget& target : targets_)
            choice->addItem(target.description, target.field);
        QString field;
        // Precedence: the mapping's choice, then the one shown before, then a guess; only a text
        // that gets none of them is marked red.
        if (const auto it = mapping.classes.find(text); it != mapping.classes.end())
            field = it->second;
        else if (const auto kept = shown.find(text); kept != shown.end())
            field = kept->second;
        else if (field = guessClass(text, dm_, targets_); field.isEmpty()) {
            // Left out unless the secretary chooses its class run: shown so she sees it.
            classes_->item(r, 0)->setForeground(Qt::red);
            classes_->item(r, 0)->setToolTip(QStringLiteral("Not read as a class run of this show: choose one, or leave it not entered."));
        }
        // A blank field, or one that is not a class run of this show, gives -1 from findData and
        // so "(not entered)".
        choice->setCurrentIndex(std::max(0, choice->findData(field)));
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_)
                mappingChanged();
        });
        classes_->setCellWidget(r, 2, choice);
    }
    filling_ = false;
}

Mapping TImportEntriesForm::currentMapping() const
{
    Mapping mapping;
    mapping.name = mappingBox_->currentText().trimmed();
    for (int r = 0; r < columns_->rowCount(); ++r) {
        const auto field = static_cast<Field>(columnChoice(r)->currentData().toInt());
        // Ignored columns are left out; columns are keyed by the simplified header, as fillColumns
        // looks them up.
        if (field != Field::Ignore)
            mapping.columns[simplified(columns_->item(r, 0)->text())] = field;
    }
    for (int r = 0; r < classes_->rowCount(); ++r)
        mapping.classes[classes_->item(r, 0)->text()] = classChoice(r)->currentData().toString();
    return mapping;
}

void TImportEntriesForm::mappingChanged()
{
    // A preview made under another mapping is not what Import would write.
    model_.reset();
    previewView_->setModel(nullptr);
    detail_->clear();
    import_->setEnabled(false);
    status_->setText(QStringLiteral("Press Preview to see the entries as the mapping reads them."));
}

bool TImportEntriesForm::progress(int done, int total)
{
    // A maximum of at least 1, so a total of 0 does not turn the bar into a busy indicator.
    progress_->setMaximum(std::max(total, 1));
    progress_->setValue(done);
    // Lets the Cancel click be handled mid-run; false tells the caller to stop.
    QApplication::processEvents();
    return !cancelRequested_;
}

void TImportEntriesForm::setBusy(bool busy)
{
    // Cleared on entering and on leaving a run, so an old Cancel does not stop the next one.
    cancelRequested_ = false;
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    // Everything but Cancel is disabled while busy.
    for (QWidget* w : std::initializer_list<QWidget*>{choose_, mappingBox_, tabs_, previewButton_, import_, close_})
        w->setEnabled(!busy);
    if (busy)
        cancel_->setFocus();
}

void TImportEntriesForm::PreviewClick()
{
    if (!table_)
        return;
    setBusy(true);
    Preview preview = buildPreview(dm_, *table_, currentMapping(), [this](int done, int total) { return progress(done, total); });
    setBusy(false);
    // A cancelled preview leaves the tabs and the model as they were.
    if (preview.cancelled) {
        status_->setText(QStringLiteral("Preview cancelled."));
        return;
    }
    // A new model replaces the old; its selection model is new too, hence the connect below each
    // time.
    model_ = std::make_unique<PreviewModel>(std::move(preview));
    previewView_->setModel(model_.get());
    previewView_->resizeColumnsToContents();
    previewView_->horizontalHeader()->setSectionResizeMode(kStatus, QHeaderView::Stretch);
    connect(previewView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TImportEntriesForm::showDetail);
    // Each tick recomputes the plan, the status line, the detail and whether Import is enabled.
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this] {
        const Summary planned = plannedSummary(model_->preview());
        import_->setEnabled(planned.entries > 0);
        QString text = QStringLiteral("%1 of %2 entries will be imported.").arg(planned.entries).arg(model_->preview().rows.size());
        if (planned.changedDogs > 0)
            text += QStringLiteral("  %1 known dog%2 will take the file's values in the dog master.")
                        .arg(planned.changedDogs)
                        .arg(planned.changedDogs == 1 ? QString() : QStringLiteral("s"));
        status_->setText(text);
        showDetail();
    });
    tabs_->setCurrentIndex(2);
    const Preview& p = model_->preview();
    // Faults mean the mapping does not fit the file: the rows are shown but Import stays off.
    if (!p.faults.isEmpty()) {
        detail_->setText(p.faults.join(QLatin1Char('\n')));
        status_->setText(QStringLiteral("The mapping does not fit the file: nothing can be imported."));
        import_->setEnabled(false);
        return;
    }
    const Summary planned = plannedSummary(p);
    const auto counted = [](int n, const QString& what) { return QStringLiteral("%1 %2%3").arg(n).arg(what, n == 1 ? QString() : QStringLiteral("s")); };
    // Example: 10 rows, 7 importable with 2 new dogs and 1 new owner reads "7 of 10 entries will
    // be imported (2 new dogs, 1 new owner); 3 skipped."
    QString text = QStringLiteral("%1 of %2 entries will be imported (%3, %4); %5 skipped.  "
                                  "Nothing is written until you press Import.")
                       .arg(planned.entries)
                       .arg(p.rows.size())
                       .arg(counted(planned.newDogs, QStringLiteral("new dog")), counted(planned.newOwners, QStringLiteral("new owner")))
                       .arg(static_cast<int>(p.rows.size()) - planned.entries);
    // Counts importable rows whose known dog differs from its master record.
    const auto differing = std::count_if(p.rows.begin(), p.rows.end(), [](const PreviewRow& r) { return r.importable() && r.offersUpdate(); });
    if (differing > 0)
        text += QStringLiteral("  %1 from the dog master: each is left as it is there unless you tick Update Dog Master.")
                    .arg(differing == 1 ? QStringLiteral("1 known dog differs") : QStringLiteral("%1 known dogs differ").arg(differing));
    if (!table_->strayBytes.empty())
        text += QStringLiteral("  The file is %1: check the entries with notes.").arg(csvfile::encodingText(*table_));
    status_->setText(text);
    import_->setEnabled(planned.entries > 0);
    previewView_->setFocus();
    if (!p.rows.empty())
        previewView_->selectRow(0);
}

void TImportEntriesForm::showDetail()
{
    const QModelIndex current = previewView_->currentIndex();
    // No preview or no current row leaves the detail blank.
    if (!model_ || !current.isValid()) {
        detail_->clear();
        return;
    }
    const PreviewRow& row = model_->preview().rows.at(static_cast<std::size_t>(current.row()));
    QStringList lines{row.status()};
    for (const QString& d : row.differences)
        lines << QStringLiteral("Differs: ") + d;
    for (const QString& a : row.additions)
        lines << QStringLiteral("Adds: ") + a;
    if (row.offersUpdate())
        lines << (row.updateKnown ? QStringLiteral("The dog master takes the file's values.")
                                  : QStringLiteral("The dog master is left as it is; tick Update Dog Master to give it the file's values."));
    for (const QString& n : row.notes_)
        lines << QStringLiteral("Note: ") + n;
    detail_->setText(lines.join(QLatin1Char('\n')));
}

void TImportEntriesForm::ImportClick()
{
    if (!model_)
        return;
    const Mapping mapping = currentMapping();
    // The mapping is saved under its name, so a name that does not pass stops the import before
    // anything is written.
    if (const QString fault = mappingNameFault(mapping.name); !fault.isEmpty()) {
        prompter_.information(fault);
        mappingBox_->setFocus();
        return;
    }
    // A mapping that cannot be saved is reported, and the import still runs.
    if (!saveMapping(dm_.settings(), mapping))
        prompter_.error(QStringLiteral("The mapping could not be saved in ") + QDir::toNativeSeparators(dm_.settings().ini().path()));
    else if (mappingBox_->findText(mapping.name) < 0)
        mappingBox_->addItem(mapping.name);
    setBusy(true);
    // Writes the preview as shown and ticked, not one built again.
    const Summary summary = importEntries(dm_, model_->preview(), [this](int done, int total) { return progress(done, total); });
    setBusy(false);
    summary_ = summary.lines();
    // The preview is used up: another import needs a new Preview.
    model_.reset();
    previewView_->setModel(nullptr);
    import_->setEnabled(false);
    // The first summary line goes to the status, all of them to the detail and the message.
    status_->setText(summary_.first());
    detail_->setText(summary_.join(QLatin1Char('\n')));
    prompter_.information(summary_.join(QStringLiteral("\r\n")));
    close_->setFocus();
}
