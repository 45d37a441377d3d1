#include "models/TimelineView.h"

#include <QPaintEvent>
#include <QPainter>

namespace vantor {

TimelinePaintBox::TimelinePaintBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbLineTime"));
    setAttribute(Qt::WA_OpaquePaintEvent); // every exposed pixel is painted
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

void TimelinePaintBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    PaintTimeline(painter, picture_, event->rect());
}

} // namespace vantor
