/*
 * Draws a two-level horizontal header for the direction table. Columns that are not slots get a
 * single raised cell with their caption. Slot columns are split in two. The upper band is shared,
 * once by the four green-to-red slots and once by the three red-to-green slots. The lower cell
 * shows a small signal-head picture next to the column caption. Mouse presses are tracked so that
 * a band or a cell paints as pressed until release, and tooltips name the lamp state only over the
 * picture row.
 */
#include "controller_editor/DirectionsHeaderView.h"

#include "controller_editor/DirectionTableModel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <array>

namespace vantor {
namespace {

// The slot columns before this one form the green-to-red band; this one and the rest form the
// red-to-green band.
constexpr int kFirstRedSlotColumn = DirectionTableModel::kFirstSlotColumn + 4; // "ПК"
// Logical size of a signal-head picture in px; DrawPicture, PaintCell's layout and sizeHint all
// depend on it.
constexpr int kPictureWidth = 11;
constexpr int kPictureHeight = 27;

// Lamps lit in each slot's picture (red, yellow, green) and whether the green one
// flashes, in the order of the slot columns.
struct SignalPicture {
    bool red, yellow, green, flashing;
    const char *hint;
};
// Entry i describes slot column kFirstSlotColumn + i, so the order must follow kColumns in
// DirectionTableModel.
constexpr std::array<SignalPicture, 7> kPictures = {{
    {false, false, true, false, "поздний зеленый"},
    {false, false, true, true, "зеленое мигание"},
    {false, true, false, false, "желтый"},
    {true, false, false, false, "ранний красный"},
    {true, false, false, false, "поздний красный"},
    {true, true, false, false, "красно-желтый"},
    {false, false, true, false, "ранний зеленый"},
}};

bool IsSlotColumn(int column)
{
    return column >= DirectionTableModel::kFirstSlotColumn && column < DirectionTableModel::kColumnCount;
}

// A small three-lamp signal head with the lamps of one state lit.
QPixmap DrawPicture(const SignalPicture &state, qreal scale)
{
    // The pixmap has scale times the logical size in device pixels and carries that ratio. It
    // stays sharp on high-density screens, while all drawing below uses logical coordinates.
    QPixmap pixmap(QSize(kPictureWidth, kPictureHeight) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0x3a, 0x3f, 0x44));
    // The 0.5 offset puts the 1 px outline on pixel centres.
    p.drawRoundedRect(QRectF(0.5, 0.5, kPictureWidth - 1, kPictureHeight - 1), 2.5, 2.5);
    const QColor off(0x5c, 0x62, 0x68);
    const struct {
        bool lit;
        QColor colour;
    } lamps[] = {{state.red, QColor(0xe5, 0x39, 0x35)},
                 {state.yellow, QColor(0xff, 0xc1, 0x07)},
                 {state.green, QColor(0x2e, 0xc4, 0x4f)}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Lamps 7 px wide at y 2, 10 and 18 leave at least 2 px of housing on every side, since 18
        // + 7 = 25 of 27.
        const QRectF lamp(2, 2 + i * 8, 7, 7);
        // Only the green lamp can flash, which matches the single flashing entry in kPictures.
        if (i == 2 && state.flashing) {
            // A flashing lamp: lit, with a dark ring inside.
            p.setBrush(lamps[i].colour);
            p.drawEllipse(lamp);
            p.setBrush(off);
            p.drawEllipse(lamp.adjusted(2, 2, -2, -2));
            continue;
        }
        p.setBrush(lamps[i].lit ? lamps[i].colour : off);
        p.drawEllipse(lamp);
    }
    return pixmap;
}

} // namespace

DirectionsHeaderView::DirectionsHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("hdrDirections"));
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setMouseTracking(true);
}

int DirectionsHeaderView::BandHeight() const
{
    // Height of the upper band: one text line plus 8 px.
    return fontMetrics().height() + 8;
}

QSize DirectionsHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The total is the band, then the taller of a text line and the 27 px picture, plus 10 px of
    // margin. For example, a 16 px font gives 24 + 27 + 10 = 61 px.
    size.setHeight(BandHeight() + std::max(fontMetrics().height(), kPictureHeight) + 10);
    return size;
}

QString DirectionsHeaderView::PictureHint(int column)
{
    return IsSlotColumn(column)
               ? QString::fromUtf8(
                     kPictures[static_cast<std::size_t>(column - DirectionTableModel::kFirstSlotColumn)].hint)
               : QString();
}

QString DirectionsHeaderView::BandCaption(int column)
{
    if (!IsSlotColumn(column))
        return {};
    return column < kFirstRedSlotColumn ? QStringLiteral("Зел -> Кр") : QStringLiteral("Кр -> Зел");
}

void DirectionsHeaderView::PaintCell(QPainter *painter, const QRect &rect, const QString &text, bool pressed,
                                     const QPixmap &picture) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    // Every piece is drawn as a middle section, so the band and the cells under it get the same
    // edges.
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    if (pressed)
        painter->fillRect(rect.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight).lighter(170));

    QRect content = rect.adjusted(3, 0, -3, 0);
    painter->setPen(palette().color(QPalette::ButtonText));
    if (picture.isNull()) {
        painter->drawText(content, Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    // The picture and the caption side by side, centred together.
    const int gap = 4;
    const int textWidth = fontMetrics().horizontalAdvance(text);
    const int width = kPictureWidth + gap + textWidth;
    // The picture, the 4 px gap and the text are centred as one group. In a 60 px content area
    // with 20 px of text, the group is 11 + 4 + 20 = 35 px wide and starts 12 px in. A group wider
    // than the area starts at the area's left edge.
    const int left = content.left() + std::max(0, (content.width() - width) / 2);
    painter->drawPixmap(left, content.center().y() - kPictureHeight / 2, picture);
    painter->drawText(QRect(left + kPictureWidth + gap, content.top(), textWidth + 2, content.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DirectionsHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString caption = DirectionTableModel::Caption(logicalIndex);
    if (!IsSlotColumn(logicalIndex)) {
        PaintCell(painter, rect, caption, pressedSection_ == logicalIndex);
        return;
    }
    // The band spans its columns; each section paints its share of it.
    const int first =
        logicalIndex < kFirstRedSlotColumn ? DirectionTableModel::kFirstSlotColumn : kFirstRedSlotColumn;
    const int last =
        logicalIndex < kFirstRedSlotColumn ? kFirstRedSlotColumn - 1 : DirectionTableModel::kColumnCount - 1;
    // rect is in painter coordinates and sectionViewportPosition in viewport coordinates; this
    // section's difference shifts the band's ends into painter coordinates. For example, with the
    // band's first section at 100 and this one at 160, a rect starting at 160 gives bandLeft 100.
    const int bandLeft =
        rect.left() - (sectionViewportPosition(logicalIndex) - sectionViewportPosition(first));
    const int bandRight = sectionViewportPosition(last) + sectionSize(last) - 1 +
                          (rect.left() - sectionViewportPosition(logicalIndex));
    const QRect band(QPoint(bandLeft, rect.top()), QPoint(bandRight, rect.top() + BandHeight() - 1));
    // A press on the band shows the whole band as pressed, whichever of its columns was hit.
    const bool bandPressed = pressedBand_ && pressedSection_ >= first && pressedSection_ <= last;
    painter->save();
    // Each section paints the whole band but only inside its own rect, so the band caption appears
    // once, centred over all its columns.
    painter->setClipRect(rect.intersected(band));
    PaintCell(painter, band, BandCaption(logicalIndex), bandPressed);
    painter->restore();

    const qreal scale = devicePixelRatioF();
    const QPixmap picture = DrawPicture(
        kPictures[static_cast<std::size_t>(logicalIndex - DirectionTableModel::kFirstSlotColumn)], scale);
    // The lower cell shows as pressed only when the press was below the band.
    PaintCell(painter, QRect(QPoint(rect.left(), band.bottom() + 1), rect.bottomRight()), caption,
              pressedSection_ == logicalIndex && !pressedBand_, picture);
}

void DirectionsHeaderView::mousePressEvent(QMouseEvent *event)
{
    // The base handles the press first, so column resizing keeps working.
    QHeaderView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    const int section = logicalIndexAt(x);
    // Not on the edge between two columns, where the press resizes a column.
    const int left = sectionViewportPosition(section);
    const int right = left + sectionSize(section);
    // The checks exclude 4 px on each side of a column edge, where a press resizes the column
    // instead.
    if (section < 0 || x - left < 4 || right - x < 4)
        return;
    pressedSection_ = section;
    // A press above BandHeight() on a slot column counts as a band press.
    pressedBand_ = IsSlotColumn(section) && event->position().y() < BandHeight();
    // The whole viewport is repainted because a band press changes several sections.
    viewport()->update();
}

void DirectionsHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (pressedSection_ >= 0) {
        pressedSection_ = -1;
        pressedBand_ = false;
        viewport()->update();
    }
}

bool DirectionsHeaderView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int section = logicalIndexAt(help->pos());
        // Only the picture row of a slot column has a tooltip; over the band or any other column
        // the tooltip is hidden.
        const QString hint = help->pos().y() >= BandHeight() ? PictureHint(section) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // Returning true keeps the base class from showing the model's header tooltip instead.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

} // namespace vantor
