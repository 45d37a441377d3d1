#pragma once
// The Sollo-4 volume schedule: day plans (volumes from given times of day), week
// plans (a day plan per weekday), the year plan (from which date which week plan
// applies) and holidays (dates with a day plan of their own).
//
// Dates are a day and a month, held as dates of the leap year 2000 so that 29
// February exists; the free-date search runs over its 366 days.

#include "devices/sollo/LinkedObjs.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vantor::sollo {

inline constexpr int kMaxDayPlans = 7;
inline constexpr int kMaxDayPlanItems = 50;
inline constexpr int kMaxWeekPlans = 10;
inline constexpr int kMaxWeekPlanItems = 7;
inline constexpr int kMaxYearPlanItems = 12;
inline constexpr int kMaxHolidays = 20;
inline constexpr int kLastMinute = 1439; // 23:59
inline constexpr int kReferenceYear = 2000;

QString NewDayPlanName();     // "Новый суточный план"
QString NewWeekPlanName();    // "Новый недельный план"
QString NewHolidayName();     // "Праздничный день"
QString WeekdayName(int day); // "Пн" .. "Вс" for 0 (Monday) .. 6

// A volume step of a day plan: from `Time()` on, the device plays at `volume` dB,
// and at `requestVolume` dB when a pedestrian asks for it.
class TRodadodDayPlanItem : public TLinkedObjItem {
public:
    int DataSize() const override { return 2; }
    std::vector<unsigned char> Data() const override;
    void SetData(const std::vector<unsigned char> &data) override;

    int Time() const { return time_; } // minutes after midnight, 0..1439
    // A time above 23:59 (or below 0) is ignored: the item keeps its time.
    void SetTime(int minutes);

    std::int8_t volume = 0;        // dB
    std::int8_t requestVolume = 0; // dB

private:
    std::uint16_t time_ = 0;
};

class TRodadodDayPlan : public TLinkedObject {
public:
    explicit TRodadodDayPlan(const QString &name = NewDayPlanName()) : TLinkedObject(name) {}
    QString ClassName() const override { return QStringLiteral("TRodadodDayPlan"); }

    TRodadodDayPlanItem *At(int index) const { return static_cast<TRodadodDayPlanItem *>(Item(index)); }

    // Room for an item after item `position`: fewer than 50 items, and the plan is
    // empty, or the item is the last one and before 23:59, or the next item is more
    // than one minute later.
    bool CanInsertAfter(int position) const override;
    // Inserts an item after item `position` at a time between it and its neighbour
    // (the end of the day for the last item): an hour later when the gap exceeds an
    // hour, else a minute later; an empty plan gets 00:00. Nothing when there is no
    // room. Behind a last step at 23:58 it goes to 23:59. Volumes start at 0.
    TRodadodDayPlanItem *InsertItemAfter(int position);

    // The range an item's time may be edited in: a minute after the previous item
    // (00:00 for the first) to a minute before the next (23:59 for the last).
    int MinimumTime(int index) const;
    int MaximumTime(int index) const;

protected:
    std::unique_ptr<TLinkedObjItem> CreateItem() const override;
};

// A day of a week plan: the weekday and, through the link, its day plan.
class TRodadodWeekPlanItem : public TLinkedObjItem {
public:
    int DataSize() const override { return 1; }
    std::vector<unsigned char> Data() const override { return {weekday}; }
    void SetData(const std::vector<unsigned char> &data) override { weekday = data.empty() ? 0 : data[0]; }

    TRodadodDayPlan *DayPlan() const { return static_cast<TRodadodDayPlan *>(Link()); }

    std::uint8_t weekday = 0; // 0 Monday .. 6 Sunday
};

class TRodadodWeekPlan : public TLinkedObject {
public:
    explicit TRodadodWeekPlan(const QString &name = NewWeekPlanName()) : TLinkedObject(name) {}
    QString ClassName() const override { return QStringLiteral("TRodadodWeekPlan"); }

    TRodadodWeekPlanItem *At(int index) const { return static_cast<TRodadodWeekPlanItem *>(Item(index)); }

    bool CanInsertAfter(int position) const override { return Count() < kMaxWeekPlanItems && position >= -1; }
    // Inserts a day after entry `position` (-1: at the front) on the first weekday
    // no entry of this plan uses, searched from that entry's weekday (Monday for
    // -1) to Sunday and then from Monday. It uses the entry's day plan, or for -1
    // `firstDayPlan`. Nothing when the plan has seven days; "Free day is missing."
    // when no weekday is free.
    TRodadodWeekPlanItem *InsertDayAfter(int position, TRodadodDayPlan *firstDayPlan);
    // Days in weekday order.
    void SortByWeekday();
    // Whether another entry than `except` uses the weekday.
    bool UsesWeekday(int weekday, const TRodadodWeekPlanItem *except = nullptr) const;

protected:
    std::unique_ptr<TLinkedObjItem> CreateItem() const override;
};

// From `date` on, `weekPlan` applies.
struct TRodadodYearPlanItem {
    QDate date{kReferenceYear, 1, 1};
    TRodadodWeekPlan *weekPlan = nullptr;
};

struct THoliday {
    QString name;
    QDate date{kReferenceYear, 1, 1};
    TRodadodDayPlan *dayPlan = nullptr;
};

// The twelve public holidays a new configuration starts with, without day plans.
std::vector<std::unique_ptr<THoliday>> DefaultHolidays();

// The first date on or after `from` (wrapping from 31 December to 1 January) that
// none of `used` takes. Errors: a used date outside the reference year, `from`
// outside it, no free day.
QDate FirstFreeDate(const std::vector<QDate> &used, const QDate &from);

// A date of the reference year from a day and month; invalid when there is none.
QDate ReferenceDate(int month, int day);

} // namespace vantor::sollo
