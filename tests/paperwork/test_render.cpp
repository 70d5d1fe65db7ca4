/*
 * Checks that renderPageImage turns one page of a PageModel into a raster whose pixels match the
 * millimetre geometry of its items. Items are placed in printable-area coordinates and probed in
 * paper coordinates, so each probe adds the left and top margins first. Two helpers read the image
 * back: inked samples the single pixel under a point against a dark threshold, while inkedColumns
 * scans every pixel against a lighter threshold to find the horizontal extent of all ink. The
 * parameterised case varies orientation, margins and resolution; the plain tests cover rings,
 * outlines, out-of-range pages, text boxes, alignment, scaling and strike-out.
 */
#include "paperwork/print/Urender.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whether the pixel under a point given in millimetres from the paper's corner is inked.
bool inked(const QImage& image, QPointF paperMm, double dotsPerMm)
{
    // Flooring picks the pixel that contains the point: at 2.5 dots/mm, 10.3 mm gives 25.75 and so
    // pixel 25.
    const int x = static_cast<int>(std::floor(paperMm.x() * dotsPerMm));
    const int y = static_cast<int>(std::floor(paperMm.y() * dotsPerMm));
    // A point off the image reads as blank, so probes beyond the paper fail an inked check instead
    // of reading out of bounds.
    if (!image.valid(x, y))
        return false;
    return qGray(image.pixel(x, y)) < 128;
}

// The leftmost and rightmost inked columns, in millimetres from the paper's corner.
std::pair<double, double> inkedColumns(const QImage& image, double dotsPerMm)
{
    // Starting left past the last column and right at -1 makes a blank image come back as (width /
    // d, 0), which the out-of-range page test relies on.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The threshold of 200 is lighter than inked's 128, so pale anti-aliased edge pixels
            // still count toward the extent.
            if (qGray(image.pixel(x, y)) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The right edge of pixel right is at right + 1: at 8 dots/mm, ink ending in pixel 399 reports
    // 400 / 8 = 50 mm.
    return {left / dotsPerMm, (right + 1) / dotsPerMm};
}

struct GeometryCase {
    const char* name;
    bool landscape;
    QMarginsF margins;
    double dotsPerMm;
    QRectF filledMm;   // within the printable area
    QPointF lineFrom;  // a horizontal line, 1 mm wide
    // The line runs from lineFrom to this x, keeping lineFrom's y.
    double lineToX;
};

class RenderGeometry : public ::testing::TestWithParam<GeometryCase> {};

// The cases move pixels in different ways: 2.5 dots/mm puts edges between pixels, uneven margins
// shift the origin unequally, and the landscape rectangle at x 240 to 260 plus its 10 mm margin
// lies on the paper only when the paper is turned.
const GeometryCase kGeometry[] = {
    {"PortraitDefaultMargins", false, QMarginsF(6.35, 6.35, 6.35, 6.35), 4.0, QRectF(10, 20, 30, 15), {5, 100}, 150},
    {"NoMarginsOddResolution", false, QMarginsF(0, 0, 0, 0), 2.5, QRectF(0, 0, 12, 8), {40, 250}, 210},
    {"UnevenMargins", false, QMarginsF(12.7, 20, 5, 5), 6.0, QRectF(100, 200, 40, 40), {0, 10}, 60},
    {"Landscape", true, QMarginsF(10, 15, 10, 15), 4.0, QRectF(240, 150, 20, 10), {200, 5}, 255},
};

}  // namespace

TEST_P(RenderGeometry, FilledRectangleAndLineLandOnTheirPixels)
{
    const GeometryCase& c = GetParam();
    PageModel model;
    model.landscape = c.landscape;
    model.marginsMm = c.margins;
    Page& page = model.addPage();
    // The rectangle is drawn filled, which the centre probe below depends on.
    page.addRect(c.filledMm, 0, true);
    page.addLine(c.lineFrom, {c.lineToX, c.lineFrom.y()}, 1.0);

    const double d = c.dotsPerMm;
    const QImage image = renderPageImage(model, 0, d);
    const QSizeF paper = model.paperMm();
    // The image covers the whole paper, not just the printable area, rounded to whole pixels.
    EXPECT_EQ(image.width(), std::lround(paper.width() * d));
    EXPECT_EQ(image.height(), std::lround(paper.height() * d));

    const QPointF offset(c.margins.left(), c.margins.top());
    const QRectF r = c.filledMm.translated(offset);
    EXPECT_TRUE(inked(image, r.center(), d));
    // Probing half a millimetre inside each corner keeps off the edge pixels that anti-aliasing
    // leaves half grey.
    EXPECT_TRUE(inked(image, r.topLeft() + QPointF(0.5, 0.5), d));
    EXPECT_TRUE(inked(image, r.bottomRight() - QPointF(0.5, 0.5), d));
    // 0.6 mm is more than one pixel even in the coarsest case, 2.5 dots/mm or 0.4 mm a pixel, so
    // these probes land clear of the edge.
    EXPECT_FALSE(inked(image, r.topLeft() - QPointF(0.6, 0), d)) << "left of the rectangle";
    EXPECT_FALSE(inked(image, r.topLeft() - QPointF(0, 0.6), d)) << "above the rectangle";
    EXPECT_FALSE(inked(image, r.bottomRight() + QPointF(0.6, 0), d)) << "right of the rectangle";
    EXPECT_FALSE(inked(image, r.bottomRight() + QPointF(0, 0.6), d)) << "below the rectangle";

    const QPointF from = c.lineFrom + offset;
    const QPointF to(c.lineToX + offset.x(), from.y());
    EXPECT_TRUE(inked(image, from + QPointF(0.5, 0), d));
    EXPECT_TRUE(inked(image, (from + to) / 2, d));
    // 0.3 mm off the centre line is still inside the 0.5 mm half width.
    EXPECT_TRUE(inked(image, to - QPointF(0.5, 0.3), d)) << "the line is 1 mm wide";
    // 0.9 mm from the centre line is well beyond the 0.5 mm half width.
    EXPECT_FALSE(inked(image, (from + to) / 2 - QPointF(0, 0.9), d)) << "above the line";
    EXPECT_FALSE(inked(image, (from + to) / 2 + QPointF(0, 0.9), d)) << "below the line";
    EXPECT_FALSE(inked(image, to + QPointF(0.6, 0), d)) << "ends are cut square at the end point";
    EXPECT_FALSE(inked(image, from - QPointF(0.6, 0), d));
}

// Naming each instance after its case makes failures report the case name instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, RenderGeometry, ::testing::ValuesIn(kGeometry),
                         [](const auto& test) { return std::string(test.param.name); });

// With no margins, paper and item coordinates agree; the ring of radius 10 and width 1 passes
// through the four probes 10 mm from the centre, while 61.5 and 58.5 lie 1.5 mm outside and inside
// it.
TEST(Render, CircleIsARingAroundItsCentre)
{
    PageModel model;
    model.marginsMm = QMarginsF(0, 0, 0, 0);
    model.addPage().addCircle({50, 50}, 10, 1.0);
    const double d = 5;
    const QImage image = renderPageImage(model, 0, d);
    EXPECT_FALSE(inked(image, {50, 50}, d));
    EXPECT_TRUE(inked(image, {60, 50}, d));
    EXPECT_TRUE(inked(image, {40, 50}, d));
    EXPECT_TRUE(inked(image, {50, 40}, d));
    EXPECT_TRUE(inked(image, {50, 60}, d));
    EXPECT_FALSE(inked(image, {61.5, 50}, d));
    EXPECT_FALSE(inked(image, {58.5, 50}, d));
}

TEST(Render, AHollowRectangleIsOnlyItsOutline)
{
    PageModel model;
    model.addPage().addRect(QRectF(10, 10, 40, 20), 0.5);
    const double d = 4;
    const QImage image = renderPageImage(model, 0, d);
    // The model's margins are left as they are, so the probes assume 6.35 mm on each side, the
    // same margins the first geometry case sets.
    const QPointF m(6.35, 6.35);
    // (30, 10) is on the top edge and (10, 20) on the left edge; (30, 20) is the middle.
    EXPECT_TRUE(inked(image, m + QPointF(30, 10), d));
    EXPECT_TRUE(inked(image, m + QPointF(10, 20), d));
    EXPECT_FALSE(inked(image, m + QPointF(30, 20), d));
}

TEST(Render, PagesOutsideTheModelDrawNothing)
{
    PageModel model;
    model.addPage().addRect(QRectF(0, 0, 100, 100), 0, true);
    // Index -1 and index 1 both fall outside the one-page model; an image with no ink gives left =
    // width / 2, so doubling it must give the width back.
    for (int index : {-1, 1}) {
        const QImage image = renderPageImage(model, index, 2);
        EXPECT_EQ(inkedColumns(image, 2).first * 2, image.width()) << index;
    }
}

TEST(Render, TextIsCutAtItsBoxButRunsOnWithoutOne)
{
    const QString longText = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const double d = 8;
    // A width of 0 means no text box; 20 mm makes a box from x 30 to 50.
    for (double width : {0.0, 20.0}) {
        PageModel model;
        model.marginsMm = QMarginsF(0, 0, 0, 0);
        model.addPage().addText({30, 10}, longText, QStringLiteral("Arial"), 12).widthMm = width;
        const auto [left, right] = inkedColumns(renderPageImage(model, 0, d), d);
        EXPECT_NEAR(left, 30, 0.5) << width;
        // The allowance of 1 / d is the one pixel that holds the box edge.
        if (width > 0)
            EXPECT_LE(right, 50 + 1 / d) << "cut at the box";
        else
            EXPECT_GT(right, 100) << "thirty capital Ws at 12 pt are far wider than 70 mm";
    }
}

TEST(Render, AlignmentWithoutABoxHangsOnThePosition)
{
    const double d = 8;
    // A value of -1 marks the side the text runs away from; that side need only reach 5 mm past
    // the position.
    struct Case {
        Qt::Alignment align;
        double left;
        double right;
    } const cases[] = {
        {Qt::AlignLeft, 100, -1},
        {Qt::AlignRight, -1, 100},
    };
    for (const Case& c : cases) {
        PageModel model;
        model.marginsMm = QMarginsF(0, 0, 0, 0);
        model.addPage().addText({100, 10}, QStringLiteral("HHHH"), QStringLiteral("Courier New"), 12).align = c.align;
        const auto [left, right] = inkedColumns(renderPageImage(model, 0, d), d);
        if (c.left > 0)
            EXPECT_NEAR(left, c.left, 0.6);
        else
            EXPECT_LT(left, 95);
        if (c.right > 0)
            EXPECT_NEAR(right, c.right, 0.6);
        else
            EXPECT_GT(right, 105);
    }
}

TEST(Render, TheSameDrawingScalesWithTheResolution)
{
    // The text's ink spans the same millimetres whether drawn coarse or fine, so the preview
    // at any zoom and the paper agree.
    PageModel model;
    model.addPage().addText({20, 20}, QStringLiteral("Rally Novice"), QStringLiteral("Arial"), 18).bold = true;
    // 4 and 16 dots/mm give pixels of 0.25 and 0.0625 mm, so a 0.5 mm tolerance covers the coarse
    // rounding.
    const auto coarse = inkedColumns(renderPageImage(model, 0, 4), 4);
    const auto fine = inkedColumns(renderPageImage(model, 0, 16), 16);
    EXPECT_NEAR(coarse.first, fine.first, 0.5);
    EXPECT_NEAR(coarse.second, fine.second, 0.5);
}

TEST(Render, StruckOutTextHasALineThroughIt)
{
    // The gaps between the letters are inked only where the line runs through them.
    const double d = 8;
    // Indexed by the bool: element 0 counts the plain text and element 1 the struck-out text.
    int inkedPixels[2] = {};
    for (bool struck : {false, true}) {
        PageModel model;
        model.marginsMm = QMarginsF(0, 0, 0, 0);
        model.addPage().addText({10, 10}, QStringLiteral("R a l l y"), QStringLiteral("Arial"), 14).strikeOut = struck;
        const QImage image = renderPageImage(model, 0, d);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inkedPixels[struck] += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    // The strike-out must add more than 20 dark pixels.
    EXPECT_GT(inkedPixels[true], inkedPixels[false] + 20);
}
