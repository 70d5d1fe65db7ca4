#pragma once

// TRichPrinter: prints a listing with its formatting, a header and a footer, page by page.
//
// The printer lays the listing out into a page model, so the printer, a PDF and a preview get
// the same pages and tests can look at where everything lands. Choices made here:
// - The model's margins are the printer's margins: body text is placed from the top-left of
//   the text rectangle, the header sits above it (negative y) and the footer below it. The
//   paper's unprintable border is left to the renderer, which draws from the paper's corner.
// - Lines are measured with Qt's text layout at 1200 dpi (the renderer's own layout
//   resolution), tab stops honoured and tabs past the last stop every half inch. A line wider
//   than the text rectangle wraps, as the formatted text of a rich-text control does on paper.
// - A printed line that would cross the bottom of the text rectangle starts a new page; a line
//   taller than a whole page is printed on a page of its own. No page is begun for nothing but
//   an empty last line.
// - Each tab-separated piece of a printed line becomes one text item at the x where the text
//   layout puts it; pieces of blanks only are left out, since they draw nothing.

#include "paperwork/list/Ulisting.h"
#include "paperwork/print/Upagemodel.h"

#include <QMarginsF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct PrintRequest;

// ---- Header and footer lines ---------------------------------------------------------------

// The width of a cell whose description has no number: the width the program's own header
// and footer cells are given.
inline constexpr double kDefaultCellWidthMm = 100.0;
// How far a text narrower than its cell is kept from the cell's edge: 6 pixels at 600 dpi.
inline constexpr double kCellInsetMm = 25.4 * 6.0 / 600.0;

// One cell of a column format such as ">100|<40|^": an optional "<" (left, also the default),
// ">" (right) or "^" (centred), then the width in millimetres. A description without a usable
// number gets kDefaultCellWidthMm; a negative width counts as 0.
struct ColumnCell {
    Qt::Alignment align = Qt::AlignLeft;
    double widthMm = kDefaultCellWidthMm;

    bool operator==(const ColumnCell&) const = default;
};
std::vector<ColumnCell> parseColumnFormat(const QString& format);

// What the header and footer macros stand for on one page.
struct MacroValues {
    int line = 0;   // {$LINE}
    int page = 1;   // {$PAGE}
    QString date;   // {$DATE}
    QString time;   // {$TIME}
    QString title;  // {$TITLE}
};
// Replaces {$LINE}, {$PAGE}, {$DATE}, {$TIME} and {$TITLE}, in that order, at every occurrence;
// a macro whose replacement contains the macro itself is left as it is.
QString replaceMacros(const QString& text, const MacroValues& values);

// A cell of a header or footer line as it is drawn: the text aligned in a box starting xMm
// from the line's left edge. The box is the cell, moved by the inset when the text is narrower
// than the cell less the inset (right-aligned text to the left, left-aligned to the right).
struct PlacedCell {
    QString text;
    double xMm = 0.0;
    double widthMm = 0.0;
    Qt::Alignment align = Qt::AlignLeft;

    bool operator==(const PlacedCell&) const = default;
};
// Splits the text and the format at "|"; text column i goes in cell i, with its macros replaced
// and cut to fit. Text columns beyond the format's cells are not drawn; empty cells give no
// entry but still take their width.
std::vector<PlacedCell> placeColumns(const QString& text, const QString& format, const MacroValues& macros,
                                     const TextWidthMm& widthOf);

// ---- The printer ---------------------------------------------------------------------------

struct HeaderFooterFont {
    QString family = kCourierNew;
    double pointSize = 10.0;
    bool bold = false;
};

// The settings every list window prints with. Margins in millimetres.
struct RichPrintSettings {
    double MarginTop = 30.0;
    double MarginBottom = 25.0;
    double MarginLeft = 25.0;
    double MarginRight = 15.0;
    QString Header = QStringLiteral("{$TITLE}");
    QString HeaderFormat = QStringLiteral(">100");
    QString Footer = QStringLiteral("Page {$PAGE}");
    QString FooterFormat = QStringLiteral(">100");
    HeaderFooterFont Font_HeaderFooter;
    QString Title;  // the job's title
    bool landscape = false;
    QSizeF paperMm = PageModel{}.pageMm;  // the sheet held upright
};

// Where one printed line of the body landed: its page (from 0), the listing line it comes from
// and its box in the model's millimetres (the line's height includes the font's leading).
struct PrintedLine {
    int page = 0;
    int listingLine = 0;
    QRectF boxMm;
};

struct RichLayout {
    PageModel model;
    std::vector<PrintedLine> lines;
};

// What a running job tells whoever shows its progress.
struct PrintProgress {
    enum class Stage { Preparing, Printing, Finished };
    Stage stage = Stage::Preparing;
    QString title;
    int page = 0;  // the page being printed; 0 before the first
};
// "Preparing to Print", "Currently Printing", "Finished Printing".
QString progressStatus(PrintProgress::Stage stage);

// The title a listing is printed under: its own title, else its first line (trimmed).
QString jobTitleOf(const Listing& listing);

class TRichPrinter {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ProgressSink = std::function<void(const PrintProgress&)>;

    explicit TRichPrinter(RichPrintSettings settings = {}) : settings_(std::move(settings)) {}

    const RichPrintSettings& settings() const { return settings_; }
    bool printing() const { return printing_; }
    // Both are refused with the printer's error text while a job runs.
    std::optional<QString> setTitle(const QString& title);
    std::optional<QString> setLandscape(bool landscape);
    void setProgress(ProgressSink progress) { progress_ = std::move(progress); }

    // The listing laid out on pages numbered from firstPage; onPage hears each page's number as
    // the page is begun. Dates and times in the header and footer are those of now.
    RichLayout layout(const Listing& listing, int firstPage = 1,
                      const std::function<void(int)>& onPage = {}) const;

    // One print job: lays the listing out, reporting progress, and hands the pages to the sink
    // under the printer's title and orientation (the rest of the request is passed on as it is).
    // The error text when the job could not be printed, otherwise nullopt.
    std::optional<QString> print(const Listing& listing, const PrintRequest& request, const PrintSink& sink,
                                 int firstPage = 1);

private:
    void report(const PrintProgress& progress) const;

    RichPrintSettings settings_;
    ProgressSink progress_;
    bool printing_ = false;
};
