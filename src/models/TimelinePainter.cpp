/*
 * Renders a cycle timeline into any QPainter target and saves it as PNG, SVG or CSV.
 * TimelinePictureSize fixes the geometry from the row labels and the second count. PaintTimeline
 * draws only inside the rectangle it is given, deriving the range of ticks and steps from that
 * rectangle, so its cost follows the exposed area rather than the timeline's length. The same
 * routine serves widget painting and both image writers; the writers render into a memory buffer
 * and hand the bytes to WriteFileAtomically. TimelineToolTip inverts the geometry to find the row
 * and step under a point.
 */
#include "models/TimelinePainter.h"

#include "app/FileIo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QSvgGenerator>

#include <algorithm>

namespace vantor {
namespace {

using namespace timeline;

// Point sizes 8 and 7 at 96 dots per inch, in pixels, so that the picture is the
// same on every screen and in every file.
QFont TimelineFont(int pixels)
{
    QFont font(QStringLiteral("Verdana"));
    // The style hint lets Qt fall back to a sans-serif face when the named family is not
    // installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

constexpr int kLabelPixels = 11; // 8 pt
constexpr int kScalePixels = 9;  // 7 pt

// One cell: 8 × 11 pixels from (x, y), outline included.
void PaintCell(QPainter &painter, int x, int y, std::uint8_t state)
{
    const QRect cell(x, y, 7, 10); // a 1-pixel outline covers x .. x + 7, y .. y + 10
    const auto solid = [&](const QColor &colour) {
        painter.setBrush(colour);
        painter.drawRect(cell);
    };
    const auto hatched = [&](const QColor &colour) {
        // The interior is first filled white because the DiagCrossPattern brush paints only its
        // lines, and whatever lies beneath would otherwise show between them.
        painter.fillRect(QRect(x + 1, y + 1, 6, 9), Qt::white);
        painter.setBrush(QBrush(colour, Qt::DiagCrossPattern));
        painter.drawRect(cell);
    };
    // States 0, 255 and any unlisted value reach the default branch and leave the cell blank.
    switch (state) {
    case 1:   // red
    case 253: // all red
        solid(kRed);
        break;
    case 2: // green
    case 3: // green while a softly conflicting direction is active
        solid(kGreen);
        break;
    case 4: // green flashing
        hatched(kGreen);
        break;
    case 5: // yellow
        solid(kYellow);
        break;
    case 6: // red and yellow
        solid(kYellow);
        painter.setBrush(kRed);
        // The triangle runs from the top-left to the top-right and bottom-left corners, so red
        // covers the upper-left half and yellow stays in the lower-right half.
        painter.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 7, y), QPoint(x, y + 10)}));
        break;
    case 254: // yellow flashing
        hatched(kYellow);
        break;
    default: // none, off and anything unknown: nothing
        break;
    }
}

} // namespace

QSize TimelinePictureSize(const TimelinePicture &picture)
{
    // The row count comes from the labels, not from the steps, so a picture without steps still
    // has its full size.
    const int rows = static_cast<int>(picture.labels.size());
    if (rows == 0)
        return {};
    // For example, 60 s and 4 rows give 7·60 + 56 = 476 by 18·4 + 52 = 124. Negative seconds count
    // as 0.
    return {kSecondWidth * std::max(picture.seconds, 0) + 56, kRowHeight * rows + 52};
}

int TimelineX(int second)
{
    return kAxisX + kSecondWidth * second;
}

int TimelineSecondAt(int x, int seconds)
{
    // For example, x = 60 gives (60 − 46) / 7 = 2. Any x left of the axis clamps to 0, and any x
    // past the end clamps to S.
    return std::clamp((x - kAxisX) / kSecondWidth, 0, std::max(seconds, 0));
}

void PaintTimeline(QPainter &painter, const TimelinePicture &picture, const QRect &exposed)
{
    const QSize size = TimelinePictureSize(picture);
    if (size.isEmpty())
        return;
    // Painting is limited to the picture. An exposed rectangle wholly outside it returns at once.
    const QRect area = exposed.intersected(QRect(QPoint(0, 0), size));
    if (area.isEmpty())
        return;
    const int rows = static_cast<int>(picture.labels.size());
    const int seconds = std::max(picture.seconds, 0);
    // The frame starts at x = 10, and 36 more reaches the axis at 46. So for S = 60 the frame ends
    // at 10 + 456 = 466, the axis' end.
    const int width = kSecondWidth * seconds + 36; // from the frame's left edge to the axis' end

    painter.save();
    painter.setClipRect(area);
    // Antialiasing is off so that the zero-width (one-pixel cosmetic) pen and the cell outlines
    // land on whole pixel columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(area, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);

    // Frame, row labels and the lines between rows.
    painter.drawRect(QRect(10, kRowsTop, width, kRowHeight * rows));
    painter.setFont(TimelineFont(kLabelPixels));
    const QFontMetrics labelMetrics(painter.font());
    for (int i = 0; i < rows; ++i) {
        const int top = kRowsTop + kRowHeight * i;
        // A label is laid out only when the exposed area reaches left of the axis and overlaps the
        // row vertically, so scrolled-right repaints skip all text elision.
        if (area.left() < kAxisX && top < area.bottom() + 1 && top + kRowHeight > area.top()) {
            const QRect labelRect(10, top, kAxisX - 10, kRowHeight);
            painter.drawText(
                labelRect, Qt::AlignCenter | Qt::TextSingleLine,
                labelMetrics.elidedText(picture.labels[i], Qt::ElideRight, labelRect.width() - 2));
        }
        // A separator is drawn only between rows; the frame's top and bottom edges close the first
        // and last rows.
        if (i + 1 < rows)
            painter.drawLine(10, top + kRowHeight, 10 + width - 1, top + kRowHeight);
    }

    // Axes and the time scale.
    painter.drawLine(kAxisX, kRowsTop, kAxisX, kRowsTop + kRowHeight * rows - 1);
    if (seconds > 0)
        painter.drawLine(kAxisX, kAxisY, kAxisX + kSecondWidth * seconds - 1, kAxisY);
    painter.setFont(TimelineFont(kScalePixels));
    // The range is widened by 12 px on each side because a number's 24 px box is centred on its
    // tick, so a label straddling the exposed edge is still drawn. For example, a left edge of 500
    // gives (500 − 46 − 12) / 7 = 63.
    const int firstTick = std::clamp((area.left() - kAxisX - 12) / kSecondWidth, 0, seconds);
    const int lastTick = std::clamp((area.right() - kAxisX + 12) / kSecondWidth + 1, 0, seconds);
    for (int n = firstTick; n <= lastTick; ++n) {
        const int x = TimelineX(n);
        // Every tenth tick is long and numbered, every fifth is medium, and the rest are short.
        // All of them end at y = 41.
        if (n % 10 == 0) {
            painter.drawLine(x, 25, x, 25 + 16);
            painter.drawText(QRect(x - 12, 14, 24, 9), Qt::AlignCenter | Qt::TextSingleLine,
                             QString::number(n));
        } else if (n % 10 == 5) {
            painter.drawLine(x, 29, x, 29 + 12);
        } else {
            painter.drawLine(x, 32, x, 32 + 9);
        }
    }

    // Cells and phase marks: a mark reaches 22 px to the right of its line.
    const TTimeLineSteps *steps = picture.steps;
    if (steps != nullptr && steps->Count() > 0) {
        painter.setFont(TimelineFont(kLabelPixels));
        const int count = steps->Count();
        // Steps start one column plus 22 px earlier because a phase mark's text reaches 22 px
        // right of its line. For example, a left edge of 500 gives (500 − 46 − 22) / 7 − 1 = 60.
        const int firstStep = std::clamp((area.left() - kAxisX - 22) / kSecondWidth - 1, 0, count);
        // Clamped to count − 1, the last valid step index, unlike the tick range, which may reach
        // S.
        const int lastStep = std::clamp((area.right() - kAxisX) / kSecondWidth + 1, 0, count - 1);
        // Rows past the steps' direction count stay empty, and directions past the label count are
        // not drawn.
        const int states = std::min(steps->Directions(), rows);
        for (int k = firstStep; k <= lastStep; ++k) {
            const int x = TimelineX(k);
            const std::uint8_t phase = steps->Phase(k);
            // Step 0 is compared with phase 0, so a cycle starting in any other phase gets a mark
            // at second 0.
            if (phase != (k == 0 ? 0 : steps->Phase(k - 1))) {
                // A 46 px box starting at −16 centres the text at y = 7, above the scale numbers.
                painter.drawText(QRect(x, -16, 22, 46), Qt::AlignCenter | Qt::TextSingleLine,
                                 QStringLiteral("Ф%1").arg(phase));
                painter.drawLine(x, 0, x, size.height() - 1);
            }
            for (int j = 0; j < states; ++j)
                PaintCell(painter, x, 50 + kRowHeight * j, steps->State(k, j));
            painter.setBrush(Qt::NoBrush);
        }
    }
    // Restores the caller's clip, font, pen, brush and hints.
    painter.restore();
}

QString TimelineStateName(std::uint8_t state)
{
    switch (state) {
    case 0: return QStringLiteral("нет сигнала");
    case 1: return QStringLiteral("красный");
    case 2: return QStringLiteral("зелёный");
    case 3: return QStringLiteral("зелёный при конфликте");
    case 4: return QStringLiteral("зелёный мигающий");
    case 5: return QStringLiteral("жёлтый");
    case 6: return QStringLiteral("красный с жёлтым");
    case 253: return QStringLiteral("все красные");
    case 254: return QStringLiteral("жёлтый мигающий");
    case 255: return QStringLiteral("выключен");
    default: return QStringLiteral("состояние %1").arg(state);
    }
}

QString TimelineToolTip(const TimelinePicture &picture, const QPoint &point)
{
    const int rows = static_cast<int>(picture.labels.size());
    // Points above the rows or left of the frame give no tip.
    if (point.y() < kRowsTop || point.x() < 10)
        return {};
    // For example, y = 80 gives (80 − 42) / 18 = 2, the third row.
    const int row = (point.y() - kRowsTop) / kRowHeight;
    if (row >= rows)
        return {};
    const QString &label = picture.labels[row];
    if (point.x() < kAxisX)
        return label;
    const int step = (point.x() - kAxisX) / kSecondWidth;
    // Past the stored steps there is no tip, even where the drawn axis is longer.
    if (picture.steps == nullptr || step >= picture.steps->Count())
        return {};
    // The second is read from the step itself, not derived from x.
    return QStringLiteral("%1: %2 с, Ф%3, %4")
        .arg(label)
        .arg(picture.steps->Second(step))
        .arg(picture.steps->Phase(step))
        .arg(TimelineStateName(picture.steps->State(step, row)));
}

bool SaveTimelinePng(const TimelinePicture &picture, const QString &path, QString *error)
{
    const QSize size = TimelinePictureSize(picture);
    if (size.isEmpty()) {
        if (error)
            *error = QStringLiteral("У светофорного объекта нет направлений: рисовать нечего.");
        return false;
    }
    // The product is taken in long long because width × height can overflow int. For example, 100
    // 000 s and 10 rows give 700 056 × 232, about 162 million pixels, which is refused.
    if (static_cast<long long>(size.width()) * size.height() > kMaxPngPixels) {
        if (error)
            *error =
                QStringLiteral("Диаграмма слишком велика для PNG (%1 × %2 точек): уменьшите число циклов "
                               "или сохраните её в SVG или CSV.")
                    .arg(size.width())
                    .arg(size.height());
        return false;
    }
    // isNull reports a failed allocation.
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Не хватает памяти для рисунка %1 × %2 точек.")
                         .arg(size.width())
                         .arg(size.height());
        return false;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintTimeline(painter, picture, image.rect());
    }
    // Encoding into memory first means a failed encode returns before the target file is touched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("Не удалось сформировать PNG.");
        return false;
    }
    return WriteFileAtomically(path, std::string_view(buffer.data().constData(), buffer.data().size()),
                               error);
}

bool SaveTimelineSvg(const TimelinePicture &picture, const QString &path, QString *error)
{
    const QSize size = TimelinePictureSize(picture);
    if (size.isEmpty()) {
        if (error)
            *error = QStringLiteral("У светофорного объекта нет направлений: рисовать нечего.");
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box equal to the size, at 96 dpi, keeps one SVG unit per picture pixel.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Временная диаграмма цикла"));
        QPainter painter(&svg);
        PaintTimeline(painter, picture, QRect(QPoint(0, 0), size));
    }
    return WriteFileAtomically(path, std::string_view(buffer.data().constData(), buffer.data().size()),
                               error);
}

bool SaveTimeline(const TimelinePicture &picture, const std::vector<int> &directionNumbers,
                  const QString &path, QString *error)
{
    // The suffix after the last dot is lower-cased, so "A.PNG" is saved as PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return SaveTimelinePng(picture, path, error);
    if (suffix == QLatin1String("svg"))
        return SaveTimelineSvg(picture, path, error);
    if (suffix == QLatin1String("csv")) {
        // A static empty sequence stands in for null steps, so TimelineCsv always gets a
        // reference.
        static const TTimeLineSteps kNoSteps;
        return WriteFileAtomically(
            path, TimelineCsv(picture.steps ? *picture.steps : kNoSteps, directionNumbers), error);
    }
    if (error)
        *error = QStringLiteral("Неизвестный формат файла «%1»: нужен .png, .svg или .csv.").arg(path);
    return false;
}

} // namespace vantor
