/*
 * Turns findings into one-line text and JSON objects for the check's output, and counts the errors
 * among them.
 */
#include "safety/SafetyFinding.h"

#include <algorithm>

namespace vantor {

const char *SeverityText(SafetySeverity severity)
{
    // Any severity other than Error reads as a warning.
    return severity == SafetySeverity::Error ? "ошибка" : "предупреждение";
}

std::string FindingLine(const SafetyFinding &finding)
{
    return std::string(SeverityText(finding.severity)) + ": " + finding.message;
}

json::Json FindingJson(const SafetyFinding &finding)
{
    // An unset optional place becomes JSON null, so each of these keys is present in every item.
    auto optional = [](const std::optional<int> &value) { return value ? json::Json(*value) : json::Json(); };
    json::Json item = json::Json::object();
    item["severity"] = finding.IsError() ? "error" : "warning";
    item["code"] = finding.code;
    item["object"] = optional(finding.object);
    item["phase"] = optional(finding.phase);
    item["cycle"] = optional(finding.cycle);
    // Written as an array, which is empty when the finding names no directions.
    item["directions"] = json::Json(finding.directions);
    item["second"] = optional(finding.second);
    item["message"] = finding.message;
    return item;
}

int ErrorCount(const std::vector<SafetyFinding> &findings)
{
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [](const SafetyFinding &f) { return f.IsError(); }));
}

} // namespace vantor
