/*
 * Checks the controller model's simulated output second by second for two faults. The first is
 * hard-conflicting directions green at the same time. The second is a direction starting green
 * before a conflicting one has been red for its clearance time. CheckModelRuns first opens the
 * document with zero seconds to see whether the model accepts it. It then runs PreviewCycles over
 * each enabled object's cycles and RunDay over the automatic mode, each with triggers held off and
 * then on. A RunWatcher turns every observed second into reports, and one FindingSink shared by
 * all runs folds repeats into one finding with a count.
 */
#include "safety/SafetyRuns.h"

#include "controller/VantorConfig.h"
#include "models/ModelBridge.h"
#include "safety/SafetyRules.h"
#include "safety/SafetyText.h"

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <tuple>

namespace vantor {
namespace {

// States 2, 3 and 4 count as green, but only 2 and 3 count as a start of green, so entering state
// 4 never triggers the clearance test.
bool IsGreen(std::uint8_t state)
{
    return state == 2 || state == 3 || state == 4;
}

bool StartsGreen(std::uint8_t state)
{
    return state == 2 || state == 3;
}

// Only states 1 and 253 extend a red run; any other state resets it to 0.
bool IsRed(std::uint8_t state)
{
    return state == 1 || state == 253;
}

// Where a run stands when something is seen: the text that opens the message and the
// places the finding carries.
struct RunPlace {
    std::string text; // "Объект 1 «…», цикл 2 «…» (…), секунда 37, фаза 3"
    std::optional<int> object, phase, cycle;
};

// Collects one finding per rule, run and pair of directions; counts the repeats.
class FindingSink {
public:
    // key: what identifies the run (an object and cycle, or the automatic run).
    void Report(const char *code, const std::string &key, int first, int second, int atSecond, RunPlace place,
                std::string body)
    {
        // The first report for this code, run key and direction pair becomes the finding, keeping
        // that second and place. Later reports only raise its count, so the message points at the
        // first occurrence.
        const auto id = std::make_tuple(std::string(code), key, first, second);
        if (const auto it = seen_.find(id); it != seen_.end()) {
            ++repeats_[it->second];
            return;
        }
        SafetyFinding finding;
        finding.severity = SafetySeverity::Error;
        finding.code = code;
        finding.object = place.object;
        finding.phase = place.phase;
        finding.cycle = place.cycle;
        finding.directions = {first, second};
        finding.second = atSecond;
        finding.message = place.text + ": " + body;
        seen_.emplace(id, findings_.size());
        findings_.push_back(std::move(finding));
        repeats_.push_back(1);
    }

    // Bypasses deduplication; used for the model-refused finding.
    void Add(SafetyFinding finding)
    {
        findings_.push_back(std::move(finding));
        repeats_.push_back(1);
    }

    // Call once at the end, since the findings are moved out. For example, a conflict seen in 12
    // seconds ends with "Повторяется, секунд с нарушением: 12.".
    std::vector<SafetyFinding> Take()
    {
        for (std::size_t i = 0; i < findings_.size(); ++i)
            if (repeats_[i] > 1)
                findings_[i].message +=
                    " Повторяется, секунд с нарушением: " + std::to_string(repeats_[i]) + ".";
        return std::move(findings_);
    }

private:
    // Maps a finding's identity to its index in findings_ and repeats_, which grow together.
    std::map<std::tuple<std::string, std::string, int, int>, std::size_t> seen_;
    std::vector<SafetyFinding> findings_;
    std::vector<int> repeats_;
};

// Watches the states of a set of directions (the previewed object's, or all of them)
// through one run.
class RunWatcher {
public:
    // Describes a second of the run for a pair of observed positions.
    using Describe = std::function<RunPlace(int second, int b, int a)>;

    // For each ordered pair of observed positions, precomputes whether either matrix cell is hard,
    // and the clearance time of B's row for A. The diagonal and positions with no direction (-1)
    // stay 0, so they are never reported.
    RunWatcher(const TVantorConfig &config, std::vector<int> directions, FindingSink &sink)
        : config_(config), directions_(std::move(directions)), sink_(sink)
    {
        const std::size_t n = directions_.size();
        hard_.assign(n * n, 0);
        clearance_.assign(n * n, 0);
        for (std::size_t b = 0; b < n; ++b)
            for (std::size_t a = 0; a < n; ++a) {
                const int gb = directions_[b], ga = directions_[a];
                if (a == b || gb < 0 || ga < 0)
                    continue;
                hard_[b * n + a] = config.Conflicts.Relation(gb, ga) >= kHardConflict ||
                                   config.Conflicts.Relation(ga, gb) >= kHardConflict;
                clearance_[b * n + a] = config.Conflicts.Time(gb, ga);
            }
    }

    // Must come before each run's Observe calls. It clears the previous states and red counts, so
    // a run starts with no earlier green and no red history.
    void Begin(std::string key, Describe describe)
    {
        key_ = std::move(key);
        describe_ = std::move(describe);
        previous_.assign(directions_.size(), 0);
        redRun_.assign(directions_.size(), 0);
    }

    // Expects the seconds of one run in order. The red counts and previous states carry over from
    // call to call.
    void Observe(int second, std::span<const std::uint8_t> states)
    {
        // States beyond the observed directions are ignored, and so are directions with no state.
        const std::size_t n = std::min(directions_.size(), states.size());
        greens_.clear();
        for (std::size_t p = 0; p < n; ++p)
            if (IsGreen(states[p]))
                greens_.push_back(p);
        // Every hard pair of simultaneous greens is reported for every second it lasts; the sink
        // folds the repeats into one finding.
        for (std::size_t i = 0; i < greens_.size(); ++i)
            for (std::size_t j = i + 1; j < greens_.size(); ++j)
                if (hard_[greens_[i] * directions_.size() + greens_[j]])
                    ReportGreen(second, greens_[i], greens_[j]);
        for (const std::size_t b : greens_) {
            // Only a fresh start of green is tested: state 2 or 3 now, not green the second
            // before, and never at second 0.
            if (second == 0 || !StartsGreen(states[b]) || IsGreen(previous_[b]))
                continue;
            for (std::size_t a = 0; a < n; ++a) {
                const std::size_t cell = b * directions_.size() + a;
                const int red = redRun_[a];
                // Red since the run began: what was shown before is unknown.
                if (!hard_[cell] || IsGreen(states[a]) || red >= clearance_[cell] || red >= second)
                    continue;
                ReportClearance(second, b, a, red, clearance_[cell]);
            }
        }
        // Updated after the tests, so those tests see the counts up to the previous second.
        for (std::size_t p = 0; p < n; ++p) {
            redRun_[p] = IsRed(states[p]) ? redRun_[p] + 1 : 0;
            previous_[p] = states[p];
        }
    }

private:
    void ReportGreen(int second, std::size_t p, std::size_t q)
    {
        // Ordered by direction index, so (p, q) and (q, p) produce the same sink key.
        const int a = std::min(directions_[p], directions_[q]), b = std::max(directions_[p], directions_[q]);
        sink_.Report(safety_code::kGreenConflict, key_, a + 1, b + 1, second, describe_(second, p, q),
                     "конфликтующие направления " + DirectionLabel(config_, a) + " и " +
                         DirectionLabel(config_, b) + " горят зелёным одновременно.");
    }

    void ReportClearance(int second, std::size_t b, std::size_t a, int red, int clearance)
    {
        const int gb = directions_[b], ga = directions_[a];
        // B, the direction starting green, comes first and A, the red one, second, as in a matrix
        // cell.
        sink_.Report(safety_code::kClearance, key_, gb + 1, ga + 1, second, describe_(second, b, a),
                     "направление " + DirectionLabel(config_, gb) +
                         " включает зелёный, когда конфликтующее " + DirectionLabel(config_, ga) +
                         " горит красным " + std::to_string(red) + " с, а время экипажа " +
                         std::to_string(clearance) + " с.");
    }

    const TVantorConfig &config_;
    std::vector<int> directions_; // direction index per observed position (-1: none)
    FindingSink &sink_;
    std::vector<std::uint8_t> hard_;
    std::vector<int> clearance_; // [b * n + a]: time of B's cell for A
    std::string key_;
    Describe describe_;
    std::vector<std::uint8_t> previous_;
    std::vector<int> redRun_; // seconds of red up to the previous second
    std::vector<std::size_t> greens_;
};

// The direction indices of each object's "dirs" list, as the model numbers them.
std::vector<std::vector<int>> ObjectDirections(const json::Json &vantor5)
{
    std::vector<std::vector<int>> result;
    const auto sos = vantor5.find("sos");
    // A missing or non-array "sos" gives an empty list, and then no object is previewed.
    if (sos == vantor5.end() || !sos->is_array())
        return result;
    for (const json::Json &object : *sos) {
        std::vector<int> directions;
        if (object.is_object())
            if (const auto dirs = object.find("dirs"); dirs != object.end() && dirs->is_array())
                for (const json::Json &number : *dirs)
                    directions.push_back(number.is_number_integer() ? number.get<int>() - 1 : -1);
        result.push_back(std::move(directions));
    }
    return result;
}

const char *TriggersText(bool on)
{
    return on ? "триггеры включены" : "триггеры выключены";
}

void PreviewCycles(const TVantorConfig &config, const std::optional<json::Json> &root,
                   const ModelBridge &bridge, const SafetyRunOptions &options, FindingSink &sink)
{
    const auto objectDirections = ObjectDirections(root->at("vantor5"));
    // Configuration objects and "sos" entries are paired by position, and the loop stops at the
    // shorter list.
    for (int o = 0; o < config.Objects.Count() && o < static_cast<int>(objectDirections.size()); ++o) {
        const TSOObject &object = *config.Objects.At(o);
        if (!object.Enabled)
            continue; // the model leaves a disabled object empty
        // One watcher per object, reused for all its cycles; Begin resets it for each run.
        RunWatcher watcher(config, objectDirections[o], sink);
        for (const TCycle *cycle : object.Cycles) {
            // For example, previewPeriods 3 and a 90 s cycle simulate 270 seconds; a result of
            // zero or less skips the cycle.
            const int seconds = options.previewPeriods * cycle->Period();
            if (seconds <= 0)
                continue;
            for (const bool triggersOn : {false, true}) {
                const std::string run = Capitalised(ObjectLabel(config, o)) + ", " + CycleLabel(*cycle) +
                                        " (" + std::to_string(options.previewPeriods) + " циклов, " +
                                        TriggersText(triggersOn) + ")";
                const PreviewResult preview = bridge.PreviewObject(
                    root, o, cycle->Number, seconds, [triggersOn](int, std::span<std::uint8_t> inputs) {
                        // Every trigger input is held at 0, or at 1, for the whole run.
                        std::fill(inputs.begin(), inputs.end(), triggersOn ? 1 : 0);
                    });
                // Shared with the Describe lambda, so a report names the phase of the step being
                // observed.
                std::size_t current = 0;
                // The triggers-off and triggers-on runs share this key, so a fault seen in both
                // folds into one finding.
                watcher.Begin("o" + std::to_string(o) + "c" + std::to_string(cycle->Number),
                              [&](int second, int, int) {
                                  const int phase = preview.steps[current].phase;
                                  return RunPlace{run + ", секунда " + std::to_string(second) + ", фаза " +
                                                      std::to_string(phase),
                                                  o + 1, phase, cycle->Number};
                              });
                for (; current < preview.steps.size(); ++current)
                    watcher.Observe(preview.steps[current].second, preview.steps[current].states);
            }
        }
    }
}

void RunDay(const TVantorConfig &config, const std::optional<json::Json> &root, const ModelBridge &bridge,
            const SafetyRunOptions &options, FindingSink &sink)
{
    std::vector<int> all(static_cast<std::size_t>(config.DirectionCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    // Observes every direction at once, so pairs across different objects are tested too.
    RunWatcher watcher(config, all, sink);
    for (const bool triggersOn : {false, true}) {
        const AutomaticStep *current = nullptr;
        const std::string run = std::string("Автоматический режим (") + TriggersText(triggersOn) + ")";
        // One key for both trigger settings, as in the preview.
        watcher.Begin("auto", [&](int second, int b, int a) {
            RunPlace place;
            place.text = run + ", " + ClockText(options.automaticStart + static_cast<std::uint32_t>(second));
            // The object of the pair (of the direction that starts green first).
            const TTrend *direction = config.Direction(b);
            if (direction->SOObject == nullptr)
                direction = config.Direction(a);
            const int object = config.Objects.IndexOf(direction->SOObject);
            // The object must be found and be within the step's per-object arrays; otherwise the
            // place carries only the clock text.
            if (object >= 0 && current != nullptr && object < static_cast<int>(current->phase.size())) {
                place.object = object + 1;
                place.phase = current->phase[object];
                // A cycle of 0 leaves the cycle unset.
                if (current->cycle[object] != 0)
                    place.cycle = static_cast<std::int8_t>(current->cycle[object]);
                place.text += ", " + ObjectLabel(config, object) + ", фаза " + std::to_string(*place.phase);
            }
            return place;
        });
        bridge.RunAutomatic(
            root, options.automaticStart, options.automaticSeconds,
            [triggersOn](int, std::span<std::uint8_t> inputs) {
                std::fill(inputs.begin(), inputs.end(), triggersOn ? 1 : 0);
            },
            [&](int second, const AutomaticStep &step) {
                // The pointer is taken inside the callback, and Describe runs within Observe
                // below, so the step it points at is current then.
                current = &step;
                watcher.Observe(second, step.directionStates);
            });
    }
}

} // namespace

std::vector<SafetyFinding> CheckModelRuns(const TVantorConfig &config, const json::Json &root,
                                          const ModelLibrary &library, const SafetyRunOptions &options)
{
    FindingSink sink;
    const std::optional<json::Json> document = root;
    const ModelBridge bridge(library);
    // One open first: a document the model refuses cannot be run at all.
    const auto opened = bridge.RunAutomatic(document, options.automaticStart, 0, {}, {});
    // When the probe returns no status, the model part yields no findings at all.
    if (!opened)
        return {};
    // A refusal gives a single finding with the default Error severity, and no runs are made.
    if (*opened != VANTOR_MODEL_OK) {
        SafetyFinding finding;
        finding.code = safety_code::kModelRefused;
        finding.message =
            "Модель контроллера не приняла конфигурацию: " + ModelLibrary::StatusText(*opened).toStdString() +
            " (код " + std::to_string(*opened) + "); работа контроллера не проверена.";
        sink.Add(std::move(finding));
        return sink.Take();
    }
    // Preview findings precede the automatic run's, and CheckSafety's stable sort keeps that order
    // within each severity.
    PreviewCycles(config, document, bridge, options, sink);
    RunDay(config, document, bridge, options, sink);
    return sink.Take();
}

} // namespace vantor
