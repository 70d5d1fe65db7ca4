/*
 * A modal dialog that adds or changes one record of dm.Owners through the shared owner boxes,
 * which are bound by its own TDataSource. The caller sets the mode with setNewOwner before
 * activate reads it. activate opens the owners table and then either appends a record with the
 * next owner number and the typed name split into last and first, or puts the current record into
 * edit. Save applies the rule of the focused box, posts, and keeps the owner ID for the caller.
 * Reject cancels the edit and clears that ID for a new owner, and done detaches the source.
 */
#include "masters/Uowneredit.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "masters/Uownerboxes.h"
#include "masters/Uownerrules.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Uwinpos.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool editing(const dbf::TTzDbf& t)
{
    return t.state() == dbf::TTzDbf::State::Edit || t.state() == dbf::TTzDbf::State::Insert;
}

QString trimmedField(const dbf::TTzDbf& t, const char* field)
{
    return t.Active() ? QString::fromStdString(t.AsString(field)).trimmed() : QString();
}

}  // namespace

TOwnerEditForm::TOwnerEditForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), source_(new TDataSource(dm.Owners, this))
{
    setObjectName(QStringLiteral("TOwnerEditForm"));
    setWindowTitle(QStringLiteral("Owner Information"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The owner ID sits between the phone and the e-mail address.
    for (const OwnerBoxDesign& d : kOwnerBoxes) {
        // The read-only Owner ID row is inserted just before the e-mail row.
        if (QLatin1String(d.field) == QLatin1String("email")) {
            ownerIdBox_ = new QLineEdit(this);
            ownerIdBox_->setReadOnly(true);
            // NoFocus keeps Tab from stopping on the read-only ID box.
            ownerIdBox_->setFocusPolicy(Qt::NoFocus);
            ownerIdBox_->setMaximumWidth(80);
            form->addRow(QStringLiteral("Owner ID"), ownerIdBox_);
        }
        TDbEdit* box = makeOwnerBox(d, *source_, prompter_, this);
        form->addRow(QString::fromLatin1(d.caption), box);
        boxes_.push_back(box);
    }
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    // Enter must not save behind the user's back when it is not set to move on.
    for (QPushButton* b : {save_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, &TOwnerEditForm::SaveClick);
    connect(cancel_, &QPushButton::clicked, this, &TOwnerEditForm::CancelClick);
    connect(source_, &TDataSource::recordChanged, this, &TOwnerEditForm::showOwnerId);
    boxRules_ = new OwnerBoxRules(box(QStringLiteral("state")), box(QStringLiteral("country")), this);

    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(save_, cancel_);
    resize(420, 340);
    new WindowPositionKeeper(this, dm_.settings(), QStringLiteral("TOwnerEditForm"));
}

TOwnerEditForm::~TOwnerEditForm()
{
    // A record still being added or changed when the dialog goes is cancelled, not left open on
    // the table.
    if (source_->attached() && editing(dm_.Owners))
        dm_.Owners.Cancel();
    source_->detach();
}

TDbEdit* TOwnerEditForm::box(const QString& field) const
{
    return boxForField(boxes_, field);
}

void TOwnerEditForm::setNewOwner(bool isNew, const QString& typedName)
{
    newOwner_ = isNew;
    typedName_ = typedName;
}

bool TOwnerEditForm::activate()
{
    const GenDefs settings = dm_.settings();
    keys_->setPrefs(KeyboardPrefs::read(settings, defaults::kKeyboardOwnerEdit, defaults::kKeyboardOwnerEdit));
    autoCaps_ = settings.autoCaps(defaults::kKeyboardOwnerEdit);
    setOwnerAutoCaps(boxes_, autoCaps_);

    dbf::TTzDbf& t = dm_.Owners;
    try {
        dm_.openOwners();
        // A new owner has no ID until it is saved.
        if (newOwner_) {
            ownerId_.clear();
            const QString id = dm_.nextOwnerNumber();
            t.Append();
            t.SetString("owner_id", id.toStdString());
            const owners::TypedName name = owners::splitTypedName(typedName_);
            t.SetString("last", name.last.toStdString());
            t.SetString("first", name.first.toStdString());
            source_->attach();
            source_->refresh();
            // The focus goes to Address when the typed name had a comma, and to First Name
            // otherwise.
            box(name.hasComma ? QStringLiteral("address") : QStringLiteral("first"))->setFocus();
            return true;
        }
        // With no current record, the method returns false without a message.
        if (t.RecNo() == 0)
            return false;
        t.Edit();
    } catch (const dbf::DbfError& e) {
        // Append or Edit may already have begun, so the record is cancelled before the error is
        // shown.
        if (t.Active() && editing(t))
            t.Cancel();
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    // When editing, ownerId_ holds the record's own ID from the start.
    ownerId_ = trimmedField(t, "owner_id");
    source_->attach();
    source_->refresh();
    box(QStringLiteral("first"))->setFocus();
    return true;
}

void TOwnerEditForm::showOwnerId()
{
    ownerIdBox_->setText(trimmedField(dm_.Owners, "owner_id"));
}

void TOwnerEditForm::StateExit()
{
    boxRules_->applyState();
}

void TOwnerEditForm::CountryExit()
{
    boxRules_->applyCountry();
}

void TOwnerEditForm::SaveClick()
{
    // Page Down saves without the box being left.
    boxRules_->applyFocused();
    dbf::TTzDbf& t = dm_.Owners;
    try {
        // When the post fails, the dialog stays open with the record still in edit.
        t.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    ownerId_ = trimmedField(t, "owner_id");
    // Clearing newOwner_ keeps any later reject from emptying the ID just saved.
    newOwner_ = false;
    accept();
}

void TOwnerEditForm::CancelClick()
{
    reject();
}

void TOwnerEditForm::reject()
{
    // A new owner that was never saved gives the caller no ID.
    if (newOwner_)
        ownerId_.clear();
    if (dm_.Owners.Active() && editing(dm_.Owners))
        dm_.Owners.Cancel();
    QDialog::reject();
}

void TOwnerEditForm::done(int result)
{
    // The caller's own view of the owners table follows it again.
    source_->detach();
    QDialog::done(result);
}

