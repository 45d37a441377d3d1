#pragma once
// The paint box of the cycle timeline (`pbLineTime`), placed in a scroll area. It is
// as large as the whole picture but paints only the part the scroll area exposes,
// from the stored steps: scrolling never recomputes and never needs a picture of the
// timeline's full length.

#include "models/TimelinePainter.h"

#include <QWidget>

namespace vantor {

class TimelinePaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TimelinePaintBox(QWidget *parent = nullptr);

    // The picture to show; its steps must stay alive while it is shown. The box takes
    // the picture's size (none without rows) and repaints.
    void SetPicture(const TimelinePicture &picture);
    const TimelinePicture &Picture() const { return picture_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override; // tool tips: direction names, second, phase and state
    void paintEvent(QPaintEvent *event) override;

private:
    TimelinePicture picture_;
};

} // namespace vantor
