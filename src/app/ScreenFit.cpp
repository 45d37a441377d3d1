/*
 * Geometry helpers for placing windows on a screen area. FitRectInto shrinks a rectangle to the
 * area and shifts it inside; PlaceBeside puts a window of a given size right of, left of, below or
 * above an anchor, then falls back to the largest side room meeting a minimum size, and finally to
 * fitting the right-hand spot into the area.
 */
#include "app/ScreenFit.h"

#include <algorithm>

namespace vantor {

QRect FitRectInto(const QRect &wanted, const QRect &area)
{
    // An empty area or rectangle comes back unchanged.
    if (area.isEmpty() || wanted.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), area.width());
    const int height = std::min(wanted.height(), area.height());
    // The width never exceeds the area, so the clamp range is valid: area 1000 wide at 0, wanted
    // left 900 width 300 gives left 700.
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

QRect PlaceBeside(const QRect &anchor, const QSize &size, const QRect &area, int gap, QSize minimum)
{
    // Tried right, left, below, above; the first lying wholly in the area wins, and an empty area
    // takes the right-hand one.
    const QRect candidates[] = {
        QRect(QPoint(anchor.right() + 1 + gap, anchor.top()), size),
        QRect(QPoint(anchor.left() - gap - size.width(), anchor.top()), size),
        QRect(QPoint(anchor.left(), anchor.bottom() + 1 + gap), size),
        QRect(QPoint(anchor.left(), anchor.top() - gap - size.height()), size),
    };
    for (const QRect &candidate : candidates)
        if (area.isEmpty() || area.contains(candidate))
            return candidate;
    // The room on each side, the window made to fit it.
    const int width = std::min(size.width(), area.width());
    const int height = std::min(size.height(), area.height());
    // Each room is the strip between the anchor plus gap and the area edge on one side, no larger
    // than the window.
    const QRect rooms[] = {
        QRect(anchor.right() + 1 + gap, area.top(), std::min(width, area.right() - anchor.right() - gap),
              height),
        QRect(std::max(area.left(), anchor.left() - gap - width), area.top(),
              std::min(width, anchor.left() - gap - area.left()), height),
        QRect(area.left(), anchor.bottom() + 1 + gap, width,
              std::min(height, area.bottom() - anchor.bottom() - gap)),
        QRect(area.left(), std::max(area.top(), anchor.top() - gap - height), width,
              std::min(height, anchor.top() - gap - area.top())),
    };
    const QRect *best = nullptr;
    // The largest room meeting the minimum wins; the strict comparison keeps the earlier room on a
    // tie.
    for (const QRect &room : rooms)
        if (room.width() >= minimum.width() && room.height() >= minimum.height() &&
            (!best || room.width() * room.height() > best->width() * best->height()))
            best = &room;
    if (best) {
        // Near the anchor along the free side.
        QRect place = *best;
        // Side rooms slide vertically towards the anchor's top, rooms above or below horizontally
        // towards its left, both clamped inside the area.
        if (best == &rooms[0] || best == &rooms[1])
            place.moveTop(std::clamp(anchor.top(), area.top(), area.bottom() + 1 - place.height()));
        else
            place.moveLeft(std::clamp(anchor.left(), area.left(), area.right() + 1 - place.width()));
        return place;
    }
    // No room meets the minimum: the right-hand spot is squeezed into the area.
    return FitRectInto(candidates[0], area);
}

} // namespace vantor
