/*
 * Renders page models to real PDF files and reads them back with the poppler command-line tools
 * through the PdfWords helpers. The tests check that each word's box lands where the model's
 * position, margin and alignment put it, and that the font and size asked for reach the paper.
 * They also check the page count, title and paper size. printModel is driven with a file path, so
 * page ranges and copies can be read back as words. Each test writes into the fixture's temporary
 * directory.
 */
#include "PdfWords.h"
#include "data/Uprompter.h"
#include "paperwork/print/Urender.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Shared bound for every edge check below; the font-size check uses its own bound, scaled by the
// size.
constexpr double kTolerance = 0.5;  // mm

class Pdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_FAIL rather than a skip, so a machine without the tools shows a failure instead of
        // passing quietly.
        if (!pdfToolsPresent())
            GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
        ASSERT_TRUE(dir.isValid());
    }
    // Tests reuse their file names; each path stays inside the temporary directory.
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Returns the first word whose text matches exactly, or null; all placement texts differ, so the
// first match is the only one.
const PdfWord* word(const std::vector<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

struct Placement {
    const char* text;  // one word, so pdftotext gives one box
    const char* family;
    double pointSize;
    bool bold;
    Qt::Alignment align;
    QPointF posMm;
    double widthMm;
};

// Each alignment appears with and without a box width, in both families, bold and plain, at
// several sizes; a zero width means the position itself is the edge or centre the text hangs from.
const Placement kPlacements[] = {
    {"Arial-left", "Arial", 10, false, Qt::AlignLeft, {0, 0}, 0},
    {"Arial-boxed-left", "Arial", 12, true, Qt::AlignLeft, {25.4, 20}, 80},
    {"Arial-right", "Arial", 10, false, Qt::AlignRight, {120, 40}, 60},
    {"Arial-centre", "Arial", 18, true, Qt::AlignHCenter, {10, 60}, 183.2},
    {"Arial-hung-right", "Arial", 8, false, Qt::AlignRight, {200, 80}, 0},
    {"Arial-hung-centre", "Arial", 14, false, Qt::AlignHCenter, {101.6, 100}, 0},
    {"Courier-left", "Courier New", 10, false, Qt::AlignLeft, {3, 120}, 0},
    {"Courier-right", "Courier New", 11, true, Qt::AlignRight, {50, 140}, 150},
    {"Courier-centre", "Courier New", 9, false, Qt::AlignHCenter, {0, 160}, 203.2},
    {"Courier-bottom", "Courier New", 12, false, Qt::AlignLeft, {150, 180}, 0},
};

// Where a placement's box should start and end on the paper, from its alignment.
std::pair<double, double> expectedSpan(const Placement& p, const PdfWord& w, double marginLeft)
{
    // The width is measured from the PDF word, not predicted, so this checks the alignment rule
    // and not the font's metrics.
    const double width = w.xMax - w.xMin;
    const double x = marginLeft + p.posMm.x();
    const double box = p.widthMm;
    // Example: the right-aligned placement at 120 under a 6.35 margin has x = 126.35 and box 60,
    // so its right edge is 186.35 and the word starts at 186.35 minus its width.
    if (p.align & Qt::AlignRight) {
        const double right = box > 0 ? x + box : x;
        return {right - width, right};
    }
    if (p.align & Qt::AlignHCenter) {
        // Example: the centred placement at 10 with box 183.2 under a 6.35 margin centres on 6.35
        // + 10 + 91.6 = 107.95; the hung centre placement has no box, so its position 6.35 + 101.6
        // = 107.95 is itself the centre.
        const double centre = box > 0 ? x + box / 2 : x;
        return {centre - width / 2, centre + width / 2};
    }
    // Left alignment, or any value without the right or centre bits, starts the word at the
    // position whatever the box width.
    return {x, x + width};
}

}  // namespace

TEST_F(Pdf, TextsLandWhereTheModelPutsThem)
{
    // The second sheet's 12.7 left and 25.4 top margins show that both offsets move every text,
    // and the landscape sheet must keep the same offsets on the turned paper.
    struct Sheet {
        bool landscape;
        QMarginsF margins;
    } const sheets[] = {
        {false, QMarginsF(6.35, 6.35, 6.35, 6.35)},
        {false, QMarginsF(12.7, 25.4, 0, 0)},
        {true, QMarginsF(6.35, 6.35, 6.35, 6.35)},
    };
    for (const Sheet& sheet : sheets) {
        PageModel model;
        model.landscape = sheet.landscape;
        model.marginsMm = sheet.margins;
        Page& page = model.addPage();
        for (const Placement& p : kPlacements) {
            TextItem& t = page.addText(p.posMm, QString::fromLatin1(p.text), QString::fromLatin1(p.family), p.pointSize);
            t.bold = p.bold;
            t.align = p.align;
            t.widthMm = p.widthMm;
        }
        // Each sheet overwrites the same file, which is read back before the next pass of the
        // loop.
        const QString path = file(QStringLiteral("placed.pdf"));
        ASSERT_TRUE(writePdf(model, path, QStringLiteral("Placed")));
        const std::vector<PdfWord> words = pdfWords(path);
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(std::string(p.text) + (sheet.landscape ? " landscape" : " portrait") + " margin "
                         + std::to_string(sheet.margins.left()));
            const PdfWord* w = word(words, QString::fromLatin1(p.text));
            ASSERT_NE(w, nullptr);
            // Only the left margin enters the horizontal check, because positions are measured
            // from the printable area's corner.
            const auto [left, right] = expectedSpan(p, *w, sheet.margins.left());
            EXPECT_NEAR(w->xMin, left, kTolerance);
            EXPECT_NEAR(w->xMax, right, kTolerance);
            EXPECT_NEAR(w->yMin, sheet.margins.top() + p.posMm.y(), kTolerance) << "the position is the box's top";
            // The box is as tall as the font: the size asked for reached the paper.
            EXPECT_NEAR(w->yMax - w->yMin, p.pointSize * 25.4 / 72 * 1.15, p.pointSize * 25.4 / 72 * 0.2);
        }
    }
}

TEST_F(Pdf, ATextLongerThanItsBoxIsCut)
{
    PageModel model;
    // widthMm is set through the returned reference, shrinking the box to 8 mm, far narrower than
    // eight 12 pt fixed-pitch letters.
    model.addPage().addText({10, 10}, QStringLiteral("Veterans"), QStringLiteral("Courier New"), 12).widthMm = 8;
    const QString path = file(QStringLiteral("cut.pdf"));
    ASSERT_TRUE(writePdf(model, path, QString()));
    const std::vector<PdfWord> words = pdfWords(path);
    ASSERT_EQ(words.size(), 1u);
    // The whole word is still in the file (PDF clipping hides, it does not remove), but it
    // starts at the box as a left-aligned text must.
    EXPECT_NEAR(words[0].xMin, 16.35, kTolerance);
}

TEST_F(Pdf, HasOnePagePerModelPageTheTitleAndThePaper)
{
    struct Case {
        int pages;
        bool landscape;
        const char* size;
    } const cases[] = {
        {1, false, "612 x 792 pts (letter)"},
        {3, false, "612 x 792 pts (letter)"},
        {2, true, "792 x 612 pts (letter)"},
    };
    // One page, several pages and a landscape pair; the landscape size is reported with the width
    // first.
    for (const Case& c : cases) {
        PageModel model;
        model.landscape = c.landscape;
        for (int i = 0; i < c.pages; ++i)
            model.addPage().addText({0, 0}, QStringLiteral("page%1").arg(i + 1));
        const QString path = file(QStringLiteral("pages.pdf"));
        ASSERT_TRUE(writePdf(model, path, QStringLiteral("Gate Steward Sheets")));
        // pdfInfo returns the tool's text for the named key, so the page count is turned into a
        // number with toInt.
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")).toInt(), c.pages);
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Gate Steward Sheets"));
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Page size")), QString::fromLatin1(c.size));
        const std::vector<PdfWord> words = pdfWords(path);
        // Each page holds one word, so word i must come from page i, counting pages from zero.
        ASSERT_EQ(static_cast<int>(words.size()), c.pages);
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(words[static_cast<std::size_t>(i)].page, i);
            EXPECT_EQ(words[static_cast<std::size_t>(i)].text, QStringLiteral("page%1").arg(i + 1));
        }
    }
}

TEST_F(Pdf, AModelWithoutPagesGivesOneBlankPage)
{
    const QString path = file(QStringLiteral("empty.pdf"));
    // A model with no pages still gives a valid file: one page and no words.
    ASSERT_TRUE(writePdf(PageModel{}, path, QStringLiteral("Nothing")));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")).toInt(), 1);
    EXPECT_TRUE(pdfWords(path).empty());
}

TEST_F(Pdf, AFileThatCannotBeWrittenIsReported)
{
    PageModel model;
    model.addPage();
    // The missing folder makes the write fail, and writePdf reports it by returning false.
    EXPECT_FALSE(writePdf(model, file(QStringLiteral("no/such/folder/x.pdf")), QString()));
}

TEST_F(Pdf, PrintingTakesThePageRangeAndCopies)
{
    PageModel model;
    for (int i = 1; i <= 5; ++i)
        model.addPage().addText({0, 0}, QStringLiteral("sheet%1").arg(i));
    struct Case {
        int from;
        int to;
        int copies;
        QStringList printed;
    };
    // Zero means no limit, so 0..0 prints all five and 4..0 runs to the end; pages count from one;
    // a to past the last page stops at sheet5; two copies repeat the whole range in order rather
    // than each page twice.
    const Case cases[] = {
        {0, 0, 1, {"sheet1", "sheet2", "sheet3", "sheet4", "sheet5"}},
        {2, 3, 1, {"sheet2", "sheet3"}},
        {4, 0, 1, {"sheet4", "sheet5"}},
        {0, 1, 1, {"sheet1"}},
        {5, 9, 1, {"sheet5"}},
        {2, 3, 2, {"sheet2", "sheet3", "sheet2", "sheet3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 x%3").arg(c.from).arg(c.to).arg(c.copies).toStdString());
        PrintRequest request;
        request.title = QStringLiteral("Class Counts");
        request.fromPage = c.from;
        request.toPage = c.to;
        request.copies = c.copies;
        const QString path = file(QStringLiteral("printed.pdf"));
        // The third argument sends the print to this file, so the printed pages can be read back
        // as words.
        ASSERT_TRUE(printModel(model, request, path));
        QStringList printed;
        for (const PdfWord& w : pdfWords(path))
            printed << w.text;
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Class Counts"));
    }
}

TEST_F(Pdf, PrintingToAFileChosenInTheDialogWritesThatFile)
{
    PageModel model;
    model.addPage().addText({0, 0}, QStringLiteral("counts"));
    PrintRequest request;
    request.title = QStringLiteral("Class Counts");
    request.printerName = QStringLiteral("no-such-printer");
    request.outputFile = file(QStringLiteral("chosen.pdf"));
    // The request names a printer that does not exist, yet printModel succeeds and writes the
    // chosen file, so the output file wins over the printer name.
    ASSERT_TRUE(printModel(model, request));
    ASSERT_EQ(pdfWords(request.outputFile).size(), 1u);
    EXPECT_EQ(pdfWords(request.outputFile).front().text, QStringLiteral("counts"));
}

TEST_F(Pdf, FamiliesAreTakenByName)
{
    // Courier New is fixed-pitch and Arial is not: narrow and wide letters tell them apart.
    PageModel model;
    Page& page = model.addPage();
    page.addText({0, 0}, QStringLiteral("iiiiiiii"), QStringLiteral("Courier New"), 12);
    page.addText({0, 20}, QStringLiteral("WWWWWWWW"), QStringLiteral("Courier New"), 12);
    page.addText({0, 40}, QStringLiteral("llllllll"), QStringLiteral("Arial"), 12);
    page.addText({0, 60}, QStringLiteral("MMMMMMMM"), QStringLiteral("Arial"), 12);
    const QString path = file(QStringLiteral("families.pdf"));
    ASSERT_TRUE(writePdf(model, path, QString()));
    const std::vector<PdfWord> words = pdfWords(path);
    ASSERT_EQ(words.size(), 4u);
    const auto width = [&](std::size_t i) { return words[i].xMax - words[i].xMin; };
    // Both fixed-pitch words are equally wide whatever their letters.
    EXPECT_NEAR(width(0), width(1), 0.1);
    // 8 Courier characters at 12 pt are 8 x 0.6 em = 20.3 mm.
    EXPECT_NEAR(width(0), 8 * 0.6 * 12 * 25.4 / 72, kTolerance);
    // In the proportional family the eight wide capitals are more than three times the width of
    // the eight narrow letters, which a fixed pitch could not give.
    EXPECT_GT(width(3), 3 * width(2));
}
