/*
 * Paints a TProgramChart: a seconds axis along the bottom, then one numbered row per tact with its
 * coloured segments, an outline and the sound's label. SetChart and Clear replace the chart and
 * set whether anything is drawn. Both also request a new layout and a repaint, because the
 * preferred height follows the row count. Time maps linearly onto x, with W seconds filling the
 * plot's width.
 */
#include "devices/sollo/ProgramChartView.h"

#include <QPainter>

#include <algorithm>

namespace vantor::sollo {
namespace {

constexpr int kMargin = 8;
constexpr int kRowLabelWidth = 28; // "12" and some air
constexpr int kRowHeight = 20;
constexpr int kRowGap = 4;
constexpr int kAxisHeight = 22;

} // namespace

// The background is filled from the Base palette role before paintEvent runs, so a cleared view
// shows only that colour.
ProgramChartView::ProgramChartView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void ProgramChartView::SetChart(TProgramChart chart)
{
    chart_ = std::move(chart);
    shown_ = true;
    updateGeometry();
    update();
}

void ProgramChartView::Clear()
{
    chart_ = {};
    shown_ = false;
    updateGeometry();
    update();
}

QColor ProgramChartView::ColourOf(TChartColour colour)
{
    switch (colour) {
    case TChartColour::Green: return QColor(0x3c, 0xb0, 0x4a);
    case TChartColour::Yellow: return QColor(0xf2, 0xc4, 0x1b);
    case TChartColour::Red: return QColor(0xd9, 0x3b, 0x35);
    case TChartColour::Grey: return QColor(0xa8, 0xa8, 0xa8);
    }
    return Qt::black;
}

QSize ProgramChartView::sizeHint() const
{
    // The height grows with the rows. Example: 3 tacts give 2*8+22+3*24 = 110 px; a chart with no
    // rows counts as one row.
    const int rows = std::max<int>(1, static_cast<int>(chart_.rows.size()));
    return {600, 2 * kMargin + kAxisHeight + rows * (kRowHeight + kRowGap)};
}

QSize ProgramChartView::minimumSizeHint() const
{
    return {200, 2 * kMargin + kAxisHeight + kRowHeight};
}

void ProgramChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPalette pal = palette();
    if (!shown_)
        return;

    const QRect plot(kMargin + kRowLabelWidth, kMargin, width() - 2 * kMargin - kRowLabelWidth,
                     height() - 2 * kMargin - kAxisHeight);
    // A widget too small for a usable plot draws nothing instead of squashed bars.
    if (plot.width() < 10 || plot.height() < 4)
        return;
    const double pxPerMs = double(plot.width()) / (double(chart_.widthSec) * 1000.0);
    // Adding 0.5 rounds to the nearest pixel. Example: a 600 px plot with W=60 gives 0.01 px per
    // ms, so 12500 ms lands at left+125.
    auto xOf = [&](std::int64_t ms) { return plot.left() + int(double(ms) * pxPerMs + 0.5); };

    // Seconds grid: a line every second when there is room, labels every 5 s.
    const int tickEvery = plot.width() / std::max(1, chart_.widthSec) >= 6 ? 1 : 5;
    // Example: 300 px over 60 s is 5 px per second, which is below 6, so only every fifth second
    // gets a line.
    for (int s = 0; s <= chart_.widthSec; s += tickEvery) {
        const int x = xOf(std::int64_t(s) * 1000);
        // The last second always gets a major line, even when it is not a multiple of 5, so W is
        // labelled.
        const bool major = s % 5 == 0 || s == chart_.widthSec;
        p.setPen(major ? pal.color(QPalette::Mid) : pal.color(QPalette::Midlight));
        p.drawLine(x, plot.top(), x, plot.bottom());
        if (major) {
            p.setPen(pal.color(QPalette::Text));
            const QRect label(x - 20, plot.bottom() + 4, 40, kAxisHeight - 4);
            p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(s));
        }
    }
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());

    // Rows share the height there is, up to their full height.
    const int rowCount = std::max<int>(1, static_cast<int>(chart_.rows.size()));
    // Example: a 100 px plot with 6 rows gives 16-4 = 12 px per row. Rows never get thinner than 6
    // px, so with many rows they can run past the plot.
    const int rowHeight = std::clamp(plot.height() / rowCount - kRowGap, 6, kRowHeight);
    int y = plot.top() + kRowGap / 2;
    for (std::size_t i = 0; i < chart_.rows.size(); ++i, y += rowHeight + kRowGap) {
        const TChartRow &row = chart_.rows[i];
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QRect(kMargin, y, kRowLabelWidth - 4, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(i + 1));
        if (row.segments.empty())
            continue;
        const int left = xOf(row.segments.front().fromMs);
        const int right = xOf(row.segments.back().toMs);
        for (const TChartSegment &seg : row.segments) {
            // QRect's two-corner constructor includes both corners, so the -1 keeps neighbouring
            // segments from overlapping by a pixel.
            const QRect r(QPoint(xOf(seg.fromMs), y), QPoint(xOf(seg.toMs) - 1, y + rowHeight - 1));
            p.fillRect(r, ColourOf(seg.colour));
        }
        // The outline takes the first segment's colour, darkened.
        p.setPen(ColourOf(row.segments.front().colour).darker(150));
        p.drawRect(QRect(QPoint(left, y), QPoint(right - 1, y + rowHeight - 1)));
        if (!row.label.isEmpty()) {
            // The label starts inside the row's span with 4 px of padding on each side and is
            // elided to fit.
            const QRect textRect(left + 4, y, std::max(0, right - left - 8), rowHeight);
            p.setPen(Qt::black);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(row.label, Qt::ElideRight, textRect.width()));
        }
    }
}

} // namespace vantor::sollo
