/*
 * Lets the user browse and edit the Breeds table in an editable grid built on a shared master
 * form, and builds the Breeds Entered listing from the entry table. TBreedForm supplies its menus,
 * buttons and table-specific steps: opening the table in BREEDNAME order, finding a breed, naming
 * a record, and opening a cell editor on the current row. Typed changes wait for Save or a row
 * move, and Esc takes them back. The listing walks the entry table in breed-name order and counts
 * entries per breed without its variety. It then restores the table's order, deleted-record hiding
 * and position.
 */
#include "masters/Ubreeds.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "paperwork/list/Ulistform.h"
#include "tools/Uhelpview.h"
#include "ui/Ugridmodel.h"
#include "ui/Uwinpos.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grid of breeds, with the marked ones in red.
class BreedGridModel : public TTableModel {
public:
    // Columns are breed_name then short_name, and editing is turned on here.
    BreedGridModel(dbf::TTzDbf& table, Prompter& prompter, QObject* parent)
        : TTableModel(table, prompter, {QStringLiteral("breed_name"), QStringLiteral("short_name")}, parent),
          table_(table)
    {
        setEditable(true);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const int rec = recNoAt(index.row());
            // Peek(0, rec) reads the first byte of the row's record; a "*" there marks a deleted
            // record, shown in red. Rows mapping to record 0 keep the default colour.
            if (rec > 0 && table_.Active() && table_.Peek(0, rec) == "*")
                return QBrush(Qt::red);
        }
        return TTableModel::data(index, role);
    }

private:
    dbf::TTzDbf& table_;
};

}  // namespace

// Static, so the last Find text lasts across Breeds windows for the whole run; the base gets it by
// reference.
QString& TBreedForm::lastFindText()
{
    static QString text;
    return text;
}

TBreedForm::TBreedForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TMasterForm(dm, dm.Breeds, prompter, lastFindText(), 3, parent)
{
    setObjectName(QStringLiteral("TBreedForm"));
    setWindowTitle(QStringLiteral("Breeds Database"));

    QMenu* edit = addMenu(QStringLiteral("&Edit"));
    addCommand(edit, QStringLiteral("Edit Current Record"), [this] { EditClick(); });
    addCommand(edit, QStringLiteral("Add a Record"), [this] { AddClick(); });
    addCommand(edit, QStringLiteral("Delete/UnDelete"), [this] { DeleteClick(); });
    QMenu* tasks = addMenu(QStringLiteral("&Tasks"));
    QAction* pack = addCommand(tasks, QStringLiteral("Pack or Remove Deletes"), [this] { PackClick(); });
    pack->setToolTip(QStringLiteral("Use PACK to Permanently Remove Deletes"));
    pack->setStatusTip(pack->toolTip());
    QMenu* help = addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("Name Formats"), [this] { NameFormatsClick(); });

    auto* model = new BreedGridModel(dm_.Breeds, prompter_, this);
    // A change typed into the grid waits for Save or a move to another row, and Cancel or Esc
    // takes it back, as the note below the grid tells.
    model->setPostEachCell(false);
    setGridModel(model);
    // Any key starts editing, so typing on a cell goes straight into it.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 340);
    layout_->addWidget(grid_, 1);

    auto* marks = new QHBoxLayout;
    auto* redNote = new QLabel(QStringLiteral("RED indicates a Deleted record"), this);
    redNote->setStyleSheet(QStringLiteral("color: red"));
    marks->addWidget(redNote);
    marks->addStretch();
    marks->addWidget(deleted_);
    layout_->addLayout(marks);
    layout_->addWidget(new QLabel(QStringLiteral("Make changes within the grid.   Moving to a new row automatically "
                                                 "saves the \nchanges or Click the SAVE button.  To Cancel a change - "
                                                 "press the ESC Key \nwhile in the record or click the CANCEL button."),
                                  this));

    layout_->addLayout(buttonRow({
        {&find_, "&Find", "Find a Breed"},
        {&save_, "&Save", "Save the current data"},
        {&cancel_, "&Cancel", "Cancel the current edits"},
        {&close_, "Cl&ose", "Close this window"},
        {&add_, "&Add", "Add a new record"},
        {&delete_, "&Delete", "Delete or UnDelete the current record"},
    }));
    // Save is the dialog's default button.
    save_->setDefault(true);
    addStatusBar(false);

    resize(620, 560);
    centreOnScreen(this);
}

void TBreedForm::openTable()
{
    dm_.openBreeds();
    dm_.Breeds.SetOrderToTag("BREEDNAME");
}

void TBreedForm::editCell(int column)
{
    // A breed being inserted has no record number yet, so its row is found by kNewRecord;
    // otherwise by the current record. Nothing happens when no row matches or the window is
    // hidden.
    const bool adding = dm_.Breeds.state() == dbf::TTzDbf::State::Insert;
    const int row = model_->rowOf(adding ? TTableModel::kNewRecord : dm_.Breeds.RecNo());
    if (row >= 0 && isVisible()) {
        grid_->scrollTo(model_->index(row, column));
        grid_->edit(model_->index(row, column));
    }
}

void TBreedForm::showFields(bool marked)
{
    // The button names what it will do to the breed the grid is on.
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete"));
}

// --- Commands ----------------------------------------------------------------------------------------

QString TBreedForm::findName() const
{
    return QStringLiteral("Breed");
}

// Always switches to BREEDNAME and looks up the trimmed, upper-cased answer, so " collie " is
// searched as "COLLIE". On a miss it returns to the record it started on, unless that was 0.
bool TBreedForm::seek(const QString& answer)
{
    dbf::TTzDbf& t = dm_.Breeds;
    const int before = t.RecNo();
    t.SetOrderToTag("BREEDNAME");
    const bool found = t.Find(answer.trimmed().toUpper().toStdString());
    // After a miss the table's position is not to be relied on.
    if (!found && before > 0)
        t.Go(before);
    return found;
}

QString TBreedForm::notFoundText(const QString& answer) const
{
    // " Collie " gives "Could not find Breed Collie".
    return QStringLiteral("Could not find Breed ") + answer.trimmed();
}

void TBreedForm::AddClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active())
        return;
    try {
        // A breed being changed is saved first; the new one is written only when saved, so
        // Cancel leaves no blank breed behind. It takes its place in the order then.
        if (editing())
            t.Post();
        t.Append();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    // Reloads so the grid shows the appended row, then refreshes the record display and opens the
    // first column for typing.
    grid_->reload();
    showRecord();
    editCell(0);
}

void TBreedForm::EditClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    // With the table closed or no current record (RecNo 0) there is nothing to edit.
    if (!t.Active() || t.RecNo() == 0)
        return;
    // Edit state is entered once; a repeated click only reopens the cell editor.
    if (!editing())
        t.Edit();
    editCell(0);
}

void TBreedForm::keyPressEvent(QKeyEvent* event)
{
    // Esc takes back the change being made; only with nothing changed does it close.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && editing()) {
        CancelClick();
        return;
    }
    TMasterForm::keyPressEvent(event);
}

QString TBreedForm::recordName() const
{
    // The breed_name field with surrounding blanks trimmed.
    return QString::fromStdString(dm_.Breeds.AsString("breed_name")).trimmed();
}

void TBreedForm::NameFormatsClick()
{
    THelpForm::showDocument(this, QStringLiteral("RallyBreeds.rtf"));
}

// --- Breeds entered ----------------------------------------------------------------------------------

namespace {

// The breed without its variety: the text before "(", trailing blanks removed so that a breed
// written with a variety counts with the same breed written without one.
QString breedGroup(const QString& breed)
{
    const qsizetype paren = breed.indexOf(QLatin1Char('('));
    QString key = paren < 0 ? breed : breed.left(paren);
    // "Poodle (Toy)" gives "Poodle " and then "Poodle"; a name without "(" keeps its text, with
    // only trailing blanks removed.
    while (!key.isEmpty() && key.back().isSpace())
        key.chop(1);
    return key;
}

QString countLine(const QString& key, int count)
{
    // The breed is padded to 30 characters (longer names are not cut), then a tab, then the count
    // right-aligned in 3; count 7 gives "  7".
    return key.leftJustified(30) + QLatin1Char('\t') + QStringLiteral("%1").arg(count, 3);
}

// Tab stop, in points, for the count column.
constexpr int kCountTabPt = 252;

}  // namespace

// Deleted records are made visible so they can be counted but not listed. Ordering by breed name
// brings equal breeds next to each other. A line is written each time the breed group changes and
// once at the end. Afterwards the saved tag, hiding and record are restored; with no saved record
// it goes to the first. The totals leave out deleted entries.
Listing breedsEnteredListing(Tdmod& dm)
{
    Listing listing;
    listing.title = QStringLiteral("Breeds Entered");
    listing.setFont(kArial, 10, false);
    listing.setTabStop(0, kCountTabPt);
    listing.addLine(QStringLiteral("Breed   ").leftJustified(30) + QStringLiteral("\tNumber of Entries"));

    int total = 0;
    int deleted = 0;
    dbf::TTzDbf& t = dm.TzDbf1;
    if (t.Active()) {
        const std::string tag = t.CurrentTag();
        const int recNo = t.RecNo();
        const bool hide = t.HideDeletedRecs();
        t.SetHideDeletedRecs(false);
        t.SetOrderToTag("breedname");
        QString key;
        int count = 0;
        // The loop also stops at RecNo 0, the no-record position.
        for (t.First(); !t.Eof() && t.RecNo() != 0; t.Next()) {
            if (t.Deleted()) {
                ++deleted;
                continue;
            }
            const QString breed = breedGroup(QString::fromStdString(t.AsString("breed")));
            // Trace for Beagle, Beagle, Boxer: the "Beagle 2" line is written when Boxer arrives,
            // and "Boxer 1" after the loop.
            if (count > 0 && breed != key) {
                listing.addLine(countLine(key, count));
                count = 0;
            }
            key = breed;
            ++count;
            ++total;
        }
        if (count > 0)
            listing.addLine(countLine(key, count));
        t.SetOrderToTag(tag);
        t.SetHideDeletedRecs(hide);
        if (recNo > 0)
            t.Go(recNo);
        else
            t.First();
    }
    listing.addBlank();
    listing.addLine(QStringLiteral("Total Entries = %1").arg(total, 3));
    listing.addBlank();
    if (deleted > 0)
        listing.addLine(QStringLiteral("with %1 deleted entries").arg(deleted, 3));
    return listing;
}

// The fill callback builds a fresh listing on each call and copies only its lines into the form's
// listing. The callback holds dm by reference, so the data module must outlive the form.
std::unique_ptr<TListForm> newBreedsEnteredForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = QStringLiteral("Breeds Entered List");
    options.filter = QStringLiteral("Text files (*.txt)|*.txt");
    options.defaultExtension = QStringLiteral("txt");
    options.richText = false;
    options.printTitle = QStringLiteral("Breeds Entered");
    options.helpMenu = false;
    options.accelerators = true;
    options.horizontalScrollBar = false;
    auto form = std::make_unique<TListForm>(
        options, [&dm](Listing& listing) { listing.lines = breedsEnteredListing(dm).lines; }, prompter,
        dm.settings(), parent);
    // The note goes after the layout's first item, but only when the layout is a QVBoxLayout;
    // otherwise it is left out.
    if (auto* layout = qobject_cast<QVBoxLayout*>(form->layout())) {
        auto* note = new QLabel(
            QStringLiteral(
                "This is a simple listing of all the breeds entered in your show.  No separation of trials or variety."),
            form.get());
        note->setContentsMargins(6, 4, 6, 4);
        layout->insertWidget(1, note);
    }
    return form;
}
