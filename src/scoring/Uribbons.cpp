/*
 * Makes ribbon labels, on a sheet of 30, for the qualifiers of the class the results table shows.
 * buildRibbonRows walks the results in rankedRows order and appends one ribbons-table row per
 * qualifier, or two for a placed one when asked, then restores the results table's order and row.
 * printRibbonLabels reads the ribbons table from its first live row and hands each row to
 * layRibbonLabel for one label. writeRibbonLabelsPdf runs the same steps without a window after
 * filtering the results to one class. In TRibbonForm, Begin builds the rows, and Print and Preview
 * lay them out from the chosen start slot.
 */
#include "scoring/Uribbons.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "scoring/Uresults.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Returned when the class filter leaves the results table at its end with no row shown.
const QString kNoClassLoaded = QStringLiteral("You must Select A Class and Load the Entries!");
// Between the call name and the owner's name, which share the last line.
constexpr double kOwnerGapMm = 1.5;
// The owner's text ends at x 63.5 mm and is given at least 25 mm; the call name's box is cut down
// to leave that room.
constexpr double kOwnerRightMm = 63.5;
constexpr double kOwnerMinRoomMm = 25.0;

QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name)).trimmed();
}

// Puts a table back at the order and row it had, however the reading ends.
class KeepPlace {
public:
    // Records the order tag and record number at construction. The destructor sets the tag back,
    // then returns to that record, or to the first row when there was none or it can no longer be
    // reached.
    explicit KeepPlace(dbf::TTzDbf& table) : table_(table), tag_(table.CurrentTag()), rec_(table.RecNo()) {}
    ~KeepPlace()
    {
        // Errors are swallowed because a destructor that threw while a DbfError is already
        // unwinding would end the program.
        try {
            table_.SetOrderToTag(tag_);
            if (rec_ == 0 || !table_.Go(rec_))
                table_.First();
        } catch (const dbf::DbfError&) {
            // The tag was the table's own a moment ago; a table that cannot move now has told
            // its failure to whoever was reading it.
        }
    }
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    dbf::TTzDbf& table_;
    std::string tag_;
    int rec_;
};

// "Level 1 - A  Run - 2" for a level; "JR Novice - Run - 1" for the classes without divisions.
QString fullClassText(const QString& classKey, const QString& division)
{
    // The code is the first two characters and the run number is the text from the fourth on. Only
    // a class with divisions and a non-empty division passes the division's first letter, so "A"
    // gives 'A'; a class without divisions ignores it.
    const QString code = classKey.left(2);
    const int run = classKey.mid(3).toInt();
    const codes::ClassInfo* info = codes::findClass(code);
    if (info && info->hasDivisions && !division.isEmpty())
        return codes::runDescription(code, run, false, division.at(0));
    return codes::runDescription(code, run);
}

// The date field's text of a show day: the date as the show dates hold it.
QString showDateField(Tdmod& dm, int day)
{
    // The show date text is read as month/day/year and converted to the form the ribbons table's
    // date field stores.
    return dateToField(QDate::fromString(dm.showDateOfDay(day), QStringLiteral("MM/dd/yyyy")));
}

QString ownerOf(Tdmod& dm, const QString& ownerNumber)
{
    // A blank number would find the first owner in number order, not "no owner".
    if (ownerNumber.isEmpty())
        return QStringLiteral("Owner ID = ");
    return dm.ownerName(ownerNumber);
}

// Adds an Arial text at pos, in mm on the label, with the given size, bold flag and box width, and
// returns the item so the caller can align or resize it.
TextItem& text(Page& label, QPointF pos, const QString& value, double size, bool bold = false, double width = 0)
{
    TextItem& item = label.addText(pos, value, QStringLiteral("Arial"), size);
    item.bold = bold;
    item.widthMm = width;
    return item;
}

// The label as the window's sample shows it.
QFrame* sampleLabel(QWidget* parent)
{
    // A fixed 320 by 114 pixel box of captions only, laid out like layRibbonLabel's label: date
    // and club, then class and registration, then judge, score and placing, then call name with
    // owner.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    frame->setFixedSize(320, 114);
    auto* grid = new QGridLayout(frame);
    struct Cell {
        const char* caption;
        int row, column, span;
        Qt::Alignment align;
    };
    const Cell cells[] = {{"Show Date", 0, 0, 1, Qt::AlignLeft},        {"Club Name", 0, 1, 2, Qt::AlignLeft},
                          {"Class & Div & Run #", 1, 0, 2, Qt::AlignLeft}, {"KSRV #", 1, 2, 1, Qt::AlignRight},
                          {"Judge Name ", 2, 0, 1, Qt::AlignLeft},       {"Score", 2, 1, 1, Qt::AlignRight},
                          {"Placing", 2, 2, 1, Qt::AlignRight},          {"Call Name", 3, 0, 1, Qt::AlignLeft},
                          {"Owner's Name", 3, 1, 2, Qt::AlignRight}};
    for (const Cell& c : cells)
        grid->addWidget(new QLabel(QLatin1String(c.caption), frame), c.row, c.column, 1, c.span, c.align);
    return frame;
}

}  // namespace

// Appends to the ribbons table; nothing here removes rows already in it. Returns the number
// appended by this call.
int buildRibbonRows(Tdmod& dm, bool twoPerPlacement, const QString& clubName)
{
    if (!dm.Ribbons.Active())
        dm.openRibbons();
    dbf::TTzDbf& results = dm.Results;
    dbf::TTzDbf& ribbons = dm.Ribbons;
    // Restores the results table's order and row on return or on a thrown DbfError, since
    // rankedRows leaves the row undefined and Go below moves it.
    const KeepPlace keep(results);

    QHash<int, QString> dates;
    std::optional<QString> judge;  // one class, one judge: looked up for the first label
    int rows = 0;
    for (const scoring::RankedRow& ranked : scoring::rankedRows(results)) {
        // A row that did not qualify gets no label, whatever its place.
        if (!ranked.qualified)
            continue;
        results.Go(ranked.rec);
        const int day = field(results, "day").toInt();
        const QString classKey = field(results, "db_key");
        if (!dates.contains(day))
            dates.insert(day, showDateField(dm, day));
        if (!judge)
            judge = dm.judgeDescription(day, classKey).trimmed();
        const QString place = field(results, "place");
        const QString owner = ownerOf(dm, field(results, "ownerid"));

        // Captures by reference, so a second call for the same qualifier writes the same values;
        // each call runs ClearRecord before setting the fields and AppendRec after.
        const auto append = [&] {
            ribbons.ClearRecord();
            ribbons.SetDate("showdate", dates.value(day).toStdString());
            ribbons.SetString("day", QString::number(day).toStdString());
            ribbons.SetString("fullclass", fullClassText(classKey, field(results, "division")).toStdString());
            ribbons.SetString("reg", field(results, "reg").toStdString());
            ribbons.SetString("callname", field(results, "callname").toStdString());
            ribbons.SetString("score", field(results, "score").toStdString());
            ribbons.SetString("judge", judge->toStdString());
            ribbons.SetString("place", place.toStdString());
            ribbons.SetString("clubname", clubName.toStdString());
            ribbons.SetString("ownernam", owner.toStdString());
            ribbons.AppendRec();
            ++rows;
        };
        // Every qualifier gets one label. A second follows only with twoPerPlacement and a place
        // that reads above zero, so place "2" gives two rows and a blank place gives one.
        append();
        // The placement ribbon's label sits right beside the qualifying ribbon's.
        if (twoPerPlacement && place.toInt() > 0)
            append();
    }
    // The appended rows are flushed and the table is left at its first row.
    ribbons.FlushDbf();
    ribbons.First();
    return rows;
}

void layRibbonLabel(Page& label, const RibbonLabelTexts& t)
{
    // Positions and box widths are in mm on the label; score and place are set larger than the
    // rest.
    text(label, {2.9, 1.9}, t.showDate, 8);
    text(label, {20.1, 1.9}, t.club, 8, false, 43.7);
    text(label, {2.9, 6.3}, t.fullClass, 8, true, 36.8);
    text(label, {41.0, 6.3}, t.reg, 8, false, 22.2);
    text(label, {2.9, 10.8}, QStringLiteral("Judge:"), 8);
    text(label, {3.4, 14.8}, t.judge, 8, false, 37.6);
    text(label, {41.3, 10.3}, QStringLiteral("Score:"), 8);
    text(label, {41.8, 14.0}, t.score, 10, true);
    text(label, {54.0, 10.3}, QStringLiteral("Placing"), 8);
    text(label, {57.9, 14.0}, t.place, 10);
    // The owner's name ends at the right but shares the line with the call name: its room
    // starts where the call name ends, and the sheet sets a long name smaller to fit it. A
    // call name long enough to crowd the owner out is given a box that leaves the owner room.
    TextItem& call = text(label, {2.9, 19.3}, t.callName, 8, true);
    // Worked through: 63.5 - 25 - 1.5 - 2.9 leaves 34.1 mm for the call name. A name measuring 40
    // mm is boxed at 34.1, putting the owner at 38.5 with 25 mm; a name measuring 20 mm puts the
    // owner at 24.4 with 39.1 mm.
    const double callRoom = kOwnerRightMm - kOwnerMinRoomMm - kOwnerGapMm - call.posMm.x();
    double callWidth = measureText(call).width;
    if (callWidth > callRoom) {
        call.widthMm = callRoom;
        callWidth = callRoom;
    }
    const double ownerLeft = call.posMm.x() + callWidth + kOwnerGapMm;
    TextItem& owner = text(label, {ownerLeft, 19.6}, t.owner, 7, false, kOwnerRightMm - ownerLeft);
    // Right-aligned, so the owner's name ends at 63.5 mm whatever its length.
    owner.align = Qt::AlignRight;
}

LabelRun printRibbonLabels(Tdmod& dm, LabelSheet& sheet)
{
    dbf::TTzDbf& rows = dm.Ribbons;
    if (!rows.Active())
        dm.openRibbons();
    // sheet.run calls the lambda once per label and stops when it returns false; first sends the
    // first call to the table's first row and every later call to the next row.
    bool first = true;
    return sheet.run([&](Page& label) {
        for (;;) {
            first ? rows.First() : rows.Next();
            first = false;
            // The end of the table, or no current record (number 0), ends the labels.
            if (rows.Eof() || rows.RecNo() == 0)
                return false;
            // Rows marked deleted are passed over without a label.
            if (rows.Peek(0, rows.RecNo()) != "*")
                break;
        }
        // The stored date is turned back into display text; the other fields go in as stored,
        // trimmed.
        layRibbonLabel(label, {dateText(dateFromField(QString::fromStdString(rows.AsDate("showdate")))),
                               field(rows, "clubname"), field(rows, "fullclass"), field(rows, "reg"), field(rows, "judge"),
                               field(rows, "score"), field(rows, "place"), field(rows, "callname"),
                               field(rows, "ownernam")});
        return true;
    });
}

QString writeRibbonLabelsPdf(Tdmod& dm, int day, const QString& classKey, bool twoPerPlacement, int startButton,
                             const QString& pdfPath)
{
    try {
        // The results table is opened for the current show only when it is closed, then filtered
        // to the class; a DbfError from either step is returned as its text.
        if (!dm.Results.Active())
            dm.openResults(showNumberText(dm.currentShowNumber));
        scoring::showClass(dm.Results, day, classKey);
        if (dm.Results.Eof())
            return kNoClassLoaded;
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    // The lambda builds the ribbon rows afresh and lays them out; the page model it returns is
    // what writeLaidOutPdf writes.
    return writeLaidOutPdf(
        [&] {
            dm.openRibbons();
            buildRibbonRows(dm, twoPerPlacement, dm.settings().clubName().trimmed());
            LabelSheet sheet(LabelStockId::Avery5160);
            sheet.setStartButton(startButton);
            return printRibbonLabels(dm, sheet).model;
        },
        pdfPath, kRibbonLabelsTitle);
}

// --- The window ----------------------------------------------------------------------------------

TRibbonForm::TRibbonForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); }), club_(dm.settings().clubName().trimmed())
{
    setObjectName(QStringLiteral("TRibbonForm"));
    setWindowTitle(kRibbonLabelsTitle);
    setModal(true);

    // Index 0 is the choice view and index 1 the sheet view; BeginClick and showingSheet rely on
    // this order.
    views_ = new QStackedWidget(this);
    views_->addWidget(makeChoiceView());
    views_->addWidget(makeSheetView());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(views_);
    resize(560, 470);
    // The keeper is given objectName(), so the name set above must come first.
    new WindowPositionKeeper(this, dm_.settings(), objectName());
}

QWidget* TRibbonForm::makeChoiceView()
{
    auto* view = new QWidget(this);
    auto* intro = boldLabel(QStringLiteral("This will print Ribbon labels for your show. Labels will be printed in Placement "
                                           "order followed by other Q's."),
                            view);
    intro->setWordWrap(true);

    auto* sample = new QHBoxLayout;
    sample->addWidget(sampleLabel(view));
    auto* stock = new QLabel(QStringLiteral("Avery Labels #  5160 or similiar (30 Labels Per Page)"), view);
    stock->setWordWrap(true);
    sample->addWidget(stock, 1);

    auto* two = new QLabel(
        QStringLiteral("Print Two Labels if you want to put a label on both the Placement Ribbon and the Qualifying Ribbon"),
        view);
    two->setWordWrap(true);

    auto* group = new QGroupBox(QStringLiteral("How Many Placement Labels?  "), view);
    one_ = new QRadioButton(QStringLiteral("Print only One label for each Placement"), group);
    two_ = new QRadioButton(QStringLiteral("Print Two labels per Placement"), group);
    one_->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(one_);
    choices->addWidget(two_);

    begin_ = new QPushButton(QStringLiteral("&Begin"), view);
    close_ = new QPushButton(QStringLiteral("&Close"), view);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {begin_, close_}) {
        // With autoDefault off, Enter does not press whichever button has focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(view);
    layout->addWidget(intro);
    layout->addLayout(sample);
    layout->addWidget(two);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(begin_, &QPushButton::clicked, this, &TRibbonForm::BeginClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    return view;
}

QWidget* TRibbonForm::makeSheetView()
{
    TLabelSheetView::Shape shape;
    // Each button gives its caption, the member that receives it and its handler; Cancel closes
    // the dialog.
    shape.buttons = {{QStringLiteral("Print "), &print_, [this] { PrintClick(); }},
                     {QStringLiteral("Pre&view"), &preview_, [this] { PreviewClick(); }},
                     {QStringLiteral("Cancel "), &cancel_, [this] { close(); }}};
    sheet_ = new TLabelSheetView(shape, this);
    return sheet_;
}

bool TRibbonForm::showingSheet() const
{
    return views_->currentIndex() == 1;
}

void TRibbonForm::BeginClick()
{
    // The sheet view is shown before the rows are built, so after a DbfError it is still shown,
    // with a count of 0.
    views_->setCurrentIndex(1);
    try {
        rows_ = buildRibbonRows(dm_, two_->isChecked(), club_);
    } catch (const dbf::DbfError& e) {
        rows_ = 0;
        prompter_.error(QString::fromStdString(e.what()));
    }
    sheet_->showCounts(QStringLiteral("Your Database contains %1  Records").arg(rows_), rows_);
    slotPicker()->setStartButton(1);
    print_->setFocus();
}

void TRibbonForm::PrintClick()
{
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    // A declined print prompt leaves the dialog open and prints nothing.
    if (!prompter_.print(request))
        return;
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(slotPicker()->startButton());
    LabelRun run;
    // Each print reads the ribbons table from its first row again, so Print after Preview prints
    // the same labels.
    try {
        run = printRibbonLabels(dm_, sheet);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    // With nothing to print, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    // Also reached when nothing was placed; the dialog closes after the message.
    prompter_.information(run.endText());
    close();
}

void TRibbonForm::PreviewClick()
{
    LabelSheet sheet(LabelStockId::Avery5160);
    sheet.setStartButton(slotPicker()->startButton());
    PageModel model;
    try {
        // As with Print, the layout starts at the chosen slot and the table's first row.
        model = printRibbonLabels(dm_, sheet).model;
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    TPreviewForm preview(std::move(model), prompter_, dm_.settings(), windowTitle(), this);
    // The preview prints through the same sink as the Print button, so a replaced sink covers
    // both.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
