#include "paperwork/reports/Ugatesheets.h"

#include "data/Ubookbuild.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"
#include "paperwork/reports/Uclasssheet.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const ClassSheetColumns& gateColumns()
{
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

int buildGateSheetRows(Tdmod& dm, const GateSheetChoice& choice, bool withFillers)
{
    dm.openJudgesBook();
    int rows = 0;
    for (const QString& key : choice.classKeys) {
        const int added = buildJudgesBookRows(dm, choice.day, key, choice.shortBreedNames, false);
        rows += added;
        if (withFillers)
            addFillerRows(dm.vRallybk, added, kGateRowsPerPage, key, choice.day);
    }
    dm.vRallybk.FlushDbf();
    dm.vRallybk.SetOrderToTag("report");
    dm.vRallybk.First();
    return rows;
}

void layGateSheetReport(Report& report, Tdmod& dm, const QString& clubName)
{
    const ClassSheetColumns& columns = gateColumns();
    layClassSheetHeaders(report, dm, clubName, columns, kGateRowsPerPage);

    report.detail.heightMm = 6.35;
    constexpr double y = 1.1;
    // Shown only in the plain-text form, where no class header tells the rows apart.
    ReportItem& key = report.detail.addField(QStringLiteral("TextClassKey"), {0, y}, QStringLiteral("db_key"));
    key.visible = false;
    report.detail.addField(QStringLiteral("Armband"), {8.7, y}, QStringLiteral("armband")).textHook =
        [](const QString& value) { return value.trimmed() == kFillerTeamNumber ? QString() : value; };
    report.detail.addField(QStringLiteral("CallName"), {22.8, y}, QStringLiteral("callname")).sizeMm = QSizeF(52.4 - 22.8 - 0.6, 0);
    report.detail.addField(QStringLiteral("JumpHeight"), {53.7, y}, QStringLiteral("jmpht"));
    report.detail.addField(QStringLiteral("Food"), {61.6, y}, QStringLiteral("food"));
    ReportItem& division = report.detail.addField(QStringLiteral("Division"), {72.5, y}, QStringLiteral("division"));
    const ClassSheetCell divisionCell = classSheetCell(columns, 72.5);
    division.posMm.setX(divisionCell.x);
    division.sizeMm = QSizeF(divisionCell.width, 0);
    division.align = Qt::AlignHCenter;
    report.detail.addField(QStringLiteral("Owner"), {80.2, y}, QStringLiteral("owner")).sizeMm = QSizeF(52.7, 0);
    report.detail.addField(QStringLiteral("Breed"), {134.9, y}, QStringLiteral("breed")).sizeMm = QSizeF(178.3 - 134.9 - 0.6, 0);
    addClassSheetRowRules(report.detail, columns);
}

PageModel gateSheetPages(Tdmod& dm, const GateSheetChoice& choice)
{
    const QString club = dm.clubName();
    buildGateSheetRows(dm, choice, true);
    Report report;
    layGateSheetReport(report, dm, club);
    TableSource source(dm.vRallybk);
    return report.run(source);
}

QStringList gateSheetLines(Tdmod& dm, const GateSheetChoice& choice)
{
    buildGateSheetRows(dm, choice, false);
    Report report;
    layGateSheetReport(report, dm, QString());
    report.setVisible(QStringLiteral("TextClassKey"), true);
    TableSource source(dm.vRallybk);
    return report.runText(source, kTextColumnMm);
}

QString writeGateInfo(Tdmod& dm, const GateSheetChoice& choice, const QString& path)
{
    QByteArray bytes;
    for (const QString& line : gateSheetLines(dm, choice))
        bytes += line.toUtf8() + "\r\n";
    if (!saveWholeFile(path, bytes))
        return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
    return QString();
}

QString gateInfoPath(const Tdmod& dm)
{
    return dm.folders().shows() + kGateInfoFileName;
}

QString gateInfoDoneText(const Tdmod& dm)
{
    return QStringLiteral("        All Done!\r\nData (without lines) is in File: \r\n\r\n")
           + QDir::toNativeSeparators(gateInfoPath(dm));
}

QString writeGateSheetsPdf(Tdmod& dm, const GateSheetChoice& choice, const QString& pdfPath)
{
    try {
        if (!writePdf(gateSheetPages(dm, choice), pdfPath, kGateSheetsTitle))
            return QStringLiteral("%1 cannot be written").arg(pdfPath);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// --- The window ----------------------------------------------------------------------------------

TRallyGatePrtForm1::TRallyGatePrtForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); }),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); })
{
    setObjectName(QStringLiteral("TRallyGatePrtForm1"));
    setWindowTitle(QStringLiteral("Print Gate Steward Lists "));
    setModal(true);

    ticks_ = new TClassTicks(dm_.ShowDates, showDatesRecord(dm_.ShowDates, dm_.currentShowNumber),
                             TClassTicks::Captions::Short, this);
    preview_ = new QPushButton(QStringLiteral("Preview && Print"), this);
    send_ = new QPushButton(QStringLiteral("Send To File"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {ticks_->selectAllButton(), ticks_->selectOppositeButton(), preview_, send_, close}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();

    auto* panel = new QVBoxLayout;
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
    QHBoxLayout* row = breeds.row;
    panel->addLayout(row);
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
    layout->addWidget(ticks_, 1);

    connect(preview_, &QPushButton::clicked, this, &TRallyGatePrtForm1::PreviewPrintClick);
    connect(send_, &QPushButton::clicked, this, &TRallyGatePrtForm1::SendToFileClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 520);
    centreOnScreen(this);
}

TRallyGatePrtForm1::~TRallyGatePrtForm1()
{
    dm_.Results.Close();
    dm_.judgeMessageShown = false;
}

GateSheetChoice TRallyGatePrtForm1::choice() const
{
    return {ticks_->day(), ticks_->tickedKeys(), short_->isChecked()};
}

bool TRallyGatePrtForm1::anyTicked()
{
    if (!ticks_->tickedKeys().isEmpty())
        return true;
    prompter_.information(kNoClassesSelectedText);
    return false;
}

void TRallyGatePrtForm1::PreviewPrintClick()
{
    if (!anyTicked())
        return;
    busy_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageModel pages;
    QString error;
    try {
        pages = gateSheetPages(dm_, choice());
    } catch (const dbf::DbfError& e) {
        error = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    busy_->hide();
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    TPreviewForm preview(std::move(pages), prompter_, dm_.settings(), kGateSheetsTitle, this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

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
