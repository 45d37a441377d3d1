#pragma once
// Trigger inputs given on the command line ("--triggers 1,3,2@10-20,4@7"), shared by
// simulate and timeline: trigger numbers (1-based) active in every second, or only in
// a range of seconds (counted from 0) or in a single second.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantor::tool {

inline constexpr long long kMaxTriggerSecond = 10'000'000;

struct TriggerRule {
    long long trigger = 0;
    long long from = 0;
    long long to = kMaxTriggerSecond;
};

// A whole decimal number within low..high; nothing otherwise.
std::optional<long long> ParseInteger(const std::string &text, long long low, long long high);

// Nothing, with a Russian message in *error, when an item is malformed.
std::optional<std::vector<TriggerRule>> ParseTriggers(const std::string &text, std::string *error);

// Sets the inputs of one second: 1 for the triggers active then, 0 for the others;
// triggers beyond the list are ignored.
void ApplyTriggers(const std::vector<TriggerRule> &rules, long long second, std::span<std::uint8_t> inputs);

} // namespace vantor::tool
