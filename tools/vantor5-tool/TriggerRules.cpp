/*
 * Turns a comma-separated trigger list into rules, and then into one input vector for each
 * simulated second. ParseTriggers splits the text on commas. For each item it reads the trigger
 * number before any '@' and an optional second range after it, using ParseInteger for every
 * number. ApplyTriggers clears the inputs and then sets the byte of each rule whose range covers
 * the given second.
 */
#include "TriggerRules.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace vantor::tool {

std::optional<long long> ParseInteger(const std::string &text, long long low, long long high)
{
    long long value = 0;
    const char *end = text.data() + text.size();
    // The whole text must be consumed, so "12a" fails because rest stops before end, and an empty
    // string fails with an error code; a leading '+' or space is not accepted by from_chars.
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::vector<TriggerRule>> ParseTriggers(const std::string &text, std::string *error)
{
    std::vector<TriggerRule> rules;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        TriggerRule rule;
        const auto at = item.find('@');
        // Without '@', at is npos and substr takes the whole item, so "3" keeps the default range
        // of 0..kMaxTriggerSecond.
        const auto number = ParseInteger(item.substr(0, at), 1, 1'000'000);
        bool ok = number.has_value();
        if (ok)
            rule.trigger = *number;
        if (ok && at != std::string::npos) {
            const std::string span = item.substr(at + 1);
            const auto dash = span.find('-');
            const auto from = ParseInteger(span.substr(0, dash), 0, kMaxTriggerSecond);
            // A single second such as "4@7" has no dash, so to reuses from, giving the range 7..7.
            const auto to =
                dash == std::string::npos ? from : ParseInteger(span.substr(dash + 1), 0, kMaxTriggerSecond);
            ok = from && to && *from <= *to;
            if (ok)
                rule.from = *from, rule.to = *to;
        }
        // The first bad item stops parsing, and an empty item (as in "1,,2") is bad; empty text
        // yields no items and so an empty rule list.
        if (!ok) {
            *error = "неверное описание триггеров «" + item +
                     "»: нужен номер триггера, например 2, или номер и секунды, например 2@10-20";
            return std::nullopt;
        }
        rules.push_back(rule);
    }
    return rules;
}

void ApplyTriggers(const std::vector<TriggerRule> &rules, long long second, std::span<std::uint8_t> inputs)
{
    std::fill(inputs.begin(), inputs.end(), std::uint8_t{0});
    // Trigger numbers are 1-based, so trigger 3 sets inputs[2]; overlapping rules for one trigger
    // just set it to 1 again.
    for (const auto &rule : rules)
        if (second >= rule.from && second <= rule.to && rule.trigger <= static_cast<long long>(inputs.size()))
            inputs[static_cast<std::size_t>(rule.trigger - 1)] = 1;
}

} // namespace vantor::tool
