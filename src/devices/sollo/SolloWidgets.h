#pragma once
// Building blocks of the Sollo-4 window's pages.
//
// TSolloEditor is what a page offers the window: "+" and "–" with their enabling
// rules, and a rebuild from the model. SolloTreeView is an editing grid whose cell
// editor depends on the row (a plan's name and an item's volume share a column).

#include "app/widgets/CellDelegates.h"
#include "app/widgets/InPlaceViews.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QStandardItem;

namespace vantor::sollo {

class TRodadodDevice;
class TRodadodDayPlan;
class TRodadodWeekPlan;

// A page of TfmConfSollo that "+" and "–" act on.
class TSolloEditor : public QWidget {
    Q_OBJECT

public:
    explicit TSolloEditor(TRodadodDevice &device, QWidget *parent = nullptr);

    virtual bool CanAdd() const = 0;
    virtual void Add() = 0;
    virtual bool CanDelete() const = 0;
    virtual void Delete() = 0;
    // Shows the model again (after a reset, a read, or a change made on another page).
    virtual void Rebuild() = 0;

signals:
    // The page changed the configuration; the other pages show it again.
    void edited();
    // The focused row changed: "+" and "–" are enabled anew.
    void actionsChanged();

protected:
    TRodadodDevice &device_;
};

class SolloTreeView : public widgets::InPlaceTreeView {
    Q_OBJECT

public:
    using DelegateChooser = std::function<QAbstractItemDelegate *(const QModelIndex &index)>;
    explicit SolloTreeView(QWidget *parent = nullptr);
    // The delegate of a cell; nullptr falls back to the column's or the view's.
    // Each delegate the chooser may return is given here, so that its editors
    // store their values and close like those of a column's delegate.
    void setDelegateChooser(DelegateChooser chooser, const QList<QAbstractItemDelegate *> &delegates);
    QAbstractItemDelegate *itemDelegateForIndex(const QModelIndex &index) const override;
    // Stores and closes the open cell editor, before the rows are rebuilt.
    void FinishEditing();

private:
    DelegateChooser chooser_;
};

// A time "HH:mm" whose editor is limited to the range the cell gives in
// kMinimumTimeRole and kMaximumTimeRole (minutes after midnight).
inline constexpr int kMinimumTimeRole = Qt::UserRole + 20;
inline constexpr int kMaximumTimeRole = Qt::UserRole + 21;
class LimitedTimeCellDelegate : public widgets::TimeCellDelegate {
    Q_OBJECT

public:
    using widgets::TimeCellDelegate::TimeCellDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// A text that shows "[нет]" in grey while it is empty.
class NamedTextCellDelegate : public widgets::TextCellDelegate {
    Q_OBJECT

public:
    using widgets::TextCellDelegate::TextCellDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

QString NoneText(); // "[нет]"
// "%s (#%d)" in a cell, "%s [#%d]" in a menu; "[нет]" for none.
QString PlanCellText(const QString &name, int position);
QString PlanMenuText(const QString &name, int position);
QIcon AnchorIcon();
// A view with the house look of the schedule lists.
void SetUpScheduleView(SolloTreeView &view, int columns);

// The object a row stands for (kept in its first cell).
inline constexpr int kObjectRole = Qt::UserRole + 30;
void SetRowObject(QStandardItem &item, const void *object);
template <class T>
T *RowObject(const QModelIndex &index)
{
    return reinterpret_cast<T *>(index.siblingAtColumn(0).data(kObjectRole).value<quintptr>());
}

} // namespace vantor::sollo
