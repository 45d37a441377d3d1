// Reading the "sollo" document. Every position refers to a list read before it:
// day plans before the week plans and holidays that use them, week plans before
// the year plan, sounds before the programs.
#include "devices/sollo/SolloConfig.h"

#include "devices/DocumentValues.h"

#include <QFileInfo>

#include <algorithm>

namespace vantor::sollo {

namespace {

using devices::EBadValue;
using devices::Item;
using devices::Member;
using devices::Path;
using json::Json;

// The clamp comes before the 8-bit cast, so 300 becomes 100 instead of wrapping.
std::int8_t Volume(long long value)
{
    return static_cast<std::int8_t>(std::clamp<long long>(value, -100, 100));
}

// For example, 300 becomes 255 and -5 becomes 0.
std::uint8_t Seconds(long long value)
{
    return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

// Fills the device in document order. A bad value is thrown as EBadValue carrying the member's
// path, which stops the read; whatever was appended before the throw stays in the device.
class Reader {
public:
    explicit Reader(TRodadodDevice &device) : d_(device) {}

    void Read(const Json *v)
    {
        // Emptying without defaults makes every list start empty, so a 1-based position in the
        // document is exactly the index+1 of the element appended for it.
        d_.Reset(false);
        d_.Name = devices::ReadText(Member(v, "n"), Path(base_, "n")).value_or(DefaultName());
        d_.Id = devices::ReadInteger(Member(v, "id"), Path(base_, "id")).value_or(0);
        d_.Volume = ReadNumber(Member(v, "vol"), Path(base_, "vol")).value_or(0);
        d_.AdaptiveNoise = devices::ReadBool(Member(v, "adaptive"), Path(base_, "adaptive")).value_or(false);
        // A missing "lc" counts as 1; only values above 1 turn two-cycle learning on, matching the
        // 2 or 1 the writer stores.
        d_.LearnTwoCycles = devices::ReadInteger(Member(v, "lc"), Path(base_, "lc")).value_or(1) > 1;
        ReadGeo(Member(v, "geo"));
        // Plans are read before files, and files before programs, because each later list refers
        // by position to an earlier one.
        if (const Json *plans = devices::ReadObject(Member(v, "plans"), Path(base_, "plans")))
            ReadPlans(plans);
        ReadFiles(Member(v, "files"));
        if (const Json *progs = devices::ReadObject(Member(v, "progs"), Path(base_, "progs"))) {
            ReadPrograms(progs, "red", kRed);
            ReadPrograms(progs, "green", kGreen);
        }
        // Both colours are read first, then sorted together.
        d_.Programs.Sort();
    }

private:
    // A number, fractions kept; a text holding one.
    static std::optional<double> ReadNumber(const Json *value, const std::string &path)
    {
        // Absence gives nothing, so the caller's default applies. A text such as " 12.5 " is
        // accepted after trimming; any other type, or a text that is not a number, throws with the
        // path.
        if (!value)
            return std::nullopt;
        if (value->is_number())
            return value->get<double>();
        if (value->is_string()) {
            bool ok = false;
            const double number = QString::fromStdString(value->get<std::string>()).trimmed().toDouble(&ok);
            if (ok)
                return number;
        }
        throw EBadValue(path, *value, QStringLiteral("ожидается число"));
    }

    // A required integer (a tact's or program's "sec").
    static long long Required(const Json *object, const char *key, const std::string &path)
    {
        const std::string member = Path(path, key);
        const auto value = devices::ReadInteger(Member(object, key), member);
        // The error carries an empty value, because there is nothing to show.
        if (!value)
            throw EBadValue(member, Json(), QStringLiteral("значение обязательно"));
        return *value;
    }

    // The row's value at `index` as an integer; a row too short gives an error.
    static long long RowValue(const Json &row, std::size_t index, const std::string &path)
    {
        // For example, asking for index 2 of the row [7, 30] throws "fewer than 3 values".
        if (index >= row.size())
            throw EBadValue(path, row, QStringLiteral("в строке меньше %1 значений").arg(index + 1));
        const std::string item = Item(path, index);
        const auto value = devices::ReadInteger(&row[index], item);
        if (!value)
            throw EBadValue(item, row[index], QStringLiteral("ожидается целое число"));
        return *value;
    }

    // A 1-based position in a list of `count`; nothing for 0 or below.
    static std::optional<std::size_t> Position(long long value, std::size_t count, const std::string &path)
    {
        // 0 is what the writer stores for no link. With count 3, the value 3 gives index 2 and the
        // value 4 throws.
        if (value <= 0)
            return std::nullopt;
        if (static_cast<unsigned long long>(value) > count)
            throw EBadValue(path, Json(value),
                            QStringLiteral("такой позиции нет, в списке %1 элемент(ов)").arg(count));
        return static_cast<std::size_t>(value - 1);
    }

    static QDate RowDate(const Json &row, const std::string &path)
    {
        // The row holds a zero-based month and day, hence the +1. A pair with no real date, such
        // as [1, 30] for 31 February, throws.
        const QDate date = ReferenceDate(int(RowValue(row, 0, path)) + 1, int(RowValue(row, 1, path)) + 1);
        if (!date.isValid())
            throw EBadValue(path, row, QStringLiteral("такой даты нет"));
        return date;
    }

    void ReadGeo(const Json *value)
    {
        const Json *geo = devices::ReadObject(value, Path(base_, "geo"));
        const Json *tz = Member(geo, "tz");
        const Json *tzName = Member(geo, "tzname");
        // Both members are needed. Otherwise the time zone stays as it was before the read, since
        // Reset leaves the general settings alone.
        if (!tz || !tzName)
            return;
        const long long offset = *devices::ReadInteger(tz, Path(base_, "geo.tz"));
        const QString name = *devices::ReadText(tzName, Path(base_, "geo.tzname"));
        // The offset is clamped before narrowing to 32 bits and then stored negated in the entry.
        const auto minutes =
            static_cast<std::int32_t>(std::clamp<long long>(offset, -(1LL << 30), 1LL << 30));
        d_.TimeZone = {name, -minutes, {}};
    }

    // Rows of an array member "plan" of an element (each row an array).
    static std::vector<const Json *> Rows(const Json *element, const std::string &path)
    {
        std::vector<const Json *> rows;
        const std::string planPath = Path(path, "plan");
        if (const Json *plan = devices::ReadArray(Member(element, "plan"), planPath))
            for (std::size_t i = 0; i < plan->size(); ++i)
                if (const Json *row = devices::ReadArray(&(*plan)[i], Item(planPath, i)))
                    rows.push_back(row);
        return rows;
    }

    void ReadPlans(const Json *plans)
    {
        const std::string path = Path(base_, "plans");
        // Elements that are not objects are skipped and take no position in DayPlans, so later
        // positions count only the objects.
        if (const Json *days = devices::ReadArray(Member(plans, "days"), Path(path, "days")))
            for (std::size_t i = 0; i < days->size(); ++i)
                if ((*days)[i].is_object())
                    ReadDayPlan((*days)[i], Item(Path(path, "days"), i));
        if (const Json *week = devices::ReadArray(Member(plans, "week"), Path(path, "week")))
            for (std::size_t i = 0; i < week->size(); ++i)
                if ((*week)[i].is_object())
                    ReadWeekPlan((*week)[i], Item(Path(path, "week"), i));
        // Year elements are not filtered. The rows of every element are appended, in order, to the
        // one YearPlan list.
        if (const Json *year = devices::ReadArray(Member(plans, "year"), Path(path, "year")))
            for (std::size_t i = 0; i < year->size(); ++i)
                ReadYearPlan((*year)[i], Item(Path(path, "year"), i));
        if (const Json *special = devices::ReadArray(Member(plans, "special"), Path(path, "special")))
            for (std::size_t i = 0; i < special->size(); ++i)
                ReadHoliday((*special)[i], Item(Path(path, "special"), i));
    }

    void ReadDayPlan(const Json &element, const std::string &path)
    {
        auto *plan =
            d_.DayPlans
                .emplace_back(std::make_unique<TRodadodDayPlan>(
                    devices::ReadText(Member(&element, "n"), Path(path, "n")).value_or(NewDayPlanName())))
                .get();
        const auto rows = Rows(&element, path);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string rowPath = Item(Path(path, "plan"), r);
            const Json &row = *rows[r];
            const long long hour = RowValue(row, 0, rowPath);
            const long long minute = RowValue(row, 1, rowPath);
            const long long volume = RowValue(row, 2, rowPath);
            const long long request = RowValue(row, 3, rowPath);
            // A row that finds no room behind the last item is skipped.
            TRodadodDayPlanItem *item = plan->InsertItemAfter(plan->Count() - 1);
            if (!item)
                continue;
            // For example, [7, 30, …] gives 450 minutes; the clamp keeps extreme hours from
            // overflowing the int cast.
            item->SetTime(static_cast<int>(std::clamp<long long>(hour * 60 + minute, -1, 100000)));
            item->volume = Volume(volume);
            item->requestVolume = Volume(request);
        }
    }

    void ReadWeekPlan(const Json &element, const std::string &path)
    {
        auto *plan =
            d_.WeekPlans
                .emplace_back(std::make_unique<TRodadodWeekPlan>(
                    devices::ReadText(Member(&element, "n"), Path(path, "n")).value_or(NewWeekPlanName())))
                .get();
        const auto rows = Rows(&element, path);
        // Rows beyond kMaxWeekPlanItems are ignored without an error.
        for (std::size_t r = 0; r < rows.size() && r < std::size_t(kMaxWeekPlanItems); ++r) {
            const std::string rowPath = Item(Path(path, "plan"), r);
            const Json &row = *rows[r];
            const long long weekday = RowValue(row, 0, rowPath);
            if (weekday < 0 || weekday > 6)
                throw EBadValue(Item(rowPath, 0), row[0], QStringLiteral("ожидается день недели 0..6"));
            // The link is resolved before the day is inserted, so a bad position throws before
            // anything is added. Position 0 leaves the day unlinked.
            const auto dayPlan = Position(RowValue(row, 1, rowPath), d_.DayPlans.size(), Item(rowPath, 1));
            TRodadodWeekPlanItem *item = plan->InsertDayAfter(plan->Count() - 1, nullptr);
            if (!item)
                continue;
            item->weekday = static_cast<std::uint8_t>(weekday);
            item->SetLink(dayPlan ? d_.DayPlans[*dayPlan].get() : nullptr);
        }
    }

    void ReadYearPlan(const Json &element, const std::string &path)
    {
        const auto rows = Rows(devices::ReadObject(&element, path), path);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Json *row = rows[r];
            const std::string rowPath = Item(Path(path, "plan"), r);
            const QDate date = RowDate(*row, rowPath);
            const auto weekPlan = Position(RowValue(*row, 2, rowPath), d_.WeekPlans.size(), Item(rowPath, 2));
            // Entries are appended in document order, not by date; sorting is left to
            // SortYearPlan.
            d_.YearPlan.push_back(std::make_unique<TRodadodYearPlanItem>(
                TRodadodYearPlanItem{date, weekPlan ? d_.WeekPlans[*weekPlan].get() : nullptr}));
        }
    }

    // "plan" holds one row; a bare row [month-1, day-1, day plan] is taken too.
    void ReadHoliday(const Json &value, const std::string &path)
    {
        const Json *element = devices::ReadObject(&value, path);
        const Json *plan = Member(element, "plan");
        if (!plan)
            return;
        const std::string planPath = Path(path, "plan");
        devices::ReadArray(plan, planPath);
        const Json *row = plan;
        std::string rowPath = planPath;
        // If the first element is an array, that first row is used and any further rows are
        // ignored. Otherwise "plan" is the row itself: [11, 30, 2] is 31 December with day plan 2.
        if (!plan->empty() && (*plan)[0].is_array()) {
            row = &(*plan)[0];
            rowPath = Item(planPath, 0);
        }
        const QDate date = RowDate(*row, rowPath);
        const auto dayPlan = Position(RowValue(*row, 2, rowPath), d_.DayPlans.size(), Item(rowPath, 2));
        d_.Holidays.push_back(std::make_unique<THoliday>(
            THoliday{devices::ReadText(Member(element, "n"), Path(path, "n")).value_or(NewHolidayName()),
                     date, dayPlan ? d_.DayPlans[*dayPlan].get() : nullptr}));
    }

    void ReadFiles(const Json *value)
    {
        const std::string path = Path(base_, "files");
        const Json *files = devices::ReadArray(value, path);
        if (!files)
            return;
        for (std::size_t i = 0; i < files->size(); ++i) {
            const Json &element = (*files)[i];
            const std::string itemPath = Item(path, i);
            // An element without "file" is skipped and takes no sound position, so a program's
            // "file" numbers count only the elements that have one.
            const Json *file = Member(&element, "file");
            if (!file)
                continue;
            const QString filePath = *devices::ReadText(file, Path(itemPath, "file"));
            TSound *sound = d_.Sounds.Add();
            // A file missing on this computer leaves the sound without data but
            // keeps its path, so saving the configuration again does not lose it.
            if (!filePath.isEmpty() && QFileInfo(filePath).isFile())
                sound->LoadFromFile(filePath);
            // The path is kept whether or not data was loaded.
            sound->path = filePath;
            if (const auto name = devices::ReadText(Member(&element, "n"), Path(itemPath, "n")))
                sound->name = *name;
            if (const auto volume = devices::ReadInteger(Member(&element, "vol"), Path(itemPath, "vol")))
                sound->volume = Volume(*volume);
        }
    }

    void ReadPrograms(const Json *progs, const char *key, int colour)
    {
        const std::string path = Path(Path(base_, "progs"), key);
        const Json *list = devices::ReadArray(Member(progs, key), path);
        if (!list)
            return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string progPath = Item(path, i);
            // A program that is not an object stops the whole read.
            const Json *element = devices::ReadObject(&(*list)[i], progPath);
            if (!element)
                throw EBadValue(progPath, Json(), QStringLiteral("ожидается объект"));
            // "sec" is read before the program is added, so a missing start leaves no empty
            // program behind.
            const long long start = Required(element, "sec", progPath);
            TSollo3Prog *prog = d_.Programs.Add(colour);
            prog->start = Seconds(start);
            const std::string tactsPath = Path(progPath, "tacts");
            const Json *tacts = devices::ReadArray(Member(element, "tacts"), tactsPath);
            // A program without "tacts" is kept with no tacts.
            if (!tacts)
                continue;
            for (std::size_t t = 0; t < tacts->size(); ++t) {
                const std::string tactPath = Item(tactsPath, t);
                const Json *object = devices::ReadObject(&(*tacts)[t], tactPath);
                const long long sec = Required(object, "sec", tactPath);
                TSollo3ProgItem tact;
                // The sign carries the counting direction: -15 becomes 15 counted from the end,
                // and 20 becomes 20 counted from the start. Both offsets are clamped to 0..255.
                tact.countType = sec < 0 ? kFromEnd : kFromStart;
                tact.offset = Seconds(sec < 0 ? -sec : sec);
                const long long repeats = devices::ReadInteger(Member(object, "rep"), Path(tactPath, "rep"))
                                              .value_or(kEndlessRepeats);
                // Values are clamped to -1..100 before the 8-bit cast.
                tact.repeats = static_cast<std::int8_t>(std::clamp<long long>(repeats, -1, 100));
                const std::string filePath = Path(tactPath, "file");
                // A missing "file" or a 0 leaves the tact without a sound; a number beyond the
                // sound list throws.
                if (const auto file = devices::ReadInteger(Member(object, "file"), filePath))
                    if (const auto index = Position(*file, std::size_t(d_.Sounds.Count()), filePath))
                        tact.sound = d_.Sounds.At(int(*index));
                prog->Add(tact);
            }
        }
    }

    TRodadodDevice &d_;
    const std::string base_ = kSolloRootKey;
};

} // namespace

bool LoadConfigJson(TRodadodDevice &device, const json::Json &root, QString *error)
{
    try {
        return devices::ReadDeviceMember(root, kSolloRootKey, error,
                                         [&device](const json::Json *v) { Reader(device).Read(v); });
    } catch (const ESolloError &failure) {
        // A week plan that would need an eighth day stops the read; what was read stays.
        if (error)
            *error = failure.Text();
        return false;
    }
}

} // namespace vantor::sollo
