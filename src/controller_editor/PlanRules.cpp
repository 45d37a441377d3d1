/*
 * Computes the editor rules for day, week and year plan entries as plain functions over the plan
 * lists: the value a new entry gets, where it is inserted, and how an edited value is kept between
 * its neighbours. For day plans, DayTimeAbove and DayTimeBelow find the nearest clock-time
 * neighbours of a row. DefaultDayTime feeds them to FitDayTime, and the add and switch-kind
 * operations call it after the entry is already in place. Week and year plans read their
 * neighbours from the rows directly above and below. Year days are counted in the leap year 2020,
 * so 29 February has an index.
 */
#include "controller_editor/PlanRules.h"

#include "controller/SignalObjects.h"

#include <QDate>

#include <algorithm>
#include <memory>

namespace vantor {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kLastMinute = kMinutesPerDay - 1; // 23:59
constexpr int kTwoHours = 120;
constexpr int kDaysIn2020 = 366;

bool IsClockTime(const TDayPlanItem *item)
{
    return item->SwitchKind == TDayPlanItem::kAtTime;
}

} // namespace

int FitDayTime(int minutes, int above, int below)
{
    // The neighbours count as close when they are under two hours apart, because one hour after
    // `above` could then pass `below`. With above 600 (10:00), below 660 and minutes 700, close
    // holds and the result is 659. With above 480, below 900 and minutes 1000, it is 540.
    const bool close = below - above < kTwoHours;
    if (minutes > below)
        minutes = close ? below - 1 : above + 60;
    else if (minutes < above)
        minutes = close ? above + 1 : above + 60;
    // Clamping keeps the result within 00:00..23:59 even when `above + 60` or `below - 1` leaves
    // the day.
    return std::clamp(minutes, 0, kLastMinute);
}

int DayTimeAbove(const TDayPlan &plan, int row)
{
    // The scan starts at row - 1 and moves upward. Capping at Count lets row equal Count (an
    // appended row) without indexing past the end. Sun entries are skipped.
    for (int k = std::min(row, plan.Items.Count()) - 1; k >= 0; --k)
        if (IsClockTime(plan.Items[k]))
            return plan.Items[k]->Minutes;
    return 0;
}

int DayTimeBelow(const TDayPlan &plan, int row)
{
    // The scan starts at row + 1. A negative row starts the scan at 0.
    for (int k = std::max(row + 1, 0); k < plan.Items.Count(); ++k)
        if (IsClockTime(plan.Items[k]))
            return plan.Items[k]->Minutes;
    return kLastMinute;
}

int DefaultDayTime(const TDayPlan &plan, int row)
{
    int latest = 0;
    int clockEntries = 0;
    for (const TDayPlanItem *item : plan.Items) {
        // The latest time is taken over every entry, including the one at `row` and sun entries,
        // so their stored Minutes count too.
        latest = std::max<int>(latest, item->Minutes);
        // The entry at `row` counts here when it is a clock-time entry, so a lone clock-time entry
        // keeps the latest time without the hour.
        clockEntries += IsClockTime(item) ? 1 : 0;
    }
    // Before the hour is added: 23:30 + 1 h is after midnight and is fitted back.
    const int time = clockEntries > 1 ? latest + 60 : latest;
    return FitDayTime(time, DayTimeAbove(plan, row), DayTimeBelow(plan, row));
}

TDayPlanItem *AddDayPlanEntry(TDayPlan &plan, std::optional<int> selected)
{
    // With no selection, or with a selection outside the list, the entry is appended.
    int row = plan.Items.Count();
    if (selected && *selected >= 0 && *selected < plan.Items.Count())
        row = *selected;
    auto item = std::make_unique<TDayPlanItem>();
    TDayPlanItem *raw = item.get();
    // The entry is inserted before its time is computed, so DayTimeAbove and DayTimeBelow see it
    // at `row`. Its neighbours are then the rows around it.
    plan.Items.Insert(row, item.release());
    raw->Minutes = static_cast<std::uint16_t>(DefaultDayTime(plan, row));
    return raw;
}

void SetDaySwitchKind(TDayPlan &plan, int row, int kind)
{
    TDayPlanItem *item = plan.Items.At(row);
    if (item == nullptr)
        return;
    // Kinds outside -2..0 are clamped to the nearest valid kind.
    item->SwitchKind = static_cast<std::int8_t>(std::clamp(kind, -2, 0));
    // Minutes is zeroed before DefaultDayTime runs, so the entry's old time cannot raise the
    // latest time it is measured against.
    item->Minutes = 0;
    if (item->SwitchKind == TDayPlanItem::kAtTime)
        item->Minutes = static_cast<std::uint16_t>(DefaultDayTime(plan, row));
}

int FitWeekDay(int day, int above, int below)
{
    if (day >= below)
        day = below - above < 2 ? below - 1 : above + 1;
    else if (day <= above)
        day = above + 1;
    return std::clamp(day, 0, 6);
}

int FitWeekDayAt(const TWeekPlan &plan, int row, int day)
{
    const TWeekPlanItem *above = plan.Items.At(row - 1);
    const TWeekPlanItem *below = plan.Items.At(row + 1);
    // When a row has no neighbour, -1 and 7 stand for one day before Monday and one day after
    // Sunday.
    return FitWeekDay(day, above ? above->Day : -1, below ? below->Day : 7);
}

TWeekPlanItem *AddWeekPlanEntry(TWeekPlan &plan, std::optional<int> selected)
{
    if (plan.Items.Count() >= TWeekPlan::kMaxItems)
        return nullptr;
    if (selected && *selected >= 0 && *selected < plan.Items.Count()) {
        int day = 0;
        // Searches for the lowest weekday not yet used. Example: days {0, 1, 3} give 2.
        while (std::any_of(plan.Items.begin(), plan.Items.end(),
                           [day](const TWeekPlanItem *item) { return item->Day == day; }))
            ++day;
        // The weekday doubles as the insert position: for {0, 1, 3}, day 2 goes before row 2. A
        // weekday at or beyond Count appends. The selected row is only checked for validity.
        TWeekPlanItem *item = plan.InsertItem(day < plan.Items.Count() ? day : plan.Items.Count());
        item->Day = static_cast<std::uint8_t>(day);
        return item;
    }
    int highest = -1;
    for (const TWeekPlanItem *item : plan.Items)
        highest = std::max<int>(highest, item->Day);
    TWeekPlanItem *item = plan.AddItem();
    const int row = plan.Items.Count() - 1;
    // Example: days {0, 2} give 3, which lies between above 2 and the sentinel 7, so it stays.
    const int day = highest < 0 ? 0 : highest + 1;
    item->Day = static_cast<std::uint8_t>(FitWeekDayAt(plan, row, day));
    return item;
}

int YearDayIndex(int month, int day)
{
    const QDate date(2020, month, day);
    // 2020 is a leap year, so 29 February maps to 59 and 1 March to 60. Any date invalid in 2020
    // gives -1.
    return date.isValid() ? date.dayOfYear() - 1 : -1;
}

void YearDayDate(int index, int *month, int *day)
{
    // Indices outside 0..365 are clamped to 1 January or 31 December.
    const QDate date = QDate(2020, 1, 1).addDays(std::clamp(index, 0, kDaysIn2020 - 1));
    *month = date.month();
    *day = date.day();
}

int FitYearDay(int index, int above, int below)
{
    if (index >= below)
        index = below - above >= 2 ? above + 1 : below - 1;
    else if (index <= above)
        index = above + 1;
    return std::clamp(index, 0, kDaysIn2020 - 1);
}

int FitYearDayAt(const TYearPlan &plan, int row, int index)
{
    const TYearPlanItem *above = plan.Items.At(row - 1);
    const TYearPlanItem *below = plan.Items.At(row + 1);
    return FitYearDay(index, above ? YearDayIndex(above->Month, above->Day) : -1,
                      below ? YearDayIndex(below->Month, below->Day) : kDaysIn2020);
}

TYearPlanItem *AddYearPlanEntry(TYearPlan &plan)
{
    // Entries whose dates are invalid give -1 and mark no day.
    std::vector<bool> used(kDaysIn2020, false);
    for (const TYearPlanItem *item : plan.Items)
        if (const int index = YearDayIndex(item->Month, item->Day); index >= 0)
            used[static_cast<std::size_t>(index)] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    if (free == used.end())
        return nullptr;
    const int index = static_cast<int>(free - used.begin());
    int row = 0;
    // The new entry goes before the first entry whose day is not earlier. Example: 1 and 3 January
    // give index 1 (2 January) at row 1. Rows with invalid dates (-1) are passed over.
    while (row < plan.Items.Count() && YearDayIndex(plan.Items[row]->Month, plan.Items[row]->Day) < index)
        ++row;
    auto item = std::make_unique<TYearPlanItem>();
    TYearPlanItem *raw = item.get();
    int month = 1, day = 1;
    YearDayDate(index, &month, &day);
    raw->Month = static_cast<std::uint8_t>(month);
    raw->Day = static_cast<std::uint8_t>(day);
    plan.Items.Insert(row, item.release());
    return raw;
}

} // namespace vantor
