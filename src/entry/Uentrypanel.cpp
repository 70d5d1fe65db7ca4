/*
 * Edits one row of the entry table (dm_.TzDbf1): bound edits and checks write through the
 * TDataSource, while the birthdate, Owners2, owner pick list, jump height and food controls are
 * unbound and kept in memory_ until entryrules::saveEntry writes them. An event filter on the
 * watched controls turns focus leaving or entering into the Exit and Enter handlers, and key
 * presses into arrow picking and automatic capitals. shownRecNo_ and shownCount_ let recordChanged
 * show an entry again only after a real move, and editBegan_, a snapshot of every shown value,
 * lets mayDiscard ask only when something differs. Day pages are built once for every day, class
 * and run; layoutDayPages enables just the runs that the current show's ShowDates record offers.
 */
#include "entry/Uentrypanel.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "masters/Uowneredit.h"
#include "tools/Uhelpview.h"
#include "ui/Ubound.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A Qt input mask for the registration box; the part after ';' is the character shown in unfilled
// places.
const QString kRegMask = QStringLiteral("R-99-99999;_");
const QString kMustEnterReg = QStringLiteral("You MUST enter a Registration Number!");
const QString kEntryFound = QStringLiteral("  Found an entry for this dog!;;   What do you want to do?;");
const QString kGoingToExisting = QStringLiteral("Going to existing record....;;Click the EDIT button to make changes");
const QString kNewBreed = QStringLiteral(" New Breed Specified - add to Breeds Database?");
const QString kDiscardEntry = QStringLiteral("Discard this entry?");
// Each height button's id in heights_ is its number of inches; kHeights[0] is the button focused
// when a save reports a missing height.
const int kHeights[] = {4, 8, 12, 16};

// The owner boxes that show the owners table: field and caption.
const std::pair<const char*, const char*> kOwnerBoxes[] = {
    {"phone", "Phone "}, {"email", "Email Address"}, {"address", "Address"}, {"city", "City"},
    {"state", "State"},  {"zip", "Zip"},             {"country", "Country"}};

// The rows of a day page: class code, division, caption.
struct ClassRow {
    const char* code;
    char division;
    const char* caption;
};
// layoutDayPages looks up the name button and run boxes of each class from codes::classes() by
// these same code and division keys; classes without divisions use a blank division.
const ClassRow kClassRows[] = {
    {"L1", 'A', "Level 1 - A"}, {"L1", 'B', "Level 1 - B"}, {"L2", 'A', "Level 2 - A"},
    {"L2", 'B', "Level 2 - B"}, {"L3", 'A', "Level 3 - A"}, {"L3", 'B', "Level 3 - B"},
    {"J1", ' ', "Jr Novice"},   {"J2", ' ', "Jr Intermediate"}, {"J3", ' ', "Jr Senior"},
    {"JP", ' ', "Pre-Jr"},      {"LP", ' ', "Puppy"},       {"LV", ' ', "Veteran"}};

// runKey(2, "l1", 'a') gives "2|L1|A|0"; run 0 keys the class name button, runs 1 and up its run
// boxes. Case is folded so a lookup finds the box whatever case it is given.
QString runKey(int day, const QString& code, QChar division, int run = 0)
{
    return QStringLiteral("%1|%2|%3|%4").arg(day).arg(code.toUpper()).arg(division.toUpper()).arg(run);
}

QString fieldText(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field));
}

QString trimmedField(const dbf::TTzDbf& t, const char* field)
{
    return fieldText(t, field).trimmed();
}

// Owner numbers are five digits, zero-padded.
QString ownerNumberKey(const QString& number)
{
    // " 42" gives "00042"; a number longer than five characters is kept whole, not cut.
    return number.trimmed().rightJustified(5, QLatin1Char('0'));
}

bool isAsciiLower(const QString& text)
{
    // Only a single typed character counts, so composed or pasted text of several characters is
    // never capitalised.
    return text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z');
}

// A focus change that does not leave a control for another one of the window: a pop-up
// (drop-down, calendar) or another window (a message, a dialog) taking it for a while.
bool passingFocus(const QFocusEvent* event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

}  // namespace

TEntryPanel::TEntryPanel(Tdmod& dm, Prompter& prompter, TDataSource& entries, QWidget* parent)
    : QWidget(parent), dm_(dm), prompter_(prompter), entries_(entries), runModal_([](QDialog& d) { return d.exec(); })
{
    setObjectName(QStringLiteral("TEntryPanel"));
    buildForm();
    readPreferences();
    // Every move of the entry table shows the entry anew; state changes of the same record
    // (edit, post) leave the working memory alone.
    connect(&entries_, &TDataSource::recordChanged, this, [this] {
        const dbf::TTzDbf& t = dm_.TzDbf1;
        // While saving_ is set, saveEntry may move the table; SaveClick shows the entry itself
        // afterwards. Edit and Insert states are also passed over.
        if (saving_ || !t.Active() || t.state() != dbf::TTzDbf::State::Browse)
            return;
        // The record count is compared as well, so an entry added or removed at the same record
        // number still shows anew.
        if (t.RecNo() != shownRecNo_ || t.RecordCount() != shownCount_)
            showEntry();
    });
    // The table goes into edit state before a bound control writes the first key typed, so
    // what the panel shows then is what the edit began with. An add blanks the controls of
    // the dog after that and takes it again.
    connect(&entries_, &TDataSource::stateChanged, this, [this] {
        if (!editing())
            editBegan_.reset();
        else if (!editBegan_)
            editBegan_ = shownValues();
    });
}

TEntryPanel::~TEntryPanel() = default;

// --- Building ---------------------------------------------------------------------------------------

void TEntryPanel::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    // Bound edits are kept in edits_ by their lower-case field name and watched for focus; checks
    // are stored alike but not watched.
    auto addEdit = [this](const char* field, const EditStyle& style) {
        auto* box = new TDbEdit(entries_, QString::fromLatin1(field), prompter_, style, this);
        box->setObjectName(QString::fromLatin1(field));
        edits_.insert(QString::fromLatin1(field), box);
        watch(box);
        return box;
    };
    auto addCheck = [this](const char* field, const char* caption) {
        auto* box = new TDbCheck(entries_, QString::fromLatin1(field), prompter_, QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(field));
        checks_.insert(QString::fromLatin1(field), box);
        return box;
    };
    const EditStyle upper{true, false, QString()};
    const EditStyle caps{false, true, QString()};

    // Dog and owner.
    auto* left = new QFormLayout;
    ownerForm_ = left;
    top->addLayout(left, 3);
    left->addRow(QStringLiteral("KSRV #"), addEdit("reg", EditStyle{true, false, kRegMask}));
    left->addRow(QStringLiteral("Team #"), addEdit("arm", {}));
    left->addRow(QStringLiteral("Dog's  Registered Name "), addEdit("dog", caps));
    left->addRow(QStringLiteral("Title Prefix"), addEdit("titles_pre", upper));
    left->addRow(QStringLiteral("Titles Suffix"), addEdit("titles_end", upper));
    left->addRow(QStringLiteral("Call Name"), addEdit("callname", caps));
    // The breed box is watched so that leaving it runs BreedExit, which may add a new breed.
    breed_ = new TDbPickList(entries_, QStringLiteral("breed"), prompter_, this);
    breed_->setObjectName(QStringLiteral("breed"));
    watch(breed_);
    left->addRow(QStringLiteral("Breed (Variety)"), breed_);
    // The birthdate and Owners2 boxes are not bound: showDogExtras fills them from memory_, and
    // SaveClick copies their text back into memory_ for saveEntry.
    birthdate_ = new TDateBox(prompter_, this);
    birthdate_->setObjectName(QStringLiteral("Birthdate"));
    watch(birthdate_);
    left->addRow(QStringLiteral("Birthdate"), birthdate_);
    owners2_ = new QLineEdit(this);
    owners2_->setObjectName(QStringLiteral("Owners2"));
    watch(owners2_);
    left->addRow(QStringLiteral("Owners2"), owners2_);

    // Rows of the form itself, so their boxes line up with the others.
    left->addRow(QStringLiteral("First Name"), addEdit("first", caps));
    left->addRow(QStringLiteral("Last Name"), addEdit("last", caps));
    ownerPickLabel_ = new QLabel(QStringLiteral("Select Owner (Last Name) or type-in new name then hit ENTER"), this);
    ownerPick_ = new QComboBox(this);
    ownerPick_->setObjectName(QStringLiteral("OwnerPick"));
    ownerPick_->setEditable(true);
    ownerPick_->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed: completing "Lee, Ann" to "Lee, Anne" would leave no way to
    // name the shorter new owner. The owner meant is settled on leaving.
    ownerPick_->setCompleter(nullptr);
    watch(ownerPick_);
    // Keys typed into the pick list arrive at its line edit, which is watched as well so automatic
    // capitals can reach them.
    ownerPick_->lineEdit()->installEventFilter(this);
    left->addRow(ownerPickLabel_);
    left->addRow(ownerPick_);
    ownerPickLabel_->hide();
    // The pick list stays hidden until an Add or Change Owner; while shown it replaces the first
    // and last name rows.
    ownerPick_->hide();

    TDbEdit* ownerId = addEdit("owner_id", {});
    // The owner number is set only by owner lookups (setEntryText), never typed.
    ownerId->setReadOnly(true);
    ownerId->setFocusPolicy(Qt::NoFocus);
    left->addRow(QStringLiteral("Owner ID"), ownerId);
    // The owner boxes are read-only and watched: putting the focus in one runs OwnerBoxEnter,
    // which opens the owner edit form.
    for (const auto& [field, caption] : kOwnerBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(field));
        box->setReadOnly(true);
        if (QLatin1String(field) == QLatin1String("phone"))
            box->setInputMask(kPhoneMask);
        ownerBoxes_.insert(QString::fromLatin1(field), box);
        watch(box);
        left->addRow(QString::fromLatin1(caption), box);
    }
    auto* ownerButtons = new QHBoxLayout;
    auto* changeOwner = new QPushButton(QStringLiteral("Change Owner"), this);
    auto* ownerHelp = new QPushButton(QStringLiteral("OwnerHelp "), this);
    connect(changeOwner, &QPushButton::clicked, this, &TEntryPanel::ChangeOwnerClick);
    connect(ownerHelp, &QPushButton::clicked, this, &TEntryPanel::OwnerHelpClick);
    ownerButtons->addWidget(changeOwner);
    ownerButtons->addWidget(ownerHelp);
    left->addRow(ownerButtons);

    // Notes and flags, set close together so that they and the day pages fit a laptop screen.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    top->addLayout(right, 2);
    deleteLabel_ = deletedMarkLabel(this);
    deleteLabel_->setObjectName(QStringLiteral("DeleteLabel"));
    right->addWidget(deleteLabel_);
    auto* notesRow = new QHBoxLayout;
    notesRow->addWidget(new QLabel(QStringLiteral("Special Notes"), this));
    notesRow->addWidget(addEdit("notes", caps), 1);
    right->addLayout(notesRow);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(new QLabel(QStringLiteral("Print this Note on"), this));
    TDbCheck* printIt = addCheck("printit", "their Exhibitor Slip");
    printIt->setStyleSheet(QStringLiteral("QCheckBox:focus { background-color: aqua; }"));
    printRow->addWidget(printIt);
    printRow->addStretch();
    right->addLayout(printRow);
    auto* flagsRow = new QHBoxLayout;
    flagsRow->addWidget(addCheck("emailsent", "Email Conf Sent"));
    flagsRow->addWidget(addCheck("waitlist", "On Wait List"));
    flagsRow->addWidget(addCheck("worker", "Volunteer Worker"));
    flagsRow->addStretch();
    right->addLayout(flagsRow);

    // Titles, jump height and food, in that order for the eye and for Tab.
    auto tightRow = [](QGroupBox* box) {
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(6, 2, 6, 2);
        return row;
    };
    auto* titles = new QGroupBox(QStringLiteral("Earned Titles "), this);
    QHBoxLayout* titlesRow = tightRow(titles);
    titlesRow->addWidget(addCheck("level_1", "Level 1"));
    titlesRow->addWidget(addCheck("level_2", "Level 2"));
    titlesRow->addWidget(addCheck("level_3", "Level 3"));
    right->addWidget(titles);

    auto* heights = new QGroupBox(QStringLiteral("Jump Height "), this);
    QHBoxLayout* heightRow = tightRow(heights);
    // checkedId() then gives the inches directly, or -1 when no height is picked.
    heights_ = new QButtonGroup(this);
    for (int inches : kHeights) {
        auto* button = new QRadioButton(QStringLiteral("%1\"").arg(inches), heights);
        heights_->addButton(button, inches);
        heightRow->addWidget(button);
        watch(button);
    }
    connect(heights_, &QButtonGroup::idClicked, this, &TEntryPanel::HeightClick);
    clearHeights_ = new QPushButton(QStringLiteral("Clear Jmp Hts"), heights);
    connect(clearHeights_, &QPushButton::clicked, this, &TEntryPanel::ClearHeightsClick);
    heightRow->addWidget(clearHeights_);
    right->addWidget(heights);

    auto* food = new QGroupBox(QStringLiteral("Using Food ?  "), this);
    QHBoxLayout* foodRow = tightRow(food);
    food_ = new QButtonGroup(this);
    // Ids 1 and 0 are what foodChoice and foodButton translate to 'Y' and 'N'.
    for (const auto& [caption, id] : {std::pair{"Yes", 1}, std::pair{"No", 0}}) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), food);
        food_->addButton(button, id);
        foodRow->addWidget(button);
        watch(button);
    }
    foodRow->addStretch();
    right->addWidget(food);

    // The day pages sit under the flags, so the whole panel fits a laptop screen.
    auto* note = new QLabel(QStringLiteral("Click the Class Name to Check-Off ALL runs for Day as entered"), this);
    right->addWidget(note);
    dayPages_ = new QTabWidget(this);
    for (int day = 1; day <= codes::kMaxDays; ++day)
        dayPages_->addTab(buildDayPage(day), day == 1 ? QStringLiteral("Day 1/Counts") : QStringLiteral("Day %1").arg(day));
    right->addWidget(dayPages_, 1);
}

QWidget* TEntryPanel::buildDayPage(int day)
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(1);
    // Column 0 holds the class names and columns 1 to kMaxRuns the run boxes, under a header row
    // of run numbers.
    for (int run = 1; run <= codes::kMaxRuns; ++run)
        grid->addWidget(new QLabel(QStringLiteral("Run %1").arg(run), page), 0, run, Qt::AlignHCenter);
    int row = 1;
    for (const ClassRow& c : kClassRows) {
        const QString code = QString::fromLatin1(c.code);
        const QChar division = QLatin1Char(c.division);
        auto* name = new QPushButton(QString::fromLatin1(c.caption), page);
        name->setFlat(true);
        // Names get Tab focus, and run boxes are enabled, only in layoutDayPages for the runs
        // offered.
        name->setFocusPolicy(Qt::NoFocus);
        name->setStyleSheet(QStringLiteral("text-align: left; padding: 0px 2px"));
        connect(name, &QPushButton::clicked, this, [this, day, code, division] { ClassNameClick(day, code, division); });
        classButtons_.insert(runKey(day, code, division), name);
        grid->addWidget(name, row, 0);
        for (int run = 1; run <= codes::kMaxRuns; ++run) {
            const QString field = codes::classFieldName(codes::ClassField{day, code, division, run});
            auto* box = new TDbCheck(entries_, field, prompter_, QString(), page);
            box->setObjectName(field);
            box->setEnabled(false);
            runBoxes_.insert(runKey(day, code, division, run), box);
            grid->addWidget(box, row, run, Qt::AlignHCenter);
        }
        ++row;
    }
    // The spare row and column after the grid take the stretch, keeping the boxes packed at the
    // top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(codes::kMaxRuns + 1, 1);
    return page;
}

void TEntryPanel::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void TEntryPanel::readPreferences()
{
    // Every field named here must have an edit from buildForm, which the constructor calls first.
    autoCaps_ = dm_.settings().autoCaps(defaults::kKeyboardEditingWindows);
    for (const char* field : {"dog", "first", "last", "notes", "callname"})
        edits_.value(QString::fromLatin1(field))->setAutoCaps(autoCaps_);
}

// --- Accessors --------------------------------------------------------------------------------------

TDbEdit* TEntryPanel::edit(const QString& field) const
{
    // Keys were stored in lower case, so any case finds the box; an unknown field gives null.
    return edits_.value(field.toLower(), nullptr);
}

TDbCheck* TEntryPanel::check(const QString& field) const
{
    return checks_.value(field.toLower(), nullptr);
}

QLineEdit* TEntryPanel::ownerBox(const QString& field) const
{
    return ownerBoxes_.value(field.toLower(), nullptr);
}

bool TEntryPanel::ownerPickListShown() const
{
    return !ownerPick_->isHidden();
}

QString TEntryPanel::deleteButtonCaption() const
{
    return deletedLook_ ? QStringLiteral("&UnDelete") : QStringLiteral("De&lete ");
}

int TEntryPanel::heightChoice() const
{
    // -1 (no button checked) becomes 0, which HeightExit turns into an empty height.
    return std::max(heights_->checkedId(), 0);
}

QRadioButton* TEntryPanel::heightButton(int inches) const
{
    return qobject_cast<QRadioButton*>(heights_->button(inches));
}

QChar TEntryPanel::foodChoice() const
{
    switch (food_->checkedId()) {
    case 1:
        return QLatin1Char('Y');
    case 0:
        return QLatin1Char('N');
    default:
        return QLatin1Char(' ');
    }
}

QRadioButton* TEntryPanel::foodButton(bool yes) const
{
    return qobject_cast<QRadioButton*>(food_->button(yes ? 1 : 0));
}

QString TEntryPanel::deleteLabelText() const
{
    return deleteLabel_->text();
}

TDbCheck* TEntryPanel::runBox(int day, const QString& classCode, QChar division, int run) const
{
    return runBoxes_.value(runKey(day, classCode, division, run), nullptr);
}

QPushButton* TEntryPanel::classNameButton(int day, const QString& classCode, QChar division) const
{
    return classButtons_.value(runKey(day, classCode, division), nullptr);
}

// --- Small helpers ----------------------------------------------------------------------------------

bool TEntryPanel::editing() const
{
    const auto state = dm_.TzDbf1.state();
    return state == dbf::TTzDbf::State::Edit || state == dbf::TTzDbf::State::Insert;
}

bool TEntryPanel::adding() const
{
    return dm_.TzDbf1.state() == dbf::TTzDbf::State::Insert;
}

QStringList TEntryPanel::shownValues() const
{
    const dbf::TTzDbf& t = dm_.TzDbf1;
    QStringList values;
    for (int field = 1; field <= t.FieldCount(); ++field)
        values << QString::fromStdString(t.AsString(field));
    // The five unbound values follow every field of the record, in a fixed order, so two snapshots
    // compare item by item.
    values << birthdate_->text() << owners2_->text() << ownerPick_->currentText() << QString::number(heightChoice())
           << QString(foodChoice());
    return values;
}

void TEntryPanel::startEdit()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    // Only a real record in Browse state goes into edit; otherwise nothing happens, so callers
    // check editing() afterwards.
    if (t.Active() && t.state() == dbf::TTzDbf::State::Browse && t.RecNo() > 0)
        t.Edit();
}

void TEntryPanel::setEntryText(const char* field, const QString& value)
{
    try {
        // A write the table refuses is reported to the user and the field keeps its old value;
        // nothing is thrown on.
        dm_.TzDbf1.SetString(field, value.toStdString());
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
}

bool TEntryPanel::leavingForCancel() const
{
    // cancelling_ is set by CancelClick and cancelEdit; a Cancel button, once known, counts too
    // while it holds the focus.
    return cancelling_ || (cancelButton_ && QApplication::focusWidget() == cancelButton_);
}

void TEntryPanel::setBirthdate(const QString& yyyymmdd)
{
    const QDate date = dateFromField(yyyymmdd.trimmed());
    birthdate_->setDate(date);
}

QString TEntryPanel::birthdateText() const
{
    const QDate date = birthdate_->shownDate();
    // A birthdate that does not form a valid date is handed on as empty text.
    return date.isValid() ? dateToField(date) : QString();
}

void TEntryPanel::setHeightChoice(const QString& height)
{
    // " 8" gives 8; empty or non-numeric text gives 0, which no button has as id, so every button
    // ends unchecked.
    const int inches = height.trimmed().toInt();
    // An exclusive group cannot be emptied by unchecking its button.
    heights_->setExclusive(false);
    for (QAbstractButton* b : heights_->buttons())
        b->setChecked(heights_->id(b) == inches);
    heights_->setExclusive(true);
}

void TEntryPanel::setFoodChoice(QChar choice)
{
    food_->setExclusive(false);
    // A blank choice unchecks both buttons, as the exclusive group would otherwise not allow.
    foodButton(true)->setChecked(choice == QLatin1Char('Y'));
    foodButton(false)->setChecked(choice == QLatin1Char('N'));
    food_->setExclusive(true);
}

// --- Showing an entry --------------------------------------------------------------------------------

void TEntryPanel::showEntry()
{
    const dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active())
        return;
    shownRecNo_ = t.RecNo();
    shownCount_ = t.RecordCount();
    // No record to show (an empty table, or record 0): the remembered reg, breed, birthdate,
    // Owners2 and height are cleared along with the boxes that show them.
    if (t.RecordCount() == 0 || t.RecNo() == 0) {
        memory_.reg.clear();
        memory_.breed.clear();
        blankOwnerBoxes();
        setBirthdate(QString());
        owners2_->clear();
        memory_.birthDate.clear();
        memory_.owners2.clear();
        memory_.height.clear();
        setFoodChoice(QLatin1Char(' '));
    } else {
        memory_.reg = fieldText(t, "reg");
        // The owner boxes come from Owners by the entry's owner number, and the birthdate and
        // Owners2 from the dog master by its reg.
        showOwner(fieldText(t, "owner_id"));
        memory_.breed = trimmedField(t, "breed");
        showDogExtras(memory_.reg);
        setFoodChoice(t.AsBoolean("use_food") ? QLatin1Char('Y') : QLatin1Char('N'));
        memory_.height = fieldText(t, "jmp_ht");
    }
    setHeightChoice(memory_.height);
    showDeletedLook();
    // What is shown now matches the master tables, so cancelEdit has nothing to restore until a
    // dog control changes it.
    memory_.dogChanged = false;
}

void TEntryPanel::showOwner(const QString& ownerNumber)
{
    dbf::TTzDbf& owners = dm_.Owners;
    bool found = false;
    // Besides filling the boxes, a find leaves Owners on the owner shown in OWNERID order; a blank
    // number or no match counts as a new owner.
    if (owners.Active() && !ownerNumber.trimmed().isEmpty()) {
        owners.SetOrderToTag("OWNERID");
        found = owners.FindExact(ownerNumber.toStdString());
    }
    memory_.ownerIsNew = !found;
    if (!found) {
        blankOwnerBoxes();
        return;
    }
    memory_.ownerNumber = trimmedField(owners, "owner_id");
    for (const auto& [field, caption] : kOwnerBoxes) {
        Q_UNUSED(caption);
        ownerBoxes_.value(QString::fromLatin1(field))->setText(trimmedField(owners, field));
    }
}

void TEntryPanel::blankOwnerBoxes()
{
    for (QLineEdit* box : std::as_const(ownerBoxes_))
        box->clear();
}

void TEntryPanel::showDogExtras(const QString& reg)
{
    dbf::TTzDbf& dogs = dm_.Dogs;
    bool found = false;
    // The dog master is searched under REGNUM with the upper-case reg key; a blank reg or no match
    // gives a new dog with no birthdate or Owners2.
    if (dogs.Active() && !picklists::regIsBlank(reg)) {
        dogs.SetOrderToTag("REGNUM");
        found = dogs.FindExact(picklists::regKey(reg).toUpper().toStdString());
    }
    memory_.dogIsNew = !found;
    memory_.birthDate = found ? QString::fromStdString(dogs.AsDate("bdate")) : QString();
    memory_.owners2 = found ? trimmedField(dogs, "owner2") : QString();
    setBirthdate(memory_.birthDate);
    owners2_->setText(memory_.owners2);
}

void TEntryPanel::showDeletedLook()
{
    const dbf::TTzDbf& t = dm_.TzDbf1;
    // The grey look is shown only while browsing a real record; in Edit or Insert the entry never
    // looks deleted.
    const bool deleted = t.Active() && t.RecNo() > 0 && t.state() == dbf::TTzDbf::State::Browse && t.Deleted();
    deleteLabel_->setText(deleted ? QStringLiteral("DELETED") : QString());
    const QColor base = deleted ? QColor(Qt::lightGray) : QColor(Qt::white);
    // Every line edit and combo box child of the panel gets the base colour, the owner and pick
    // boxes included.
    const QList<QWidget*> boxes = findChildren<QWidget*>();
    for (QWidget* w : boxes) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, base);
        w->setPalette(p);
    }
    const bool changed = deleted != deletedLook_;
    deletedLook_ = deleted;
    // deletedLookChanged fires only when the look turns over, not on each showing.
    if (changed)
        emit deletedLookChanged(deleted);
}

// --- Day pages ---------------------------------------------------------------------------------------

void TEntryPanel::layoutDayPages()
{
    // Every run box, name focus and offered count is reset first, so a show with fewer days or
    // runs keeps nothing from the one before.
    dayPages_->hide();
    for (TDbCheck* box : std::as_const(runBoxes_))
        box->setEnabled(false);
    // Tab stops at the name of each class offered that day, and Space ticks its runs as a click
    // does; the names of the others are passed over like their run boxes.
    for (QPushButton* name : std::as_const(classButtons_))
        name->setFocusPolicy(Qt::NoFocus);
    for (auto& day : offered_)
        day.clear();
    for (const char* field : {"printit", "level_1", "level_2", "level_3"})
        check(QString::fromLatin1(field))->setEnabled(true);

    dbf::TTzDbf& dates = dm_.ShowDates;
    const int rec = showDatesRecord(dates, dm_.currentShowNumber);
    const auto peek = [&dates, rec](const QString& field) {
        return QString::fromStdString(dates.Peek(dates.FieldNo(field.toStdString()), rec)).trimmed();
    };
    // With no ShowDates record for the current show, only the first page shows and no run is
    // enabled; a num_days of blank or 0 is raised to 1 day.
    const int days = rec > 0 ? std::clamp(peek(QStringLiteral("num_days")).toInt(), 1, codes::kMaxDays) : 1;
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        dayPages_->setTabVisible(day - 1, day <= days);
        if (day > days || rec == 0)
            continue;
        for (const codes::ClassInfo& c : codes::classes()) {
            // Runs offered per class and day are held to 0..kMaxRuns; offered_[day - 1] keeps them
            // by class code for ClassNameClick.
            const int runs = std::clamp(peek(codes::runsOfferedField(c.code, day)).toInt(), 0, codes::kMaxRuns);
            offered_[static_cast<std::size_t>(day - 1)].insert(c.code, runs);
            // A class with divisions offers the same number of runs in A and in B.
            const QList<QChar> divisions = c.hasDivisions ? QList<QChar>{QLatin1Char('A'), QLatin1Char('B')}
                                                          : QList<QChar>{QLatin1Char(' ')};
            for (QChar division : divisions) {
                if (runs > 0)
                    classNameButton(day, c.code, division)->setFocusPolicy(Qt::TabFocus);
                for (int run = 1; run <= runs; ++run)
                    runBox(day, c.code, division, run)->setEnabled(true);
            }
        }
    }
    updateDayCaptions();
    dayPages_->show();
    dayPages_->setCurrentIndex(0);
}

void TEntryPanel::updateDayCaptions()
{
    dbf::TTzDbf& dates = dm_.ShowDates;
    const int rec = showDatesRecord(dates, dm_.currentShowNumber);
    if (rec == 0)
        return;
    const QDate day1 = dateFromField(QString::fromStdString(dates.Peek(dates.FieldNo("d1_date"), rec)).trimmed());
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        // The English locale keeps weekday names the same on any system: with day 1 on a Friday
        // and 37 entries on day 2, that tab reads "Sat/  37", the total padded to four places.
        const QString weekday = english.dayName(day1.addDays(day - 1).dayOfWeek()).left(3);
        const int total = dm_.dayTotals[static_cast<std::size_t>(day - 1)];
        dayPages_->setTabText(day - 1, weekday + QLatin1Char('/') + QStringLiteral("%1").arg(total, 4));
    }
}

void TEntryPanel::ClassNameClick(int day, const QString& classCode, QChar division)
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active() || day < 1 || day > codes::kMaxDays)
        return;
    // The count comes from offered_, so only the runs offered that day are ticked; a class
    // offering none does nothing.
    const int runs = offered_[static_cast<std::size_t>(day - 1)].value(classCode.toUpper(), 0);
    if (runs == 0)
        return;
    startEdit();
    if (!editing())
        return;
    // Runs are set, never cleared: clicking again leaves them ticked. refresh then shows the new
    // values in the bound run boxes.
    for (int run = 1; run <= runs; ++run)
        t.SetBoolean(codes::classFieldName(codes::ClassField{day, classCode.toUpper(), division.toUpper(), run}).toStdString(), true);
    entries_.refresh();
}

// --- Pick lists --------------------------------------------------------------------------------------

void TEntryPanel::loadPickLists()
{
    loadBreedPickList();
    loadOwnerPickList();
    hideOwnerPickList();
}

void TEntryPanel::loadOwnerPickList()
{
    ownerItems_ = dm_.Owners.Active() ? entryrules::ownerPickList(dm_.Owners) : std::vector<picklists::OwnerItem>{};
    // Signals are held while the list is refilled, and the text typed before is put back, with no
    // item current until one is chosen.
    const QSignalBlocker quiet(ownerPick_);
    const QString typed = ownerPick_->currentText();
    ownerPick_->clear();
    for (const picklists::OwnerItem& item : ownerItems_)
        ownerPick_->addItem(item.text, item.number);
    ownerPick_->setCurrentIndex(-1);
    ownerPick_->setEditText(typed);
}

void TEntryPanel::loadBreedPickList()
{
    if (dm_.Breeds.Active())
        breed_->setItems(picklists::breedPickList(dm_.Breeds));
}

void TEntryPanel::showOwnerPickList()
{
    {
        // The list opens with no item current and empty text, so nothing from an earlier pick is
        // offered.
        const QSignalBlocker quiet(ownerPick_);
        ownerPick_->setCurrentIndex(-1);
        ownerPick_->setEditText(QString());
    }
    showNameBoxes(false);
    ownerPickLabel_->show();
    ownerPick_->show();
}

void TEntryPanel::hideOwnerPickList()
{
    ownerPick_->hide();
    ownerPickLabel_->hide();
    showNameBoxes(true);
}

void TEntryPanel::showNameBoxes(bool on)
{
    // setRowVisible hides each row's label together with its box.
    for (const char* field : {"first", "last"})
        ownerForm_->setRowVisible(edit(QString::fromLatin1(field)), on);
}

void TEntryPanel::OwnerPickEnter()
{
    // memory_ goes to saveEntry with this flag, which is cleared again by AddClick and EditClick.
    memory_.ownerPicked = true;
}

void TEntryPanel::OwnerPickExit()
{
    // Only runs while the pick list is shown; the focus leaving a hidden list settles nothing.
    if (!ownerPickListShown())
        return;
    dbf::TTzDbf& t = dm_.TzDbf1;
    const QString typed = ownerPick_->currentText().trimmed();
    const int at = ownerPick_->currentIndex();
    std::optional<picklists::OwnerItem> highlighted;
    if (at >= 0)
        highlighted = picklists::OwnerItem{ownerPick_->itemText(at), ownerPick_->itemData(at).toString()};
    dbf::TTzDbf& owners = dm_.Owners;
    // The owner is settled from the typed text and any highlighted item, deleted owners included;
    // no result leaves the entry's owner as it was, though the list is still hidden.
    const std::optional<picklists::PickedOwner> picked = picklists::pickOwner(
        prompter_, ownerItems_, owners.Active() ? picklists::deletedOwners(owners) : std::vector<picklists::OwnerItem>{},
        typed, highlighted);
    startEdit();
    if (picked && picked->isNew) {
        memory_.ownerIsNew = true;
        if (runOwnerEdit(true, typed)) {
            // Once the form is accepted, the names and number are read from the Owners record then
            // current and copied into the entry.
            setEntryText("first", trimmedField(owners, "first"));
            setEntryText("last", trimmedField(owners, "last"));
            setEntryText("owner_id", fieldText(owners, "owner_id"));
            memory_.ownerNumber = trimmedField(owners, "owner_id");
            loadOwnerPickList();
        }
    } else if (picked) {
        // The number is padded to five digits before the OWNERID search; a deleted owner is
        // brought back first and the list reloaded to include it again.
        const QString number = ownerNumberKey(picked->owner.number);
        if (picked->owner.deleted) {
            try {
                picklists::undeleteOwner(owners, number);
            } catch (const dbf::DbfError& e) {
                prompter_.error(QString::fromUtf8(e.what()));
            }
            loadOwnerPickList();
        }
        owners.SetOrderToTag("OWNERID");
        if (owners.FindExact(number.toStdString())) {
            setEntryText("first", trimmedField(owners, "first"));
            setEntryText("last", trimmedField(owners, "last"));
            setEntryText("owner_id", number);
            memory_.ownerNumber = number;
        }
    }
    hideOwnerPickList();
    if (t.Active())
        showOwner(fieldText(t, "owner_id"));
    entries_.refresh();
    // Any outcome counts as a dog change, and the focus goes on to Special Notes.
    memory_.dogChanged = true;
    edit(QStringLiteral("notes"))->setFocus();
}

TOwnerEditForm& TEntryPanel::ownerEditForm()
{
    // A form set from outside is used when present; otherwise the panel makes one once, as its own
    // child, and keeps it.
    if (ownerEdit_)
        return *ownerEdit_;
    if (!ownOwnerEdit_)
        ownOwnerEdit_ = new TOwnerEditForm(dm_, prompter_, this);
    return *ownOwnerEdit_;
}

bool TEntryPanel::runOwnerEdit(bool isNew, const QString& typedName)
{
    TOwnerEditForm& form = ownerEditForm();
    form.setNewOwner(isNew, typedName);
    // A form that fails to activate is never shown, and counts as not accepted.
    if (!form.activate())
        return false;
    return runModal_(form) == QDialog::Accepted;
}

void TEntryPanel::OwnerBoxEnter()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    dbf::TTzDbf& owners = dm_.Owners;
    // Needs an open entry table and Owners table, and a real record or an entry being added.
    if (!t.Active() || (t.RecNo() == 0 && !adding()) || !owners.Active())
        return;
    const QString number = fieldText(t, "owner_id");
    owners.SetOrderToTag("OWNERID");
    if (!number.trimmed().isEmpty() && owners.FindExact(number.toStdString())) {
        if (runOwnerEdit(false, QString())) {
            const QString first = trimmedField(owners, "first");
            const QString last = trimmedField(owners, "last");
            // The entry's names are rewritten, going into edit, only when the owner's names differ
            // from them.
            if (first != trimmedField(t, "first") || last != trimmedField(t, "last")) {
                startEdit();
                setEntryText("first", first);
                setEntryText("last", last);
            }
        }
    } else {
        const QString last = trimmedField(t, "last");
        const QString first = trimmedField(t, "first");
        owners.SetOrderToTag("NAME");
        // An empty key would find the first owner of all.
        memory_.ownerIsNew = (last + first).isEmpty() || !owners.Find((last + first).toUpper().toStdString());
        if (memory_.ownerIsNew)
            owners.SetOrderToTag("OWNERID");
        if (runOwnerEdit(memory_.ownerIsNew, last + QStringLiteral(", ") + first)) {
            startEdit();
            setEntryText("first", trimmedField(owners, "first"));
            setEntryText("last", trimmedField(owners, "last"));
            setEntryText("owner_id", fieldText(owners, "owner_id"));
            memory_.ownerNumber = trimmedField(owners, "owner_id");
            memory_.ownerIsNew = false;
            loadOwnerPickList();
        }
    }
    showOwner(fieldText(t, "owner_id"));
    entries_.refresh();
    memory_.dogChanged = true;
    if (editing())
        edit(QStringLiteral("notes"))->setFocus();
    else
        emit focusButtonRequested(QStringLiteral("Fi&nd"));
}

void TEntryPanel::ChangeOwnerClick()
{
    if (!dm_.TzDbf1.Active())
        return;
    showOwnerPickList();
    // The owner boxes stay blank until an owner is settled when the list is left.
    blankOwnerBoxes();
    startEdit();
    ownerPick_->setFocus();
}

void TEntryPanel::OwnerHelpClick()
{
    THelpForm help(QStringLiteral("ownerhelp.rtf"), this);
    runModal_(help);
}

void TEntryPanel::BreedExit()
{
    const QString typed = breed_->currentText().trimmed();
    dbf::TTzDbf& breeds = dm_.Breeds;
    if (!typed.isEmpty() && breeds.Active()) {
        breeds.SetOrderToTag("BREEDNAME");
        // Only after the user agrees is a breed missing from BREEDNAME appended; a failed append
        // is cancelled so Breeds returns to Browse.
        if (!breeds.Find(typed.toUpper().toStdString()) && prompter_.confirm(kNewBreed)) {
            try {
                breeds.Append();
                breeds.SetString("breed_name", typed.toStdString());
                breeds.Post();
            } catch (const dbf::DbfError& e) {
                if (breeds.state() != dbf::TTzDbf::State::Browse)
                    breeds.Cancel();
                prompter_.error(QString::fromUtf8(e.what()));
            }
            loadBreedPickList();
            // The typed text is put back after the reload so the box still shows it.
            breed_->setEditText(typed);
        }
        // The entry's breed is written only while editing and only when it differs from the field.
        if (editing() && trimmedField(dm_.TzDbf1, "breed") != typed)
            setEntryText("breed", typed);
    }
    memory_.dogChanged = true;
}

// --- Dog ---------------------------------------------------------------------------------------------

void TEntryPanel::RegExit()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    // Browsing, the box shows a saved entry, or none in an empty show: nothing to look up.
    if (!t.Active() || !editing())
        return;
    TDbEdit* reg = edit(QStringLiteral("reg"));
    const QString typed = reg->fieldText();
    // A blank registration keeps the focus in the box until one is typed.
    if (picklists::regIsBlank(typed)) {
        prompter_.information(kMustEnterReg);
        reg->setFocus();
        return;
    }
    memory_.dogIsNew = false;
    const QString key = picklists::regKey(typed).toUpper();
    dbf::TTzDbf& dogs = dm_.Dogs;
    if (adding()) {
        if (!dogs.Active())
            return;
        dogs.SetOrderToTag("REGNUM");
        // A reg with no dog master is a new dog: the birthdate is blanked and the entry keeps what
        // was typed.
        if (!dogs.FindExact(key.toStdString())) {
            memory_.dogIsNew = true;
            setBirthdate(QString());
            return;
        }
        const int dogRec = dogs.RecNo();
        for (int rec : entryrules::entriesWithReg(t, key)) {
            // Asked once for each existing entry of the dog: 'E' drops the add and opens that
            // entry, 'A' stops asking and goes on with the add; any other answer moves to the next
            // entry, and after the last the add goes on.
            const QChar answer = prompter_.message(kEntryFound, QStringLiteral("Edit_Record Add_Duplicate"),
                                                   Prompter::Mark::Question, QStringLiteral("Entry Found!"));
            if (answer == QLatin1Char('E')) {
                prompter_.message(kGoingToExisting, QString(), Prompter::Mark::Information);
                cancelEdit();
                t.Go(rec);
                showEntry();
                emit focusButtonRequested(QStringLiteral("&Edit"));
                return;
            }
            if (answer == QLatin1Char('A'))
                break;
        }
        try {
            // The entry and memory_ are filled from the dog master record found above, then the
            // unbound controls are shown from memory_.
            entryrules::fillFromDogMaster(t, dogs, dogRec, memory_);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromUtf8(e.what()));
        }
        breed_->setEditText(memory_.breed);
        setHeightChoice(memory_.height);
        hideOwnerPickList();
        showOwner(fieldText(t, "owner_id"));
        setBirthdate(memory_.birthDate);
        owners2_->setText(memory_.owners2);
        entries_.refresh();
        return;
    }
    // Only an edit of a saved entry whose reg now differs from the one it was shown with counts as
    // a dog change.
    if (t.state() == dbf::TTzDbf::State::Edit && key != picklists::regKey(memory_.reg).toUpper()) {
        memory_.dogChanged = true;
        dogs.SetOrderToTag("REGNUM");
        if (picklists::regIsBlank(memory_.reg) || !dogs.FindExact(picklists::regKey(memory_.reg).toUpper().toStdString()))
            memory_.dogIsNew = true;
    }
}

void TEntryPanel::DogDataExit()
{
    memory_.dogChanged = true;
}

void TEntryPanel::DogExtraEnter()
{
    memory_.dogChanged = true;
    startEdit();
}

void TEntryPanel::TeamExit()
{
    const int digits = dm_.settings().digits(defaults::kDigits);
    TDbEdit* team = edit(QStringLiteral("arm"));
    // digits is the team number length from the settings; a longer number is reported and the
    // focus kept in the box.
    if (!entryrules::teamNumberTooLong(team->text(), digits))
        return;
    prompter_.information(entryrules::teamNumberTooLongMessage(digits));
    team->setFocus();
}

// --- Jump height and food -----------------------------------------------------------------------------

void TEntryPanel::ChoiceEnter()
{
    startEdit();
}

void TEntryPanel::HeightClick(int inches)
{
    startEdit();
    // The clicked button is normally already checked; the set is needed only when the click did
    // not leave it so.
    if (heightChoice() != inches)
        setHeightChoice(QString::number(inches));
    memory_.dogChanged = true;
}

void TEntryPanel::HeightExit()
{
    const int inches = heightChoice();
    // arg(inches, 2) pads to two places: 8 gives " 8" and 12 gives "12"; no choice gives empty
    // text.
    memory_.height = inches > 0 ? QStringLiteral("%1").arg(inches, 2) : QString();
}

void TEntryPanel::ClearHeightsClick()
{
    const bool browsing = dm_.TzDbf1.Active() && dm_.TzDbf1.state() == dbf::TTzDbf::State::Browse;
    // The Save button gets the focus only when the clear itself began the edit.
    if (browsing)
        startEdit();
    setHeightChoice(QString());
    memory_.height.clear();
    if (browsing)
        emit focusButtonRequested(QStringLiteral("&Save"));
}

// --- The edit cycle ----------------------------------------------------------------------------------

void TEntryPanel::AddClick()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active() || editing())
        return;
    memory_.reg.clear();
    // The table is in Insert state before the controls are blanked; editBegan_ is taken again
    // below so the blank entry is what counts as unchanged.
    t.Append();
    showOwnerPickList();
    blankOwnerBoxes();
    breed_->setCurrentIndex(-1);
    // The blank entry has no dog yet: nothing of the entry shown before may carry over.
    setBirthdate(QString());
    owners2_->clear();
    memory_.birthDate.clear();
    memory_.owners2.clear();
    memory_.height.clear();
    setHeightChoice(QString());
    setFoodChoice(QLatin1Char(' '));
    memory_.dogChanged = false;
    memory_.dogIsNew = false;
    memory_.ownerPicked = false;
    showDeletedLook();
    editBegan_ = shownValues();
    edit(QStringLiteral("reg"))->setFocus();
}

void TEntryPanel::EditClick()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active() || editing() || t.RecNo() == 0)
        return;
    memory_.breed = trimmedField(t, "breed");
    memory_.ownerPicked = false;
    // dogChanged starts true when showDogExtras found no dog master for this dog.
    memory_.dogChanged = memory_.dogIsNew;
    memory_.ownerNumber = trimmedField(t, "owner_id");
    t.Edit();
    edit(QStringLiteral("titles_pre"))->setFocus();
}

bool TEntryPanel::SaveClick()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active() || !editing())
        return false;
    // A birthdate that cannot be settled stops the save before anything is written.
    if (!birthdate_->settle())
        return false;
    const bool wasAdding = adding();
    // The height choice may still have the focus (Page Down saves without leaving it).
    HeightExit();
    const QString shownBirthDate = memory_.birthDate;
    const QString shownOwners2 = memory_.owners2;
    // memory_ holds what is shown for the save; the values from before are kept so a failed save
    // can put them back and a cancel still restores them.
    memory_.birthDate = birthdateText();
    memory_.owners2 = owners2_->text().trimmed();

    const GenDefs settings = dm_.settings();
    entryrules::SaveRequest request;
    request.adding = wasAdding;
    request.food = foodChoice() == QLatin1Char('Y');
    request.ownerFirst = trimmedField(t, "first");
    request.ownerLast = trimmedField(t, "last");
    request.automaticTeamNumbers = teamNumberMode(settings.armbands(defaults::kArmbandsMode)) == TeamNumberMode::Input;
    request.teamNumberStep = settings.armbandIncrement();
    // saving_ stops recordChanged from showing the entry while saveEntry moves the table.
    saving_ = true;
    const bool ok = entryrules::saveEntry(dm_, memory_, request);
    saving_ = false;
    if (!ok) {
        memory_.birthDate = shownBirthDate;
        memory_.owners2 = shownOwners2;
        // Told that the height is missing, the secretary picks it next.
        if (entryrules::jumpHeightMissing(t, memory_))
            heightButton(kHeights[0])->setFocus(Qt::OtherFocusReason);
        return false;
    }
    hideOwnerPickList();
    // After a save the entry is read back, the day captions and totals are updated, and the focus
    // goes to Add after an add, to Find after an edit.
    showEntry();
    entries_.refresh();
    updateDayCaptions();
    emit dayTotalsChanged();
    emit saved(wasAdding);
    emit focusButtonRequested(wasAdding ? QStringLiteral("&Add") : QStringLiteral("Fi&nd"));
    return true;
}

void TEntryPanel::CancelClick()
{
    // Both are taken before cancelEdit, which leaves the table in Browse.
    const bool wasAdding = dm_.TzDbf1.state() == dbf::TTzDbf::State::Insert;
    const bool wasEditing = editing();
    // Nor for the box the focus leaves as it goes back to Add or Edit.
    const QScopedValueRollback<bool> quiet(cancelling_, true);
    if (!cancelEdit())
        return;
    // The focus goes back to where the change began, never to Delete, whose question a
    // Space next would answer.
    if (wasEditing)
        emit focusButtonRequested(wasAdding ? QStringLiteral("&Add") : QStringLiteral("&Edit"));
}

bool TEntryPanel::cancelEdit()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active())
        return false;
    // The box the focus leaves belongs to the entry thrown away: nothing is looked up for it.
    const QScopedValueRollback<bool> quiet(cancelling_, true);
    if (editing())
        t.Cancel();
    // The unbound dog controls are put back from memory_ only when they may have changed.
    if (memory_.dogChanged) {
        setBirthdate(memory_.birthDate);
        owners2_->setText(memory_.owners2);
        setHeightChoice(memory_.height);
    }
    dbf::TTzDbf& owners = dm_.Owners;
    if (owners.Active() && owners.state() != dbf::TTzDbf::State::Browse && owners.state() != dbf::TTzDbf::State::Inactive)
        owners.Cancel();
    hideOwnerPickList();
    showEntry();
    entries_.refresh();
    return true;
}

bool TEntryPanel::hasTypedChanges() const
{
    // Only an edit with a snapshot can hold typed changes; the snapshot is compared value by
    // value.
    return editing() && editBegan_ && shownValues() != *editBegan_;
}

bool TEntryPanel::mayDiscard()
{
    if (!hasTypedChanges())
        return true;
    // 'N' is the default answer, so an edit is kept unless Yes is chosen.
    return prompter_.message(kDiscardEntry, QStringLiteral("Yes No"), Prompter::Mark::Question, QString(),
                             QLatin1Char('N'))
           == QLatin1Char('Y');
}

void TEntryPanel::DeleteClick()
{
    dbf::TTzDbf& t = dm_.TzDbf1;
    if (!t.Active() || editing())
        return;
    // With deleted entries hidden, the table moves off the entry it marks.
    const int rec = t.RecNo();
    // The entry's day totals are taken before the mark changes and adjusted afterwards for the
    // same record number.
    const codes::DayTotals before = dm_.entryDayTotals(rec);
    // An entry brought back may hold a team number given to another meanwhile: asked as a
    // save asks it, and Change opens the entry at its Team #.
    const bool restoring = t.Deleted();
    // The team number holder is looked up before the mark changes, and only when an entry is being
    // brought back.
    const int holder = restoring ? entryrules::otherEntryWithTeamNumber(t, false) : 0;
    if (!toggleDeleteMark(t, prompter_))
        return;
    showDeletedLook();
    dm_.adjustDayTotals(before, rec);
    updateDayCaptions();
    entries_.refresh();
    emit dayTotalsChanged();
    // Asked only if the table is still on the entry; any answer but 'K' opens it in edit with its
    // Team # selected.
    if (holder != 0 && t.RecNo() == rec
        && prompter_.message(entryrules::sharedTeamNumberQuestion(t, holder), entryrules::kSharedTeamNumberButtons,
                             Prompter::Mark::Warning)
               != QLatin1Char('K')) {
        EditClick();
        TDbEdit* team = edit(QStringLiteral("arm"));
        team->setFocus();
        team->selectAll();
    }
}

// --- Events ------------------------------------------------------------------------------------------

bool TEntryPanel::pickByArrow(QObject* watched, const QKeyEvent& key)
{
    // Qt's own arrows pick the button they move to only when the one they leave is picked, so
    // from no choice (a new entry, cleared heights) they moved the focus ring alone, and they go
    // by the buttons' places, so Up and Down found nothing in a row. Here each arrow picks the
    // prior or next choice of the row, whether one was picked before or not.
    const auto* button = qobject_cast<QAbstractButton*>(watched);
    QButtonGroup* group = button ? button->group() : nullptr;
    // Only the height and food buttons, with no modifier, are handled here; every other key goes
    // on as usual.
    if ((group != heights_ && group != food_) || key.modifiers() != Qt::NoModifier)
        return false;
    int step = 0;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return false;
    }
    const QList<QAbstractButton*> row = group->buttons();
    const qsizetype at = row.indexOf(button) + step;
    // At either end of a row the key is not consumed, so the focus moves as Qt would move it.
    if (at < 0 || at >= row.size())
        return false;
    row[at]->click();
    // click() picks the button and runs the group's handlers (HeightClick for a height); the Tab
    // or Backtab reason keeps the focus change from being treated as a pop-up.
    row[at]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool TEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && pickByArrow(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    if (type == QEvent::KeyPress && autoCaps_) {
        // Auto caps of the plain boxes: the owner pick list and "Owners2".
        auto* key = static_cast<QKeyEvent*>(event);
        // The keys typed into the pick list reach the combo box, which hands them to its line
        // edit directly.
        QLineEdit* line = watched == ownerPick_ || watched == ownerPick_->lineEdit() ? ownerPick_->lineEdit()
                          : watched == owners2_                                     ? owners2_
                                                                                    : nullptr;
        if (line && isAsciiLower(key->text()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QString text = line->text();
            bool upper = false;
            if (line == owners2_) {
                const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                // For Owners2 a letter is raised at the start or after a space or hyphen at the
                // cursor: 'j' typed after "Mary-" becomes 'J'.
                upper = at == 0 || text.at(at - 1) == QLatin1Char(' ') || text.at(at - 1) == QLatin1Char('-');
            } else {
                // For the pick list only the end of the text counts: a letter typed after "Lee,"
                // or after a space becomes upper case.
                upper = text.isEmpty() || QStringLiteral(" .-,&/").contains(text.back());
            }
            if (upper) {
                line->insert(key->text().toUpper());
                return true;
            }
        }
        // Every other key press goes on to the control unchanged.
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    auto* focus = static_cast<QFocusEvent*>(event);
    // handling_ keeps a handler that moves the focus, or opens a message, from starting another
    // handler inside it; nothing is handled while the entry table is closed.
    if (handling_ || passingFocus(focus) || !dm_.TzDbf1.Active())
        return QWidget::eventFilter(watched, event);

    handling_ = true;
    // The guard clears handling_ however the handler returns.
    const auto done = qScopeGuard([this] { handling_ = false; });
    auto* widget = qobject_cast<QWidget*>(watched);
    const QString name = widget ? widget->objectName() : QString();
    if (type == QEvent::FocusOut) {
        // Bound edits are told apart by their field name, the other controls by pointer.
        if (name == QLatin1String("reg")) {
            if (!leavingForCancel())
                RegExit();
        } else if (name == QLatin1String("dog") || name == QLatin1String("titles_pre") || name == QLatin1String("titles_end")) {
            DogDataExit();
        } else if (name == QLatin1String("arm")) {
            TeamExit();
        } else if (watched == ownerPick_) {
            if (!leavingForCancel())
                OwnerPickExit();
        } else if (watched == breed_) {
            if (!leavingForCancel())
                BreedExit();
        } else if (heights_->buttons().contains(qobject_cast<QAbstractButton*>(watched))) {
            HeightExit();
        }
    } else {
        if (name == QLatin1String("first") || name == QLatin1String("last") || ownerBoxes_.values().contains(qobject_cast<QLineEdit*>(watched))) {
            OwnerBoxEnter();
        } else if (watched == ownerPick_) {
            OwnerPickEnter();
        } else if (watched == owners2_ || watched == birthdate_) {
            DogExtraEnter();
        } else if (heights_->buttons().contains(qobject_cast<QAbstractButton*>(watched))
                   || food_->buttons().contains(qobject_cast<QAbstractButton*>(watched))) {
            ChoiceEnter();
        }
    }
    // The event is never consumed here, so every control still gets its own focus events.
    return QWidget::eventFilter(watched, event);
}
