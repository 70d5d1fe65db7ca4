#pragma once

// The page model: what a report or a label sheet looks like once it has been laid out, as
// pages of positioned items. It knows nothing of devices, so tests can look at a layout
// without drawing it, and one renderer (Urender.h) draws it on paper, PDF and screen alike.
//
// Every position and size is in millimetres. Positions are measured from the top-left corner
// of the printable area, i.e. the paper's corner moved in by the left and top margins.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

// One line of text. posMm is the top-left corner of the text's box; the baseline lies one font
// ascent below it, so a text lands on the same spot whatever the device's resolution.
//
// With widthMm > 0 the box is that wide: the text is aligned inside it and cut off at its left
// and right edges (cut, not elided, so the printed forms never gain a "..." the layout did not
// ask for). With widthMm == 0 there is no box and nothing is cut: left alignment starts the
// text at posMm, right alignment ends it there and centring centres it on posMm.
struct TextItem {
    QPointF posMm;
    QString text;
    QString family = QStringLiteral("Arial");  // "Arial" or "Courier New"
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Qt::Alignment align = Qt::AlignLeft;  // only the horizontal flags count
    double widthMm = 0.0;
};

// A width of 0 draws the thinnest line the device can make.
struct LineItem {
    QPointF fromMm;
    QPointF toMm;
    double widthMm = 0.25;
};

// The outline is centred on the rectangle's edges; a filled rectangle is solid black.
struct RectItem {
    QRectF rectMm;
    double lineWidthMm = 0.25;
    bool filled = false;
};

// An ellipse when radiusYMm is set; a filled one is solid black.
struct CircleItem {
    QPointF centreMm;
    double radiusMm = 0.0;
    double lineWidthMm = 0.25;
    double radiusYMm = 0.0;  // 0: the same as radiusMm
    bool filled = false;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, CircleItem>;

inline constexpr double kHairlineMm = 0.25;

struct Page {
    std::vector<PageItem> items;

    // The added item, for the caller to set the rest of its fields; valid until the next add.
    TextItem& addText(QPointF posMm, const QString& text, const QString& family = QStringLiteral("Arial"),
                      double pointSize = 10.0);
    LineItem& addLine(QPointF fromMm, QPointF toMm, double widthMm = kHairlineMm);
    RectItem& addRect(const QRectF& rectMm, double lineWidthMm = kHairlineMm, bool filled = false);
    CircleItem& addCircle(QPointF centreMm, double radiusMm, double lineWidthMm = kHairlineMm);
};

struct PageModel {
    // The sheet as it is held upright (Letter); landscape turns it on its side.
    QSizeF pageMm{215.9, 279.4};
    bool landscape = false;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};
    std::vector<Page> pages;

    // A new empty page at the end; valid until the next addPage.
    Page& addPage();
    int pageCount() const { return static_cast<int>(pages.size()); }

    // The sheet as it is printed: width and height swapped in landscape.
    QSizeF paperMm() const;
    // Where the printable area lies on the paper.
    QRectF printableMm() const;
};

// The item moved by offsetMm.
PageItem movedBy(PageItem item, QPointF offsetMm);

// The texts of a page in the order they were added.
QStringList textsOn(const Page& page);
// The first text item showing exactly this text, or nullptr.
const TextItem* findText(const Page& page, const QString& text);
// Every text item showing exactly this text.
std::vector<const TextItem*> findTexts(const Page& page, const QString& text);

// The width of a text in millimetres in the font it is drawn in.
using TextWidthMm = std::function<double(const QString&)>;

// The longest prefix of text no wider than widthMm (never splitting a surrogate pair).
QString fitPrefix(const QString& text, double widthMm, const TextWidthMm& widthOf);

// How many items of one kind a page holds (count<LineItem>(page)).
template <typename Item>
int count(const Page& page)
{
    int n = 0;
    for (const PageItem& item : page.items)
        n += std::holds_alternative<Item>(item) ? 1 : 0;
    return n;
}
