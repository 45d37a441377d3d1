// The Sollo-4 schedule model: linked objects and their use counts, the insertion
// rules of day and week plans, the free-date search, resets and program ordering.
#include "devices/sollo/SolloConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vantor;
using namespace vantor::sollo;

namespace {

int Minutes(int hours, int minutes)
{
    // Minutes since midnight, the unit of Time() and SetTime().
    return hours * 60 + minutes;
}

// A day plan with items at the given times, in order.
std::unique_ptr<TRodadodDayPlan> DayPlanAt(const std::vector<int> &times)
{
    // Each item is appended after the last one; on an empty plan Count() - 1 is -1, which inserts
    // the first item. SetTime then replaces the time the insertion rule chose.
    auto plan = std::make_unique<TRodadodDayPlan>();
    for (int time : times)
        plan->InsertItemAfter(plan->Count() - 1)->SetTime(time);
    return plan;
}

TEST(SolloScheduleTest, DayPlanItemsGoBetweenTheirNeighbours)
{
    // Insert after the first item; nothing when refused.
    const struct {
        std::vector<int> times;
        std::optional<int> inserted;
    } cases[] = {
        {{Minutes(8, 0), Minutes(10, 0)}, Minutes(9, 0)},
        {{Minutes(8, 0), Minutes(8, 30)}, Minutes(8, 1)},
        {{Minutes(8, 0), Minutes(8, 1)}, std::nullopt},
        {{Minutes(8, 0), Minutes(9, 1)}, Minutes(9, 0)},
        {{Minutes(8, 0), Minutes(9, 0)}, Minutes(8, 1)},
        {{Minutes(23, 30)}, Minutes(23, 31)},
        {{Minutes(22, 0)}, Minutes(23, 0)},
        {{Minutes(23, 58)}, Minutes(23, 59)},
        {{Minutes(23, 59)}, std::nullopt},
    };
    // The rule, as the cases show it: insert one hour after the item if that is still before the
    // next item, or within the day when the item is last. Otherwise insert one minute after under
    // the same bound; otherwise refuse. So 08:00/09:00 gives 08:01, and 23:30 alone gives 23:31.
    for (const auto &c : cases) {
        auto plan = DayPlanAt(c.times);
        const int before = plan->Count();
        // CanInsertAfter must agree with what InsertItemAfter then does.
        EXPECT_EQ(plan->CanInsertAfter(0), c.inserted.has_value()) << c.times[0];
        TRodadodDayPlanItem *item = plan->InsertItemAfter(0);
        if (!c.inserted) {
            EXPECT_EQ(item, nullptr);
            // A refused insertion returns nullptr and leaves the plan unchanged.
            EXPECT_EQ(plan->Count(), before);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Time(), *c.inserted);
        EXPECT_EQ(plan->IndexOf(item), 1);
    }
}

TEST(SolloScheduleTest, DayPlansStartAtMidnightHoldFiftyItemsAndIgnoreTimesBeyondTheDay)
{
    TRodadodDayPlan plan;
    // On an empty plan any position inserts the first item, at 00:00.
    TRodadodDayPlanItem *first = plan.InsertItemAfter(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Time(), 0);
    // 1440 is past the last minute, so SetTime leaves the time as it was.
    first->SetTime(1440);
    EXPECT_EQ(first->Time(), 0);
    first->SetTime(kLastMinute);
    EXPECT_EQ(first->Time(), kLastMinute);
    first->SetTime(0);
    // Appending until refused gives hourly times from 00:00 to 23:00 (24 items), then single
    // minutes from 23:01. The item limit is reached before the day runs out, so the loop ends at
    // kMaxDayPlanItems.
    while (plan.InsertItemAfter(plan.Count() - 1)) {
    }
    EXPECT_EQ(plan.Count(), kMaxDayPlanItems);
    // For editing, the first item cannot go below midnight, each item stays one minute clear of
    // its neighbours, and the last item may go up to kLastMinute.
    EXPECT_EQ(plan.MinimumTime(0), 0);
    EXPECT_EQ(plan.MaximumTime(0), plan.At(1)->Time() - 1);
    EXPECT_EQ(plan.MinimumTime(3), plan.At(2)->Time() + 1);
    EXPECT_EQ(plan.MaximumTime(kMaxDayPlanItems - 1), kLastMinute);
}

TEST(SolloScheduleTest, LinksKeepTheUseCountsOfTheirDayPlans)
{
    // These are declared before the week plan so they outlive it, because the week plan's
    // destructor adjusts their counts.
    TRodadodDayPlan morning;
    TRodadodDayPlan evening;
    {
        // The inner block ends the week plan's life before the last check.
        TRodadodWeekPlan week;
        // Position -1 inserts at the front, and the first day gets weekday 0.
        const TRodadodWeekPlanItem *monday = week.InsertDayAfter(-1, &morning);
        TRodadodWeekPlanItem *tuesday = week.InsertDayAfter(0, nullptr);
        EXPECT_EQ(monday->weekday, 0);
        EXPECT_EQ(tuesday->weekday, 1);
        EXPECT_EQ(tuesday->DayPlan(), &morning) << "a new day takes the day plan of the one before";
        EXPECT_EQ(morning.UseCount(), 2);
        // SetLink moves one use from the old day plan to the new one.
        tuesday->SetLink(&evening);
        EXPECT_EQ(morning.UseCount(), 1);
        EXPECT_EQ(evening.UseCount(), 1);
        // Deleting a day releases its link.
        week.Delete(0);
        EXPECT_EQ(morning.UseCount(), 0);
    }
    EXPECT_EQ(evening.UseCount(), 0) << "a destroyed week plan releases its day plans";
}

TEST(SolloScheduleTest, AssigningAcrossKindsIsAConversionError)
{
    TRodadodDayPlan source(QStringLiteral("Утро"));
    source.InsertItemAfter(-1)->SetTime(Minutes(6, 0));
    // Inserted by the rule, the second item lands at 07:00.
    source.InsertItemAfter(0);
    TRodadodDayPlan copy;
    // Assign copies the name and every item's time.
    copy.Assign(&source);
    EXPECT_EQ(copy.Name(), QStringLiteral("Утро"));
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.At(0)->Time(), Minutes(6, 0));
    EXPECT_EQ(copy.At(1)->Time(), Minutes(7, 0));

    TRodadodWeekPlan week;
    try {
        // Assigning a day plan to a week plan throws ESolloError, whose text names both classes. A
        // null source throws as well.
        week.Assign(&source);
        FAIL() << "assigned a day plan to a week plan";
    } catch (const ESolloError &error) {
        EXPECT_EQ(error.Text(),
                  QStringLiteral("Не могу значение TRodadodDayPlan присвоить TRodadodWeekPlan"));
    }
    EXPECT_THROW(copy.Assign(nullptr), ESolloError);
}

TEST(SolloScheduleTest, WeekPlanDaysTakeTheFirstFreeWeekdayAndStopAtSeven)
{
    TRodadodWeekPlan week;
    week.InsertDayAfter(-1, nullptr)->weekday = 5; // Saturday
    // After Saturday: Sunday, then round to Monday.
    EXPECT_EQ(week.InsertDayAfter(0, nullptr)->weekday, 6);
    EXPECT_EQ(week.InsertDayAfter(1, nullptr)->weekday, 0);
    // At the front the search starts on Monday.
    EXPECT_EQ(week.InsertDayAfter(-1, nullptr)->weekday, 1);
    // Weekdays 5, 6, 0 and 1 are taken. Filling to kMaxWeekPlanItems adds 2, 3 and 4, so every
    // weekday is used and the next insert returns nullptr.
    while (week.Count() < kMaxWeekPlanItems)
        week.InsertDayAfter(week.Count() - 1, nullptr);
    EXPECT_EQ(week.InsertDayAfter(0, nullptr), nullptr);
    week.SortByWeekday();
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(week.At(day)->weekday, day);

    // Weekdays set from a document need not follow the rule: the search skips
    // whatever is taken, wrapping from Sunday to Monday.
    TRodadodWeekPlan odd;
    // Inserted in turn, these days get weekdays 0 to 5.
    for (int day = 0; day < 6; ++day)
        odd.InsertDayAfter(odd.Count() - 1, nullptr);
    odd.At(0)->weekday = 6; // 6, 1, 2, 3, 4, 5: only Monday is free
    // After weekday 2 the search tries 3, 4, 5 and 6, all taken, then wraps to 0.
    EXPECT_EQ(odd.InsertDayAfter(2, nullptr)->weekday, 0);
}

TEST(SolloScheduleTest, FreeDatesWrapRoundTheYearAndReportTheirErrors)
{
    const QDate jan1 = ReferenceDate(1, 1);
    const QDate dec31 = ReferenceDate(12, 31);
    // A taken start date moves on to the next day, and a free one is returned unchanged.
    EXPECT_EQ(FirstFreeDate({jan1}, jan1), ReferenceDate(1, 2));
    EXPECT_EQ(FirstFreeDate({jan1}, ReferenceDate(3, 5)), ReferenceDate(3, 5));
    // The search wraps from the last day of the year to the first.
    EXPECT_EQ(FirstFreeDate({dec31}, dec31), jan1);
    // The reference year has day 29 of month 2, so that day follows day 28.
    EXPECT_EQ(FirstFreeDate({ReferenceDate(2, 28)}, ReferenceDate(2, 28)), ReferenceDate(2, 29));

    std::vector<QDate> defaults;
    for (const auto &holiday : DefaultHolidays())
        defaults.push_back(holiday->date);
    // The default holidays take days 1 to 5 and day 7 of month 1, so the first free day from the
    // year's start is the 6th.
    EXPECT_EQ(FirstFreeDate(defaults, jan1), ReferenceDate(1, 6));

    std::vector<QDate> everyDay;
    // This covers every day of the reference year, so no date is left free.
    for (QDate day = jan1; day <= dec31; day = day.addDays(1))
        everyDay.push_back(day);
    const struct {
        std::vector<QDate> used;
        QDate from;
        const char *message;
    } errors[] = {
        {{QDate(2001, 1, 1)}, jan1, "Get first free date error: holiday out of year"},
        {{}, QDate(1999, 12, 31), "Get first free date error: from date out of year"},
        {everyDay, jan1, "Get first free date error: not free days"},
    };
    // Each bad input throws ESolloError with its own text: a used date outside the reference year,
    // a start outside it, or no free day.
    for (const auto &c : errors) {
        try {
            FirstFreeDate(c.used, c.from);
            ADD_FAILURE() << c.message;
        } catch (const ESolloError &error) {
            EXPECT_EQ(error.Text(), QString::fromUtf8(c.message));
        }
    }
}

TEST(SolloScheduleTest, ANewConfigurationHasTheDefaultPlansAndResetWithoutDefaultsEmptiesThem)
{
    // Each default object links to the one before it: the week plan's only day uses the day plan,
    // and the year entry uses the week plan. Both therefore count as in use.
    TRodadodDevice device;
    ASSERT_EQ(device.DayPlans.size(), 1u);
    ASSERT_EQ(device.WeekPlans.size(), 1u);
    TRodadodDayPlan *day = device.DayPlans[0].get();
    TRodadodWeekPlan *week = device.WeekPlans[0].get();
    EXPECT_EQ(day->Name(), QStringLiteral("Новый суточный план"));
    ASSERT_EQ(day->Count(), 1);
    EXPECT_EQ(day->At(0)->Time(), 0);
    EXPECT_EQ(week->Name(), QStringLiteral("Новый недельный план"));
    ASSERT_EQ(week->Count(), 1);
    EXPECT_EQ(week->At(0)->weekday, 0);
    EXPECT_EQ(week->At(0)->DayPlan(), day);
    EXPECT_EQ(day->UseCount(), 1);
    EXPECT_TRUE(device.DayPlanInUse(day));
    ASSERT_EQ(device.YearPlan.size(), 1u);
    EXPECT_EQ(device.YearPlan[0]->date, ReferenceDate(1, 1));
    EXPECT_EQ(device.YearPlan[0]->weekPlan, week);
    EXPECT_TRUE(device.WeekPlanInUse(week));
    ASSERT_EQ(device.Holidays.size(), 12u);
    EXPECT_EQ(device.Holidays[5]->name, QStringLiteral("Рождество Христово"));
    EXPECT_EQ(device.Holidays[5]->date, ReferenceDate(1, 7));
    for (const auto &holiday : device.Holidays)
        EXPECT_EQ(holiday->dayPlan, nullptr);

    device.Sounds.Add();
    device.Programs.Add(kGreen);
    // Reset(false) clears everything without putting defaults back, sounds and programs included.
    device.Reset(false);
    EXPECT_TRUE(device.DayPlans.empty());
    EXPECT_TRUE(device.WeekPlans.empty());
    EXPECT_TRUE(device.YearPlan.empty());
    EXPECT_TRUE(device.Holidays.empty());
    EXPECT_EQ(device.Sounds.Count(), 0);
    EXPECT_EQ(device.Programs.Count(), 0);
}

TEST(SolloScheduleTest, AHolidayChoosingADayPlanKeepsItInUse)
{
    TRodadodDevice device;
    // A plan added directly has no links, so nothing uses it yet.
    auto *second = device.DayPlans.emplace_back(std::make_unique<TRodadodDayPlan>()).get();
    EXPECT_FALSE(device.DayPlanInUse(second));
    // DayPlanInUse also looks at holidays, although a holiday link changes no use count.
    device.Holidays[0]->dayPlan = second;
    EXPECT_TRUE(device.DayPlanInUse(second));
    EXPECT_EQ(second->UseCount(), 0) << "holidays refer without counting";
}

TEST(SolloScheduleTest, ProgramsAreOrderedByColourAndStartWithNextStartsWithinTheirColour)
{
    TSollo3ProgList list;
    list.Add(kRed)->start = 5;
    list.Add(kGreen)->start = 10;
    list.Add(kGreen)->start = 0;
    list.Add(kRed)->start = 0;
    list.Add(kGreen)->start = 20;
    // Sort orders green before red, and by start within a colour. It then sets each nextStart to
    // the start of the following program of that colour, or 0 for the last: greens at 0, 10 and 20
    // get 10, 20 and 0.
    list.Sort();
    const struct {
        int colour;
        int start;
        int nextStart;
    } expected[] = {{kGreen, 0, 10}, {kGreen, 10, 20}, {kGreen, 20, 0}, {kRed, 0, 5}, {kRed, 5, 0}};
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.At(i)->colour, expected[i].colour) << i;
        EXPECT_EQ(list.At(i)->start, expected[i].start) << i;
        EXPECT_EQ(list.At(i)->nextStart, expected[i].nextStart)
            << i << ": the last green runs to its phase's end";
    }
}

TEST(SolloScheduleTest, TactsFromTheStartAscendThenTactsFromTheEndDescend)
{
    TSollo3ProgList list;
    TSollo3Prog *prog = list.Add(kGreen);
    const std::pair<int, int> given[] = {{kFromStart, 5}, {kFromEnd, 2}, {kFromStart, 1}, {kFromEnd, 8}};
    for (const auto &[type, offset] : given)
        prog->Add({type, std::uint8_t(offset), nullptr, kEndlessRepeats});
    // Sorting the list also sorts each program's tacts: from-start tacts by rising offset, then
    // from-end tacts by falling offset, so offset 8 comes before 2.
    list.Sort();
    const std::pair<int, int> expected[] = {{kFromStart, 1}, {kFromStart, 5}, {kFromEnd, 8}, {kFromEnd, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(prog->At(i)->countType, expected[i].first) << i;
        EXPECT_EQ(prog->At(i)->offset, expected[i].second) << i;
    }
}

TEST(SolloScheduleTest, ForgettingASoundLeavesItsTactsWithoutOne)
{
    TRodadodDevice device;
    TSound *kept = device.Sounds.Add();
    TSound *gone = device.Sounds.Add();
    TSollo3Prog *prog = device.Programs.Add(kRed);
    prog->Add({kFromStart, 0, gone, 3});
    prog->Add({kFromStart, 1, kept, 3});
    // ForgetSound clears the sound from every tact that used it. It runs before Delete so that no
    // tact is left pointing at the deleted sound.
    device.Programs.ForgetSound(gone);
    device.Sounds.Delete(device.Sounds.IndexOf(gone));
    EXPECT_EQ(prog->At(0)->sound, nullptr);
    EXPECT_EQ(prog->At(1)->sound, kept);
}

} // namespace
