#include "paperwork/reports/Ugatesheets.h"

#include "data/Ubookbuild.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "data/Utexts.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

constexpr double kRuleMm = 0.2646;  // 0.75 pt
constexpr double kLeftMm = 7.9;
constexpr double kRightMm = 195.3;
constexpr std::array<double, 9> kColumnRules{7.9, 21.7, 52.4, 60.1, 70.9, 78.6, 133.9, 178.3, 195.0};
// The plain-text form is set 1.5 mm to the column: wide enough that a call name (20) and an
// owner's name keep their whole length at the columns their print positions give.
constexpr double kTextColumnMm = 1.5;


void addColumnRules(ReportBand& band, double top, double bottom)
{
    for (std::size_t i = 0; i < kColumnRules.size(); ++i)
        band.addLine(QStringLiteral("%1Rule%2").arg(band.name()).arg(i + 1), {kColumnRules[i], top},
                     {kColumnRules[i], bottom}, kRuleMm);
}

QString rowText(const Tdmod& dm, const char* field)
{
    return QString::fromStdString(dm.vRallybk.AsString(field)).trimmed();
}

// "L1R2" -> "Level 1 - Run - 2"; the key always holds the class code, "R" and the run.
QString classDescription(const QString& key)
{
    return codes::runDescription(key.left(2), key.mid(3).toInt());
}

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
    report.onStartPass = [&report] { report.setDetailCapacity(kGateRowsPerPage); };

    report.pageHeader.heightMm = 7.9;
    report.pageHeader.addText(QStringLiteral("DateLabel"), {8.7, 3.4}, QStringLiteral("Date: "), arial(10, true));
    report.pageHeader.addComputed(
        QStringLiteral("DateText"), {19.3, 3.4},
        [&dm] {
            const int rec = showDatesRecord(dm.ShowDates, dm.currentShowNumber);
            return longDateText(showDayDate(dm.ShowDates, rec, rowText(dm, "day").toInt()));
        },
        arial(10, true));
    report.pageHeader.addText(QStringLiteral("ClubLabel"), {75.9, 3.4}, QStringLiteral("Name Of Club: "), arial(10, true));
    report.pageHeader.addText(QStringLiteral("ClubText"), {102.4, 3.4}, clubName, arial(10, true)).sizeMm =
        QSizeF(kRightMm - 102.4, 0);

    ReportGroup& cls = report.addGroup(QStringLiteral("Class"), QStringLiteral("db_key"));
    cls.newPage = true;
    cls.header.heightMm = 13.8;
    cls.header.addText(QStringLiteral("ClassLabel"), {9.0, 1.3}, QStringLiteral("Class:"), arial(12, true));
    cls.header.addComputed(QStringLiteral("ClassText"), {23.8, 1.3}, [&dm] { return classDescription(rowText(dm, "db_key")); },
                           arial(12, true));
    cls.header.addText(QStringLiteral("JudgeLabel"), {120.1, 1.1}, QStringLiteral("Judge: "), arial(10, true));
    // A class's header repeats on its continuation pages; its judge is looked up once.
    auto judges = std::make_shared<QHash<QString, QString>>();
    cls.header
        .addComputed(
            QStringLiteral("JudgeText"), {134.1, 1.1},
            [&dm, judges] {
                const QString day = rowText(dm, "day");
                const QString key = rowText(dm, "db_key");
                const auto known = judges->constFind(day + key);
                if (known != judges->cend())
                    return *known;
                return *judges->insert(day + key, dm.judgeDescription(day.toInt(), key).trimmed());
            },
            arial(10, true))
        .sizeMm = QSizeF(kRightMm - 134.1, 0);
    cls.header.addLine(QStringLiteral("HeadingTop"), {kLeftMm, 7.4}, {kRightMm, 7.4}, kRuleMm);
    cls.header.addLine(QStringLiteral("HeadingBottom"), {kLeftMm, 13.8}, {kRightMm, 13.8}, kRuleMm);
    addColumnRules(cls.header, 7.4, 13.8);
    const std::pair<const char*, double> headings[] = {{"Team #", 8.7}, {"Call Name", 22.8},   {"HT", 53.7},
                                                       {"Food", 61.1},  {"Div", 72.0},         {"Owner", 81.0},
                                                       {"Breed Of Dog", 134.9}, {"Score", 181.5}};
    for (const auto& [text, x] : headings)
        cls.header.addText(QStringLiteral("Heading %1").arg(QLatin1String(text)), {x, 8.6}, QLatin1String(text),
                           arial(10, true));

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
    division.posMm.setX(kColumnRules[4]);
    division.sizeMm = QSizeF(kColumnRules[5] - kColumnRules[4], 0);
    division.align = Qt::AlignHCenter;
    report.detail.addField(QStringLiteral("Owner"), {80.2, y}, QStringLiteral("owner")).sizeMm = QSizeF(52.7, 0);
    report.detail.addField(QStringLiteral("Breed"), {134.9, y}, QStringLiteral("breed")).sizeMm = QSizeF(178.3 - 134.9 - 0.6, 0);
    addColumnRules(report.detail, 0, report.detail.heightMm);
    report.detail.addLine(QStringLiteral("RowTop"), {kLeftMm, 0}, {kRightMm, 0}, kRuleMm);
    report.detail.addLine(QStringLiteral("RowBottom"), {kLeftMm, report.detail.heightMm}, {kRightMm, report.detail.heightMm},
                          kRuleMm);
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
