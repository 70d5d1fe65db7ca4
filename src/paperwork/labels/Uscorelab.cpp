/*
 * Gathers score-label rows into the work table, lays them out on Avery 5160 labels and drives the
 * score-label window. buildScoreLabelRows walks each chosen class key, then each entry not marked
 * deleted, then the day's class fields, appending a row where a ticked field's label key matches.
 * printScoreLabels reads those rows back in report order, one per label, looking each class run's
 * judge up once. The window stacks a class-selection view over a sheet view: GetDataClick fills
 * the table and switches views, Print and Preview each lay the labels out again from the table,
 * and running_ marks a print under way so that the Return button and closing abort it instead.
 */
#include "paperwork/labels/Uscorelab.h"

#include "data/Ubookbuild.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Entry fields read by position.
enum EntryField { Reg = 1, Breed = 3, JumpHeight = 4, CallName = 5 };

// The \r\n breaks the message onto two lines.
const QString kNoEntries = QStringLiteral("There are no Entries!\r\nAborting");

// Reads a field by its position in record recNo, without moving the table's cursor.
QString peek(const dbf::TTzDbf& t, int field, int recNo)
{
    return QString::fromStdString(t.Peek(field, recNo));
}

// Reads a named field of the current row, trimmed.
QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name)).trimmed();
}

void addRow(Tdmod& dm, int day, const codes::LabelKey& key, int rec, bool shortBreedNames, int& rows)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    dbf::TTzDbf& labels = dm.vScoreLabs;
    // The team number comes from listableTeamNumber; when it is empty, no row is added and rows
    // stays as it was.
    const QString team = listableTeamNumber(dm, labels, day, key.lkey + key.run, rec);
    if (team.isEmpty())
        return;
    const QString dayText = QString::number(day);
    const QString breed = peek(entries, Breed, rec);
    // Clears the buffer first so that no field of the previous row carries into this one.
    labels.ClearRecord();
    labels.SetString("day", dayText.toStdString());
    labels.SetString("lkey", key.lkey.toStdString());
    labels.SetString("run", key.run.toStdString());
    labels.SetString("division", key.division.trimmed().toStdString());
    labels.SetString("armband", team.toStdString());
    // Short names are looked up by the trimmed breed; long names keep the breed as stored.
    labels.SetString("breed", (shortBreedNames ? dm.breedShortName(breed.trimmed()) : breed).toStdString());
    labels.SetString("reg", peek(entries, Reg, rec).toStdString());
    labels.SetString("jmpht", peek(entries, JumpHeight, rec).toStdString());
    labels.SetString("callname", peek(entries, CallName, rec).toStdString());
    labels.AppendRec();
    // Counts only the rows actually appended, which is what the window shows as unique records.
    ++rows;
}

TextItem& text(Page& label, QPointF pos, const QString& value, double size, bool bold = false,
               Qt::Alignment align = Qt::AlignLeft, double width = 0)
{
    // Every label text is Arial; the caller's size, weight, alignment and width are applied to the
    // item it gets back.
    TextItem& item = label.addText(pos, value, QStringLiteral("Arial"), size);
    item.bold = bold;
    item.align = align;
    item.widthMm = width;
    return item;
}

// The label as the window's sample shows it, the club name in place.
QFrame* sampleLabel(const QString& club, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    // Fixed at 300 x 114 pixels.
    frame->setFixedSize(300, 114);
    auto* grid = new QGridLayout(frame);
    // A nullptr cell stands for the club name and an empty cell leaves its grid position blank, so
    // the club sits in the bottom row's third column.
    const char* const cells[4][3] = {{"ShowDate", "KSRV #", "Team #"},
                                     {"Judge:", "Breed", "Jump Ht"},
                                     {"Judge's Name", "", "Class & Div"},
                                     {"Call Name", "", nullptr}};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const char* cell = cells[row][col];
            const QString caption = cell ? QLatin1String(cell) : club;
            if (!caption.isEmpty())
                grid->addWidget(new QLabel(caption, frame), row, col, col == 2 ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
    return frame;
}

}  // namespace

int buildScoreLabelRows(Tdmod& dm, const ScoreLabelChoice& choice)
{
    dm.openScoreLabels();
    const dbf::TTzDbf& entries = dm.TzDbf1;
    const std::vector<int> positions = codes::classFieldPositionsOfDay(choice.day);
    int rows = 0;
    // The entries table is scanned once for each chosen class key, so rows are appended class by
    // class in the order of classKeys.
    for (const QString& wanted : choice.classKeys) {
        for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
            // Records whose field 0 holds "*" are the entries marked deleted.
            if (entries.Peek(0, rec) == "*")
                continue;
            for (int position : positions) {
                if (!entries.PeekLogical(position, rec))
                    continue;
                const auto key = codes::labelKey(codes::classFieldName(position));
                // The key is joined as lkey, "R" and run, matching the ticked keys' "L1R1" form.
                if (key && key->lkey + QLatin1Char('R') + key->run == wanted.trimmed())
                    addRow(dm, choice.day, *key, rec, choice.shortBreedNames, rows);
            }
        }
        // Flushed after each class key, so the rows of every finished class are written out.
        dm.vScoreLabs.FlushDbf();
    }
    // Leaves the table in report order at its first row, as printScoreLabels and the window's
    // counts expect.
    dm.vScoreLabs.SetOrderToTag("report");
    dm.vScoreLabs.First();
    return rows;
}

QString scoreLabelClassText(const QString& lkey, const QString& division, const QString& run)
{
    const codes::ClassInfo* info = codes::findClass(lkey);
    // Only a class found with divisions passes its division's first letter; an unknown class, a
    // class without divisions or an empty division passes a space.
    const bool level = info && info->hasDivisions;
    return codes::runDescription(lkey, run.toInt(), !level, level && !division.isEmpty() ? division.at(0) : QChar(QLatin1Char(' ')));
}

void layScoreLabel(Page& label, const ScoreLabelTexts& t)
{
    // The label's texts are placed at fixed positions on the 66.7 x 25.4 mm 5160 label.
    text(label, {3.2, 1.9}, t.date, 8);
    text(label, {29.4, 1.9}, t.reg, 9, false, Qt::AlignLeft, 18.5);
    text(label, {64.3, 1.9}, t.armband, 10, true, Qt::AlignRight);
    text(label, {2.9, 7.7}, QStringLiteral("Judge:"), 8);
    text(label, {21.2, 7.4}, t.breed, 8, false, Qt::AlignLeft, 31.0);
    text(label, {63.2, 7.7}, t.jumpHeight, 8, false, Qt::AlignRight);
    text(label, {3.2, 11.6}, t.judge, 8, false, Qt::AlignLeft, 28.6);
    // The x is the right edge minus the width, so the class text's box runs from 33.9 to 64.3 mm,
    // ending where the armband is placed.
    text(label, {64.3 - 30.4, 13.0}, t.classText, 8, true, Qt::AlignRight, 30.4);
    text(label, {3.4, 17.2}, t.callName, 9, true);
    // Likewise the club's box ends at 63.0 mm, 41.8 mm wide.
    text(label, {63.0 - 41.8, 18.3}, t.club, 8, false, Qt::AlignRight, 41.8);
}

LabelRun printScoreLabels(Tdmod& dm, int day, const QString& club, LabelSheet& sheet)
{
    dbf::TTzDbf& rows = dm.vScoreLabs;
    const QString date = dm.showDateOfDay(day);
    // Caches one judge text per class key so dm.judgeDescription is called once per class run, not
    // once per label.
    QHash<QString, QString> judges;  // by class key: every label of a run names the same judge
    rows.SetOrderToTag("report");
    bool first = true;
    // The sheet calls this once per label; true means a label was laid and false ends the run.
    return sheet.run([&](Page& label) {
        // The first call moves to the first row and each later call to the next one.
        first ? rows.First() : rows.Next();
        first = false;
        // Ends the run at the end of the table, or when the table has no current record, as when
        // it is empty.
        if (rows.Eof() || rows.RecNo() == 0)
            return false;
        const QString lkey = field(rows, "lkey");
        const QString run = field(rows, "run");
        const QString key = lkey + QLatin1Char('R') + run;
        auto judge = judges.constFind(key);
        // Only the first label of a class key asks for its judge; later labels reuse the cached
        // text.
        if (judge == judges.cend())
            judge = judges.insert(key, dm.judgeDescription(day, key).trimmed());
        // Texts are given in ScoreLabelTexts order: date, reg, armband, judge, breed, jump height,
        // class, call name, club.
        layScoreLabel(label, {date, field(rows, "reg"), field(rows, "armband"), *judge, field(rows, "breed"),
                              field(rows, "jmpht"), scoreLabelClassText(lkey, field(rows, "division"), run),
                              field(rows, "callname"), club});
        return true;
    });
}

QString writeScoreLabelsPdf(Tdmod& dm, const ScoreLabelChoice& choice, const QString& pdfPath)
{
    return writeLaidOutPdf(
        [&] {
            // Rows are rebuilt from the choice so the PDF does not depend on a window's earlier
            // gathering; the row count is not used.
            buildScoreLabelRows(dm, choice);
            LabelSheet sheet(LabelStockId::Avery5160);
            sheet.setStartButton(choice.startButton);
            // The club name is read from settings at this point and trimmed.
            return printScoreLabels(dm, choice.day, dm.settings().clubName().trimmed(), sheet).model;
        },
        pdfPath, kScoreLabelsTitle);
}

// --- The window ----------------------------------------------------------------------------------

TScoreLabels2::TScoreLabels2(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); }), club_(dm.settings().clubName().trimmed())
{
    setObjectName(QStringLiteral("TScoreLabels2"));
    setWindowTitle(kScoreLabelsTitle);
    setModal(true);

    auto* menus = new QMenuBar(this);
    // File > Exit closes the dialog through close.
    menus->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"), this, &QDialog::close);
    views_ = new QStackedWidget(this);
    // The selection view takes index 0 and the sheet view index 1; showingSheet, GetDataClick and
    // ReturnClick rely on this order.
    views_->addWidget(makeSelectionView());
    views_->addWidget(makeSheetView());
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(views_);
    resize(620, 600);
    centreOnScreen(this);
}

TScoreLabels2::~TScoreLabels2()
{
    // Clears dm_.judgeMessageShown when the window goes, so the judge messages can be shown again.
    dm_.judgeMessageShown = false;
}

QWidget* TScoreLabels2::makeSelectionView()
{
    auto* view = new QWidget(this);
    ticks_ = new TClassTicks(dm_.ShowDates, showDatesRecord(dm_.ShowDates, dm_.currentShowNumber),
                             TClassTicks::Captions::Long, view);
    auto* getData = new QPushButton(QStringLiteral("Get Data"), view);
    auto* close = new QPushButton(QStringLiteral("Close"), view);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {ticks_->selectAllButton(), ticks_->selectOppositeButton(), getData, close}) {
        // With auto-default off, pressing Enter does not press these buttons.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();

    auto* sample = new QHBoxLayout;
    sample->addWidget(sampleLabel(club_, view));
    sample->addWidget(boldLabel(QStringLiteral("Avery  #  5160 (30 per page)"), view));
    sample->addStretch();

    auto* notes = new QVBoxLayout;
    for (const QString& note :
         {QStringLiteral("If the Club Name is not correct, revise the CLUB DEFAULTS under OPTIONS before printing."),
          QStringLiteral("To have Each class start a new sheet of labels, select the classes individually."),
          QStringLiteral("Classes are listed by Day.  If SELECT ALL is chosen, only the classes for the indicated DAY "
                         "will be printed. ")}) {
        auto* label = new QLabel(note, view);
        label->setWordWrap(true);
        notes->addWidget(label);
    }
    notes->addWidget(boldLabel(QStringLiteral("Select the Day and then the Classes to print"), view));

    const BreedNamesRow breeds = breedNamesRow(*ticks_, false, view);
    // choice reads the short-names radio button, so both buttons are kept.
    long_ = breeds.longNames;
    short_ = breeds.shortNames;
    QHBoxLayout* row = breeds.row;

    auto* layout = new QVBoxLayout(view);
    layout->addLayout(top);
    layout->addLayout(sample);
    layout->addLayout(notes);
    layout->addLayout(row);
    // The class ticks take all extra height.
    layout->addWidget(ticks_, 1);

    connect(getData, &QPushButton::clicked, this, &TScoreLabels2::GetDataClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return view;
}

QWidget* TScoreLabels2::makeSheetView()
{
    TLabelSheetView::Shape shape;
    // The view stores each button it makes in print_, preview_ and return_; the & in Pre&view
    // gives the button Alt+V.
    shape.buttons = {{QStringLiteral("Print "), &print_, [this] { PrintClick(); }},
                     {QStringLiteral("Pre&view"), &preview_, [this] { PreviewClick(); }},
                     {QStringLiteral("Cancel"), &return_, [this] { ReturnClick(); }}};
    sheet_ = new TLabelSheetView(shape, this);
    return sheet_;
}

ScoreLabelChoice TScoreLabels2::choice() const
{
    // The start button comes from the sheet view's picker, so it is only meaningful once the sheet
    // view exists.
    return {ticks_->day(), ticks_->tickedKeys(), short_->isChecked(), slotPicker()->startButton()};
}

bool TScoreLabels2::showingSheet() const
{
    return views_->currentIndex() == 1;
}

void TScoreLabels2::GetDataClick()
{
    const ScoreLabelChoice chosen = choice();
    // With no classes ticked the window stays on the selection view.
    if (chosen.classKeys.isEmpty()) {
        prompter_.information(QStringLiteral("No Classes have been selected"));
        return;
    }
    // An inactive or empty entries table closes the window after the message.
    if (!dm_.TzDbf1.Active() || dm_.TzDbf1.RecordCount() == 0) {
        prompter_.information(kNoEntries);
        close();
        return;
    }
    try {
        // A table error is shown and the window stays on the selection view with rows_ unchanged.
        rows_ = buildScoreLabelRows(dm_, chosen);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    // Print and Preview use this gathered day, not the ticks' current day.
    day_ = chosen.day;
    // The view counts sheets on its own stock, 5160 by default: e.g. 31 rows give 2 sheets with 1
    // label on the last.
    sheet_->showCounts(QStringLiteral("Your Database contains  %1  unique Records").arg(rows_), rows_);
    // Every gathering starts again at slot 1.
    slotPicker()->setStartButton(1);
    // After a print the button reads "Return To Classes"; a new gathering sets it back to
    // "Cancel".
    return_->setText(QStringLiteral("Cancel"));
    views_->setCurrentIndex(1);
    print_->setFocus();
}

void TScoreLabels2::PrintClick()
{
    // Pending input runs between labels, so a second press could arrive mid-run.
    if (running_)
        return;
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    // If the print request is turned down, nothing is laid out.
    if (!prompter_.print(request))
        return;

    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(slotPicker()->startButton());
    int printed = 0;
    // Counts the labels laid, for the between-labels hook.
    sheet.setAfterLabel([&printed] { ++printed; });
    sheet.setBetweenLabels([this, &printed] {
        if (betweenLabels_)
            betweenLabels_(printed);
        // Processing events lets an "Abort Printing" press or a close reach the running sheet
        // between labels.
        QCoreApplication::processEvents();
    });
    // running_ points at this stack sheet only for the run; it is cleared before any return,
    // including after a table error, so no later abort reaches a dead sheet.
    running_ = &sheet;
    return_->setText(QStringLiteral("Abort Printing"));
    // Print and Preview stay disabled while the run lasts, alongside the running_ guard.
    print_->setEnabled(false);
    preview_->setEnabled(false);
    LabelRun run;
    QString error;
    try {
        run = printScoreLabels(dm_, day_, club_, sheet);
    } catch (const dbf::DbfError& e) {
        error = QString::fromStdString(e.what());
    }
    running_ = nullptr;
    return_->setText(QStringLiteral("Return To Classes"));
    print_->setEnabled(true);
    preview_->setEnabled(true);
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    // With nothing to print, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    prompter_.information(run.endText());
}

void TScoreLabels2::PreviewClick()
{
    if (running_)
        return;
    // Preview lays the labels out without the print hooks, so events are not processed between
    // labels.
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(slotPicker()->startButton());
    PageModel model;
    try {
        model = printScoreLabels(dm_, day_, club_, sheet).model;
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    TPreviewForm preview(std::move(model), prompter_, dm_.settings(), windowTitle(), this);
    // The preview prints through the same sink, so a sink set on this window also applies there.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

void TScoreLabels2::ReturnClick()
{
    if (running_) {
        // While printing, the button aborts the run and the window stays on the sheet view.
        running_->abort();
        return;
    }
    views_->setCurrentIndex(0);
    // Going back resets the ticks as well as the view.
    ticks_->reset();
}

void TScoreLabels2::reject()
{
    // Esc, the title bar's close and File > Exit all reach reject; during a run they only abort
    // it, so the window never closes while the stack sheet is in use.
    if (running_)
        running_->abort();
    else
        QDialog::reject();
}
