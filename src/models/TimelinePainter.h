#pragma once
// Draws a cycle timeline (CycleTimeline.h): one column of 7 px per second, one row of
// 18 px per direction of the object, the signal state of each second as a cell, a
// time scale with a number every 10 s, and a phase mark "Ф<n>" wherever the phase
// changes. The cycle page, its "Экспорт..." and `vantor5-tool timeline` all draw
// through this one painter (Qt Gui, no widgets).
//
// Picture coordinates: the picture is (7 × S + 56) × (18 × R + 52) pixels for S
// seconds and R rows; second n of the axis is at x = 46 + 7n, row j spans
// y = 42 + 18j .. 60 + 18j. Only the part asked for is painted, so a screen of a long
// timeline costs the same as a short one.

#include "models/CycleTimeline.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace vantor {

struct TimelinePicture {
    const TTimeLineSteps *steps = nullptr; // nullptr or empty: axes and labels without cells
    int seconds = 0;                       // S, the length of the time axis
    QStringList labels;                    // one per row: the object's directions in order
};

namespace timeline {
inline constexpr int kSecondWidth = 7;
inline constexpr int kRowHeight = 18;
inline constexpr int kAxisX = 46; // x of second 0
inline constexpr int kRowsTop = 42;
inline constexpr int kAxisY = 32; // the horizontal time axis
inline const QColor kGreen{0x00, 0xB3, 0x59};
inline const QColor kYellow{0xEE, 0xEE, 0x11};
inline const QColor kRed{0xF5, 0x68, 0x54};
// The largest PNG written (24 bits per pixel): 50 million pixels, about 150 MB.
inline constexpr long long kMaxPngPixels = 50'000'000;
} // namespace timeline

// (7 × S + 56, 18 × R + 52); an empty size when there are no rows.
QSize TimelinePictureSize(const TimelinePicture &picture);

// The x of a second on the axis, and the second under an x (clamped to 0..S).
int TimelineX(int second);
int TimelineSecondAt(int x, int seconds);

// Paints the part of the picture inside `exposed` (picture coordinates), white
// background included. Nothing is painted without rows.
void PaintTimeline(QPainter &painter, const TimelinePicture &picture, const QRect &exposed);

// The Russian name of a signal state ("зелёный мигающий"); "нет сигнала" for 0.
QString TimelineStateName(std::uint8_t state);

// What the picture shows at a point: the full name of a row's direction over its
// label; the direction, second, phase and state over a cell; empty elsewhere.
QString TimelineToolTip(const TimelinePicture &picture, const QPoint &point);

// The whole picture as a PNG (24-bit) or an SVG drawing of the same geometry. False
// with a Russian message when there is nothing to draw, the picture is too large for
// a PNG, or the file cannot be written (the previous file then stays).
bool SaveTimelinePng(const TimelinePicture &picture, const QString &path, QString *error);
bool SaveTimelineSvg(const TimelinePicture &picture, const QString &path, QString *error);

// Saves by the file's extension: ".png", ".svg" or ".csv" (any case); CSV needs the
// directions' 1-based numbers. Other extensions are refused with a message.
bool SaveTimeline(const TimelinePicture &picture, const std::vector<int> &directionNumbers,
                  const QString &path, QString *error);

} // namespace vantor
