/*
 * Keeps a show's judge-assignment table and drives the modal window that edits it. The free
 * functions read the table by record number or in its judgekey order and write through append,
 * mark-and-pack and in-place updates. The window calls them in a fixed path: activate opens the
 * tables and builds the day tabs, DayChange loads a day's offered runs and judges, the picker adds
 * or replaces a judge, and the check list saves a judge's runs. Closing warns about runs left
 * without a judge. The filling_ flag silences the list and tab signals while the code fills them,
 * and idle() locks other choices while picking or ticking.
 */
#include "setup/Uassignjudge.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace assignjudge {

namespace {

// Reads a field by record number rather than at the cursor, so callers holding a const table can
// use it during a scan.
QString peek(const dbf::TTzDbf& t, const char* field, int rec)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), rec));
}

QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name));
}

// Field 0 is read as the record's deletion mark; a record counts as marked only when that mark is
// "*".
bool markedDeleted(const dbf::TTzDbf& t, int rec)
{
    return t.Peek(0, rec) == "*";
}

// The name of a judge by number as stored; empty when the judges table does not have it.
QString nameOfJudge(const dbf::TTzDbf& judges, const QString& number)
{
    // Record 0 means the number was not found; a judges table that is not open is treated the same
    // way, so the name comes back empty.
    const int rec = judges.Active() ? judges.FindRecNo("JUDGNUM", number.toStdString()) : 0;
    return rec == 0 ? QString() : judgeName(peek(judges, "last", rec), peek(judges, "first", rec));
}

// A class run held on a day by a judge the judges table knows.
struct Held {
    QString code;
    QString number;
    QString name;
};

// Scans every record by number, so the table's order and position stay as they were. A record is
// kept only if it is unmarked, its day text equals the day exactly (day 2 matches only "2"), its
// class key is not blank and its judge is known.
std::vector<Held> runsHeld(const dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day)
{
    std::vector<Held> held;
    const QString dayText = QString::number(day);
    for (int rec = 1; rec <= assignments.RecordCount(); ++rec) {
        if (markedDeleted(assignments, rec) || peek(assignments, "day", rec) != dayText)
            continue;
        // Placeholder records carry a blank key, so trimming leaves them empty and they drop out
        // below.
        const QString code = peek(assignments, "db_key", rec).trimmed();
        const QString number = peek(assignments, "judgenum", rec);
        const QString name = nameOfJudge(judges, number);
        if (!code.isEmpty() && !name.isEmpty())
            held.push_back({code, number, name});
    }
    return held;
}

// The records of a judge's key on a day, not marked deleted, in judgekey order.
std::vector<int> recordsOfKey(dbf::TTzDbf& assignments, int day, const QString& judgeNumber)
{
    std::vector<int> recs;
    const QString key = assignmentKey(day, judgeNumber);
    assignments.SetOrderToTag("judgekey");
    // Find lands on the first record of the key. For day 1 and judge "00007" the key is "100007".
    if (!assignments.Find(key.toStdString()))
        return recs;
    for (; !assignments.Eof(); assignments.Next()) {
        // The records of one key lie together in this order, so the first record that does not
        // match ends the run. The fields are compared untrimmed, just as assignmentKey builds
        // them.
        if (field(assignments, "day") + field(assignments, "judgenum") != key)
            break;
        if (!assignments.Deleted())
            recs.push_back(assignments.RecNo());
    }
    return recs;
}

// Every record is marked before a single pack at the end. Packing drops the marked records and so
// changes record numbers, which means the gathered numbers are only valid before it. An empty list
// skips the pack.
void removeRecords(dbf::TTzDbf& assignments, const std::vector<int>& recs)
{
    if (recs.empty())
        return;
    for (const int rec : recs) {
        assignments.Go(rec);
        assignments.DeleteRec();
    }
    assignments.Pack();
}

// A default ClassRun gives a record with a blank class name and a blank key. That is the
// placeholder form that the readers skip as a class but still count as a judge.
void append(dbf::TTzDbf& assignments, int showNumber, int day, const QString& judgeNumber, const ClassRun& run)
{
    assignments.Append();
    try {
        assignments.SetInteger("show_num", showNumber);
        assignments.SetString("day", QString::number(day).toStdString());
        assignments.SetString("judgenum", judgeNumber.toStdString());
        assignments.SetString("classname", run.description.toStdString());
        assignments.SetString("db_key", run.code.toStdString());
        assignments.Post();
    } catch (const dbf::DbfError&) {
        assignments.Cancel();
        throw;
    }
}

}  // namespace

int showDays(const dbf::TTzDbf& showDates, int rec)
{
    // The text is trimmed and read as a number, then clamped. A blank or "0" gives 1 day, and
    // anything above codes::kMaxDays gives that maximum.
    return std::clamp(peek(showDates, "num_days", rec).trimmed().toInt(), 1, codes::kMaxDays);
}

QDate showDay(const dbf::TTzDbf& showDates, int rec, int day)
{
    // Each day has its own date field: day 2 reads "d2_date".
    return dateFromField(peek(showDates, QStringLiteral("d%1_date").arg(day).toLatin1().constData(), rec).trimmed());
}

QString dayLabel(const QDate& date)
{
    // Weekday names are always in US English, whatever the system locale is. An invalid date gives
    // nine blanks before the date text.
    const QString weekday = date.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).dayName(date.dayOfWeek())
                                           : QString();
    return weekday.leftJustified(9, QLatin1Char(' ')) + QStringLiteral("  ") + dateText(date);
}

QString judgeName(const QString& last, const QString& first)
{
    return last.trimmed() + QStringLiteral(", ") + first.trimmed();
}

QString judgeLine(const QString& name, const QString& judgeNumber)
{
    // judgeNumberOfLine reads the number back from the characters that follow this padding, so
    // these two functions must agree on kNameWidth.
    return name.leftJustified(kNameWidth, QLatin1Char(' ')) + judgeNumber;
}

QString judgeNumberOfLine(const QString& line)
{
    // "None Assigned" is shorter than kNameWidth, so this returns an empty string, and the window
    // takes that to mean no judge is highlighted.
    return line.mid(kNameWidth, 5);
}

// The same concatenation as the judgekey order: day 1 and "00007" give "100007".
QString assignmentKey(int day, const QString& judgeNumber)
{
    return QString::number(day) + judgeNumber;
}

QString paddedJudgeNumber(const QString& number)
{
    // Trims the number and reads it as an integer, then formats it the way show numbers are
    // formatted. This makes a number from the picker match the stored form used in keys.
    return showNumberText(number.trimmed().toInt());
}

QStringList judgeLinesOfDay(dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day)
{
    QStringList lines;
    const QString dayText = QString::number(day);
    assignments.SetOrderToTag("judgekey");
    // A search on the day digit alone positions the cursor on the first record of that day in
    // judgekey order.
    if (!assignments.Find(dayText.toStdString()))
        return lines;
    // A judge's records lie together in this order; one line for each judge.
    QString listed = QStringLiteral("00000");
    for (; !assignments.Eof() && field(assignments, "day") == dayText; assignments.Next()) {
        const QString number = field(assignments, "judgenum");
        // Deleted records are passed by without updating listed, so a deleted record between two
        // live ones of the same judge does not cause a second line.
        if (assignments.Deleted() || number == listed)
            continue;
        const QString name = nameOfJudge(judges, number);
        // Judges missing from the judges table get no line and are not remembered in listed.
        if (name.isEmpty())
            continue;
        lines << judgeLine(name, number);
        listed = number;
    }
    return lines;
}

QStringList classesOfJudge(dbf::TTzDbf& assignments, int day, const QString& judgeNumber)
{
    QStringList names;
    // Placeholder records have a blank class name, so a judge who has only a placeholder gives an
    // empty list.
    for (const int rec : recordsOfKey(assignments, day, judgeNumber)) {
        const QString name = peek(assignments, "classname", rec).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QHash<QString, QStringList> runsJudgedByOthers(const dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day,
                                               const QString& exceptJudge)
{
    QHash<QString, QStringList> others;
    for (const Held& h : runsHeld(assignments, judges, day)) {
        // The lookup creates an entry for every held code, even when only exceptJudge holds the
        // run. Such runs map to an empty list, and checkItemText then shows the bare description.
        QStringList& names = others[h.code];
        // A judge is named once per code, even if they hold the same run twice.
        if (h.number != exceptJudge && !names.contains(h.name))
            names << h.name;
    }
    return others;
}

QString checkItemText(const ClassRun& run, const QStringList& otherJudges)
{
    if (otherJudges.isEmpty())
        return run.description;
    // With two other judges the text reads "Description  (judged by Last, First; Last, First)".
    return run.description + QStringLiteral("  (judged by ") + otherJudges.join(QStringLiteral("; "))
           + QLatin1Char(')');
}

std::vector<UnjudgedDay> unjudgedRuns(const dbf::TTzDbf& showDates, int showRec, const dbf::TTzDbf& assignments,
                                      const dbf::TTzDbf& judges)
{
    std::vector<UnjudgedDay> days;
    for (int day = 1; day <= showDays(showDates, showRec); ++day) {
        const std::vector<Held> held = runsHeld(assignments, judges, day);
        UnjudgedDay missing{day, {}};
        // A run offered on the day counts as unjudged when no held record of that day carries its
        // code. For example, if codes A and B are offered and only A is held, B's description is
        // listed.
        for (const ClassRun& run : offeredRuns(showDates, showRec, day)) {
            if (std::none_of(held.begin(), held.end(), [&run](const Held& h) { return h.code == run.code; }))
                missing.descriptions << run.description;
        }
        // Days on which every offered run has a judge are left out, so an empty result means
        // nothing is missing.
        if (!missing.descriptions.isEmpty())
            days.push_back(missing);
    }
    return days;
}

QString unjudgedWarning(const std::vector<UnjudgedDay>& days)
{
    if (days.empty())
        return {};
    QStringList lines{QStringLiteral("These class runs have no judge yet:")};
    for (const UnjudgedDay& d : days)
        lines << QStringLiteral("Day %1: ").arg(d.day) + d.descriptions.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

void addPlaceholder(dbf::TTzDbf& assignments, int showNumber, int day, const QString& judgeNumber)
{
    append(assignments, showNumber, day, judgeNumber, {});
}

void saveClasses(dbf::TTzDbf& assignments, int showNumber, int day, const QString& judgeNumber,
                 const std::vector<ClassRun>& runs)
{
    // The old records of the key are removed first, and that includes any placeholder. This means
    // a placeholder never stays beside real runs, and runs that were unticked disappear.
    removeRecords(assignments, recordsOfKey(assignments, day, judgeNumber));
    for (const ClassRun& run : runs)
        append(assignments, showNumber, day, judgeNumber, run);
    // A judge with nothing ticked still works that day.
    if (runs.empty())
        addPlaceholder(assignments, showNumber, day, judgeNumber);
}

void replaceJudge(dbf::TTzDbf& assignments, int day, const QString& oldNumber, const QString& newNumber)
{
    // Gathered first: a record given the new number moves in the judgekey order.
    for (const int rec : recordsOfKey(assignments, day, oldNumber)) {
        assignments.Go(rec);
        assignments.SetString("judgenum", newNumber.toStdString());
        assignments.Post();
    }
    // The table is left in daykey order; every reader sets judgekey again for itself before it
    // searches.
    assignments.SetOrderToTag("daykey");
}

void deleteJudge(dbf::TTzDbf& assignments, int day, const QString& judgeNumber)
{
    removeRecords(assignments, recordsOfKey(assignments, day, judgeNumber));
}

void deleteAllOfShow(dbf::TTzDbf& assignments, int showNumber)
{
    std::vector<int> recs;
    for (int rec = 1; rec <= assignments.RecordCount(); ++rec) {
        // Show numbers are compared as integers after trimming, so stored padding does not matter.
        // Records already marked are not marked a second time.
        if (!markedDeleted(assignments, rec) && peek(assignments, "show_num", rec).trimmed().toInt() == showNumber)
            recs.push_back(rec);
    }
    removeRecords(assignments, recs);
}

}  // namespace assignjudge

using namespace assignjudge;

namespace {

const QString kJudgeClassesCaption = QStringLiteral("Class Assignments for Highlighted Judge");
const QString kCheckOffCaption = QStringLiteral("Check-off Classes for Highlighted Judge");
const QString kDeleteJudgeQuestion =
    QStringLiteral("This will Remove the Highlighted Judge;and all their assigned classes.;");
const QString kDeleteAllQuestion = QStringLiteral(
    "Use this whenever you need to change between;Combining or Separating the Divisions (A & B);;This will Remove the "
    "All the Judges;and all their assigned classes.;");
const QString kHelpLine = QStringLiteral(
    "You must specify a judge for each Class in your Show.  The steps are:  Add Judge then select the Name then click "
    "Okay, then do Add/Change Classes then Save after selecting the classes.");
const QString kSaveClassesQuestion = QStringLiteral("Save the class changes of %1 for Day %2?");
// Check-list items store, under this role, their index into offered_. The index is how a ticked
// item is traced back to its run.
constexpr int kRunRole = Qt::UserRole;

}  // namespace

TAssignJudgeForm::TAssignJudgeForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter)
{
    setObjectName(QStringLiteral("TAssignJudgeForm"));
    setWindowTitle(QStringLiteral("Judge Assigments "));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    // Every menu action is kept in commands_. followMode finds actions by caption through
    // command(), so a caption changed here must be changed there too.
    const auto addCommand = [this](QMenu* m, const QString& caption, void (TAssignJudgeForm::*handler)()) {
        QAction* a = m->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        commands_.push_back(a);
    };
    QMenu* file = menu->addMenu(QStringLiteral("File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &QDialog::close);
    commands_.push_back(exit);
    QMenu* tasks = menu->addMenu(QStringLiteral("Tasks"));
    addCommand(tasks, QStringLiteral("Add Judge"), &TAssignJudgeForm::AddJudgeClick);
    addCommand(tasks, QStringLiteral("Add/Change Classes"), &TAssignJudgeForm::AddChangeClassesClick);
    tasks->addSeparator();
    addCommand(tasks, QStringLiteral("Delete All Judges for this Show"), &TAssignJudgeForm::DeleteAllJudgesClick);
    layout->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    addButtons(*top,
               {{&add_, "&Add Judge", "Add a judge to the day shown"},
                {&replace_, "&Replace Judge", "Give the highlighted judge's classes to another judge"},
                {&classes_, "Add/Change Classes", "Tick the classes of the highlighted judge"},
                {&delete_, "&Delete Judge", "Remove the highlighted judge from the day shown"},
                {&close_, "Cl&ose", "Close this window"}},
               this);
    top->addStretch();
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* info = new QGroupBox(QStringLiteral("Current Show Info"), this);
    auto* infoRow = new QHBoxLayout(info);
    showNumber_ = new QLineEdit(info);
    showNumber_->setReadOnly(true);
    showNumber_->setMaximumWidth(80);
    // A plain label shows "&" as it is.
    combined_ = boldLabel(QStringLiteral("Combined Divisions A & B"), info);
    // Shown or hidden only once, from the setting that holds when the window is built.
    combined_->setVisible(Tdmod::combineDivisions);
    infoRow->addWidget(new QLabel(QStringLiteral("Show #"), info));
    infoRow->addWidget(showNumber_);
    infoRow->addSpacing(20);
    infoRow->addWidget(combined_);
    infoRow->addStretch();
    left->addWidget(info);

    auto* assigned = new QGroupBox(QStringLiteral("Assigned Judges for this Show"), this);
    auto* assignedColumn = new QVBoxLayout(assigned);
    dayTabs_ = new QTabBar(assigned);
    dayLabel_ = boldLabel(QString(), assigned);
    judges_ = new QListWidget(assigned);
    // The judge number sits in columns 76 to 80 of each line.
    judges_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    assignedColumn->addWidget(dayTabs_);
    assignedColumn->addWidget(dayLabel_);
    assignedColumn->addWidget(judges_);
    left->addWidget(assigned, 1);
    middle->addLayout(left, 3);

    classBox_ = new QGroupBox(kJudgeClassesCaption, this);
    auto* classColumn = new QVBoxLayout(classBox_);
    classList_ = new QListWidget(classBox_);
    checkList_ = new QListWidget(classBox_);
    // The class list and the check list share one box and take turns. The check list shows only
    // while a judge's classes are being ticked.
    checkList_->hide();
    classColumn->addWidget(classList_);
    classColumn->addWidget(checkList_);
    auto* classButtons = new QHBoxLayout;
    addButtons(*classButtons,
               {{&saveClasses_, "Save Class Changes", "Store the ticked classes for the highlighted judge"},
                {&cancelClasses_, "&Cancel", "Leave the classes as they were"},
                {&selectAll_, "Select All Classes", "Tick every class"}},
               classBox_);
    classColumn->addLayout(classButtons);
    middle->addWidget(classBox_, 2);
    layout->addLayout(middle, 1);

    pickerPanel_ = new QGroupBox(this);
    auto* pickerColumn = new QVBoxLayout(pickerPanel_);
    picker_ = new QComboBox(pickerPanel_);
    pickerColumn->addWidget(boldLabel(QStringLiteral("Select the New Judge"), pickerPanel_));
    pickerColumn->addWidget(picker_);
    pickerColumn->addWidget(new QLabel(QStringLiteral("If your Judge is not in the list, Close this window and enter "
                                                      "their info in the Judges Database first."),
                                       pickerPanel_));
    auto* pickerButtons = new QHBoxLayout;
    addButtons(*pickerButtons,
               {{&pickOkay_, "O&kay", "Take the judge chosen"}, {&pickCancel_, "Ca&ncel", "Choose no judge"}},
               pickerPanel_);
    pickerButtons->addStretch();
    pickerColumn->addLayout(pickerButtons);
    // The picker stays hidden until Add Judge or Replace Judge is pressed. While it shows, idle()
    // is false and the other choices are held still.
    pickerPanel_->hide();
    layout->addWidget(pickerPanel_);

    auto* help = new QLabel(kHelpLine, this);
    help->setWordWrap(true);
    layout->addWidget(help);

    connect(add_, &QPushButton::clicked, this, &TAssignJudgeForm::AddJudgeClick);
    connect(replace_, &QPushButton::clicked, this, &TAssignJudgeForm::ReplaceJudgeClick);
    connect(classes_, &QPushButton::clicked, this, &TAssignJudgeForm::AddChangeClassesClick);
    connect(delete_, &QPushButton::clicked, this, &TAssignJudgeForm::DeleteJudgeClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(saveClasses_, &QPushButton::clicked, this, &TAssignJudgeForm::SaveClassChangesClick);
    connect(cancelClasses_, &QPushButton::clicked, this, &TAssignJudgeForm::CancelClassChangesClick);
    connect(selectAll_, &QPushButton::clicked, this, &TAssignJudgeForm::SelectAllClassesClick);
    connect(pickOkay_, &QPushButton::clicked, this, &TAssignJudgeForm::PickOkayClick);
    connect(pickCancel_, &QPushButton::clicked, this, &TAssignJudgeForm::PickCancelClick);
    connect(dayTabs_, &QTabBar::currentChanged, this, &TAssignJudgeForm::DayChange);
    // The code changes the current row while it fills the list. filling_ ignores those changes, so
    // showJudgeClasses runs once, after the fill.
    connect(judges_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            showJudgeClasses();
    });
    // A tick changed by the user marks the classes as changed. Ticks that the code sets with
    // filling_ on are not counted.
    const auto ticked = [this] {
        if (!filling_)
            changed_ = true;
    };
    connect(checkList_, &QListWidget::itemChanged, this, ticked);
    connect(checkList_, &QListWidget::itemClicked, this, ticked);
    // Centred at its full size: a window centred before its layout has a size opens off-centre.
    resize(sizeHint().expandedTo(QSize(900, 560)));
    centreOnScreen(this);
}

TAssignJudgeForm::~TAssignJudgeForm() = default;

QAction* TAssignJudgeForm::command(const QString& caption) const
{
    // Returns the first action whose text matches exactly.
    for (QAction* a : commands_) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

bool TAssignJudgeForm::activate()
{
    // Resets every mode, so a window that is opened again starts out listing classes with nothing
    // picked.
    pickerPanel_->hide();
    editingClasses_ = false;
    changed_ = false;
    showRec_ = 0;
    try {
        // The show dates must be open before the show's record can be looked up below.
        dm_.openShowDates();
        dm_.openJudges();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return false;
    }
    const int show = dm_.currentShowNumber;
    showNumber_->setText(QString::number(show));
    filling_ = true;
    // filling_ is set so that removing tabs, which emits currentChanged with -1 or other indexes,
    // does not reload a day.
    while (dayTabs_->count() > 0)
        dayTabs_->removeTab(0);
    for (QListWidget* list : {judges_, classList_, checkList_})
        list->clear();
    filling_ = false;
    // A show without a definition gets no assignment table made for it.
    if (showDatesRecord(dm_.ShowDates, show) == 0) {
        prompter_.information(kShowDateNotFound);
        // showRec_ is still 0 here, so idle() is false and every editing control is disabled; only
        // closing is left.
        followMode();
        return true;
    }
    try {
        dm_.openJudgeAssignments(showNumberText(show));
    } catch (const dbf::DbfError& e) {
        // The message names the shwjudge.dbf file in the show's catalogue folder, together with
        // the engine's fault text.
        const QString file = fileInFolder(dm_.folders().catalogue(show), QStringLiteral("shwjudge.dbf"));
        prompter_.error(QStringLiteral("The judge assignments cannot be opened:\n%1\n%2")
                            .arg(QDir::toNativeSeparators(file), QString::fromStdString(e.fault())));
        return false;
    }
    // Set only after the assignment table is open. If that open fails, showRec_ stays 0 and the
    // window offers no editing.
    showRec_ = showDatesRecord(dm_.ShowDates, show);
    filling_ = true;
    for (int day = 1; day <= showDays(dm_.ShowDates, showRec_); ++day)
        dayTabs_->addTab(QStringLiteral("Day %1").arg(day));
    // A bar not yet shown does not tell its layout about new tabs, and the layout would keep
    // the height it measured for no tabs when the window was sized: nothing.
    dayTabs_->updateGeometry();
    dayTabs_->setCurrentIndex(0);
    filling_ = false;
    // Called directly because the tab signals were silenced while the tabs were added.
    DayChange(0);
    showClassList();
    return true;
}

// --- Showing -----------------------------------------------------------------------------------------

QString TAssignJudgeForm::highlightedJudge() const
{
    const QListWidgetItem* item = judges_->currentItem();
    // Returns empty when nothing is highlighted or when the highlighted line is "None Assigned".
    return item ? judgeNumberOfLine(item->text()) : QString();
}

bool TAssignJudgeForm::idle() const
{
    return showRec_ > 0 && pickerPanel_->isHidden() && !editingClasses_;
}

void TAssignJudgeForm::followMode()
{
    const bool free = idle();
    // The controls that act on one judge also need a real judge highlighted.
    const bool judge = free && !highlightedJudge().isEmpty();
    add_->setEnabled(free);
    replace_->setEnabled(judge);
    classes_->setEnabled(judge);
    delete_->setEnabled(judge);
    dayTabs_->setEnabled(free);
    judges_->setEnabled(free);
    command(QStringLiteral("Add Judge"))->setEnabled(free);
    command(QStringLiteral("Add/Change Classes"))->setEnabled(judge);
    command(QStringLiteral("Delete All Judges for this Show"))->setEnabled(free);
    // Save, Cancel and Select All are enabled only during ticking, whatever the other controls
    // show.
    for (QPushButton* b : {saveClasses_, cancelClasses_, selectAll_})
        b->setEnabled(editingClasses_);
}

void TAssignJudgeForm::DayChange(int index)
{
    // An index of -1 arrives when the tabs are emptied. A window with no show record has no day to
    // load.
    if (filling_ || index < 0 || showRec_ == 0)
        return;
    day_ = index + 1;
    checkList_->clear();
    classList_->clear();
    judges_->clear();
    dayLabel_->setText(dayLabel(showDay(dm_.ShowDates, showRec_, day_)));
    // Refreshed for each day. The check-list items index into this vector, so the list is rebuilt
    // straight after.
    offered_ = offeredRuns(dm_.ShowDates, showRec_, day_);
    // judges_ was just cleared, so no judge is left out of the "judged by" texts here.
    // AddChangeClassesClick rebuilds the list for the judge highlighted then.
    buildCheckList();
    fillJudgeList();
}

void TAssignJudgeForm::fillJudgeList()
{
    const QStringList lines = judgeLinesOfDay(dm_.ShwJudges, dm_.Judges, day_);
    filling_ = true;
    judges_->clear();
    // The "None Assigned" line is added but not made current, so highlightedJudge stays empty.
    judges_->addItems(lines.isEmpty() ? QStringList{kNoneAssigned} : lines);
    if (!lines.isEmpty())
        judges_->setCurrentRow(0);
    filling_ = false;
    showJudgeClasses();
}

void TAssignJudgeForm::showJudgeClasses()
{
    classList_->clear();
    const QString number = highlightedJudge();
    if (!number.isEmpty()) {
        const QStringList names = classesOfJudge(dm_.ShwJudges, day_, number);
        // A judge who has only a placeholder shows "None Assigned" in place of class names.
        classList_->addItems(names.isEmpty() ? QStringList{kNoneAssigned} : names);
    }
    followMode();
}

void TAssignJudgeForm::buildCheckList()
{
    // The highlighted judge is left out, so each item names only the other judges who hold that
    // run.
    const QHash<QString, QStringList> others = runsJudgedByOthers(dm_.ShwJudges, dm_.Judges, day_, highlightedJudge());
    filling_ = true;
    checkList_->clear();
    for (std::size_t i = 0; i < offered_.size(); ++i) {
        const ClassRun& run = offered_[i];
        auto* item = new QListWidgetItem(checkItemText(run, others.value(run.code)), checkList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every item starts unticked; AddChangeClassesClick then ticks the highlighted judge's
        // stored runs.
        item->setCheckState(Qt::Unchecked);
        item->setData(kRunRole, static_cast<int>(i));
    }
    filling_ = false;
}

void TAssignJudgeForm::showClassList()
{
    // Leaves ticking mode without writing anything; any unsaved ticks are dropped.
    editingClasses_ = false;
    changed_ = false;
    classBox_->setTitle(kJudgeClassesCaption);
    checkList_->hide();
    classList_->show();
    showJudgeClasses();
}

bool TAssignJudgeForm::write(const std::function<void()>& change)
{
    // Success refreshes nothing itself. On a refusal the judge list is reloaded from the table, so
    // the window shows what was actually written.
    try {
        change();
        return true;
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        fillJudgeList();
        return false;
    }
}

// --- Judges ------------------------------------------------------------------------------------------

void TAssignJudgeForm::showPicker(bool replacing)
{
    // Replacing needs a highlighted judge to replace; neither kind of pick starts while ticking or
    // picking is already going on.
    if (!idle() || (replacing && highlightedJudge().isEmpty()))
        return;
    replacing_ = replacing;
    const dbf::TTzDbf& judges = dm_.Judges;
    std::vector<std::pair<QString, QString>> names;
    // Reads every judges record by number. Each name is paired with its stored judge number as the
    // item data.
    for (int rec = 1; rec <= judges.RecordCount(); ++rec) {
        names.emplace_back(judgeName(QString::fromStdString(judges.Peek(judges.FieldNo("last"), rec)),
                                     QString::fromStdString(judges.Peek(judges.FieldNo("first"), rec))),
                           QString::fromStdString(judges.Peek(judges.FieldNo("judgenum"), rec)));
    }
    // Sorted by name without regard to case; the stable sort keeps table order for equal names.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    picker_->clear();
    for (const auto& [name, number] : names)
        picker_->addItem(name, number);
    pickerPanel_->show();
    followMode();
    picker_->setFocus();
}

void TAssignJudgeForm::AddJudgeClick()
{
    showPicker(false);
}

void TAssignJudgeForm::ReplaceJudgeClick()
{
    showPicker(true);
}

void TAssignJudgeForm::PickCancelClick()
{
    pickerPanel_->hide();
    followMode();
    // The picker's buttons are gone: the focus goes back to Add Judge, not on to Close.
    add_->setFocus();
}

void TAssignJudgeForm::PickOkayClick()
{
    if (pickerPanel_->isHidden())
        return;
    pickerPanel_->hide();
    // No entry is chosen when the judges table gave no names.
    if (picker_->currentIndex() < 0) {
        followMode();
        add_->setFocus();
        return;
    }
    // Padded so the number matches the form stored in the table and used in keys.
    const QString number = paddedJudgeNumber(picker_->currentData().toString());
    const QString line = judgeLine(picker_->currentText(), number);
    // Read before the list changes, because replacing removes the highlighted line.
    const QString old = highlightedJudge();
    filling_ = true;
    if (replacing_)
        delete judges_->takeItem(judges_->currentRow());
    // A day's first judge takes the place of "None Assigned", highlighted or not.
    for (QListWidgetItem* none : judges_->findItems(kNoneAssigned, Qt::MatchExactly))
        delete judges_->takeItem(judges_->row(none));
    // The new line goes to the end and is highlighted, whatever its number. The day's judge-number
    // order returns on the next fillJudgeList.
    judges_->addItem(line);
    judges_->setCurrentRow(judges_->count() - 1);
    filling_ = false;
    // Replacing renumbers the old judge's records. Adding writes one placeholder, so the judge
    // appears in the list even before any class is ticked.
    const bool written = replacing_ ? write([&] { replaceJudge(dm_.ShwJudges, day_, old, number); })
                                    : write([&] { addPlaceholder(dm_.ShwJudges, dm_.currentShowNumber, day_, number); });
    if (written)
        showJudgeClasses();
    // On to the next step, the judge's classes, not on to Close, which a Space would press.
    QPushButton* next = classes_->isEnabled() ? classes_ : add_;
    next->setFocus();
}

void TAssignJudgeForm::DeleteJudgeClick()
{
    const QString number = highlightedJudge();
    if (!idle() || number.isEmpty())
        return;
    // The prompter returns the first letter of the button chosen; only 'O' for Okay goes on.
    if (prompter_.message(kDeleteJudgeQuestion, QStringLiteral("Okay Cancel"), Prompter::Mark::Question,
                          QStringLiteral("Delete A Judge"))
        != QLatin1Char('O'))
        return;
    // The line stays in the list when the table refuses the delete.
    if (!write([&] { deleteJudge(dm_.ShwJudges, day_, number); }))
        return;
    filling_ = true;
    delete judges_->takeItem(judges_->currentRow());
    // Removing the last judge puts "None Assigned" back; otherwise the first judge is highlighted.
    if (judges_->count() == 0)
        judges_->addItem(kNoneAssigned);
    else
        judges_->setCurrentRow(0);
    filling_ = false;
    showJudgeClasses();
}

void TAssignJudgeForm::DeleteAllJudgesClick()
{
    if (!idle())
        return;
    // Here only a 'C' answer stops the delete.
    if (prompter_.message(kDeleteAllQuestion, QStringLiteral("Okay Cancel"), Prompter::Mark::Question,
                          QStringLiteral("Delete All Judges For This Show"))
        == QLatin1Char('C'))
        return;
    // The result is not checked: the day is reloaded from the table below either way.
    write([&] { deleteAllOfShow(dm_.ShwJudges, dm_.currentShowNumber); });
    filling_ = true;
    // Day 1 may already be current, in which case no signal would come, so DayChange is called
    // directly.
    dayTabs_->setCurrentIndex(0);
    filling_ = false;
    DayChange(0);
}

// --- Classes -----------------------------------------------------------------------------------------

void TAssignJudgeForm::AddChangeClassesClick()
{
    const QString number = highlightedJudge();
    if (!idle() || number.isEmpty())
        return;
    // Built afresh: who else has a run depends on the judge highlighted now.
    buildCheckList();
    // Stored names are trimmed. Each description is cut to 100 characters and trimmed before it is
    // compared, so it can match the stored form.
    const QStringList names = classesOfJudge(dm_.ShwJudges, day_, number);
    filling_ = true;
    for (int row = 0; row < checkList_->count(); ++row) {
        QListWidgetItem* item = checkList_->item(row);
        const ClassRun& run = offered_[static_cast<std::size_t>(item->data(kRunRole).toInt())];
        if (names.contains(run.description.left(100).trimmed()))
            item->setCheckState(Qt::Checked);
    }
    filling_ = false;
    // The ticks restored from the table do not count as a change, so Save without touching
    // anything writes nothing.
    changed_ = false;
    editingClasses_ = true;
    classList_->hide();
    checkList_->show();
    classBox_->setTitle(kCheckOffCaption);
    followMode();
    // The button pressed is greyed now; the focus goes where the ticking is done, never to Close.
    checkList_->setCurrentRow(0);
    checkList_->setFocus();
}

void TAssignJudgeForm::SelectAllClassesClick()
{
    if (!editingClasses_)
        return;
    filling_ = true;
    for (int row = 0; row < checkList_->count(); ++row)
        checkList_->item(row)->setCheckState(Qt::Checked);
    filling_ = false;
    // Counts as a change even when every item was already ticked.
    changed_ = true;
}

void TAssignJudgeForm::SaveClassChangesClick()
{
    if (!editingClasses_)
        return;
    // When nothing changed, no write is made and the table is left as it was.
    if (changed_) {
        std::vector<ClassRun> ticked;
        for (int row = 0; row < checkList_->count(); ++row) {
            const QListWidgetItem* item = checkList_->item(row);
            if (item->checkState() == Qt::Checked)
                ticked.push_back(offered_[static_cast<std::size_t>(item->data(kRunRole).toInt())]);
        }
        // While ticking, judges_ is disabled, so the highlighted judge is still the one whose
        // classes were loaded.
        const QString number = highlightedJudge();
        write([&] { saveClasses(dm_.ShwJudges, dm_.currentShowNumber, day_, number, ticked); });
    }
    // Rebuilt so that the "judged by" texts reflect what was just saved.
    buildCheckList();
    showClassList();
    judges_->setFocus();
}

void TAssignJudgeForm::CancelClassChangesClick()
{
    if (!editingClasses_)
        return;
    showClassList();
    judges_->setFocus();
}

bool TAssignJudgeForm::classesSettled()
{
    if (!editingClasses_ || !changed_)
        return true;
    const QListWidgetItem* judge = judges_->currentItem();
    const QString name = judge ? judge->text().left(kNameWidth).trimmed() : QString();
    // 'S' saves and 'D' discards. Any other answer, Cancel included, keeps the ticking going and
    // the window open.
    const QChar answer = prompter_.message(kSaveClassesQuestion.arg(name).arg(day_), QStringLiteral("Save Discard Cancel"),
                                           Prompter::Mark::Question);
    if (answer == QLatin1Char('S'))
        SaveClassChangesClick();
    else if (answer == QLatin1Char('D'))
        CancelClassChangesClick();
    else
        checkList_->setFocus();
    // Saving or discarding clears editingClasses_; cancelling leaves it set, so this returns
    // false.
    return !editingClasses_;
}

// --- Closing -----------------------------------------------------------------------------------------

void TAssignJudgeForm::done(int result)
{
    // Unsaved ticks are settled first; a Cancel answer keeps the window open.
    if (!classesSettled())
        return;
    // A window whose show had no definition, or whose assignment table failed to open, gives no
    // warning.
    if (showRec_ > 0 && dm_.ShwJudges.Active()) {
        const QString warning = unjudgedWarning(unjudgedRuns(dm_.ShowDates, showRec_, dm_.ShwJudges, dm_.Judges));
        if (!warning.isEmpty())
            prompter_.information(warning);
    }
    QDialog::done(result);
}
