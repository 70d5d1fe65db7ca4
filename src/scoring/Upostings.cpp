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
#include "scoring/Utitles.h"

#include <QHash>
#include <QRadioButton>

#include <memory>
#include <string>
#include <utility>

namespace {

using scoring::QualifyingRun;
using scoring::TitleEarned;
using scoring::TitleProgress;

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

// The titles completed at the open show, matched to the sheet's rows: a row is the dog's team
// number in a class run of a day, and its registration number as vrallybk holds it (cut short).
class PostingTitles {
public:
    PostingTitles(TitleProgress progress, int show) : progress_(std::move(progress))
    {
        for (const TitleEarned* title : progress_.earnedAt(show)) {
            const QualifyingRun& q = title->completing();
            byRow_.insert(rowKey(QString::number(q.day), q.classKey, q.team), title);
        }
    }

    // The title the current row of vrallybk completes; nullptr for none.
    const TitleEarned* ofRow(const dbf::TTzDbf& rows) const
    {
        const auto field = [&rows](const char* name) { return QString::fromStdString(rows.AsString(name)).trimmed(); };
        const TitleEarned* title = byRow_.value(rowKey(field("day"), field("db_key"), field("armband")));
        const QString reg = field("reg").toUpper();
        if (!title || reg.isEmpty() || !title->completing().dog.startsWith(reg))
            return nullptr;
        return title;
    }

private:
    static QString rowKey(const QString& day, const QString& classKey, const QString& team)
    {
        return day + QLatin1Char('\n') + classKey.toUpper() + QLatin1Char('\n') + team;
    }

    TitleProgress progress_;
    QHash<QString, const TitleEarned*> byRow_;  // into progress_
};

// The mark beside the place of a dog whose Q completes its title, and the line at the foot of
// each page that has one telling what it means.
void layTitleMarks(Report& report, Tdmod& dm, const PostingTitles& titles)
{
    const ClassSheetCell place = classSheetCell(postingColumns(), 184.9);
    ReportItem& mark = report.detail.addComputed(QStringLiteral("TitleMark"), {place.x, 1.9}, [] { return kTitleMark; },
                                                 arial(7, true));
    mark.sizeMm = QSizeF(place.width - 1.0, 0);
    mark.align = Qt::AlignRight;
    auto rowLevel = std::make_shared<int>(0);
    auto pageLevel = std::make_shared<int>(0);
    report.beforeBand = [&dm, &titles, place, rowLevel](ReportBand& band) {
        if (band.kind() != BandKind::Detail)
            return;
        const TitleEarned* title = titles.ofRow(dm.vRallybk);
        *rowLevel = title ? title->level : 0;
        band.item(QStringLiteral("TitleMark"))->visible = title != nullptr;
        // The place moves to the left of its cell to make room for the mark.
        ReportItem* placeItem = band.item(QStringLiteral("Place"));
        placeItem->posMm.setX(title ? place.x + 0.8 : place.x);
        placeItem->align = title ? Qt::AlignLeft : Qt::AlignHCenter;
    };
    report.afterDetail = [rowLevel, pageLevel] {
        if (*rowLevel)
            *pageLevel = *rowLevel;
    };
    report.pageFooter.heightMm = 7.0;
    report.pageFooter.addComputed(QStringLiteral("TitleLegend"), {7.9, 2.0}, [pageLevel] {
        const int level = std::exchange(*pageLevel, 0);
        return level ? kTitleMark + QStringLiteral(" beside a place: this qualifying score completes the dog's ")
                           + scoring::titleName(level) + QStringLiteral(" title.")
                     : QString();
    }, arial(9, true));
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
    const PostingTitles titles(scoring::titleProgress(dm), dm.currentShowNumber);
    buildPostingRows(dm, choice);
    Report report;
    layPostingReport(report, dm, club);
    layTitleMarks(report, dm, titles);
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
