/*
 * Lists the open show's days as tabs and the runs offered on the chosen day, then previews that
 * run's judge's book. Preview && Print passes the day, the class key kept on the list line, the
 * Yes radio and the strike box to judgesBookPages. It then hands the pages to a preview window
 * through runModal_. A table error while building is shown through the prompter and no preview
 * opens. Closing the dialog goes through done(), which clears the list, closes the results table
 * and resets judgeMessageShown.
 */
#include "paperwork/reports/Urallybook.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <optional>

// runModal_ starts as a plain exec(); setModalRunner replaces it, so a test can stand in for the
// modal loop.
TRallyBookForm2::TRallyBookForm2(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TRallyBookForm2"));
    setWindowTitle(QStringLiteral("Print Rally Score Report Sheets "));
    setModal(true);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &TRallyBookForm2::CloseClick);

    auto* instruction =
        new QLabel(QStringLiteral("Select the Day and then Highlight the Class to print.  (Each Class must be selected separately)"), this);
    instruction->setWordWrap(true);
    auto* divisions = boldLabel(QStringLiteral("Combined Divisions A & B"), this);

    auto* results = new QGroupBox(QStringLiteral("Include Results?  "), this);
    auto* resultsNo = new QRadioButton(QStringLiteral("No"), results);
    resultsYes_ = new QRadioButton(QStringLiteral("Yes"), results);
    resultsNo->setChecked(true);
    auto* resultsRow = new QHBoxLayout(results);
    resultsRow->addWidget(resultsNo);
    resultsRow->addWidget(resultsYes_);

    strike_ = new QCheckBox(kStrikeAbsentCaption, this);

    preview_ = new QPushButton(QStringLiteral("Preview && Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {preview_, close})
        b->setAutoDefault(false);

    busy_ = boldLabel(QStringLiteral("Obtaining Data - Please Be Patient!"), this);
    busy_->setStyleSheet(QStringLiteral("color: red"));
    busy_->hide();

    days_ = new QTabBar(this);
    classes_ = new QListWidget(this);
    classes_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* upperRight = new QVBoxLayout;
    upperRight->addWidget(preview_);
    upperRight->addWidget(close);
    auto* upper = new QHBoxLayout;
    auto* upperLeft = new QVBoxLayout;
    upperLeft->addWidget(instruction);
    upperLeft->addWidget(divisions);
    upperLeft->addWidget(results);
    upperLeft->addWidget(strike_);
    upperLeft->addWidget(busy_);
    upper->addLayout(upperLeft, 1);
    upper->addLayout(upperRight);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(upper);
    layout->addWidget(days_);
    layout->addWidget(classes_, 1);

    // rec stays 0 when there is no open show-dates record, and then no day tab is made; a
    // three-day show gives tabs for days 1 to 3.
    const int rec = dm_.goToOpenShowDates() ? dm_.ShowDates.RecNo() : 0;
    const int showDays = rec > 0 ? showDayCount(dm_.ShowDates, rec) : 0;
    for (int day = 1; day <= showDays; ++day)
        days_->addTab(shortDayCaption(day, showDayDate(dm_.ShowDates, rec, day)));
    // Connected only after the tabs exist, so adding them fires nothing here; the explicit
    // DayChange call at the end fills the first day, or just clears the list when there are no
    // tabs (index -1).
    connect(days_, &QTabBar::currentChanged, this, &TRallyBookForm2::DayChange);
    connect(preview_, &QPushButton::clicked, this, &TRallyBookForm2::PreviewPrintClick);
    connect(close, &QPushButton::clicked, this, &TRallyBookForm2::CloseClick);
    resize(520, 460);
    centreOnScreen(this);
    DayChange(days_->currentIndex());
}

int TRallyBookForm2::selectedDay() const
{
    // Tab indices start at 0 and show days at 1; with no tabs this gives day 0.
    return days_->currentIndex() + 1;
}

QString TRallyBookForm2::selectedClass() const
{
    const QList<QListWidgetItem*> selected = classes_->selectedItems();
    // The line shows the run's description, but the class key is kept in Qt::UserRole and that is
    // what is returned.
    return selected.isEmpty() ? QString() : selected.front()->data(Qt::UserRole).toString();
}

void TRallyBookForm2::DayChange(int index)
{
    classes_->clear();
    // A negative index means there are no tabs; the list is left empty.
    if (index < 0 || !dm_.goToOpenShowDates())
        return;
    for (const ClassRun& run : offeredRuns(dm_.ShowDates, dm_.ShowDates.RecNo(), index + 1)) {
        auto* item = new QListWidgetItem(run.description, classes_);
        item->setData(Qt::UserRole, run.code);
    }
    // Nothing starts selected, so Preview && Print stays refused until the user picks a class.
    classes_->clearSelection();
}

void TRallyBookForm2::PreviewPrintClick()
{
    const QString key = selectedClass();
    if (key.isEmpty()) {
        prompter_.information(QStringLiteral("No Class has been selected"));
        return;
    }
    busy_->show();
    // Painted now: the rows are built before the event loop runs again.
    busy_->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // pages stays empty when building throws, which is what skips the preview below.
    std::optional<PageModel> pages;
    try {
        pages = judgesBookPages(dm_, selectedDay(), key, resultsYes_->isChecked(), strike_->isChecked());
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The exception is caught above, so the cursor and the busy label are restored on both the
    // success path and the error path.
    QApplication::restoreOverrideCursor();
    busy_->hide();
    if (!pages)
        return;
    // The built pages are moved into the preview, which gets the same title that the PDF writer
    // uses for this day and class.
    TPreviewForm preview(std::move(*pages), prompter_, dm_.settings(), judgesBookDocumentTitle(selectedDay(), key), this);
    runModal_(preview);
}

void TRallyBookForm2::CloseClick()
{
    done(QDialog::Accepted);
}

// The dialog's other ways of closing (Escape and the window's close button) also reach done()
// through reject, so this cleanup runs however the window closes.
void TRallyBookForm2::done(int result)
{
    classes_->clear();
    dm_.Results.Close();
    dm_.judgeMessageShown = false;
    QDialog::done(result);
}
