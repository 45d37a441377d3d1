/*
 * Implements the schedule model: name helpers, day-plan steps that pack their minute into two
 * bytes, day and week plans, and the holiday helpers on the reference year. The insert rules of
 * the plans place a new step strictly between its neighbours' times and give a new week day a
 * weekday no other entry uses. Plans store their entries through the TLinkedObject base, reach
 * them as their own item types through At, and create them through CreateItem. InsertItemAfter and
 * InsertDayAfter pass the packed bytes and the link to InsertAfter.
 */
#include "devices/sollo/RodadodUnit.h"

#include <algorithm>
#include <array>

namespace vantor::sollo {

QString NewDayPlanName()
{
    return QStringLiteral("Новый суточный план");
}

QString NewWeekPlanName()
{
    return QStringLiteral("Новый недельный план");
}

QString NewHolidayName()
{
    return QStringLiteral("Праздничный день");
}

QString WeekdayName(int day)
{
    static const std::array<const char16_t *, 7> names = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};
    // Any day outside 0..6 gives an empty string.
    return day >= 0 && day < 7 ? QString::fromUtf16(names[static_cast<std::size_t>(day)]) : QString();
}

std::vector<unsigned char> TRodadodDayPlanItem::Data() const
{
    // Low byte first: 23:59 is 1439, stored as 0x9F then 0x05.
    return {static_cast<unsigned char>(time_ & 0xFF), static_cast<unsigned char>(time_ >> 8)};
}

void TRodadodDayPlanItem::SetData(const std::vector<unsigned char> &data)
{
    // Missing bytes count as zero, so a single byte gives a time below 256. A value above 1439,
    // such as 0xFFFF, leaves the time unchanged through SetTime.
    const int time = (data.size() > 0 ? data[0] : 0) | (data.size() > 1 ? data[1] << 8 : 0);
    SetTime(time);
}

void TRodadodDayPlanItem::SetTime(int minutes)
{
    if (minutes >= 0 && minutes <= kLastMinute)
        time_ = static_cast<std::uint16_t>(minutes);
}

bool TRodadodDayPlan::CanInsertAfter(int position) const
{
    if (Count() >= kMaxDayPlanItems)
        return false;
    if (Count() == 0)
        return true;
    if (position < 0 || position >= Count())
        return false;
    const int time = At(position)->Time();
    // The last step needs a minute left before 23:59, and any other step needs a free minute
    // before the next one. For example, steps at 10:00 and 10:01 (600, 601) leave no room after
    // the first.
    if (position == Count() - 1)
        return time < kLastMinute;
    return At(position + 1)->Time() - time > 1;
}

namespace {

// A time between p and q: an hour after p when the gap exceeds an hour, else a
// minute after p.
int Between(int p, int q)
{
    // For example, 08:00 and 12:00 (480, 720) give 09:00 (540), 480 and 500 give 481, and adjacent
    // minutes give p itself.
    if (q - p > 60)
        return p + 60;
    if (q - p > 1)
        return p + 1;
    return p;
}

std::vector<unsigned char> TimeData(int minutes)
{
    return {static_cast<unsigned char>(minutes & 0xFF), static_cast<unsigned char>(minutes >> 8)};
}

} // namespace

TRodadodDayPlanItem *TRodadodDayPlan::InsertItemAfter(int position)
{
    if (!CanInsertAfter(position))
        return nullptr;
    int time = 0;
    if (Count() > 0) {
        const int p = At(position)->Time();
        const bool last = position == Count() - 1;
        time = Between(p, last ? kLastMinute : At(position + 1)->Time());
        // Behind a last step at 23:58 the rule would repeat 23:58; 23:59 is still free.
        if (last && time == p)
            time = p + 1;
    } else {
        // An empty plan inserts at the front at 00:00, whatever position was asked for.
        position = -1;
    }
    return static_cast<TRodadodDayPlanItem *>(InsertAfter(position, TimeData(time), nullptr));
}

int TRodadodDayPlan::MinimumTime(int index) const
{
    // The limits exclude the neighbours' own minutes, so an edited time cannot equal a
    // neighbour's.
    return index > 0 ? At(index - 1)->Time() + 1 : 0;
}

int TRodadodDayPlan::MaximumTime(int index) const
{
    return index + 1 < Count() ? At(index + 1)->Time() - 1 : kLastMinute;
}

std::unique_ptr<TLinkedObjItem> TRodadodDayPlan::CreateItem() const
{
    return std::make_unique<TRodadodDayPlanItem>();
}

TRodadodWeekPlanItem *TRodadodWeekPlan::InsertDayAfter(int position, TRodadodDayPlan *firstDayPlan)
{
    if (!CanInsertAfter(position))
        return nullptr;
    const TRodadodWeekPlanItem *after = position >= 0 && position < Count() ? At(position) : nullptr;
    const int from = after ? after->weekday : 0;
    int weekday = -1;
    // At most seven checks, wrapping past Sunday. For example, in a plan on Monday, Tuesday and
    // Friday, inserting after Tuesday checks Tuesday (used) and then takes Wednesday (2).
    for (int step = 0; step < 7 && weekday < 0; ++step) {
        const int day = (from + step) % 7;
        if (!UsesWeekday(day))
            weekday = day;
    }
    if (weekday < 0)
        throw ESolloError(QStringLiteral("Free day is missing."));
    // The new day reuses the day plan of the entry it follows.
    TRodadodDayPlan *dayPlan = after ? after->DayPlan() : firstDayPlan;
    return static_cast<TRodadodWeekPlanItem *>(
        InsertAfter(position, {static_cast<unsigned char>(weekday)}, dayPlan));
}

void TRodadodWeekPlan::SortByWeekday()
{
    // stable_sort keeps entries with the same weekday in their current order.
    std::stable_sort(Items().begin(), Items().end(), [](const auto &a, const auto &b) {
        return static_cast<const TRodadodWeekPlanItem &>(*a).weekday <
               static_cast<const TRodadodWeekPlanItem &>(*b).weekday;
    });
}

bool TRodadodWeekPlan::UsesWeekday(int weekday, const TRodadodWeekPlanItem *except) const
{
    for (int i = 0; i < Count(); ++i)
        if (At(i) != except && At(i)->weekday == weekday)
            return true;
    return false;
}

std::unique_ptr<TLinkedObjItem> TRodadodWeekPlan::CreateItem() const
{
    return std::make_unique<TRodadodWeekPlanItem>();
}

QDate ReferenceDate(int month, int day)
{
    return QDate(kReferenceYear, month, day);
}

std::vector<std::unique_ptr<THoliday>> DefaultHolidays()
{
    struct Default {
        const char16_t *name;
        int month;
        int day;
    };
    static const Default defaults[] = {
        {u"Новый год", 1, 1},
        {u"Новогодние каникулы", 1, 2},
        {u"Новогодние каникулы", 1, 3},
        {u"Новогодние каникулы", 1, 4},
        {u"Новогодние каникулы", 1, 5},
        {u"Рождество Христово", 1, 7},
        {u"День защитника Отечества", 2, 23},
        {u"Международный женский день", 3, 8},
        {u"Праздник весны и труда", 5, 1},
        {u"День Победы", 5, 9},
        {u"День России", 6, 12},
        {u"День народного единства", 11, 4},
    };
    std::vector<std::unique_ptr<THoliday>> holidays;
    for (const Default &entry : defaults)
        holidays.push_back(std::make_unique<THoliday>(
            THoliday{QString::fromUtf16(entry.name), ReferenceDate(entry.month, entry.day), nullptr}));
    return holidays;
}

QDate FirstFreeDate(const std::vector<QDate> &used, const QDate &from)
{
    const QDate first = ReferenceDate(1, 1);
    constexpr int kDays = 366;
    // One flag per day of the leap reference year, indexed by days since 1 January 2000, so 29
    // February is index 59.
    std::array<bool, kDays> taken{};
    for (const QDate &date : used) {
        const qint64 day = first.daysTo(date);
        if (!date.isValid() || day < 0 || day >= kDays)
            throw ESolloError(QStringLiteral("Get first free date error: holiday out of year"));
        taken[static_cast<std::size_t>(day)] = true;
    }
    const qint64 start = first.daysTo(from);
    if (!from.isValid() || start < 0 || start >= kDays)
        throw ESolloError(QStringLiteral("Get first free date error: from date out of year"));
    for (qint64 step = 0; step < kDays; ++step) {
        // The search wraps modulo 366: from 31 December (index 365), with 31 December used, it
        // returns 1 January if that day is free.
        const qint64 day = (start + step) % kDays;
        if (!taken[static_cast<std::size_t>(day)])
            return first.addDays(day);
    }
    // Reached only when all 366 days are taken.
    throw ESolloError(QStringLiteral("Get first free date error: not free days"));
}

} // namespace vantor::sollo
