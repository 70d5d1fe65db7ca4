/*
 * Owner master window built on TMasterForm. The constructor lays out the Index and Tasks menus,
 * the bound boxes, the read-only owner ID and date boxes, the buttons and the grid. The overrides
 * then supply what the base class asks for: opening the owners table, the keyboard preferences,
 * the order captions, the Find key and the miss text, the fields shown per record, and the Dog
 * Master question when the table is emptied. State and country text rules go through
 * OwnerBoxRules.
 */
#include "masters/Uowners.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "masters/Uownerboxes.h"
#include "masters/Uownerrules.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Uwinpos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
// Each column of boxes takes two grid columns, a label and a box. Rows 2, 4 and 5 of the second
// column are left for the owner ID, the change date and deleted_, which the constructor places
// itself.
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

QString trimmedField(const dbf::TTzDbf& t, const char* field)
{
    // A closed table gives empty text, so showFields can run before the table is open.
    return t.Active() ? QString::fromStdString(t.AsString(field)).trimmed() : QString();
}

}  // namespace

QString& TOwnerForm::lastFindText()
{
    // A function-local static, so the last Find text survives from one window to the next. It is
    // handed by reference to TMasterForm.
    static QString text;
    return text;
}

TOwnerForm::TOwnerForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TMasterForm(dm, dm.Owners, prompter, lastFindText(), 5, parent)
{
    setObjectName(QStringLiteral("TOwnerForm"));
    setWindowTitle(QStringLiteral("Owner's Data Base"));

    QMenu* index = addMenu(QStringLiteral("&Index"));
    for (const owners::OwnerOrder& o : owners::ownerOrders())
        addOrder(index, o.item, o.hint, o.tag);
    QMenu* tasks = addMenu(QStringLiteral("&Tasks"));
    addCommand(tasks, QStringLiteral("Pack/Remove Deletes"), [this] { PackClick(); });
    addCommand(tasks, QStringLiteral("Remove All Records from Database"), [this] { RemoveAllClick(); });

    auto* boxes = new QGridLayout;
    for (const BoxPlace& p : kPlaces) {
        TDbEdit* box = makeOwnerBox(p.design, *source_, prompter_, this);
        // p.column * 2 puts column 0 in grid columns 0–1 and column 1 in grid columns 2–3, for
        // example the notes label at (3,2) and its box at (3,3).
        boxes->addWidget(new QLabel(QString::fromLatin1(p.design.caption), this), p.row, p.column * 2);
        boxes->addWidget(box, p.row, p.column * 2 + 1);
        boxes_.push_back(box);
    }
    ownerIdBox_ = new QLineEdit(this);
    modifiedBox_ = new QLineEdit(this);
    // Both boxes are filled only by showFields. NoFocus keeps Tab from stopping on them.
    for (QLineEdit* shownOnly : {ownerIdBox_, modifiedBox_}) {
        shownOnly->setReadOnly(true);
        shownOnly->setFocusPolicy(Qt::NoFocus);
    }
    boxes->addWidget(new QLabel(QStringLiteral("Owner ID"), this), 2, 2);
    boxes->addWidget(ownerIdBox_, 2, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Added/Modified"), this), 4, 2);
    boxes->addWidget(modifiedBox_, 4, 3);
    boxes->addWidget(deleted_, 5, 3);
    layout_->addLayout(boxes);

    layout_->addLayout(buttonRow({
        {&find_, "&Find", "Find by Current Index"},
        {&add_, "&Add", "Add a new record"},
        {&edit_, "&Edit", "Edit the current record"},
        {&delete_, "&Delete ", "Toggle Delete/UnDelete current record"},
        {&save_, "&Save", "Save the current data"},
        {&cancel_, "&Cancel", "Cancel the current edits"},
        {&close_, "Cl&ose", ""},
    }));

    setGridModel(new TTableModel(dm_.Owners, prompter_, kGridColumns, this));
    layout_->addWidget(grid_, 1);
    addStatusBar(true);

    // box() searches boxes_, so this has to come after the loop that fills it.
    boxRules_ = new OwnerBoxRules(box(QStringLiteral("state")), box(QStringLiteral("country")), this);
    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(save_, cancel_);
    resize(820, 600);
    centreOnScreen(this);
}

void TOwnerForm::openTable()
{
    dm_.openOwners();
}

void TOwnerForm::prepare()
{
    const GenDefs settings = dm_.settings();
    // The one default is used for both arguments of read and for autoCaps.
    const bool keyDefault = defaults::kKeyboardEditingWindows;
    keys_->setPrefs(KeyboardPrefs::read(settings, keyDefault, keyDefault));
    autoCaps_ = settings.autoCaps(keyDefault);
    // Each typed box gets the setting at every opening, so a changed preference takes effect
    // without rebuilding the window.
    setOwnerAutoCaps(boxes_, autoCaps_);
}

TMasterForm::Order TOwnerForm::order(const std::string& tag) const
{
    const owners::OwnerOrder& o = owners::ownerOrder(tag);
    // The status text follows ownerOrder's fallback, so an unknown tag reads "Current Index = Last
    // Name".
    return {o.tag, QStringLiteral("Current Index = ") + o.status};
}

// --- Showing -----------------------------------------------------------------------------------------

void TOwnerForm::showFields(bool marked)
{
    const dbf::TTzDbf& t = dm_.Owners;
    ownerIdBox_->setText(trimmedField(t, "owner_id"));
    // A closed table gives a null QDate, which dateText is then given to show.
    const QDate modified = t.Active() ? dateFromField(QString::fromStdString(t.AsDate("modified"))) : QDate();
    modifiedBox_->setText(dateText(modified));
    // The trailing blank in "&Delete " matches the caption the button is created with in
    // buttonRow.
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete "));
    showMarkedLook(marked, {ownerIdBox_, modifiedBox_});
}

// --- Commands ----------------------------------------------------------------------------------------

QString TOwnerForm::findName() const
{
    return owners::ownerOrder(dm_.Owners.CurrentTag()).findName;
}

bool TOwnerForm::seek(const QString& answer)
{
    return owners::seekOwner(dm_.Owners, answer);
}

QString TOwnerForm::notFoundText(const QString& answer) const
{
    return owners::notFoundText(dm_.Owners.CurrentTag(), answer);
}

void TOwnerForm::AddClick()
{
    // The new record's owner_id comes from dm_.nextOwnerNumber(), and the first-name box is the
    // one handed over to take the focus.
    addNumbered("owner_id", [this] { return dm_.nextOwnerNumber(); }, box(QStringLiteral("first")));
}

void TOwnerForm::EditClick()
{
    editCurrent(box(QStringLiteral("first")));
}

void TOwnerForm::beforeSave()
{
    // Page Down saves without the box being left.
    boxRules_->applyFocused();
}

QString TOwnerForm::removeAllQuestion() const
{
    return kRemoveAllQuestion;
}

void TOwnerForm::removeAlongside()
{
    // Only a 'Y' answer empties the dogs. The Dogs table is opened first so that Zap works even
    // when no dog window opened it.
    if (ask(kRemoveDogsQuestion, QStringLiteral("No Yes")) == QLatin1Char('Y')) {
        dm_.openDogs();
        dm_.Dogs.Zap();
    }
}

void TOwnerForm::StateExit()
{
    // Called when the state box is left. The upper-casing rule is the one in
    // owners::stateOnLeaving.
    boxRules_->applyState();
}

void TOwnerForm::CountryExit()
{
    boxRules_->applyCountry();
}
