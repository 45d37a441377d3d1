#pragma once
// The part of the safety check that runs the controller model (libvantor_model.so,
// through the model bridge) and watches what the directions show, second by second:
//
// - two directions with a hard conflict (either cell) must never show green (2, 3 or
//   4) in the same second;
// - a direction B may start green (2 or 3) only after every hard-conflicting A has
//   shown red (1 or 253) for the clearance time of B's cell for A. Red that lasts
//   since the run began counts as long enough: what came before is unknown.
//
// Runs: every cycle of every enabled object previewed as the cycle timeline does it
// (`next`, a number of periods, triggers all off and then all on), and the whole
// controller in automatic operation (`nextAll`) from midnight, triggers off and on.
// One finding per rule, run place and pair of directions: the first second it
// happened, and how often.

#include "safety/SafetyFinding.h"

#include <cstdint>
#include <vector>

namespace vantor {

class ModelLibrary;
class TVantorConfig;

struct SafetyRunOptions {
    int previewPeriods = 5;           // periods of each cycle previewed (the timeline's default)
    std::uint32_t automaticStart = 0; // controller time of the automatic run's first second
    int automaticSeconds = 86400;     // a whole day
};

// `root` is the configuration's document ({"vantor5": {...}}, as GetConfigJson gives
// it for `config`). A document the model refuses gives one error finding.
std::vector<SafetyFinding> CheckModelRuns(const TVantorConfig &config, const json::Json &root,
                                          const ModelLibrary &library, const SafetyRunOptions &options = {});

} // namespace vantor
