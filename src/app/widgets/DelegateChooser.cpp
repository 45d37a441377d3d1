/*
 * Passes each delegate call to a delegate picked per cell by chooser_, falling back to
 * CellDelegate's own painting, sizing and formatting, or to no editor, when none is picked. The
 * first time a delegate is picked, its commitData, closeEditor and sizeHintChanged signals are
 * forwarded as this object's, so a view that knows only the chooser sees editors finish. relayed_
 * lists the delegates already connected and loses each one when it is destroyed.
 */
#include "app/widgets/DelegateChooser.h"

namespace vantor::widgets {

DelegateChooser::DelegateChooser(QObject *parent) : CellDelegate(parent)
{}

CellDelegate *DelegateChooser::Chosen(const QModelIndex &index) const
{
    // With chooser_ unset or returning null, every call takes the fallback.
    CellDelegate *delegate = chooser_ ? chooser_(index) : nullptr;
    if (delegate != nullptr)
        Relay(delegate);
    return delegate;
}

void DelegateChooser::Relay(CellDelegate *delegate) const
{
    // Connecting again would emit each forwarded signal once more per connection.
    if (relayed_.contains(delegate))
        return;
    relayed_.append(delegate);
    // Chosen is const (paint calls it), while connect needs a non-const receiver.
    auto *self = const_cast<DelegateChooser *>(this);
    connect(delegate, &QAbstractItemDelegate::commitData, self, &QAbstractItemDelegate::commitData);
    connect(delegate, &QAbstractItemDelegate::closeEditor, self, &QAbstractItemDelegate::closeEditor);
    connect(delegate, &QAbstractItemDelegate::sizeHintChanged, self, &QAbstractItemDelegate::sizeHintChanged);
    // Dropping the destroyed delegate lets a later object at the same address be connected again.
    connect(delegate, &QObject::destroyed, self, [self, delegate] { self->relayed_.removeAll(delegate); });
}

void DelegateChooser::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (CellDelegate *delegate = Chosen(index))
        delegate->paint(painter, option, index);
    else
        CellDelegate::paint(painter, option, index);
}

QSize DelegateChooser::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    CellDelegate *delegate = Chosen(index);
    return delegate ? delegate->sizeHint(option, index) : CellDelegate::sizeHint(option, index);
}

QWidget *DelegateChooser::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    CellDelegate *delegate = Chosen(index);
    // No picked delegate means no editor, so the cell cannot be edited through one.
    return delegate ? delegate->createEditor(parent, option, index) : nullptr;
}

void DelegateChooser::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Without a picked delegate the editor is left as it is.
    if (CellDelegate *delegate = Chosen(index))
        delegate->setEditorData(editor, index);
}

void DelegateChooser::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (CellDelegate *delegate = Chosen(index))
        delegate->setModelData(editor, model, index);
}

void DelegateChooser::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (CellDelegate *delegate = Chosen(index))
        delegate->updateEditorGeometry(editor, option, index);
    else
        CellDelegate::updateEditorGeometry(editor, option, index);
}

QString DelegateChooser::FormatValue(const QVariant &value, const QModelIndex &index) const
{
    CellDelegate *delegate = Chosen(index);
    return delegate ? delegate->FormatValue(value, index) : CellDelegate::FormatValue(value, index);
}

bool DelegateChooser::editorEvent(QEvent *event, QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    CellDelegate *delegate = Chosen(index);
    // editorEvent is public in QAbstractItemDelegate, where the view calls it too.
    return delegate ? static_cast<QAbstractItemDelegate *>(delegate)->editorEvent(event, model, option, index)
                    : CellDelegate::editorEvent(event, model, option, index);
}

} // namespace vantor::widgets
