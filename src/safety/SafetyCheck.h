#pragma once
// The safety check of a Vantor-5 configuration, run before it goes to a device: the
// rules on the configuration itself (SafetyRules.h) and the runs of the controller
// model (SafetyRuns.h). Used by the configuration window ("Проверить", and the
// question before "Записать") and by `vantor5-tool check`.
//
//     const auto findings = vantor::CheckSafety(config, vantor::ModelLibrary::Current());
//     if (vantor::ErrorCount(findings) > 0) ...
//
// Errors come first, then warnings, each in the order the check found them.

#include "safety/SafetyFinding.h"
#include "safety/SafetyRuns.h"

#include <vector>

namespace vantor {

class ModelLibrary;
class TVantorConfig;

// Without a bound library (nullptr or not loaded) the model runs are left out. The
// configuration is written once (as GetConfigJson writes it, which rebuilds its
// derived tables) to hand the model the document a device would get.
std::vector<SafetyFinding> CheckSafety(TVantorConfig &config, const ModelLibrary *library,
                                       const SafetyRunOptions &options = {});

} // namespace vantor
