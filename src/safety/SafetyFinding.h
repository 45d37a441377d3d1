#pragma once
// One finding of the safety check of a Vantor-5 configuration: what is wrong, how
// grave it is, where it applies (object, phase, cycle, cycle step or plan entry,
// directions, second of a run) and a Russian message for the engineer.

#include "json/JsonText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

enum class SafetySeverity : std::uint8_t {
    Error,   // the controller may show conflicting greens or cut a clearance time
    Warning, // suspicious, or a place where the check cannot prove safety
};

// The short codes of the findings (stable: scripts read them from `check --json`).
namespace safety_code {
inline constexpr const char *kPhaseConflict = "phase-conflict";        // a phase greens a hard conflict
inline constexpr const char *kOneSidedConflict = "one-sided-conflict"; // hard in one cell only
inline constexpr const char *kGreenConflict = "green-conflict";        // run: green together
inline constexpr const char *kClearance = "clearance";                 // run: green before clearance
inline constexpr const char *kModelRefused = "model-refused";          // the model did not load it
inline constexpr const char *kZeroClearance = "zero-clearance";        // hard conflict, time 0
inline constexpr const char *kShortStep = "short-step";                // step shorter than phase Tmin
inline constexpr const char *kMissingReference = "missing-reference";  // refers to nothing
inline constexpr const char *kEmptyObject = "empty-object";            // object without directions
inline constexpr const char *kFreeDirection = "free-direction";        // direction in no object
inline constexpr const char *kNoYellow = "no-yellow";                  // transport G2R without yellow
} // namespace safety_code

// Where in a traffic-light object a plan entry or the entry point lies.
struct SafetyPlanPlace {
    std::uint8_t kind = 0; // RefKind: 0 the entry point, 3 day, 4 week, 5 year plan
    int number = 0;        // the plan's number
    int entry = -1;        // 0-based entry of the plan
};

struct SafetyFinding {
    SafetySeverity severity = SafetySeverity::Error;
    std::string code;          // one of safety_code
    std::optional<int> object; // 1-based position in the object list
    std::optional<int> phase;  // phase number
    std::optional<int> cycle;  // cycle number
    std::optional<int> step;   // 0-based cycle step
    std::optional<SafetyPlanPlace> plan;
    std::vector<int> directions; // 1-based numbers, as the document numbers them
    std::optional<int> second;   // second of the run (of the day for the automatic run)
    std::string message;         // Russian, names the directions by number and name

    bool IsError() const { return severity == SafetySeverity::Error; }
};

// "ошибка" / "предупреждение".
const char *SeverityText(SafetySeverity severity);

// "ошибка: <message>" (one line of `vantor5-tool check`).
std::string FindingLine(const SafetyFinding &finding);

// {"severity", "code", "object", "phase", "cycle", "directions", "second", "message"};
// absent places are null, severity is "error" or "warning".
json::Json FindingJson(const SafetyFinding &finding);

int ErrorCount(const std::vector<SafetyFinding> &findings);

} // namespace vantor
