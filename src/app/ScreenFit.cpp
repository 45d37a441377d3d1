#include "app/ScreenFit.h"

#include <algorithm>

namespace vantor {

QRect FitRectInto(const QRect &wanted, const QRect &area)
{
    if (area.isEmpty() || wanted.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), area.width());
    const int height = std::min(wanted.height(), area.height());
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect PlaceBeside(const QRect &anchor, const QSize &size, const QRect &area, int gap)
{
    const QRect candidates[] = {
        QRect(QPoint(anchor.right() + 1 + gap, anchor.top()), size),
        QRect(QPoint(anchor.left() - gap - size.width(), anchor.top()), size),
        QRect(QPoint(anchor.left(), anchor.bottom() + 1 + gap), size),
        QRect(QPoint(anchor.left(), anchor.top() - gap - size.height()), size),
    };
    for (const QRect &candidate : candidates)
        if (area.isEmpty() || area.contains(candidate))
            return candidate;
    return FitRectInto(candidates[0], area);
}

} // namespace vantor
