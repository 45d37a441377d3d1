#pragma once
// The grid of the conflict matrix: fixed-size cells (only the visible ones are ever
// painted, so 255 directions scroll smoothly), the first column kept in place while
// the matrix scrolls sideways, a right click that cycles a cell's relation, and a
// corner marker on cells whose mirror cell has another kind of relation.

#include "app/widgets/InPlaceViews.h"

namespace vantor {

class ConflictMatrixModel;

class ConflictMatrixView : public widgets::InPlaceTableView {
    Q_OBJECT

public:
    explicit ConflictMatrixView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Width and height of a cell, px.
    static constexpr int kCellWidth = 48;
    static constexpr int kCellHeight = 22;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    void PlaceFrozenColumn();

    QTableView *frozen_; // column 0 over the scrolling grid
};

} // namespace vantor
