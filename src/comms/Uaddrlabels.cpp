/*
 * Builds address labels from three sources (the open show's entries, the mailing list, and the
 * secretary's settings) and lays each record onto a label page at positions in 1/96-inch pixels. A
 * LabelSheet then turns them into a LabelRun that is printed, previewed or written as PDF. Record
 * gathering walks a dbf table in NAME tag order and puts its order and record back afterwards. The
 * free functions serve both the PDF writers and the windows: TAddressLabelsForm holds the gathered
 * records and calls the concrete window's layOut on Print or Preview. TReturnAddrForm1 keeps size,
 * count and start row and column, updated as boxes are left and read again before each print or
 * preview.
 */
#include "comms/Uaddrlabels.h"

#include "comms/Umailrules.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "paperwork/labels/Ulabelsheetview.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Ukeyprefs.h"
#include "ui/Uwinpos.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Label designs are measured in pixels of 1/96 inch from the label's top-left corner.
constexpr double kMmPerPixel = 25.4 / 96.0;

// Converts a point in pixels to millimetres. For example, (96, 48) becomes (25.4, 12.7).
QPointF pixels(double x, double y)
{
    return {x * kMmPerPixel, y * kMmPerPixel};
}

// Blank text adds no item at all. The width limit is converted too: 220 px gives about 58.2 mm.
void addLine(Page& label, double x, double y, double widthPx, const QString& text, double pointSize)
{
    if (text.isEmpty())
        return;
    label.addText(pixels(x, y), text, QStringLiteral("Arial"), pointSize).widthMm = widthPx * kMmPerPixel;
}

// Only trailing whitespace goes; leading blanks stay, so "  Ann  " becomes "  Ann".
QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Empty only when all three parts are blank. Otherwise each part is trimmed and the end
// right-trimmed, so city "Troy" with blank state and zip gives "Troy,".
QString cityLine(const QString& city, const QString& state, const QString& zip, const QString& gap)
{
    if (city.trimmed().isEmpty() && state.trimmed().isEmpty() && zip.trimmed().isEmpty())
        return {};
    return rightTrimmed(city.trimmed() + QStringLiteral(", ") + state.trimmed() + gap + zip.trimmed());
}

// The field number is looked up by name on each call.
QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo));
}

// An address label from a record of a table with the owners' address fields.
AddressLabel addressOf(const dbf::TTzDbf& t, int recNo, const QString& name)
{
    AddressLabel label;
    label.name = name;
    if (recNo <= 0)
        return label;
    label.address = peek(t, "address", recNo).trimmed();
    label.cityLine = cityLine(peek(t, "city", recNo), peek(t, "state", recNo), peek(t, "zip", recNo),
                              QStringLiteral("   "));
    label.country = addressCountry(peek(t, "country", recNo));
    return label;
}

// Walks a table in the order of a tag and puts back its order and record afterwards.
template <typename Visit>
void walkInOrder(dbf::TTzDbf& table, const std::string& tag, Visit visit)
{
    // The current tag and record are saved so the caller's view of the table is unchanged after
    // the walk.
    const std::string savedTag = table.CurrentTag();
    const int savedRec = table.RecNo();
    table.SetOrderToTag(tag);
    // The walk ends at end of file or when the table reports record 0. The visitor gets each
    // record number in tag order.
    for (table.First(); !table.Eof() && table.RecNo() != 0; table.Next())
        visit(table.RecNo());
    table.SetOrderToTag(savedTag);
    // When no record was current, or it can no longer be reached, the table is left on its first
    // record instead.
    if (savedRec < 1 || !table.Go(savedRec))
        table.First();
}

// The sheet pulls labels through the callback: each call lays the next record, and returning false
// after the last one ends the run.
LabelRun printRecords(const std::vector<AddressLabel>& records, int startButton, LabelSheet& sheet,
                      void (*lay)(Page&, const AddressLabel&))
{
    std::size_t next = 0;
    sheet.setStartButton(startButton);
    return sheet.run([&](Page& label) {
        if (next >= records.size())
            return false;
        lay(label, records[next++]);
        return true;
    });
}

// A run that placed nothing writes no file and returns kNoLabelsText. An empty return means the
// PDF was written.
QString writeRun(const LabelRun& run, const QString& pdfPath, const QString& title)
{
    if (run.placed.empty())
        return kNoLabelsText;
    if (!writePdf(run.model, pdfPath, title))
        return pdfPath + QStringLiteral(": cannot be written");
    return {};
}

}  // namespace

// --- Entry address labels --------------------------------------------------------------------------

std::vector<AddressLabel> entryAddressLabels(Tdmod& dm)
{
    std::vector<AddressLabel> labels;
    dbf::TTzDbf& entries = dm.TzDbf1;
    // A closed entries table gives an empty list without opening the owners.
    if (!entries.Active())
        return labels;
    // The owners table must be open before FindRecNo and Peek are used on it below.
    dm.openOwners();
    const dbf::TTzDbf& owners = dm.Owners;
    QString lastName;
    bool any = false;
    walkInOrder(entries, "NAME", [&](int rec) {
        // An entry whose field 0 holds "*" is marked deleted and gets no label.
        if (entries.Peek(0, rec) == "*")
            return;
        const QString name = peek(entries, "first", rec).trimmed() + QLatin1Char(' ') + peek(entries, "last", rec).trimmed();
        // Only an entry with the same name as the one just labelled is skipped. The same name
        // further apart in the order gets a second label.
        if (any && name == lastName)
            return;
        const std::string id = entries.Peek(entries.FieldNo("owner_id"), rec);
        // A blank owner_id skips the lookup and passes 0, so the label carries the name alone.
        const int ownerRec = QString::fromStdString(id).trimmed().isEmpty() ? 0 : owners.FindRecNo("OWNERID", id);
        labels.push_back(addressOf(owners, ownerRec, name));
        lastName = name;
        any = true;
    });
    return labels;
}

// Name, address and city line sit at x 15, 220 px wide, on rows 18, 35 and 51. The country is
// indented to x 33 and narrowed to 143 px.
void layEntryAddressLabel(Page& label, const AddressLabel& record)
{
    addLine(label, 15, 18, 220, record.name, 9);
    addLine(label, 15, 35, 220, record.address, 9);
    addLine(label, 15, 51, 220, record.cityLine, 9);
    addLine(label, 33, 69, 143, record.country, 9);
}

LabelRun printEntryAddressLabels(const std::vector<AddressLabel>& records, int startButton, LabelSheet& sheet)
{
    return printRecords(records, startButton, sheet, &layEntryAddressLabel);
}

QString uniqueRecordsText(int records)
{
    return QStringLiteral("Your Database contains  %1  unique Records").arg(records);
}

// A DbfError from opening the tables comes back as its text, and no file is written.
QString writeEntryAddressLabelsPdf(Tdmod& dm, int startButton, const QString& pdfPath)
{
    LabelRun run;
    try {
        LabelSheet sheet(LabelStockId::Avery5160);
        run = printEntryAddressLabels(entryAddressLabels(dm), startButton, sheet);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return writeRun(run, pdfPath, kEntryLabelsCaption);
}

// --- Mailing labels ----------------------------------------------------------------------------------

std::vector<AddressLabel> mailingLabels(dbf::TTzDbf& mail, MailingLabelMode mode)
{
    std::vector<AddressLabel> labels;
    if (!mail.Active())
        return labels;
    // In snail-mail mode, mailingRecordActive also passes the flag, which drops records with an
    // e-mail address.
    const bool snail = mode == MailingLabelMode::SnailMailOnly;
    walkInOrder(mail, "NAME", [&](int rec) {
        if (!mailingRecordActive(mail, rec, snail))
            return;
        labels.push_back(addressOf(mail, rec, peek(mail, "first", rec).trimmed() + QLatin1Char(' ')
                                                  + peek(mail, "last", rec).trimmed()));
    });
    return labels;
}

void layMailingLabel(Page& label, const AddressLabel& record)
{
    addLine(label, 15, 16, 220, record.name, 9);
    addLine(label, 15, 33, 220, record.address, 9);
    addLine(label, 15, 50, 220, record.cityLine, 9);
    // The country is narrower here than on entry labels (65 px) and one point smaller.
    addLine(label, 27, 66, 65, record.country, 8);
}

LabelRun printMailingLabels(const std::vector<AddressLabel>& records, int startButton, LabelSheet& sheet)
{
    // Centring is set on the sheet before the run so that it applies to the whole block.
    sheet.setCentred(true);
    return printRecords(records, startButton, sheet, &layMailingLabel);
}

QString mailingRecordsText(int records)
{
    return QStringLiteral("You have  %1  records to print").arg(records);
}

QString writeMailingLabelsPdf(Tdmod& dm, MailingLabelMode mode, int startButton, const QString& pdfPath)
{
    LabelRun run;
    try {
        dm.openMail();
        LabelSheet sheet(LabelStockId::Avery5160);
        run = printMailingLabels(mailingLabels(dm.Mail, mode), startButton, sheet);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return writeRun(run, pdfPath, kMailingLabelsCaption);
}

// --- Return address labels ---------------------------------------------------------------------------

ReturnLabelSize returnLabelSize(LabelStockId stock)
{
    // Any stock other than Avery5160 gets the 80-per-page size: 20 rows by 4 columns. Avery5160
    // gives 30, that is 10 by 3.
    if (stock == LabelStockId::Avery5160)
        return {LabelStockId::Avery5160, 30, 10, 3};
    return {LabelStockId::Avery5267, 80, 20, 4};
}

ReturnAddress returnAddress(const GenDefs& settings)
{
    // Unlike cityLine(), the ", " and the four blanks are always kept, so blank city, state and
    // zip still give ", ". Name and address are taken untrimmed.
    const GenDefs::Secretary s = settings.secretary();
    return {s.name, s.address,
            rightTrimmed(s.city) + QStringLiteral(", ") + rightTrimmed(s.state) + QStringLiteral("    ")
                + rightTrimmed(s.zip)};
}

void layReturnLabel(Page& label, const ReturnAddress& address, LabelStockId stock)
{
    // On the small stock the text starts at x 18, rows 4, 17 and 29, in 8 point. On Avery5160 it
    // starts at x 30, rows 20, 40 and 60, in 10 point. A blank line leaves its row empty rather
    // than moving the next one up.
    const bool small = stock != LabelStockId::Avery5160;
    const double x = small ? 18 : 30;
    const double ys[] = {small ? 4.0 : 20.0, small ? 17.0 : 40.0, small ? 29.0 : 60.0};
    const QString lines[] = {address.name, address.address, address.cityLine};
    for (int i = 0; i < 3; ++i) {
        if (!lines[i].trimmed().isEmpty())
            label.addText(pixels(x, ys[i]), lines[i], QStringLiteral("Arial"), small ? 8 : 10);
    }
}

LabelRun printReturnLabels(const ReturnAddress& address, LabelStockId stock, int count, int row, int column,
                           LabelSheet& sheet)
{
    sheet.setStart(row, column);
    sheet.setCopies(1);
    // Counts down once per label. A count of 0 or less ends the run before any label is placed.
    int left = count;
    return sheet.run([&](Page& label) {
        if (left <= 0)
            return false;
        --left;
        layReturnLabel(label, address, stock);
        return true;
    });
}

// " 12 " reads 12, while "12a" and "" read 0.
int labelBoxNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Only the upper limit is checked: with 20 rows, 21 gives kMaxRowsExceeded and 20 gives an empty
// text.
QString startRowProblem(int row, const ReturnLabelSize& size)
{
    return row > size.maxRows ? kMaxRowsExceeded : QString();
}

QString startColumnProblem(int column, const ReturnLabelSize& size)
{
    return column > size.maxColumns ? kMaxColumnsExceeded : QString();
}

// The secretary's address is read from the settings on each call.
QString writeReturnLabelsPdf(Tdmod& dm, LabelStockId stock, int count, int row, int column, const QString& pdfPath)
{
    LabelSheet sheet(stock);
    return writeRun(printReturnLabels(returnAddress(dm.settings()), stock, count, row, column, sheet), pdfPath,
                    kReturnLabelsCaption);
}

// --- The address-label windows -------------------------------------------------------------------------

TAddressLabelsForm::TAddressLabelsForm(Tdmod& dm, Prompter& prompter, const QString& caption, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    // The default sink prints through printModel and the default runner calls exec. setPrintSink
    // and setModalRunner replace them, so Print and Preview can run without a printer or a modal
    // loop.
    setWindowTitle(caption);
    setModal(true);
    TLabelSheetView::Shape shape;
    shape.pickerCaption = QStringLiteral("Select the Label to start printing with");
    shape.buttons = {{QStringLiteral("Print "), &print_, [this] { PrintClick(); }},
                     {QStringLiteral("Pre&view"), &preview_, [this] { PreviewClick(); }},
                     {QStringLiteral("Cancel "), &cancel_, [this] { close(); }}};
    sheet_ = new TLabelSheetView(shape, this);
    // Without its own margins the view lines up with the notes added above it.
    sheet_->layout()->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet_);
}

void TAddressLabelsForm::addNote(const QString& text)
{
    auto* note = boldLabel(text, this);
    note->setWordWrap(true);
    // Each note is inserted at the top, so a later note appears above earlier ones and all sit
    // above the sheet view.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, note);
}

TLabelSlotPicker* TAddressLabelsForm::slotPicker() const
{
    return sheet_->slotPicker();
}

// The count shown is the number of records given. The window is centred again because the added
// text changes its size.
void TAddressLabelsForm::showRecords(std::vector<AddressLabel> records, const QString& recordsText)
{
    records_ = std::move(records);
    sheet_->showCounts(recordsText, static_cast<int>(records_.size()));
    centreOnScreen(this);
}

void TAddressLabelsForm::PrintClick()
{
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    // A cancelled print dialog leaves the window open with nothing laid out.
    if (!prompter_.print(request))
        return;
    // A fresh sheet for each press, so the start slot picked at that moment is the one used.
    LabelSheet sheet(LabelStockId::Avery5160);
    const LabelRun run = layOut(sheet);
    // With nothing to print, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    // The end text is reported even for an empty run, and then the window closes.
    prompter_.information(run.endText());
    close();
}

void TAddressLabelsForm::PreviewClick()
{
    LabelSheet sheet(LabelStockId::Avery5160);
    // The preview is laid out from a fresh sheet and is given the same sink, so printing from it
    // goes the same way.
    TPreviewForm preview(layOut(sheet).model, prompter_, dm_.settings(), windowTitle(), this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

TMainLabelsForm::TMainLabelsForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TAddressLabelsForm(dm, prompter, kEntryLabelsCaption, parent)
{
    setObjectName(QStringLiteral("TMainLabelsForm"));
    addNote(QStringLiteral("This will print one label for each unique Owner in alphabetical order by Last name"));
    // The records are gathered in the constructor, so a DbfError from the tables escapes from
    // here.
    std::vector<AddressLabel> records = entryAddressLabels(dm_);
    const int n = static_cast<int>(records.size());
    showRecords(std::move(records), uniqueRecordsText(n));
}

LabelRun TMainLabelsForm::layOut(LabelSheet& sheet) const
{
    return printEntryAddressLabels(records(), slotPicker()->startButton(), sheet);
}

TMailLabForm::TMailLabForm(Tdmod& dm, Prompter& prompter, MailingLabelMode mode, QWidget* parent)
    : TAddressLabelsForm(dm, prompter, kMailingLabelsCaption, parent), mode_(mode)
{
    setObjectName(QStringLiteral("TMailLabForm"));
    // The list is opened first because mailingLabels returns nothing for a closed table.
    dm_.openMail();
    std::vector<AddressLabel> records = mailingLabels(dm_.Mail, mode_);
    const int n = static_cast<int>(records.size());
    showRecords(std::move(records), mailingRecordsText(n));
}

LabelRun TMailLabForm::layOut(LabelSheet& sheet) const
{
    return printMailingLabels(records(), slotPicker()->startButton(), sheet);
}

// --- Return address labels window ----------------------------------------------------------------------

TReturnAddrForm1::TReturnAddrForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TReturnAddrForm1"));
    setWindowTitle(kReturnLabelsCaption);
    setModal(true);
    // The settings are read once; the address stays fixed for the life of the window.
    const GenDefs settings = dm_.settings();
    address_ = returnAddress(settings);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(QStringLiteral("This will print Return Address Labels with the Secretary's info"), this));
    layout->addWidget(new QLabel(QStringLiteral("The same information will be printed for both sizes."), this));
    auto* sample = new QFrame(this);
    sample->setFrameShape(QFrame::Box);
    auto* sampleLines = new QVBoxLayout(sample);
    sampleLines->setSpacing(0);
    for (const QString& line : {address_.name, address_.address, address_.cityLine}) {
        auto* shown = new QLabel(line, sample);
        // Plain text, so the secretary's details are shown as typed even if they contain markup.
        shown->setTextFormat(Qt::PlainText);
        sampleLines->addWidget(shown);
        sample_ << shown;
    }
    layout->addWidget(sample, 0, Qt::AlignLeft);
    auto* correct = new QLabel(QStringLiteral("If any of this info is not correct, close this and go to TASKS/General "
                                              "Defaults and make the corrections."),
                               this);
    correct->setWordWrap(true);
    layout->addWidget(correct);

    auto* sizes = new QGroupBox(QStringLiteral("Select Your Label Size   "), this);
    auto* sizeLines = new QVBoxLayout(sizes);
    small_ = new QRadioButton(QStringLiteral("Return Address Labels ( 80 Labels Per page)"), sizes);
    large_ = new QRadioButton(QStringLiteral("Address Labels ( 30 Labels Per page)"), sizes);
    sizeLines->addWidget(small_);
    sizeLines->addWidget(large_);
    layout->addWidget(sizes);
    stock_ = boldLabel(QString(), this);
    layout->addWidget(stock_);

    auto* boxes = new QGridLayout;
    count_ = new QLineEdit(this);
    row_ = new QLineEdit(this);
    column_ = new QLineEdit(this);
    maxRows_ = new QLabel(this);
    maxColumns_ = new QLabel(this);
    boxes->addWidget(new QLabel(QStringLiteral("How many Labels?"), this), 0, 0);
    boxes->addWidget(count_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Specify the Row to Start"), this), 1, 0);
    boxes->addWidget(row_, 1, 1);
    boxes->addWidget(maxRows_, 1, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Specify the Column to Start"), this), 2, 0);
    boxes->addWidget(column_, 2, 1);
    boxes->addWidget(maxColumns_, 2, 2);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("Print"), this);
    preview_ = new QPushButton(QStringLiteral("Pre&view"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    for (QPushButton* b : {print_, preview_, close_}) {
        // With no auto-default button, Enter in a box does not press Print.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // toggled fires both for the button turned off and the one turned on; only the one turned on
    // picks the size.
    connect(small_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SizeClick(LabelStockId::Avery5267);
    });
    connect(large_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SizeClick(LabelStockId::Avery5160);
    });
    connect(count_, &QLineEdit::editingFinished, this, &TReturnAddrForm1::CountExit);
    connect(row_, &QLineEdit::editingFinished, this, &TReturnAddrForm1::RowExit);
    connect(column_, &QLineEdit::editingFinished, this, &TReturnAddrForm1::ColumnExit);
    connect(print_, &QPushButton::clicked, this, &TReturnAddrForm1::PrintClick);
    connect(preview_, &QPushButton::clicked, this, &TReturnAddrForm1::PreviewClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    KeyboardSettings keys;
    keys.enterAsTab = settings.enterAsTab(defaults::kKeyboardOwnerEdit);
    new KeyboardPrefs(this, keys);

    // Checking this fires the toggled connection above, which fills the boxes through SizeClick.
    // It must come after the connections.
    small_->setChecked(true);
    centreOnScreen(this);
}

void TReturnAddrForm1::SizeClick(LabelStockId stock)
{
    // A size change resets the count to a full sheet and the start to row 1, column 1. The large
    // size shows 30, "Max Rows = 10" and "Max Clumns = 3".
    size_ = returnLabelSize(stock);
    labelsWanted_ = size_.count;
    startRow_ = 1;
    startColumn_ = 1;
    count_->setText(QString::number(labelsWanted_));
    row_->setText(QStringLiteral("1"));
    column_->setText(QStringLiteral("1"));
    stock_->setText(labelStock(stock).caption());
    maxRows_->setText(QStringLiteral("Max Rows = ") + QString::number(size_.maxRows));
    maxColumns_->setText(QStringLiteral("Max Clumns = ") + QString::number(size_.maxColumns));
}

QString TReturnAddrForm1::maxRowsText() const
{
    return maxRows_->text();
}

QString TReturnAddrForm1::maxColumnsText() const
{
    return maxColumns_->text();
}

QString TReturnAddrForm1::stockText() const
{
    return stock_->text();
}

QStringList TReturnAddrForm1::sampleLines() const
{
    QStringList lines;
    for (const QLabel* l : sample_)
        lines << l->text();
    return lines;
}

void TReturnAddrForm1::CountExit()
{
    // No range check: 0 or unreadable text gives a run with no labels.
    labelsWanted_ = labelBoxNumber(count_->text());
}

void TReturnAddrForm1::RowExit()
{
    // The message box takes the focus, which would leave the box a second time.
    if (checking_)
        return;
    // The typed value is kept even when it is out of range.
    startRow_ = labelBoxNumber(row_->text());
    if (const QString problem = startRowProblem(startRow_, size_); !problem.isEmpty()) {
        checking_ = true;
        prompter_.information(problem);
        checking_ = false;
        // Focus goes back to the box, with its text selected for retyping.
        row_->setFocus();
        row_->selectAll();
    }
}

void TReturnAddrForm1::ColumnExit()
{
    if (checking_)
        return;
    startColumn_ = labelBoxNumber(column_->text());
    if (const QString problem = startColumnProblem(startColumn_, size_); !problem.isEmpty()) {
        checking_ = true;
        prompter_.information(problem);
        checking_ = false;
        column_->setFocus();
        column_->selectAll();
        return;
    }
    // Only a valid column moves the focus on to Print; the row box does not.
    print_->setFocus();
}

LabelRun TReturnAddrForm1::layOut() const
{
    // The sheet is made for the chosen stock on each call.
    LabelSheet sheet(size_.stock);
    return printReturnLabels(address_, size_.stock, labelsWanted_, startRow_, startColumn_, sheet);
}

void TReturnAddrForm1::PrintClick()
{
    // A box still being typed in counts as left.
    CountExit();
    // Row and column are read again here without the limit check; printReturnLabels takes a start
    // beyond the sheet as 1.
    startRow_ = labelBoxNumber(row_->text());
    startColumn_ = labelBoxNumber(column_->text());
    const LabelRun run = layOut();
    PrintRequest request;
    request.title = windowTitle();
    // An empty run skips the sink. Unlike the address windows, no print dialog is shown and the
    // window stays open afterwards.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    prompter_.information(run.endText());
}

void TReturnAddrForm1::PreviewClick()
{
    CountExit();
    startRow_ = labelBoxNumber(row_->text());
    startColumn_ = labelBoxNumber(column_->text());
    TPreviewForm preview(layOut().model, prompter_, dm_.settings(), windowTitle(), this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
