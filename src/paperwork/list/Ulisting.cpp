/*
 * Implements the typewriter-style composition of a Listing. The setters change only the private
 * current_ attributes, and addLine copies those attributes into each new line, so a change affects
 * only the lines added after it. The composition helpers chain these calls: beginListing clears
 * the earlier lines and sets the title font, and the later helpers rely on that font being in
 * place. recordLine builds the tab-separated text that addRecord adds.
 */
#include "paperwork/list/Ulisting.h"

#include <algorithm>

void Listing::setFont(const QString& family, int pointSize, bool bold)
{
    current_.family = family;
    current_.pointSize = pointSize;
    current_.bold = bold;
}

void Listing::setTabStop(int n, int pt)
{
    // A negative index is ignored.
    if (n < 0)
        return;
    auto& stops = current_.tabStopsPt;
    // An index past the end appends rather than filling a gap: with stops {72}, setTabStop(5, 144)
    // gives {72, 144}, so the new stop then sits at index 1, not 5.
    if (static_cast<size_t>(n) < stops.size())
        stops[static_cast<size_t>(n)] = pt;
    else
        stops.push_back(pt);
    // A stop left of an earlier one would make tabs jump backwards; keep them in order.
    std::sort(stops.begin(), stops.end());
}

void Listing::setTabStops(std::vector<int> stopsPt)
{
    std::sort(stopsPt.begin(), stopsPt.end());
    current_.tabStopsPt = std::move(stopsPt);
}

void Listing::addLine(const QString& text)
{
    // Copies family, size, weight and tab stops from current_; keepWithNext is only ever set on
    // lines.back(), so current_ never carries it.
    ListingLine line = current_;
    line.text = text;
    lines.push_back(std::move(line));
}

QString Listing::plainText() const
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const ListingLine& line : lines)
        texts << line.text;
    return texts.join(QLatin1Char('\n'));
}

void Listing::beginListing(const QString& titleLine, int titleSize)
{
    // This also resets weight to bold, but any tab stops set earlier remain in effect.
    setFont(kArial, titleSize, true);
    clearLines();
    addLine(titleLine);
    addBlank();
}

void Listing::addSubTitle(const QString& text)
{
    addLine(text);
    addBlank();
}

void Listing::addColumnHeader(int headerSize, std::vector<int> tabStopsPt, const QStringList& captions)
{
    setSize(headerSize);
    setBold(true);
    setTabStops(std::move(tabStopsPt));
    addLine(captions.join(QLatin1Char('\t')));
}

void Listing::beginBody()
{
    setBold(false);
    addBlank();
}

QString recordLine(const QStringList& fields, const std::vector<int>& widths)
{
    QStringList out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString field = fields[i];
        qsizetype end = field.size();
        // Trailing whitespace is trimmed before padding: "ab  " with width 5 becomes "ab" and then
        // "ab   ".
        while (end > 0 && field[end - 1].isSpace())
            --end;
        field.truncate(end);
        if (static_cast<size_t>(i) < widths.size())
            field = field.leftJustified(widths[static_cast<size_t>(i)], QLatin1Char(' '));
        out << field;
    }
    return out.join(QLatin1Char('\t'));
}
