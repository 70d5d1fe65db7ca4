/*
 * Shared pieces of the class sheet layout. A page header gives the show day's date and the club,
 * and a "Class" group breaking on "db_key" heads each class with its description, its judge and
 * the column headings. Column positions come from a ClassSheetColumns: classSheetCell finds the
 * cell under an x, and the rule helpers draw its vertical and horizontal lines. The computed texts
 * read the current record of dm.vRallybk each time their band is generated. layClassSheetHeaders
 * returns the class group so the caller can finish its footer and the detail.
 */
#include "paperwork/reports/Uclasssheet.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Utexts.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/print/Ureport.h"

#include <QHash>

#include <memory>

namespace {

constexpr double kRuleMm = 0.2646;  // 0.75 pt
constexpr double kLeftMm = 7.9;
constexpr double kRightMm = 195.3;
constexpr double kHeadingTopMm = 7.4;
constexpr double kClassHeaderMm = 13.8;

QString rowText(const Tdmod& dm, const char* field)
{
    return QString::fromStdString(dm.vRallybk.AsString(field)).trimmed();
}

}  // namespace

// The first two characters and the number from the fourth character on; a key such as "XY 5" gives
// "XY" and 5. A non-numeric tail reads as 0.
QString classSheetDescription(const QString& classKey)
{
    return codes::runDescription(classKey.left(2), classKey.mid(3).toInt());
}

// A cell includes its left rule and excludes its right one. With rules {10, 30, 50}, x = 35 gives
// {30, 20}. An x outside every cell, or exactly on the last rule, keeps its own x with a width of
// 0.
ClassSheetCell classSheetCell(const ClassSheetColumns& columns, double x)
{
    ClassSheetCell cell{x, 0.0};
    for (std::size_t i = 0; i + 1 < columns.rules.size(); ++i) {
        if (columns.rules[i] <= x && x < columns.rules[i + 1])
            return {columns.rules[i], columns.rules[i + 1] - columns.rules[i]};
    }
    return cell;
}

void addClassSheetColumnRules(ReportBand& band, const ClassSheetColumns& columns, double top, double bottom)
{
    for (std::size_t i = 0; i < columns.rules.size(); ++i)
        band.addLine(QStringLiteral("%1Rule%2").arg(band.name()).arg(i + 1), {columns.rules[i], top},
                     {columns.rules[i], bottom}, kRuleMm);
}

// Reads band.heightMm when it is called, so the band's height must be set first.
void addClassSheetRowRules(ReportBand& band, const ClassSheetColumns& columns)
{
    addClassSheetColumnRules(band, columns, 0, band.heightMm);
    band.addLine(QStringLiteral("RowTop"), {kLeftMm, 0}, {kRightMm, 0}, kRuleMm);
    band.addLine(QStringLiteral("RowBottom"), {kLeftMm, band.heightMm}, {kRightMm, band.heightMm}, kRuleMm);
}

ReportGroup& layClassSheetHeaders(Report& report, Tdmod& dm, const QString& clubName, const ClassSheetColumns& columns,
                                  int rowsPerPage)
{
    // Runs at the start of each pass, so both passes start from rowsPerPage even if a hook changed
    // the capacity. It holds report by reference, so the report must outlive the run.
    report.onStartPass = [&report, rowsPerPage] { report.setDetailCapacity(rowsPerPage); };

    report.pageHeader.heightMm = 7.9;
    report.pageHeader.addText(QStringLiteral("DateLabel"), {8.7, 3.4}, QStringLiteral("Date: "), arial(10, true));
    report.pageHeader.addComputed(
        QStringLiteral("DateText"), {19.3, 3.4},
        [&dm] {
            // The date is computed for each page from the current show's dates record and the
            // current row's day number.
            const int rec = showDatesRecord(dm.ShowDates, dm.currentShowNumber);
            return longDateText(showDayDate(dm.ShowDates, rec, rowText(dm, "day").toInt()));
        },
        arial(10, true));
    report.pageHeader.addText(QStringLiteral("ClubLabel"), {75.9, 3.4}, QStringLiteral("Name Of Club: "), arial(10, true));
    report.pageHeader.addText(QStringLiteral("ClubText"), {102.4, 3.4}, clubName, arial(10, true)).sizeMm =
        QSizeF(kRightMm - 102.4, 0);

    // newPage starts every class after the first on a new page. Because repeatHeader defaults to
    // true, a class that runs over a page repeats this header.
    ReportGroup& cls = report.addGroup(QStringLiteral("Class"), QStringLiteral("db_key"));
    cls.newPage = true;
    cls.header.heightMm = kClassHeaderMm;
    cls.header.addText(QStringLiteral("ClassLabel"), {9.0, 1.3}, QStringLiteral("Class:"), arial(12, true));
    cls.header.addComputed(QStringLiteral("ClassText"), {23.8, 1.3},
                           [&dm] { return classSheetDescription(rowText(dm, "db_key")); }, arial(12, true));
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
    cls.header.addLine(QStringLiteral("HeadingTop"), {kLeftMm, kHeadingTopMm}, {kRightMm, kHeadingTopMm}, kRuleMm);
    cls.header.addLine(QStringLiteral("HeadingBottom"), {kLeftMm, kClassHeaderMm}, {kRightMm, kClassHeaderMm}, kRuleMm);
    addClassSheetColumnRules(cls.header, columns, kHeadingTopMm, kClassHeaderMm);
    for (const ClassSheetHeading& heading : columns.headings) {
        ReportItem& item =
            cls.header.addText(QStringLiteral("Heading %1").arg(heading.text), {heading.x, 8.6}, heading.text, arial(10, true));
        // Only a centred heading is moved to its cell's left rule and centred across the cell's
        // width. The others stay left-aligned at heading.x.
        if (heading.centred) {
            const ClassSheetCell cell = classSheetCell(columns, heading.x);
            item.posMm.setX(cell.x);
            item.sizeMm = QSizeF(cell.width, 0);
            item.align = Qt::AlignHCenter;
        }
    }
    // The group is owned by the report, so this reference stays valid while the report lives.
    return cls;
}
