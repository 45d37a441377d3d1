// Where new plan entries go and how edited times, weekdays and dates are fitted
// between their neighbours.
#include "controller_editor/PlanRules.h"
#include "controller/SignalObjects.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

int Hm(int hours, int minutes)
{
    return hours * 60 + minutes;
}

TDayPlanItem *AddClock(TDayPlan &plan, int minutes)
{
    auto *item = new TDayPlanItem;
    item->Minutes = static_cast<std::uint16_t>(minutes);
    plan.Items.Add(item);
    return item;
}

} // namespace

TEST(PlanRules, FitDayTime)
{
    struct Case {
        int time, above, below, fitted;
    };
    const Case cases[] = {
        {Hm(10, 0), Hm(8, 0), Hm(9, 0), Hm(8, 59)},       // after a close neighbour: a minute before it
        {Hm(12, 0), Hm(8, 0), Hm(11, 0), Hm(9, 0)},       // after a far one: an hour after the one above
        {Hm(7, 0), Hm(8, 0), Hm(9, 0), Hm(8, 1)},         // before a close pair: a minute after the one above
        {Hm(7, 0), Hm(8, 0), Hm(12, 0), Hm(9, 0)},        // before a far pair: an hour after the one above
        {Hm(8, 30), Hm(8, 0), Hm(9, 0), Hm(8, 30)},       // between: stays
        {Hm(8, 0), Hm(8, 0), Hm(9, 0), Hm(8, 0)},         // on a neighbour: stays
        {Hm(24, 30), Hm(23, 30), Hm(23, 59), Hm(23, 58)}, // past midnight at the end of the day
        {Hm(10, 0), Hm(9, 0), Hm(10, 59), Hm(10, 0)},     // between close neighbours: stays
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitDayTime(c.time, c.above, c.below), c.fitted)
            << c.time << " " << c.above << " " << c.below;
}

TEST(PlanRules, NewDayPlanEntryBetweenEightAndNineGetsEightFiftyNine)
{
    TDayPlan plan(nullptr);
    AddClock(plan, Hm(8, 0));
    AddClock(plan, Hm(9, 0));
    const TDayPlanItem *item = AddDayPlanEntry(plan, 1); // the 09:00 row selected
    ASSERT_EQ(plan.Items.IndexOf(item), 1);
    EXPECT_EQ(item->Minutes, Hm(8, 59));
    EXPECT_EQ(item->SwitchKind, TDayPlanItem::kAtTime);

    // Appended without a selection: latest 09:00 plus an hour, nothing below.
    const TDayPlanItem *last = AddDayPlanEntry(plan, std::nullopt);
    EXPECT_EQ(plan.Items.Last(), last);
    EXPECT_EQ(last->Minutes, Hm(10, 0));

    // The first entry of an empty plan: the latest time of nothing, 00:00, no hour added.
    TDayPlan empty(nullptr);
    EXPECT_EQ(AddDayPlanEntry(empty, std::nullopt)->Minutes, 0);
    EXPECT_EQ(AddDayPlanEntry(empty, std::nullopt)->Minutes, Hm(1, 0));
}

TEST(PlanRules, SunEntriesGetMidnightAndClockEntriesTheirDefault)
{
    TDayPlan plan(nullptr);
    AddClock(plan, Hm(6, 0));
    TDayPlanItem *item = AddClock(plan, Hm(7, 0));
    item->Angle = 0;
    SetDaySwitchKind(plan, 1, TDayPlanItem::kAtSunset);
    EXPECT_EQ(item->SwitchKind, TDayPlanItem::kAtSunset);
    EXPECT_EQ(item->Minutes, 0);
    // Back to a clock time: the latest time (06:00), one clock entry besides it makes
    // two, so an hour later.
    SetDaySwitchKind(plan, 1, TDayPlanItem::kAtTime);
    EXPECT_EQ(item->Minutes, Hm(7, 0));
    // Sun entries are no neighbours for fitting.
    SetDaySwitchKind(plan, 0, TDayPlanItem::kAtSunrise);
    EXPECT_EQ(DayTimeAbove(plan, 1), 0);
    EXPECT_EQ(DayTimeBelow(plan, 0), Hm(7, 0));
}

TEST(PlanRules, FitWeekDay)
{
    struct Case {
        int day, above, below, fitted;
    };
    const Case cases[] = {
        {3, 0, 2, 1},  // on or after the next row: one after the row above (2 - 0 = 2)
        {3, 0, 1, 0},  // no room between Monday and Tuesday: one before the next
        {0, 2, 7, 3},  // on or before the row above: one after it
        {4, 2, 7, 4},  // between: stays
        {7, 5, 7, 6},  // one past Sunday at the end
        {6, -1, 7, 6}, // alone
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitWeekDay(c.day, c.above, c.below), c.fitted) << c.day << " " << c.above << " " << c.below;
}

TEST(PlanRules, NewWeekPlanEntries)
{
    TWeekPlan plan(nullptr);
    plan.AddItem()->Day = 0;
    plan.AddItem()->Day = 1;
    // Monday selected: the first free weekday, Wednesday; no row at position 2, so appended.
    TWeekPlanItem *wednesday = AddWeekPlanEntry(plan, 0);
    ASSERT_NE(wednesday, nullptr);
    EXPECT_EQ(wednesday->Day, 2);
    EXPECT_EQ(plan.Items.IndexOf(wednesday), 2);

    // A gap: Monday and Thursday, selected: Tuesday goes before row 1.
    TWeekPlan gap(nullptr);
    gap.AddItem()->Day = 0;
    gap.AddItem()->Day = 3;
    const TWeekPlanItem *tuesday = AddWeekPlanEntry(gap, 1);
    EXPECT_EQ(tuesday->Day, 1);
    EXPECT_EQ(gap.Items.IndexOf(tuesday), 1);

    // Without a selection: the highest weekday plus one, at the end.
    EXPECT_EQ(AddWeekPlanEntry(plan, std::nullopt)->Day, 3);
    TWeekPlan single(nullptr);
    EXPECT_EQ(AddWeekPlanEntry(single, std::nullopt)->Day, 0); // the only entry
    while (plan.Items.Count() < 7)
        ASSERT_NE(AddWeekPlanEntry(plan, std::nullopt), nullptr);
    EXPECT_EQ(plan.Items.Last()->Day, 6);
    EXPECT_EQ(AddWeekPlanEntry(plan, std::nullopt), nullptr); // an eighth is refused
    EXPECT_EQ(AddWeekPlanEntry(plan, 0), nullptr);
}

TEST(PlanRules, FitYearDay)
{
    const int jan1 = YearDayIndex(1, 1), jan2 = YearDayIndex(1, 2), feb29 = YearDayIndex(2, 29);
    EXPECT_EQ(jan1, 0);
    EXPECT_EQ(feb29, 59);
    EXPECT_EQ(YearDayIndex(12, 31), 365);
    EXPECT_EQ(YearDayIndex(2, 30), -1);
    int month = 0, day = 0;
    YearDayDate(feb29, &month, &day);
    EXPECT_EQ(month * 100 + day, 229);

    struct Case {
        int index, above, below, fitted;
    };
    const Case cases[] = {
        {40, jan1, 30, jan2},   // on or after the next row, room: the day after the row above
        {40, jan1, jan2, jan1}, // no room: the day before the next row (which is the row above)
        {10, 20, 366, 21},      // on or before the row above: the day after it
        {25, 20, 30, 25},       // between: stays
        {365, -1, 366, 365},    // 31 December alone
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitYearDay(c.index, c.above, c.below), c.fitted)
            << c.index << " " << c.above << " " << c.below;
}

TEST(PlanRules, NewYearPlanEntriesTakeTheEarliestFreeDayInDateOrder)
{
    TYearPlan plan(nullptr);
    const TYearPlanItem *first = AddYearPlanEntry(plan);
    EXPECT_EQ(first->Month * 100 + first->Day, 101);
    const TYearPlanItem *second = AddYearPlanEntry(plan);
    EXPECT_EQ(second->Month * 100 + second->Day, 102);

    // 1 January was moved to 5 March: the next new entry takes 1 January, in front.
    plan.Items[0]->Month = 3;
    plan.Items[0]->Day = 5;
    plan.Items.Exchange(0, 1);
    const TYearPlanItem *again = AddYearPlanEntry(plan);
    EXPECT_EQ(again->Month * 100 + again->Day, 101);
    EXPECT_EQ(plan.Items.IndexOf(again), 0);

    TYearPlan full(nullptr);
    for (int k = 0; k < 366; ++k)
        ASSERT_NE(AddYearPlanEntry(full), nullptr) << k;
    EXPECT_EQ(full.Items.Last()->Month * 100 + full.Items.Last()->Day, 1231);
    EXPECT_EQ(AddYearPlanEntry(full), nullptr);
}
