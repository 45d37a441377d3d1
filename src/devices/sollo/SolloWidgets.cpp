/*
 * Provides the shared parts of the Sollo pages. The page base only stores the device.
 * SolloTreeView lets a per-cell chooser pick a delegate and can force open editors to commit. Two
 * delegates adjust the time editor's range and how an empty text looks. Free helpers format plan
 * names, give schedule views a common setup, and tag each row with the object it stands for. The
 * tag is a raw pointer, stored as quintptr in the first cell and read back by RowObject, so the
 * tagged object must outlive the row.
 */
#include "devices/sollo/SolloWidgets.h"

#include <QHeaderView>
#include <QIcon>
#include <QStandardItem>
#include <QTimeEdit>

namespace vantor::sollo {

TSolloEditor::TSolloEditor(TRodadodDevice &device, QWidget *parent) : QWidget(parent), device_(device)
{}

SolloTreeView::SolloTreeView(QWidget *parent) : widgets::InPlaceTreeView(parent)
{}

void SolloTreeView::setDelegateChooser(DelegateChooser chooser,
                                       const QList<QAbstractItemDelegate *> &delegates)
{
    // Delegates returned by the chooser are not attached to the view, so without these connections
    // their editors would neither write to the model nor close.
    chooser_ = std::move(chooser);
    for (QAbstractItemDelegate *delegate : delegates) {
        connect(delegate, &QAbstractItemDelegate::commitData, this, &SolloTreeView::commitData);
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, &SolloTreeView::closeEditor);
    }
}

QAbstractItemDelegate *SolloTreeView::itemDelegateForIndex(const QModelIndex &index) const
{
    // A chooser returning nullptr falls through to the column's or the view's delegate.
    if (chooser_)
        if (QAbstractItemDelegate *delegate = chooser_(index))
            return delegate;
    return widgets::InPlaceTreeView::itemDelegateForIndex(index);
}

void SolloTreeView::FinishEditing()
{
    // Editors are children of the viewport, each over its cell.
    for (QWidget *widget : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // An editor is matched to the cell under its centre. The indexWidget check skips viewport
        // children that are not that cell's widget.
        const QModelIndex index = indexAt(widget->geometry().center());
        if (index.isValid() && indexWidget(index) == widget) {
            commitData(widget);
            closeEditor(widget, QAbstractItemDelegate::NoHint);
        }
    }
}

QWidget *LimitedTimeCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    QWidget *editor = widgets::TimeCellDelegate::createEditor(parent, option, index);
    if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        // Without the role, the minimum is 0 (00:00) and the maximum is 1439 (23:59). For example,
        // a minimum of 450 limits the editor to 07:30 and later.
        const int minimum = index.data(kMinimumTimeRole).toInt();
        const int maximum =
            index.data(kMaximumTimeRole).isValid() ? index.data(kMaximumTimeRole).toInt() : 1439;
        edit->setTimeRange(QTime(minimum / 60, minimum % 60), QTime(maximum / 60, maximum % 60));
    }
    return editor;
}

void NamedTextCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    widgets::TextCellDelegate::initStyleOption(option, index);
    // Only the painted text changes; the model's value stays empty.
    if (option->text.isEmpty()) {
        option->text = NoneText();
        option->palette.setColor(QPalette::Text, Qt::gray);
    }
}

QString NoneText()
{
    return QStringLiteral("[нет]");
}

QString PlanCellText(const QString &name, int position)
{
    // A position of 0 or less gives "[нет]". For example, ("Будни", 2) gives "Будни (#2)".
    return position > 0 ? QStringLiteral("%1 (#%2)").arg(name).arg(position) : NoneText();
}

QString PlanMenuText(const QString &name, int position)
{
    return QStringLiteral("%1 [#%2]").arg(name).arg(position);
}

QIcon AnchorIcon()
{
    return QIcon(QStringLiteral(":/pelmar/anchor.svg"));
}

void SetUpScheduleView(SolloTreeView &view, int columns)
{
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setAllColumnsShowFocus(true);
    view.setAlternatingRowColors(true);
    view.setUniformRowHeights(true);
    view.header()->setStretchLastSection(true);
    view.header()->setSectionsMovable(false);
    // The last column is left to stretch; every other column can be resized by the user.
    for (int column = 0; column + 1 < columns; ++column)
        view.header()->setSectionResizeMode(column, QHeaderView::Interactive);
}

void SetRowObject(QStandardItem &item, const void *object)
{
    item.setData(QVariant::fromValue(reinterpret_cast<quintptr>(object)), kObjectRole);
}

} // namespace vantor::sollo
