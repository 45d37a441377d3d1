/*
 * Holds the device configuration's lists, with lookups by index and by pointer that give nullptr
 * or -1 for an index out of range or an absent plan. Reset empties every list. With defaults, it
 * seeds one week plan holding one day plan with one item, the default holidays, and a year plan
 * entry dated 1 January that points at that week plan.
 */
#include "devices/sollo/SolloConfig.h"

#include <algorithm>

namespace vantor::sollo {

QString DefaultName()
{
    return QStringLiteral("Новая конфигурация");
}

TRodadodDevice::TRodadodDevice()
{
    Reset(true);
}

void TRodadodDevice::Reset(bool withDefaults)
{
    // Holidays and year-plan entries refer to plans without counting: they go first.
    Holidays.clear();
    YearPlan.clear();
    // Programs go before Sounds because their tacts point at sounds.
    Programs.Clear();
    Sounds.Clear();
    WeekPlans.clear();
    DayPlans.clear();
    if (withDefaults) {
        auto *weekPlan = WeekPlans.emplace_back(std::make_unique<TRodadodWeekPlan>()).get();
        auto *dayPlan = DayPlans.emplace_back(std::make_unique<TRodadodDayPlan>()).get();
        dayPlan->InsertItemAfter(-1);
        weekPlan->InsertDayAfter(-1, dayPlan);
        Holidays = DefaultHolidays();
        YearPlan.push_back(
            std::make_unique<TRodadodYearPlanItem>(TRodadodYearPlanItem{ReferenceDate(1, 1), weekPlan}));
    }
}

TRodadodDayPlan *TRodadodDevice::DayPlan(int index) const
{
    return index >= 0 && index < static_cast<int>(DayPlans.size()) ? DayPlans[std::size_t(index)].get()
                                                                   : nullptr;
}

int TRodadodDevice::IndexOfDayPlan(const TRodadodDayPlan *plan) const
{
    for (std::size_t i = 0; i < DayPlans.size(); ++i)
        if (DayPlans[i].get() == plan)
            return static_cast<int>(i);
    return -1;
}

TRodadodWeekPlan *TRodadodDevice::WeekPlan(int index) const
{
    return index >= 0 && index < static_cast<int>(WeekPlans.size()) ? WeekPlans[std::size_t(index)].get()
                                                                    : nullptr;
}

int TRodadodDevice::IndexOfWeekPlan(const TRodadodWeekPlan *plan) const
{
    for (std::size_t i = 0; i < WeekPlans.size(); ++i)
        if (WeekPlans[i].get() == plan)
            return static_cast<int>(i);
    return -1;
}

bool TRodadodDevice::DayPlanInUse(const TRodadodDayPlan *plan) const
{
    // Holidays are counted here as well, because they name day plans without adding to UseCount.
    return plan->UseCount() > 0 || std::any_of(Holidays.begin(), Holidays.end(),
                                               [plan](const auto &h) { return h->dayPlan == plan; });
}

bool TRodadodDevice::WeekPlanInUse(const TRodadodWeekPlan *plan) const
{
    return std::any_of(YearPlan.begin(), YearPlan.end(),
                       [plan](const auto &e) { return e->weekPlan == plan; });
}

void TRodadodDevice::SortYearPlan()
{
    // Stable, so entries with the same date keep their order.
    std::stable_sort(YearPlan.begin(), YearPlan.end(),
                     [](const auto &a, const auto &b) { return a->date < b->date; });
}

void TRodadodDevice::SortHolidays()
{
    std::stable_sort(Holidays.begin(), Holidays.end(),
                     [](const auto &a, const auto &b) { return a->date < b->date; });
}

} // namespace vantor::sollo
