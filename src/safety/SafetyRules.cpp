/*
 * Checks a configuration without running the model. CheckConfigurationRules scans the conflict
 * matrix over every ordered pair, then each object's phases, cycles, entry point, plans and
 * direction list, and finally every direction. All passes append to one vector, so the output
 * order follows the passes. Each finding is built by Make with its severity, code and message,
 * then given the places it concerns. Direction numbers in findings are 1-based, while matrix rows,
 * columns and DirectionIndex are 0-based.
 */
#include "safety/SafetyRules.h"

#include "controller/VantorConfig.h"
#include "safety/SafetyText.h"

namespace vantor {
namespace {

// Reads only the (row, column) cell, so a caller that needs a symmetric test checks both orders.
bool IsHard(const TVantorConfig &config, int row, int column)
{
    return config.Conflicts.Relation(row, column) >= kHardConflict;
}

// Leaves every place unset; the caller fills in those that apply.
SafetyFinding Make(SafetySeverity severity, const char *code, std::string message)
{
    SafetyFinding finding;
    finding.severity = severity;
    finding.code = code;
    finding.message = std::move(message);
    return finding;
}

// Visits each ordered pair (a, b) with a ≠ b. A one-sided hard cell is therefore reported once,
// from the row that holds it, and each hard cell is tested for zero clearance on its own.
void CheckMatrix(const TVantorConfig &config, std::vector<SafetyFinding> &out)
{
    const int count = config.DirectionCount();
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            if (a == b || !IsHard(config, a, b))
                continue;
            // A pair hard on both sides never gets past this test. For example, hard cell (2,5)
            // with a soft (5,2) reports once, as directions {6, 3}.
            if (!IsHard(config, b, a)) {
                // The cell to mend is B's row, A's column: B does not wait for A.
                SafetyFinding finding =
                    Make(SafetySeverity::Error, safety_code::kOneSidedConflict,
                         "Конфликт записан только с одной стороны: направление " + DirectionLabel(config, a) +
                             " конфликтует с " + DirectionLabel(config, b) + ", а " + std::to_string(b + 1) +
                             " с " + std::to_string(a + 1) + " — нет: направление " + std::to_string(b + 1) +
                             " может включить зелёный, пока горит зелёный у " + std::to_string(a + 1) + ".");
                finding.directions = {b + 1, a + 1};
                out.push_back(std::move(finding));
            }
            // Tested for every hard cell, whether or not it is one-sided, so one cell can yield
            // both findings. The time is read from the same cell as the relation.
            if (config.Conflicts.Time(a, b) == 0) {
                SafetyFinding finding =
                    Make(SafetySeverity::Warning, safety_code::kZeroClearance,
                         "Время экипажа 0 с в конфликте направлений " + DirectionLabel(config, a) + " и " +
                             DirectionLabel(config, b) + ": направление " + std::to_string(a + 1) +
                             " может включить зелёный сразу, как только у " + std::to_string(b + 1) +
                             " загорится красный.");
                finding.directions = {a + 1, b + 1};
                out.push_back(std::move(finding));
            }
        }
}

// Phase entries are matched to the object's directions by position, and only pairs where both
// entries are in state 2 are tested.
void CheckPhases(const TVantorConfig &config, int objectIndex, const TSOObject &object,
                 std::vector<SafetyFinding> &out)
{
    for (const TPhaseSO *phase : object.Phases) {
        // Entries past the shorter list are ignored. For example, 6 entries and 4 directions check
        // positions 0 to 3 only.
        const int entries = std::min(phase->Entries.Count(), object.Directions.Count());
        for (int i = 0; i < entries; ++i) {
            if (phase->Entry(i)->State != 2)
                continue;
            // A negative index (direction not in the configuration) is rejected inside the inner
            // test, so the loop over j still runs.
            const int a = config.DirectionIndex(object.Directions.At(i));
            for (int j = i + 1; j < entries; ++j) {
                const int b = config.DirectionIndex(object.Directions.At(j));
                if (phase->Entry(j)->State != 2 || a < 0 || b < 0 ||
                    (!IsHard(config, a, b) && !IsHard(config, b, a)))
                    continue;
                SafetyFinding finding =
                    Make(SafetySeverity::Error, safety_code::kPhaseConflict,
                         Capitalised(ObjectLabel(config, objectIndex)) + ", " + PhaseLabel(*phase) +
                             ": фаза включает конфликтующие направления " + DirectionLabel(config, a) +
                             " и " + DirectionLabel(config, b) + ".");
                finding.object = objectIndex + 1;
                finding.phase = phase->Number;
                // Sorted, so the same pair gives the same directions whatever order the entries
                // come in.
                finding.directions = {std::min(a, b) + 1, std::max(a, b) + 1};
                out.push_back(std::move(finding));
            }
        }
    }
}

// start sums the durations of the steps before s, which gives each finding its step's start second
// within the cycle. For example, durations 10, 5, 20 put step 3 at second 15.
void CheckCycles(const TVantorConfig &config, int objectIndex, const TSOObject &object,
                 std::vector<SafetyFinding> &out)
{
    for (const TCycle *cycle : object.Cycles) {
        int start = 0;
        for (int s = 0; s < cycle->Steps.Count(); ++s) {
            const TCycleItem *step = cycle->Steps.At(s);
            const std::string place = Capitalised(ObjectLabel(config, objectIndex)) + ", " +
                                      CycleLabel(*cycle) + ", шаг " + std::to_string(s + 1);
            SafetyFinding finding;
            // A step without a phase gets no phase or second; only the object, cycle and step are
            // set below.
            if (step->Phase == nullptr) {
                finding = Make(SafetySeverity::Warning, safety_code::kMissingReference,
                               place + ": шаг не ссылается ни на одну фазу.");
            } else if (!IsSpecialPhaseNumber(step->Phase->Number) && step->Duration < step->Phase->Tmin) {
                // Special phases have no minimum of their own (their Tmin is never stored).
                finding = Make(SafetySeverity::Warning, safety_code::kShortStep,
                               place + ": длительность " + std::to_string(step->Duration) +
                                   " с меньше Т мин фазы (" + PhaseLabel(*step->Phase) + ", " +
                                   std::to_string(step->Phase->Tmin) + " с).");
                finding.phase = step->Phase->Number;
                finding.second = start;
            } else {
                start += step->Duration;
                continue;
            }
            finding.object = objectIndex + 1;
            finding.cycle = cycle->Number;
            finding.step = s;
            out.push_back(std::move(finding));
            // Added after the push, so the finding's second is the step's start, not its end.
            start += step->Duration;
        }
    }
}

// kind is the RefKind value stored in SafetyPlanPlace; one template serves the day, week and year
// plan lists.
template <class Plan>
void CheckPlanEntries(const TVantorConfig &config, int objectIndex, int kind, const TSafeObjList<Plan> &plans,
                      std::vector<SafetyFinding> &out)
{
    for (const Plan *plan : plans)
        for (int e = 0; e < plan->Items.Count(); ++e) {
            const TPlanTarget &target = *plan->Items.At(e);
            // An entry counts as referring only when it has both a target pointer and a kind other
            // than kRefNone.
            if (target.Target != nullptr && target.TargetKind != kRefNone)
                continue;
            SafetyFinding finding = Make(SafetySeverity::Warning, safety_code::kMissingReference,
                                         Capitalised(ObjectLabel(config, objectIndex)) + ", " +
                                             PlanLabel(kind, plan->Number, plan->Name) + ", запись " +
                                             std::to_string(e + 1) + ": запись ни на что не ссылается.");
            finding.object = objectIndex + 1;
            // entry is stored 0-based, while the message numbers it from 1.
            finding.plan = SafetyPlanPlace{static_cast<std::uint8_t>(kind), plan->Number, e};
            out.push_back(std::move(finding));
        }
}

// The order of these checks fixes the order of this object's findings among all others.
void CheckObject(const TVantorConfig &config, int objectIndex, const TSOObject &object,
                 std::vector<SafetyFinding> &out)
{
    CheckPhases(config, objectIndex, object, out);
    CheckCycles(config, objectIndex, object, out);
    // Same two-part test as for plan entries. The default plan place (kind 0, number 0, entry -1)
    // marks the finding as the entry point.
    if (object.Entry == nullptr || object.EntryKind == kRefNone) {
        SafetyFinding finding =
            Make(SafetySeverity::Warning, safety_code::kMissingReference,
                 Capitalised(ObjectLabel(config, objectIndex)) +
                     ": точка входа ни на что не ссылается; объект не знает, с чего начать.");
        finding.object = objectIndex + 1;
        finding.plan = SafetyPlanPlace{};
        out.push_back(std::move(finding));
    }
    CheckPlanEntries(config, objectIndex, kRefDayPlan, object.DayPlans, out);
    CheckPlanEntries(config, objectIndex, kRefWeekPlan, object.WeekPlans, out);
    CheckPlanEntries(config, objectIndex, kRefYearPlan, object.YearPlans, out);
    // The phase check finds nothing to pair for such an object, because its entry count is then 0.
    if (object.Directions.Count() == 0) {
        SafetyFinding finding =
            Make(SafetySeverity::Warning, safety_code::kEmptyObject,
                 Capitalised(ObjectLabel(config, objectIndex)) + " не содержит направлений.");
        finding.object = objectIndex + 1;
        out.push_back(std::move(finding));
    }
}

// Runs after every object, so its findings come last in the rules' output.
void CheckDirections(const TVantorConfig &config, std::vector<SafetyFinding> &out)
{
    for (int index = 0; index < config.DirectionCount(); ++index) {
        const TTrend *direction = config.Direction(index);
        if (direction->SOObject == nullptr) {
            SafetyFinding finding = Make(SafetySeverity::Warning, safety_code::kFreeDirection,
                                         "Направление " + DirectionLabel(config, index) +
                                             " не входит ни в один светофорный объект.");
            finding.directions = {index + 1};
            out.push_back(std::move(finding));
        }
        // Type 0 is taken as transport here, and only a yellow slot of exactly 0 is reported.
        if (direction->Type() == 0 && direction->Slot(kSlotYellow) == 0) {
            SafetyFinding finding = Make(SafetySeverity::Warning, safety_code::kNoYellow,
                                         "Транспортное направление " + DirectionLabel(config, index) +
                                             ": переход с зелёного на красный идёт без жёлтого (Ж = 0).");
            finding.directions = {index + 1};
            // Left unset for a direction in no object; that direction also has a free-direction
            // finding from above.
            if (direction->SOObject != nullptr)
                finding.object = config.Objects.IndexOf(direction->SOObject) + 1;
            out.push_back(std::move(finding));
        }
    }
}

} // namespace

std::vector<SafetyFinding> CheckConfigurationRules(const TVantorConfig &config)
{
    std::vector<SafetyFinding> findings;
    CheckMatrix(config, findings);
    // The object's list position becomes the 1-based object number in its findings.
    for (int i = 0; i < config.Objects.Count(); ++i)
        CheckObject(config, i, *config.Objects.At(i), findings);
    CheckDirections(config, findings);
    return findings;
}

} // namespace vantor
