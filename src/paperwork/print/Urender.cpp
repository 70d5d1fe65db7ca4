/*
 * Draws a page model onto any Qt paint target: the preview's image, a paged device, a PDF built in
 * memory and saved whole, or a printer. Every path ends in renderPage, which moves in by the
 * model's margins and hands each page item to ItemPainter through std::visit. Text is shaped by
 * fontOf and measured at one fixed layout resolution, then scaled to the device, and measureText
 * uses that same font and resolution, so widths measured while laying out match what is drawn.
 * paintPages owns the page range, the copy rounds and the newPage calls between pages, and
 * printModel chooses between a PDF file and a real printer.
 */
#include "paperwork/print/Urender.h"

#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "data/engine/Udbf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

QPen penOf(double widthMm, double dotsPerMm)
{
    QPen pen(Qt::black);
    // Negative widths clamp to zero, and millimetres become device pixels: 0.3 mm at 2 dots/mm
    // gives 0.6 px. Qt draws a width of 0 as a one-pixel cosmetic pen.
    pen.setWidthF(std::max(0.0, widthMm) * dotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Text is laid out at this one resolution on every device and then scaled to the device:
// glyph advances are rounded to whole pixels, so laying out at the screen's coarse pixels
// would make a line of text a millimetre longer in the preview than on paper.
constexpr double kLayoutDotsPerMm = 1200.0 / kMmPerInch;

QFont fontOf(const TextItem& item, const QPaintDevice& device)
{
    QFont font(item.family);
    // Fonts are sized by the device's resolution, which is not the layout resolution.
    const double deviceDpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96.0;
    // Sizes the font so that on this device it comes out as large as at the layout resolution;
    // drawText scales it back down. For 10 pt on a 96 dpi device: 10 × 1200 / 96 = 125 pt, and the
    // painter's scale of 96/1200 returns it to 10 pt.
    font.setPointSizeF(std::max(0.1, item.pointSize) * kLayoutDotsPerMm * kMmPerInch / deviceDpi);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setUnderline(item.underline);
    font.setStrikeOut(item.strikeOut);
    // No hinting and no kerning, so an advance is the plain sum of unhinted glyph widths and does
    // not change with the device's pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// A page at the layout resolution: a font resolved for it measures as it is drawn.
const QImage& layoutDevice()
{
    // Built once on first use and shared after that. One pixel is enough, because only its
    // resolution matters to font metrics: 47.24 dots/mm becomes 47244 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(kLayoutDotsPerMm * 1000.0));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

void drawText(QPainter& painter, const TextItem& item, QPointF origin, double dotsPerMm)
{
    // Empty text, or a zero or negative scale, draws nothing.
    if (item.text.isEmpty() || dotsPerMm <= 0)
        return;
    const QFont font = fontOf(item, *painter.device());
    const QFontMetricsF metrics(font, painter.device());
    const double advance = metrics.horizontalAdvance(item.text);
    // Box width in layout units; 0 means the item has no box and posMm is the anchor point itself.
    const double box = std::max(0.0, item.widthMm) * kLayoutDotsPerMm;

    double x = 0;
    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
    // Right alignment ends the text at the box's right edge, or at posMm when there is no box.
    // With a 20 mm box (945 units) and a 300-unit advance, x = 645. Centring works the same way
    // around the box's middle or around posMm.
    if (h & Qt::AlignRight)
        x = box > 0 ? box - advance : -advance;
    else if (h & Qt::AlignHCenter)
        x = box > 0 ? (box - advance) / 2 : -advance / 2;

    painter.save();
    // Translate in device pixels, then scale so that one layout unit maps to dotsPerMm /
    // kLayoutDotsPerMm device pixels.
    painter.translate(origin + item.posMm * dotsPerMm);
    painter.scale(dotsPerMm / kLayoutDotsPerMm, dotsPerMm / kLayoutDotsPerMm);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Clips only horizontally in practice: the clip reaches a line's height above and two below,
    // so overlong text is cut at the box's right edge but descenders are kept.
    if (box > 0)
        painter.setClipRect(QRectF(0, -metrics.height(), box, 3 * metrics.height()), Qt::IntersectClip);
    // The baseline sits one ascent down, so posMm is the top of the text line.
    painter.drawText(QPointF(x, metrics.ascent()), item.text);
    painter.restore();
}

// Visitor for std::visit, with one overload per page item type. origin is the top-left margin
// corner in device pixels, and at() turns millimetres into device points from there.
struct ItemPainter {
    QPainter& painter;
    QPointF origin;
    double dotsPerMm;

    QPointF at(QPointF mm) const { return origin + mm * dotsPerMm; }

    void operator()(const TextItem& item) const { drawText(painter, item, origin, dotsPerMm); }

    void operator()(const LineItem& item) const
    {
        painter.setPen(penOf(item.widthMm, dotsPerMm));
        painter.drawLine(at(item.fromMm), at(item.toMm));
    }

    void operator()(const RectItem& item) const
    {
        const QRectF rect(at(item.rectMm.topLeft()), at(item.rectMm.bottomRight()));
        painter.setPen(penOf(item.lineWidthMm, dotsPerMm));
        painter.setBrush(item.filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        painter.drawRect(rect);
        // The brush is reset so that a later shape is not filled by what this one left behind.
        painter.setBrush(Qt::NoBrush);
    }

    void operator()(const CircleItem& item) const
    {
        painter.setPen(penOf(item.lineWidthMm, dotsPerMm));
        painter.setBrush(item.filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
        const double rx = item.radiusMm * dotsPerMm;
        // A zero or negative vertical radius falls back to the horizontal one, which gives a
        // circle.
        const double ry = (item.radiusYMm > 0 ? item.radiusYMm : item.radiusMm) * dotsPerMm;
        painter.drawEllipse(at(item.centreMm), rx, ry);
        painter.setBrush(Qt::NoBrush);
    }
};

QPageLayout layoutOf(const PageModel& model)
{
    // FuzzyMatch snaps a size close to a standard paper size onto that size.
    const QPageSize size(model.pageMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Zero margins, because renderPage applies the model's margins itself.
    return QPageLayout(size, model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The pages to draw, counted from 0; empty when the model has none.
std::pair<int, int> pagesIn(const PageModel& model, PageRange range)
{
    // With 5 pages, range {2,0} gives pages 1..4; range {9,3} gives from = min(8,4) = 4 and to =
    // max(4,2) = 4, so a single page.
    const int last = model.pageCount() - 1;
    const int from = range.from > 0 ? std::min(range.from - 1, last) : 0;
    const int to = range.to > 0 ? std::min(range.to - 1, last) : last;
    return {from, std::max(from, to)};
}

bool paintPages(QPagedPaintDevice& device, const PageModel& model, PageRange range, int copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // For the PDF writer at 1200 dpi this equals kLayoutDotsPerMm, so text is drawn at a scale of
    // 1.
    const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
    // The painter has already begun, so ending it here leaves the device's one blank page.
    if (model.pages.empty())
        return painter.end();
    const auto [from, to] = pagesIn(model, range);
    bool first = true;
    // Copies wrap around the page loop, which collates them: 1,2,3,1,2,3. newPage comes before
    // every page except the first, because the device starts with one page already open.
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = from; i <= to; ++i) {
            if (!first && !device.newPage())
                return false;
            first = false;
            renderPage(painter, model, i, dotsPerMm);
        }
    }
    return painter.end();
}

}  // namespace

// Uses the same fontOf as drawText on the layout image and divides by the layout resolution: an
// advance of 945 units is 20 mm.
TextMetricsMm measureText(const TextItem& item)
{
    const QImage& device = layoutDevice();
    const QFontMetricsF metrics(fontOf(item, device), &device);
    return {metrics.horizontalAdvance(item.text) / kLayoutDotsPerMm, metrics.ascent() / kLayoutDotsPerMm,
            metrics.descent() / kLayoutDotsPerMm};
}

void renderPage(QPainter& painter, const PageModel& model, int pageIndex, double dotsPerMm)
{
    // An index outside the model draws nothing.
    if (pageIndex < 0 || pageIndex >= model.pageCount())
        return;
    // save/restore keeps pen and brush changes made by the items from reaching the caller's
    // painter.
    painter.save();
    const ItemPainter draw{painter, QPointF(model.marginsMm.left(), model.marginsMm.top()) * dotsPerMm, dotsPerMm};
    for (const PageItem& item : model.pages[static_cast<std::size_t>(pageIndex)].items)
        std::visit(draw, item);
    painter.restore();
}

QImage renderPageImage(const PageModel& model, int pageIndex, double dotsPerMm)
{
    // The whole sheet, margins included, rounded to pixels and at least 1×1: A4 at 2 dots/mm is
    // 420×594.
    const QSizeF paper = model.paperMm() * dotsPerMm;
    QImage image(std::max(1, static_cast<int>(std::lround(paper.width()))),
                 std::max(1, static_cast<int>(std::lround(paper.height()))), QImage::Format_RGB32);
    // A new RGB32 image is uninitialised, so it is filled white to serve as paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    renderPage(painter, model, pageIndex, dotsPerMm);
    return image;
}

bool renderToDevice(QPagedPaintDevice& device, const PageModel& model, PageRange range)
{
    // Full-page mode makes the painter's origin the paper corner, as renderPage expects.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    // A layout the device refuses ends the job before anything is drawn.
    if (!device.setPageLayout(layoutOf(model)))
        return false;
    return paintPages(device, model, range, 1);
}

namespace {

// A PDF is made in memory and written whole, so a disk that refuses it leaves no cut-off file
// and is told as a failure.
bool pdfFile(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint)
{
    // The PDF goes into this buffer and is written to disk only once painting has succeeded.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&bytes);
        // Matches the layout resolution, so the PDF needs no text scaling.
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quindle Trial Secretary"));
        // A failed paint returns false without writing any file.
        if (!paint(writer))
            return false;
    }
    return saveWholeFile(path, bytes.data());
}

}  // namespace

bool writePdf(const PageModel& model, const QString& path, const QString& title)
{
    return pdfFile(path, title, [&](QPagedPaintDevice& device) { return renderToDevice(device, model); });
}

QString writeLaidOutPdf(const std::function<PageModel()>& layOut, const QString& path, const QString& title)
{
    // Only table errors thrown while laying out are turned into their message; any other exception
    // passes to the caller.
    try {
        if (!writePdf(layOut(), path, title))
            return QStringLiteral("%1 cannot be written").arg(path);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

bool printModel(const PageModel& model, const PrintRequest& request, const QString& outputFile)
{
    // An explicit outputFile wins over the request's own file.
    const QString pdf = outputFile.isEmpty() ? request.outputFile : outputFile;
    // A copy count below 1 is printed once.
    const int copies = std::max(1, request.copies);
    const PageRange range{request.fromPage, request.toPage};
    if (!pdf.isEmpty()) {
        // A PDF has no copy count, so copies are painted as repeated collated rounds. QPdfWriter
        // needs no full-page switch.
        return pdfFile(pdf, request.title, [&](QPagedPaintDevice& device) {
            return device.setPageLayout(layoutOf(model)) && paintPages(device, model, range, copies);
        });
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setDocName(request.title);
    printer.setFullPage(true);
    if (!printer.setPageLayout(layoutOf(model)))
        return false;
    // A printer that cannot make copies itself gets the pages again, collated, as the
    // secretary would sort them by hand anyway.
    int rounds = 1;
    // A printer that makes copies itself is painted once, with its copy count set.
    if (printer.supportsMultipleCopies())
        printer.setCopyCount(copies);
    else
        rounds = copies;
    return paintPages(printer, model, range, rounds);
}
