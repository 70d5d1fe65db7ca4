/*
 * Lays out the class counts report as a banded Report and produces its pages from the counts work
 * table. Every column position comes from kRules: column() maps day n to the space between rule n
 * and rule n+1, and the detail counts, the section sums and the summary totals are all centred in
 * those boxes. Rows are grouped on the "section" field, so each section's footer sums its own rows
 * and the summary sums the whole report. TfrmClassCounts fills the table when it is constructed;
 * pages() sorts it by "srtkey" and runs the report over it.
 */
#include "paperwork/reports/Uclasscounts.h"

#include "data/Ucodes.h"
#include "data/Ucountsbuild.h"
#include "data/Udatamod.h"
#include "data/Utables.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"

#include <array>

namespace {

const QString kTitle = QStringLiteral("Class Counts - Summary Of Entries by Day");

// The day columns: the counts are centred between these rules.
constexpr std::array<double, 5> kRules{95.3, 116.9, 139.7, 162.5, 184.9};
// Left edges of the "Day n" headings, one for each column; they are not centred like the counts.
constexpr std::array<double, 4> kHeadingX{100.0, 122.2, 145.0, 168.0};
constexpr double kHeavyRuleMm = 0.7;


// Names carry the band's name so the same rule index stays unique across bands when items are
// looked up by name.
void addColumnRules(ReportBand& band, double top, double bottom)
{
    for (std::size_t i = 0; i < kRules.size(); ++i)
        band.addLine(QStringLiteral("%1Rule%2").arg(band.name()).arg(i + 1), {kRules[i], top}, {kRules[i], bottom});
}

// Day 2 gives the box from 116.9 mm, 22.8 mm wide (139.7 - 116.9). The index reads kRules[day], so
// day must lie from 1 to 4, the four columns between five rules. The zero height is fine because
// callers use only the left edge and the width.
QRectF column(int day, double top, double height)
{
    const auto i = static_cast<std::size_t>(day - 1);
    return QRectF(kRules[i], top, kRules[i + 1] - kRules[i], height);
}

// A day's sum, centred in its column; none for a day the show does not have.
void addDaySums(ReportBand& band, const QString& group, double top, int showDays, bool bold)
{
    // A sum is added for every day and hidden past showDays, so each one exists and can still be
    // shown by name.
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        const QRectF box = column(day, top, 0);
        ReportItem& sum = band.addSum(QStringLiteral("%1Day%2").arg(band.name()).arg(day), box.topLeft(),
                                      QStringLiteral("d%1").arg(day), group, arial(10, bold));
        sum.sizeMm = QSizeF(box.width(), 0);
        sum.align = Qt::AlignHCenter;
        sum.visible = day <= showDays;
    }
}

}  // namespace

void layClassCountsReport(Report& report, const QString& subTitle, int showDays)
{
    // The title and subtitle use the full printable width as their box so that they centre across
    // the page.
    const double width = report.layout.printableMm().width();

    report.title.heightMm = 16;
    ReportItem& title = report.title.addText(QStringLiteral("TitleText"), {0, 1}, kTitle, arial(12, true));
    title.sizeMm = QSizeF(width, 0);
    title.align = Qt::AlignHCenter;
    ReportItem& sub = report.title.addText(QStringLiteral("SubTitle"), {0, 7.5}, subTitle, arial(11, true));
    sub.sizeMm = QSizeF(width, 0);
    sub.align = Qt::AlignHCenter;

    report.pageHeader.heightMm = 7;
    report.pageHeader.addText(QStringLiteral("ClassNameHeading"), {25.9, 1}, QStringLiteral("Class Name"), arial(10, true));

    // The group breaks each time the section text changes. keepTogether starts a section on a new
    // page when it would not fit the rest of the current one.
    ReportGroup& section = report.addGroup(QStringLiteral("Section"), QStringLiteral("section"));
    section.keepTogether = true;
    section.header.heightMm = 9;
    section.header.addField(QStringLiteral("SectionName"), {14.6, 2.2}, QStringLiteral("section"), arial(10, true));
    // The box runs from the first rule to the last and covers 1 to 9 mm, the header's full height.
    // Its sides stand for the outer rules, so the loop draws only the inner rules, indices 1 to 3.
    section.header.addRect(QStringLiteral("HeadingBox"), QRectF(kRules.front(), 1, kRules.back() - kRules.front(), 8));
    for (std::size_t i = 1; i + 1 < kRules.size(); ++i)
        section.header.addLine(QStringLiteral("HeadingRule%1").arg(i), {kRules[i], 1}, {kRules[i], 9});
    // These headings print for every column whatever showDays is. Only the counts and sums go
    // blank past the show's days.
    for (int day = 1; day <= codes::kMaxDays; ++day)
        section.header.addText(QStringLiteral("DayHeading%1").arg(day), {kHeadingX[static_cast<std::size_t>(day - 1)], 2.6},
                               QStringLiteral("Day %1").arg(day), arial(10, true));

    report.detail.heightMm = 5.3;
    report.detail.addField(QStringLiteral("ClassName"), {23.3, 0.6}, QStringLiteral("classname"));
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        const QRectF box = column(day, 0.6, 0);
        ReportItem& count = report.detail.addField(QStringLiteral("Count%1").arg(day), box.topLeft(), QStringLiteral("d%1").arg(day));
        count.sizeMm = QSizeF(box.width(), 0);
        count.align = Qt::AlignHCenter;
        // Counts are stored right-justified; days the show does not have stay blank.
        count.textHook = [day, showDays](const QString& value) { return day <= showDays ? value.trimmed() : QString(); };
    }
    // The rules span the detail's whole height, so the rules of consecutive rows meet as
    // continuous columns. The height must be set before this call.
    addColumnRules(report.detail, 0, report.detail.heightMm);

    section.footer.heightMm = 8;
    section.footer.addLine(QStringLiteral("SubTotalTop"), {kRules.front(), 0}, {kRules.back(), 0});
    section.footer.addText(QStringLiteral("SubTotalText"), {60.6, 1.6}, QStringLiteral("Section Sub-Totals"), arial(10, true));
    // Summing over the group named "Section" means these totals cover only the current section.
    addDaySums(section.footer, section.name, 1.6, showDays, true);
    addColumnRules(section.footer, 0, 6.6);
    section.footer.addLine(QStringLiteral("SubTotalBottom"), {kRules.front(), 6.6}, {kRules.back(), 6.6});

    report.summary.heightMm = 14;
    report.summary.addLine(QStringLiteral("TotalTop"), {60.0, 3}, {kRules.back(), 3}, kHeavyRuleMm);
    report.summary.addText(QStringLiteral("TotalText"), {62.4, 4.6}, QStringLiteral("All Entries for Day"), arial(10, true));
    // An empty group name makes the totals run over every record in the report.
    addDaySums(report.summary, QString(), 4.6, showDays, true);
    report.summary.addLine(QStringLiteral("TotalBottom"), {60.0, 10}, {kRules.back(), 10}, kHeavyRuleMm);
}

TfrmClassCounts::TfrmClassCounts(Tdmod& dm, Prompter& prompter) : dm_(dm), prompter_(prompter)
{
    // openWorkTable runs before the show lookup, so the table is opened even when the show dates
    // are not defined.
    dm_.openWorkTable(counts_, tables::counts());
    // The open show's classes, whichever show the show-dates window was last on.
    const bool defined = dm_.goToOpenShowDates();
    if (defined)
        buildCountRows(dm_.ShowDates, counts_);
    countEntries(dm_.TzDbf1, counts_, prompter_);
    // With no show dates, showDays is 0, and every day's count and sum prints blank.
    showDays_ = defined ? static_cast<int>(dm_.ShowDates.AsInteger("num_days")) : 0;
    subTitle_ = dm_.clubName() + QStringLiteral(" - ") + dm_.showDateRange();
}

TfrmClassCounts::~TfrmClassCounts()
{
    counts_.Close();
}

PageModel TfrmClassCounts::pages()
{
    Report report;
    layClassCountsReport(report, subTitle_, showDays_);
    // TableSource reads the table in its current order, so the tag must be set before the source
    // is made.
    counts_.SetOrderToTag("srtkey");
    TableSource source(counts_);
    return report.run(source);
}

void TfrmClassCounts::preview(QWidget* parent, const std::function<int(QDialog&)>& runModal)
{
    // The pages are laid out again each time the preview opens, from the counts built in the
    // constructor.
    TPreviewForm form(pages(), prompter_, dm_.settings(), kTitle, parent);
    runModal(form);
}

QString writeClassCountsPdf(Tdmod& dm, Prompter& prompter, const QString& pdfPath)
{
    // A temporary TfrmClassCounts rebuilds the counts on every call. Its destructor closes the
    // table once pages() has returned.
    return writeLaidOutPdf([&] { return TfrmClassCounts(dm, prompter).pages(); }, pdfPath, kTitle);
}
