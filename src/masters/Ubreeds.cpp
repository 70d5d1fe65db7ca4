#include "masters/Ubreeds.h"

#include "comms/list/Ulistform.h"
#include "data/Udatamod.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"
#include "tools/Uhelpview.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"
#include "ui/Upack.h"
#include "ui/Urecordgrid.h"
#include "ui/Uwinpos.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {


bool editing(const dbf::TTzDbf& t)
{
    return t.state() == dbf::TTzDbf::State::Edit || t.state() == dbf::TTzDbf::State::Insert;
}

// The grid of breeds, with the marked ones in red.
class BreedGridModel : public TTableModel {
public:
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
            if (rec != 0 && table_.Active() && table_.Peek(0, rec) == "*")
                return QBrush(Qt::red);
        }
        return TTableModel::data(index, role);
    }

private:
    dbf::TTzDbf& table_;
};

}  // namespace

QString& TBreedForm::lastFindText()
{
    static QString text;
    return text;
}

TBreedForm::TBreedForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), source_(new TDataSource(dm.Breeds, this))
{
    setObjectName(QStringLiteral("TBreedForm"));
    setWindowTitle(QStringLiteral("Breeds Database"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    buildMenus();

    model_ = new BreedGridModel(dm_.Breeds, prompter_, this);
    grid_ = new TRecordGrid(model_, dm_.Breeds, prompter_, this);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 340);
    layout->addWidget(grid_, 1);

    auto* marks = new QHBoxLayout;
    auto* redNote = new QLabel(QStringLiteral("RED indicates a Deleted record"), this);
    redNote->setStyleSheet(QStringLiteral("color: red"));
    deleted_ = deletedMarkLabel(this);
    marks->addWidget(redNote);
    marks->addStretch();
    marks->addWidget(deleted_);
    layout->addLayout(marks);
    layout->addWidget(new QLabel(QStringLiteral("Make changes within the grid.   Moving to a new row automatically saves "
                                                "the \nchanges or Click the SAVE button.  To Cancel a change - press the "
                                                "ESC Key \nwhile in the record or click the CANCEL button."),
                                 this));

    auto* buttons = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    buttons->addWidget(navigator_);
    addButtons(*buttons,
               {
                   {&find_, "&Find", "Find a Breed"},
                   {&save_, "&Save", "Save the current data"},
                   {&cancel_, "&Cancel", "Cancel the current edits"},
                   {&close_, "Cl&ose", "Close this window"},
                   {&add_, "&Add", "Add a new record"},
                   {&delete_, "Un&Delete", "Delete or UnDelete the current record"},
               },
               this);
    save_->setDefault(true);
    layout->addLayout(buttons);

    auto* status = new QStatusBar(this);
    recordPanel_ = new QLabel(status);
    status->addWidget(recordPanel_, 1);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    connect(find_, &QPushButton::clicked, this, &TBreedForm::FindClick);
    connect(add_, &QPushButton::clicked, this, &TBreedForm::AddClick);
    connect(delete_, &QPushButton::clicked, this, &TBreedForm::DeleteClick);
    connect(save_, &QPushButton::clicked, this, &TBreedForm::SaveClick);
    connect(cancel_, &QPushButton::clicked, this, &TBreedForm::CancelClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    resize(620, 560);
    centreOnScreen(this);
}

TBreedForm::~TBreedForm()
{
    if (source_->attached() && editing(dm_.Breeds))
        dm_.Breeds.Cancel();
    source_->detach();
}

void TBreedForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    const auto add = [this](QMenu* menu, const QString& caption, void (TBreedForm::*handler)()) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        commands_.push_back(a);
        return a;
    };
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("Edit Current Record"), &TBreedForm::EditClick);
    add(edit, QStringLiteral("Add a Record"), &TBreedForm::AddClick);
    add(edit, QStringLiteral("Delete/UnDelete"), &TBreedForm::DeleteClick);
    QMenu* tasks = bar->addMenu(QStringLiteral("&Tasks"));
    QAction* pack = add(tasks, QStringLiteral("Pack or Remove Deletes"), &TBreedForm::PackClick);
    pack->setToolTip(QStringLiteral("Use PACK to Permanently Remove Deletes"));
    pack->setStatusTip(pack->toolTip());
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("Name Formats"), &TBreedForm::NameFormatsClick);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
}

QAction* TBreedForm::command(const QString& caption) const
{
    for (QAction* a : commands_) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

QString TBreedForm::statusText() const
{
    return recordPanel_->text();
}

QString TBreedForm::deletedText() const
{
    return deleted_->text();
}

bool TBreedForm::activate()
{
    dbf::TTzDbf& t = dm_.Breeds;
    try {
        dm_.openBreeds();
        t.SetHideDeletedRecs(false);
        t.SetOrderToTag("BREEDNAME");
        if (t.RecNo() == 0)
            t.First();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    connect(source_, &TDataSource::stateChanged, this, &TBreedForm::followState, Qt::UniqueConnection);
    connect(source_, &TDataSource::recordChanged, this, &TBreedForm::showRecord, Qt::UniqueConnection);
    source_->attach();
    followState();
    showRecord();
    return true;
}

// --- Showing -----------------------------------------------------------------------------------------

void TBreedForm::followState()
{
    const bool changing = editing(dm_.Breeds);
    save_->setEnabled(changing);
    cancel_->setEnabled(changing);
    if (!changing)
        grid_->reload();
}

void TBreedForm::showRecord()
{
    const dbf::TTzDbf& t = dm_.Breeds;
    recordPanel_->setText(QStringLiteral("Rec # %1 / %2").arg(t.RecNo(), 3).arg(t.RecordCount(), 3));
    const bool marked = t.Active() && t.state() != dbf::TTzDbf::State::Insert && t.RecNo() != 0 && t.Deleted();
    deleted_->setText(marked ? QStringLiteral("DELETED") : QString());
    grid_->selectCurrentRow();
}

void TBreedForm::editCell(int column)
{
    const int row = model_->rowOf(dm_.Breeds.RecNo());
    if (row >= 0 && isVisible())
        grid_->edit(model_->index(row, column));
}

// --- Commands ----------------------------------------------------------------------------------------

void TBreedForm::FindClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active())
        return;
    const std::optional<QString> answer = prompter_.input(
        QStringLiteral("Find Record"), QStringLiteral("Enter Breed to find: "), lastFindText().leftJustified(20));
    if (!answer)
        return;
    const QString text = answer->trimmed();
    lastFindText() = text;
    const int before = t.RecNo();
    bool found = false;
    try {
        t.SetOrderToTag("BREEDNAME");
        found = t.Find(text.toUpper().toStdString());
        // After a miss the table's position is not to be relied on.
        if (!found && before > 0)
            t.Go(before);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    if (!found)
        prompter_.information(QStringLiteral("Could not find Breed ") + text);
    grid_->reload();
    showRecord();
}

void TBreedForm::AddClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active())
        return;
    try {
        // The new breed is written blank at once so the grid has a row to type it into; its
        // place in the order is taken when it is named.
        if (editing(t))
            t.Post();
        t.Append();
        t.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    grid_->reload();
    showRecord();
    editCell(0);
}

void TBreedForm::EditClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active() || t.RecNo() == 0)
        return;
    if (!editing(t))
        t.Edit();
    editCell(0);
}

void TBreedForm::DeleteClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active() || editing(t))
        return;
    try {
        toggleDeleteMark(t, prompter_, DeleteConfirmations{false, false});
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    grid_->reload();
    showRecord();
}

void TBreedForm::SaveClick()
{
    if (!editing(dm_.Breeds))
        return;
    try {
        dm_.Breeds.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}

void TBreedForm::CancelClick()
{
    if (editing(dm_.Breeds))
        dm_.Breeds.Cancel();
    followState();
}

void TBreedForm::PackClick()
{
    dbf::TTzDbf& t = dm_.Breeds;
    if (!t.Active() || askAndPack(t, prompter_) != PackResult::Packed)
        return;
    t.First();
    grid_->reload();
    showRecord();
}

void TBreedForm::NameFormatsClick()
{
    THelpForm::showDocument(this, QStringLiteral("RallyBreeds.rtf"));
}

void TBreedForm::done(int result)
{
    if (dm_.Breeds.Active() && editing(dm_.Breeds))
        dm_.Breeds.Cancel();
    source_->detach();
    QDialog::done(result);
}

// --- Breeds entered ----------------------------------------------------------------------------------

namespace {

// The breed without its variety: the text before "(", trailing blanks removed so that a breed
// written with a variety counts with the same breed written without one.
QString breedGroup(const QString& breed)
{
    const qsizetype paren = breed.indexOf(QLatin1Char('('));
    QString key = paren < 0 ? breed : breed.left(paren);
    while (!key.isEmpty() && key.back().isSpace())
        key.chop(1);
    return key;
}

QString countLine(const QString& key, int count)
{
    return key.leftJustified(30) + QLatin1Char('\t') + QStringLiteral("%1").arg(count, 3);
}

constexpr int kCountTabPt = 252;

}  // namespace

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
        for (t.First(); !t.Eof() && t.RecNo() != 0; t.Next()) {
            if (t.Deleted()) {
                ++deleted;
                continue;
            }
            const QString breed = breedGroup(QString::fromStdString(t.AsString("breed")));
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

std::unique_ptr<TListForm> newBreedsEnteredForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = QStringLiteral("Breeds Entered List");
    options.filter = QStringLiteral("Text files (*.txt)|*.txt");
    options.defaultExtension = QStringLiteral("txt");
    options.richText = false;
    options.printTitle = QStringLiteral("Breeds Entered");
    auto form = std::make_unique<TListForm>(
        options, [&dm](Listing& listing) { listing.lines = breedsEnteredListing(dm).lines; }, prompter, parent);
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
