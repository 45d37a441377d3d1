/*
 * Runs the configuration rules first, then appends the model-run findings, but only when a library
 * is given and loaded. It then reorders the combined list so that errors lead.
 */
#include "safety/SafetyCheck.h"

#include "controller/ConfigDocument.h"
#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"
#include "safety/SafetyRules.h"

#include <algorithm>

namespace vantor {

std::vector<SafetyFinding> CheckSafety(TVantorConfig &config, const ModelLibrary *library,
                                       const SafetyRunOptions &options)
{
    std::vector<SafetyFinding> findings = CheckConfigurationRules(config);
    if (library != nullptr && library->IsLoaded()) {
        auto runs = CheckModelRuns(config, GetConfigJson(config), *library, options);
        findings.insert(findings.end(), std::make_move_iterator(runs.begin()),
                        std::make_move_iterator(runs.end()));
    }
    // This is a stable sort on "a is an error and b is not", so each severity keeps the order it
    // was found in. For example, [W1, E1, W2, E2] becomes [E1, E2, W1, W2].
    std::stable_sort(findings.begin(), findings.end(), [](const SafetyFinding &a, const SafetyFinding &b) {
        return a.IsError() && !b.IsError();
    });
    return findings;
}

} // namespace vantor
