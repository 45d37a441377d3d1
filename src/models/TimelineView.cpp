/*
 * A widget that takes the exact size of a TimelinePicture and repaints only the exposed rectangle
 * through PaintTimeline. Tool-tip events are answered from TimelineToolTip. SetPicture copies the
 * picture (its steps by pointer), resizes and schedules a repaint.
 */
#include "models/TimelineView.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace vantor {

TimelinePaintBox::TimelinePaintBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbLineTime"));
    setAttribute(Qt::WA_OpaquePaintEvent); // every exposed pixel is painted
    // Stays zero-sized until a picture with rows arrives.
    setFixedSize(0, 0);
}

void TimelinePaintBox::SetPicture(const TimelinePicture &picture)
{
    picture_ = picture;
    const QSize size = TimelinePictureSize(picture_);
    setFixedSize(size.isEmpty() ? QSize(0, 0) : size);
    update();
}

QSize TimelinePaintBox::sizeHint() const
{
    return TimelinePictureSize(picture_);
}

bool TimelinePaintBox::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = TimelineToolTip(picture_, help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    // Returns true even when the tip is hidden, so the tool-tip event goes no further.
    return true;
}

void TimelinePaintBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    PaintTimeline(painter, picture_, event->rect());
}

} // namespace vantor
