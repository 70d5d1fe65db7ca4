#include "masters/Udogs.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "data/Utoday.h"
#include "masters/Uowneredit.h"
#include "masters/Uownerrules.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Unavbar.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The boxes in typing order, which is the order Tab follows: field, caption, kind, whether
// automatic capitals apply, and where the box sits (two columns of caption and box).
enum class BoxKind { Reg, Text, Date, Breed };
struct DogBox {
    const char* field;
    const char* caption;
    BoxKind kind;
    bool autoCaps;
    int row;
    int column;
};
const DogBox kBoxes[] = {
    {"reg", "Registration #", BoxKind::Reg, false, 0, 0},
    {"dog", "Dog's Registered Name", BoxKind::Text, true, 1, 0},
    {"callname", "Call Name", BoxKind::Text, true, 2, 0},
    {"bdate", "Birthdate", BoxKind::Date, false, 3, 0},
    {"owner2", "Owners2", BoxKind::Text, true, 4, 0},
    {"titles_pre", "Title Prefix", BoxKind::Text, true, 5, 0},
    {"titles_end", "Titles Suffix", BoxKind::Text, true, 6, 0},
    {"breed", "Breed (Variety)", BoxKind::Breed, false, 0, 1},
    {"jmp_ht", "Jump Height", BoxKind::Text, false, 1, 1},
};
// Blanks are stored for the digits not typed, so the empty mask reads "R-  -".
const QString kRegMask = QStringLiteral("R-99-99999;_");

const QStringList kGridColumns = {
    QStringLiteral("reg"),   QStringLiteral("dog"),   QStringLiteral("callname"), QStringLiteral("jmp_ht"),
    QStringLiteral("first"), QStringLiteral("last"),  QStringLiteral("owner2"),   QStringLiteral("breed"),
    QStringLiteral("bdate"), QStringLiteral("owner_id"), QStringLiteral("modified")};

const QString kMustEnterReg = QStringLiteral("You MUST enter a Registration Number!");
const QString kPickerNote = QStringLiteral(
    "Select Owner by Highlighting Name then hit Enter. To Add a New Owner - either enter part or all of the Last "
    "Name then hit Enter");

// The owner panel's lines as the window shows them before the first record.
const char* const kOwnerLineCaptions[] = {"Owner Name", "Address Info", "Email", "Phone:"};

}  // namespace

QString& TDogForm::lastFindText()
{
    static QString text;
    return text;
}

TDogForm::TDogForm(Tdmod& dm, Prompter& prompter, TOwnerEditForm* ownerEdit, const QString& startReg,
                   QWidget* parent)
    : TMasterForm(dm, dm.Dogs, prompter, lastFindText(), 5, parent), startReg_(startReg), ownerEdit_(ownerEdit)
{
    setObjectName(QStringLiteral("TDogForm"));
    setWindowTitle(QStringLiteral("Dog Master Database"));

    QMenu* file = addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Exit"), [this] { close(); });
    QMenu* index = addMenu(QStringLiteral("&Index"));
    for (const dogs::DogOrder& o : dogs::dogOrders())
        addOrder(index, o.item, QString(), o.tag);
    QMenu* view = addMenu(QStringLiteral("&View"));
    // Both name what they do next.
    gridCommand_ = addCommand(view, QStringLiteral("Show Grid"), [this] { GridClick(); });
    deletesCommand_ = addCommand(view, QStringLiteral("Show Deletes"), [this] { DeletesClick(); });
    QMenu* tasks = addMenu(QStringLiteral("&Tasks"));
    addCommand(tasks, QStringLiteral("Pack/Remove Deletes"), [this] { PackClick(); });
    addCommand(tasks, QStringLiteral("Remove ALL Records from Database"), [this] { RemoveAllClick(); });

    auto* boxes = new QGridLayout;
    for (const DogBox& d : kBoxes) {
        const QString field = QString::fromLatin1(d.field);
        QWidget* made = nullptr;
        if (d.kind == BoxKind::Date) {
            made = birthdate_ = new TDbDate(*source_, field, prompter_, this);
        } else if (d.kind == BoxKind::Breed) {
            made = breed_ = new TDbPickList(*source_, field, prompter_, this);
        } else {
            const EditStyle style = d.kind == BoxKind::Reg ? EditStyle{true, false, kRegMask} : EditStyle{};
            auto* box = new TDbEdit(*source_, field, prompter_, style, this);
            boxes_.push_back(box);
            made = box;
        }
        made->setObjectName(field);
        boxes->addWidget(new QLabel(QString::fromLatin1(d.caption), this), d.row, d.column * 2);
        boxes->addWidget(made, d.row, d.column * 2 + 1);
    }
    ownerIdBox_ = new QLineEdit(this);
    modifiedBox_ = new QLineEdit(this);
    for (QLineEdit* shownOnly : {ownerIdBox_, modifiedBox_}) {
        shownOnly->setReadOnly(true);
        shownOnly->setFocusPolicy(Qt::NoFocus);
    }
    boxes->addWidget(new QLabel(QStringLiteral("Owner ID"), this), 2, 2);
    boxes->addWidget(ownerIdBox_, 2, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Info Modified"), this), 3, 2);
    boxes->addWidget(modifiedBox_, 3, 3);
    boxes->addWidget(deleted_, 4, 3);

    // The owner panel: the owner's lines, or the picker that chooses another owner.
    auto* owner = new QVBoxLayout;
    for (const char* caption : kOwnerLineCaptions) {
        auto* line = new QLabel(QString::fromLatin1(caption), this);
        // Names are shown as they are stored: no markup, and an ampersand is an ampersand.
        line->setTextFormat(Qt::PlainText);
        owner->addWidget(line);
        ownerLines_.push_back(line);
    }
    pickerNote_ = new QLabel(kPickerNote, this);
    pickerNote_->setWordWrap(true);
    owner->addWidget(pickerNote_);
    picker_ = new QComboBox(this);
    picker_->setEditable(true);
    // The typed text is matched by the picker's own rule when it is left; completing it on the
    // way would change what is matched.
    picker_->setInsertPolicy(QComboBox::NoInsert);
    picker_->setCompleter(nullptr);
    owner->addWidget(picker_);
    changeOwner_ = new QPushButton(QStringLiteral("Change Owner"), this);
    changeOwner_->setAutoDefault(false);
    owner->addWidget(changeOwner_, 0, Qt::AlignLeft);
    owner->addStretch();
    boxes->addLayout(owner, 5, 2, 3, 2);
    layout_->addLayout(boxes);

    layout_->addLayout(buttonRow({
        {&edit_, "&Edit", "Edit the current Entry"},
        {&cancel_, "&Cancel", "Cancel the current edits"},
        {&delete_, "&Delete", "Toggle Delete/UnDelete"},
        {&find_, "&Find", "Find by the current index"},
        {&save_, "&Save", "Save the current data"},
        {&gridButton_, "Show &Grid", ""},
        {&close_, "Cl&ose", ""},
        {&add_, "&Add", "Add a new Entry"},
    }));
    connect(gridButton_, &QPushButton::clicked, this, &TDogForm::GridClick);
    connect(changeOwner_, &QPushButton::clicked, this, &TDogForm::ChangeOwnerClick);
    // After the base's Cancel: the owner shown again, and Change Owner in place of the picker.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        closeOwnerPicker();
        showOwner();
    });
    // A move while a dog is being changed posts it; it passes the same checks as Save.
    navigator_->setBeforeMove([this] { return !editing() || (dateBoxesSettled(this) && maySave()); });

    setGridModel(new TTableModel(dm_.Dogs, prompter_, kGridColumns, this));
    layout_->addWidget(grid_, 1);
    addStatusBar(true);

    box(QStringLiteral("reg"))->installEventFilter(this);
    picker_->installEventFilter(this);
    picker_->lineEdit()->installEventFilter(this);
    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(save_, cancel_);
    closeOwnerPicker();
    resize(900, 680);
    new WindowPositionKeeper(this, dm_.settings(), QStringLiteral("TDogForm"));
}

TDogForm::~TDogForm()
{
    pickerOpen_ = false;
    // A half-made dog is dropped before the order is put back; the base would drop it only
    // afterwards.
    if (source_->attached() && editing())
        dm_.Dogs.Cancel();
    source_->detach();
    leaveForEntryWindow();
}

// --- Opening -----------------------------------------------------------------------------------------

void TDogForm::openTable()
{
    dm_.openDogs();
}

void TDogForm::prepare()
{
    const GenDefs settings = dm_.settings();
    const bool keyDefault = defaults::kKeyboardEditingWindows;
    keys_->setPrefs(KeyboardPrefs::read(settings, keyDefault, keyDefault));
    autoCaps_ = settings.autoCaps(keyDefault);
    for (const DogBox& d : kBoxes) {
        if (d.kind == BoxKind::Text)
            box(QString::fromLatin1(d.field))->setAutoCaps(autoCaps_ && d.autoCaps);
    }

    // Without breeds or owners the dogs can still be kept; the user is told why the lists are empty.
    try {
        dm_.openBreeds();
        breed_->setItems(picklists::breedPickList(dm_.Breeds));
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    try {
        dm_.openOwners();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    fillOwnerPicker();

    dbf::TTzDbf& t = dm_.Dogs;
    if (!picklists::regIsBlank(startReg_)) {
        const int rec = t.FindRecNo("REGNUM", picklists::regKey(startReg_).toUpper().toStdString());
        if (rec > 0)
            t.Go(rec);
    }
    showGrid(true);
    nameDeletesCommand();
    closeOwnerPicker();
    find_->setFocus();
}

void TDogForm::fillOwnerPicker()
{
    pickerItems_ = dogs::ownerPicker(dm_.Owners);
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    for (const picklists::OwnerItem& item : pickerItems_)
        picker_->addItem(item.text, item.number);
    picker_->setCurrentIndex(-1);
}

TMasterForm::Order TDogForm::order(const std::string& tag) const
{
    const dogs::DogOrder& o = dogs::dogOrder(tag);
    return {o.tag, QStringLiteral("Current Index = ") + o.status};
}

// --- Showing -----------------------------------------------------------------------------------------

void TDogForm::showFields(bool marked)
{
    const dbf::TTzDbf& t = dm_.Dogs;
    ownerIdBox_->setText(t.Active() ? QString::fromStdString(t.AsString("owner_id")).trimmed() : QString());
    const QDate modified = t.Active() ? dateFromField(QString::fromStdString(t.AsDate("modified"))) : QDate();
    modifiedBox_->setText(dateText(modified));
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete"));
    showMarkedLook(marked, {ownerIdBox_, modifiedBox_, breed_->lineEdit(), birthdate_});
    showOwner();
}

void TDogForm::showOwner()
{
    const dbf::TTzDbf& t = dm_.Dogs;
    const QString ownerId = t.Active() ? QString::fromStdString(t.AsString("owner_id")) : QString();
    const dogs::OwnerPanelLines lines = dogs::ownerPanelLines(dm_.Owners, ownerId);
    const QString texts[] = {lines.name, lines.address, lines.email, lines.phone};
    for (std::size_t i = 0; i < ownerLines_.size(); ++i)
        ownerLines_[i]->setText(texts[i]);
}

void TDogForm::GridClick()
{
    showGrid(grid_->isHidden());
}

void TDogForm::showGrid(bool show)
{
    grid_->setVisible(show);
    gridButton_->setText(show ? QStringLiteral("Hide &Grid") : QStringLiteral("Show &Grid"));
    gridCommand_->setText(show ? QStringLiteral("Hide Grid") : QStringLiteral("Show Grid"));
    if (show)
        grid_->reload();
}

void TDogForm::nameDeletesCommand()
{
    const bool hidden = dm_.Dogs.HideDeletedRecs();
    deletesCommand_->setText(hidden ? QStringLiteral("Show Deletes") : QStringLiteral("Hide Deletes"));
}

void TDogForm::DeletesClick()
{
    dbf::TTzDbf& t = dm_.Dogs;
    // Hiding may move off the record, which would post a dog being changed.
    if (!t.Active() || editing())
        return;
    t.SetHideDeletedRecs(!t.HideDeletedRecs());
    nameDeletesCommand();
    grid_->reload();
    showRecord();
}

// --- Commands ----------------------------------------------------------------------------------------

QString TDogForm::recordName() const
{
    return QString::fromStdString(dm_.Dogs.AsString("dog")).trimmed();
}

QString TDogForm::findName() const
{
    return dogs::dogOrder(dm_.Dogs.CurrentTag()).findName;
}

bool TDogForm::seek(const QString& answer)
{
    // Find reads its answer as the owners window does: a record number in record order,
    // otherwise the trimmed text in capitals sought in the current order.
    return owners::seekOwner(dm_.Dogs, answer);
}

QString TDogForm::notFoundText(const QString& answer) const
{
    return dogs::notFoundText(dm_.Dogs.CurrentTag(), answer);
}

void TDogForm::AddClick()
{
    dbf::TTzDbf& t = dm_.Dogs;
    if (!t.Active())
        return;
    try {
        t.Append();
        t.SetDate("modified", dateToField(today()).toStdString());
        takeAsUnchanged();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    source_->refresh();
    box(QStringLiteral("reg"))->setFocus();
}

void TDogForm::EditClick()
{
    editCurrent(box(QStringLiteral("reg")));
}

void TDogForm::RegExit()
{
    // Only a dog being changed can be given a number; browsing past a blank one says nothing.
    if (!dm_.Dogs.Active() || !editing())
        return;
    if (picklists::regIsBlank(QString::fromStdString(dm_.Dogs.AsString("reg")))) {
        prompter_.information(kMustEnterReg);
        box(QStringLiteral("reg"))->setFocus();
    }
}

bool TDogForm::maySave()
{
    dbf::TTzDbf& t = dm_.Dogs;
    if (!t.Active() || !editing())
        return true;
    TDbEdit* reg = box(QStringLiteral("reg"));
    if (picklists::regIsBlank(QString::fromStdString(t.AsString("reg")))) {
        prompter_.information(kMustEnterReg);
        reg->setFocus();
        return false;
    }
    const int holder = dogs::dogHoldingReg(t);
    if (holder == 0)
        return true;
    if (ask(dogs::regHeldQuestion(t, holder), dogs::kRegHeldButtons) == QLatin1Char('Y')) {
        closeOwnerPicker();
        t.Cancel();
        t.Go(holder);
        find_->setFocus();
    } else {
        reg->setFocus();
    }
    return false;
}

QString TDogForm::removeAllQuestion() const
{
    return QStringLiteral("Are you sure you want to permanently remove all Dogs?");
}

// --- Change Owner ------------------------------------------------------------------------------------

void TDogForm::ChangeOwnerClick()
{
    const dbf::TTzDbf& t = dm_.Dogs;
    // With no dog on screen, giving an owner would start a dog without a number.
    if (!t.Active() || pickerOpen_ || (!editing() && t.RecNo() == 0))
        return;
    pickerNote_->show();
    picker_->show();
    {
        // The dog's own owner starts highlighted, so leaving at once keeps that owner even when
        // another has the same name.
        const QSignalBlocker quiet(picker_);
        const QString ownerId = QString::fromStdString(t.AsString("owner_id"));
        picker_->setCurrentIndex(picker_->findData(ownerId.trimmed()));
        if (picker_->currentIndex() < 0)
            picker_->setEditText(dogs::pickerPreset(dm_.Owners, ownerId));
    }
    picker_->lineEdit()->selectAll();
    pickerOpen_ = true;
    // The picker takes the focus before Change Owner goes, so the focus passes through no box.
    picker_->setFocus();
    for (std::size_t i = 1; i < ownerLines_.size(); ++i)
        ownerLines_[i]->hide();
    changeOwner_->hide();
}

void TDogForm::OwnerPickerExit()
{
    if (!pickerOpen_)
        return;
    // Closed before anything else: the owner edit window takes the focus from the picker.
    pickerOpen_ = false;
    const QString typed = picker_->currentText().trimmed();
    const int at = picker_->currentIndex();
    std::optional<picklists::OwnerItem> highlighted;
    if (at >= 0)
        highlighted = picklists::OwnerItem{picker_->itemText(at), picker_->itemData(at).toString()};
    const std::optional<picklists::PickedOwner> picked =
        picklists::pickOwner(prompter_, pickerItems_, picklists::deletedOwners(dm_.Owners), typed, highlighted);
    std::optional<QString> ownerId;
    if (picked && picked->isNew) {
        ownerId = addOwner(typed);
    } else if (picked) {
        ownerId = showNumberText(picked->owner.number.toInt());
        if (picked->owner.deleted) {
            try {
                picklists::undeleteOwner(dm_.Owners, *ownerId);
            } catch (const dbf::DbfError& e) {
                prompter_.error(QString::fromUtf8(e.what()));
                ownerId.reset();
            }
            fillOwnerPicker();
        }
    }
    closeOwnerPicker();
    if (ownerId)
        giveOwner(*ownerId);
    showOwner();
}

std::optional<QString> TDogForm::addOwner(const QString& typed)
{
    if (!ownerEdit_)
        ownerEdit_ = new TOwnerEditForm(dm_, prompter_, this);
    ownerEdit_->setNewOwner(true, typed);
    if (!ownerEdit_->activate() || runModal_(*ownerEdit_) != QDialog::Accepted)
        return std::nullopt;
    // The new owner is offered from now on.
    fillOwnerPicker();
    return ownerEdit_->ownerId();
}

void TDogForm::giveOwner(const QString& ownerId)
{
    const dbf::TTzDbf& owners = dm_.Owners;
    const int rec = dogs::ownerRecNo(owners, ownerId);
    if (rec == 0)
        return;
    dbf::TTzDbf& t = dm_.Dogs;
    try {
        if (!editing())
            t.Edit();
        for (const char* field : {"first", "last", "owner_id"})
            t.SetString(field, owners.Peek(owners.FieldNo(field), rec));
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    source_->refresh();
    // The owner is written at once, through the checks of Save.
    SaveClick();
}

void TDogForm::closeOwnerPicker()
{
    pickerOpen_ = false;
    for (QLabel* line : ownerLines_)
        line->show();
    changeOwner_->show();
    // A picker hidden with the focus would pass it on to whatever box comes next.
    if (picker_->hasFocus())
        changeOwner_->setFocus();
    picker_->hide();
    pickerNote_->hide();
}

// --- Events ------------------------------------------------------------------------------------------

bool TDogForm::leavingFor(const QWidget* button) const
{
    return button && QApplication::focusWidget() == button;
}

bool TDogForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool inPicker = watched == picker_ || watched == picker_->lineEdit();
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Cancel and Close drop what was being done; Save makes the checks itself, so they are
        // made once.
        if (owners::leavesBox(reason) && !leavingFor(cancel_) && !leavingFor(close_)) {
            if (watched == box(QStringLiteral("reg")) && !leavingFor(save_))
                RegExit();
            else if (inPicker)
                OwnerPickerExit();
        }
    } else if (event->type() == QEvent::KeyPress && inPicker && pickerOpen_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter chooses, with Enter as Tab or without it.
            focusNextTabStop(picker_, true);
            return true;
        }
        QLineEdit* line = picker_->lineEdit();
        const QString typed = key->text();
        const bool letter = typed.size() == 1 && typed.at(0) >= QLatin1Char('a') && typed.at(0) <= QLatin1Char('z');
        if (autoCaps_ && plain && letter) {
            const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            if (dogs::pickerCapital(line->text(), at)) {
                line->insert(typed.toUpper());
                return true;
            }
        }
    }
    return TMasterForm::eventFilter(watched, event);
}

void TDogForm::done(int result)
{
    if (!editSettled())
        return;
    // Closing takes the focus from the picker; that is no choice of owner.
    pickerOpen_ = false;
    TMasterForm::done(result);
    leaveForEntryWindow();
}

void TDogForm::leaveForEntryWindow()
{
    dbf::TTzDbf& t = dm_.Dogs;
    if (!t.Active())
        return;
    t.SetHideDeletedRecs(false);
    t.SetOrderToTag("REGNUM");
}
