#pragma once

// Where a text item's line lands on the page, worked out from its measured width at its own
// size, so label tests can check that a text stays on its label without drawing it. The text
// is placed whole, as if nothing cut it at its box: a text that needs the renderer's cut to
// stay inside counts as sticking out.

#include "paperwork/labels/Ulabelstock.h"
#include "paperwork/print/Upagemodel.h"
#include "paperwork/print/Urender.h"

#include <QRectF>

#include <algorithm>

inline QRectF drawnRectMm(const TextItem& item)
{
    const TextMetricsMm metrics = measureText(item);
    const double x = item.posMm.x();
    const double box = item.widthMm;
    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
    double left = x;
    if (h & Qt::AlignRight)
        left = box > 0 ? x + box - metrics.width : x - metrics.width;
    else if (h & Qt::AlignHCenter)
        left = box > 0 ? x + (box - metrics.width) / 2 : x - metrics.width / 2;
    return {left, item.posMm.y(), metrics.width, metrics.ascent + metrics.descent};
}

// The slot of the sheet whose label holds the point, or an empty rectangle.
inline QRectF slotHolding(const LabelStock& stock, QPointF pointMm)
{
    for (int button = 1; button <= stock.perSheet(); ++button) {
        const QRectF slot = stock.slotRectMm(stock.slotOfButton(button));
        if (slot.contains(pointMm))
            return slot;
    }
    return {};
}

// The text's line lies inside the label, kept `inset` from its left and right edges.
inline bool staysOnLabel(const TextItem& item, const QRectF& labelMm, double inset)
{
    constexpr double kSlack = 1e-6;
    const QRectF drawn = drawnRectMm(item);
    return drawn.left() >= labelMm.left() + inset - kSlack && drawn.right() <= labelMm.right() - inset + kSlack &&
           drawn.top() >= labelMm.top() - kSlack && drawn.bottom() <= labelMm.bottom() + kSlack;
}
