/*
 * Holds the steps of one object's preview in flat arrays and fills them by stepping the model
 * through the bridge's StepObject. StepTimeline bounds the requested stretch by
 * kTimelineMaxSeconds, sizes the steps and appends each reported second. The helpers derive a
 * request's length, triggers and direction labels from the configuration, and TimelineCsv writes
 * the kept steps as text.
 */
#include "models/CycleTimeline.h"

#include "controller/VantorConfig.h"
#include "models/ModelBridge.h"

#include <algorithm>

namespace vantor {

void TTimeLineSteps::Reset(int directions, std::size_t expectedSteps)
{
    // A negative count becomes 0, and then every step holds no states.
    directions_ = std::max(directions, 0);
    seconds_.clear();
    phases_.clear();
    states_.clear();
    seconds_.reserve(expectedSteps);
    phases_.reserve(expectedSteps);
    // All states sit in one flat array with directions_ bytes per step, so step k starts at k *
    // directions_.
    states_.reserve(expectedSteps * static_cast<std::size_t>(directions_));
}

void TTimeLineSteps::Append(int second, std::uint8_t phase, std::span<const std::uint8_t> states)
{
    seconds_.push_back(second);
    phases_.push_back(phase);
    // With 3 directions, states {2,1} are stored as {2,1,0} and {2,1,4,5} as {2,1,4}, which keeps
    // the row width fixed.
    const std::size_t taken = std::min(states.size(), static_cast<std::size_t>(directions_));
    states_.insert(states_.end(), states.begin(), states.begin() + static_cast<std::ptrdiff_t>(taken));
    states_.insert(states_.end(), static_cast<std::size_t>(directions_) - taken, std::uint8_t{0});
}

std::uint8_t TTimeLineSteps::State(int step, int direction) const
{
    if (step < 0 || step >= Count() || direction < 0 || direction >= directions_)
        return 0;
    return states_[static_cast<std::size_t>(step) * static_cast<std::size_t>(directions_) +
                   static_cast<std::size_t>(direction)];
}

std::span<const std::uint8_t> TTimeLineSteps::States(int step) const
{
    const auto width = static_cast<std::size_t>(directions_);
    // step must lie in 0..Count()-1 here; unlike State, this has no range check.
    return std::span<const std::uint8_t>(states_).subspan(static_cast<std::size_t>(step) * width, width);
}

std::size_t TTimeLineSteps::MemoryBytes() const
{
    // Capacity is counted rather than size, so reserved but unused room is included. Phases and
    // states take one byte each.
    return seconds_.capacity() * sizeof(std::int32_t) + phases_.capacity() + states_.capacity();
}

TTimeLine StepTimeline(const ModelBridge &bridge, const std::optional<json::Json> &root,
                       const TimelineRequest &request, const ModelBridge::TriggerInputs &inputs)
{
    TTimeLine timeline;
    // For example, 3 cycles of 40 000 s request 120 000 s: 86 400 s are stepped and Truncated()
    // reports the cut. A negative request gives 0.
    timeline.requestedSeconds = std::max(request.seconds, 0);
    timeline.seconds = std::min(timeline.requestedSeconds, kTimelineMaxSeconds);
    timeline.steps.Reset(request.directions, static_cast<std::size_t>(timeline.seconds));
    timeline.openStatus =
        bridge.StepObject(root, request.soIndex, request.cycleNumber, timeline.seconds, inputs,
                          [&timeline](int second, std::uint8_t phase, std::span<const std::uint8_t> states) {
                              // Steps reach the timeline only through this callback, in the order
                              // StepObject reports them.
                              timeline.steps.Append(second, phase, states);
                          });
    return timeline;
}

TTimeLine StepTimeline(const ModelBridge &bridge, const std::optional<json::Json> &root,
                       const TimelineRequest &request)
{
    const auto &triggers = request.triggers;
    // The same trigger bytes are used every second. A longer list is cut to the input buffer, and
    // a shorter one fills only the first inputs.
    return StepTimeline(bridge, root, request, [&triggers](int, std::span<std::uint8_t> inputs) {
        std::copy_n(triggers.begin(), std::min(triggers.size(), inputs.size()), inputs.begin());
    });
}

int TimelineSeconds(int cycles, const TCycle &cycle)
{
    // A negative cycle count gives 0. For example, 3 cycles with a period of 90 give 270.
    return std::max(cycles, 0) * static_cast<int>(cycle.Period());
}

std::vector<TTrigger *> CycleTriggers(const TCycle &cycle)
{
    std::vector<TTrigger *> triggers;
    // Steps without a trigger are skipped. A trigger used by several steps is listed once, at its
    // first use.
    for (const TCycleItem *step : cycle.Steps)
        if (step->Trigger != nullptr &&
            std::find(triggers.begin(), triggers.end(), step->Trigger) == triggers.end())
            triggers.push_back(step->Trigger);
    return triggers;
}

std::vector<std::string> ObjectDirectionLabels(const TSOObject &object)
{
    std::vector<std::string> labels;
    for (const TTrend *direction : object.Directions)
        labels.push_back(direction->NameOrDefault());
    return labels;
}

std::vector<int> ObjectDirectionNumbers(const TVantorConfig &config, const TSOObject &object)
{
    std::vector<int> numbers;
    for (const TTrend *direction : object.Directions)
        numbers.push_back(config.DirectionIndex(direction) + 1);
    return numbers;
}

std::string TimelineCsv(const TTimeLineSteps &steps, const std::vector<int> &directionNumbers)
{
    // For example, numbers {3,5} give the header "second,phase,dir3,dir5" and rows such as
    // "12,2,1,0".
    std::string text = "second,phase";
    for (const int number : directionNumbers)
        text += ",dir" + std::to_string(number);
    text += '\n';
    for (int k = 0; k < steps.Count(); ++k) {
        text += std::to_string(steps.Second(k));
        text += ',';
        text += std::to_string(steps.Phase(k));
        // States are read by position j, so the numbers must follow the object's direction order.
        // A position past the stored directions reads 0.
        for (std::size_t j = 0; j < directionNumbers.size(); ++j) {
            text += ',';
            text += std::to_string(steps.State(k, static_cast<int>(j)));
        }
        text += '\n';
    }
    return text;
}

} // namespace vantor
