/*
 * Edits the device's day plans in a two-level tree. Each top row is a plan: its position, with an
 * anchor icon while its use count is above zero, and its editable name in the second column. Each
 * child row is a step with its time and two volumes. The model is rebuilt from device_ after every
 * structural change, and each row's first cell holds a pointer to its plan or step, which
 * FocusedPlan, FocusedItem and the cell edits read back. Add and Delete change device_ directly,
 * then RebuildAndFocus restores the focus by that pointer. refreshing_ is set during rebuilds and
 * programmatic cell writes, so neither OnItemChanged nor actionsChanged reacts to them.
 */
#include "devices/sollo/RodadodDayPlans.h"

#include "devices/sollo/SolloConfig.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor::sollo {

namespace {

constexpr int kMinimumVolume = -100;
constexpr int kMaximumVolume = 100;

QStandardItem *Cell(const QVariant &value, bool editable)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::EditRole);
    item->setEditable(editable);
    return item;
}

} // namespace

TRodadodDayPlansEditor::TRodadodDayPlansEditor(TRodadodDevice &device, QWidget *parent)
    : TSolloEditor(device, parent), view_(new SolloTreeView), model_(new QStandardItemModel(0, 3, this)),
      names_(new widgets::TextCellDelegate(this)),
      volumes_(new widgets::IntegerCellDelegate(kMinimumVolume, kMaximumVolume, this)),
      times_(new LimitedTimeCellDelegate(this))
{
    setObjectName(QStringLiteral("fRodadodDayPlans"));
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Время"), QStringLiteral("Громкость"), QStringLiteral("Громкость по запросу")});
    model_->horizontalHeaderItem(kTimeColumn)->setToolTip(QStringLiteral("Время начала"));
    volumes_->setSuffix(QStringLiteral(" db"));
    view_->setObjectName(QStringLiteral("vtRodadodDayPlans"));
    view_->setModel(model_);
    SetUpScheduleView(*view_, 3);
    view_->setColumnWidth(kTimeColumn, 110);
    view_->setColumnWidth(kVolumeColumn, 220);
    // Picks the editor per cell: a step's time cell gets the limited time editor, and a plan's
    // first cell gets no delegate from here. In the other columns a plan row gets the text editor,
    // for its name, and a step row gets the volume editor. The list passes all three delegates to
    // the view.
    view_->setDelegateChooser(
        [this](const QModelIndex &index) -> QAbstractItemDelegate * {
            const bool itemRow = index.parent().isValid();
            if (index.column() == kTimeColumn)
                return itemRow ? static_cast<QAbstractItemDelegate *>(times_) : nullptr;
            if (!itemRow)
                return names_;
            return volumes_;
        },
        {names_, volumes_, times_});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);

    connect(model_, &QStandardItemModel::itemChanged, this, &TRodadodDayPlansEditor::OnItemChanged);
    // While rows are rebuilt their objects may be gone: the rules are asked afterwards.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!refreshing_)
            emit actionsChanged();
    });
}

void TRodadodDayPlansEditor::Rebuild()
{
    view_->FinishEditing();
    // Set before the rows are removed, because removing them moves the current index, and the
    // lambda above must skip actionsChanged until the new rows exist.
    refreshing_ = true;
    model_->removeRows(0, model_->rowCount());
    for (std::size_t p = 0; p < device_.DayPlans.size(); ++p) {
        TRodadodDayPlan &plan = *device_.DayPlans[p];
        // The number cell is 1-based and read-only and carries the plan pointer; the plan at index
        // 0 shows 1.
        QStandardItem *number = Cell(QString::number(p + 1), false);
        SetRowObject(*number, &plan);
        if (plan.UseCount() > 0)
            number->setIcon(AnchorIcon());
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        QStandardItem *name = Cell(plan.Name(), true);
        name->setFont(bold);
        // A plan row leaves its third column empty and read-only; only step rows use it.
        QList<QStandardItem *> row{number, name, Cell(QVariant(), false)};
        for (int i = 0; i < plan.Count(); ++i) {
            TRodadodDayPlanItem &item = *plan.At(i);
            QStandardItem *time = Cell(item.Time(), true);
            // Each time cell carries the range its neighbours allow, for the time delegate;
            // OnItemChanged refreshes these roles when a time changes.
            time->setData(plan.MinimumTime(i), kMinimumTimeRole);
            time->setData(plan.MaximumTime(i), kMaximumTimeRole);
            SetRowObject(*time, &item);
            QStandardItem *volume = Cell(int(item.volume), true);
            QStandardItem *request = Cell(int(item.requestVolume), true);
            // The volumes of a step are tinted, so the steps stand out from the plans.
            for (QStandardItem *cell : {volume, request})
                cell->setBackground(QColor(0xEE, 0xF4, 0xFB));
            number->appendRow({time, volume, request});
        }
        model_->appendRow(row);
    }
    view_->expandAll();
    refreshing_ = false;
    // Emitted once after the rebuild, since the current-index changes during it were skipped.
    emit actionsChanged();
}

TRodadodDayPlan *TRodadodDayPlansEditor::FocusedPlan() const
{
    QModelIndex index = view_->currentIndex();
    if (!index.isValid())
        return nullptr;
    // A step row stands for its plan, so its parent row is used.
    if (index.parent().isValid())
        index = index.parent();
    return RowObject<TRodadodDayPlan>(index);
}

TRodadodDayPlanItem *TRodadodDayPlansEditor::FocusedItem() const
{
    const QModelIndex index = view_->currentIndex();
    return index.isValid() && index.parent().isValid() ? RowObject<TRodadodDayPlanItem>(index) : nullptr;
}

bool TRodadodDayPlansEditor::CanAdd() const
{
    // With a step focused, the new step goes after it, so the plan's own gap and count rules
    // decide; otherwise a new plan needs room under the limit of seven.
    if (TRodadodDayPlanItem *item = FocusedItem()) {
        const TRodadodDayPlan *plan = FocusedPlan();
        return plan->CanInsertAfter(plan->IndexOf(item));
    }
    return static_cast<int>(device_.DayPlans.size()) < kMaxDayPlans;
}

void TRodadodDayPlansEditor::Add()
{
    if (!CanAdd())
        return;
    const void *added = nullptr;
    if (TRodadodDayPlanItem *item = FocusedItem()) {
        TRodadodDayPlan *plan = FocusedPlan();
        added = plan->InsertItemAfter(plan->IndexOf(item));
    } else {
        // The new plan goes right after the focused one; a negative index appends it at the end.
        const int focused = device_.IndexOfDayPlan(FocusedPlan());
        auto plan = std::make_unique<TRodadodDayPlan>();
        // A new plan starts with one step at 00:00, which is what an insert into an empty plan
        // gives.
        plan->InsertItemAfter(-1);
        added = plan.get();
        const auto at = focused < 0 ? device_.DayPlans.end() : device_.DayPlans.begin() + focused + 1;
        device_.DayPlans.insert(at, std::move(plan));
    }
    RebuildAndFocus(added);
    emit edited();
}

bool TRodadodDayPlansEditor::CanDelete() const
{
    // A plan keeps at least one step, so its only step cannot be deleted; a plan itself can be
    // deleted only while the device reports it unused.
    if (FocusedItem())
        return FocusedPlan()->Count() > 1;
    const TRodadodDayPlan *plan = FocusedPlan();
    return plan && !device_.DayPlanInUse(plan);
}

void TRodadodDayPlansEditor::Delete()
{
    if (!CanDelete())
        return;
    const QModelIndex index = view_->currentIndex().siblingAtColumn(0);
    // The focus goes to the next sibling, else the previous one, else the parent.
    QModelIndex next = index.siblingAtRow(index.row() + 1);
    if (!next.isValid())
        next = index.siblingAtRow(index.row() - 1);
    if (!next.isValid())
        next = index.parent();
    // The target is stored as the raw pointer value from column 0 rather than as an index, because
    // the rebuild below replaces every row. Deleting the only plan finds no sibling or parent,
    // which leaves 0 and no focus.
    const quintptr focus = next.isValid() ? next.data(kObjectRole).value<quintptr>() : 0;
    if (TRodadodDayPlanItem *item = FocusedItem()) {
        TRodadodDayPlan *plan = FocusedPlan();
        plan->Delete(plan->IndexOf(item));
    } else {
        // Erasing the owning pointer destroys the plan, so nothing may read it after this line.
        device_.DayPlans.erase(device_.DayPlans.begin() + device_.IndexOfDayPlan(FocusedPlan()));
    }
    RebuildAndFocus(reinterpret_cast<const void *>(focus));
    emit edited();
}

void TRodadodDayPlansEditor::RebuildAndFocus(const void *object)
{
    Rebuild();
    if (!object)
        return;
    // MatchRecursive searches child rows too, so a step's pointer is found under its plan; the
    // role holds the pointer as a quintptr, just as Delete reads it.
    const QModelIndexList found = model_->match(model_->index(0, 0), kObjectRole,
                                                QVariant::fromValue(reinterpret_cast<quintptr>(object)), 1,
                                                Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    view_->setCurrentIndex(found.first());
    // Selects the whole row rather than just the first cell.
    view_->selectionModel()->select(found.first(),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TRodadodDayPlansEditor::OnItemChanged(QStandardItem *cell)
{
    if (refreshing_)
        return;
    const QModelIndex index = cell->index();
    const QVariant value = cell->data(Qt::EditRole);
    // On a plan row only the second column is editable, and it holds the name; the Column enum
    // names that column after the volume of step rows.
    if (!index.parent().isValid()) {
        if (index.column() == kVolumeColumn)
            RowObject<TRodadodDayPlan>(index)->SetName(value.toString());
        emit edited();
        return;
    }
    TRodadodDayPlanItem *item = RowObject<TRodadodDayPlanItem>(index);
    TRodadodDayPlan *plan = RowObject<TRodadodDayPlan>(index.parent());
    switch (index.column()) {
    case kTimeColumn: {
        const int position = plan->IndexOf(item);
        // The typed time is kept between the step's neighbours. For example, with steps at 06:00,
        // 08:00 and 12:00 (360, 480, 720), typing 800 into the middle one gives 719, a minute
        // before 12:00.
        const int time = std::clamp(value.toInt(), plan->MinimumTime(position), plan->MaximumTime(position));
        item->SetTime(time);
        // The neighbours' limits follow; the cell shows what was kept.
        refreshing_ = true;
        // Writing the kept value back raises itemChanged again, hence refreshing_ around it.
        cell->setData(item->Time(), Qt::EditRole);
        QStandardItem *parent = cell->parent();
        // Only the step and its direct neighbours have limits that depend on this time. In the
        // example, the first step's maximum becomes 718 and the third step's minimum becomes 720.
        for (int row = std::max(0, position - 1); row <= std::min(plan->Count() - 1, position + 1); ++row) {
            parent->child(row, kTimeColumn)->setData(plan->MinimumTime(row), kMinimumTimeRole);
            parent->child(row, kTimeColumn)->setData(plan->MaximumTime(row), kMaximumTimeRole);
        }
        refreshing_ = false;
        break;
    }
    // Volumes are clamped to -100..100 dB before narrowing to int8, so the cast cannot wrap.
    case kVolumeColumn: item->volume = static_cast<std::int8_t>(std::clamp(value.toInt(), -100, 100)); break;
    case kRequestVolumeColumn:
        item->requestVolume = static_cast<std::int8_t>(std::clamp(value.toInt(), -100, 100));
        break;
    }
    emit edited();
    // A time change can open or close the gap after a step, which changes what CanAdd answers.
    emit actionsChanged();
}

} // namespace vantor::sollo
