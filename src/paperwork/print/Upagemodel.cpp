/*
 * Holds laid-out pages as vectors of item variants, with lookups for layouts and tests. Each add
 * method appends an item and returns a reference into the vector; emplace_back may reallocate, so
 * the reference lasts only until the next add. movedBy shifts a copy of an item. fitPrefix cuts a
 * text to a width, using a measuring function the caller supplies.
 */
#include "paperwork/print/Upagemodel.h"

#include <type_traits>

TextItem& Page::addText(QPointF posMm, const QString& text, const QString& family, double pointSize)
{
    TextItem item;
    item.posMm = posMm;
    item.text = text;
    item.family = family;
    item.pointSize = pointSize;
    // std::get cannot fail here, because the element just added holds a TextItem.
    return std::get<TextItem>(items.emplace_back(std::move(item)));
}

LineItem& Page::addLine(QPointF fromMm, QPointF toMm, double widthMm)
{
    return std::get<LineItem>(items.emplace_back(LineItem{fromMm, toMm, widthMm}));
}

RectItem& Page::addRect(const QRectF& rectMm, double lineWidthMm, bool filled)
{
    return std::get<RectItem>(items.emplace_back(RectItem{rectMm, lineWidthMm, filled}));
}

CircleItem& Page::addCircle(QPointF centreMm, double radiusMm, double lineWidthMm)
{
    CircleItem item;
    item.centreMm = centreMm;
    item.radiusMm = radiusMm;
    item.lineWidthMm = lineWidthMm;
    return std::get<CircleItem>(items.emplace_back(item));
}

PageItem movedBy(PageItem item, QPointF offset)
{
    // if constexpr picks the fields to move for each alternative. The last branch is taken only by
    // CircleItem, the one alternative not named before it.
    std::visit(
        [offset](auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, TextItem>) {
                it.posMm += offset;
            } else if constexpr (std::is_same_v<T, LineItem>) {
                it.fromMm += offset;
                it.toMm += offset;
            } else if constexpr (std::is_same_v<T, RectItem>) {
                // translate moves the rectangle and keeps its size.
                it.rectMm.translate(offset);
            } else {
                it.centreMm += offset;
            }
        },
        item);
    return item;
}

Page& PageModel::addPage()
{
    return pages.emplace_back();
}

QSizeF PageModel::paperMm() const
{
    // Letter, 215.9 x 279.4, becomes 279.4 x 215.9 in landscape.
    return landscape ? pageMm.transposed() : pageMm;
}

QRectF PageModel::printableMm() const
{
    const QSizeF paper = paperMm();
    // For portrait Letter with 6.35 margins, this runs from (6.35, 6.35) to (209.55, 273.05).
    return QRectF(QPointF(marginsMm.left(), marginsMm.top()),
                  QPointF(paper.width() - marginsMm.right(), paper.height() - marginsMm.bottom()));
}

QStringList textsOn(const Page& page)
{
    QStringList texts;
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item))
            texts << text->text;
    }
    return texts;
}

const TextItem* findText(const Page& page, const QString& text)
{
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    }
    return nullptr;
}

std::vector<const TextItem*> findTexts(const Page& page, const QString& text)
{
    std::vector<const TextItem*> found;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text)
            found.push_back(t);
    }
    return found;
}

QString fitPrefix(const QString& text, double widthMm, const TextWidthMm& widthOf)
{
    if (widthOf(text) <= widthMm)
        return text;
    // Widths grow with the prefix, so the longest one that fits is found by halving.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    // Invariant: a prefix of length fits fits, and one of length tooLong does not. For "abcd"
    // where only 2 characters fit: 0/4, mid 2 fits, giving 2/4; mid 3 does not, giving 2/3; the
    // loop stops and the result is "ab".
    while (tooLong - fits > 1) {
        const qsizetype mid = fits + (tooLong - fits) / 2;
        if (widthOf(text.left(mid)) <= widthMm)
            fits = mid;
        else
            tooLong = mid;
    }
    // If the cut falls after a high surrogate, the lone half is dropped too.
    if (fits > 0 && text[fits - 1].isHighSurrogate())
        --fits;
    return text.left(fits);
}
