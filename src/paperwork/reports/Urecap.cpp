/*
 * Builds the trial recap sheet and the two dialogs that preview it, plus a window-free PDF writer.
 * A RecapSheet value is filled in one of two ways: from the open show for one day and class
 * (classRecapSheet), or from settings alone for a blank form (blankRecapSheet). recapPages then
 * lays it out with layRecapReport and runs the report over a single empty record, because every
 * value is already placed as fixed text. TRecapForm1 edits and saves the staff names, takes the
 * count and judge's-class choices and a day and class, and needs activate() before use to load
 * names and day tabs. TBlankRecapForm1 works from its own copy of the settings, and writeRecapPdf
 * joins one sheet per class into one PDF.
 */
#include "paperwork/reports/Urecap.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNoClassSelected = QStringLiteral("No Class has been selected");
const QString kFooterFormat = QStringLiteral("March 2008 Format");
const QString kCredit = QStringLiteral("Printed by %1").arg(kProgramTitle);

// The sheet's paragraphs word-wrap in this width, from their left edge to the right margin.
constexpr double kParagraphX = 26.5;
// 165.1 - 26.5 leaves a wrapping width of 138.6 mm.
constexpr double kParagraphWidth = 165.1 - kParagraphX;
// The step down from one wrapped line to the next; a three-line paragraph is 12.6 mm high.
constexpr double kParagraphLineMm = 4.2;


// A paragraph broken at blanks into lines no wider than the width.
ReportBlock wrappedParagraph(const QString& text, double widthMm)
{
    // Greedy wrapping: a word joins the current line unless the longer line would pass widthMm, in
    // which case the line so far is emitted first. A single word wider than the width still gets a
    // line of its own, because the check needs a non-empty line. Empty text gives no items and
    // height 0.
    ReportBlock block;
    TextItem probe;
    probe.pointSize = 10;
    // One 10 pt TextItem is reused for measuring, and each emitted line copies its font settings.
    const auto widthOf = [&probe](const QString& t) {
        probe.text = t;
        return measureText(probe).width;
    };
    QString line;
    double y = 0;
    const auto flush = [&] {
        TextItem item = probe;
        item.posMm = QPointF(0, y);
        item.text = line;
        block.items.emplace_back(item);
        y += kParagraphLineMm;
        line.clear();
    };
    // SkipEmptyParts drops the empty pieces between doubled blanks, so the bullet texts' double
    // spaces print as single spaces.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && widthOf(longer) > widthMm)
            flush();
        line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    }
    if (!line.isEmpty())
        flush();
    block.heightMm = y;
    return block;
}

// The dot is a filled 1.9 mm circle at x, set 1.2 mm lower to sit beside the first text line.
// Every paragraph starts at kParagraphX whatever x is. The paragraph is handed over as a function
// that wraps its own copy of the text.
void addBullet(ReportBand& band, int n, double x, double y, const QString& text)
{
    const double size = 1.9;
    ReportItem& dot = band.addCircle(QStringLiteral("Bullet%1").arg(n), QRectF(x, y + 1.2, size, size));
    dot.filled = true;
    band.addBlock(QStringLiteral("Paragraph%1").arg(n), {kParagraphX, y},
                  [text] { return wrappedParagraph(text, kParagraphWidth); });
}

// A label, its value in 12 pt bold, and the line the value is written on.
void addEntryLine(ReportBand& band, const QString& name, const QString& label, QPointF labelAt, double valueX,
                  double lineX, double lineLength, const QString& value)
{
    // The value is drawn 0.5 mm above the label and the rule 4.6 mm below it; for Trial Date, with
    // the label at y 6.6, the rule runs at 11.2 from x 34.7 to 113.3.
    band.addText(name + QStringLiteral("Label"), labelAt, label, arial(10, true));
    band.addText(name, {valueX, labelAt.y() - 0.5}, value, arial(12, true));
    const double lineY = labelAt.y() + 4.6;
    band.addLine(name + QStringLiteral("Line"), {lineX, lineY}, {lineX + lineLength, lineY});
}

void layRecapReport(Report& report, const RecapSheet& sheet)
{
    report.layout.marginsMm = QMarginsF(26.7, 21.6, 24.1, 14.0);

    report.title.heightMm = 19.1;
    report.title.addText(QStringLiteral("TitleText"), {13.0, 11.6}, kRecapTitle, arial(18, true));

    ReportBand& head = report.pageHeader;
    head.heightMm = 102.1;
    const ReportFont lead = arial(10, true, true);
    head.addText(QStringLiteral("Thanks"), {14.3, 4.0},
                 QStringLiteral("Thank you for hosting a Rally Trial.   These forms have been created to help you easily"),
                 lead);
    head.addText(QStringLiteral("Thanks2"), {14.6, 9.0},
                 QStringLiteral("report your trial's results to the KSRV office that handles Rally Trials."), lead);
    head.addText(QStringLiteral("PrintClearly"), {14.3, 19.8}, QStringLiteral("Please Type or Print Clearly."), lead);
    head.addText(QStringLiteral("Instructions"), {14.3, 25.1}, QStringLiteral("Instructions:"), lead);
    addBullet(head, 1, 18.8, 31.0,
              QStringLiteral("This recap must be completed and returned within 10 days of your event.  You must attach "
                             "separate Recap Sheets to the Trial Score Reporting Sheets for each Level of your trial.  Do "
                             "not change, edit, alter these forms."));
    addBullet(head, 2, 18.8, 46.6,
              QStringLiteral("Please make additional copies of the Score Reporting Sheet as needed.  Your Judge, Steward, "
                             "and Scorekeeper MUST sign all copies or the forms will be returned."));
    addBullet(head, 3, 18.8, 57.7,
              QStringLiteral("You must retain all the original score sheets and trial entries for a period of one (1) "
                             "year from your trial date."));
    addBullet(head, 4, 19.3, 69.3,
              QStringLiteral("If, for any reason you cannot comply with this timeline, please contact the Rally "
                             "Coordinator."));
    head.addText(QStringLiteral("Pay1"), {10.1, 83.9}, QStringLiteral("Please include your check payable to"), arial(10));
    head.addText(QStringLiteral("Pay2"), {69.1, 83.9},
                 QStringLiteral("KSRV in U.S. funds drawn on U.S. banking institutions,"), arial(10, true, true, true));
    const QString orders = QStringLiteral("International Postal Money Orders in U.S. funds, or credit cards");
    head.addText(QStringLiteral("Pay3"), {10.1, 89.4}, orders, arial(10, true, true, true));
    // Bold italic runs wider in Liberation Sans than in the form's Arial: the plain words that
    // follow move right rather than overprint it.
    TextItem measured;
    measured.text = orders;
    measured.bold = measured.italic = true;
    // Where the plain words can start: the measured width of the bold italic run, plus 1 mm of
    // gap, from its left edge at 10.1. If that run measures 106 mm, Pay4 moves from 114.8 to
    // 117.1; a narrower run leaves it at 114.8.
    const double afterOrders = 10.1 + measureText(measured).width + 1.0;
    head.addText(QStringLiteral("Pay4"), {std::max(114.8, afterOrders), 89.4}, QStringLiteral("in the amount of $1.50 per"),
                 arial(10));
    head.addText(QStringLiteral("Pay5"), {10.1, 94.7}, QStringLiteral("entered team with your Recap Sheet."), arial(10));

    // The detail band carries the filled-in values; the source has a single record, so these entry
    // lines appear once.
    ReportBand& d = report.detail;
    d.heightMm = 97.9;
    addEntryLine(d, QStringLiteral("TrialDate"), QStringLiteral("Trial Date: "), {14.3, 6.6}, 35.7, 34.7, 78.6,
                 sheet.trialDate);
    addEntryLine(d, QStringLiteral("TrialNumber"), QStringLiteral("Trial #"), {120.9, 7.1}, 132.8, 132.3, 20.1,
                 sheet.trialNumber);
    d.addText(QStringLiteral("JudgesClassLabel"), {14.3, 16.4}, QStringLiteral("Judge's Class "), arial(12, true));
    d.addText(QStringLiteral("Yes"), {53.7, 16.4}, QStringLiteral("Y"), arial(12, true));
    d.addText(QStringLiteral("No"), {65.4, 16.4}, QStringLiteral("N"), arial(12, true));
    ReportItem& yes = d.addCircle(QStringLiteral("CircleYes"), QRectF(49.7, 13.3, 11.1, 10.8));
    // Both circles are always laid out and only their visibility changes: 'Y' shows the Yes ring,
    // 'N' the No ring, and the null char (Blank) shows neither.
    yes.visible = sheet.circled == QLatin1Char('Y');
    ReportItem& no = d.addCircle(QStringLiteral("CircleNo"), QRectF(61.4, 13.3, 11.1, 10.8));
    no.visible = sheet.circled == QLatin1Char('N');
    addEntryLine(d, QStringLiteral("Level"), QStringLiteral("Level"), {121.2, 16.7}, 132.8, 132.3, 20.1, sheet.level);
    addEntryLine(d, QStringLiteral("Host"), QStringLiteral("Trial Host: "), {14.3, 26.2}, 35.7, 33.1, 106.9, sheet.host);
    addEntryLine(d, QStringLiteral("Contact"), QStringLiteral("Contact Person:"), {14.3, 34.1}, 44.2, 42.3, 96.8,
                 sheet.names.contact);
    addEntryLine(d, QStringLiteral("Judge"), QStringLiteral("Judge's Name: "), {14.3, 42.3}, 42.9, 41.0, 97.4,
                 sheet.judge);
    addEntryLine(d, QStringLiteral("Representative"), QStringLiteral("Representative:"), {14.3, 50.5}, 43.1, 41.3, 96.8,
                 sheet.names.representative);
    addEntryLine(d, QStringLiteral("Secretary"), QStringLiteral("Trial Secretary:"), {14.3, 58.7}, 42.3, 40.5, 97.6,
                 sheet.names.secretary);
    addEntryLine(d, QStringLiteral("Desk"), QStringLiteral("Desk Steward:"), {14.3, 66.9}, 41.0, 39.2, 98.7,
                 sheet.names.desk);
    addEntryLine(d, QStringLiteral("Timer"), QStringLiteral("Timing Steward:"), {14.3, 75.1}, 44.2, 42.3, 95.3,
                 sheet.names.timer);
    addEntryLine(d, QStringLiteral("Scorer"), QStringLiteral("Scorekeeper:"), {14.3, 83.3}, 39.2, 37.3, 99.5,
                 sheet.names.scorer);
    // totalTeams is empty unless counts were asked for, so the line is printed bare.
    addEntryLine(d, QStringLiteral("Teams"), QStringLiteral("Total # of teams entered "), {14.3, 92.1}, 61.9, 56.6, 80.2,
                 sheet.totalTeams);

    report.pageFooter.heightMm = 4.0;
    report.pageFooter.addText(QStringLiteral("FormatText"), {8.2, 0.5}, kFooterFormat, arial(8));
    report.pageFooter.addText(QStringLiteral("Credit"), {37.3, 0.5}, kCredit, arial(8));
}

QString classCodeOf(const QString& key)
{
    // The first two characters after trimming; a shorter key gives what it has.
    return key.trimmed().left(2);
}

// The sheet's dates are those of the open show, whichever show-dates record is current.
QDate dayDate(Tdmod& dm, int day)
{
    // Without an open show-dates record the date is invalid; recapDayCaption then shows no
    // weekday.
    return dm.goToOpenShowDates() ? showDayDate(dm.ShowDates, dm.ShowDates.RecNo(), day) : QDate();
}

// Button ids equal the choices' positions, and callers read checkedId() with that meaning. A
// checked index outside the range leaves no button checked. The group is made a child of the box
// and handed back through the group reference.
QWidget* radioGroup(const QString& title, const QStringList& choices, QButtonGroup*& group, int checked, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(title, box));
    group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices.at(i), box);
        group->addButton(button, i);
        button->setChecked(i == checked);
        row->addWidget(button);
    }
    row->addStretch();
    return box;
}

}  // namespace

// The secretary comes from the secretary setting rather than a recap key, which is why the form
// shows that box disabled and gives it no Save button.
RecapNames savedRecapNames(const GenDefs& settings)
{
    RecapNames names;
    names.contact = settings.recapName(kRecapContactKey).trimmed();
    names.representative = settings.recapName(kRecapRepKey).trimmed();
    names.secretary = settings.secretary().name.trimmed();
    names.desk = settings.recapName(kRecapDeskKey).trimmed();
    names.timer = settings.recapName(kRecapTimerKey).trimmed();
    names.scorer = settings.recapName(kRecapScorerKey).trimmed();
    return names;
}

// The open show's classes of a day, whichever show-dates record is current.
static std::vector<ClassRun> classesOfDay(Tdmod& dm, int day)
{
    // With no open show this is empty, so the class list stays empty and writeRecapPdf reports
    // that no class is offered.
    return dm.goToOpenShowDates() ? offeredRuns(dm.ShowDates, dm.ShowDates.RecNo(), day) : std::vector<ClassRun>();
}

QString recapDayCaption(Tdmod& dm, int day)
{
    const QDate date = dayDate(dm, day);
    // A fixed English (US) locale keeps the weekday independent of the system's language: day 2 on
    // a Saturday gives "Day 2 - Sat", and an invalid date gives "Day 2 - ".
    const QString weekday =
        date.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).dayName(date.dayOfWeek()).left(3) : QString();
    return QStringLiteral("Day %1 - %2").arg(day).arg(weekday);
}

QString uncountedEntryMessage(int day, int recNo)
{
    return QStringLiteral("Your database is Missing a Team # for:\r\n\r\n       Day # %1 - Rec # %2\r\n\r\nThis record "
                          "will NOT be counted")
        .arg(day)
        .arg(recNo);
}

// Counts the entries of one class on one day by scanning every TzDbf1 record. Records whose column
// 0 reads "*" are skipped. Example: five records in the class, one starred and one with a blank
// team number, give 3, plus one message.
int countClassEntries(Tdmod& dm, int day, const QString& classKey, Prompter& prompter)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    const QString wanted = classKey.trimmed();
    const std::vector<int> positions = codes::classFieldPositionsOfDay(day);
    const int team = entries.FieldNo("arm");
    int count = 0;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        if (entries.Peek(0, rec) == "*")
            continue;
        // Divisions are combined: an entry ticked in both is one team of the class.
        const bool inClass = std::any_of(positions.begin(), positions.end(), [&](int position) {
            return entries.PeekLogical(position, rec) && codes::classKey(codes::classFieldName(position)) == wanted;
        });
        if (!inClass)
            continue;
        // A record in the class whose trimmed team number is empty is told to the prompter, naming
        // the day and record number, and is left out of the count.
        if (QString::fromStdString(entries.Peek(team, rec)).trimmed().isEmpty()) {
            prompter.information(uncountedEntryMessage(day, rec));
            continue;
        }
        ++count;
    }
    return count;
}

RecapSheet classRecapSheet(Tdmod& dm, int day, const QString& classKey, const RecapNames& names, bool counts,
                           JudgesClass judgesClass)
{
    const QString key = classKey.trimmed();
    const bool judges = judgesClass == JudgesClass::Yes;
    RecapSheet sheet;
    sheet.names = names;
    sheet.trialDate = longDateText(dayDate(dm, day));
    // The single character after the first 'R' of the key; a key containing "R2" gives "2".
    // Without an 'R', indexOf gives -1 and this takes the key's first character, and with 'R' last
    // it is empty.
    sheet.trialNumber = key.mid(key.indexOf(QLatin1Char('R')) + 1, 1);
    sheet.level = codes::classTitle(classCodeOf(key));
    sheet.host = dm.clubName();
    // For a judge's class (Yes) the judge name and the count stay blank, as the form's note says;
    // Blank fills both like No.
    if (!judges)
        sheet.judge = dm.judgeDescription(day, key);
    // Counting messages go to the data module's prompter, not to the form's.
    if (counts && !judges)
        sheet.totalTeams = QString::number(countClassEntries(dm, day, key, dm.prompter()));
    sheet.circled = judgesClass == JudgesClass::Yes  ? QLatin1Char('Y')
                    : judgesClass == JudgesClass::No ? QLatin1Char('N')
                                                     : QChar();
    return sheet;
}

// Only the host and the secretary can be filled; every other field stays empty and circled stays
// null, so neither ring shows.
RecapSheet blankRecapSheet(const GenDefs& settings, bool clubName, bool secretaryName)
{
    RecapSheet sheet;
    if (clubName)
        sheet.host = settings.clubName().trimmed();
    if (secretaryName)
        sheet.names.secretary = settings.secretary().name.trimmed();
    return sheet;
}

PageModel recapPages(const RecapSheet& sheet)
{
    Report report;
    layRecapReport(report, sheet);
    // A one-record source whose field look-ups all return empty text; everything shown comes from
    // the fixed text laid out above.
    FedSource source(1, {}, [](const QString&, int) { return QString(); });
    return report.run(source);
}

// ---- TRecapForm1 ----------------------------------------------------------------------------

TRecapForm1::TRecapForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TRecapForm1"));
    setWindowTitle(QStringLiteral("Trial Recap Sheet By Class"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* instructions = new QPlainTextEdit(this);
    instructions->setReadOnly(true);
    instructions->setStyleSheet(QStringLiteral("background: aqua;"));
    // Wrapped at the box's width, so no line runs past its right edge.
    instructions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructions->setPlainText(
        QStringLiteral("You can save manually filling out all the data on the Trial Recap Sheets here by specifying the "
                       "Contact Person, Representative, etc  \n"
                       "and then saving the names.  You can 'Blank Out/Change' a name if it differs for a particular "
                       "class and not save it.   \n"
                       "Only the Names shown on the screen and your name, will be printed.\n"
                       "When a class is selected, the Trial Date, Club Name and Judge are automatically printed but you "
                       "can select whether the Entry \n"
                       "Count is printed.    Use the  BLANK RECAP Option from the Main Screen if you want a completely "
                       "blank form."));
    // Tall enough for the text wrapped at the window's width.
    instructions->setFixedHeight(instructions->fontMetrics().lineSpacing() * 9
                                 + 2 * static_cast<int>(instructions->document()->documentMargin())
                                 + 2 * instructions->frameWidth());
    layout->addWidget(instructions);

    auto* note = new QLabel(QStringLiteral("These Names will be printed on each Recap Sheet unless changed for a particular "
                                           "class.  Saved Names will be restored when Recap Report selected from Main "
                                           "Screen"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* names = new QGridLayout;
    const std::array<const char*, 6> captions{"Contact Person", "Representative", "Trial Secretary",
                                              "Desk Steward",   "Timing Steward", "Scorekeeper"};
    // The arrays line up with boxes_ and with SaveNameClick's keys. The null at index 2
    // (secretary) gets a disabled box and a "Change in Defaults" label in place of a Save button.
    const std::array<const char*, 6> saves{"Save Contact", "Save Rep", nullptr, "Save Desk", "Save Timing", "Save Scorer"};
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        names->addWidget(new QLabel(QString::fromLatin1(captions[at]), this), i, 0);
        boxes_[at] = new QLineEdit(this);
        names->addWidget(boxes_[at], i, 1);
        if (saves[at]) {
            auto* save = new QPushButton(QString::fromLatin1(saves[at]), this);
            save->setAutoDefault(false);
            // i is captured by value, so each button saves its own row.
            connect(save, &QPushButton::clicked, this, [this, i] { SaveNameClick(i); });
            names->addWidget(save, i, 2);
        } else {
            boxes_[at]->setEnabled(false);
            names->addWidget(new QLabel(QStringLiteral("Change in Defaults"), this), i, 2);
        }
    }
    layout->addLayout(names);

    // Entry counts start at Yes (id 0) and Judge's Class at No (id 1); PreviewClick maps ids 0, 1
    // and 2 to Yes, No and Blank.
    layout->addWidget(radioGroup(QStringLiteral("Include Entry Counts?   "), {QStringLiteral("Yes"), QStringLiteral("No")},
                                 counts_, 0, this));
    layout->addWidget(radioGroup(QStringLiteral("Judge's Class?"),
                                 {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Blank")}, judgesClass_, 1,
                                 this));
    layout->addWidget(new QLabel(QStringLiteral("If Yes is selected then:              1 - Judge Name will be Blank and "
                                                "2 - Counts will be blank"),
                                 this));
    layout->addWidget(new QLabel(QStringLiteral("Select the Day & Class to Print"), this));
    days_ = new QTabBar(this);
    layout->addWidget(days_);
    classes_ = new QListWidget(this);
    classes_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(classes_, 1);
    // A tab change refills the class list for that day (tab index + 1).
    connect(days_, &QTabBar::currentChanged, this, [this](int index) { fillClasses(index + 1); });

    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Preview && Print"), this);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    preview->setAutoDefault(false);
    done->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, &TRecapForm1::PreviewClick);
    connect(done, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    resize(760, 640);
}

// Reloads the saved names, overwriting any unsaved edits in the boxes. It then rebuilds the day
// tabs and fills the list for day 1.
void TRecapForm1::activate()
{
    const RecapNames saved = savedRecapNames(dm_.settings());
    const std::array<QString, 6> values{saved.contact, saved.representative, saved.secretary,
                                        saved.desk,    saved.timer,          saved.scorer};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(values[i]);
    // The judge messages are told once per visit of the window.
    dm_.judgeMessageShown = false;
    // Blocking days_ keeps the tab removals and additions from each refilling the list; the single
    // fillClasses(1) below does that once.
    const QSignalBlocker quiet(days_);
    while (days_->count() > 0)
        days_->removeTab(0);
    // num_days is clamped to 1..kMaxDays, so 0 still gives one tab; with no open show there is one
    // tab as well.
    const int showDays = dm_.goToOpenShowDates()
                             ? std::clamp(static_cast<int>(dm_.ShowDates.AsInteger("num_days")), 1, codes::kMaxDays)
                             : 1;
    for (int day = 1; day <= showDays; ++day)
        days_->addTab(recapDayCaption(dm_, day));
    days_->setCurrentIndex(0);
    fillClasses(1);
}

RecapNames TRecapForm1::names() const
{
    const auto text = [this](int i) { return boxes_[static_cast<std::size_t>(i)]->text().trimmed(); };
    // The six trimmed box texts, in the same order activate() fills the boxes.
    return {text(0), text(1), text(2), text(3), text(4), text(5)};
}

void TRecapForm1::setCounts(bool counts)
{
    // Id 0 is Yes and id 1 is No.
    counts_->button(counts ? 0 : 1)->setChecked(true);
}

void TRecapForm1::setJudgesClass(JudgesClass choice)
{
    // Yes maps to id 0, No to id 1, and anything else to 2 (Blank).
    judgesClass_->button(choice == JudgesClass::Yes ? 0 : choice == JudgesClass::No ? 1 : 2)->setChecked(true);
}

void TRecapForm1::selectClass(int row)
{
    classes_->setCurrentRow(row);
}

void TRecapForm1::fillClasses(int day)
{
    classes_->clear();
    // offered_ stays parallel to the list rows, so PreviewClick can turn a row number into a class
    // code. Row -1 leaves no class chosen after each refill.
    offered_ = classesOfDay(dm_, day);
    for (const ClassRun& c : offered_)
        classes_->addItem(c.description);
    classes_->setCurrentRow(-1);
}

void TRecapForm1::SaveNameClick(int index)
{
    static const std::array<QString, 6> keys{kRecapContactKey, kRecapRepKey, QString(),
                                             kRecapDeskKey,    kRecapTimerKey, kRecapScorerKey};
    const QString& key = keys[static_cast<std::size_t>(index)];
    // Index 2 (secretary) has no key and saves nothing; a failed save names the settings file.
    if (key.isEmpty())
        return;
    if (!dm_.settings().setRecapName(key, boxes_[static_cast<std::size_t>(index)]->text().trimmed()))
        prompter_.error(QStringLiteral("The name could not be saved in %1.").arg(dm_.folders().settingsFile()));
}

void TRecapForm1::PreviewClick()
{
    const int row = classes_->currentRow();
    // A class must be both current and selected, and the row must lie inside offered_ so that
    // indexing it below is in range.
    if (row < 0 || row >= static_cast<int>(offered_.size()) || classes_->selectedItems().isEmpty()) {
        prompter_.information(kNoClassSelected);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool counts = counts_->checkedId() == 0;
    const JudgesClass choice = judgesClass_->checkedId() == 0   ? JudgesClass::Yes
                               : judgesClass_->checkedId() == 1 ? JudgesClass::No
                                                                : JudgesClass::Blank;
    const RecapSheet sheet =
        classRecapSheet(dm_, days_->currentIndex() + 1, offered_[static_cast<std::size_t>(row)].code, names(), counts, choice);
    // The pages are kept in last_ and the preview is given last_.
    last_ = recapPages(sheet);
    QGuiApplication::restoreOverrideCursor();
    TPreviewForm preview(last_, prompter_, dm_.settings(), kRecapTitle, this);
    runModal_(preview);
}

// ---- TBlankRecapForm1 -----------------------------------------------------------------------

TBlankRecapForm1::TBlankRecapForm1(GenDefs settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), prompter_(prompter),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TBlankRecapForm1"));
    setWindowTitle(QStringLiteral("Print a Blank Recap Sheet"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Show Date, Class and Judge Info must be manually entered onto the form when used."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    // Both choices start at No (id 1).
    layout->addWidget(radioGroup(QStringLiteral("Include Club Name?  "), yesNo, club_, 1, this));
    layout->addWidget(radioGroup(QStringLiteral("Include Secretary Name?  "), yesNo, secretary_, 1, this));
    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Preview"), this);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    preview->setAutoDefault(false);
    done->setAutoDefault(false);
    connect(preview, &QPushButton::clicked, this, &TBlankRecapForm1::PreviewClick);
    connect(done, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();
    buttons->addWidget(preview);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    resize(420, 160);
    new WindowPositionKeeper(this, settings_, objectName());
}

void TBlankRecapForm1::setClubName(bool yes)
{
    club_->button(yes ? 0 : 1)->setChecked(true);
}

void TBlankRecapForm1::setSecretaryName(bool yes)
{
    secretary_->button(yes ? 0 : 1)->setChecked(true);
}

void TBlankRecapForm1::PreviewClick()
{
    // Id 0 is Yes for both groups.
    last_ = recapPages(blankRecapSheet(settings_, club_->checkedId() == 0, secretary_->checkedId() == 0));
    TPreviewForm preview(last_, prompter_, settings_, kRecapTitle, this);
    runModal_(preview);
}

// ---- Without a window -----------------------------------------------------------------------

QString writeRecapPdf(Tdmod& dm, const RecapPrint& print, const RecapNames& names, const QString& pdfPath)
{
    PageModel all;
    // A blank sheet ignores the day and the class keys and comes straight from the settings.
    if (print.blank) {
        all = recapPages(blankRecapSheet(dm.settings(), print.blankClub, print.blankSecretary));
    } else {
        const std::vector<ClassRun> offered = classesOfDay(dm, print.day);
        QStringList keys = print.classKeys;
        // No keys given means every class offered on the day, in offered order.
        if (keys.isEmpty()) {
            for (const ClassRun& c : offered)
                keys << c.code;
        }
        // Every key is checked before any sheet is built, so one unknown key returns an error and
        // nothing is written.
        for (const QString& key : keys) {
            if (std::none_of(offered.begin(), offered.end(), [&](const ClassRun& c) { return c.code == key; }))
                return QStringLiteral("class %1 is not offered on day %2").arg(key).arg(print.day);
        }
        if (keys.isEmpty())
            return QStringLiteral("no class is offered on day %1").arg(print.day);
        for (const QString& key : keys) {
            PageModel one = recapPages(classRecapSheet(dm, print.day, key, names, print.counts, print.judgesClass));
            // The first class's PageModel is taken whole; later classes only add their pages, one
            // class after another.
            if (all.pages.empty())
                all = std::move(one);
            else
                all.pages.insert(all.pages.end(), one.pages.begin(), one.pages.end());
        }
    }
    // An empty return means the PDF was written; otherwise the text names the path.
    if (!writePdf(all, pdfPath, kRecapTitle))
        return QStringLiteral("%1 cannot be written").arg(pdfPath);
    return QString();
}
