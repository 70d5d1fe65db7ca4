#pragma once

// The listing document: the text a list window shows, saves and prints, held as plain data so
// that the RTF writer, the text writer and the printers all start from the same lines and can
// be tested without a window.
//
// A listing is composed the way a typewriter is used: the current font, size, weight and tab
// stops are set, and every line added afterwards takes them until they are changed.

#include <QString>
#include <QStringList>

#include <vector>

// A record's line: each field right-trimmed and padded with blanks on the right to its width
// (a field without a width is only trimmed; a longer field is kept whole), joined by tabs.
QString recordLine(const QStringList& fields, const std::vector<int>& widths);

inline const QString kArial = QStringLiteral("Arial");
inline const QString kCourierNew = QStringLiteral("Courier New");

// One line (paragraph) of a listing. Tab stops are in points (1/72 inch) from the left edge of
// the text: the unit the listings are designed in, and a whole number of twips (x 20) for RTF.
struct ListingLine {
    QString text;  // columns separated by '\t'
    QString family = kArial;
    int pointSize = 10;
    bool bold = false;
    std::vector<int> tabStopsPt;  // ascending
    // Printed on the page of the line after it: the lines of a heading and what it heads.
    bool keepWithNext = false;

    bool operator==(const ListingLine&) const = default;
};

class Listing {
public:
    // The print job's title: it goes into the page header. Not a line of the listing.
    QString title;
    std::vector<ListingLine> lines;

    // Current attributes for the lines that follow.
    void setFont(const QString& family, int pointSize, bool bold);
    void setFamily(const QString& family) { current_.family = family; }
    void setSize(int pointSize) { current_.pointSize = pointSize; }
    void setBold(bool bold) { current_.bold = bold; }
    // Tab stop n (counted from 0) at pt points; setting a stop again replaces it.
    void setTabStop(int n, int pt);
    void setTabStops(std::vector<int> stopsPt);
    void clearTabStops() { current_.tabStopsPt.clear(); }
    const ListingLine& current() const { return current_; }

    void addLine(const QString& text);
    // The line added last goes on the page of the line added next.
    void keepWithNext()
    {
        if (!lines.empty())
            lines.back().keepWithNext = true;
    }
    // The separator line: a single blank, never an empty line.
    void addBlank() { addLine(QStringLiteral(" ")); }
    // Empties the lines; the attributes and the title stay.
    void clearLines() { lines.clear(); }

    // The lines joined by '\n', tabs kept.
    QString plainText() const;

    // The usual composition of a listing, in the order a builder calls them:
    // the title in Arial bold at titleSize, then a blank line (the text is emptied first);
    void beginListing(const QString& titleLine, int titleSize);
    // an optional sub-title, then a blank line;
    void addSubTitle(const QString& text);
    // the column captions, bold at headerSize, under the given tab stops;
    void addColumnHeader(int headerSize, std::vector<int> tabStopsPt, const QStringList& captions);
    // the body in regular weight, opened by a blank line; then one addRecord per record.
    void beginBody();
    void addRecord(const QStringList& fields, const std::vector<int>& widths) { addLine(recordLine(fields, widths)); }

private:
    ListingLine current_;
};
