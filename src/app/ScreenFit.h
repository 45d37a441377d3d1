#pragma once
// Keeping a window on the screen.

#include <QRect>

namespace vantor {

// wanted, made no larger than area and moved (as little as possible) so that it lies
// inside it. An empty area leaves wanted as it is.
QRect FitRectInto(const QRect &wanted, const QRect &area);

// Where a companion window of `size` goes so that it covers nothing of `anchor`: to its
// right, else to its left, else below, else above (top edges or left edges aligned), the
// first that lies wholly in area. When no side has room for the whole window, the side
// with the most room takes it made smaller (not below `minimum`); when none has even
// that, to the right, fitted into area.
QRect PlaceBeside(const QRect &anchor, const QSize &size, const QRect &area, int gap = 8,
                  QSize minimum = QSize(360, 200));

} // namespace vantor
