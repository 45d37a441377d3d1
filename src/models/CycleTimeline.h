#pragma once
// The cycle timeline: what the controller shows, second by second, while one traffic-
// light object runs one cycle, computed with the model library through ModelBridge.
//
// The steps are kept compact (one phase byte and one state byte per direction per
// second) and the picture is painted from them for the visible part only
// (TimelinePainter.h), so scrolling never recomputes and a long preview never needs
// a picture of its full length in memory. A preview is bounded by
// kTimelineMaxSeconds: 255 cycles of 65 535 s would be 16.7 million model steps, so
// longer requests preview their first day and say so (TTimeLine::Truncated).

#include "models/ModelBridge.h"
#include "json/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantor {

class TCycle;
class TSOObject;
class TTrigger;
class TVantorConfig;

// The longest stretch previewed: one day of controller time.
inline constexpr int kTimelineMaxSeconds = 86'400;

// The kept seconds of a preview: only seconds whose `next` returned 0 are stored,
// so step k is not always second k.
class TTimeLineSteps {
public:
    // Empties the list; every later step holds `directions` states.
    void Reset(int directions, std::size_t expectedSteps = 0);
    // Missing states read 0; states beyond the direction count are dropped.
    void Append(int second, std::uint8_t phase, std::span<const std::uint8_t> states);

    int Count() const { return static_cast<int>(phases_.size()); }
    int Directions() const { return directions_; }
    int Second(int step) const { return seconds_[static_cast<std::size_t>(step)]; }
    std::uint8_t Phase(int step) const { return phases_[static_cast<std::size_t>(step)]; }
    // The state of a direction in a step; 0 for a step or direction outside the list.
    std::uint8_t State(int step, int direction) const;
    std::span<const std::uint8_t> States(int step) const;
    // What the steps occupy in memory.
    std::size_t MemoryBytes() const;

private:
    int directions_ = 0;
    std::vector<std::int32_t> seconds_;
    std::vector<std::uint8_t> phases_;
    std::vector<std::uint8_t> states_; // directions_ bytes per step
};

// A computed timeline and the stretch it covers.
struct TTimeLine {
    TTimeLineSteps steps;
    int requestedSeconds = 0; // cycles × cycle length
    int seconds = 0;          // the seconds previewed and drawn on the time axis
    // The status of `open`; nothing when there was no configuration to open.
    std::optional<std::int32_t> openStatus;

    bool Truncated() const { return seconds < requestedSeconds; }
};

struct TimelineRequest {
    int soIndex = 0;                    // the object's 0-based position in the configuration
    int cycleNumber = 0;                // the cycle's number, as `next` takes it
    int seconds = 0;                    // cycles × cycle length (bounded when stepped)
    int directions = 0;                 // the object's directions (states per step)
    std::vector<std::uint8_t> triggers; // per trigger of the configuration: 1 taken as active
};

// Opens the model on root["vantor5"], calls `next` once per second of the request
// (at most kTimelineMaxSeconds) with the same trigger inputs every second, keeps the
// seconds that succeeded, and closes the model.
TTimeLine StepTimeline(const ModelBridge &bridge, const std::optional<json::Json> &root,
                       const TimelineRequest &request);
// The same with inputs that change from second to second (request.triggers unused).
TTimeLine StepTimeline(const ModelBridge &bridge, const std::optional<json::Json> &root,
                       const TimelineRequest &request, const ModelBridge::TriggerInputs &inputs);

// cycles × the cycle's length (the sum of its durations, kept in 16 bits).
int TimelineSeconds(int cycles, const TCycle &cycle);

// The distinct triggers the cycle's steps use, in step order.
std::vector<TTrigger *> CycleTriggers(const TCycle &cycle);

// The object's directions in its order: their names (or default names) and their
// 1-based numbers in the configuration.
std::vector<std::string> ObjectDirectionLabels(const TSOObject &object);
std::vector<int> ObjectDirectionNumbers(const TVantorConfig &config, const TSOObject &object);

// The steps as CSV: "second,phase,dir<number>..." and one line per kept second with
// the numeric state of each direction (the layout of `vantor5-tool simulate --csv`).
std::string TimelineCsv(const TTimeLineSteps &steps, const std::vector<int> &directionNumbers);

} // namespace vantor
