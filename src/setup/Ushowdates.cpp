/*
 * The show-definition window and the helpers it relies on. TShowDatesForm binds a day-count box
 * and four day panels to the ShowDates table through one TDataSource; each panel holds a date box
 * and nine runs boxes. The showdates functions find the next show number, carry a changed date
 * forward and find the first blank day. In new-show mode activate appends a record, and Save posts
 * it, switches to maintenance mode and asks the data module to make the show's files; in
 * maintenance mode the navigator browses, Edit opens a record, and LeavingRecord guards moves and
 * closing. Focus-out, key and date-change events set modified_, classesVisited_ and carrying_,
 * which Save, LeavingRecord and DateChanged then read.
 */
#include "setup/Ushowdates.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Ukeyprefs.h"
#include "ui/Unavbar.h"
#include "ui/Uwinpos.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace showdates {

int nextShowNumber(const dbf::TTzDbf& showDates)
{
    // Every record counts, including those marked deleted, and a number that is not whole counts
    // as 0. Numbers 3 and 7 give 8; an empty table gives 1.
    const int field = showDates.FieldNo("show_num");
    int highest = 0;
    for (int rec = 1; rec <= showDates.RecordCount(); ++rec)
        highest = std::max(highest, QString::fromStdString(showDates.Peek(field, rec)).trimmed().toInt());
    return highest + 1;
}

void carryForward(std::array<QDate, 4>& dates, int numDays, int changedDay)
{
    // A cleared date moves nothing.
    const QDate from = dates[static_cast<std::size_t>(changedDay - 1)];
    if (!from.isValid())
        return;
    // Day 1 moves every later day; days 2 and 3 move only the days after them, and only in a
    // show long enough to have a day after them.
    const int firstMoved = changedDay + 1;
    // A Day 2 change in a 2-day show, or a Day 3 change in a show of fewer than 4 days, has no
    // later day to move.
    if (changedDay == 2 && numDays < 3)
        return;
    if (changedDay == 3 && numDays < 4)
        return;
    // Day 4 is the last possible day, so nothing follows it.
    if (changedDay >= 4)
        return;
    // Each later day keeps its distance from the changed one. Day 1 set to Mar 10 in a 3-day show
    // gives Day 2 Mar 11 and Day 3 Mar 12; Day 4 is left as it was.
    for (int day = firstMoved; day <= numDays; ++day)
        dates[static_cast<std::size_t>(day - 1)] = from.addDays(day - changedDay);
}

int firstBlankDay(const std::array<QDate, 4>& dates, int numDays)
{
    // Days past the fourth are never looked at. With dates {Mar 10, blank, blank} and 3 days, the
    // result is 2.
    for (int day = 1; day <= std::min(numDays, 4); ++day) {
        if (!dates[static_cast<std::size_t>(day - 1)].isValid())
            return day;
    }
    return 0;
}

namespace {

bool holdsShow(const dbf::TTzDbf& assignments, int showNumber)
{
    const int field = assignments.FieldNo("show_num");
    for (int rec = 1; rec <= assignments.RecordCount(); ++rec) {
        // Field 0 holds the deletion mark, and "*" means deleted; a number is compared after
        // trimming, so " 12" matches show 12.
        if (assignments.Peek(0, rec) != "*"
            && QString::fromStdString(assignments.Peek(field, rec)).trimmed().toInt() == showNumber)
            return true;
    }
    return false;
}

}  // namespace

bool hasJudgeAssignments(Tdmod& dm, int showNumber)
{
    // The name is encoded the way the table stores its file name, so the two can be compared.
    const QString path = fileInFolder(dm.folders().catalogue(showNumber), QStringLiteral("shwjudge.dbf"));
    const std::string file = QFile::encodeName(path).toStdString();
    // When the data module already has this show's file open, that table is read rather than a
    // second copy of the file.
    if (dm.ShwJudges.Active() && dm.ShwJudges.DbfFileName() == file)
        return holdsShow(dm.ShwJudges, showNumber);
    // A show with no assignment file has nothing to leave stale.
    if (!QFileInfo::exists(path))
        return false;
    try {
        dbf::TTzDbf assignments;
        assignments.SetDbfFileName(file);
        assignments.Open();
        return holdsShow(assignments, showNumber);
    } catch (const dbf::DbfError&) {
        // An unreadable file counts as holding assignments, so the warning to redo them is still
        // given.
        return true;
    }
}

bool anyJudge(const dbf::TTzDbf& judges)
{
    for (int rec = 1; rec <= judges.RecordCount(); ++rec) {
        // The first judge not marked deleted is enough; an empty table gives false.
        if (judges.Peek(0, rec) != "*")
            return true;
    }
    return false;
}

}  // namespace showdates

namespace {

const QString kNoClasses = QStringLiteral("You haven't indicated any classes!  Please do so.");
const QString kNeedDate = QStringLiteral("You must specify a Show Date");
const QString kNextStep = QStringLiteral("The Next Step for a New Show ;is the Judge Assignments;under TASKS from main menu");
const QString kJudgesFirst = QStringLiteral(
    "The Next Step for a New Show ;is to enter your Judges;under DATABASES / Judges from main menu,;then the Judge "
    "Assignments;under TASKS from main menu");

std::string dateField(int day)
{
    // Day 2 gives "d2_date".
    return QStringLiteral("d%1_date").arg(day).toStdString();
}

bool editing(const dbf::TTzDbf& t)
{
    // Insert counts as editing too: a new show's record is in insert state after activate appends
    // it.
    return t.state() == dbf::TTzDbf::State::Edit || t.state() == dbf::TTzDbf::State::Insert;
}

}  // namespace

TShowDatesForm::TShowDatesForm(Tdmod& dm, Prompter& prompter, Mode mode, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), mode_(mode), source_(new TDataSource(dm.ShowDates, this))
{
    setObjectName(QStringLiteral("TShowDatesForm"));
    setWindowTitle(QStringLiteral("Show Dates And Classes Offered"));
    source_->setAutoEdit(true);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QDialog::close);
    layout->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    number_ = new QLineEdit(this);
    number_->setReadOnly(true);
    number_->setMaximumWidth(80);
    days_ = new TDbSpin(*source_, QStringLiteral("num_days"), prompter_, 1, 4, this);
    days_->setMaximumWidth(60);
    top->addWidget(new QLabel(QStringLiteral("Show #"), this));
    top->addWidget(number_);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("# Of Days"), this));
    top->addWidget(days_);
    top->addStretch();
    layout->addLayout(top);
    auto* limits = new QLabel(QStringLiteral("Maximum of 4 Days    Max of 4 Runs/Trials or Courses per Level per day"), this);
    QFont bold = limits->font();
    bold.setBold(true);
    limits->setFont(bold);
    layout->addWidget(limits);

    auto* grid = new QGridLayout;
    // Each day panel gets a date box, then the nine runs boxes, with a heading row before the
    // first class and another before the fourth, where the junior classes begin.
    for (int day = 1; day <= 4; ++day) {
        const auto d = static_cast<std::size_t>(day - 1);
        auto* panel = new QGroupBox(QStringLiteral("Day #%1 ").arg(day), this);
        auto* form = new QFormLayout(panel);
        dates_[d] = new TDbDate(*source_, QString::fromStdString(dateField(day)), prompter_, panel);
        dates_[d]->setToolTip(QStringLiteral("Enter a date or select from calendar"));
        form->addRow(QStringLiteral("Date"), dates_[d]);
        for (std::size_t c = 0; c < showdates::kRunsBoxes.size(); ++c) {
            const auto& box = showdates::kRunsBoxes[c];
            if (c == 0)
                form->addRow(new QLabel(QStringLiteral("Classes Offered:            # of Runs"), panel));
            if (c == 3)
                form->addRow(new QLabel(QStringLiteral("Junior Classes Offered:"), panel));
            // Each box allows 0 to 4 runs, bound to the field for this class code and day; the
            // filter makes its focus-out call RunsExit, which marks the classes visited.
            auto* spin = new TDbSpin(*source_, codes::runsOfferedField(QLatin1String(box.code), day), prompter_, 0, 4, panel);
            spin->installEventFilter(this);
            runs_[d][c] = spin;
            form->addRow(QString::fromLatin1(box.caption), spin);
        }
        panels_[d] = panel;
        grid->addWidget(panel, 0, day - 1);
        // The day is captured by value, so each date box reports its own day.
        connect(dates_[d], &TDateBox::dateChanged, this, [this, day] { DateChanged(day); });
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    specify_ = new QPushButton(QStringLiteral("&Specify Classes for this Show"), this);
    edit_ = new QPushButton(QStringLiteral("&Edit"), this);
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    close_ = new QPushButton(QStringLiteral("Cl&ose"), this);
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    buttons->addWidget(navigator_);
    buttons->addStretch();
    for (QPushButton* b : {specify_, edit_, save_, cancel_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    auto* status = new QStatusBar(this);
    recordPanel_ = new QLabel(status);
    orderPanel_ = new QLabel(QStringLiteral("Current Index = Show Number"), status);
    status->addWidget(recordPanel_, 1);
    status->addWidget(orderPanel_, 1);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    connect(specify_, &QPushButton::clicked, this, &TShowDatesForm::SpecifyClick);
    connect(edit_, &QPushButton::clicked, this, &TShowDatesForm::EditClick);
    connect(save_, &QPushButton::clicked, this, &TShowDatesForm::SaveClick);
    connect(cancel_, &QPushButton::clicked, this, &TShowDatesForm::CancelClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(source_, &TDataSource::stateChanged, this, &TShowDatesForm::followState);
    connect(source_, &TDataSource::recordChanged, this, &TShowDatesForm::showStatus);
    // The navigator asks LeavingRecord before a move; false keeps the current record.
    navigator_->setBeforeMove([this] { return LeavingRecord(); });
    connect(navigator_, &TDbNavigator::moved, this, [this] {
        // shownDays_ is set only by activate in maintenance mode, so this re-layout happens only
        // there.
        if (shownDays_ > 0)
            layoutDayPanels();
    });
    // The filter sends focus-out of these two boxes to DaysExit and Day1DateExit; focus-out of any
    // other filtered box goes to RunsExit.
    days_->installEventFilter(this);
    dates_[0]->installEventFilter(this);
    new KeyboardPrefs(this, KeyboardPrefs::read(dm_.settings(), defaults::kKeyboardEditingWindows, false));
    centreOnScreen(this);
}

TShowDatesForm::~TShowDatesForm()
{
    // A definition left half made is never posted by a later move of the table.
    if (editing(dm_.ShowDates))
        dm_.ShowDates.Cancel();
    source_->detach();
}

TDbSpin* TShowDatesForm::runsBox(int day, const QString& classCode) const
{
    for (std::size_t c = 0; c < showdates::kRunsBoxes.size(); ++c) {
        // Codes match without regard to case; an unknown code gives nullptr. day must be 1 to 4.
        if (classCode.compare(QLatin1String(showdates::kRunsBoxes[c].code), Qt::CaseInsensitive) == 0)
            return runs_[static_cast<std::size_t>(day - 1)][c];
    }
    return nullptr;
}

QString TShowDatesForm::showNumberText() const
{
    return number_->text();
}

QString TShowDatesForm::statusText(int panel) const
{
    // Panel 1 is the record count; any other number gives the order panel.
    return panel == 1 ? recordPanel_->text() : orderPanel_->text();
}

bool TShowDatesForm::activate()
{
    dbf::TTzDbf& t = dm_.ShowDates;
    // The show-number order makes the navigator walk the shows by number.
    t.SetOrderToTag("shownum");
    source_->attach();
    modified_ = false;
    classesVisited_ = false;
    // A new show starts with the day panels hidden until Specify is clicked, and without Edit,
    // Save or the navigator.
    if (mode_ == Mode::NewShow) {
        for (QGroupBox* p : panels_)
            p->setVisible(false);
        edit_->setVisible(false);
        save_->setVisible(false);
        navigator_->setVisible(false);
        cancel_->setEnabled(true);
        specify_->setVisible(true);
        specify_->setEnabled(true);
        // The number is found before Append; num_days starts at 1, the spin box's lowest value.
        const int number = showdates::nextShowNumber(t);
        t.Append();
        t.SetInteger("show_num", number);
        t.SetInteger("num_days", 1);
        source_->refresh();
        // The number is right-aligned in 5 places, so 12 shows as "   12".
        number_->setText(QStringLiteral("%1").arg(number, 5));
        days_->setFocus();
        return true;
    }
    // Maintenance mode with no definitions: the user is told and the window is not shown.
    if (t.RecordCount() == 0) {
        prompter_.information(QStringLiteral("You need to start a New Show from the Main Screen"));
        return false;
    }
    // Record number 0 means no current record, so the first one is made current.
    if (t.RecNo() == 0)
        t.First();
    source_->refresh();
    shownDays_ = static_cast<int>(t.AsInteger("num_days"));
    for (QWidget* w : std::initializer_list<QWidget*>{edit_, save_, cancel_, navigator_})
        w->setVisible(true);
    specify_->setVisible(false);
    layoutDayPanels();
    followState();
    return true;
}

// --- Laying out --------------------------------------------------------------------------------------

std::array<QDate, 4> TShowDatesForm::shownDates() const
{
    std::array<QDate, 4> dates;
    for (int day = 1; day <= 4; ++day)
        dates[static_cast<std::size_t>(day - 1)] = dateFromField(QString::fromStdString(dm_.ShowDates.AsDate(dateField(day))));
    return dates;
}

void TShowDatesForm::setDate(int day, const QDate& date)
{
    // carrying_ makes DateChanged ignore the dateChanged signal that the refresh raises, so a
    // written date is not carried again.
    carrying_ = true;
    dm_.ShowDates.SetDate(dateField(day), dateToField(date).toStdString());
    source_->refresh();
    carrying_ = false;
}

void TShowDatesForm::layoutDayPanels()
{
    // The clamp keeps a stored count outside 0 to 4 from indexing past the four panels.
    const int days = std::clamp(static_cast<int>(dm_.ShowDates.AsInteger("num_days")), 0, 4);
    for (int day = 1; day <= 4; ++day)
        panels_[static_cast<std::size_t>(day - 1)]->setVisible(day <= days);
    number_->setText(QStringLiteral("%1").arg(dm_.ShowDates.AsInteger("show_num"), 5));
    const std::array<QDate, 4> dates = shownDates();
    // The first blank day gets the day before it plus one and takes the focus. With Day 1 Mar 10,
    // Day 2 blank and 3 days, Day 2 becomes Mar 11; a blank Day 1 only takes the focus.
    const int blank = showdates::firstBlankDay(dates, days);
    if (blank == 0)
        return;
    if (blank > 1)
        setDate(blank, dates[static_cast<std::size_t>(blank - 2)].addDays(1));
    dates_[static_cast<std::size_t>(blank - 1)]->setFocus();
}

void TShowDatesForm::followState()
{
    const bool changing = editing(dm_.ShowDates);
    edit_->setEnabled(!changing);
    save_->setEnabled(changing);
    // In new-show mode Cancel stays enabled outside editing, so the new show can always be
    // abandoned.
    cancel_->setEnabled(changing || mode_ == Mode::NewShow);
}

void TShowDatesForm::showStatus()
{
    const dbf::TTzDbf& t = dm_.ShowDates;
    recordPanel_->setText(QStringLiteral("Rec # %1 / %2").arg(t.RecNo(), 5).arg(t.RecordCount(), 5));
    // While a new show's record is being inserted, the number box keeps the text activate wrote.
    if (mode_ == Mode::Maintenance || !editing(t))
        number_->setText(QStringLiteral("%1").arg(t.AsInteger("show_num"), 5));
}

// --- Controls --------------------------------------------------------------------------------------

void TShowDatesForm::DaysExit()
{
    // A changed day count needs the panels laid out again, so Specify is offered and the navigator
    // is hidden until it is clicked.
    specify_->setVisible(true);
    specify_->setEnabled(true);
    navigator_->setVisible(false);
    // In maintenance mode a change of days makes Save warn about judge assignments and makes
    // LeavingRecord ask before a move.
    if (mode_ == Mode::Maintenance)
        modified_ = true;
}

void TShowDatesForm::RunsExit()
{
    classesVisited_ = true;
}

void TShowDatesForm::Day1DateExit()
{
    if (mode_ != Mode::Maintenance || !modified_)
        return;
    // When the date box does not settle, nothing more is checked here.
    if (!dates_[0]->settle())
        return;
    if (!dates_[0]->shownDate().isValid()) {
        prompter_.information(kNeedDate);
        dates_[0]->setFocus();
    }
}

void TShowDatesForm::DateChanged(int day)
{
    // Only what the user changes carries forward; dates shown or set by the window do not.
    if (carrying_ || !editing(dm_.ShowDates))
        return;
    // A new Day 1 date counts as a change of days, as a new day count does.
    if (day == 1)
        modified_ = true;
    std::array<QDate, 4> dates = shownDates();
    // Only the dates that carryForward changed are written back. Day 1 changed to Mar 10 in a
    // 3-day show writes Day 2 as Mar 11 and Day 3 as Mar 12.
    const std::array<QDate, 4> before = dates;
    showdates::carryForward(dates, static_cast<int>(dm_.ShowDates.AsInteger("num_days")), day);
    for (int d = 1; d <= 4; ++d) {
        if (dates[static_cast<std::size_t>(d - 1)] != before[static_cast<std::size_t>(d - 1)])
            setDate(d, dates[static_cast<std::size_t>(d - 1)]);
    }
}

void TShowDatesForm::SpecifyClick()
{
    layoutDayPanels();
    specify_->setVisible(false);
    navigator_->setVisible(true);
    navigator_->setEnabled(true);
    save_->setVisible(true);
    save_->setEnabled(true);
    cancel_->setVisible(true);
    cancel_->setEnabled(true);
    edit_->setVisible(true);
    // The record is already being inserted or edited, so Edit stays disabled.
    edit_->setEnabled(false);
}

void TShowDatesForm::EditClick()
{
    dm_.ShowDates.Edit();
    edit_->setEnabled(false);
    save_->setEnabled(true);
    cancel_->setEnabled(true);
}

void TShowDatesForm::SaveClick()
{
    // A Save arriving while Close has the focus does nothing.
    if (close_->hasFocus())
        return;
    // Any date box that does not settle stops the save.
    if (!dateBoxesSettled(this))
        return;
    // No runs box has lost the focus yet, so the classes are taken as never set; the focus goes to
    // Day 1's Level 1 box.
    if (!classesVisited_) {
        prompter_.information(kNoClasses);
        runs_[0][0]->setFocus();
        return;
    }
    dbf::TTzDbf& t = dm_.ShowDates;
    const QDate day1 = dates_[0]->shownDate();
    // A new show needs its first date: the date names the show's files.
    if (mode_ == Mode::NewShow && !day1.isValid()) {
        prompter_.information(kNeedDate);
        dates_[0]->setFocus();
        return;
    }
    try {
        // A failed post is shown to the user, and the record stays in edit.
        t.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    showBrowseButtons();
    // What was changed is saved now: nothing is left to ask about when the window closes.
    const bool changedDays = modified_;
    modified_ = false;
    const int show = static_cast<int>(t.AsInteger("show_num"));
    if (mode_ == Mode::NewShow) {
        // The mode changes before the files are made, so later saves and moves follow maintenance
        // rules even when making the files fails.
        mode_ = Mode::Maintenance;
        // A show whose files could not be made has been reported; there is no next step.
        if (!dm_.createShowFiles(show, day1))
            return;
        // The next step shown depends on whether any judge has been entered yet.
        prompter_.message(judgesEntered() ? kNextStep : kJudgesFirst, QString(), Prompter::Mark::Information);
        return;
    }
    // Only assignments already made can be left stale by new days or dates.
    if (changedDays && showdates::hasJudgeAssignments(dm_, show)) {
        prompter_.message(QStringLiteral("You must now re-do the  Judge Assignments;;Also, if the show is currently opened, you "
                                         "must [Close It];then [Re-Open it] for the new classes to be shown."),
                          QString(), Prompter::Mark::Warning, QStringLiteral("Classes Have Been Modified"));
    }
}

bool TShowDatesForm::judgesEntered()
{
    try {
        dm_.openJudges();
    } catch (const dbf::DbfError&) {
        // The judges table is told about where it is used; the usual next step stands.
        return true;
    }
    return showdates::anyJudge(dm_.Judges);
}

void TShowDatesForm::showBrowseButtons()
{
    navigator_->setVisible(true);
    navigator_->setEnabled(true);
    edit_->setVisible(true);
    edit_->setEnabled(true);
    save_->setEnabled(false);
    cancel_->setEnabled(false);
}

void TShowDatesForm::CancelClick()
{
    dbf::TTzDbf& t = dm_.ShowDates;
    if (mode_ == Mode::NewShow) {
        // Abandoning a new show drops its inserted record and closes the window.
        t.Cancel();
        reject();
        return;
    }
    t.Cancel();
    source_->refresh();
    // When no definition is left after cancelling, the window closes.
    if (t.RecordCount() == 0) {
        reject();
        return;
    }
    showBrowseButtons();
    specify_->setVisible(false);
    layoutDayPanels();
    modified_ = false;
}

bool TShowDatesForm::LeavingRecord()
{
    // A record not being edited holds nothing to save.
    if (mode_ != Mode::Maintenance || !modified_ || !editing(dm_.ShowDates))
        return true;
    // On yes the record counts as left only if the post succeeded and the table is no longer
    // editing; on no the changes are cancelled and the move goes ahead.
    if (prompter_.confirm(QStringLiteral("Data has been changed - Save it?"))) {
        SaveClick();
        return !editing(dm_.ShowDates);
    }
    CancelClick();
    return true;
}

void TShowDatesForm::closeEvent(QCloseEvent* event)
{
    if (!LeavingRecord()) {
        event->ignore();
        return;
    }
    // A record still in edit without a change of days is cancelled without asking.
    if (editing(dm_.ShowDates))
        dm_.ShowDates.Cancel();
    QDialog::closeEvent(event);
}

bool TShowDatesForm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus-out events reach here only from the boxes this window filters, so anything other than
    // the days and Day 1 boxes is a runs box.
    if (event->type() == QEvent::FocusOut) {
        if (watched == days_)
            DaysExit();
        else if (watched == dates_[0])
            Day1DateExit();
        else
            RunsExit();
    } else if (event->type() == QEvent::KeyPress && watched == dates_[0]) {
        // Any key typed in the Day 1 date box marks a change, so Day1DateExit checks the date when
        // the focus leaves.
        modified_ = true;
    }
    return QDialog::eventFilter(watched, event);
}
