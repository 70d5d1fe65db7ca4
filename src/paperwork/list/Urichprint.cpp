#include "paperwork/list/Urichprint.h"

#include "data/Uprompter.h"
#include "data/Utoday.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QTextLayout>
#include <QTextOption>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr double kMmPerInch = 25.4;
// The renderer lays text out at this resolution too, so a text measured here is as wide on
// paper as it was when it was placed.
constexpr double kLayoutDpi = 1200.0;
constexpr double kDefaultTabPt = 36.0;  // tabs past the last stop: every half inch
// Measurements summed line by line pick up rounding; a line is not pushed to the next page
// for less than this.
constexpr double kFitSlackPx = 1e-6;

double pxToMm(double px) { return px * kMmPerInch / kLayoutDpi; }
double mmToPx(double mm) { return mm / kMmPerInch * kLayoutDpi; }
double ptToPx(double pt) { return pt * kLayoutDpi / 72.0; }

// Fonts given in points are resolved for the device they are measured on; this one stands
// for the page at the layout resolution.
QImage layoutDevice()
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(kLayoutDpi / kMmPerInch * 1000.0));
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

// The same font the renderer draws with, so measured and drawn widths agree.
QFont fontOf(const QString& family, double pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(std::max(0.1, pointSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Qt takes tab positions in units of its screen resolution and scales them to the resolution
// the font was resolved for. How much that is depends on the screen Qt runs on, so Qt is asked:
// the factor by which a tab set at some position lands further out.
double tabScale(const QImage& device)
{
    constexpr double kProbe = 1000.0;
    QTextLayout probe(QStringLiteral("\t"), fontOf(kArial, 10.0, false), &device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setTabs({QTextOption::Tab(kProbe, QTextOption::LeftTab)});
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    probe.endLayout();
    const double x = line.isValid() ? line.cursorToX(1) : 0.0;
    return x > 0.0 ? x / kProbe : 1.0;
}

// pxPerTabUnit: layout pixels per unit of a tab position (see tabScale).
QTextOption optionOf(const ListingLine& line, double pxPerTabUnit)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    QList<QTextOption::Tab> tabs;
    for (int stop : line.tabStopsPt)
        tabs << QTextOption::Tab(ptToPx(stop) / pxPerTabUnit, QTextOption::LeftTab);
    option.setTabs(tabs);
    option.setTabStopDistance(ptToPx(kDefaultTabPt) / pxPerTabUnit);
    return option;
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

std::vector<ColumnCell> parseColumnFormat(const QString& format)
{
    std::vector<ColumnCell> cells;
    for (const QString& part : format.split(QLatin1Char('|'))) {
        QStringView description = QStringView(part).trimmed();
        ColumnCell cell;
        if (!description.isEmpty()) {
            const QChar first = description.front();
            if (first == QLatin1Char('<') || first == QLatin1Char('>') || first == QLatin1Char('^')) {
                cell.align = first == QLatin1Char('>')   ? Qt::AlignRight
                             : first == QLatin1Char('^') ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
                description = description.mid(1).trimmed();
            }
        }
        bool ok = false;
        const double width = description.toDouble(&ok);
        if (ok && std::isfinite(width))
            cell.widthMm = std::max(0.0, width);
        cells.push_back(cell);
    }
    return cells;
}

QString replaceMacros(const QString& text, const MacroValues& values)
{
    const std::pair<QString, QString> macros[] = {
        {QStringLiteral("{$LINE}"), QString::number(values.line)},
        {QStringLiteral("{$PAGE}"), QString::number(values.page)},
        {QStringLiteral("{$DATE}"), values.date},
        {QStringLiteral("{$TIME}"), values.time},
        {QStringLiteral("{$TITLE}"), values.title},
    };
    QString out = text;
    for (const auto& [macro, value] : macros) {
        // Replacing a macro with text that holds it again would leave it undecided which
        // occurrence is meant; such a macro stays as written.
        if (!value.contains(macro))
            out.replace(macro, value);
    }
    return out;
}

std::vector<PlacedCell> placeColumns(const QString& text, const QString& format, const MacroValues& macros,
                                     const TextWidthMm& widthOf)
{
    std::vector<PlacedCell> placed;
    const QStringList columns = text.split(QLatin1Char('|'));
    double x = 0.0;
    qsizetype i = 0;
    for (const ColumnCell& cell : parseColumnFormat(format)) {
        const QString shown = fitPrefix(replaceMacros(columns.value(i++), macros), cell.widthMm, widthOf);
        if (!shown.isEmpty()) {
            PlacedCell out{shown, x, cell.widthMm, cell.align};
            if (widthOf(shown) < cell.widthMm - kCellInsetMm) {
                if (cell.align == Qt::AlignRight)
                    out.xMm -= kCellInsetMm;
                else if (cell.align == Qt::AlignLeft)
                    out.xMm += kCellInsetMm;
            }
            placed.push_back(std::move(out));
        }
        x += cell.widthMm;
    }
    return placed;
}

QString progressStatus(PrintProgress::Stage stage)
{
    switch (stage) {
    case PrintProgress::Stage::Preparing:
        return QStringLiteral("Preparing to Print");
    case PrintProgress::Stage::Printing:
        return QStringLiteral("Currently Printing");
    case PrintProgress::Stage::Finished:
        return QStringLiteral("Finished Printing");
    }
    return {};
}

QString jobTitleOf(const Listing& listing)
{
    if (!listing.title.isEmpty() || listing.lines.empty())
        return listing.title;
    QString first = listing.lines.front().text;
    first.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return first.trimmed();
}

std::optional<QString> TRichPrinter::setTitle(const QString& title)
{
    if (printing_)
        return QStringLiteral("Unable to change title while printing");
    settings_.Title = title;
    return std::nullopt;
}

std::optional<QString> TRichPrinter::setLandscape(bool landscape)
{
    if (printing_)
        return QStringLiteral("Unable to change orientation while printing");
    settings_.landscape = landscape;
    return std::nullopt;
}

RichLayout TRichPrinter::layout(const Listing& listing, int firstPage, const std::function<void(int)>& onPage) const
{
    const QImage device = layoutDevice();
    const double pxPerTabUnit = tabScale(device);
    RichLayout out;
    PageModel& model = out.model;
    model.pageMm = settings_.paperMm;
    model.landscape = settings_.landscape;

    const HeaderFooterFont& hf = settings_.Font_HeaderFooter;
    const QFontMetricsF furniture(fontOf(hf.family, hf.pointSize, hf.bold), &device);
    const double furnitureLineMm = pxToMm(furniture.lineSpacing());
    const TextWidthMm furnitureWidth = [&furniture](const QString& s) { return pxToMm(furniture.horizontalAdvance(s)); };
    // A footer needs at least its own line below the text.
    const double bottomMm = std::max(settings_.MarginBottom, furnitureLineMm);
    model.marginsMm = QMarginsF(settings_.MarginLeft, settings_.MarginTop, settings_.MarginRight, bottomMm);
    const QRectF textRect = model.printableMm();
    const double textWidthPx = mmToPx(std::max(0.0, textRect.width()));
    const double textHeightPx = mmToPx(std::max(0.0, textRect.height()));
    const double headerY = (settings_.MarginTop - furnitureLineMm) / 2.0 - settings_.MarginTop;
    const double footerY = std::max(0.0, textRect.height()) + (bottomMm - furnitureLineMm) / 2.0;

    const QLocale locale = QLocale::system();
    const QString date = locale.toString(today(), QLocale::ShortFormat);
    const QString time = locale.toString(QTime::currentTime(), QLocale::LongFormat);

    const auto addFurniture = [&](Page& page, const QString& text, const QString& format, const MacroValues& macros,
                                  double y) {
        for (const PlacedCell& cell : placeColumns(text, format, macros, furnitureWidth)) {
            TextItem& item = page.addText(QPointF(cell.xMm, y), cell.text, hf.family, hf.pointSize);
            item.bold = hf.bold;
            item.align = cell.align;
            item.widthMm = cell.widthMm;
        }
    };
    const auto beginPage = [&]() -> Page& {
        Page& page = model.addPage();
        // The furniture is drawn as the page begins, before any of its lines: {$LINE} is 0.
        const MacroValues macros{0, firstPage + model.pageCount() - 1, date, time, settings_.Title};
        addFurniture(page, settings_.Header, settings_.HeaderFormat, macros, headerY);
        addFurniture(page, settings_.Footer, settings_.FooterFormat, macros, footerY);
        if (onPage)
            onPage(macros.page);
        return page;
    };

    // Every line laid out first, so a run of lines kept together can be measured whole.
    std::vector<std::unique_ptr<QTextLayout>> laidOut;
    std::vector<double> heights;
    laidOut.reserve(listing.lines.size());
    heights.reserve(listing.lines.size());
    for (const ListingLine& source : listing.lines) {
        auto text = std::make_unique<QTextLayout>(source.text, fontOf(source.family, source.pointSize, source.bold), &device);
        text->setTextOption(optionOf(source, pxPerTabUnit));
        text->beginLayout();
        for (QTextLine line = text->createLine(); line.isValid(); line = text->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(textWidthPx);
        }
        text->endLayout();
        double height = 0.0;
        for (int n = 0; n < text->lineCount(); ++n)
            height += text->lineAt(n).height();
        heights.push_back(height);
        laidOut.push_back(std::move(text));
    }

    Page* page = &beginPage();
    double y = 0.0;
    bool pageUsed = false;
    for (std::size_t i = 0; i < listing.lines.size(); ++i) {
        const ListingLine& source = listing.lines[i];
        const QTextLayout& text = *laidOut[i];
        // A run of lines kept together that does not fit below starts a page of its own,
        // unless it could not fit on any page.
        if (source.keepWithNext && (i == 0 || !listing.lines[i - 1].keepWithNext)) {
            double together = 0.0;
            std::size_t j = i;
            for (; j < listing.lines.size(); ++j) {
                together += heights[j];
                if (!listing.lines[j].keepWithNext)
                    break;
            }
            if (pageUsed && y + together > textHeightPx + kFitSlackPx && together <= textHeightPx) {
                page = &beginPage();
                y = 0.0;
                pageUsed = false;
            }
        }

        for (int n = 0; n < text.lineCount(); ++n) {
            const QTextLine line = text.lineAt(n);
            const double height = line.height();
            if (pageUsed && y + height > textHeightPx + kFitSlackPx) {
                if (i + 1 == listing.lines.size() && source.text.isEmpty())
                    return out;
                page = &beginPage();
                y = 0.0;
            }
            const int end = line.textStart() + line.textLength();
            for (int from = line.textStart(); from < end;) {
                int to = from;
                while (to < end && source.text[to] != QLatin1Char('\t'))
                    ++to;
                const QString piece = source.text.mid(from, to - from);
                if (!isBlank(piece)) {
                    TextItem& item = page->addText(QPointF(pxToMm(line.cursorToX(from)), pxToMm(y)), piece,
                                                   source.family, source.pointSize);
                    item.bold = source.bold;
                }
                from = to + 1;
            }
            out.lines.push_back({model.pageCount() - 1, static_cast<int>(i),
                                 QRectF(0.0, pxToMm(y), pxToMm(line.naturalTextWidth()), pxToMm(height))});
            y += height;
            pageUsed = true;
        }
    }
    return out;
}

void TRichPrinter::report(const PrintProgress& progress) const
{
    if (progress_)
        progress_(progress);
}

std::optional<QString> TRichPrinter::print(const Listing& listing, const PrintRequest& request, const PrintSink& sink,
                                           int firstPage)
{
    if (printing_ || !sink)
        return QStringLiteral("Not be able to start the printing.");
    // Settings stay fixed while the pages are made and sent, whatever the listeners do.
    printing_ = true;
    report({PrintProgress::Stage::Preparing, settings_.Title, 0});
    const RichLayout laid = layout(listing, firstPage, [this](int page) {
        report({PrintProgress::Stage::Printing, settings_.Title, page});
    });
    PrintRequest job = request;
    job.title = settings_.Title;
    job.landscape = settings_.landscape;
    job.pages = laid.model.pageCount();
    const bool sent = sink(laid.model, job);
    if (sent)
        report({PrintProgress::Stage::Finished, settings_.Title, firstPage + laid.model.pageCount() - 1});
    printing_ = false;
    if (!sent)
        return request.outputFile.isEmpty() ? QStringLiteral("Not be able to start the printing.")
                                            : QStringLiteral("Not be able to print to a file.");
    return std::nullopt;
}
