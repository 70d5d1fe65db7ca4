#include "scoring/Urallyscore.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "scoring/Ucheckin.h"
#include "scoring/Upostings.h"
#include "scoring/Uresults.h"
#include "scoring/Uresultscsv.h"
#include "scoring/Uribbons.h"
#include "scoring/Uscoreimport.h"
#include "scoring/Uscorerules.h"
#include "ui/Ucaptions.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Unavbar.h"
#include "ui/Urecordgrid.h"
#include "ui/Uwinpos.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

const QStringList kFields{QStringLiteral("reg"),     QStringLiteral("breed"),   QStringLiteral("armband"),
                          QStringLiteral("division"), QStringLiteral("tie"),     QStringLiteral("runtime"),
                          QStringLiteral("score"),   QStringLiteral("nq"),      QStringLiteral("place")};
const QStringList kTitles{QStringLiteral("KSRV #"), QStringLiteral("Breed"),    QStringLiteral("Team #"),
                          QStringLiteral("Div"),    QStringLiteral("Tie"),      QStringLiteral("Run Time"),
                          QStringLiteral("Score"),  QStringLiteral("Q/NQ"),     QStringLiteral("Place")};

const QStringList kFirstInstructions{
    QStringLiteral("   Results are entered by the Selected Class by Team #."), QStringLiteral(" "),
    QStringLiteral("   First Select the Day.   "),
    QStringLiteral("   Now Select the Class from the drop-down list.  If NO classes shown then none offered."),
    QStringLiteral("   Then click LOAD ENTRIES")};
const QStringList kScoringInstructions{
    QStringLiteral("     Enter the RUN TIME using a  PERIOD  to separate the  Minutes.Seconds.Hundreths   Example:  3.45.5"),
    QStringLiteral("In the SCORE column -                   NOTE: Run Times only needed for Ties"),
    // The limits the program scores by, so a score's Q or NQ never comes as a surprise.
    QStringLiteral("       Enter the Score    (%1 to %2 qualifies: Q;  under %1: NQ)")
        .arg(scoring::kQualifyingScore)
        .arg(scoring::kMaxScore),
    QStringLiteral("          or an   A     for  Absent     (becomes   ABS)             "),
    QStringLiteral("          or an   E     for  Excused    (becomes   EXC)                Use a  +  in TIE field for Run-off "
                   "winners (Up to 4 plus signs may be used)"),
    QStringLiteral("          or a    D     for DisQualified  (becomes DQ)                 Placings are calculated using the "
                   "Score, Time and a Q in Q/NQ field")};

const char* const kIndexTags[] = {"DBKEY", "RASCORE", "REGKEY"};
const char* const kIndexTexts[] = {"Current Index = Team # Order", "Current Index = Placings Order",
                                   "Current Index = KSRV # Order"};

// The last text typed into each find prompt, offered again while the program runs.
QString lastTeamFind;
QString lastRegFind;

}  // namespace

// The result rows with the window's column titles; only the typed columns take input.
class TScoreModel : public TTableModel {
public:
    TScoreModel(dbf::TTzDbf& table, Prompter& prompter, QObject* parent)
        : TTableModel(table, prompter, kFields, parent), prompter_(prompter)
    {
        setEditable(true);
    }

    // A run time under 10 seconds is asked about before it is written: a steward's "1.05" is
    // most likely 1 minute 5 seconds. A time left as it was is not asked about again.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != TRallyScoresForm1::RunTimeColumn || role != Qt::EditRole
            || value.toString().trimmed() == data(index, Qt::EditRole).toString().trimmed())
            return TTableModel::setData(index, value, role);
        const std::optional<scoring::ShortRunTime> asked = scoring::shortRunTime(value.toString());
        if (!asked)
            return TTableModel::setData(index, value, role);
        const bool yes = prompter_.message(asked->question, QStringLiteral("Yes No"), Prompter::Mark::Question)
                         == QLatin1Char('Y');
        if (afterQuestion)
            afterQuestion();
        if (!asked->minutesForm.isEmpty())
            return TTableModel::setData(index, yes ? asked->minutesForm : value, role);
        return yes && TTableModel::setData(index, value, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kTitles.size())
            return kTitles.at(section);
        return TTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = TTableModel::flags(index);
        const int column = index.column();
        const bool typed = column == TRallyScoresForm1::TieColumn || column == TRallyScoresForm1::RunTimeColumn
                           || column == TRallyScoresForm1::ScoreColumn;
        return typed ? f : f & ~Qt::ItemIsEditable;
    }

    // Run once a question has been answered: the box took the focus from the cell's editor,
    // which is gone by the time the focus would come back to it.
    std::function<void()> afterQuestion;

private:
    Prompter& prompter_;
};

// The grid's Enter: on to the next column; from the score and the two columns after it, to the
// next dog's run time, with a beep after the last dog.
class TScoreGrid : public TRecordGrid {
public:
    TScoreGrid(TTableModel* model, dbf::TTzDbf& table, Prompter& prompter, QWidget* parent)
        : TRecordGrid(model, table, prompter, parent)
    {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::DoubleClicked);
        setTabKeyNavigation(true);
    }

    // Writes what is being typed into the cell, as leaving it would.
    void commitPending()
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    void enterPressed()
    {
        const QModelIndex here = currentIndex();
        if (!here.isValid())
            return;
        if (here.column() < TRallyScoresForm1::ScoreColumn) {
            setCurrentIndex(here.siblingAtColumn(here.column() + 1));
            return;
        }
        if (here.row() + 1 >= model()->rowCount()) {
            QApplication::beep();
            return;
        }
        setCurrentIndex(model()->index(here.row() + 1, TRallyScoresForm1::RunTimeColumn));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
            enterPressed();
            return;
        }
        TRecordGrid::keyPressEvent(event);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Enter in a cell being typed: the cell is written, then Enter moves on as above.
        TRecordGrid::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache ? QAbstractItemDelegate::NoHint : hint);
        if (hint == QAbstractItemDelegate::SubmitModelCache)
            enterPressed();
    }
};

TRallyScoresForm1::TRallyScoresForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); }),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); })
{
    setObjectName(QStringLiteral("TRallyScoresForm1"));
    setWindowTitle(kScoreWindowTitle);
    setModal(true);

    source_ = new TDataSource(dm_.Results, this);
    navigator_ = new TDbNavigator(*source_, prompter_, false, this);
    auto* top = new QHBoxLayout;
    top->addWidget(navigator_);
    QPushButton* close = nullptr;
    addButtons(*top,
               {{&find_, "Find", "Find a record in this class by Armband #"},
                {&goTo_, "Go To Armband #", ""},
                {&calculate_, "Calculate Placings", "Calculate the Placings for this class"},
                {&printReport_, "Print Trial Score Report", "Print the Judge's Book for this class"},
                {&printPlacings_, "Print Placings", ""},
                {&close, "Close", ""}},
               this);
    top->addStretch();

    instructions_ = new QPlainTextEdit(this);
    instructions_->setReadOnly(true);
    instructions_->setFocusPolicy(Qt::NoFocus);
    instructions_->setLineWrapMode(QPlainTextEdit::NoWrap);
    instructions_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: aqua; color: black; }"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSize(7);
    instructions_->setFont(fixed);
    instructions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the six lines of the scoring instructions, and a scroll bar should they be cut.
    instructions_->setFixedHeight(QFontMetrics(fixed).lineSpacing() * 6
                                  + 2 * static_cast<int>(instructions_->document()->documentMargin())
                                  + 2 * instructions_->frameWidth()
                                  + instructions_->horizontalScrollBar()->sizeHint().height());

    tabs_ = new QTabBar(this);
    tabs_->setExpanding(false);
    select_ = boldLabel(QStringLiteral("Select the Class "), this);
    classes_ = new QComboBox(this);
    classes_->setMinimumContentsLength(28);
    load_ = hintedButton(QStringLiteral("Load Entries"), QStringLiteral("Load Entries for the Selected Class"), this);
    // Enter on the focused button loads, as Space does.
    load_->setAutoDefault(true);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(select_);
    classRow->addWidget(classes_);
    classRow->addWidget(load_);
    classRow->addSpacing(16);
    auto* notes = new QVBoxLayout;
    notes->addWidget(boldLabel(QStringLiteral("Combined Divisions A & B"), this));
    notes->addWidget(new QLabel(QStringLiteral("All Placements based on Divisions"), this));
    classRow->addLayout(notes);
    classRow->addStretch();

    model_ = new TScoreModel(dm_.Results, prompter_, this);
    grid_ = new TScoreGrid(model_, dm_.Results, prompter_, this);
    model_->afterQuestion = [this] { QTimer::singleShot(0, grid_, [this] { grid_->setFocus(); }); };
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);

    QStatusBar* status = newEntryStatusBar(this, panels_);
    status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Holds the grid's room while no class is loaded.
    noGrid_ = new QWidget(this);

    makeMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar_);
    layout->addLayout(top);
    layout->addWidget(instructions_);
    layout->addWidget(tabs_);
    layout->addLayout(classRow);
    layout->addWidget(grid_, 1);
    layout->addWidget(noGrid_, 1);
    layout->addWidget(status);

    connect(tabs_, &QTabBar::currentChanged, this, &TRallyScoresForm1::dayChosen);
    connect(classes_, &QComboBox::currentIndexChanged, this, [this](int i) { load_->setEnabled(i >= 0); });
    connect(load_, &QPushButton::clicked, this, &TRallyScoresForm1::LoadEntriesClick);
    // Typed scores leave the hands on the keyboard: the two look-ups have keys of their own.
    find_->setShortcut(QKeySequence::Find);
    goTo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(find_, &QPushButton::clicked, this, &TRallyScoresForm1::FindClick);
    connect(goTo_, &QPushButton::clicked, this, &TRallyScoresForm1::GoToArmbandClick);
    connect(calculate_, &QPushButton::clicked, this, &TRallyScoresForm1::CalculatePlacingsClick);
    connect(printReport_, &QPushButton::clicked, this, &TRallyScoresForm1::PrintTrialReportClick);
    connect(printPlacings_, &QPushButton::clicked, this, &TRallyScoresForm1::PrintPlacingsClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(source_, &TDataSource::recordChanged, this, &TRallyScoresForm1::updateStatus);

    // Outside the grid, Enter moves on as Tab when the secretary prefers it.
    new KeyboardPrefs(this, {dm_.settings().enterAsTab(defaults::kKeyboardEditingWindows), false});

    resize(1040, 700);
    centreOnScreen(this);
}

TRallyScoresForm1::~TRallyScoresForm1()
{
    finish();
}

QTableView* TRallyScoresForm1::grid() const
{
    return grid_;
}

void TRallyScoresForm1::makeMenus()
{
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Export Results (CSV)..."), this, &TRallyScoresForm1::ExportResultsClick);
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"), this, &QDialog::close);

    QMenu* index = menuBar_->addMenu(QStringLiteral("&Index"));
    auto* group = new QActionGroup(this);
    const char* const captions[] = {"Team #", "Placings (High Score By Division)", "KSRV #"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = index->addAction(QString::fromLatin1(captions[i]));
        a->setCheckable(true);
        group->addAction(a);
        indexActions_[i] = a;
        connect(a, &QAction::triggered, this, [this, i] { setIndex(static_cast<Index>(i)); });
    }
    indexActions_[0]->setChecked(true);

    reports_ = menuBar_->addMenu(QStringLiteral("&Reports"));
    reports_->addAction(QStringLiteral("Print Trial Score Report"), this, &TRallyScoresForm1::PrintTrialReportClick);
    reports_->addAction(QStringLiteral("Print Posting Results of Placements"), this,
                        &TRallyScoresForm1::PrintPlacingsClick);
    reports_->addAction(QStringLiteral("Print Ribbon Labels"), this, &TRallyScoresForm1::PrintRibbonLabelsClick);
    tasks_ = menuBar_->addMenu(QStringLiteral("&Tasks"));
    tasks_->addAction(QStringLiteral("Calculate Placings"), this, &TRallyScoresForm1::CalculatePlacingsClick);
    tasks_->addAction(QStringLiteral("Import Scores (CSV)..."), this, &TRallyScoresForm1::ImportScoresClick);
}

QAction* TRallyScoresForm1::action(const QString& caption) const
{
    for (QAction* menu : menuBar_->actions()) {
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == caption)
                return a;
        }
    }
    return nullptr;
}

void TRallyScoresForm1::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the cell being typed; with none it would close the window and unload the class.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRallyScoresForm1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_)
        startOver();
}

void TRallyScoresForm1::startOver()
{
    started_ = true;
    try {
        dm_.openResults(showNumberText(dm_.currentShowNumber));
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    if (dm_.Results.Active()) {
        dm_.Results.ClearFilter();
        dm_.Results.SetHideDeletedRecs(true);
        dm_.Results.SetOrderToTag("DBKEY");
    }
    attachRules();
    instructions_->setPlainText(kFirstInstructions.join(QLatin1Char('\n')));
    select_->setText(QStringLiteral("Select Class then press LOAD ENTRIES button"));

    const int rec = showDatesRecord(dm_.ShowDates, dm_.currentShowNumber);
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (int day = 1; day <= showDayCount(dm_.ShowDates, rec); ++day)
        tabs_->addTab(longDayCaption(day, showDayDate(dm_.ShowDates, rec, day)));
    tabs_->setCurrentIndex(0);
    dayChosen(0);
    setLoaded(false);
    updateStatus();
    classes_->setFocus();
}

void TRallyScoresForm1::dayChosen(int tab)
{
    classes_->clear();
    const int rec = showDatesRecord(dm_.ShowDates, dm_.currentShowNumber);
    for (const ClassRun& run : offeredRuns(dm_.ShowDates, rec, tab + 1))
        classes_->addItem(run.description.trimmed(), run.code);
    classes_->setCurrentIndex(-1);
    load_->setEnabled(false);
}

void TRallyScoresForm1::setLoaded(bool loaded)
{
    loaded_ = loaded;
    for (QWidget* w : std::initializer_list<QWidget*>{find_, goTo_, calculate_, printReport_, printPlacings_, navigator_})
        w->setEnabled(loaded);
    for (QMenu* menu : {reports_, tasks_}) {
        menu->setEnabled(loaded);
        for (QAction* a : menu->actions())
            a->setEnabled(loaded);
    }
    grid_->setVisible(loaded);
    noGrid_->setVisible(!loaded);
    if (!loaded) {
        dm_.Results.ClearFilter();
        model_->reload();
    }
}

void TRallyScoresForm1::attachRules()
{
    if (rulesAttached_ || !dm_.Results.Active())
        return;
    rulesAttached_ = true;
    dm_.Results.BeforePost = [this](dbf::TTzDbf& t) {
        const QString told = scoring::deriveResultRow(t);
        if (!told.isEmpty())
            pendingMessage_ = pendingMessage_.isEmpty() ? told : pendingMessage_ + QStringLiteral("\r\n\r\n") + told;
    };
    // What the rules refused is told once the grid has written the cell and moved on.
    dm_.Results.AfterPost = [this](dbf::TTzDbf&) {
        if (!pendingMessage_.isEmpty())
            QTimer::singleShot(0, this, &TRallyScoresForm1::showPendingMessage);
    };
    source_->attach();
}

void TRallyScoresForm1::detachRules()
{
    if (!rulesAttached_)
        return;
    rulesAttached_ = false;
    source_->detach();
    dm_.Results.BeforePost = nullptr;
    dm_.Results.AfterPost = nullptr;
}

void TRallyScoresForm1::showPendingMessage()
{
    const QString told = std::exchange(pendingMessage_, QString());
    if (!told.isEmpty())
        prompter_.error(told);
}

void TRallyScoresForm1::finish()
{
    if (!started_)
        return;
    started_ = false;
    grid_->commitPending();
    if (dm_.Results.Active()) {
        try {
            dm_.Results.Post();
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
    }
    showPendingMessage();
    detachRules();
    dm_.Results.ClearFilter();
    dm_.Results.Close();
    loaded_ = false;
    dm_.judgeMessageShown = false;
}

void TRallyScoresForm1::done(int result)
{
    finish();
    QDialog::done(result);
}

QString TRallyScoresForm1::showText() const
{
    return panels_[1]->text();
}

QString TRallyScoresForm1::recordText() const
{
    return panels_[2]->text();
}

QString TRallyScoresForm1::indexText() const
{
    return panels_[3]->text();
}

void TRallyScoresForm1::reloadGrid()
{
    grid_->reload();
    // The breed gets the room; the division and the derived columns are narrow.
    const int widths[] = {120, 230, 70, 40, 60, 90, 70, 60, 60};
    for (int column = 0; column < model_->columnCount(); ++column)
        grid_->setColumnWidth(column, widths[column]);
}

void TRallyScoresForm1::updateStatus()
{
    panels_[1]->setText(QStringLiteral("Show # ") + QString::number(dm_.currentShowNumber));
    if (!loaded_) {
        panels_[2]->setText(QStringLiteral("Rec #"));
        panels_[3]->setText(QStringLiteral("Current Index = "));
        return;
    }
    const int row = model_->rowOf(dm_.Results.RecNo());
    panels_[2]->setText(QStringLiteral("Rec # %1 / %2").arg(row + 1, 5).arg(model_->rowCount(), 5));
    panels_[3]->setText(QLatin1String(kIndexTexts[static_cast<int>(index_)]));
    grid_->selectCurrentRow();
}

void TRallyScoresForm1::LoadEntriesClick()
{
    if (classes_->currentIndex() < 0 || !dm_.Results.Active())
        return;
    grid_->commitPending();
    const int day = tabs_->currentIndex() + 1;
    const QString key = classes_->currentData().toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    int absent = 0;
    try {
        dm_.Results.Post();
        scoring::loadClassEntries(dm_, day, key);
        absent = scoring::scoreAbsentTeams(dm_, day, key);
    } catch (const dbf::DbfError& e) {
        error = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    loadedDay_ = day;
    loadedKey_ = key;
    index_ = Index::TeamNumber;
    indexActions_[0]->setChecked(true);
    setLoaded(true);
    instructions_->setPlainText(kScoringInstructions.join(QLatin1Char('\n')));
    reloadGrid();
    updateStatus();
    panels_[0]->setText(absent == 0 ? QString()
                                    : QStringLiteral("%1 %2 absent at the ring: scored ABS")
                                          .arg(absent)
                                          .arg(absent == 1 ? QStringLiteral("team") : QStringLiteral("teams")));
    grid_->setFocus();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, RunTimeColumn));
}

void TRallyScoresForm1::setIndex(Index index)
{
    if (!loaded_)
        return;
    grid_->commitPending();
    try {
        dm_.Results.Post();
        const int here = dm_.Results.RecNo();
        dm_.Results.SetOrderToTag(kIndexTags[static_cast<int>(index)]);
        if (here > 0)
            dm_.Results.Go(here);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    index_ = index;
    indexActions_[static_cast<int>(index)]->setChecked(true);
    reloadGrid();
    updateStatus();
}

bool TRallyScoresForm1::findIn(Index order, const QString& subject)
{
    QString& last = order == Index::RegNumber ? lastRegFind : lastTeamFind;
    const std::optional<QString> typed =
        prompter_.input(QStringLiteral("Find"), QStringLiteral("Enter ") + subject + QStringLiteral(" to find: "),
                        last.leftJustified(12));
    if (!typed)
        return false;
    last = typed->trimmed();
    const int here = dm_.Results.RecNo();
    bool found = false;
    try {
        found = dm_.Results.Find(scoring::findKey(loadedDay_, loadedKey_, *typed).toStdString());
        if (!found && here > 0)
            dm_.Results.Go(here);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return false;
    }
    if (!found)
        prompter_.information(QStringLiteral("Could not find ") + subject + QLatin1Char(' ') + typed->trimmed());
    return found;
}

void TRallyScoresForm1::FindClick()
{
    if (!loaded_)
        return;
    grid_->commitPending();
    if (index_ == Index::Placings) {
        prompter_.information(kFindByPlacingsText);
        return;
    }
    findIn(index_, index_ == Index::RegNumber ? QStringLiteral("KSRV #") : QStringLiteral("Team #"));
    updateStatus();
    grid_->setFocus();
}

void TRallyScoresForm1::GoToArmbandClick()
{
    if (!loaded_)
        return;
    grid_->commitPending();
    const Index was = index_;
    if (was != Index::TeamNumber) {
        dm_.Results.Post();
        dm_.Results.SetOrderToTag(kIndexTags[0]);
    }
    findIn(Index::TeamNumber, QStringLiteral("Team #"));
    if (was != Index::TeamNumber)
        dm_.Results.SetOrderToTag(kIndexTags[static_cast<int>(was)]);
    updateStatus();
    grid_->setFocus();
    const QModelIndex here = grid_->currentIndex();
    if (here.isValid())
        grid_->setCurrentIndex(here.siblingAtColumn(ScoreColumn));
}

void TRallyScoresForm1::CalculatePlacingsClick()
{
    if (!loaded_)
        return;
    grid_->commitPending();
    scoring::PlacingsOutcome outcome;
    try {
        dm_.Results.Post();
        outcome = scoring::calculatePlacings(dm_.Results);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    showPendingMessage();
    reloadGrid();
    updateStatus();
    if (!outcome.ties.isEmpty())
        prompter_.information(outcome.tieText());
}

void TRallyScoresForm1::printClass(const std::function<PageModel()>& lay, const QString& title)
{
    if (!loaded_)
        return;
    grid_->commitPending();
    PageModel pages;
    try {
        dm_.Results.Post();
        pages = lay();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    TPreviewForm form(std::move(pages), prompter_, dm_.settings(), title, this);
    form.setPrintSink(printSink_);
    runModal_(form);
    setIndex(Index::TeamNumber);
}

void TRallyScoresForm1::PrintTrialReportClick()
{
    printClass([this] { return judgesBookWithResultsPages(dm_, loadedDay_, loadedKey_); },
               judgesBookDocumentTitle(loadedDay_, loadedKey_));
}

void TRallyScoresForm1::PrintPlacingsClick()
{
    printClass([this] { return postingClassPages(dm_, loadedDay_, loadedKey_); }, kPostingTitle);
}

void TRallyScoresForm1::PrintRibbonLabelsClick()
{
    if (!loaded_) {
        prompter_.information(kNoClassLoadedText);
        return;
    }
    grid_->commitPending();
    try {
        dm_.Results.Post();
        dm_.openRibbons();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    {
        TRibbonForm ribbons(dm_, prompter_, this);
        ribbons.setModalRunner(runModal_);
        ribbons.setPrintSink(printSink_);
        runModal_(ribbons);
    }
    reloadGrid();
    updateStatus();
}
void TRallyScoresForm1::ExportResultsClick()
{
    grid_->commitPending();
    try {
        if (dm_.Results.Active())
            dm_.Results.Post();
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    scoring::exportResultsInteractive(dm_, prompter_);
}

void TRallyScoresForm1::ImportScoresClick()
{
    if (!loaded_)
        return;
    grid_->commitPending();
    FileDialogRequest request;
    request.title = QStringLiteral("Import Scores");
    request.filter = QStringLiteral("Score Files  (*.csv)|*.csv");
    request.defaultExtension = QStringLiteral("csv");
    request.folder = saveDialogFolder(dm_.settings());
    request.mustExist = true;
    const std::optional<QString> path = prompter_.openFile(request);
    if (!path)
        return;
    scoring::ScoreImportReport report;
    try {
        dm_.Results.Post();
        report = scoring::importScores(dm_, loadedDay_, loadedKey_, *path);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    reloadGrid();
    updateStatus();
    if (!report.error.isEmpty()) {
        prompter_.error(report.error);
        return;
    }
    QStringList lines{report.summaryText()};
    for (const scoring::RefusedLine& refused : report.refused)
        lines << refused.text();
    prompter_.information(lines.join(QStringLiteral("\r\n")));
}
