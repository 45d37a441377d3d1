#pragma once
// A cell delegate that hands each cell to one of several delegates, for lists whose
// rows differ in kind (a trigger row and its argument rows share columns but not
// editors). Set it for a column like any delegate; `choose` names the delegate of a
// cell, nullptr for cells that are shown plainly and never edited.
//
//   auto *chooser = new widgets::DelegateChooser(view);
//   chooser->setChooser([=](const QModelIndex &index) -> CellDelegate * {
//       return index.parent().isValid() ? argumentEditor : triggerEditor;
//   });
//   view->setItemDelegateForColumn(2, chooser);
//
// The chosen delegates keep their own behaviour: their editors, their painting (a
// check box stays a check box), and their way of storing (Escape stores too).

#include "app/widgets/CellDelegate.h"

#include <functional>

namespace vantor::widgets {

class DelegateChooser : public CellDelegate {
    Q_OBJECT

public:
    using Chooser = std::function<CellDelegate *(const QModelIndex &index)>;

    explicit DelegateChooser(QObject *parent = nullptr);

    // The delegates it returns must live as long as this one (make them its
    // children or the view's).
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    CellDelegate *Chosen(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QString FormatValue(const QVariant &value, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    // Passes a chosen delegate's signals on as this delegate's, once per delegate.
    void Relay(CellDelegate *delegate) const;

    Chooser chooser_;
    mutable QList<const CellDelegate *> relayed_;
};

} // namespace vantor::widgets
