/*
 * The mailing-list window TMailForm, its grid model and delegate, and the listing windows it
 * opens, all working on the mailing table dm_.Mail. Each command checks that the table is active
 * and usually that no edit is under way. It then changes records, filter or order and calls
 * afterTableChange, which reloads the grid and shows the current record again. The stored-record
 * views are kept as one number, storedView_, which drives the table filter, two menu captions, the
 * "Stored Only Records" caption and the status-bar filter text together. Processing a show may
 * open another show for the run; putBack then restores the show that was open, its auto-edit flag
 * and the last-opened setting.
 */
#include "comms/Umailing.h"

#include "comms/Uaddrlabels.h"
#include "comms/Umailrules.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/engine/Ucodepage.h"
#include "paperwork/list/Ulistform.h"
#include "tools/Uhelpview.h"
#include "ui/Ubound.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Urecordgrid.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// One bound edit box: the table field, its label, and its cell in the record panel's grid; the
// label goes in layout column column*2 and the box in column*2+1, so "email" at (0, 1) puts its
// label in column 2 and its box in column 3.
struct MailBox {
    const char* field;
    const char* caption;
    int row;
    int column;
};
// Also used by headerData to title the grid's columns; the three column-1 boxes fill rows 0 to 2,
// which leaves rows 3 to 6 of layout columns 2 and 3 for the Stored box, the deleted flag, the
// counts and the last-show line.
const MailBox kBoxes[] = {
    {"first", "First Name", 0, 0}, {"last", "Last Name", 1, 0},        {"lastshow", "Last Show Entered", 2, 0},
    {"address", "Address", 3, 0},  {"city", "City", 4, 0},             {"state", "State", 5, 0},
    {"zip", "Zip Code", 6, 0},     {"email", "Email Address", 0, 1},   {"country", "Country", 1, 1},
    {"phone", "Phone", 2, 1},
};

// The grid's columns in this order; each name matches a kBoxes field when case is ignored, so each
// column gets that box's caption as its title.
const QStringList kGridColumns = {QStringLiteral("FIRST"), QStringLiteral("LAST"),  QStringLiteral("LASTSHOW"),
                                  QStringLiteral("ADDRESS"), QStringLiteral("PHONE"), QStringLiteral("CITY"),
                                  QStringLiteral("STATE"), QStringLiteral("ZIP"),   QStringLiteral("EMAIL"),
                                  QStringLiteral("COUNTRY")};

// The Index menu: caption, hint, tag, and the order panel's name, which Find asks for too.
struct MailOrder {
    // The Index menu caption; it is also the name Find uses (findName) and the text after "Current
    // Index = ".
    const char* item;
    const char* hint;
    // The mailing table's index tag, compared without regard to case.
    const char* tag;
};
// The first entry is the fallback of mailOrder, so an unknown tag reads as Last Name order.
const MailOrder kOrders[] = {
    {"Last Name", "Sort by Last Name", "NAME"},
    {"Zip Code", "Sort by Zip Code, Last Name", "ZIP"},
    {"Email Address", "", "EMAILSRT"},
};

// A linear search over kOrders by tag; an unknown or empty tag returns the Last Name entry, so
// order() and findName always get a caption.
const MailOrder& mailOrder(const std::string& tag)
{
    for (const MailOrder& o : kOrders) {
        if (QString::fromStdString(tag).compare(QLatin1String(o.tag), Qt::CaseInsensitive) == 0)
            return o;
    }
    return kOrders[0];
}

// The status-bar text while no stored filter is set (storedView_ 0).
const QString kNoFilter = QStringLiteral("No Filter - All Recs");

// The colours of a highlighted marked or stored record, asked of the grid's model.
constexpr int kHighlightBackgroundRole = Qt::UserRole + 40;
// The model answers these two roles with a brush only for a marked or stored record and with an
// invalid QVariant for any other record; the delegate uses that to decide whether to override the
// highlight.
constexpr int kHighlightForegroundRole = Qt::UserRole + 41;

// Highlighted, a marked or stored record keeps colours of its own, not the desktop's highlight.
class MailGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the Highlight and HighlightedText palette entries are replaced, and only when the model
    // gives a background for the row; any other row keeps the desktop's highlight colours.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const QVariant back = index.data(kHighlightBackgroundRole); back.isValid()) {
            option->palette.setBrush(QPalette::Highlight, back.value<QBrush>());
            option->palette.setBrush(QPalette::HighlightedText, index.data(kHighlightForegroundRole).value<QBrush>());
        }
    }
};

// The grid: marked and stored records in their own colours, highlighted too.
class MailGridModel : public TTableModel {
public:
    // Editable, so a cell can be changed in place (double-click or the edit key, as the window
    // sets); table_ is kept so colours can be read by record number without moving the table.
    MailGridModel(dbf::TTzDbf& table, Prompter& prompter, QObject* parent)
        : TTableModel(table, prompter, kGridColumns, parent), table_(table)
    {
        setEditable(true);
    }

    // The colours are read from the row's record itself and not from the current record, so each
    // row is coloured while the table stays where it is.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == kHighlightBackgroundRole || role == kHighlightForegroundRole) {
            // A row whose record number is not above zero, or any row while the table is closed,
            // gets no colours of its own.
            const int rec = recNoAt(index.row());
            if (rec > 0 && table_.Active()) {
                const bool fore = role == kHighlightForegroundRole;
                // Marked wins over stored: a marked record is highlighted white on green, one that
                // is only stored is black on pale yellow.
                if (table_.Peek(0, rec) == "*")
                    return fore ? QBrush(Qt::white) : QBrush(QColor(0, 128, 0));
                if (table_.PeekLogical(table_.FieldNo("stored"), rec))
                    return fore ? QBrush(Qt::black) : QBrush(QColor(255, 248, 179));
            }
            return {};
        }
        // Unhighlighted colours: marked and stored gives white on dark red, marked only gives
        // white on red, stored only gives black on pale blue-green; anything else falls through to
        // the base model.
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            const int rec = recNoAt(index.row());
            if (rec > 0 && table_.Active()) {
                const bool marked = table_.Peek(0, rec) == "*";
                const bool stored = table_.PeekLogical(table_.FieldNo("stored"), rec);
                if (marked)
                    return role == Qt::ForegroundRole ? QBrush(Qt::white)
                                                      : QBrush(stored ? QColor(128, 0, 0) : QColor(Qt::red));
                if (stored)
                    return role == Qt::ForegroundRole ? QBrush(Qt::black) : QBrush(QColor(198, 225, 225));
            }
        }
        return TTableModel::data(index, role);
    }

    // The columns are titled as the boxes above the grid are.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // For example, section 2 is "LASTSHOW", which matches the box "lastshow" and is titled
        // "Last Show Entered"; other roles, the vertical header and out-of-range sections fall
        // through to the base model.
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < kGridColumns.size()) {
            for (const MailBox& b : kBoxes) {
                if (kGridColumns.at(section).compare(QLatin1String(b.field), Qt::CaseInsensitive) == 0)
                    return QString::fromLatin1(b.caption);
            }
        }
        return TTableModel::headerData(section, orientation, role);
    }

private:
    // The table this model was built on (dm_.Mail in this window); it has to outlive the model.
    dbf::TTzDbf& table_;
};

}  // namespace

QString& TMailForm::lastFindText()
{
    // A function-local static, so the last Find text outlives each window and is handed by
    // reference to the base form on every construction.
    static QString text;
    return text;
}

// Builds the menus, the button row, the record panel, the grid and the status bar in that order;
// the boxes bind to source_, and the delegate is set only after setGridModel has made the grid.
TMailForm::TMailForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TMasterForm(dm, dm.Mail, prompter, lastFindText(), 5, parent)
{
    setObjectName(QStringLiteral("TMailForm"));
    setWindowTitle(QStringLiteral("Mailing List Database"));

    QMenu* file = addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Exit"), [this] { close(); });
    QMenu* index = addMenu(QStringLiteral("&Index"));
    // Each kOrders entry becomes an Index menu item carrying its tag.
    for (const MailOrder& o : kOrders)
        addOrder(index, QString::fromLatin1(o.item), QString::fromLatin1(o.hint), o.tag);
    QMenu* view = addMenu(QStringLiteral("&View"));
    // These actions are kept because HideDeletedClick and setStoredView rewrite their captions to
    // say what the next click will do.
    hideDeleted_ = addCommand(view, QStringLiteral("Hide Deleted Recs"), [this] { HideDeletedClick(); });
    hideStored_ = addCommand(view, QStringLiteral("Hide Stored Recs"), [this] { HideStoredClick(); });
    showStoredOnly_ = addCommand(view, QStringLiteral("Show Stored Recs only"), [this] { StoredOnlyClick(); });
    QMenu* reports = addMenu(QStringLiteral("&Reports"));
    addCommand(reports, QStringLiteral("Full Listing (Single line)"), [this] { FullListingClick(); });
    addCommand(reports, QStringLiteral("Names with Email Addresses"), [this] { EmailListingClick(); });
    QMenu* labels = reports->addMenu(QStringLiteral("Address Labels"));
    addCommand(labels, QStringLiteral("All Active Records (No Stored)"), [this] { LabelsClick(false); });
    addCommand(labels, QStringLiteral("Snail Mail Only"), [this] { LabelsClick(true); });
    // Offered but never made: the names-with-e-mail listing holds the addresses.
    reports->addAction(QStringLiteral("List of Email Addresses (separated by a coma)"))->setEnabled(false);
    QMenu* tasks = addMenu(QStringLiteral("&Tasks"));
    addCommand(tasks, QStringLiteral("Process A Show"), [this] { ProcessClick(); });
    // Packing and removing all change which records exist, so the grid is reloaded and the record
    // shown again afterwards.
    addCommand(tasks, QStringLiteral("Remove Deletes (Pack Database)"), [this] {
        PackClick();
        afterTableChange();
    });
    addCommand(tasks, QStringLiteral("Remove All Records From Database"), [this] {
        RemoveAllClick();
        afterTableChange();
    });
    QMenu* help = addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("What Are Stored Records"), [this] { HelpClick(); });

    // buttonRow fills each member pointer; toggleStored_ and process_ are connected here to this
    // window's own handlers.
    layout_->addLayout(buttonRow({
        {&find_, "&Find", "Find by Current Index"},
        {&add_, "&Add", "Add a new record"},
        {&edit_, "&Edit", "Edit the current record"},
        {&delete_, "&Delete ", "Toggle Delete/UnDelete current record"},
        {&save_, "&Save", "Save the current data"},
        {&cancel_, "&Cancel", "Cancel the current edits"},
        {&close_, "Cl&ose", ""},
        {&toggleStored_, "&Toggle Stored", "Mark Record as Stored - Not Printed on Reports"},
        {&process_, "Process A Show", ""},
    }));
    connect(toggleStored_, &QPushButton::clicked, this, &TMailForm::ToggleStoredClick);
    connect(process_, &QPushButton::clicked, this, &TMailForm::ProcessClick);

    auto* boxes = new QGridLayout;
    for (const MailBox& b : kBoxes) {
        // Each box is bound to source_ by field name and gets the field name as its object name;
        // boxes_ keeps them in kBoxes order.
        auto* box = new TDbEdit(*source_, QString::fromLatin1(b.field), prompter_, {}, this);
        box->setObjectName(QString::fromLatin1(b.field));
        boxes->addWidget(new QLabel(QString::fromLatin1(b.caption), this), b.row, b.column * 2);
        boxes->addWidget(box, b.row, b.column * 2 + 1);
        boxes_.push_back(box);
    }
    storedBox_ = new QCheckBox(QStringLiteral("Stored"), this);
    connect(storedBox_, &QCheckBox::clicked, this, &TMailForm::StoredBoxClick);
    // The Stored box, the deleted flag, the counts and the last-show line sit in layout columns 2
    // and 3 under the three right-hand boxes.
    boxes->addWidget(storedBox_, 3, 3);
    boxes->addWidget(deleted_, 4, 3);
    counts_ = new QLabel(this);
    boxes->addWidget(counts_, 5, 2, 1, 2);
    lastShow_ = boldLabel(QString(), this);
    auto* lastShowLine = new QHBoxLayout;
    lastShowLine->addWidget(new QLabel(QStringLiteral("Last Show Processed"), this));
    lastShowLine->addWidget(lastShow_);
    lastShowLine->addStretch();
    boxes->addLayout(lastShowLine, 6, 2, 1, 2);
    recordPanel_ = new QWidget(this);
    recordPanel_->setLayout(boxes);
    boxes->setContentsMargins(0, 0, 0, 0);
    // Right-click on the record panel: the record's commands; Copy and Paste act on the box
    // that has the focus.
    recordPanel_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The entry for Delete also refreshes the counts, because the deleted count changes; Copy and
    // Paste act only when the focused widget is a QLineEdit and do nothing otherwise.
    const std::pair<const char*, std::function<void()>> panelPopup[] = {
        {"Delete/UnDelete", [this] { DeleteClick(); showCounts(); }},
        {"Store/UnStore", [this] { ToggleStoredClick(); }},
        {"Edit", [this] { EditClick(); }},
        {"Add", [this] { AddClick(); }},
        {"Save", [this] { SaveClick(); }},
        {"Cancel", [this] { CancelClick(); }},
        {"Copy", [] {
             if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                 box->copy();
         }},
        {"Paste", [] {
             if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                 box->paste();
         }},
    };
    // The actions are children of the record panel, which shows them in this order as its
    // right-click menu.
    for (const auto& [caption, handler] : panelPopup) {
        auto* a = new QAction(QString::fromLatin1(caption), recordPanel_);
        connect(a, &QAction::triggered, this, handler);
        recordPanel_->addAction(a);
    }
    layout_->addWidget(recordPanel_);

    auto* note = new QLabel(kMailingNote, this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: navy"));
    layout_->addWidget(note);
    // Hidden until setStoredView(2) shows it.
    storedOnly_ = boldLabel(QStringLiteral("Stored Only Records"), this);
    storedOnly_->hide();
    layout_->addWidget(storedOnly_);

    setGridModel(new MailGridModel(dm_.Mail, prompter_, this));
    grid_->setItemDelegate(new MailGridDelegate(grid_));
    // Only a double-click or the edit key starts editing a cell, so a right-click for the popup
    // never opens an editor.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setToolTip(QStringLiteral("Use Right-Click for quick Deletes  - ESC to cancel edit"));
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Copy and Paste here go through cellHolder_ (copyCell and pasteCell), not through the focused
    // box.
    const std::pair<const char*, std::function<void()>> popup[] = {
        {"Delete/UnDelete", [this] { DeleteClick(); showCounts(); }},
        {"Store/UnStore", [this] { ToggleStoredClick(); }},
        {"Copy", [this] { copyCell(); }},
        {"Paste", [this] { pasteCell(); }},
    };
    for (const auto& [caption, handler] : popup) {
        auto* a = new QAction(QString::fromLatin1(caption), grid_);
        if (QLatin1String(caption) == QLatin1String("Copy"))
            a->setShortcut(QKeySequence::Copy);
        if (QLatin1String(caption) == QLatin1String("Paste"))
            a->setShortcut(QKeySequence::Paste);
        // WidgetShortcut makes Ctrl+C and Ctrl+V fire only while the grid has the focus, so the
        // edit boxes keep their own copy and paste.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, handler);
        grid_->addAction(a);
    }
    layout_->addWidget(grid_, 1);
    addStatusBar(true);
    // filter_ stays null when there is no status bar, which is why filterText and setStoredView
    // check it.
    if (auto* status = findChild<QStatusBar*>()) {
        filter_ = new QLabel(kNoFilter, status);
        status->addWidget(filter_, 1);
    }

    // The key preferences are read later, in prepare, from the settings of that time.
    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(save_, cancel_);
    resize(860, 640);
    centreOnScreen(this);
}

void TMailForm::openTable()
{
    dm_.openMail();
}

void TMailForm::prepare()
{
    // The settings are read again on each prepare, so key preferences and the last processed show
    // reflect any change made since the window was built.
    const GenDefs settings = dm_.settings();
    keys_->setPrefs(KeyboardPrefs::read(settings, false, false));
    lastShow_->setText(lastProcessedShowText(settings.lastMailingShow()));
    // A cell copied in an earlier session of the window cannot be pasted in this one.
    cellHolder_.clear();
    dm_.Mail.ClearFilter();
    dm_.Mail.First();
    // Resets storedView_ to 0 and puts the menu captions back, then the counts are shown for the
    // unfiltered table.
    resetStoredViews();
    showCounts();
}

void TMailForm::resetStoredViews()
{
    // setStoredView writes the short captions; the two lines after it put back the captions the
    // View menu was built with.
    setStoredView(0);
    hideStored_->setText(QStringLiteral("Hide Stored Recs"));
    showStoredOnly_->setText(QStringLiteral("Show Stored Recs only"));
}

TMasterForm::Order TMailForm::order(const std::string& tag) const
{
    // The returned tag is the one from kOrders, so the menu's spelling is used whatever the case
    // of the tag asked for.
    const MailOrder& o = mailOrder(tag);
    return {o.tag, QStringLiteral("Current Index = ") + QString::fromLatin1(o.item)};
}

// --- Showing -----------------------------------------------------------------------------------------

void TMailForm::showFields(bool marked)
{
    // The button names the action a click will take; "&Delete " keeps the trailing blank it was
    // built with.
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete "));
    showMarkedLook(marked, {});
    const dbf::TTzDbf& t = dm_.Mail;
    // Setting the check while showing a record is not to reach StoredBoxClick and post a change.
    const QSignalBlocker quiet(storedBox_);
    // Unchecked whenever the table is closed or there is no current record (RecNo 0).
    storedBox_->setChecked(t.Active() && t.RecNo() > 0 && t.AsBoolean("stored"));
    showCounts();
}

void TMailForm::showCounts()
{
    // counts_ is made part way through the constructor; until then there is nothing to write.
    if (!counts_)
        return;
    const MailingCounts counts = countMailing(dm_.Mail);
    // Stored and deleted are padded to four places, so 7 stored shows as "   7"; the record count
    // reads 0 while the table is closed.
    counts_->setText(QStringLiteral("Records %1  Stored %2  Deleted Records  %3")
                         .arg(dm_.Mail.Active() ? dm_.Mail.RecordCount() : 0)
                         .arg(counts.stored, 4)
                         .arg(counts.deleted, 4));
}

QString TMailForm::countsText() const
{
    return counts_->text();
}

QString TMailForm::lastProcessedText() const
{
    return lastShow_->text();
}

QString TMailForm::filterText() const
{
    return filter_ ? filter_->text() : QString();
}

bool TMailForm::storedOnlyCaptionShown() const
{
    return !storedOnly_->isHidden();
}

void TMailForm::afterTableChange()
{
    // Called after every command that changes records, filter or order, so grid, boxes and counts
    // agree.
    grid_->reload();
    showRecord();
}

// --- Commands ----------------------------------------------------------------------------------------

void TMailForm::AddClick()
{
    if (!dm_.Mail.Active())
        return;
    // The blank record is appended first and the source refreshed so the boxes show it before the
    // focus goes to First Name.
    dm_.Mail.Append();
    source_->refresh();
    box(QStringLiteral("first"))->setFocus();
}

void TMailForm::EditClick()
{
    editCurrent(box(QStringLiteral("first")));
}

void TMailForm::ToggleStoredClick()
{
    dbf::TTzDbf& t = dm_.Mail;
    // Refused while editing so a half-made edit is not posted with the stored flag.
    if (!t.Active() || t.RecNo() == 0 || editing())
        return;
    StoredBoxClick(!t.AsBoolean("stored"));
}

void TMailForm::StoredBoxClick(bool checked)
{
    dbf::TTzDbf& t = dm_.Mail;
    // With no record the click is undone by showing the record again, which resets the box.
    if (!t.Active() || t.RecNo() == 0) {
        showRecord();
        return;
    }
    // On a failed write the error is shown and any open edit is cancelled, so the record is not
    // left in edit mode; the grid is reloaded either way.
    try {
        t.SetBoolean("stored", checked);
        t.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
        if (editing())
            t.Cancel();
    }
    afterTableChange();
}

void TMailForm::HideDeletedClick()
{
    dbf::TTzDbf& t = dm_.Mail;
    if (!t.Active() || editing())
        return;
    // Flips the table's own flag; the caption then tells what the next click will do.
    const bool hide = !t.HideDeletedRecs();
    t.SetHideDeletedRecs(hide);
    hideDeleted_->setText(hide ? QStringLiteral("Show Deletes") : QStringLiteral("Hide Deletes"));
    afterTableChange();
}

void TMailForm::setStoredView(int view)
{
    // view 0 shows all records, 1 only those with stored false, 2 only those with stored true.
    dbf::TTzDbf& t = dm_.Mail;
    storedView_ = view;
    if (t.Active()) {
        if (view == 0)
            t.ClearFilter();
        else
            t.SetFilter("stored", view == 1 ? "F" : "T");
        // A filter can leave the table off every record, so it goes to the first one that passes.
        if (t.RecNo() == 0)
            t.First();
    }
    hideStored_->setText(view == 1 ? QStringLiteral("Show Stored") : QStringLiteral("Hide Stored"));
    showStoredOnly_->setText(view == 2 ? QStringLiteral("Cancel Stored Recs Only")
                                       : QStringLiteral("Show Stored Recs Only"));
    storedOnly_->setVisible(view == 2);
    // The captions and texts change even while the table is closed, so the window always shows the
    // chosen view.
    if (filter_)
        filter_->setText(view == 0   ? kNoFilter
                         : view == 1 ? QStringLiteral("Filter = Stored=.F.")
                                     : QStringLiteral("Filter = Stored=.T."));
}

void TMailForm::HideStoredClick()
{
    if (!dm_.Mail.Active() || editing())
        return;
    // Toggles between 0 and 1; from "stored only" (2) it goes straight to 1.
    setStoredView(storedView_ == 1 ? 0 : 1);
    afterTableChange();
}

void TMailForm::StoredOnlyClick()
{
    if (!dm_.Mail.Active() || editing())
        return;
    // Toggles between 0 and 2; from 1 it goes to 2.
    setStoredView(storedView_ == 2 ? 0 : 2);
    afterTableChange();
}

QString TMailForm::findName() const
{
    // The caption of the current index, for example "Zip Code" while the ZIP tag is in use.
    return QString::fromLatin1(mailOrder(dm_.Mail.CurrentTag()).item);
}

bool TMailForm::seek(const QString& answer)
{
    dbf::TTzDbf& t = dm_.Mail;
    const int before = t.RecNo();
    // The key is trimmed and upper-cased, so " smith " is looked up as "SMITH".
    const bool found = t.Find(dbf::upperUtf8(answer.trimmed().toStdString()));
    // After a miss the table's position is not to be relied on.
    if (!found && before > 0 && t.RecNo() != before)
        t.Go(before);
    return found;
}

QString TMailForm::notFoundText(const QString& answer) const
{
    // For example "Could not find Last Name SMITH" after a miss on " smith " in name order.
    return QStringLiteral("Could not find ") + findName() + QLatin1Char(' ') + answer.trimmed().toUpper();
}

QString TMailForm::removeAllQuestion() const
{
    return QStringLiteral("Are you sure you want to permanently remove all Records?");
}

void TMailForm::copyCell()
{
    const QModelIndex cell = grid_->currentIndex();
    if (!cell.isValid())
        return;
    // The trimmed text is kept in cellHolder_ as well as on the clipboard; pasteCell uses
    // cellHolder_, so text copied in other programs is not pasted into the grid.
    cellHolder_ = cell.data(Qt::DisplayRole).toString().trimmed();
    QGuiApplication::clipboard()->setText(cellHolder_);
}

void TMailForm::pasteCell()
{
    const QModelIndex cell = grid_->currentIndex();
    // Refused while a record is being edited.
    if (!cell.isValid() || editing())
        return;
    model_->setData(cell, cellHolder_, Qt::EditRole);
    afterTableChange();
}

// --- Listings and labels -----------------------------------------------------------------------------

namespace {

// The fill callback opens the mailing table and rebuilds the listing each time it runs; it holds
// dm by reference, so dm has to outlive the form.
std::unique_ptr<TListForm> newMailingListForm(Tdmod& dm, Prompter& prompter, QWidget* parent, const QString& caption,
                                              Listing (*make)(dbf::TTzDbf&))
{
    ListFormOptions options;
    options.caption = caption;
    options.printPath = PrintPath::RichText;
    return std::make_unique<TListForm>(
        options,
        [&dm, make](Listing& listing) {
            dm.openMail();
            const Listing made = make(dm.Mail);
            listing.lines = made.lines;
            listing.title = made.title;
        },
        prompter, dm.settings(), parent);
}

}  // namespace

std::unique_ptr<TListForm> newMailListForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    auto form = newMailingListForm(dm, prompter, parent, kMailingFullCaption, &mailingFullListing);
    // The object name tells the full listing apart from the e-mail listing, which shares this
    // form.
    form->setObjectName(QStringLiteral("TMailListForm2"));
    return form;
}

std::unique_ptr<TListForm> newEmailListForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    auto form = newMailingListForm(dm, prompter, parent, kMailingEmailCaption, &mailingEmailListing);
    form->setObjectName(QStringLiteral("TEmailListForm"));
    return form;
}

void TMailForm::FullListingClick()
{
    if (!dm_.Mail.Active() || editing())
        return;
    // Refused while closed or editing; the record is shown again once the listing window closes.
    auto list = newMailListForm(dm_, prompter_, this);
    runModal_(*list);
    showRecord();
}

void TMailForm::EmailListingClick()
{
    if (!dm_.Mail.Active() || editing())
        return;
    auto list = newEmailListForm(dm_, prompter_, this);
    runModal_(*list);
    showRecord();
}

void TMailForm::LabelsClick(bool snailMailOnly)
{
    if (!dm_.Mail.Active() || editing())
        return;
    try {
        // The labels window gets the same modal runner, so any window it opens runs the same way;
        // a table error while building it is reported instead of thrown on.
        TMailLabForm labels(dm_, prompter_, snailMailOnly ? MailingLabelMode::SnailMailOnly : MailingLabelMode::AllActive,
                            this);
        labels.setModalRunner(runModal_);
        runModal_(labels);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    showRecord();
}

void TMailForm::HelpClick()
{
    THelpForm help(QStringLiteral("StoredRecs.rtf"), this);
    runModal_(help);
}

// --- Processing a show -------------------------------------------------------------------------------

void TMailForm::ProcessClick()
{
    if (!dm_.Mail.Active() || editing())
        return;
    const GenDefs settings = dm_.settings();
    // Whether a show is open and its path are kept so that show can be put back after another is
    // processed.
    const bool wasOpen = dm_.TzDbf1.Active();
    const QString openPath = wasOpen ? QFile::decodeName(QByteArray::fromStdString(dm_.TzDbf1.DbfFileName())) : QString();
    bool current = false;
    if (wasOpen) {
        // Yes processes the open show, No picks another file, any other answer stops.
        const QChar answer = ask(kProcessCurrentQuestion, QStringLiteral("Yes No Cancel"));
        if (answer != QLatin1Char('Y') && answer != QLatin1Char('N'))
            return;
        current = answer == QLatin1Char('Y');
    }

    // Another show is chosen before the open one is closed, so a change of mind costs nothing;
    // the open show is put back afterwards, as the main window had it.
    bool openedHere = false;
    // Kept for putBack, which restores both after a show opened here is closed.
    const QString lastOpened = settings.lastOpenedShow();
    const bool autoEdit = dm_.entryAutoEdit;
    if (!current) {
        const QString last = dm_.readLastShow();
        FileDialogRequest request;
        request.title = QStringLiteral("Quindle Show Databases");
        request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
        request.defaultExtension = QStringLiteral("dbf");
        request.folder = dm_.folders().shows();
        // No name is proposed while the last show is unknown.
        request.proposedName = last == GenDefs::kUnknown ? QString() : last;
        request.mustExist = true;
        const std::optional<QString> path = prompter_.openFile(request);
        if (!path)
            return;
        // Canonical paths make two spellings of the same file match; the open show is then used as
        // it is and openedHere stays false.
        const bool same = wasOpen && QFileInfo(*path).canonicalFilePath() == QFileInfo(openPath).canonicalFilePath();
        if (!same) {
            try {
                // When another show did not open, the previous one is reopened if the attempt
                // closed it.
                if (dm_.openShowFile(*path) != Tdmod::OpenShow::Opened) {
                    if (wasOpen && !dm_.TzDbf1.Active())
                        dm_.openShowFile(openPath);
                    return;
                }
            } catch (const dbf::DbfError& e) {
                prompter_.error(QString::fromUtf8(e.what()));
                if (wasOpen && !dm_.TzDbf1.Active())
                    dm_.openShowFile(openPath);
                return;
            }
            openedHere = true;
            // Auto-edit is off for the processed show, which starts at its first record in name
            // order.
            dm_.entryAutoEdit = false;
            dm_.TzDbf1.SetOrderToTag("NAME");
            dm_.TzDbf1.First();
        }
    }

    // Does nothing unless a show was opened here; a failure to reopen the previous show is
    // reported, and the auto-edit flag and last-opened setting are restored anyway.
    const auto putBack = [&] {
        if (!openedHere)
            return;
        dm_.closeShow();
        try {
            if (wasOpen)
                dm_.openShowFile(openPath);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromUtf8(e.what()));
        }
        dm_.entryAutoEdit = autoEdit;
        settings.setLastOpenedShow(lastOpened);
    };

    const int showNumber = showNumberToProcess(dm_.TzDbf1, dm_.currentShowNumber);
    // The question is asked only when this show number was already processed; any answer but Yes
    // puts the previous show back and stops.
    if (alreadyProcessed(settings.lastMailingShow(), showNumber)
        && ask(kProcessedAlreadyQuestion, QStringLiteral("Yes No")) != QLatin1Char('Y')) {
        putBack();
        return;
    }

    // The boxes are cut off from the table while processing moves through it, and attached again
    // whether or not the run finished.
    source_->detach();
    // The hourglass while the show is read, put aside while a question is up. A run that stops
    // part way is not recorded as processed; running it again gives no name the show twice.
    bool finished = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm_.openOwners();
        // When a name is too long, the hourglass is lifted for the question and set again after;
        // the answer, or none on cancel, goes back to the processing.
        processShowIntoMailingList(dm_.Mail, dm_.Owners, dm_.TzDbf1, showNumber, [this](const QString& tooLong) {
            QApplication::restoreOverrideCursor();
            const std::optional<QString> answer = prompter_.input(kCrunchCaption, kCrunchPrompt, tooLong);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return answer;
        });
        QApplication::restoreOverrideCursor();
        finished = true;
    } catch (const dbf::DbfError& e) {
        // After a table error the cursor is restored and any open mailing-list edit cancelled
        // before the error is shown.
        QApplication::restoreOverrideCursor();
        if (editing())
            dm_.Mail.Cancel();
        prompter_.error(QString::fromUtf8(e.what()));
    }
    source_->attach();
    // Only a finished run records the show number in the settings and the label.
    if (finished) {
        settings.setLastMailingShow(QString::number(showNumber));
        lastShow_->setText(QString::number(showNumber));
    }
    // The previous show is put back, the stored filters cleared and Last Name order set before the
    // grid is reloaded.
    putBack();
    resetStoredViews();
    OrderClick("NAME");
    afterTableChange();
    if (finished)
        prompter_.information(QStringLiteral("All Done!"));
}
