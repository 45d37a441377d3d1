// The "sollo" document as the device and the configuration files hold it.
#include "devices/sollo/SolloConfig.h"

#include <algorithm>
#include <cmath>

namespace vantor::sollo {

namespace {

using json::Json;

// 1-based position in a list; 0 for none.
template <class List, class T>
int Position(const List &list, const T *item)
{
    // An item missing from the list also gives 0, so a dangling link is written as no link and
    // read back as none.
    if (!item)
        return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return static_cast<int>(i) + 1;
    return 0;
}

// Whole numbers as integers, so a document read and written again keeps "vol": 0.
Json Number(double value)
{
    // -12.0 is written as -12 and 2.5 stays a double. The 1e15 bound keeps the cast within long
    // long.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return static_cast<long long>(value);
    return value;
}

template <class T>
std::vector<const T *> ByDate(const std::vector<std::unique_ptr<T>> &entries)
{
    std::vector<const T *> sorted;
    for (const auto &entry : entries)
        sorted.push_back(entry.get());
    // The sort works on a copy of the pointers, so the device's own order is untouched; equal
    // dates keep their list order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const T *a, const T *b) { return a->date < b->date; });
    return sorted;
}

Json DatePlanRow(const QDate &date, int position)
{
    // Month and day are zero-based, matching RowDate in the reader: 31 December becomes [11, 30,
    // position].
    return Json::array({date.month() - 1, date.day() - 1, position});
}

Json WritePrograms(const TRodadodDevice &device, int colour)
{
    Json progs = Json::array();
    int number = 0;
    for (const TSollo3Prog *prog : device.Programs.OfColour(colour)) {
        Json tacts = Json::array();
        for (int i = 0; i < prog->Count(); ++i) {
            const TSollo3ProgItem &tact = *prog->At(i);
            // A tact counted from the end is written negative; the reader turns the sign back into
            // kFromEnd.
            const int offset = tact.countType == kFromEnd ? -int(tact.offset) : int(tact.offset);
            // A 1-based sound position, with 0 for no sound, as the reader's Position expects.
            const int file = tact.sound ? device.Sounds.IndexOf(tact.sound) + 1 : 0;
            tacts.push_back({{"sec", offset}, {"file", file}, {"rep", int(tact.repeats)}});
        }
        // The names are numbered per colour and generated on every write; the reader does not read
        // a program's "n".
        progs.push_back({{"n", QStringLiteral("Программа %1").arg(++number).toStdString()},
                         {"sec", int(prog->start)},
                         {"tacts", std::move(tacts)}});
    }
    return progs;
}

Json WritePlans(const TRodadodDevice &device)
{
    Json days = Json::array();
    for (const auto &plan : device.DayPlans) {
        Json rows = Json::array();
        for (int i = 0; i < plan->Count(); ++i) {
            const TRodadodDayPlanItem &item = *plan->At(i);
            // Minutes are split back into hour and minute: 450 becomes [7, 30, volume, request].
            rows.push_back({item.Time() / 60, item.Time() % 60, int(item.volume), int(item.requestVolume)});
        }
        days.push_back({{"n", plan->Name().toStdString()}, {"plan", std::move(rows)}});
    }

    Json week = Json::array();
    for (const auto &plan : device.WeekPlans) {
        Json rows = Json::array();
        for (int i = 0; i < plan->Count(); ++i)
            rows.push_back({int(plan->At(i)->weekday), Position(device.DayPlans, plan->At(i)->DayPlan())});
        week.push_back({{"n", plan->Name().toStdString()}, {"plan", std::move(rows)}});
    }

    Json yearRows = Json::array();
    for (const TRodadodYearPlanItem *entry : ByDate(device.YearPlan))
        yearRows.push_back(DatePlanRow(entry->date, Position(device.WeekPlans, entry->weekPlan)));
    Json year = Json::array();
    // The whole year plan is written as one element, while the reader accepts any number of them.
    year.push_back({{"plan", std::move(yearRows)}});

    Json special = Json::array();
    for (const THoliday *holiday : ByDate(device.Holidays))
        special.push_back(
            {{"n", holiday->name.toStdString()},
             {"plan",
              Json::array({DatePlanRow(holiday->date, Position(device.DayPlans, holiday->dayPlan))})}});

    Json plans = Json::object();
    plans["days"] = std::move(days);
    plans["week"] = std::move(week);
    plans["year"] = std::move(year);
    plans["special"] = std::move(special);
    return plans;
}

} // namespace

json::Json WriteSolloConfig(const TRodadodDevice &device)
{
    Json object = Json::object();
    object["ver"] = 1;
    object["n"] = device.Name.toStdString();
    object["id"] = device.Id;
    object["vol"] = Number(device.Volume);
    object["adaptive"] = device.AdaptiveNoise;
    // The reader treats any value above 1 as on.
    object["lc"] = device.LearnTwoCycles ? 2 : 1;
    // The reader stores the negation of this "tz" value in the entry.
    object["geo"] = {{"tz", device.TimeZone.OffsetMinutes()},
                     {"tzname", device.TimeZone.displayName.toStdString()}};

    Json files = Json::array();
    for (int i = 0; i < device.Sounds.Count(); ++i) {
        const TSound &sound = *device.Sounds.At(i);
        // The path is written even for a sound whose data was not loaded, so the file is not lost
        // on the next save.
        files.push_back({{"file", sound.path.toStdString()},
                         {"n", sound.name.toStdString()},
                         {"vol", int(sound.volume)}});
    }
    object["files"] = std::move(files);

    Json progs = Json::object();
    progs["red"] = WritePrograms(device, kRed);
    progs["green"] = WritePrograms(device, kGreen);
    object["progs"] = std::move(progs);
    object["plans"] = WritePlans(device);
    return object;
}

json::Json GetConfigJson(const TRodadodDevice &device)
{
    Json root = Json::object();
    root[kSolloRootKey] = WriteSolloConfig(device);
    return root;
}

} // namespace vantor::sollo
