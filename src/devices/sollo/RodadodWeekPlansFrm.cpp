/*
 * Shows the device's week plans as a two-level tree: each top-level row is a week plan (number,
 * editable name) and its child rows are that plan's days (weekday, linked day plan). Every change
 * goes to `device_` first and is followed by a full `Rebuild`, so the model is never edited in
 * place. The item holding a row's object sits in column 0, and its pointer under `kObjectRole` is
 * how a row is found again after a rebuild. `refreshing_` is true while rows are refilled, so
 * `itemChanged` and `currentChanged` raised by the refill are ignored.
 */
#include "devices/sollo/RodadodWeekPlansFrm.h"

#include "app/UserDialogs.h"
#include "devices/sollo/SolloConfig.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vantor::sollo {

namespace {

// Makes one model cell. Callers turn editing on only for a plan's name.
QStandardItem *Cell(const QString &text, bool editable)
{
    auto *item = new QStandardItem(text);
    item->setEditable(editable);
    return item;
}

} // namespace

TRodadodWeekPlansFrame::TRodadodWeekPlansFrame(TRodadodDevice &device, QWidget *parent)
    : TSolloEditor(device, parent), view_(new SolloTreeView), model_(new QStandardItemModel(0, 2, this)),
      names_(new NamedTextCellDelegate(this)), pmWeekDays_(new QMenu(this)), pmDayPlans_(new QMenu(this))
{
    setObjectName(QStringLiteral("fRodadodWeekPlansFrame"));
    pmWeekDays_->setObjectName(QStringLiteral("pmWeekDays"));
    pmDayPlans_->setObjectName(QStringLiteral("pmDayPlans"));
    model_->setHorizontalHeaderLabels({QStringLiteral("#/ДН"), QStringLiteral("Название/Суточный план")});
    model_->horizontalHeaderItem(kNumberColumn)->setToolTip(QStringLiteral("Номер / День недели"));
    view_->setObjectName(QStringLiteral("vtWeekPlans"));
    view_->setModel(model_);
    // Bold rows are set below, and weekday/day-plan cells are changed through menus rather than
    // editors.
    SetUpScheduleView(*view_, 2);
    view_->setColumnWidth(kNumberColumn, 110);
    view_->setItemDelegateForColumn(kNameColumn, names_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);

    connect(model_, &QStandardItemModel::itemChanged, this, &TRodadodWeekPlansFrame::OnItemChanged);
    connect(view_, &QAbstractItemView::clicked, this, &TRodadodWeekPlansFrame::OnClicked);
    // While rows are rebuilt their objects may be gone: the rules are asked afterwards.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // `Rebuild` emits `actionsChanged` once at its end, so nothing is lost while this is
        // suppressed.
        if (!refreshing_)
            emit actionsChanged();
    });
}

void TRodadodWeekPlansFrame::Rebuild()
{
    // An open editor is closed before its row is removed.
    view_->FinishEditing();
    refreshing_ = true;
    model_->removeRows(0, model_->rowCount());
    for (std::size_t p = 0; p < device_.WeekPlans.size(); ++p) {
        TRodadodWeekPlan &plan = *device_.WeekPlans[p];
        QStandardItem *number = Cell(QString::number(p + 1), false);
        // The week plan's pointer is stored on its column-0 item; `FocusedPlan`, `Delete` and
        // `RebuildAndFocus` read it back from there.
        SetRowObject(*number, &plan);
        // A plan that is in use gets the anchor, and `CanDelete` refuses to delete it.
        if (device_.WeekPlanInUse(&plan))
            number->setIcon(AnchorIcon());
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        QStandardItem *name = Cell(plan.Name(), true);
        name->setFont(bold);
        for (int i = 0; i < plan.Count(); ++i) {
            TRodadodWeekPlanItem &day = *plan.At(i);
            QStandardItem *weekday = Cell(WeekdayName(day.weekday), false);
            SetRowObject(*weekday, &day);
            const TRodadodDayPlan *dayPlan = day.DayPlan();
            // A day plan's shown number is 1-based: the day plan at index 0 is shown as 1.
            QStandardItem *dayPlanCell = Cell(
                dayPlan ? PlanCellText(dayPlan->Name(), device_.IndexOfDayPlan(dayPlan) + 1) : NoneText(),
                false);
            if (!dayPlan)
                dayPlanCell->setForeground(Qt::gray);
            number->appendRow({weekday, dayPlanCell});
        }
        model_->appendRow({number, name});
    }
    view_->expandAll();
    refreshing_ = false;
    emit actionsChanged();
}

// On a day row the plan is taken from the parent row, so the result is never null while any row is
// current.
TRodadodWeekPlan *TRodadodWeekPlansFrame::FocusedPlan() const
{
    QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return nullptr;
    if (index.parent().isValid())
        index = index.parent();
    return RowObject<TRodadodWeekPlan>(index);
}

TRodadodWeekPlanItem *TRodadodWeekPlansFrame::FocusedDay() const
{
    const QModelIndex index = view_->currentIndex();
    // Only child rows are days. A focused plan row gives null.
    return index.isValid() && index.parent().isValid() ? RowObject<TRodadodWeekPlanItem>(index) : nullptr;
}

bool TRodadodWeekPlansFrame::CanAdd() const
{
    // This limit applies even when a day would be added to the focused plan.
    if (static_cast<int>(device_.WeekPlans.size()) >= kMaxWeekPlans)
        return false;
    return !FocusedDay() || FocusedPlan()->Count() < kMaxWeekPlanItems;
}

void TRodadodWeekPlansFrame::Add()
{
    if (!CanAdd())
        return;
    // A new day is linked to the device's first day plan.
    TRodadodDayPlan *firstDayPlan = device_.DayPlan(0);
    try {
        if (TRodadodWeekPlanItem *day = FocusedDay()) {
            TRodadodWeekPlan *plan = FocusedPlan();
            // The new day goes right after the focused day. `SortByWeekday` then moves it into
            // weekday order, and the pointer kept in `added` still finds it.
            TRodadodWeekPlanItem *added = plan->InsertDayAfter(plan->IndexOf(day), firstDayPlan);
            plan->SortByWeekday();
            RebuildAndFocus(added);
        } else {
            auto plan = std::make_unique<TRodadodWeekPlan>();
            // Index -1 puts the single starting day first. A new plan is never empty, which
            // matches `CanDelete` refusing to remove a plan's last day.
            plan->InsertDayAfter(-1, firstDayPlan);
            const void *added = plan.get();
            device_.WeekPlans.push_back(std::move(plan));
            // The name editor is opened on the new plan.
            RebuildAndFocus(added, true);
        }
    } catch (const ESolloError &error) {
        UserDialogs::ShowError(this, error.Text());
        // On failure `edited` is not emitted.
        return;
    }
    emit edited();
}

bool TRodadodWeekPlansFrame::CanDelete() const
{
    if (FocusedDay())
        return FocusedPlan()->Count() > 1;
    const TRodadodWeekPlan *plan = FocusedPlan();
    return plan && device_.WeekPlans.size() > 1 && !device_.WeekPlanInUse(plan);
}

void TRodadodWeekPlansFrame::Delete()
{
    if (!CanDelete())
        return;
    // Column 0 holds the row object, whichever cell is current.
    const QModelIndex index = view_->currentIndex().siblingAtColumn(0);
    // Focus goes next to the following sibling, then the preceding one, then the parent. Example:
    // deleting the last of three days (row 2) finds no row 3 and picks row 1.
    QModelIndex next = index.siblingAtRow(index.row() + 1);
    if (!next.isValid())
        next = index.siblingAtRow(index.row() - 1);
    if (!next.isValid())
        next = index.parent();
    // The pointer is read now, as a number, because the rebuild destroys these items. Zero means
    // there is nothing to focus.
    const quintptr focus = next.isValid() ? next.data(kObjectRole).value<quintptr>() : 0;
    if (TRodadodWeekPlanItem *day = FocusedDay()) {
        TRodadodWeekPlan *plan = FocusedPlan();
        plan->Delete(plan->IndexOf(day));
    } else {
        device_.WeekPlans.erase(device_.WeekPlans.begin() + device_.IndexOfWeekPlan(FocusedPlan()));
    }
    RebuildAndFocus(reinterpret_cast<const void *>(focus));
    emit edited();
}

void TRodadodWeekPlansFrame::RebuildAndFocus(const void *object, bool editName)
{
    Rebuild();
    if (!object)
        return;
    // `MatchRecursive` searches the child rows too, so days as well as plans are found. The search
    // is by pointer value, and only the first hit is used.
    const QModelIndexList found = model_->match(model_->index(0, 0), kObjectRole,
                                                QVariant::fromValue(reinterpret_cast<quintptr>(object)), 1,
                                                Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    view_->setCurrentIndex(found.first());
    view_->selectionModel()->select(found.first(),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (editName)
        view_->edit(found.first().siblingAtColumn(kNameColumn));
}

void TRodadodWeekPlansFrame::OnClicked(const QModelIndex &index)
{
    // Only day rows open a menu.
    if (!index.parent().isValid())
        return;
    TRodadodWeekPlan *plan = RowObject<TRodadodWeekPlan>(index.parent());
    TRodadodWeekPlanItem *day = RowObject<TRodadodWeekPlanItem>(index);
    // Each menu pops up at the bottom-left corner of the clicked cell.
    const QPoint at = view_->viewport()->mapToGlobal(view_->visualRect(index).bottomLeft());
    if (index.column() == kNumberColumn) {
        // The menu is refilled on every click, so actions and connections from an earlier popup do
        // not pile up.
        pmWeekDays_->clear();
        for (int weekday = 0; weekday < 7; ++weekday) {
            QAction *action = pmWeekDays_->addAction(WeekdayName(weekday));
            action->setCheckable(true);
            action->setChecked(weekday == day->weekday);
            // The day's own weekday is shown checked but is disabled.
            action->setEnabled(weekday != day->weekday && !plan->UsesWeekday(weekday, day));
            connect(action, &QAction::triggered, this, [this, plan, day, weekday] {
                // The day is re-sorted after its weekday changes, so the plan stays in weekday
                // order.
                day->weekday = static_cast<std::uint8_t>(weekday);
                plan->SortByWeekday();
                DayChanged(plan, day);
            });
        }
        pmWeekDays_->popup(at);
    } else {
        pmDayPlans_->clear();
        for (std::size_t i = 0; i < device_.DayPlans.size(); ++i) {
            TRodadodDayPlan *dayPlan = device_.DayPlans[i].get();
            QAction *action = pmDayPlans_->addAction(PlanMenuText(dayPlan->Name(), int(i) + 1));
            action->setEnabled(dayPlan != day->DayPlan());
            connect(action, &QAction::triggered, this, [this, plan, day, dayPlan] {
                day->SetLink(dayPlan);
                DayChanged(plan, day);
            });
        }
        pmDayPlans_->popup(at);
    }
}

void TRodadodWeekPlansFrame::DayChanged(TRodadodWeekPlan *, TRodadodWeekPlanItem *day)
{
    // The day is refocused by pointer, because sorting may have moved its row.
    RebuildAndFocus(day);
    emit edited();
}

void TRodadodWeekPlansFrame::OnItemChanged(QStandardItem *cell)
{
    // Only a top-level plan's name cell maps to model data, so a plan's name can change but a
    // day's cells cannot.
    if (refreshing_ || cell->index().parent().isValid() || cell->column() != kNameColumn)
        return;
    RowObject<TRodadodWeekPlan>(cell->index())->SetName(cell->text());
    emit edited();
}

} // namespace vantor::sollo
