/*
 * Builds the Russian labels that safety messages use for directions, objects, phases, cycles and
 * plans, plus a clock text and a capitalising helper. Each label is a kind word and a number,
 * followed by the name in guillemets only when the name is non-empty, so an unnamed place reads
 * "фаза 1".
 */
#include "safety/SafetyText.h"

#include "controller/VantorConfig.h"

#include <QString>

#include <cstdio>

namespace vantor {
namespace {

// The leading space is part of the result so callers can append it straight after the number; an
// empty name adds nothing at all.
std::string Quoted(const std::string &name)
{
    return name.empty() ? std::string() : " «" + name + "»";
}

} // namespace

std::string DirectionLabel(const TVantorConfig &config, int index)
{
    const TTrend *direction = config.Direction(index);
    // The index is 0-based, so index 1 shows as "2"; a direction the configuration lacks gives the
    // number alone.
    return std::to_string(index + 1) + Quoted(direction ? direction->NameOrDefault() : std::string());
}

std::string ObjectLabel(const TVantorConfig &config, int index)
{
    const TSOObject *object = config.Objects.At(index);
    return "объект " + std::to_string(index + 1) + Quoted(object ? object->Name : std::string());
}

std::string PhaseLabel(const TPhaseSO &phase)
{
    return "фаза " + std::to_string(phase.Number) + Quoted(phase.Name);
}

std::string CycleLabel(const TCycle &cycle)
{
    return "цикл " + std::to_string(cycle.Number) + Quoted(cycle.Name);
}

std::string PlanLabel(int kind, int number, const std::string &name)
{
    // Any kind other than the day or week plan constants falls through to the year plan wording.
    const char *what = kind == kRefDayPlan    ? "суточный план "
                       : kind == kRefWeekPlan ? "недельный план "
                                              : "годовой план ";
    return what + std::to_string(number) + Quoted(name);
}

std::string ClockText(std::uint32_t secondOfDay)
{
    char text[16];
    // The value wraps to one day first, so 90012 becomes 3612 and shows as 01:00:12.
    secondOfDay %= 86400;
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", secondOfDay / 3600, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

std::string Capitalised(std::string text)
{
    // Going through QString makes the first character a whole UTF-16 unit rather than the first
    // byte of a two-byte UTF-8 Cyrillic letter.
    QString value = QString::fromStdString(text);
    if (!value.isEmpty())
        value[0] = value[0].toUpper();
    return value.toStdString();
}

} // namespace vantor
