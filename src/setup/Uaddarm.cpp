/*
 * Runs the window where team numbers are typed or assigned to the entries of the open show. The
 * addarm helpers supply the index orders, the team-number preferences and small rules.
 * TeamGridModel shows the entry table and refuses a typed Team # that is no number, while
 * TeamDelegate and TeamGrid pass Enter to the window. TAddArmForm keeps the table's record and the
 * grid's row in step both ways. It finishes any cell edit before a command, move or close, so a
 * refused Team # stops it, and reloads the rows after anything that may reorder them.
 */
#include "setup/Uaddarm.h"

#include "data/Udatamod.h"
#include "data/Uentryorders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/engine/Udbf.h"
#include "setup/Udefaults.h"
#include "setup/Uteamnumbers.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace addarm {

const std::vector<TeamOrder>& teamOrders()
{
    static const std::vector<TeamOrder> orders = [] {
        // Each row is group, item, index tag and status text. A row with an empty group goes
        // straight into the Index menu; the others go under a submenu named by the group.
        const char* const rows[][4] = {
            {"", "Last Name", "name", "Last Name"},
            {"", "KSRV #", "regnum", "KSRV #"},
            {"", "Team #", "armband", "Team #"},
            {"Level-Run-Food-Div By  Jump Heights", "Ascending Heights", "ajmpht",
             "Level-Run-Food-Div Ascending Jump Heights"},
            {"Level-Run-Food-Div By  Jump Heights", "Descending Heights", "djmpht",
             "Level-Run-Food-Div Descending Jump Heights"},
            {"Level-Run-Food By Jump Heights", "Ascending Heights", "asrtcode", "Level-Run-Food Ascending Jump Hdights"},
            {"Level-Run-Food By Jump Heights", "Descending Heights", "dsrtcode", "Level-Run-Food Descending Jump Hdights"},
            {"Level-Run-Div By Jump Heights", "Ascending Heights", "anfdjmpht", "Level-Run-Div Ascending Jump Heights"},
            {"Level-Run-Div By Jump Heights", "Descending Heights", "dnfdjmpht", "Level-Run-Div Descending Jump Heights"},
            {"Level-Run by Jump Heights", "Ascending Heights", "anfjmpht", "Level-Run Ascending Jump Heights"},
            {"Level-Run by Jump Heights", "Descending Heights", "dnfjmpht", "Level-Run Descending Jump Heights"},
            {"Jump Heights Only", "Ascending", "ajumphts", ""},
            {"Jump Heights Only", "Descending", "djumphts", ""},
            {"", "Input Order", "", "Input Order"},
        };
        std::vector<TeamOrder> o;
        for (const auto& r : rows)
            o.push_back({QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                         QString::fromLatin1(r[3])});
        return o;
    }();
    return orders;
}

TeamPrefs readTeamPrefs(const GenDefs& settings)
{
    TeamPrefs prefs;
    prefs.mode = settings.armbands(defaults::kArmbandsModeTeamWindow);
    prefs.digits = settings.digits(defaults::kDigitsTeamWindow);
    prefs.start = settings.armbandStart();
    // A step outside what the spin box offers would give every entry one number (0) or count down.
    prefs.increment = std::clamp(settings.armbandIncrement(), 1, 10);
    return prefs;
}

QString preferencesLine(const TeamPrefs& prefs)
{
    QString mode;
    // Other gives no mode text: "Current Team # Preferences = 4 Digits - Inc. of: 1".
    switch (teamNumberMode(prefs.mode)) {
    case TeamNumberMode::After: mode = QStringLiteral("AFTER - "); break;
    case TeamNumberMode::Input: mode = QStringLiteral("AS INPUTTED - "); break;
    case TeamNumberMode::Manual: mode = QStringLiteral("MANUAL - "); break;
    case TeamNumberMode::Other: break;
    }
    return QStringLiteral("Current Team # Preferences = ") + mode + QString::number(prefs.digits)
           + QStringLiteral(" Digits - Inc. of: ") + QString::number(prefs.increment);
}

int digitsItem(int digits)
{
    // The digits box holds 3, 4 and 5 as items 0 to 2; any other count shows the first item, so 5
    // gives 2 and 6 gives 0.
    return digits >= 3 && digits <= 5 ? digits - 3 : 0;
}

EnterMove enterMove(int column)
{
    // Enter moves right through the columns before the Team # column and down to the next entry
    // from it on.
    return column < kTeamColumn ? EnterMove::Right : EnterMove::Down;
}

bool offersJumpHeight(const QString& tag, int digits)
{
    // Jump heights can go into a team number only with five digits and a height order.
    return digits == 5 && isHeightOrder(tag);
}

QString teamNumberRefused(const QString& typed)
{
    return QStringLiteral("The Team # \"%1\" is not a number; it was not saved.").arg(typed.trimmed());
}

// --- The grid ---------------------------------------------------------------------------------------

// The entries' rows with the window's column titles, editable in the marked columns only. A Team #
// is checked before anything is written.
class TeamGridModel : public TTableModel {
public:
    TeamGridModel(dbf::TTzDbf& table, Prompter& prompter, QObject* parent)
        : TTableModel(table, prompter, fieldNames(), parent), table_(table), prompter_(prompter)
    {
        // Every column is made editable here, and flags narrows that to the columns marked
        // editable.
        setEditable(true);
    }

    // Times a typed Team # was refused.
    int refusals() const { return refusals_; }
    // A record was posted since the rows were last taken: its place in the order may have changed.
    bool posted() const { return posted_; }
    // A cell is being written: the table moves to the cell's record on the way.
    bool writing() const { return writing_; }
    void takeRows()
    {
        posted_ = false;
        reload();
    }
    // Width of a column's field, for its editor.
    int fieldWidth(int column) const
    {
        // 0 when the table is closed or lacks the field, which leaves the editor without a length
        // limit.
        const int field = table_.Active() ? table_.FieldNo(kColumns[column].field) : 0;
        return field > 0 ? table_.FieldInfo(field).length : 0;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The column titles come from kColumns instead of the field names the base model would
        // show.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return QString::fromLatin1(kColumns[section].title);
        return TTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = TTableModel::flags(index);
        // Both flags are removed, so a column that is not editable takes neither typing nor a
        // check click.
        if (index.isValid() && !kColumns[index.column()].editable)
            f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        // Only text typed into the Team # column is checked; each refusal raises refusals_, which
        // TeamGrid::finishEditing compares before and after a commit.
        if (index.column() == kTeamColumn && role == Qt::EditRole && !isTypedTeamNumber(value.toString())) {
            ++refusals_;
            // The box takes the focus from the cell, whose editor would hand in the same text again.
            if (!refusing_) {
                const QScopedValueRollback<bool> once(refusing_, true);
                prompter_.information(teamNumberRefused(value.toString()));
            }
            return false;
        }
        // Leaving a cell as it was writes nothing.
        const QVariant was = data(index, role);
        // An unchanged cell is reported as taken without marking anything posted.
        if (role == Qt::CheckStateRole ? was.toInt() == value.toInt() : was.toString() == value.toString())
            return true;
        // writing_ stays set while the base model moves the table to the cell's record and writes,
        // so followTable and the row-change handler ignore those moves.
        const QScopedValueRollback<bool> busy(writing_, true);
        const bool written = TTableModel::setData(index, value, role);
        // Once set, posted_ stays set until takeRows clears it.
        posted_ = posted_ || written;
        return written;
    }

private:
    static QStringList fieldNames()
    {
        QStringList names;
        for (const GridColumn& c : kColumns)
            names << QString::fromLatin1(c.field);
        return names;
    }

    dbf::TTzDbf& table_;
    Prompter& prompter_;
    int refusals_ = 0;
    bool posted_ = false;
    bool writing_ = false;
    // refusing_ keeps a second refusal from opening a message while the first one is up.
    bool refusing_ = false;
};

namespace {

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Return and the keypad Enter both count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Cell editors as wide as their fields; Enter in an editor is the window's, as it is in the grid.
class TeamDelegate : public QStyledItemDelegate {
public:
    TeamDelegate(const TeamGridModel& model, std::function<void()> enter, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), enter_(std::move(enter))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The length limit applies only to line editors and only when the field width is known.
        if (auto* box = qobject_cast<QLineEdit*>(editor); box && model_.fieldWidth(index.column()) > 0)
            box->setMaxLength(model_.fieldWidth(index.column()));
        return editor;
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (isEnter(event)) {
            // Enter in an open editor is eaten and handed to the window's GridEnter, which commits
            // the editor itself.
            enter_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    const TeamGridModel& model_;
    std::function<void()> enter_;
};

}  // namespace

class TeamGrid : public QTableView {
public:
    TeamGrid(TeamGridModel* model, const std::function<void()>& enter, QWidget* parent)
        : QTableView(parent), model_(model), enter_(enter)
    {
        setModel(model_);
        // The delegate is parented to the grid and goes with it.
        setItemDelegate(new TeamDelegate(*model_, enter, this));
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Any key starts an edit; keyboard search is switched off below, so typing never jumps to
        // another row.
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::DoubleClicked);
    }

    // Hands the open editor's text to the model and closes the editor; false when the model
    // refused it.
    bool finishEditing()
    {
        // A QPointer, because the editor can be gone after commitData when the refusal message
        // takes the focus from it.
        QPointer<QWidget> editor = indexWidget(currentIndex());
        // No open editor counts as finished.
        if (state() != QAbstractItemView::EditingState || !editor)
            return true;
        const int refusedBefore = model_->refusals();
        commitData(editor);
        if (editor)
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The editor is closed even when its text was refused, so the cell shows the table's value
        // again; the result tells the caller whether to go on.
        return model_->refusals() == refusedBefore;
    }

    // Closes the open editor without handing its text on.
    void dropEditing()
    {
        // RevertModelCache closes the editor without committing its text.
        if (QWidget* editor = indexWidget(currentIndex()); editor && state() == QAbstractItemView::EditingState)
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }

protected:
    // Typing in a column that cannot be edited must not move to another entry either.
    void keyboardSearch(const QString&) override {}

    void keyPressEvent(QKeyEvent* event) override
    {
        if (isEnter(event)) {
            enter_();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    TeamGridModel* model_;
    std::function<void()> enter_;
};

}  // namespace addarm

namespace {

// One Tasks action toggles between these two captions; its text names what a click will do.
const QString kHideDeletes = QStringLiteral("Hide Deletes");
const QString kShowDeletes = QStringLiteral("Show Deletes");

// Kept for the whole run, whichever window asked last.
QString& lastFindText()
{
    // A function-local static: one find text is shared by every window of this kind.
    static QString text;
    return text;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The window's buttons finish the pending edit themselves; taking the focus on a click would
// finish it first, and a refused Team # would not stop the command.
void keepFocusOnClick(QPushButton* button)
{
    // With Tab focus the buttons can still be reached from the keyboard, but a click leaves the
    // focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
}

}  // namespace

using addarm::TeamOrder;

TAddArmForm::TAddArmForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), beep_([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("TAddArmForm"));
    setWindowTitle(QStringLiteral("Add Armband Numbers"));
    resize(900, 640);
    // source_ reports moves of the entry table through recordChanged, which followTable handles.
    source_ = new TDataSource(dm_.TzDbf1, this);

    auto* layout = new QVBoxLayout(this);
    buildMenus();

    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::StyledPanel);
    auto* notes = new QVBoxLayout(top);
    notes->addWidget(boldLabel(QStringLiteral("Editing allowed only in Team # Field"), top));
    notes->addWidget(prefsLine_ = boldLabel(QString(), top));
    for (const char* text :
         {"Select a SORT ORDER under INDEX prior to choosing AUTO ASSIGN.",
          "To separate multiple dogs for the same owner, manually change the Team # for some records then look at "
          "Team # Order",
          "NOTE:  Only one Team # will be assigned per dog and will apply to all classes for the show unless duplicate "
          "records are created.",
          "The SORTKEY is determined by the LOWEST class entered for the Show no matter what Day entered  "
          "(Level-Run-Div)"})
        notes->addWidget(note(QString::fromLatin1(text), top));
    layout->addWidget(top);

    auto* row = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    row->addWidget(navigator_);
    row->addStretch();
    jumpHeight_ = new QGroupBox(QStringLiteral("Include Jump Ht in Team # ? "), this);
    auto* choice = new QHBoxLayout(jumpHeight_);
    choice->addWidget(jumpYes_ = new QRadioButton(QStringLiteral("Yes"), jumpHeight_));
    choice->addWidget(jumpNo_ = new QRadioButton(QStringLiteral("No"), jumpHeight_));
    // Disabled until chooseOrder or ApplyClick offers it.
    jumpHeight_->setEnabled(false);
    row->addWidget(jumpHeight_);
    auto* aside = new QVBoxLayout;
    aside->addWidget(new QLabel(QStringLiteral("For 5-Digit #'s "), this));
    aside->addWidget(new QLabel(QStringLiteral("(As specified under Options/Preferences)"), this));
    row->addLayout(aside);
    addButtons(*row,
               {{&close_, "Cl&ose", ""}, {&find_, "&Find", ""}, {&autoAssign_, "&Auto Assign", ""}},
               this);
    for (QPushButton* b : {close_, find_, autoAssign_})
        keepFocusOnClick(b);
    layout->addLayout(row);

    panel_ = new QGroupBox(QStringLiteral("Current Team Numbering Preferences"), this);
    auto* form = new QFormLayout(panel_);
    form->addRow(QStringLiteral("Team Numbers"), digits_ = new QComboBox(panel_));
    digits_->addItems(defaultsdlg::kDigitsItems);
    form->addRow(QStringLiteral("Start Automatic Team Numbering with #"), start_ = new QLineEdit(panel_));
    form->addRow(QStringLiteral("Increment Team #'s by"), increment_ = new QSpinBox(panel_));
    // The same 1 to 10 range readTeamPrefs clamps to.
    increment_->setRange(1, 10);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    for (QPushButton** b : {&okay_, &apply_}) {
        *b = new QPushButton(b == &okay_ ? QStringLiteral("Okay ") : QStringLiteral("Apply"), panel_);
        (*b)->setAutoDefault(false);
        panelButtons->addWidget(*b);
    }
    form->addRow(panelButtons);
    panel_->hide();
    layout->addWidget(panel_);

    model_ = new addarm::TeamGridModel(dm_.TzDbf1, prompter_, this);
    grid_ = new addarm::TeamGrid(model_, [this] { GridEnter(); }, this);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);

    layout->addWidget(newEntryStatusBar(this, panels_));

    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(find_, &QPushButton::clicked, this, &TAddArmForm::FindClick);
    connect(autoAssign_, &QPushButton::clicked, this, &TAddArmForm::AutoAssignClick);
    connect(okay_, &QPushButton::clicked, this, &TAddArmForm::OkayClick);
    connect(apply_, &QPushButton::clicked, this, &TAddArmForm::ApplyClick);
    // activated and textEdited fire only on the user's own changes, and showPreferences blocks the
    // spin box, so only the user's changes enable Apply.
    connect(digits_, &QComboBox::activated, this, &TAddArmForm::preferenceChanged);
    connect(start_, &QLineEdit::textEdited, this, &TAddArmForm::preferenceChanged);
    connect(increment_, &QSpinBox::valueChanged, this, &TAddArmForm::preferenceChanged);
    // The start box's focus loss is watched in eventFilter to check what was typed there.
    start_->installEventFilter(this);
    connect(source_, &TDataSource::recordChanged, this, &TAddArmForm::followTable);
    // A refused Team # stops the navigator's move, and posted rows are reloaded first so the move
    // starts from the record's place in the current order.
    navigator_->setBeforeMove([this] {
        if (!finishEditing())
            return false;
        if (model_->posted())
            reloadRows();
        return true;
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Row changes are ignored while the form moves the grid itself (following_) or the model
        // moves the table (writing()), so neither move is sent back.
        if (following_ || model_->writing() || !current.isValid())
            return;
        const int rec = model_->recNoAt(current.row());
        // The move goes through run, so a table error is shown instead of thrown out of the
        // signal.
        if (rec != 0 && rec != dm_.TzDbf1.RecNo())
            run([&] { dm_.TzDbf1.Go(rec); });
    });
}

TAddArmForm::~TAddArmForm()
{
    // Torn down without being closed: what the cell holds is not checked, so it is not written.
    grid_->dropEditing();
    // Any pending table edit is cancelled and the data source detached.
    deactivate();
}

void TAddArmForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    // The menu bar is set on the layout, which places it above the rest of the window.
    layout()->setMenuBar(bar);
    QMenu* index = bar->addMenu(QStringLiteral("Index"));
    menus_.insert(QStringLiteral("Index"), index);
    buildIndexMenu(index);

    QMenu* tasks = bar->addMenu(QStringLiteral("Tasks"));
    menus_.insert(QStringLiteral("Tasks"), tasks);
    const std::pair<QString, void (TAddArmForm::*)()> items[] = {
        {kHideDeletes, &TAddArmForm::DeletesClick},
        {QStringLiteral("Auto Assign (Select Index First)"), &TAddArmForm::AutoAssignClick},
        {QStringLiteral("Clear All Numbers"), &TAddArmForm::ClearClick},
        {QStringLiteral("Change Team # Preferences"), &TAddArmForm::PreferencesClick},
    };
    for (const auto& [caption, handler] : items) {
        QAction* a = tasks->addAction(caption);
        commands_.insert(caption, a);
        connect(a, &QAction::triggered, this, handler);
    }
    // The deletes item's caption names the action it offers; it is found by either.
    commands_.insert(kShowDeletes, commands_.value(kHideDeletes));
}

void TAddArmForm::buildIndexMenu(QMenu* index)
{
    auto* items = new QActionGroup(this);
    items->setExclusive(true);
    bool inGroups = false;
    // Separators go before the first grouped row and again before the next ungrouped one, so Input
    // Order stands apart from the group submenus.
    for (const TeamOrder& order : addarm::teamOrders()) {
        QMenu* target = index;
        if (!order.group.isEmpty()) {
            if (!inGroups)
                index->addSeparator();
            inGroups = true;
            // menus_ also finds submenus by group name: the first row of a group makes the submenu
            // and later rows reuse it.
            target = menus_.value(order.group);
            if (!target) {
                target = index->addMenu(order.group);
                menus_.insert(order.group, target);
            }
        } else if (inGroups) {
            index->addSeparator();
            inGroups = false;
        }
        QAction* a = target->addAction(order.item);
        a->setCheckable(true);
        items->addAction(a);
        // Grouped commands are keyed "group/item", as "Jump Heights Only/Ascending"; ungrouped
        // ones by the item alone.
        commands_.insert(order.group.isEmpty() ? order.item : order.group + QLatin1Char('/') + order.item, a);
        orderItems_.insert(order.tag, a);
        // order refers into the static list, which lives for the whole run, so capturing it by
        // reference stays valid.
        connect(a, &QAction::triggered, this, [this, &order] { IndexClick(order); });
    }
}

// --- Reading -------------------------------------------------------------------------------------

QTableView* TAddArmForm::grid() const
{
    return grid_;
}

TTableModel* TAddArmForm::model() const
{
    return model_;
}

QString TAddArmForm::preferencesLine() const
{
    return prefsLine_->text();
}

QString TAddArmForm::statusText(int panel) const
{
    // A panel number out of range gives empty text.
    return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

QMenu* TAddArmForm::menu(const QString& title) const
{
    return menus_.value(title);
}

QAction* TAddArmForm::command(const QString& caption) const
{
    return commands_.value(caption);
}

// --- Opening and closing -------------------------------------------------------------------------

bool TAddArmForm::activate()
{
    // The preferences are read again on each activation.
    prefs_ = addarm::readTeamPrefs(dm_.settings());
    showPreferences();
    source_->attach();
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!run([&] {
            // Deleted records are shown to start with, and the Tasks item is reset to "Hide
            // Deletes" to match.
            t.SetHideDeletedRecs(false);
            t.First();
        }))
        return false;
    command(kHideDeletes)->setText(kHideDeletes);
    panels_[1]->setText(QStringLiteral("Show # %1").arg(dm_.currentShowNumber, 5));
    // The first order is Last Name; false when it cannot be set.
    return chooseOrder(addarm::teamOrders().front());
}

void TAddArmForm::deactivate()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    // A pending edit or insert is cancelled, not posted.
    if (t.Active() && (t.state() == dbf::TTzDbf::State::Edit || t.state() == dbf::TTzDbf::State::Insert))
        t.Cancel();
    source_->detach();
}

void TAddArmForm::done(int result)
{
    // While a refused Team # stays in the cell, the window does not close.
    if (!finishEditing())
        return;
    deactivate();
    QDialog::done(result);
}

// Only table errors are caught and shown; anything else passes to the caller.
bool TAddArmForm::run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// --- The grid and the table ----------------------------------------------------------------------

bool TAddArmForm::finishEditing()
{
    return grid_->finishEditing();
}

void TAddArmForm::followTable()
{
    // Moves made while the model writes belong to the write and are not followed.
    if (model_->writing())
        return;
    const dbf::TTzDbf& t = dm_.TzDbf1;
    // Record number and count are padded to five characters.
    panels_[2]->setText(QStringLiteral("Rec # %1 / %2").arg(t.RecNo(), 5).arg(t.RecordCount(), 5));
    selectCurrentRow(grid_->currentIndex().column());
}

void TAddArmForm::selectCurrentRow(int column)
{
    // following_ keeps the row-change handler from moving the table back while the grid is set.
    const QScopedValueRollback<bool> quiet(following_, true);
    const int row = model_->rowOf(dm_.TzDbf1.RecNo());
    // A record with no row in the grid clears the selection.
    if (row < 0) {
        grid_->selectionModel()->clear();
        return;
    }
    // The column is held in range; -1 from no current cell becomes column 0.
    const QModelIndex cell = model_->index(row, std::clamp(column, 0, model_->columnCount() - 1));
    grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    grid_->scrollTo(cell);
}

void TAddArmForm::reloadRows()
{
    // The column is taken before reloading, so the same column is selected afterwards.
    const int column = grid_->currentIndex().column();
    {
        // following_ stays set through the reload so row changes it causes do not move the table.
        const QScopedValueRollback<bool> quiet(following_, true);
        model_->takeRows();
    }
    selectCurrentRow(column);
}

void TAddArmForm::GridEnter()
{
    if (!finishEditing())
        return;
    const int column = grid_->currentIndex().column();
    // With no current cell there is nowhere to move.
    if (column < 0)
        return;
    // Reloading first makes Next start from the record's place in the current order, which a new
    // Team # may have changed.
    if (model_->posted())
        reloadRows();
    if (addarm::enterMove(column) == addarm::EnterMove::Right) {
        // Moving right stays in the same row and the same record.
        grid_->setCurrentIndex(model_->index(grid_->currentIndex().row(), column + 1));
        return;
    }
    dbf::TTzDbf& t = dm_.TzDbf1;
    // Down moves the table, and the grid follows through followTable; a beep tells when the move
    // ran past the last record.
    run([&] { t.Next(); });
    if (t.Eof())
        beep_();
}

// --- Commands ------------------------------------------------------------------------------------

void TAddArmForm::FindClick()
{
    if (!finishEditing())
        return;
    run([&] { findEntry(dm_.TzDbf1, prompter_, lastFindText(), FindWindow::Main); });
    // The rows are reloaded after every find, whatever it moved.
    reloadRows();
}

void TAddArmForm::IndexClick(const TeamOrder& order)
{
    if (finishEditing())
        chooseOrder(order);
}

bool TAddArmForm::chooseOrder(const TeamOrder& order)
{
    if (!run([&] { dm_.TzDbf1.SetOrderToTag(order.tag.toStdString()); }))
        return false;
    // The action group is exclusive, so checking this order's item unchecks the previous one.
    orderItems_.value(order.tag)->setChecked(true);
    panels_[3]->setText(QStringLiteral("Current Index = ") + order.status);
    // Find is unavailable in the height orders.
    find_->setEnabled(!isHeightOrder(order.tag));
    // Once offered, the choice stays offered while the window is open.
    if (addarm::offersJumpHeight(order.tag, prefs_.digits))
        jumpHeight_->setEnabled(true);
    reloadRows();
    return true;
}

void TAddArmForm::DeletesClick()
{
    if (!finishEditing())
        return;
    dbf::TTzDbf& t = dm_.TzDbf1;
    // The new setting is the opposite of the current one.
    const bool hide = !t.HideDeletedRecs();
    if (run([&] { t.SetHideDeletedRecs(hide); }))
        command(kHideDeletes)->setText(hide ? kShowDeletes : kHideDeletes);
    reloadRows();
}

void TAddArmForm::ClearClick()
{
    if (!finishEditing())
        return;
    run([&] {
        // The HeldResultMoves guard lives for the whole clear and ends when the lambda returns,
        // even on a table error.
        const Tdmod::HeldResultMoves scores(dm_);
        clearAllTeamNumbers(dm_.TzDbf1);
    });
    reloadRows();
}

void TAddArmForm::AutoAssignClick()
{
    if (!finishEditing())
        return;
    // A start that is no number (written into gendefs.ini by hand) is refused, not taken as 0.
    if (!defaultsdlg::checkedStart(prefs_.start, prefs_.digits, prompter_))
        return;
    // The start is dereferenced only after checkedStart has accepted it.
    const TeamNumbering numbering{*teamNumberStart(prefs_.start), prefs_.increment, prefs_.digits,
                                  jumpYes_->isChecked()};
    run([&] {
        const Tdmod::HeldResultMoves scores(dm_);
        autoAssignTeamNumbers(dm_.TzDbf1, numbering, prompter_);
    });
    reloadRows();
}

// --- The preferences -----------------------------------------------------------------------------

void TAddArmForm::showPreferences()
{
    prefsLine_->setText(addarm::preferencesLine(prefs_));
    // The digit count is shown as its combo item, 3 to 5 as 0 to 2.
    digits_->setCurrentIndex(addarm::digitsItem(prefs_.digits));
    start_->setText(prefs_.start);
    {
        const QSignalBlocker quiet(increment_);
        // Blocked so that setting the value does not enable Apply.
        increment_->setValue(prefs_.increment);
    }
    // Apply stays off until the user changes a preference.
    apply_->setEnabled(false);
}

void TAddArmForm::preferenceChanged()
{
    apply_->setEnabled(true);
}

int TAddArmForm::chosenDigits() const
{
    // The reverse of digitsItem: item 0 is 3 digits.
    return digits_->currentIndex() + 3;
}

void TAddArmForm::PreferencesClick()
{
    panel_->show();
    digits_->setFocus();
}

bool TAddArmForm::eventFilter(QObject* watched, QEvent* event)
{
    // Apply and Okay check the start themselves; another window coming up (the message itself, a
    // menu) is not leaving the box either.
    const QWidget* next = QApplication::focusWidget();
    if (watched == start_ && event->type() == QEvent::FocusOut && next != apply_ && next != okay_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for another window or a popup is not taken as leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            StartExit();
    }
    return QDialog::eventFilter(watched, event);
}

bool TAddArmForm::StartExit()
{
    // The start is checked against the digits chosen in the panel, not the ones last applied.
    return defaultsdlg::checkStartBox(*start_, chosenDigits(), prompter_);
}

void TAddArmForm::ApplyClick()
{
    if (!StartExit())
        return;
    // Takes the spin box text the user typed but has not yet confirmed.
    increment_->interpretText();
    const GenDefs settings = dm_.settings();
    // All three settings are written even when one fails; any failure keeps the panel and Apply as
    // they are.
    const bool written[] = {settings.setDigits(chosenDigits()), settings.setArmbandStart(start_->text()),
                            settings.setArmbandIncrement(increment_->value())};
    if (std::find(std::begin(written), std::end(written), false) != std::end(written)) {
        prompter_.error(QStringLiteral("The settings could not all be saved in %1.").arg(settings.ini().path()));
        return;  // Apply stays offered
    }
    apply_->setEnabled(false);
    panel_->hide();
    // Auto Assign numbers by what was applied.
    prefs_.digits = chosenDigits();
    // The start is stored as typed, having passed StartExit.
    prefs_.start = start_->text();
    prefs_.increment = increment_->value();
    prefsLine_->setText(addarm::preferencesLine(prefs_));
    // Applying five digits offers the jump height choice whatever order is chosen, and it stays
    // offered.
    if (prefs_.digits == 5)
        jumpHeight_->setEnabled(true);
}

void TAddArmForm::OkayClick()
{
    // Okay applies only pending changes; with nothing pending it just hides the panel.
    if (apply_->isEnabled()) {
        ApplyClick();
        // Apply still enabled means ApplyClick stopped early, so the panel stays open.
        if (apply_->isEnabled())
            return;  // the start number was refused, or could not be saved
    }
    panel_->hide();
}
