/*
 * Implements the table models behind the day, week and year plan entry lists. PlanEntriesModel
 * holds what the three share: the header captions, editability for every column but 0, retargeting
 * through SetTarget, and Reload. Each subclass supplies its plan pointer, TargetAt, the row count
 * and its own data and setData. An edit goes through a rule helper that fits the value between
 * neighbouring entries, then emits dataChanged and entryEdited. Plans are held by pointer and are
 * not owned. SetPlan swaps the plan inside a model reset, so views never read the new plan with
 * the old rows.
 */
#include "controller_editor/PlanEntryModels.h"

#include "controller/SignalObjects.h"
#include "controller_editor/PlanRules.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace vantor {

// Checks run in order. No target or kind none gives "Нет". A kind above maxKind gives "Неизвестно"
// even when the target exists, so a day-plan entry (maxKind kRefCycle) pointing at a day plan
// reads "Неизвестно". Last, the target's actual type must match its kind.
QString PlanTargetText(const TPlanTarget &target, int maxKind)
{
    if (target.Target == nullptr || target.TargetKind == kRefNone)
        return QStringLiteral("Нет");
    if (target.TargetKind > maxKind)
        return QStringLiteral("Неизвестно");
    switch (target.TargetKind) {
    case kRefPhase:
        // The dynamic_cast catches a kind that disagrees with the object's real type; such an
        // entry falls through to "Неизвестно".
        if (const auto *phase = dynamic_cast<const TPhaseSO *>(target.Target))
            return QString::fromStdString(phase->DisplayName());
        break;
    case kRefCycle:
        if (const auto *cycle = dynamic_cast<const TCycle *>(target.Target))
            return QString::fromStdString(cycle->DisplayName());
        break;
    case kRefDayPlan:
        if (const auto *plan = dynamic_cast<const TDayPlan *>(target.Target))
            return QString::fromStdString(plan->Name);
        break;
    case kRefWeekPlan:
        if (const auto *plan = dynamic_cast<const TWeekPlan *>(target.Target))
            return QString::fromStdString(plan->Name);
        break;
    default: break;
    }
    return QStringLiteral("Неизвестно");
}

// ---- PlanEntriesModel ----

void PlanEntriesModel::SetTarget(int row, std::uint8_t kind, TVantorObject *target)
{
    TPlanTarget *entry = TargetAt(row);
    // A row with no entry is ignored and nothing is emitted.
    if (entry == nullptr)
        return;
    entry->Target = target;
    // A null target forces kind none whatever kind was passed, so the entry reads "Нет".
    entry->TargetKind = target ? kind : std::uint8_t{kRefNone};
    emit dataChanged(index(row, 0), index(row, ColumnCount() - 1));
    emit entryEdited();
}

void PlanEntriesModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int PlanEntriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

Qt::ItemFlags PlanEntriesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 stays read-only; targets change through the entry menu and SetTarget.
    if (index.column() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant PlanEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Состояние");
    case 1: return QStringLiteral("Переход");
    // Column 2's caption comes from the subclass and is empty by default.
    case 2: return ValueCaption();
    default: return {};
    }
}

// ---- day plans ----

void DayPlanEntriesModel::SetPlan(TDayPlan &plan)
{
    beginResetModel();
    // The pointer changes between begin and end, so views query the new plan only after the reset
    // completes.
    plan_ = &plan;
    endResetModel();
}

TPlanTarget *DayPlanEntriesModel::TargetAt(int row) const
{
    return plan_->Items.At(row);
}

int DayPlanEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : plan_->Items.Count();
}

QVariant DayPlanEntriesModel::data(const QModelIndex &index, int role) const
{
    const TDayPlanItem *item = plan_->Items.At(index.row());
    if (item == nullptr)
        return {};
    const bool clock = item->SwitchKind == TDayPlanItem::kAtTime;
    // This custom role lets the delegate choose between a time editor and an angle editor.
    if (role == kIsClockTimeRole)
        return clock;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case 0: return PlanTargetText(*item, kRefCycle);
    case 1:
        if (role == Qt::EditRole)
            return int(item->SwitchKind);
        // The switch kind is shifted by 2 and clamped. Kind -2 reads text 0, kind 0 reads text 2,
        // and any kind outside -2..0 shows the nearest end text.
        return QString::fromUtf8(
            kDaySwitchTexts[static_cast<std::size_t>(std::clamp(item->SwitchKind + 2, 0, 2))]);
    case 2:
        // The display form is "HH:mm", for example 07:05; the edit role gives a QTime for the time
        // editor.
        if (clock)
            return role == Qt::EditRole ? QVariant(QTime(item->Hour(), item->Minute()))
                                        : QVariant(QTime(item->Hour(), item->Minute()).toString("HH:mm"));
        if (role == Qt::EditRole)
            return item->Angle;
        // An angle of 0 shows as an empty cell.
        return item->Angle == 0 ? QString() : QString::number(item->Angle);
    default: return {};
    }
}

bool DayPlanEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TDayPlanItem *item = plan_->Items.At(index.row());
    if (item == nullptr || role != Qt::EditRole)
        return false;
    if (index.column() == 1) {
        // The raw integer goes unclamped to SetDaySwitchKind, which receives the whole plan and
        // row rather than the item alone.
        SetDaySwitchKind(*plan_, index.row(), value.toInt());
    } else if (index.column() == 2 && item->SwitchKind == TDayPlanItem::kAtTime) {
        // The value may be a QTime or an integer count of minutes, so 90 becomes 01:30. addSecs
        // wraps past midnight, so 1500 minutes become 01:00.
        const QTime time =
            value.typeId() == QMetaType::QTime ? value.toTime() : QTime(0, 0).addSecs(value.toInt() * 60);
        // Minutes since midnight: 07:05 gives 425. FitDayTime then fits this between the rows
        // above and below before it is stored.
        const int minutes = time.hour() * 60 + time.minute();
        item->Minutes = static_cast<std::uint16_t>(
            FitDayTime(minutes, DayTimeAbove(*plan_, index.row()), DayTimeBelow(*plan_, index.row())));
    } else if (index.column() == 2) {
        // Angles are kept within ±65535.
        item->Angle = std::clamp(value.toInt(), -65535, 65535);
    } else {
        return false;
    }
    // The whole row is repainted because a changed switch kind alters what column 2 shows.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount() - 1));
    emit entryEdited();
    return true;
}

// ---- week plans ----

void WeekPlanEntriesModel::SetPlan(TWeekPlan &plan)
{
    beginResetModel();
    plan_ = &plan;
    endResetModel();
}

TPlanTarget *WeekPlanEntriesModel::TargetAt(int row) const
{
    return plan_->Items.At(row);
}

int WeekPlanEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : plan_->Items.Count();
}

QVariant WeekPlanEntriesModel::data(const QModelIndex &index, int role) const
{
    const TWeekPlanItem *item = plan_->Items.At(index.row());
    if (item == nullptr || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return PlanTargetText(*item, kRefDayPlan);
    if (index.column() == 1) {
        if (role == Qt::EditRole)
            return int(item->Day);
        // A day beyond the weekday table shows as empty.
        return item->Day < kWeekDayTexts.size() ? QString::fromUtf8(kWeekDayTexts[item->Day]) : QString();
    }
    return {};
}

bool WeekPlanEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TWeekPlanItem *item = plan_->Items.At(index.row());
    // Only the weekday is written here; column 0 is marked editable by the base class but is
    // refused in setData.
    if (item == nullptr || role != Qt::EditRole || index.column() != 1)
        return false;
    // The typed day is clamped to 0..6 and then fitted against the neighbouring entries by
    // FitWeekDayAt.
    item->Day = static_cast<std::uint8_t>(FitWeekDayAt(*plan_, index.row(), std::clamp(value.toInt(), 0, 6)));
    emit dataChanged(index, index);
    emit entryEdited();
    return true;
}

// ---- year plans ----

void YearPlanEntriesModel::SetPlan(TYearPlan &plan)
{
    beginResetModel();
    plan_ = &plan;
    endResetModel();
}

TPlanTarget *YearPlanEntriesModel::TargetAt(int row) const
{
    return plan_->Items.At(row);
}

int YearPlanEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : plan_->Items.Count();
}

QVariant YearPlanEntriesModel::data(const QModelIndex &index, int role) const
{
    const TYearPlanItem *item = plan_->Items.At(index.row());
    if (item == nullptr || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return PlanTargetText(*item, kRefWeekPlan);
    if (index.column() == 1) {
        // 2020 is a leap year, so 29.02 still forms a valid QDate. An invalid month or day gives
        // an invalid date, which displays as an empty string.
        const QDate date(2020, item->Month, item->Day);
        return role == Qt::EditRole ? QVariant(date) : QVariant(date.toString(QStringLiteral("dd.MM")));
    }
    return {};
}

bool YearPlanEntriesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TYearPlanItem *item = plan_->Items.At(index.row());
    if (item == nullptr || role != Qt::EditRole || index.column() != 1)
        return false;
    const QDate date = value.toDate();
    // An invalid date is refused and the entry keeps its old day.
    if (!date.isValid())
        return false;
    // The date becomes a day-of-year index, is fitted between its neighbours, and is then turned
    // back into a month and day.
    const int fitted = FitYearDayAt(*plan_, index.row(), YearDayIndex(date.month(), date.day()));
    int month = 1, day = 1;
    YearDayDate(fitted, &month, &day);
    item->Month = static_cast<std::uint8_t>(month);
    item->Day = static_cast<std::uint8_t>(day);
    emit dataChanged(index, index);
    emit entryEdited();
    return true;
}

} // namespace vantor
