#pragma once
// TRodadodDevice: the whole Sollo-4 configuration and its "sollo" document.
//
// General settings, the day plans, week plans, year plan and holidays of the
// volume schedule, the sounds and the sound programs. Each window owns its own
// device object; nothing here is shared between windows.

#include "app/TimeZones.h"
#include "devices/sollo/RodadodUnit.h"
#include "devices/sollo/Sollo3Types.h"
#include "json/JsonText.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor::sollo {

inline constexpr const char *kSolloRootKey = "sollo";

QString DefaultName(); // "Новая конфигурация"

class TRodadodDevice {
public:
    // A new configuration (with the default plans and holidays).
    TRodadodDevice();
    TRodadodDevice(const TRodadodDevice &) = delete;
    TRodadodDevice &operator=(const TRodadodDevice &) = delete;

    // Empties every list. With defaults: one day plan "Новый суточный план" with
    // 00:00 at 0 dB, one week plan "Новый недельный план" whose Monday uses it, the
    // year plan starting on 1 January with that week plan, the default holidays.
    // The general settings are left alone.
    void Reset(bool withDefaults);

    // The day plan at a position; nullptr outside the list.
    TRodadodDayPlan *DayPlan(int index) const;
    int IndexOfDayPlan(const TRodadodDayPlan *plan) const;
    TRodadodWeekPlan *WeekPlan(int index) const;
    int IndexOfWeekPlan(const TRodadodWeekPlan *plan) const;

    // Whether anything refers to the plan: a week-plan day or a holiday (day
    // plans), a year-plan entry (week plans). Such plans cannot be deleted.
    bool DayPlanInUse(const TRodadodDayPlan *plan) const;
    bool WeekPlanInUse(const TRodadodWeekPlan *plan) const;

    // Year-plan entries and holidays ascending by date (stable).
    void SortYearPlan();
    void SortHolidays();

    // " Общие настройки "
    QString Name = DefaultName();
    std::int64_t Id = 0;
    double Volume = 0; // dB, -100..100
    bool LearnTwoCycles = false;
    bool AdaptiveNoise = false;
    TimeZoneEntry TimeZone = SystemTimeZoneEntry();

    // Day plans come before the week plans that link to them, so they outlive
    // those links when the device goes.
    std::vector<std::unique_ptr<TRodadodDayPlan>> DayPlans;      // at most 7
    std::vector<std::unique_ptr<TRodadodWeekPlan>> WeekPlans;    // at most 10
    std::vector<std::unique_ptr<TRodadodYearPlanItem>> YearPlan; // at most 12, by date
    std::vector<std::unique_ptr<THoliday>> Holidays;             // at most 20, by date
    TSoundList Sounds;
    TSollo3ProgList Programs;
};

// The "sollo" object and the whole document {"sollo": {...}}.
json::Json WriteSolloConfig(const TRodadodDevice &device);
json::Json GetConfigJson(const TRodadodDevice &device);

// Reads root["sollo"] into the device: the lists are emptied first (no defaults),
// then general settings, plans, sounds (their data loaded from the files named,
// when present) and programs are read in that order. False with *error when the
// member is missing ("Некорректная конфигурация"; nothing changes), or when a
// value cannot be used (a position beyond its list, a tact without "sec", a week
// plan needing an eighth day): what was read before stays.
bool LoadConfigJson(TRodadodDevice &device, const json::Json &root, QString *error = nullptr);

} // namespace vantor::sollo
