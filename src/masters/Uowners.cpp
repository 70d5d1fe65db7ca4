#include "masters/Uowners.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "masters/Uownerboxes.h"
#include "masters/Uownerrules.h"
#include "ui/Ubound.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Unavbar.h"
#include "ui/Upack.h"
#include "ui/Urecordgrid.h"
#include "ui/Uwinpos.h"

#include <QActionGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Two columns of boxes as the window shows them, the typed boxes and the notes at these rows and
// columns; the owner ID and the date of the last change are shown, never typed, so they are
// plain boxes of their own.
struct BoxPlace {
    const OwnerBoxDesign& design;
    int row;
    int column;
};
const BoxPlace kPlaces[] = {
    {kOwnerBoxes[0], 0, 0}, {kOwnerBoxes[1], 1, 0}, {kOwnerBoxes[2], 2, 0}, {kOwnerBoxes[3], 3, 0},
    {kOwnerBoxes[4], 4, 0}, {kOwnerBoxes[5], 5, 0}, {kOwnerBoxes[6], 6, 0}, {kOwnerBoxes[7], 0, 1},
    {kOwnerBoxes[8], 1, 1}, {kOwnerNotesBox, 3, 1},
};

const QStringList kGridColumns = {QStringLiteral("OWNER_ID"), QStringLiteral("FIRST"),   QStringLiteral("LAST"),
                                  QStringLiteral("ADDRESS"),  QStringLiteral("CITY"),    QStringLiteral("STATE"),
                                  QStringLiteral("ZIP"),      QStringLiteral("PHONE"),   QStringLiteral("EMAIL"),
                                  QStringLiteral("modified")};

const QString kRemoveAllQuestion = QStringLiteral("Are you sure you want to permanently remove all Owners?");
const QString kRemoveDogsQuestion =
    QStringLiteral("The Dog Master should also have all records removed.;Would you like to do this now?");

bool editing(const dbf::TTzDbf& t)
{
    return t.state() == dbf::TTzDbf::State::Edit || t.state() == dbf::TTzDbf::State::Insert;
}

QString trimmedField(const dbf::TTzDbf& t, const char* field)
{
    return t.Active() ? QString::fromStdString(t.AsString(field)).trimmed() : QString();
}

}  // namespace

QString& TOwnerForm::lastFindText()
{
    static QString text;
    return text;
}

TOwnerForm::TOwnerForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), source_(new TDataSource(dm.Owners, this))
{
    setObjectName(QStringLiteral("TOwnerForm"));
    setWindowTitle(QStringLiteral("Owner's Data Base"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    buildMenus(this);

    auto* boxes = new QGridLayout;
    for (const BoxPlace& p : kPlaces) {
        TDbEdit* box = makeOwnerBox(p.design, *source_, prompter_, this);
        boxes->addWidget(new QLabel(QString::fromLatin1(p.design.caption), this), p.row, p.column * 2);
        boxes->addWidget(box, p.row, p.column * 2 + 1);
        boxes_.push_back(box);
    }
    ownerIdBox_ = new QLineEdit(this);
    modifiedBox_ = new QLineEdit(this);
    for (QLineEdit* shownOnly : {ownerIdBox_, modifiedBox_}) {
        shownOnly->setReadOnly(true);
        shownOnly->setFocusPolicy(Qt::NoFocus);
    }
    boxes->addWidget(new QLabel(QStringLiteral("Owner ID"), this), 2, 2);
    boxes->addWidget(ownerIdBox_, 2, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Added/Modified"), this), 4, 2);
    boxes->addWidget(modifiedBox_, 4, 3);
    deleted_ = deletedMarkLabel(this);
    boxes->addWidget(deleted_, 5, 3);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    buttons->addWidget(navigator_);
    addButtons(*buttons,
               {
                   {&find_, "&Find", "Find by Current Index"},
                   {&add_, "&Add", "Add a new record"},
                   {&edit_, "&Edit", "Edit the current record"},
                   {&delete_, "&Delete ", "Toggle Delete/UnDelete current record"},
                   {&save_, "&Save", "Save the current data"},
                   {&cancel_, "&Cancel", "Cancel the current edits"},
                   {&close_, "Cl&ose", ""},
               },
               this);
    layout->addLayout(buttons);

    model_ = new TTableModel(dm_.Owners, prompter_, kGridColumns, this);
    grid_ = new TRecordGrid(model_, dm_.Owners, prompter_, this);
    layout->addWidget(grid_, 1);

    auto* status = new QStatusBar(this);
    recordPanel_ = new QLabel(status);
    orderPanel_ = new QLabel(status);
    status->addWidget(recordPanel_, 1);
    status->addWidget(orderPanel_, 1);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    connect(find_, &QPushButton::clicked, this, &TOwnerForm::FindClick);
    connect(add_, &QPushButton::clicked, this, &TOwnerForm::AddClick);
    connect(edit_, &QPushButton::clicked, this, &TOwnerForm::EditClick);
    connect(delete_, &QPushButton::clicked, this, &TOwnerForm::DeleteClick);
    connect(save_, &QPushButton::clicked, this, &TOwnerForm::SaveClick);
    connect(cancel_, &QPushButton::clicked, this, &TOwnerForm::CancelClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    boxRules_ = new OwnerBoxRules(box(QStringLiteral("state")), box(QStringLiteral("country")), this);

    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(save_, cancel_);
    resize(820, 600);
    centreOnScreen(this);
}

TOwnerForm::~TOwnerForm()
{
    // An owner left half made is never posted by a later move of the table.
    if (source_->attached() && editing(dm_.Owners))
        dm_.Owners.Cancel();
    source_->detach();
}

void TOwnerForm::buildMenus(QWidget* host)
{
    auto* bar = new QMenuBar(host);
    QMenu* index = bar->addMenu(QStringLiteral("&Index"));
    auto* orders = new QActionGroup(this);
    for (const owners::OwnerOrder& o : owners::ownerOrders()) {
        QAction* a = index->addAction(o.item);
        a->setCheckable(true);
        a->setToolTip(o.hint);
        a->setStatusTip(o.hint);
        a->setData(QString::fromStdString(o.tag));
        orders->addAction(a);
        const std::string tag = o.tag;
        connect(a, &QAction::triggered, this, [this, tag] { OrderClick(tag); });
        commands_.push_back(a);
    }
    QMenu* tasks = bar->addMenu(QStringLiteral("&Tasks"));
    QAction* pack = tasks->addAction(QStringLiteral("Pack/Remove Deletes"));
    QAction* removeAll = tasks->addAction(QStringLiteral("Remove All Records from Database"));
    connect(pack, &QAction::triggered, this, &TOwnerForm::PackClick);
    connect(removeAll, &QAction::triggered, this, &TOwnerForm::RemoveAllClick);
    commands_.push_back(pack);
    commands_.push_back(removeAll);
    static_cast<QVBoxLayout*>(host->layout())->setMenuBar(bar);
}

TDbEdit* TOwnerForm::box(const QString& field) const
{
    for (TDbEdit* b : boxes_) {
        if (b->objectName().compare(field, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}

QAction* TOwnerForm::command(const QString& caption) const
{
    for (QAction* a : commands_) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

QString TOwnerForm::statusText(int panel) const
{
    return panel == 1 ? recordPanel_->text() : orderPanel_->text();
}

QString TOwnerForm::deletedText() const
{
    return deleted_->text();
}

bool TOwnerForm::activate()
{
    dbf::TTzDbf& t = dm_.Owners;
    try {
        dm_.openOwners();
        t.SetHideDeletedRecs(false);
        if (t.RecNo() == 0)
            t.First();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    const GenDefs settings = dm_.settings();
    const bool keyDefault = defaults::kKeyboardEditingWindows;
    keys_->setPrefs(KeyboardPrefs::read(settings, keyDefault, keyDefault));
    autoCaps_ = settings.autoCaps(keyDefault);
    setOwnerAutoCaps(boxes_, autoCaps_);

    connect(source_, &TDataSource::stateChanged, this, &TOwnerForm::followState, Qt::UniqueConnection);
    connect(source_, &TDataSource::recordChanged, this, &TOwnerForm::showRecord, Qt::UniqueConnection);
    source_->attach();
    OrderClick("NAME");
    followState();
    return true;
}

// --- Showing -----------------------------------------------------------------------------------------

void TOwnerForm::followState()
{
    const bool changing = editing(dm_.Owners);
    save_->setEnabled(changing);
    cancel_->setEnabled(changing);
    for (QPushButton* b : {add_, edit_, delete_, find_})
        b->setEnabled(!changing);
    // A row chosen in the grid would post the half-made record.
    grid_->setEnabled(!changing);
    if (!changing)
        grid_->reload();
}

void TOwnerForm::showRecord()
{
    const dbf::TTzDbf& t = dm_.Owners;
    recordPanel_->setText(QStringLiteral("Rec # %1 / %2").arg(t.RecNo(), 5).arg(t.RecordCount(), 5));
    ownerIdBox_->setText(trimmedField(t, "owner_id"));
    const QDate modified = t.Active() ? dateFromField(QString::fromStdString(t.AsDate("modified"))) : QDate();
    modifiedBox_->setText(dateText(modified));
    showDeletedLook();
    grid_->selectCurrentRow();
}

void TOwnerForm::showDeletedLook()
{
    const dbf::TTzDbf& t = dm_.Owners;
    // While inserting, the table is still on the record it came from.
    const bool marked = t.Active() && t.state() != dbf::TTzDbf::State::Insert && t.Deleted();
    deleted_->setText(marked ? QStringLiteral("DELETED") : QString());
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete "));
    QPalette look;
    if (marked)
        look.setColor(QPalette::Base, Qt::red);
    for (QLineEdit* b : boxes_)
        b->setPalette(look);
    ownerIdBox_->setPalette(look);
    modifiedBox_->setPalette(look);
}

// --- Commands ----------------------------------------------------------------------------------------

QChar TOwnerForm::ask(const QString& question, const QString& buttons)
{
    return prompter_.message(question, buttons, Prompter::Mark::Question);
}

void TOwnerForm::OrderClick(const std::string& tag)
{
    dbf::TTzDbf& t = dm_.Owners;
    if (!t.Active())
        return;
    const owners::OwnerOrder& order = owners::ownerOrder(tag);
    t.SetOrderToTag(order.tag);
    orderPanel_->setText(QStringLiteral("Current Index = ") + order.status);
    for (QAction* a : commands_) {
        if (a->isCheckable())
            a->setChecked(a->data().toString().toStdString() == order.tag);
    }
    grid_->reload();
    showRecord();
}

void TOwnerForm::FindClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    const std::string tag = t.CurrentTag();
    const QString name = owners::ownerOrder(tag).findName;
    const std::optional<QString> answer = prompter_.input(
        QStringLiteral("Find Record"), QStringLiteral("Enter ") + name + QStringLiteral(" to find: "),
        lastFindText().leftJustified(20));
    if (!answer)
        return;
    lastFindText() = answer->trimmed();
    // One redraw for the record found, not one for each record passed on the way back.
    setUpdatesEnabled(false);
    bool found = false;
    try {
        found = owners::seekOwner(t, *answer);
    } catch (const dbf::DbfError& e) {
        setUpdatesEnabled(true);
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    setUpdatesEnabled(true);
    if (!found)
        prompter_.information(owners::notFoundText(tag, *answer));
}

void TOwnerForm::AddClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    try {
        const QString id = dm_.nextOwnerNumber();
        t.Append();
        t.SetString("owner_id", id.toStdString());
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    source_->refresh();
    box(QStringLiteral("first"))->setFocus();
}

void TOwnerForm::EditClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    // With no owner to change, an edit would start a new owner without an ID.
    if (!t.Active() || t.RecNo() == 0)
        return;
    t.Edit();
    box(QStringLiteral("first"))->setFocus();
}

void TOwnerForm::DeleteClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    if (!t.Active() || editing(t))
        return;
    try {
        toggleDeleteMark(t, prompter_, DeleteConfirmations{false, false});
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    source_->refresh();
}

void TOwnerForm::SaveClick()
{
    // Page Down saves without the box being left.
    boxRules_->applyFocused();
    try {
        dm_.Owners.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}

void TOwnerForm::CancelClick()
{
    dm_.Owners.Cancel();
}

void TOwnerForm::PackClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    if (!t.Active() || askAndPack(t, prompter_) != PackResult::Packed)
        return;
    t.First();
    grid_->reload();
    showRecord();
}

void TOwnerForm::RemoveAllClick()
{
    dbf::TTzDbf& t = dm_.Owners;
    if (!t.Active() || ask(kRemoveAllQuestion, QStringLiteral("No Yes")) != QLatin1Char('Y'))
        return;
    try {
        if (ask(kRemoveDogsQuestion, QStringLiteral("No Yes")) == QLatin1Char('Y')) {
            dm_.openDogs();
            dm_.Dogs.Zap();
        }
        t.Zap();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    grid_->reload();
    showRecord();
}

void TOwnerForm::StateExit()
{
    boxRules_->applyState();
}

void TOwnerForm::CountryExit()
{
    boxRules_->applyCountry();
}

// --- Events ------------------------------------------------------------------------------------------

void TOwnerForm::done(int result)
{
    // Closing, by the button, Esc or the title bar, drops an unsaved owner.
    if (dm_.Owners.Active() && editing(dm_.Owners))
        dm_.Owners.Cancel();
    source_->detach();
    QDialog::done(result);
}

