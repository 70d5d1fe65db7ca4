/*
 * Carries out what every master-table dialog shares: it builds the button row, the grid, the menus
 * and the status bar for a concrete window, opens and follows the table, and runs the commands.
 * source_ is the link between the table and the window. activate connects its stateChanged to
 * followState and its recordChanged to showRecord, so the buttons and panels track the table, and
 * done and the destructor detach it. followState takes a snapshot of the field values when a
 * change begins, and editSettled compares the record against that snapshot on closing to decide
 * whether to ask. followState and showRecord use save_, cancel_, grid_ and recordPanel_ without a
 * null check, so the building calls must come before activate.
 */
#include "masters/Umasterform.h"

#include "data/Udatamod.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"
#include "ui/Upack.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

TMasterForm::TMasterForm(Tdmod& dm, dbf::TTzDbf& table, Prompter& prompter, QString& lastFind, int recordDigits,
                         QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      table_(table),
      prompter_(prompter),
      source_(new TDataSource(table, this)),
      layout_(new QVBoxLayout(this)),
      deleted_(deletedMarkLabel(this)),
      lastFind_(lastFind),
      recordDigits_(recordDigits)
{
    setModal(true);
}

TMasterForm::~TMasterForm()
{
    // A record left half made is never posted by a later move of the table.
    if (source_->attached() && editing())
        table_.Cancel();
    source_->detach();
}

// --- Building ----------------------------------------------------------------------------------------

QBoxLayout* TMasterForm::buttonRow(std::initializer_list<ButtonDesign> designs)
{
    // The navigator is added first, so it sits at the left of the row, ahead of the designed
    // buttons.
    auto* row = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    row->addWidget(navigator_);
    addButtons(*row, designs, this);
    // The members are read only after addButtons has run. A member still null is skipped below, so
    // a window without some button gets no connection for it. Calling through a member pointer
    // still dispatches virtually, so AddClick and EditClick reach the concrete window's override.
    const std::pair<QPushButton*, void (TMasterForm::*)()> wiring[] = {
        {find_, &TMasterForm::FindClick},     {add_, &TMasterForm::AddClick},   {edit_, &TMasterForm::EditClick},
        {delete_, &TMasterForm::DeleteClick}, {save_, &TMasterForm::SaveClick}, {cancel_, &TMasterForm::CancelClick},
    };
    for (const auto& [button, handler] : wiring) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    if (close_)
        connect(close_, &QPushButton::clicked, this, &QDialog::close);
    return row;
}

void TMasterForm::setGridModel(TTableModel* model)
{
    model_ = model;
    // The grid is made here but not placed in the window; the concrete window puts it into
    // layout_.
    grid_ = new TRecordGrid(model_, table_, prompter_, this);
}

QMenu* TMasterForm::addMenu(const QString& title)
{
    // The menu bar is made on the first menu only and set as the layout's menu bar, so it stays
    // above the window's other widgets.
    if (!menus_) {
        menus_ = new QMenuBar(this);
        layout_->setMenuBar(menus_);
    }
    return menus_->addMenu(title);
}

QAction* TMasterForm::addCommand(QMenu* menu, const QString& caption, const std::function<void()>& handler)
{
    QAction* a = menu->addAction(caption);
    // Every command is kept in commands_, which is what command() and OrderClick search.
    connect(a, &QAction::triggered, this, handler);
    commands_.push_back(a);
    return a;
}

QAction* TMasterForm::addOrder(QMenu* menu, const QString& item, const QString& hint, const std::string& tag)
{
    // All orders share one QActionGroup, which is exclusive by default, so at most one order is
    // ticked at a time.
    if (!orders_)
        orders_ = new QActionGroup(this);
    QAction* a = addCommand(menu, item, [this, tag] { OrderClick(tag); });
    a->setCheckable(true);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    // The tag is stored on the action so that OrderClick can tick the action matching the order
    // actually set.
    a->setData(QString::fromStdString(tag));
    orders_->addAction(a);
    return a;
}

void TMasterForm::addStatusBar(bool withOrderPanel)
{
    auto* status = new QStatusBar(this);
    recordPanel_ = new QLabel(status);
    status->addWidget(recordPanel_, 1);
    if (withOrderPanel) {
        orderPanel_ = new QLabel(status);
        status->addWidget(orderPanel_, 1);
    }
    status->setSizeGripEnabled(false);
    // The bar is appended to layout_, so it is last only when it is called after the other widgets
    // are placed.
    layout_->addWidget(status);
}

// --- Reading -----------------------------------------------------------------------------------------

QAction* TMasterForm::command(const QString& caption) const
{
    for (QAction* a : commands_) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

QString TMasterForm::statusText(int panel) const
{
    // Any panel number other than 1 reads the order panel; the result is empty when that panel was
    // never made.
    const QLabel* shown = panel == 1 ? recordPanel_ : orderPanel_;
    return shown ? shown->text() : QString();
}

QString TMasterForm::deletedText() const
{
    return deleted_->text();
}

bool TMasterForm::editing() const
{
    return table_.state() == dbf::TTzDbf::State::Edit || table_.state() == dbf::TTzDbf::State::Insert;
}

// --- Opening -----------------------------------------------------------------------------------------

bool TMasterForm::activate()
{
    // Order matters here: the table is opened, deleted records are shown, and the table is put on
    // its first record when it is on none (RecNo 0).
    try {
        openTable();
        table_.SetHideDeletedRecs(false);
        if (table_.RecNo() == 0)
            table_.First();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        // The method returns before prepare or any connection, so a window whose table failed to
        // open follows nothing.
        return false;
    }
    prepare();
    // UniqueConnection keeps a second activate from connecting the handlers twice.
    connect(source_, &TDataSource::stateChanged, this, &TMasterForm::followState, Qt::UniqueConnection);
    connect(source_, &TDataSource::recordChanged, this, &TMasterForm::showRecord, Qt::UniqueConnection);
    source_->attach();
    const std::string start = startOrder();
    // The start order is set before the first display; OrderClick itself reloads the grid and
    // shows the record.
    if (!start.empty())
        OrderClick(start);
    // These are called directly so the buttons and panels are right from the start, without
    // waiting for a notification.
    followState();
    showRecord();
    return true;
}

// --- Showing -----------------------------------------------------------------------------------------

void TMasterForm::followState()
{
    const bool changing = editing();
    // The snapshot is taken only on the step into editing. Later notifications during the same
    // edit do not overwrite the values the record had when the change began.
    if (changing && !wasEditing_)
        takeAsUnchanged();
    wasEditing_ = changing;
    save_->setEnabled(changing);
    cancel_->setEnabled(changing);
    // When editing happens in the grid's cells, the grid and the browsing buttons are left alone
    // and stay usable.
    if (!editsInGrid()) {
        for (QPushButton* b : {add_, edit_, delete_, find_}) {
            if (b)
                b->setEnabled(!changing);
        }
        grid_->setEnabled(!changing);
    }
    // The grid is reloaded only when no record is being made or changed.
    if (!changing)
        grid_->reload();
}

void TMasterForm::showRecord()
{
    // arg with a field width right-aligns with spaces. For example, record 7 of 120 with
    // recordDigits 4 shows "Rec #    7 /  120".
    recordPanel_->setText(
        QStringLiteral("Rec # %1 / %2").arg(table_.RecNo(), recordDigits_).arg(table_.RecordCount(), recordDigits_));
    // While inserting, the table is still on the record it came from.
    const bool marked = table_.Active() && table_.state() != dbf::TTzDbf::State::Insert && table_.Deleted();
    deleted_->setText(marked ? QStringLiteral("DELETED") : QString());
    showFields(marked);
    grid_->selectCurrentRow();
}

// --- Commands ----------------------------------------------------------------------------------------

QChar TMasterForm::ask(const QString& question, const QString& buttons)
{
    // The answer is a character that callers compare with the first letter of a button caption
    // ('Y', 'S', 'D').
    return prompter_.message(question, buttons, Prompter::Mark::Question);
}

void TMasterForm::OrderClick(const std::string& tag)
{
    if (!table_.Active())
        return;
    // order() may replace an unknown tag with the window's fallback. The tag returned is the one
    // set on the table and the one compared below.
    const Order chosen = order(tag);
    table_.SetOrderToTag(chosen.tag);
    if (orderPanel_)
        orderPanel_->setText(chosen.panel);
    for (QAction* a : commands_) {
        // Each checkable command is ticked only when its stored tag equals the tag set; if none
        // matches, all are unticked.
        if (a->isCheckable())
            a->setChecked(a->data().toString().toStdString() == chosen.tag);
    }
    grid_->reload();
    showRecord();
}

void TMasterForm::FindClick()
{
    if (!table_.Active())
        return;
    const QString prompt = QStringLiteral("Enter ") + findName() + QStringLiteral(" to find: ");
    const std::optional<QString> answer =
        prompter_.input(QStringLiteral("Find Record"), prompt, lastFind_.leftJustified(20));
    if (!answer)
        return;
    // The remembered text is trimmed, but seek receives the answer exactly as typed.
    lastFind_ = answer->trimmed();
    // One redraw for the record found, not one for each record passed on the way back.
    setUpdatesEnabled(false);
    bool found = false;
    try {
        found = seek(*answer);
    } catch (const dbf::DbfError& e) {
        // Updates are turned back on before the error box, so the window is drawn again behind it.
        setUpdatesEnabled(true);
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    setUpdatesEnabled(true);
    if (!found)
        prompter_.information(notFoundText(*answer));
    grid_->reload();
    showRecord();
}

void TMasterForm::DeleteClick()
{
    if (!table_.Active() || editing())
        return;
    try {
        toggleDeleteMark(table_, prompter_, DeleteConfirmations{false, false});
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    grid_->reload();
    // The refresh shows the record again, so the DELETED mark and the red look follow the toggle.
    source_->refresh();
}

void TMasterForm::SaveClick()
{
    // beforeSave runs first so that a box not yet left has its rule applied before the checks look
    // at the record.
    beforeSave();
    // Either check can stop the save; the record then stays in edit for the user to fix.
    if (!dateBoxesSettled(this) || !maySave())
        return;
    try {
        table_.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}

void TMasterForm::CancelClick()
{
    // The state is read before Cancel, which ends the Insert or Edit state.
    const bool wasAdding = table_.state() == dbf::TTzDbf::State::Insert;
    table_.Cancel();
    // followState runs at once so that Add and Edit are enabled again before the isEnabled check
    // below.
    followState();
    // Back to where the change began, not to the next button (Delete) as Cancel greys out.
    if (QPushButton* back = wasAdding ? add_ : edit_; back && back->isEnabled())
        back->setFocus();
}

void TMasterForm::PackClick()
{
    if (!table_.Active())
        return;
    // After a pack the window moves to the first record.
    if (askAndPack(table_, prompter_) == PackResult::Packed)
        table_.First();
    // Shown again whatever the answer: the question may have stood over a stale view.
    followState();
    grid_->reload();
    showRecord();
}

void TMasterForm::RemoveAllClick()
{
    // Only a 'Y' answer goes on.
    if (!table_.Active() || ask(removeAllQuestion(), QStringLiteral("No Yes")) != QLatin1Char('Y'))
        return;
    try {
        // removeAlongside runs first; if it throws, Zap is not reached and the records stay.
        removeAlongside();
        table_.Zap();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    grid_->reload();
    showRecord();
}

// --- Events ------------------------------------------------------------------------------------------

void TMasterForm::done(int result)
{
    // When the user chose Cancel, or the save was refused or failed, the window stays open.
    if (!editSettled())
        return;
    source_->detach();
    QDialog::done(result);
}

bool TMasterForm::editSettled()
{
    // A cell still being typed in is written first, as leaving it would.
    if (editsInGrid() && grid_->isAncestorOf(QApplication::focusWidget()))
        grid_->setFocus();
    // With no table or nothing being changed, the window may close.
    if (!table_.Active() || !editing())
        return true;
    std::vector<std::string> now;
    // Fields are numbered from 1, as in takeAsUnchanged, so both lists line up value for value.
    for (int i = 1; i <= table_.FieldCount(); ++i)
        now.push_back(table_.AsString(i));
    // When the values equal the snapshot, the edit is cancelled without a question.
    if (now == unchanged_) {
        CancelClick();
        return true;
    }
    const QString name = recordName();
    const QChar answer = ask(QStringLiteral("Save the changes to ") + (name.isEmpty() ? QStringLiteral("this record") : name)
                                 + QLatin1Char('?'),
                             QStringLiteral("Save Discard Cancel"));
    if (answer == QLatin1Char('D'))
        CancelClick();
    else if (answer == QLatin1Char('S'))
        SaveClick();
    // Cancel, or a save that did not post, leaves the record in edit, which gives false and keeps
    // the window open.
    return !editing();
}

void TMasterForm::takeAsUnchanged()
{
    unchanged_.clear();
    for (int i = 1; i <= table_.FieldCount(); ++i)
        unchanged_.push_back(table_.AsString(i));
}

QString TMasterForm::recordName() const
{
    // Both fields must exist (FieldNo 0 means none). With first "Ann  " and last "Baker" the
    // result is "Ann Baker"; two blank names leave " ", which is trimmed to empty.
    if (table_.FieldNo("first") == 0 || table_.FieldNo("last") == 0)
        return {};
    return (QString::fromStdString(table_.AsString("first")).trimmed() + QLatin1Char(' ')
            + QString::fromStdString(table_.AsString("last")).trimmed())
        .trimmed();
}

void TMasterForm::addNumbered(const char* numberField, const std::function<QString()>& nextNumber, QWidget* firstBox)
{
    try {
        // The number is taken before Append, so if taking it throws, no record has been added.
        const QString number = nextNumber();
        table_.Append();
        table_.SetString(numberField, number.toStdString());
        // The snapshot is taken after the number is set, so the number alone does not count as a
        // change when closing.
        takeAsUnchanged();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    source_->refresh();
    firstBox->setFocus();
}

void TMasterForm::editCurrent(QWidget* firstBox)
{
    // A table that is closed or on no record (RecNo 0) is not put into edit.
    if (!table_.Active() || table_.RecNo() == 0)
        return;
    table_.Edit();
    firstBox->setFocus();
}

TDbEdit* TMasterForm::box(const QString& field) const
{
    return boxForField(boxes_, field);
}

void TMasterForm::showMarkedLook(bool marked, std::initializer_list<QLineEdit*> others)
{
    // A default palette carries the application's colours, so an unmarked record gets back the
    // normal look.
    QPalette look;
    if (marked)
        look.setColor(QPalette::Base, Qt::red);
    for (QLineEdit* b : boxes_)
        b->setPalette(look);
    for (QLineEdit* b : others)
        b->setPalette(look);
}
