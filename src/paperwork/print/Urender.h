#pragma once

// Draws a page model. The same drawing serves the printer, the PDF file and the preview, so
// what the secretary sees is what comes out of the printer.
//
// The painter's origin is taken to be the corner of the paper, not of the device's printable
// area: the renderer moves in by the model's margins itself. That is why renderToDevice puts
// printers into full-page mode; otherwise each printer's own unprintable border would shift
// every form by a different amount.

#include "paperwork/print/Upagemodel.h"

#include <QImage>

#include <functional>

class QPagedPaintDevice;
class QPainter;
struct PrintRequest;

// What a window says when the printer or the PDF file refused the pages.
inline const QString kPagesNotPrintedText = QStringLiteral("The pages could not be printed.");

// Pages counted from 1, both ends included; 0 at either end means "from the first" or
// "to the last".
struct PageRange {
    int from = 0;
    int to = 0;
};

// A text item's line measured as the renderer lays it out, in millimetres, the same for every
// device: the advance of its text and its font's ascent and descent. Needs a QGuiApplication.
struct TextMetricsMm {
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
};
TextMetricsMm measureText(const TextItem& item);

// Draws page pageIndex (counted from 0) with dotsPerMm device pixels to the millimetre.
void renderPage(QPainter& painter, const PageModel& model, int pageIndex, double dotsPerMm);

// The page as an image on white paper, the whole sheet at dotsPerMm.
QImage renderPageImage(const PageModel& model, int pageIndex, double dotsPerMm);

// Sets the device to the model's paper and orientation and draws the pages in range, one
// device page each. A model without pages gives one blank page, since a print job or a PDF
// cannot be empty. False when the device could not be painted on (a file not writable).
bool renderToDevice(QPagedPaintDevice& device, const PageModel& model, PageRange range = {});

// The model as a PDF file at 1200 dpi with the given document title.
bool writePdf(const PageModel& model, const QString& path, const QString& title);
// Lays a document out and writes it as a PDF, for the command line: an error text naming the
// file when it cannot be written, a table's own message when one could not be read, or an
// empty text when the file was written.
QString writeLaidOutPdf(const std::function<PageModel()>& layOut, const QString& path, const QString& title);

// Prints the model on the printer chosen in a print dialog: its name (the default printer
// when empty), copies and page range; the job is named after the request's title. With an
// outputFile, or the request's own (the dialog's "Print to File"), the job goes to that PDF
// file instead of a printer.
bool printModel(const PageModel& model, const PrintRequest& request, const QString& outputFile = {});
