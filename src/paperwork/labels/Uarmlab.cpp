/*
 * Dialog for printing team number labels, with two pages in a QStackedWidget. The options page
 * gathers order, fields, count and stock. Begin builds records_ from the entries and moves to the
 * slots page. Print and Preview lay records_ out again with the options read at that moment, which
 * brings in the start slot chosen on the slots page. printSink_ and runModal_ are function
 * objects, set in the constructor to printModel and exec, through which printing and the preview
 * window are run.
 */
#include "paperwork/labels/Uarmlab.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// Items of the count box before the one-day items.
constexpr int kFirstDayItem = 2;

int showDays(Tdmod& dm)
{
    dbf::TTzDbf& dates = dm.ShowDates;
    // With the table closed, or no record for the current show, the count box still offers Day #
    // 1.
    if (!dates.Active())
        return 1;
    const int rec = showDatesRecord(dates, dm.currentShowNumber);
    if (rec <= 0)
        return 1;
    const int days = QString::fromStdString(dates.Peek(dates.FieldNo("num_days"), rec)).trimmed().toInt();
    // A blank or zero num_days gives 1, and a value above codes::kMaxDays is cut to kMaxDays.
    return std::clamp(days, 1, codes::kMaxDays);
}

QComboBox* yesNoBox(bool yes, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({kYes, kNo});
    // Item 0 is Yes, which options() relies on when it compares currentText with kYes.
    box->setCurrentIndex(yes ? 0 : 1);
    return box;
}

// What a label will look like, with the places of its fields named.
QFrame* sampleLabel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    // The fixed size only gives the sample the look of a label. It is not used when printing.
    frame->setFixedSize(252, 96);  // the 5160 label's shape
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Call Name"), frame), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Reg #"), frame), 0, 1, Qt::AlignRight | Qt::AlignTop);
    auto* team = new QLabel(QStringLiteral("TEAM #"), frame);
    QFont big = team->font();
    big.setBold(true);
    big.setPointSize(20);
    team->setFont(big);
    grid->addWidget(team, 1, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Owner's Name"), frame), 2, 0, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    return frame;
}

}  // namespace

TArmbandLabForm::TArmbandLabForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TArmbandLabForm"));
    setWindowTitle(labelDocumentTitle(LabelKind::TeamNumbers));
    setModal(true);

    views_ = new QStackedWidget(this);
    // The order of adding fixes the indexes: 0 is the options page and 1 the slots page, which
    // showingSlots and BeginClick depend on.
    views_->addWidget(makeOptionsView());
    views_->addWidget(makeSlotsView());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(views_);

    // begin_ and cancel_ are created inside makeOptionsView, so these connections must come after
    // it.
    connect(begin_, &QPushButton::clicked, this, &TArmbandLabForm::BeginClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    centreOnScreen(this);
}

QWidget* TArmbandLabForm::makeOptionsView()
{
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(boldLabel(QStringLiteral("This will print Team # labels for all entries in your show."), view));

    auto* form = new QFormLayout;
    order_ = new QComboBox(view);
    order_->addItems({QStringLiteral("Alphabetical by Owner's Last Name"), QStringLiteral("Numerical Order")});
    form->addRow(QStringLiteral("Select the Sort Order  "), order_);
    layout->addLayout(form);

    auto* include = new QGroupBox(QStringLiteral("Data to Include on the Label other than the Team Number:"), view);
    auto* includeForm = new QFormLayout(include);
    callName_ = yesNoBox(false, include);
    reg_ = yesNoBox(true, include);
    owner_ = yesNoBox(true, include);
    includeForm->addRow(QStringLiteral("Call Name   "), callName_);
    includeForm->addRow(QStringLiteral("KSRV #   "), reg_);
    includeForm->addRow(QStringLiteral("Owner Name   "), owner_);
    auto* sampleRow = new QHBoxLayout;
    sampleRow->addWidget(include);
    sampleRow->addWidget(sampleLabel(view));
    layout->addLayout(sampleRow);

    auto* more = new QFormLayout;
    count_ = new QComboBox(view);
    count_->addItems({QStringLiteral("One per record (All Classes)"), QStringLiteral("A label for Each Day entered")});
    // The day items follow the two fixed items, so day n is at index n + 1, matching
    // kFirstDayItem.
    for (int day = 1, days = showDays(dm_); day <= days; ++day)
        count_->addItem(QStringLiteral("Day # %1 entries only").arg(day));
    more->addRow(QStringLiteral("Number of labels to print  "), count_);
    size_ = new QComboBox(view);
    size_->addItems({QStringLiteral("Address Labels ( 30 Labels Per page  -  Avery  5160 or equivalent)"),
                     QStringLiteral("Shipping labels ( 10 Labels Per page  -  Avery 5163 or equivalent)")});
    more->addRow(QStringLiteral("Select Your Label Size   "), size_);
    layout->addLayout(more);
    layout->addWidget(new QLabel(QStringLiteral("The same information will be printed for both sizes."), view));
    auto* note = new QLabel(QStringLiteral("(Begin) will obtain  a count of the number of labels needed.  You will then be "
                                           "able to specify the exact label position to start printing - permits using "
                                           "the same sheet more than once if needed to conserve labels."),
                            view);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    begin_ = new QPushButton(QStringLiteral("&Begin"), view);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), view);
    begin_->setDefault(true);
    cancel_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(begin_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    return view;
}

QWidget* TArmbandLabForm::makeSlotsView()
{
    TLabelSheetView::Shape shape;
    shape.buttons = {{QStringLiteral("Print "), &print_, [this] { PrintClick(); }},
                     {QStringLiteral("Pre&view"), &preview_, [this] { PreviewClick(); }},
                     {QStringLiteral("Cancel "), &slotsCancel_, [this] { close(); }}};
    shape.sheets = TLabelSheetView::SheetsLine::Count;
    shape.insertLine = false;
    sheet_ = new TLabelSheetView(shape, this);
    return sheet_;
}

LabelOptions TArmbandLabForm::options() const
{
    LabelOptions o;
    // Index 1 of each box picks the second choice. Any other index falls back to 5160 stock or
    // owner order.
    o.stock = size_->currentIndex() == 1 ? LabelStockId::Avery5163 : LabelStockId::Avery5160;
    o.order = order_->currentIndex() == 1 ? TeamLabelOrder::Numerical : TeamLabelOrder::ByOwner;
    o.callName = callName_->currentText() == kYes;
    o.regNumber = reg_->currentText() == kYes;
    o.ownerName = owner_->currentText() == kYes;
    const int count = count_->currentIndex();
    // Index 0 means one per entry, 1 means each day entered, and 2 or more means a single day.
    o.count = count <= 0 ? TeamLabelCount::OnePerEntry
              : count == 1 ? TeamLabelCount::EachDayEntered
                           : TeamLabelCount::OneDay;
    // Index 4 gives day 4 − 2 + 1 = 3. For indexes 0 and 1 the max keeps the day at 1, where it is
    // not used.
    o.day = std::max(1, count - kFirstDayItem + 1);
    o.startButton = slotPicker()->startButton();
    return o;
}

bool TArmbandLabForm::showingSlots() const
{
    return views_->currentIndex() == 1;
}

void TArmbandLabForm::BeginClick()
{
    const LabelOptions chosen = options();
    try {
        // A closed entries table gives no records instead of an error. A DbfError is reported and
        // the dialog stays on the options page.
        records_ = dm_.TzDbf1.Active() ? buildTeamLabels(dm_, chosen) : std::vector<TeamLabelRecord>{};
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    sheet_->setStock(labelStockFor(LabelKind::TeamNumbers, chosen));
    const int records = static_cast<int>(records_.size());
    sheet_->showCounts(labelRecordsText(records), records);
    // Only after the counts are shown does the view change, with Print taking the focus.
    views_->setCurrentIndex(1);
    print_->setFocus();
}

LabelRun TArmbandLabForm::layOut(const LabelOptions& chosen) const
{
    LabelSheet sheet(labelStockFor(LabelKind::TeamNumbers, chosen));
    // records_ is the list built at Begin. Only the layout and sheet follow the options passed in.
    return printTeamLabels(records_, chosen, sheet);
}

void TArmbandLabForm::PrintClick()
{
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    // If the print request is turned down, the dialog stays open with records_ kept.
    if (!prompter_.print(request))
        return;
    const LabelRun run = layOut(options());
    // With nothing to print, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    // The end text is shown both after a real print and when nothing was placed. records_ is then
    // cleared before closing.
    prompter_.information(run.endText());
    records_.clear();
    close();
}

void TArmbandLabForm::PreviewClick()
{
    // The preview is given the same printSink_, so printing from it goes the same way as Print. It
    // is run through runModal_.
    TPreviewForm preview(layOut(options()).model, prompter_, dm_.settings(), windowTitle(), this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
