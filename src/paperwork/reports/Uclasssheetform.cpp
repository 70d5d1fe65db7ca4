/*
 * Builds the shared modal window that class sheets are printed from. The top row holds the tick
 * list's select-all and select-opposite buttons, "Preview && Print", the subclass's own buttons
 * and "Close". Below it sit the captions, the breed-name radio row, any options the subclass adds
 * and a hidden busy label, with the class tick list taking the rest of the height. "Preview &&
 * Print" checks that something is ticked and has the subclass's tickedPages() lay out the pages
 * under a wait cursor. It then hands those pages to a preview run through runModal_, whose print
 * button feeds printSink_. By default the runner is exec() and the sink is printModel, and either
 * can be swapped.
 */
#include "paperwork/reports/Uclasssheetform.h"

#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The two lambdas are only defaults; setModalRunner and setPrintSink replace them before a click.
TClassSheetForm::TClassSheetForm(Tdmod& dm, Prompter& prompter, const QString& reportTitle,
                                 const QStringList& ownButtons, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), reportTitle_(reportTitle),
      runModal_([](QDialog& dialog) { return dialog.exec(); }),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); })
{
    setModal(true);

    // The tick list reads the ShowDates table and the open show's record from it, so a show must
    // already be open.
    ticks_ = new TClassTicks(dm_.ShowDates, showDatesRecord(dm_.ShowDates, dm_.currentShowNumber),
                             TClassTicks::Captions::Short, this);
    preview_ = new QPushButton(QStringLiteral("Preview && Print"), this);
    for (const QString& caption : ownButtons)
        own_.push_back(new QPushButton(caption, this));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Gives the top row's order: the tick list's two buttons, the preview button, the own buttons
    // in the order given, then Close.
    std::vector<QPushButton*> row{ticks_->selectAllButton(), ticks_->selectOppositeButton(), preview_};
    row.insert(row.end(), own_.begin(), own_.end());
    row.push_back(close);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : row) {
        // With auto-default off, pressing Enter in the dialog does not click whichever button has
        // focus.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();

    // Kept in panel_ so that addOption can insert into this column after construction.
    auto* panel = panel_ = new QVBoxLayout;
    panel->addWidget(boldLabel(QStringLiteral("Select the Day and then the Classes to print"), this));
    auto* note = new QLabel(QStringLiteral("Classes are listed by Day #.  If SELECT ALL is chosen, only the classes for the "
                                           "indicated DAY will be printed. "),
                            this);
    note->setWordWrap(true);
    panel->addWidget(note);
    panel->addWidget(boldLabel(QStringLiteral("Combined Divisions A & B"), this));
    const BreedNamesRow breeds = breedNamesRow(*ticks_, true, this);
    long_ = breeds.longNames;
    short_ = breeds.shortNames;
    panel->addLayout(breeds.row);
    // Added last to the panel, so options inserted above it land between the breed row and this
    // label.
    busy_ = boldLabel(QStringLiteral("Obtaining Data - Please Be Patient!"), this);
    busy_->setStyleSheet(QStringLiteral("color: red"));
    busy_->hide();
    panel->addWidget(busy_);

    auto* menus = new QMenuBar(this);
    menus->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"), this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(top);
    layout->addLayout(panel);
    // Stretch factor 1 gives the tick list all the spare height.
    layout->addWidget(ticks_, 1);

    connect(preview_, &QPushButton::clicked, this, &TClassSheetForm::PreviewPrintClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 520);
    centreOnScreen(this);
}

TClassSheetForm::~TClassSheetForm()
{
    dm_.Results.Close();
    dm_.judgeMessageShown = false;
}

// Each call inserts at busy_'s current index, which then moves down by one, so several options
// appear in the order they were added.
void TClassSheetForm::addOption(QWidget* option)
{
    // Under the breed names, above the busy label.
    panel_->insertWidget(panel_->indexOf(busy_), option);
}

bool TClassSheetForm::anyTicked()
{
    // Only tickedKeys() is consulted. With none ticked, the prompter gets kNoClassesSelectedText
    // and the caller stops.
    if (!ticks_->tickedKeys().isEmpty())
        return true;
    prompter_.information(kNoClassesSelectedText);
    return false;
}

void TClassSheetForm::PreviewPrintClick()
{
    if (!anyTicked())
        return;
    // The label and cursor go up before the possibly slow lay-out. They come down again after the
    // catch, so a DbfError leaves neither behind.
    busy_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageModel pages;
    QString error;
    try {
        pages = tickedPages();
    } catch (const dbf::DbfError& e) {
        // The error text is held and only shown after the cursor is restored, so the message box
        // does not appear under a wait cursor.
        error = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    busy_->hide();
    // On an error no preview opens.
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    // The pages are moved into the preview, so this window keeps no copy.
    TPreviewForm preview(std::move(pages), prompter_, dm_.settings(), reportTitle_, this);
    // The preview's print button goes through this window's sink, so a replaced sink also catches
    // printing from the preview.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
