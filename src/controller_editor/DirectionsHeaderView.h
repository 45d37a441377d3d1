#pragma once
// The two-row header of the direction list. Columns "Тип" to "Т экип" fill both
// rows; above the transition slots the first row reads "Зел -> Кр" (ПЗ to РК) and
// "Кр -> Зел" (ПК to РЗ), and the second row shows each slot's caption beside a
// small picture of the signal it stands for, with the picture's hint. A cell looks
// pressed while the mouse button is held on it; pressing does nothing else.

#include <QHeaderView>

namespace vantor {

class DirectionsHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit DirectionsHeaderView(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The hint of the picture over a slot column ("поздний зеленый"), empty for the
    // other columns.
    static QString PictureHint(int column);
    // The caption of the band over a column ("Зел -> Кр"), empty outside the bands.
    static QString BandCaption(int column);

    // The cell under the mouse button while it is held: (column, band row?) or -1.
    int PressedSection() const { return pressedSection_; }
    bool PressedBand() const { return pressedBand_; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int BandHeight() const;
    void PaintCell(QPainter *painter, const QRect &rect, const QString &text, bool pressed,
                   const QPixmap &picture = {}) const;

    int pressedSection_ = -1;
    bool pressedBand_ = false;
};

} // namespace vantor
