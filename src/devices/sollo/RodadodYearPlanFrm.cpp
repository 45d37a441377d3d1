/*
 * Lists the device's year-plan entries as a flat table: each entry has a date, edited in place,
 * and a week plan, chosen from a popup menu. `Rebuild` sorts `device_.YearPlan` before filling
 * rows, so a row's number is also the entry's index in the vector; `Delete` depends on that. Row
 * objects are stored as pointers under `kObjectRole`, and `RebuildAndFocus` uses them to find an
 * entry again after re-sorting. `refreshing_` hides the `itemChanged` and `currentChanged` signals
 * raised while rows are refilled.
 */
#include "devices/sollo/RodadodYearPlanFrm.h"

#include "app/UserDialogs.h"
#include "devices/sollo/SolloConfig.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor::sollo {

TRodadodYearPlanFrame::TRodadodYearPlanFrame(TRodadodDevice &device, QWidget *parent)
    : TSolloEditor(device, parent), view_(new SolloTreeView), model_(new QStandardItemModel(0, 2, this)),
      pmWeekPlans_(new QMenu(this))
{
    setObjectName(QStringLiteral("fRodadodYearPlanFrame"));
    pmWeekPlans_->setObjectName(QStringLiteral("pmWeekPlans"));
    model_->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Недельный план")});
    view_->setObjectName(QStringLiteral("vtYearPlan"));
    view_->setModel(model_);
    SetUpScheduleView(*view_, 2);
    view_->setRootIsDecorated(false);
    view_->setColumnWidth(kDateColumn, 110);
    view_->setItemDelegateForColumn(kDateColumn, new widgets::DateCellDelegate(view_));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);

    connect(model_, &QStandardItemModel::itemChanged, this, &TRodadodYearPlanFrame::OnItemChanged);
    connect(view_, &QAbstractItemView::clicked, this, &TRodadodYearPlanFrame::OnClicked);
    // While rows are rebuilt their objects may be gone: the rules are asked afterwards.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // `Rebuild` emits `actionsChanged` once when it ends.
        if (!refreshing_)
            emit actionsChanged();
    });
}

void TRodadodYearPlanFrame::Rebuild()
{
    view_->FinishEditing();
    refreshing_ = true;
    model_->removeRows(0, model_->rowCount());
    // Sorting here keeps model rows and vector indexes in the same order.
    device_.SortYearPlan();
    for (const auto &entry : device_.YearPlan) {
        auto *date = new QStandardItem;
        // The date is stored as a `QDate` under `EditRole`, which the date delegate edits.
        date->setData(entry->date, Qt::EditRole);
        SetRowObject(*date, entry.get());
        // With no week plan this number is computed but not shown.
        const int position = device_.IndexOfWeekPlan(entry->weekPlan) + 1;
        auto *weekPlan =
            new QStandardItem(entry->weekPlan ? PlanCellText(entry->weekPlan->Name(), position) : NoneText());
        weekPlan->setEditable(false);
        if (!entry->weekPlan)
            weekPlan->setForeground(Qt::gray);
        model_->appendRow({date, weekPlan});
    }
    refreshing_ = false;
    emit actionsChanged();
}

TRodadodYearPlanItem *TRodadodYearPlanFrame::FocusedEntry() const
{
    const QModelIndex index = view_->currentIndex();
    return index.isValid() ? RowObject<TRodadodYearPlanItem>(index) : nullptr;
}

bool TRodadodYearPlanFrame::CanAdd() const
{
    return static_cast<int>(device_.YearPlan.size()) < kMaxYearPlanItems;
}

void TRodadodYearPlanFrame::Add()
{
    if (!CanAdd())
        return;
    const TRodadodYearPlanItem *focused = FocusedEntry();
    std::vector<QDate> used;
    for (const auto &entry : device_.YearPlan)
        used.push_back(entry->date);
    QDate date;
    try {
        // The search for a free date starts at the focused entry's date, or at 1 January when
        // nothing is focused. A free date is searched for because every entry needs its own date;
        // if none can be found, the error is shown and nothing is added.
        date = FirstFreeDate(used, focused ? focused->date : ReferenceDate(1, 1));
    } catch (const ESolloError &error) {
        UserDialogs::ShowError(this, error.Text());
        return;
    }
    auto entry = std::make_unique<TRodadodYearPlanItem>(
        TRodadodYearPlanItem{date, focused ? focused->weekPlan : device_.WeekPlan(0)});
    const void *added = entry.get();
    device_.YearPlan.push_back(std::move(entry));
    // The date editor is opened on the new entry.
    RebuildAndFocus(added, kDateColumn);
    emit edited();
}

bool TRodadodYearPlanFrame::CanDelete() const
{
    // The last entry can never be removed.
    return FocusedEntry() && device_.YearPlan.size() > 1;
}

void TRodadodYearPlanFrame::Delete()
{
    if (!CanDelete())
        return;
    const int row = view_->currentIndex().row();
    // The view row is used as the vector index, which holds because `Rebuild` sorted the vector in
    // the same order.
    device_.YearPlan.erase(device_.YearPlan.begin() + row);
    Rebuild();
    // Focus stays on the same row number, clamped to the last row: deleting row 2 of three leaves
    // two rows, so row 1 is focused.
    const QModelIndex next = model_->index(std::min(row, model_->rowCount() - 1), 0);
    view_->setCurrentIndex(next);
    emit edited();
}

void TRodadodYearPlanFrame::RebuildAndFocus(const void *object, int editColumn)
{
    Rebuild();
    const QModelIndexList found =
        model_->match(model_->index(0, 0), kObjectRole,
                      QVariant::fromValue(reinterpret_cast<quintptr>(object)), 1, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    view_->setCurrentIndex(found.first());
    if (editColumn >= 0)
        view_->edit(found.first().siblingAtColumn(editColumn));
}

void TRodadodYearPlanFrame::OnClicked(const QModelIndex &index)
{
    // Only the week-plan column opens a menu. Dates are edited through their delegate.
    if (index.column() != kWeekPlanColumn)
        return;
    TRodadodYearPlanItem *entry = RowObject<TRodadodYearPlanItem>(index);
    pmWeekPlans_->clear();
    for (std::size_t i = 0; i < device_.WeekPlans.size(); ++i) {
        TRodadodWeekPlan *plan = device_.WeekPlans[i].get();
        QAction *action = pmWeekPlans_->addAction(PlanMenuText(plan->Name(), int(i) + 1));
        // The entry's current week plan is shown but disabled.
        action->setEnabled(plan != entry->weekPlan);
        connect(action, &QAction::triggered, this, [this, entry, plan] {
            entry->weekPlan = plan;
            RebuildAndFocus(entry);
            emit edited();
        });
    }
    pmWeekPlans_->popup(view_->viewport()->mapToGlobal(view_->visualRect(index).bottomLeft()));
}

void TRodadodYearPlanFrame::OnItemChanged(QStandardItem *cell)
{
    if (refreshing_ || cell->column() != kDateColumn)
        return;
    TRodadodYearPlanItem *entry = RowObject<TRodadodYearPlanItem>(cell->index());
    const QDate date = cell->data(Qt::EditRole).toDate();
    // Only the month and day are kept; `ReferenceDate` supplies the rest.
    entry->date = ReferenceDate(date.month(), date.day());
    // Re-sorted once the editor has closed.
    QTimer::singleShot(0, this, [this, entry] {
        const bool exists = std::any_of(device_.YearPlan.begin(), device_.YearPlan.end(),
                                        [entry](const auto &kept) { return kept.get() == entry; });
        if (exists)
            RebuildAndFocus(entry);
    });
    // `edited` is emitted at once; it does not wait for the deferred re-sort.
    emit edited();
}

} // namespace vantor::sollo
