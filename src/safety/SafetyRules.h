#pragma once
// The rules of the safety check that read the configuration itself, without running
// the controller model: conflicting directions switched on by one phase, conflicts
// recorded on one side of the matrix only, missing clearance times, cycle steps
// shorter than their phase's minimum, references to nothing, objects and directions
// that do not belong together, transport directions that go from green to red
// without yellow.
//
// A conflict is hard when its relation is 10 or more. Findings that concern one cell
// of the conflict matrix list the cell's row and column as their two directions.

#include "safety/SafetyFinding.h"

#include <vector>

namespace vantor {

class TVantorConfig;

inline constexpr int kHardConflict = 10;

// The findings in a fixed order: matrix, phases, cycles, references, objects,
// directions.
std::vector<SafetyFinding> CheckConfigurationRules(const TVantorConfig &config);

} // namespace vantor
