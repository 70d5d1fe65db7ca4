/*
 * Lays out and runs the judge's book for a class. Each class's first page is headed by the title
 * and a full signature block, and later pages by a shorter initials block. Below that come a boxed
 * column header and ruled rows of team, registration, dog name, owner and score, padded with blank
 * filler rows. Because the class group restarts page numbers, pageInSet() tells a class's first
 * page from the rest. Hooks use it to switch both the visible block and the detail capacity,
 * kBookFirstPageRows or kBookLaterPageRows. classBookPages refills the work table, adds fillers
 * and builds the heading from the show dates, judge and class key before running the report. Blank
 * sheets reuse the same layout over fed filler rows, with one block fixed on.
 */
#include "paperwork/reports/Ujudgesbook.h"

#include "data/Ubookbuild.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Utexts.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"

#include <array>

namespace {

constexpr double kRuleMm = 0.2646;       // 0.75 pt
constexpr double kThinRuleMm = 0.1764;   // 0.5 pt, under each row
constexpr double kRowMm = 8.5;           // a third of an inch
// Six rules enclose five columns from 24.1 to 190.2 mm. The header box and the detail ruling both
// span them.
constexpr std::array<double, 6> kColumnRules{24.1, 41.8, 67.5, 124.4, 174.1, 190.2};
// The length of each signature line and of the longer blank-sheet write-in lines.
constexpr double kSignatureLineMm = 87.3;
// The baseline of a 10 pt text lies about 3.3 mm under its top; write-in lines go just below.
constexpr double kUnderTextMm = 4.2;

// These group names also serve as name prefixes for their blocks' items, and beforeGroupHeader
// compares against them.
const QString kFullBlock = QStringLiteral("FullSignature");
const QString kInitialsBlock = QStringLiteral("Initials");
const QString kCredit = QStringLiteral("Printed by Quindle Trial Secretary");


// Drops the last two characters after trimming, the "R" and the run: "L1R2" becomes "L1".
QString classCodeOf(const QString& classKey)
{
    const QString key = classKey.trimmed();
    return key.left(key.size() - 2);
}

// Takes the last character as the run: "L1R2" gives 2. A non-digit gives 0 through toInt.
int runOf(const QString& classKey)
{
    return classKey.trimmed().right(1).toInt();
}

void addWriteIn(ReportBand& band, const QString& name, double x, double y, double length)
{
    band.addLine(name, {x, y + kUnderTextMm}, {x + length, y + kUnderTextMm}, kRuleMm);
}

// Trial number and level on the right of a block: bold captions, the values over lines.
void addTrialAndLevel(ReportBand& band, const QString& prefix, const BookHeading& h, QPointF trial, double trialX,
                      QPointF level, double levelX)
{
    band.addText(prefix + QStringLiteral("TrialCaption"), trial, QStringLiteral("Trial #: "), arial(10, true));
    // The larger bold values are raised by 0.4 and 0.6 mm to line up with the 10 pt captions.
    // Their lines sit 4.6 and 4.8 mm below.
    band.addText(prefix + QStringLiteral("TrialNumber"), {trialX, trial.y() - 0.4}, h.trialNumber, arial(11, true));
    band.addLine(prefix + QStringLiteral("TrialLine"), {trialX, trial.y() + 4.6}, {trialX + 13.8, trial.y() + 4.6},
                 kRuleMm);
    band.addText(prefix + QStringLiteral("LevelCaption"), level, QStringLiteral("Level:"), arial(10, true));
    band.addText(prefix + QStringLiteral("Level"), {levelX, level.y() - 0.6}, h.level, arial(12, true));
    band.addLine(prefix + QStringLiteral("LevelLine"), {levelX, level.y() + 4.8}, {levelX + 19.6, level.y() + 4.8},
                 kRuleMm);
}

// Passing blank hides the circled "N" and adds write-in lines where the empty date, host and judge
// would print.
void layFullSignatureBlock(ReportBand& band, const BookHeading& h, bool blank)
{
    band.heightMm = 52.4;
    const QString p = kFullBlock;
    band.addText(p + QStringLiteral("DateCaption"), {24.3, 0.8}, QStringLiteral("Trial Date: "));
    band.addText(p + QStringLiteral("Date"), {45.2, 0.8}, h.trialDate, arial(10, true));
    band.addText(p + QStringLiteral("HostCaption"), {24.3, 7.1}, QStringLiteral("Trial Host: "));
    band.addText(p + QStringLiteral("Host"), {44.5, 7.1}, h.host, arial(10, true));
    band.addText(p + QStringLiteral("ClassCaption"), {24.6, 14.0}, QStringLiteral("Judge's Class "));
    band.addText(p + QStringLiteral("Yes"), {54.8, 14.0}, QStringLiteral("Y"));
    band.addText(p + QStringLiteral("No"), {62.7, 14.0}, QStringLiteral("N"));
    // Centred on the "N" (about 2.5 mm wide, 4 mm high at 10 pt).
    band.addCircle(QStringLiteral("JudgesClassCircle"), QRectF(62.7 + 1.25 - 3.95, 14.0 + 2.0 - 3.55, 7.9, 7.1), kRuleMm)
        .visible = !blank;
    band.addText(p + QStringLiteral("JudgeCaption"), {24.3, 20.4}, QStringLiteral("Judge's Name: "));
    band.addText(p + QStringLiteral("Judge"), {51.6, 20.4}, h.judge, arial(10, true));
    // Each entry gives a name, caption, y and the x where its line starts. The judge's line, for
    // example, runs from 58.2 to 145.5 mm at 32.5 mm.
    const std::array<std::tuple<const char*, const char*, double, double>, 3> signatures{{
        {"JudgeSignature", "Judge's Signature:  ", 28.3, 58.2},
        {"StewardSignature", "Desk Steward Signature:   ", 36.8, 68.0},
        {"ScorekeeperSignature", "Scorekeeper Signature:  ", 45.0, 66.7},
    }};
    for (const auto& [name, caption, y, lineX] : signatures) {
        band.addText(p + QLatin1String(name), {24.3, y}, QLatin1String(caption));
        addWriteIn(band, p + QLatin1String(name) + QStringLiteral("Line"), lineX, y, kSignatureLineMm);
    }
    addTrialAndLevel(band, p, h, {149.5, 1.6}, 163.5, {149.2, 12.7}, 161.9);
    if (blank) {
        // The date write-in is 51.6 mm long, shorter than the others.
        addWriteIn(band, p + QStringLiteral("DateWriteIn"), 45.5, 0.8, 51.6);
        addWriteIn(band, p + QStringLiteral("HostWriteIn"), 44.2, 7.1, kSignatureLineMm);
        addWriteIn(band, p + QStringLiteral("JudgeWriteIn"), 51.3, 20.4, kSignatureLineMm);
    }
}

// At 28.3 mm high against the full block's 52.4, this leaves more room for rows, which
// kBookLaterPageRows uses.
void layInitialsBlock(ReportBand& band, const BookHeading& h, bool blank)
{
    band.heightMm = 28.3;
    const QString p = kInitialsBlock;
    band.addText(p + QStringLiteral("DateCaption"), {27.8, 0}, QStringLiteral("Trial Date: "));
    band.addText(p + QStringLiteral("Date"), {48.7, 0}, h.trialDate, arial(10, true));
    band.addText(p + QStringLiteral("HostCaption"), {27.8, 6.4}, QStringLiteral("Trial Host: "));
    band.addText(p + QStringLiteral("Host"), {48.9, 6.4}, h.host, arial(10, true));
    addTrialAndLevel(band, p, h, {149.2, 0.3}, 163.2, {148.7, 10.3}, 160.9);
    // Each initials caption is followed by a short line to initial on.
    const std::array<std::tuple<const char*, const char*, double, double>, 3> initials{{
        {"JudgeInitials", "Judge's Initials", 28.3, 14.3},
        {"ScorekeeperInitials", "Scorekeeper Initials", 27.5, 22.5},
        {"StewardInitials", "Desk Steward Initials", 114.3, 22.2},
    }};
    for (const auto& [name, caption, x, y] : initials) {
        band.addText(p + QLatin1String(name), {x, y}, QLatin1String(caption));
        // Each line starts 36 mm right of its caption and is 30 mm long. For the judge it runs
        // from 64.3 to 94.3 mm at 18.5 mm.
        addWriteIn(band, p + QLatin1String(name) + QStringLiteral("Line"), x + 36.0, y, 30.0);
    }
    if (blank) {
        addWriteIn(band, p + QStringLiteral("DateWriteIn"), 48.7, 0, 51.6);
        addWriteIn(band, p + QStringLiteral("HostWriteIn"), 48.9, 6.4, kSignatureLineMm);
    }
}

void addColumnRules(ReportBand& band, const QString& prefix)
{
    // Items are named with the prefix and 1 to 6. Each rule spans the full row height.
    for (std::size_t i = 0; i < kColumnRules.size(); ++i)
        band.addLine(prefix + QString::number(i + 1), {kColumnRules[i], 0}, {kColumnRules[i], kRowMm}, kRuleMm);
}

void layColumnHeader(ReportBand& band)
{
    band.heightMm = kRowMm;
    // The box's sides fall on the first and last rules, which addColumnRules draws again over
    // them.
    band.addRect(QStringLiteral("ColumnBox"), QRectF(kColumnRules.front(), 0, kColumnRules.back() - kColumnRules.front(), kRowMm),
                 kRuleMm);
    addColumnRules(band, QStringLiteral("HeaderRule"));
    const std::array<std::pair<const char*, double>, 5> captions{{{"Team #", 26.7},
                                                                  {"Registration #", 42.9},
                                                                  {"Dog's Registered Name", 70.9},
                                                                  {"Owner's Name", 127.3},
                                                                  {"Score", 177.0}}};
    for (const auto& [caption, x] : captions)
        band.addText(QStringLiteral("Heading ") + QLatin1String(caption), {x, 2.2}, QLatin1String(caption), arial(10, true));
}

void layDetail(ReportBand& band)
{
    band.heightMm = kRowMm;
    // A filler row is a blank ruled row.
    band.addField(QStringLiteral("Team"), {26.7, 2.2}, QStringLiteral("armband")).textHook = [](const QString& value) {
        return value.trimmed() == kFillerTeamNumber ? QStringLiteral(" ") : value.trimmed();
    };
    band.addField(QStringLiteral("Registration"), {44.7, 2.2}, QStringLiteral("reg"));
    band.addField(QStringLiteral("DogName"), {68.5, 2.2}, QStringLiteral("dogname")).sizeMm = QSizeF(54.8, 0);
    band.addField(QStringLiteral("Owner"), {125.9, 2.2}, QStringLiteral("owner")).sizeMm = QSizeF(47.1, 0);
    band.addField(QStringLiteral("Score"), {175.2, 2.2}, QStringLiteral("score")).textHook = [](const QString& value) {
        return value.trimmed();
    };
    addColumnRules(band, QStringLiteral("RowRule"));
    // The row's top rule is the heavier 0.75 pt and its bottom rule the 0.5 pt one.
    band.addLine(QStringLiteral("RowTop"), {24.3, 0}, {190.5, 0}, kRuleMm);
    band.addLine(QStringLiteral("RowBottom"), {24.3, kRowMm}, {190.5, kRowMm}, kThinRuleMm);
}

// The class's sheets from the work table's first row in its report order; the rows struck()
// answers true for are struck through.
PageModel runBook(Tdmod& dm, const BookHeading& heading, std::function<bool()> struck)
{
    Report report;
    layJudgesBook(report, heading);
    // An empty std::function means no striking.
    if (struck)
        strikeThroughDetails(report, std::move(struck));
    dm.vRallybk.SetOrderToTag("report");
    TableSource source(dm.vRallybk);
    return report.run(source);
}

}  // namespace

// Always returns between 1 and a page's capacity, so at least one blank row follows the entries.
// With no rows it returns kBookFirstPageRows. Past the first page, the rows beyond it are padded
// up to the next multiple of kBookLaterPageRows.
int judgesBookFillerCount(int rows)
{
    if (rows > kBookFirstPageRows)
        return kBookLaterPageRows - (rows - kBookFirstPageRows) % kBookLaterPageRows;
    return kBookFirstPageRows - rows % kBookFirstPageRows;
}

void layJudgesBook(Report& report, const BookHeading& heading, const BlankSheet* blank)
{
    const double width = report.layout.printableMm().width();
    report.title.heightMm = 12.7;
    // Centred across the full printable width by giving it that width.
    ReportItem& title = report.title.addText(QStringLiteral("TitleText"), {0, 1.5}, kJudgesBookTitle, arial(18, true));
    title.sizeMm = QSizeF(width, 0);
    title.align = Qt::AlignHCenter;

    report.pageHeader.heightMm = 4.0;
    // Page numbers appear only on real books, not on blank sheets.
    report.pageHeader.addPageSet(QStringLiteral("PageSet"), {166.4, 0}).visible = blank == nullptr;

    // The two blocks are groups on fields no source carries: they never break, and their
    // headers head every page; the hooks below show exactly one of them on each page.
    ReportGroup& full = report.addGroup(kFullBlock, QStringLiteral("fullblock"));
    layFullSignatureBlock(full.header, heading, blank != nullptr);
    ReportGroup& initials = report.addGroup(kInitialsBlock, QStringLiteral("initialsblock"));
    layInitialsBlock(initials.header, heading, blank != nullptr);

    // Starting a new page and restarting the numbering for each db_key makes pageInSet() 1 on each
    // class's first page, which both hooks rely on.
    ReportGroup& columns = report.addGroup(QStringLiteral("Class"), QStringLiteral("db_key"));
    columns.newPage = true;
    columns.restartPageNumbers = true;
    layColumnHeader(columns.header);
    layDetail(report.detail);

    report.pageFooter.heightMm = 4.0;
    report.pageFooter.addText(QStringLiteral("FormatText"), {24.1, 0.5}, QStringLiteral("March 2008 Format"), arial(7));
    report.pageFooter.addText(QStringLiteral("CreditText"), {53.2, 0.5}, kCredit, arial(7));

    // The hooks capture the report's own address, so they stay valid for as long as this report
    // runs them.
    Report* r = &report;
    // A blank sheet is one fixed kind of page. The title, the chosen block and the capacity are
    // set once, and the return skips the per-page hooks.
    if (blank) {
        const bool firstPage = *blank == BlankSheet::FullSignatures;
        report.title.visible = firstPage;
        full.header.visible = firstPage;
        initials.header.visible = !firstPage;
        report.onStartPass = [r, firstPage] {
            r->setDetailCapacity(firstPage ? kBookFirstPageRows : kBookLaterPageRows);
        };
        return;
    }
    // Capacity is set before each page header, so the page's detail rows fit beside whichever
    // block heads it.
    report.beforeBand = [r](ReportBand& band) {
        if (band.kind() == BandKind::PageHeader)
            r->setDetailCapacity(r->pageInSet() == 1 ? kBookFirstPageRows : kBookLaterPageRows);
    };
    // Shows the full block only on page 1 of a class and the initials block on every later page.
    report.beforeGroupHeader = [r](ReportGroup& group) {
        if (group.name == kFullBlock)
            group.header.visible = r->pageInSet() == 1;
        else if (group.name == kInitialsBlock)
            group.header.visible = r->pageInSet() > 1;
    };
}

namespace {

PageModel classBookPages(Tdmod& dm, int day, const QString& classKey, bool withResults, int (*fillerCount)(int rows),
                         bool strikeAbsent)
{
    const QString key = classKey.trimmed();
    // The club name is asked for before the rows are built, so its message comes first.
    BookHeading heading;
    heading.host = dm.clubName();
    // Opens the work table before results and rows. Results are opened for the current show only
    // when scores are wanted.
    dm.openJudgesBook();
    if (withResults)
        dm.openResults(showNumberText(dm.currentShowNumber));
    const int rows = buildJudgesBookRows(dm, day, key, false, withResults);
    // Asked to fill a "page" of exactly the blank rows wanted, starting from none.
    addFillerRows(dm.vRallybk, 0, fillerCount(rows), key, day);
    dm.vRallybk.FlushDbf();

    // When the show's dates record cannot be found, the trial date stays empty. For day 2 the
    // field read is "d2_date".
    if (dm.goToOpenShowDates()) {
        const std::string dateField = QStringLiteral("d%1_date").arg(day).toStdString();
        heading.trialDate = longDateText(dateFromField(QString::fromStdString(dm.ShowDates.AsDate(dateField))));
    }
    heading.judge = dm.judgeDescription(day, key);
    // For "L1R2" the level is classTitle("L1") and the trial number is "2".
    heading.level = codes::classTitle(classCodeOf(key));
    heading.trialNumber = key.right(1);
    return runBook(dm, heading, strikeAbsent ? absentRowTest(dm, day, {key}) : std::function<bool()>());
}

int scoreInputFillerCount(int rows)
{
    // Pads to the next multiple of kScoreInputBookRows, always adding between 1 and that many
    // rows.
    return kScoreInputBookRows - rows % kScoreInputBookRows;
}

}  // namespace

PageModel judgesBookPages(Tdmod& dm, int day, const QString& classKey, bool withResults, bool strikeAbsent)
{
    return classBookPages(dm, day, classKey, withResults, judgesBookFillerCount, strikeAbsent);
}

PageModel judgesBookWithResultsPages(Tdmod& dm, int day, const QString& classKey)
{
    // With results, the score-input padding is used and absent dogs are never struck.
    return classBookPages(dm, day, classKey, true, scoreInputFillerCount, false);
}

PageModel blankScoreSheetPages(Tdmod& dm, BlankSheet sheet, bool clubName)
{
    BookHeading heading;
    if (clubName)
        heading.host = dm.clubName();
    Report report;
    layJudgesBook(report, heading, &sheet);
    const int rows = sheet == BlankSheet::FullSignatures ? kBookFirstPageRows : kBookLaterPageRows;
    // Feeds as many filler rows as the chosen page holds, each with the filler team number, so
    // every row prints blank.
    FedSource source(rows, {QStringLiteral("armband")}, [](const QString&, int) { return kFillerTeamNumber; });
    return report.run(source);
}

QString judgesBookDocumentTitle(int day, const QString& classKey)
{
    const QString key = classKey.trimmed();
    // Day 2 and "L1R2" give the title, " - Day 2 - ", then runDescription("L1", 2).
    return QStringLiteral("%1 - Day %2 - %3").arg(kJudgesBookTitle).arg(day).arg(codes::runDescription(classCodeOf(key), runOf(key)));
}

QString writeJudgesBookPdf(Tdmod& dm, const std::vector<std::pair<int, QString>>& classes, bool withResults,
                           const QString& pdfPath, bool strikeAbsent)
{
    // A single class gets its own descriptive title; none or several get the plain book title.
    const QString title = classes.size() == 1 ? judgesBookDocumentTitle(classes.front().first, classes.front().second)
                                              : kJudgesBookTitle;
    return writeLaidOutPdf(
        [&] {
            PageModel all;
            for (const auto& [day, key] : classes) {
                // Each class rebuilds the work table in turn, so the classes run one after
                // another, and their pages are moved onto the end of one model.
                PageModel sheets = judgesBookPages(dm, day, key, withResults, strikeAbsent);
                for (Page& page : sheets.pages)
                    all.pages.push_back(std::move(page));
            }
            return all;
        },
        pdfPath, title);
}

QString writeBlankScoreSheetPdf(Tdmod& dm, BlankSheet sheet, bool clubName, const QString& pdfPath)
{
    return writeLaidOutPdf([&] { return blankScoreSheetPages(dm, sheet, clubName); }, pdfPath, kJudgesBookTitle);
}
