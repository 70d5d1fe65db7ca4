/*
 * Produces the gate steward sheets, both as printed pages and as a plain-text file.
 * buildGateSheetRows refills the shared dm.vRallybk work table class by class; for print it adds
 * blank filler rows to whole pages of kGateRowsPerPage. It then leaves the table at its first row
 * in report order. layGateSheetReport puts the shared class-sheet headers over one ruled detail
 * row. gateSheetPages and gateSheetLines both build the rows first and then lay out and run the
 * report, the second as fixed-column text with the hidden class key shown and no club name. The
 * window's "Preview && Print" reaches gateSheetPages through tickedPages, and "Send To File"
 * reaches gateSheetLines through writeGateInfo.
 */
#include "paperwork/reports/Ugatesheets.h"

#include "data/Ubookbuild.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"
#include "paperwork/reports/Uclasssheet.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

// There are nine rules, which make eight columns. Each heading starts just right of a column's
// left rule. Score has a heading but no field, so that column prints empty.
const ClassSheetColumns& gateColumns()
{
    // A function-local static, built on the first call and shared by every later lay-out.
    static const ClassSheetColumns columns{
        {7.9, 21.7, 52.4, 60.1, 70.9, 78.6, 133.9, 178.3, 195.0},
        {{QStringLiteral("Team #"), 8.7},
         {QStringLiteral("Call Name"), 22.8},
         {QStringLiteral("HT"), 53.7},
         {QStringLiteral("Food"), 61.1},
         {QStringLiteral("Div"), 72.0},
         {QStringLiteral("Owner"), 81.0},
         {QStringLiteral("Breed Of Dog"), 134.9},
         {QStringLiteral("Score"), 181.5}}};
    return columns;
}

// The plain-text form is set 1.5 mm to the column: wide enough that a call name (20) and an
// owner's name keep their whole length at the columns their print positions give.
constexpr double kTextColumnMm = 1.5;

}  // namespace

// Each class's rows are added right after the previous class's rows. buildJudgesBookRows gets the
// short-breed choice and false for its last argument, where classBookPages passes its with-results
// flag.
int buildGateSheetRows(Tdmod& dm, const GateSheetChoice& choice, bool withFillers)
{
    dm.openJudgesBook();
    int rows = 0;
    for (const QString& key : choice.classKeys) {
        const int added = buildJudgesBookRows(dm, choice.day, key, choice.shortBreedNames, false);
        rows += added;
        // Pads this class alone to whole pages, counting only its own entries. For example, 40
        // entries become 72 rows: two pages of 36.
        if (withFillers)
            addFillerRows(dm.vRallybk, added, kGateRowsPerPage, key, choice.day);
    }
    // Flushed before the order is set and the cursor moved, so the report reads every row just
    // written from its first row in "report" order.
    dm.vRallybk.FlushDbf();
    dm.vRallybk.SetOrderToTag("report");
    dm.vRallybk.First();
    return rows;
}

void layGateSheetReport(Report& report, Tdmod& dm, const QString& clubName)
{
    const ClassSheetColumns& columns = gateColumns();
    // Only the headers are needed here, so the returned class group is not used.
    layClassSheetHeaders(report, dm, clubName, columns, kGateRowsPerPage);

    report.detail.heightMm = 6.35;
    constexpr double y = 1.1;
    // Shown only in the plain-text form, where no class header tells the rows apart.
    ReportItem& key = report.detail.addField(QStringLiteral("TextClassKey"), {0, y}, QStringLiteral("db_key"));
    key.visible = false;
    // Filler rows carry kFillerTeamNumber in armband. Printing it as empty leaves the filler as a
    // bare ruled row.
    report.detail.addField(QStringLiteral("Armband"), {8.7, y}, QStringLiteral("armband")).textHook =
        [](const QString& value) { return value.trimmed() == kFillerTeamNumber ? QString() : value; };
    // Width is 52.4 - 22.8 - 0.6 = 29.0 mm, which stops a long call name 0.6 mm short of the HT
    // rule.
    report.detail.addField(QStringLiteral("CallName"), {22.8, y}, QStringLiteral("callname")).sizeMm = QSizeF(52.4 - 22.8 - 0.6, 0);
    report.detail.addField(QStringLiteral("JumpHeight"), {53.7, y}, QStringLiteral("jmpht"));
    report.detail.addField(QStringLiteral("Food"), {61.6, y}, QStringLiteral("food"));
    ReportItem& division = report.detail.addField(QStringLiteral("Division"), {72.5, y}, QStringLiteral("division"));
    // 72.5 lies between the rules at 70.9 and 78.6, so the field is moved and sized to that cell
    // and centred in it.
    const ClassSheetCell divisionCell = classSheetCell(columns, 72.5);
    division.posMm.setX(divisionCell.x);
    division.sizeMm = QSizeF(divisionCell.width, 0);
    division.align = Qt::AlignHCenter;
    // 80.2 + 52.7 = 132.9, so the owner's name ends 1 mm before the Breed rule at 133.9.
    report.detail.addField(QStringLiteral("Owner"), {80.2, y}, QStringLiteral("owner")).sizeMm = QSizeF(52.7, 0);
    // 178.3 - 134.9 - 0.6 = 42.8 mm, ending just before the Score rule.
    report.detail.addField(QStringLiteral("Breed"), {134.9, y}, QStringLiteral("breed")).sizeMm = QSizeF(178.3 - 134.9 - 0.6, 0);
    // Every detail row, fillers included, gets the column rules and a rule above and below.
    addClassSheetRowRules(report.detail, columns);
}

PageModel gateSheetPages(Tdmod& dm, const GateSheetChoice& choice)
{
    // The club name is read before the rows are built, as in classBookPages, so its message
    // precedes those of the build.
    const QString club = dm.clubName();
    buildGateSheetRows(dm, choice, true);
    Report report;
    layGateSheetReport(report, dm, club);
    // absentRowTest is given the same day and keys that the rows were built from.
    if (choice.strikeAbsent)
        strikeThroughDetails(report, absentRowTest(dm, choice.day, choice.classKeys));
    // Reads the table from where the build left it: the first row in report order.
    TableSource source(dm.vRallybk);
    return report.run(source);
}

QStringList gateSheetLines(Tdmod& dm, const GateSheetChoice& choice)
{
    buildGateSheetRows(dm, choice, false);
    Report report;
    // An empty club name, since the text form has no page header to show it.
    layGateSheetReport(report, dm, QString());
    report.setVisible(QStringLiteral("TextClassKey"), true);
    TableSource source(dm.vRallybk);
    // Each 1.5 mm of position becomes one character column, so the call name at 22.8 mm starts at
    // about column 15.
    return report.runText(source, kTextColumnMm);
}

QString writeGateInfo(Tdmod& dm, const GateSheetChoice& choice, const QString& path)
{
    QByteArray bytes;
    // Each line is written as UTF-8 followed by CR LF. A DbfError from the build passes through to
    // the caller.
    for (const QString& line : gateSheetLines(dm, choice))
        bytes += line.toUtf8() + "\r\n";
    if (!saveWholeFile(path, bytes))
        return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
    return QString();
}

QString gateInfoPath(const Tdmod& dm)
{
    // The file name is appended to shows() with no separator added.
    return dm.folders().shows() + kGateInfoFileName;
}

QString gateInfoDoneText(const Tdmod& dm)
{
    return QStringLiteral("        All Done!\r\nData (without lines) is in File: \r\n\r\n")
           + QDir::toNativeSeparators(gateInfoPath(dm));
}

QString writeGateSheetsPdf(Tdmod& dm, const GateSheetChoice& choice, const QString& pdfPath)
{
    // The lambda captures by reference and is run by writeLaidOutPdf, which produces the pages and
    // writes them to pdfPath.
    return writeLaidOutPdf([&] { return gateSheetPages(dm, choice); }, pdfPath, kGateSheetsTitle);
}

// --- The window ----------------------------------------------------------------------------------

TRallyGatePrtForm1::TRallyGatePrtForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TClassSheetForm(dm, prompter, kGateSheetsTitle, {QStringLiteral("Send To File")}, parent)
{
    setObjectName(QStringLiteral("TRallyGatePrtForm1"));
    setWindowTitle(QStringLiteral("Print Gate Steward Lists "));
    // Index 0 is the single own button, "Send To File", passed to the base constructor.
    send_ = ownButton(0);
    strike_ = new QCheckBox(kStrikeAbsentCaption, this);
    // The check box goes under the breed names through addOption.
    addOption(strike_);
    connect(send_, &QPushButton::clicked, this, &TRallyGatePrtForm1::SendToFileClick);
}

GateSheetChoice TRallyGatePrtForm1::choice() const
{
    // The short radio button being checked selects short breed names.
    return {ticks()->day(), ticks()->tickedKeys(), shortButton()->isChecked(), strike_->isChecked()};
}

PageModel TRallyGatePrtForm1::tickedPages()
{
    return gateSheetPages(dm_, choice());
}

// Follows the same guard as PreviewPrintClick but without the busy label. A DbfError or a failed
// write shows as an error; otherwise the done text naming the file is shown.
void TRallyGatePrtForm1::SendToFileClick()
{
    if (!anyTicked())
        return;
    QString error;
    try {
        error = writeGateInfo(dm_, choice(), gateInfoPath(dm_));
    } catch (const dbf::DbfError& e) {
        error = QString::fromStdString(e.what());
    }
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    prompter_.information(gateInfoDoneText(dm_));
}
