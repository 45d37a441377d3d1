/*
 * Edits the device's holidays in a flat table with date, name and day-plan columns. Rebuild first
 * sorts device_.Holidays, so row n shows the n-th holiday, and Delete relies on that to erase by
 * row. Date and name are edited in place, while a click on the day-plan cell opens pmDayPlans,
 * rebuilt for that holiday on each click. Each row's date cell holds the holiday pointer by which
 * edits, menu actions and RebuildAndFocus find the row, and refreshing_ keeps rebuilds from being
 * taken for user edits.
 */
#include "devices/sollo/RodadodHolidaysFrame.h"

#include "app/UserDialogs.h"
#include "devices/sollo/SolloConfig.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vantor::sollo {

THolidaysFrame::THolidaysFrame(TRodadodDevice &device, QWidget *parent)
    : TSolloEditor(device, parent), view_(new SolloTreeView), model_(new QStandardItemModel(0, 3, this)),
      pmDayPlans_(new QMenu(this))
{
    setObjectName(QStringLiteral("fHolidaysFrame"));
    pmDayPlans_->setObjectName(QStringLiteral("pmDayPlans"));
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Дата"), QStringLiteral("Название"), QStringLiteral("Суточный план")});
    view_->setObjectName(QStringLiteral("vtHolidays"));
    view_->setModel(model_);
    SetUpScheduleView(*view_, 3);
    view_->setRootIsDecorated(false);
    view_->setColumnWidth(kDateColumn, 110);
    view_->setColumnWidth(kNameColumn, 280);
    view_->setItemDelegateForColumn(kDateColumn, new widgets::DateCellDelegate(view_));
    // The day-plan column gets no editing delegate; its cells are read-only and change only
    // through the menu.
    view_->setItemDelegateForColumn(kNameColumn, new NamedTextCellDelegate(view_));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view_);

    connect(model_, &QStandardItemModel::itemChanged, this, &THolidaysFrame::OnItemChanged);
    connect(view_, &QAbstractItemView::clicked, this, &THolidaysFrame::OnClicked);
    // While rows are rebuilt their objects may be gone: the rules are asked afterwards.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!refreshing_)
            emit actionsChanged();
    });
}

void THolidaysFrame::Rebuild()
{
    view_->FinishEditing();
    refreshing_ = true;
    model_->removeRows(0, model_->rowCount());
    // Sorting here keeps the row order and the vector order the same, which Delete needs.
    device_.SortHolidays();
    for (const auto &holiday : device_.Holidays) {
        auto *date = new QStandardItem;
        date->setData(holiday->date, Qt::EditRole);
        SetRowObject(*date, holiday.get());
        auto *name = new QStandardItem(holiday->name);
        // The shown position is 1-based, matching the day-plan page's numbering.
        const int position = device_.IndexOfDayPlan(holiday->dayPlan) + 1;
        auto *dayPlan = new QStandardItem(holiday->dayPlan ? PlanCellText(holiday->dayPlan->Name(), position)
                                                           : NoneText());
        dayPlan->setEditable(false);
        if (!holiday->dayPlan)
            dayPlan->setForeground(Qt::gray);
        model_->appendRow({date, name, dayPlan});
    }
    refreshing_ = false;
    emit actionsChanged();
}

THoliday *THolidaysFrame::FocusedHoliday() const
{
    const QModelIndex index = view_->currentIndex();
    return index.isValid() ? RowObject<THoliday>(index) : nullptr;
}

bool THolidaysFrame::CanAdd() const
{
    return static_cast<int>(device_.Holidays.size()) < kMaxHolidays;
}

void THolidaysFrame::Add()
{
    if (!CanAdd())
        return;
    const THoliday *focused = FocusedHoliday();
    std::vector<QDate> used;
    for (const auto &holiday : device_.Holidays)
        used.push_back(holiday->date);
    QDate date;
    try {
        // The search starts at the focused holiday's date, or at 1 January, and wraps. For
        // example, holidays on 1 to 5 January with 3 January focused give 6 January. A failed
        // search is shown to the user and nothing is added.
        date = FirstFreeDate(used, focused ? focused->date : ReferenceDate(1, 1));
    } catch (const ESolloError &error) {
        UserDialogs::ShowError(this, error.Text());
        return;
    }
    auto holiday = std::make_unique<THoliday>(THoliday{NewHolidayName(), date, nullptr});
    const void *added = holiday.get();
    // Appended at the end; the rebuild sorts it into its date row, and RebuildAndFocus then opens
    // its name cell for typing.
    device_.Holidays.push_back(std::move(holiday));
    RebuildAndFocus(added, kNameColumn);
    emit edited();
}

bool THolidaysFrame::CanDelete() const
{
    return FocusedHoliday() != nullptr;
}

void THolidaysFrame::Delete()
{
    if (!CanDelete())
        return;
    const int row = view_->currentIndex().row();
    // The row is also the vector index, because Rebuild sorted the vector into row order.
    device_.Holidays.erase(device_.Holidays.begin() + row);
    Rebuild();
    if (model_->rowCount() > 0)
        view_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
    emit edited();
}

void THolidaysFrame::RebuildAndFocus(const void *object, int editColumn)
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

void THolidaysFrame::OnClicked(const QModelIndex &index)
{
    if (index.column() != kDayPlanColumn)
        return;
    THoliday *holiday = RowObject<THoliday>(index);
    // Clearing deletes the previous click's actions, which the menu owns, along with their
    // connections, so each entry acts only on the clicked holiday.
    pmDayPlans_->clear();
    QAction *none = pmDayPlans_->addAction(NoneText());
    none->setEnabled(holiday->dayPlan != nullptr);
    connect(none, &QAction::triggered, this, [this, holiday] {
        holiday->dayPlan = nullptr;
        RebuildAndFocus(holiday);
        emit edited();
    });
    pmDayPlans_->addSeparator();
    for (std::size_t i = 0; i < device_.DayPlans.size(); ++i) {
        TRodadodDayPlan *plan = device_.DayPlans[i].get();
        QAction *action = pmDayPlans_->addAction(PlanMenuText(plan->Name(), int(i) + 1));
        // The current plan is disabled, just as the "none" entry is when there is no plan, so
        // every enabled choice changes the holiday.
        action->setEnabled(plan != holiday->dayPlan);
        connect(action, &QAction::triggered, this, [this, holiday, plan] {
            holiday->dayPlan = plan;
            RebuildAndFocus(holiday);
            emit edited();
        });
    }
    // Opens under the clicked cell's bottom-left corner, mapped from viewport to screen
    // coordinates.
    pmDayPlans_->popup(view_->viewport()->mapToGlobal(view_->visualRect(index).bottomLeft()));
}

void THolidaysFrame::OnItemChanged(QStandardItem *cell)
{
    if (refreshing_)
        return;
    THoliday *holiday = RowObject<THoliday>(cell->index());
    if (cell->column() == kNameColumn) {
        holiday->name = cell->text();
    } else if (cell->column() == kDateColumn) {
        const QDate date = cell->data(Qt::EditRole).toDate();
        // The year the date editor returns is dropped: for example, 15 March 2024 becomes 15 March
        // 2000.
        holiday->date = ReferenceDate(date.month(), date.day());
        // The re-sort is deferred to the event loop instead of rebuilding the model while it is
        // still reporting this cell. By then the holiday may have been deleted, so its pointer is
        // looked up in the vector first.
        QTimer::singleShot(0, this, [this, holiday] {
            const bool exists = std::any_of(device_.Holidays.begin(), device_.Holidays.end(),
                                            [holiday](const auto &kept) { return kept.get() == holiday; });
            if (exists)
                RebuildAndFocus(holiday);
        });
    }
    emit edited();
}

} // namespace vantor::sollo
