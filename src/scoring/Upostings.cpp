#include "scoring/Upostings.h"

#include "data/Ubookbuild.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/print/Uclassticks.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"
#include "paperwork/reports/Uclasssheet.h"

#include <QRadioButton>

#include <string>

namespace {

const ClassSheetColumns& postingColumns()
{
    static const ClassSheetColumns columns{
        {7.9, 21.7, 53.4, 61.1, 118.0, 165.4, 182.0, 195.0},
        {{QStringLiteral("Team #"), 8.5, true},
         {QStringLiteral("Call Name"), 23.5},
         {QStringLiteral("Div"), 54.5},
         {QStringLiteral("Owner"), 63.5},
         {QStringLiteral("Breed Of Dog"), 119.1},
         {QStringLiteral("Score"), 168.5},
         {QStringLiteral("Place"), 183.9}}};
    return columns;
}

// The results as score input may hold them: open, filtered on its class and in the order its
// grid shows. The rows are looked up in team-number order and the grid's order put back.
class ResultsInTeamOrder {
public:
    explicit ResultsInTeamOrder(Tdmod& dm) : results_(dm.Results)
    {
        if (!results_.Active())
            dm.openResults(showNumberText(dm.currentShowNumber));
        tag_ = results_.CurrentTag();
        results_.SetOrderToTag("DBKEY");
    }
    ~ResultsInTeamOrder()
    {
        try {
            results_.SetOrderToTag(tag_);
        } catch (const dbf::DbfError&) {
        }
    }
    ResultsInTeamOrder(const ResultsInTeamOrder&) = delete;
    ResultsInTeamOrder& operator=(const ResultsInTeamOrder&) = delete;

private:
    dbf::TTzDbf& results_;
    std::string tag_;
};

void buildPostingRows(Tdmod& dm, const PostingChoice& choice)
{
    dm.openJudgesBook();
    ResultsInTeamOrder results(dm);
    for (const QString& key : choice.classKeys) {
        const int added = buildJudgesBookRows(dm, choice.day, key, choice.shortBreedNames, true);
        addFillerRows(dm.vRallybk, added, kPostingRowsPerPage, key, choice.day);
    }
    dm.vRallybk.FlushDbf();
    dm.vRallybk.SetOrderToTag("report");
    dm.vRallybk.First();
}

void layPostingReport(Report& report, Tdmod& dm, const QString& clubName)
{
    const ClassSheetColumns& columns = postingColumns();
    layClassSheetHeaders(report, dm, clubName, columns, kPostingRowsPerPage);

    ReportBand& row = report.detail;
    row.heightMm = 6.35;
    constexpr double y = 1.1;
    row.addField(QStringLiteral("Armband"), {9.0, y}, QStringLiteral("armband")).textHook = [](const QString& value) {
        return value.trimmed() == kFillerTeamNumber ? QString() : value;
    };
    row.addField(QStringLiteral("CallName"), {22.8, y}, QStringLiteral("callname")).sizeMm = QSizeF(53.4 - 22.8 - 0.6, 0);
    const auto centred = [&](const QString& name, double x, const QString& field) {
        ReportItem& item = row.addField(name, {x, y}, field);
        const ClassSheetCell cell = classSheetCell(columns, x);
        item.posMm.setX(cell.x);
        item.sizeMm = QSizeF(cell.width, 0);
        item.align = Qt::AlignHCenter;
    };
    centred(QStringLiteral("Division"), 55.3, QStringLiteral("division"));
    row.addField(QStringLiteral("Owner"), {62.4, y}, QStringLiteral("owner")).sizeMm = QSizeF(53.7, 0);
    row.addField(QStringLiteral("Breed"), {119.1, y}, QStringLiteral("breed")).sizeMm = QSizeF(45.0, 0);
    row.addField(QStringLiteral("Score"), {167.2, y}, QStringLiteral("score")).sizeMm = QSizeF(182.0 - 167.2 - 0.6, 0);
    centred(QStringLiteral("Place"), 184.9, QStringLiteral("placing"));
    addClassSheetRowRules(row, columns);
}

}  // namespace

PageModel postingPages(Tdmod& dm, const PostingChoice& choice)
{
    const QString club = dm.clubName();
    buildPostingRows(dm, choice);
    Report report;
    layPostingReport(report, dm, club);
    TableSource source(dm.vRallybk);
    return report.run(source);
}

PageModel postingClassPages(Tdmod& dm, int day, const QString& classKey)
{
    return postingPages(dm, {day, {classKey.trimmed()}, false});
}

QString writePostingPdf(Tdmod& dm, const PostingChoice& choice, const QString& pdfPath)
{
    return writeLaidOutPdf([&] { return postingPages(dm, choice); }, pdfPath, kPostingTitle);
}

// --- The window ----------------------------------------------------------------------------------

TPrtPlacingsForm1::TPrtPlacingsForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TClassSheetForm(dm, prompter, kPostingTitle, {}, parent)
{
    setObjectName(QStringLiteral("TPrtPlacingsForm1"));
    setWindowTitle(QStringLiteral("Print Placements for Posting"));
}

PostingChoice TPrtPlacingsForm1::choice() const
{
    return {ticks()->day(), ticks()->tickedKeys(), shortButton()->isChecked()};
}

PageModel TPrtPlacingsForm1::tickedPages()
{
    return postingPages(dm_, choice());
}
