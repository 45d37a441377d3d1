#pragma once
// The fitting rules of the cycle and plan editors: where a new entry of a day, week or
// year plan goes and what time, weekday or date it gets, and how an edited value is
// brought between its neighbours in the list. GUI-free, so the rules are tested
// without windows.

#include <optional>

namespace vantor {

class TDayPlan;
class TDayPlanItem;
class TWeekPlan;
class TWeekPlanItem;
class TYearPlan;
class TYearPlanItem;

// ---- day plans (times in minutes after midnight) ----

// Brings a time between the clock-time entries above (`above`, 0 when none) and below
// (`below`, 23:59 when none): after `below` it becomes one minute before `below` when
// the two are less than two hours apart, else one hour after `above`; before `above`
// one minute after `above`, or one hour after `above`. The result is a time of day.
int FitDayTime(int minutes, int above, int below);

// The neighbours of a row for FitDayTime: the nearest clock-time entries above and
// below it in the list.
int DayTimeAbove(const TDayPlan &plan, int row);
int DayTimeBelow(const TDayPlan &plan, int row);

// The time a clock-time entry at `row` gets when it is new or becomes a clock-time
// entry: the latest time of all entries, one hour later when the plan has more than
// one clock-time entry, fitted between its neighbours.
int DefaultDayTime(const TDayPlan &plan, int row);

// "Добавить запись": a clock-time entry inserted before `selected` (appended when
// nothing is selected), with its default time.
TDayPlanItem *AddDayPlanEntry(TDayPlan &plan, std::optional<int> selected);

// Sets an entry's switch kind (0 clock time, -1 sunrise, -2 sunset): a clock-time
// entry gets its default time, a sun entry 00:00.
void SetDaySwitchKind(TDayPlan &plan, int row, int kind);

// ---- week plans (weekdays 0 Monday .. 6 Sunday) ----

// Brings a weekday between the row above (`above`, -1 when none) and below (`below`,
// 7 when none).
int FitWeekDay(int day, int above, int below);
int FitWeekDayAt(const TWeekPlan &plan, int row, int day);

// "Добавить запись": nullptr when the plan has seven entries. With a selection the
// first unused weekday, inserted before the row whose position is that weekday
// (appended when there is none); without one appended with the highest weekday plus
// one (the highest itself for the only entry), fitted.
TWeekPlanItem *AddWeekPlanEntry(TWeekPlan &plan, std::optional<int> selected);

// ---- year plans (days of the leap year 2020: 0 = 1 January .. 365 = 31 December) ----

int YearDayIndex(int month, int day); // -1 for a date that is not in 2020
void YearDayDate(int index, int *month, int *day);

// Brings a day between the row above (`above`, -1 = 31 December 2019 when none) and
// below (`below`, 366 = 1 January 2021 when none).
int FitYearDay(int index, int above, int below);
int FitYearDayAt(const TYearPlan &plan, int row, int index);

// "Добавить запись": the earliest day not in the plan, inserted in date order;
// nullptr when every day of the year is planned.
TYearPlanItem *AddYearPlanEntry(TYearPlan &plan);

} // namespace vantor
