/*
 * Makes judge address labels on sheets of labels in two ways: through the TJudgLabels window,
 * where judges are ticked in a list and then printed or previewed, and through
 * writeJudgeLabelsPdf, which picks judges by number and writes the labels to a PDF. Both take the
 * same path: a set of record numbers, then judgeLabelRecords for the four address lines of each
 * judge, then printJudgeLabels to lay them on the sheet from a chosen starting label. In the
 * window each list line ends in "[record number]" at a fixed column, and tickedRecords reads the
 * numbers back from the ticked lines. The window moves the judges table to change order and to
 * walk it, and its destructor puts back the order and record it found.
 */
#include "masters/Ujudglabels.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The field untrimmed; callers trim where they need to.
QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name));
}

bool sameTag(const std::string& tag, const char* name)
{
    return QString::fromStdString(tag).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The room before "[" + record number: the number starts at kJudgeLabelNumberColumn.
constexpr int kLineRoom = kJudgeLabelNumberColumn - 2;

// Cuts or pads to exactly width characters: fitted("AB", 4) gives "AB  " and fitted("ABCDE", 4)
// gives "ABCD".
QString fitted(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

}  // namespace

// In each layout the widths add up to kLineRoom (20 + rest, 5 + 2 + rest, 50 + rest), so "[" lands
// in the same column whatever the order; the field the list is ordered by leads, and Last Name or
// any other tag takes the last layout.
QString judgeLabelLine(const dbf::TTzDbf& judges, const std::string& tag)
{
    const QString name = field(judges, "last").trimmed() + QStringLiteral(", ") + field(judges, "first").trimmed();
    QString text;
    if (sameTag(tag, "STATE"))
        text = fitted(field(judges, "state"), 20) + fitted(name, kLineRoom - 20);
    else if (sameTag(tag, "JUDGNUM"))
        text = fitted(field(judges, "judgenum"), 5) + QStringLiteral("  ") + fitted(name, kLineRoom - 7);
    else
        text = fitted(name, 50) + fitted(field(judges, "state").trimmed(), kLineRoom - 50);
    // The record number is appended rather than the judge number, so a line leads back to its
    // record whatever order the list was built in.
    return text + QLatin1Char('[') + QString::number(judges.RecNo()) + QLatin1Char(']');
}

int judgeLabelRecordNumber(const QString& line)
{
    // The text after this point starts at the number; a line too short for that gives an empty
    // rest with no "]", and so 0.
    const QString rest = line.mid(kJudgeLabelNumberColumn - 1);
    const int end = rest.indexOf(QLatin1Char(']'));
    bool ok = false;
    // end > 0 needs at least one character before "]": "12]" gives end 2 and then 12, while "[]",
    // text that is not a number, or a number below 1 all give 0.
    const int number = end > 0 ? rest.left(end).toInt(&ok) : 0;
    return ok && number > 0 ? number : 0;
}

// Walks the whole table in its current order, so labels come out in the order the list showed;
// judges marked deleted are left out even when ticked. A 0 in ticked never matches, since the walk
// stops at record number 0.
std::vector<JudgeLabelRecord> judgeLabelRecords(dbf::TTzDbf& judges, const std::set<int>& ticked)
{
    std::vector<JudgeLabelRecord> records;
    if (!judges.Active())
        return records;
    const int recNo = judges.RecNo();
    for (judges.First(); !judges.Eof() && judges.RecNo() != 0; judges.Next()) {
        if (judges.Deleted() || !ticked.contains(judges.RecNo()))
            continue;
        const auto t = [&judges](const char* name) { return field(judges, name).trimmed(); };
        // Four lines for each judge: "first last", address, "city, state" then seven spaces and
        // zip, and country.
        records.push_back({t("first") + QLatin1Char(' ') + t("last"), t("address"),
                           t("city") + QStringLiteral(", ") + t("state") + QStringLiteral("       ") + t("zip"),
                           t("country")});
    }
    if (recNo > 0)
        judges.Go(recNo);
    return records;
}

void layJudgeLabel(Page& label, const JudgeLabelRecord& record)
{
    // Four lines of an address label, spaced to fill its height.
    const QString lines[] = {record.name, record.address, record.cityLine, record.country};
    // The lines sit at x 4 and y 3, 8, 13 and 18 in the page's units; an empty line is not drawn
    // but still takes its step, so the lines after it keep their places.
    double y = 3.0;
    for (const QString& line : lines) {
        if (!line.isEmpty())
            label.addText({4.0, y}, line, QStringLiteral("Arial"), 10);
        y += 5.0;
    }
}

LabelRun printJudgeLabels(const std::vector<JudgeLabelRecord>& records, int startButton, LabelSheet& sheet)
{
    // next is shared with the callback by reference: the sheet asks for one label at a time until
    // the callback returns false once the records are used up. The start button is set before the
    // run, so the first label goes where the caller chose.
    std::size_t next = 0;
    sheet.setStartButton(startButton);
    return sheet.run([&](Page& label) {
        if (next >= records.size())
            return false;
        layJudgeLabel(label, records[next++]);
        return true;
    });
}

// Returns an empty string on success, otherwise a message for the caller to show; the table is
// left in the order of tag. An empty judgeNumbers means every judge.
QString writeJudgeLabelsPdf(Tdmod& dm, const std::string& tag, const QStringList& judgeNumbers, int startButton,
                            const QString& pdfPath)
{
    LabelRun run;
    try {
        dm.openJudges();
        dbf::TTzDbf& judges = dm.Judges;
        judges.SetOrderToTag(tag);
        std::set<int> ticked;
        // unknown starts as every number asked for and loses each one that a judge is found with;
        // entries such as "0" or "x" never match, because toInt() > 0 is required, so they stay
        // and are reported. For example, ["3", "99"] with no judge 99 gives "no judge has the
        // number 99".
        QStringList unknown = judgeNumbers;
        for (judges.First(); !judges.Eof() && judges.RecNo() != 0; judges.Next()) {
            const QString number = field(judges, "judgenum").trimmed();
            const bool wanted = judgeNumbers.isEmpty()
                                || std::any_of(judgeNumbers.cbegin(), judgeNumbers.cend(), [&](const QString& n) {
                                       return n.toInt() > 0 && n.toInt() == number.toInt();
                                   });
            if (!wanted)
                continue;
            // Deleted judges are ticked here too, so their numbers count as found, but
            // judgeLabelRecords gives them no label.
            ticked.insert(judges.RecNo());
            unknown.removeIf([&](const QString& n) { return n.toInt() == number.toInt(); });
        }
        if (!unknown.isEmpty())
            return QStringLiteral("no judge has the number %1").arg(unknown.join(QStringLiteral(", ")));
        LabelSheet sheet(LabelStockId::Avery5160);
        run = printJudgeLabels(judgeLabelRecords(judges, ticked), startButton, sheet);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    // The PDF is written after the table work, even when no label was placed.
    if (!writePdf(run.model, pdfPath, kJudgeLabelsTitle))
        return pdfPath + QStringLiteral(": cannot be written");
    return {};
}

// --- The window ----------------------------------------------------------------------------------------

TJudgLabels::TJudgLabels(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TJudgLabels"));
    setWindowTitle(kJudgeLabelsTitle);
    setModal(true);
    // The tag and record in use when the window opens are kept for the destructor, because the
    // Index commands and fillList move the table.
    dm_.openJudges();
    savedTag_ = dm_.Judges.CurrentTag();
    savedRecNo_ = dm_.Judges.RecNo();

    auto* menus = new QMenuBar(this);
    // Each command is kept in commands_ so that command() can find it by caption.
    const auto addCommand = [this](QMenu* menu, const QString& caption, const std::function<void()>& handler) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        commands_.push_back(a);
        return a;
    };
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Exit"), [this] { close(); });
    // The list opens in whatever order the judges window had, Judge # included, but only these two
    // orders can be chosen here.
    QMenu* index = menus->addMenu(QStringLiteral("&Index"));
    addCommand(index, QStringLiteral("Last Name"), [this] { OrderClick("NAME"); });
    addCommand(index, QStringLiteral("State"), [this] { OrderClick("STATE"); });

    list_ = new QListWidget(this);
    // The lines are columns of characters; only a fixed-pitch font keeps them lined up.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    selected_ = boldLabel(QString(), this);
    selectAll_ = new QPushButton(QStringLiteral("Select All"), this);
    opposite_ = new QPushButton(QStringLiteral("Select Opposite"), this);
    print_ = new QPushButton(QStringLiteral("Print"), this);
    preview_ = new QPushButton(QStringLiteral("Pre&view"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel "), this);
    picker_ = new TLabelSlotPicker(LabelStockId::Avery5160, this);

    auto* left = new QVBoxLayout;
    left->addWidget(boldLabel(QStringLiteral("Select the Judges to have labels printed"), this));
    left->addWidget(list_, 1);
    auto* counts = new QHBoxLayout;
    counts->addWidget(selected_);
    counts->addStretch();
    counts->addWidget(selectAll_);
    counts->addWidget(opposite_);
    left->addLayout(counts);
    auto* right = new QVBoxLayout;
    right->addWidget(boldLabel(labelStock(LabelStockId::Avery5160).caption(), this));
    right->addWidget(new QLabel(QStringLiteral("Select Label to start printing with"), this));
    right->addWidget(picker_);
    right->addStretch();
    for (QPushButton* b : {print_, preview_, cancel_}) {
        // With auto-default off, Enter in the dialog does not press whichever of these buttons
        // last had the focus.
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(body);

    // itemChanged fires when a line is ticked by hand; the bulk changes below block it and count
    // once at the end.
    connect(list_, &QListWidget::itemChanged, this, [this] { countSelected(); });
    connect(selectAll_, &QPushButton::clicked, this, &TJudgLabels::SelectAllClick);
    connect(opposite_, &QPushButton::clicked, this, &TJudgLabels::SelectOppositeClick);
    connect(print_, &QPushButton::clicked, this, &TJudgLabels::PrintClick);
    connect(preview_, &QPushButton::clicked, this, &TJudgLabels::PreviewClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);

    fillList();
    resize(900, 560);
    centreOnScreen(this);
}

TJudgLabels::~TJudgLabels()
{
    // The judges window underneath shows the order and record it had.
    if (!dm_.Judges.Active())
        return;
    try {
        dm_.Judges.SetOrderToTag(savedTag_);
        // Record numbers start at 1; 0 means there was no record to go back to.
        if (savedRecNo_ > 0)
            dm_.Judges.Go(savedRecNo_);
    } catch (const dbf::DbfError&) {
        // The tag was there when the window opened; nothing is lost by staying in another order.
    }
}

// Needs an exact caption match; returns nullptr when no command has that caption.
QAction* TJudgLabels::command(const QString& caption) const
{
    for (QAction* a : commands_) {
        if (a->text() == caption)
            return a;
    }
    return nullptr;
}

QString TJudgLabels::selectedText() const
{
    return selected_->text();
}

void TJudgLabels::fillList()
{
    // Signals are blocked while the lines are built so that itemChanged does not recount for each
    // line; countSelected runs once at the end.
    const QSignalBlocker quiet(list_);
    list_->clear();
    dbf::TTzDbf& judges = dm_.Judges;
    const std::string tag = judges.CurrentTag();
    const int recNo = judges.RecNo();
    // Every record gets a line, deleted ones included, in the table's current order and in the
    // layout for its tag.
    for (judges.First(); !judges.Eof() && judges.RecNo() != 0; judges.Next()) {
        auto* item = new QListWidgetItem(judgeLabelLine(judges, tag), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (recNo > 0)
        judges.Go(recNo);
    // New lines are all unticked, so the toggle goes back to Select All; changing the order
    // therefore drops any ticks.
    selectAll_->setText(QStringLiteral("Select All"));
    countSelected();
}

void TJudgLabels::countSelected()
{
    int count = 0;
    for (int i = 0; i < list_->count(); ++i)
        count += list_->item(i)->checkState() == Qt::Checked ? 1 : 0;
    selected_->setText(QStringLiteral("Selected records = ") + QString::number(count));
}

void TJudgLabels::OrderClick(const std::string& tag)
{
    dm_.Judges.SetOrderToTag(tag);
    fillList();
}

void TJudgLabels::SelectAllClick()
{
    // The caption holds the toggle's state: Select All ticks every line and becomes De-Select All,
    // which unticks them all; ticks made by hand leave the caption as it is.
    const bool all = selectAll_->text() == QLatin1String("Select All");
    {
        const QSignalBlocker quiet(list_);
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    }
    selectAll_->setText(all ? QStringLiteral("De-Select All") : QStringLiteral("Select All"));
    countSelected();
}

void TJudgLabels::SelectOppositeClick()
{
    {
        const QSignalBlocker quiet(list_);
        for (int i = 0; i < list_->count(); ++i) {
            QListWidgetItem* item = list_->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    countSelected();
}

std::set<int> TJudgLabels::tickedRecords() const
{
    std::set<int> ticked;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->checkState() == Qt::Checked)
            ticked.insert(judgeLabelRecordNumber(list_->item(i)->text()));
    }
    return ticked;
}

LabelRun TJudgLabels::layOut()
{
    // A new sheet for each layout, so Print and Preview each start from the label picked at that
    // moment.
    LabelSheet sheet(LabelStockId::Avery5160);
    return printJudgeLabels(judgeLabelRecords(dm_.Judges, tickedRecords()), picker_->startButton(), sheet);
}

void TJudgLabels::PrintClick()
{
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    // When prompter_.print returns false, nothing is laid out or sent.
    if (!prompter_.print(request))
        return;
    const LabelRun run = layOut();
    // With nothing ticked, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    // The done message is shown even when nothing was ticked and nothing went to the printer.
    prompter_.information(kJudgeLabelsDoneText);
}

void TJudgLabels::PreviewClick()
{
    TPreviewForm preview(layOut().model, prompter_, dm_.settings(), windowTitle(), this);
    // The preview prints through the same sink as Print.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
