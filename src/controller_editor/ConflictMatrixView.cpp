/*
 * Implements the matrix grid as two table views over one model. The scrolling grid edits cells. A
 * second, focusless view that shows only column 0 lies over the grid's left edge. Both views get
 * the same fixed cell sizes from SetUpGrid, and their vertical scroll bars drive each other, so
 * the names stay level with their rows. PlaceFrozenColumn re-fits the overlay after every resize,
 * geometry update and model reset. Right clicks go to the model's CycleRelation; other presses
 * reach the base view, which edits clearance times through the delegate.
 */
#include "controller_editor/ConflictMatrixView.h"

#include "app/widgets/CellDelegates.h"
#include "controller_editor/ConflictMatrixModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vantor {
namespace {

// The clearance-time editor; it also draws the marker of a one-sided relation: a
// small dark triangle in the cell's upper right corner.
class ConflictCellDelegate : public widgets::IntegerCellDelegate {
public:
    // The editor's range is the same as the model's clearance-time range, -65535..65535 s.
    explicit ConflictCellDelegate(QObject *parent) : IntegerCellDelegate(-65535, 65535, parent)
    {
        setBlankValue(0);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The marker is drawn after the normal cell so that it lies on top of the text and the
        // background.
        IntegerCellDelegate::paint(painter, option, index);
        if (!index.data(ConflictMatrixModel::kOneSidedRole).toBool())
            return;
        const QRect r = option.rect;
        // With kCellHeight 22 the marker is min(9, 11) = 9 px; a shorter row shrinks it to half
        // the row height.
        const int size = std::min(9, r.height() / 2);
        // QRect::right() is one pixel left of the cell's edge, so right() + 1 puts the triangle
        // flush with that edge. The points are the corner and the ends of its two legs, 9 px along
        // the top and 10 px down.
        const QPointF corner[] = {QPointF(r.right() - size, r.top()), QPointF(r.right() + 1, r.top()),
                                  QPointF(r.right() + 1, r.top() + size + 1)};
        // save/restore keeps the antialiasing, pen and brush from carrying over to the next cell
        // painted with this painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // The same colour as the one-sided swatch in the page's legend.
        painter->setBrush(QColor(0x8e, 0x00, 0x8e));
        painter->drawPolygon(corner, 3);
        painter->restore();
    }
};

// Used for both views, because identical fixed cell sizes and per-pixel scrolling keep the
// overlay's rows exactly aligned with the grid's. The vertical header is hidden since column 0
// carries the direction names.
void SetUpGrid(QTableView &view)
{
    view.setWordWrap(false);
    view.setCornerButtonEnabled(false);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(ConflictMatrixView::kCellHeight);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.horizontalHeader()->setDefaultSectionSize(ConflictMatrixView::kCellWidth);
    view.horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view.horizontalHeader()->setHighlightSections(false);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace

ConflictMatrixView::ConflictMatrixView(QWidget *parent)
    : InPlaceTableView(parent), frozen_(new QTableView(this))
{
    SetUpGrid(*this);
    // Colours are the content: no selection paints over them, the focus frame shows
    // the current cell.
    setSelectionMode(QAbstractItemView::NoSelection);
    // The delegate is parented to the view, which therefore owns it.
    setItemDelegate(new ConflictCellDelegate(this));

    frozen_->setObjectName(QStringLiteral("sgConflictsNames"));
    SetUpGrid(*frozen_);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setSelectionMode(QAbstractItemView::NoSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid palette(mid); }"));
    // Puts the viewport below frozen_, so the overlay covers the grid's first column instead of
    // being painted over.
    viewport()->stackUnder(frozen_);
    // The scroll bars are connected both ways: scrolling the grid moves the names, and a wheel
    // over the names moves the grid. setValue with the value already held emits nothing, so the
    // pair does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
}

// Both views share the model. After each reset the overlay must hide every column but 0 again,
// because a reset can change the number of directions and so the number of columns.
void ConflictMatrixView::setModel(QAbstractItemModel *model)
{
    InPlaceTableView::setModel(model);
    frozen_->setModel(model);
    const auto showFirstColumnOnly = [this] {
        for (int column = 1; column < frozen_->model()->columnCount(); ++column)
            frozen_->setColumnHidden(column, true);
        PlaceFrozenColumn();
    };
    connect(model, &QAbstractItemModel::modelReset, this, showFirstColumnOnly);
    showFirstColumnOnly();
}

void ConflictMatrixView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        InPlaceTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    auto *matrix = qobject_cast<ConflictMatrixModel *>(model());
    // Column 0 and the diagonal are not matrix cells, so a right click there does nothing, but the
    // event is still accepted.
    if (matrix && matrix->IsMatrixCell(index)) {
        // With NoSelection the focus frame is the only sign of the current cell, so it moves to
        // the clicked cell.
        setCurrentIndex(index);
        matrix->CycleRelation(index);
    }
    // The event is accepted so that the right click neither reaches the base view's editing nor
    // propagates to a parent.
    event->accept();
}

void ConflictMatrixView::resizeEvent(QResizeEvent *event)
{
    InPlaceTableView::resizeEvent(event);
    PlaceFrozenColumn();
}

// The base recomputes header and viewport sizes here, for example when the header height changes,
// so the overlay has to follow.
void ConflictMatrixView::updateGeometries()
{
    InPlaceTableView::updateGeometries();
    PlaceFrozenColumn();
}

void ConflictMatrixView::PlaceFrozenColumn()
{
    if (frozen_ == nullptr)
        return;
    // With no model or no columns the overlay is hidden rather than left covering an empty area.
    const bool any = model() && model()->columnCount() > 0;
    frozen_->setVisible(any);
    if (!any)
        return;
    // Column 0 keeps the same width in both views. The overlay is one pixel wider to hold the 1 px
    // right border from its style sheet.
    frozen_->setColumnWidth(0, columnWidth(0));
    // Matching header heights keep the overlay's first row level with the grid's first row.
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The frameWidth() offset places the overlay inside the grid's frame; its height covers the
    // header plus the viewport.
    frozen_->setGeometry(frameWidth(), frameWidth(), columnWidth(0) + 1,
                         viewport()->height() + horizontalHeader()->height());
}

} // namespace vantor
