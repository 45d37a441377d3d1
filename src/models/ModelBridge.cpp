/*
 * Adapts a "vantor5" configuration object to the model library's buffer interface. ModelShape::Of
 * counts the lists the library reads, and AutomaticBuffers turns that shape into zeroed buffers
 * plus the pointer array for the groups. OpenModel brackets each run so that Close follows Open.
 * RunAutomaticStep, RunAutomatic and PreviewObject share one path: find vantor5, read its shape,
 * open the model, then call nextAll or next. ControllerTime turns a local date and time into the
 * controller's second count.
 */
#include "models/ModelBridge.h"

#include "controller/SigGroupTemplates.h"
#include "controller/TrendTypes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace vantor {
namespace {

const json::Json *Member(const json::Json &object, const char *name)
{
    // A lookup on a non-object yields nullptr, so callers can chain Member without checking types
    // first.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

int ArraySize(const json::Json *value)
{
    // A missing member and a non-array both count as an empty list.
    return value != nullptr && value->is_array() ? static_cast<int>(value->size()) : 0;
}

// The "vantor5" object of a window's document, or nullptr.
const json::Json *VantorObject(const std::optional<json::Json> &root)
{
    if (!root)
        return nullptr;
    const json::Json *vantor5 = Member(*root, "vantor5");
    // A "vantor5" member that is present but not an object counts as missing.
    return vantor5 != nullptr && vantor5->is_object() ? vantor5 : nullptr;
}

// The bytes a group's output buffer needs: its first head has the lamps of its kind,
// and the library writes one byte per output of the group's type.
int GroupOutputBytes(const json::Json &group, const json::Json *types)
{
    if (ArraySize(Member(group, "semaphores")) == 0)
        return 0;
    const json::Json *ti = Member(group, "ti");
    // Without a usable type reference, the buffer falls back to kLampPositionCount bytes.
    if (ti == nullptr || !ti->is_number_integer() || types == nullptr || !types->is_array())
        return kLampPositionCount;
    // ti is a 1-based position in sig_group_types. A value of 0, a negative one or one past the
    // end falls back as well.
    const long long position = ti->get<long long>();
    if (position < 1 || position > static_cast<long long>(types->size()))
        return kLampPositionCount;
    const json::Json &type = (*types)[static_cast<std::size_t>(position - 1)];
    const json::Json *code = Member(type, "type");
    const GroupKind kind =
        KindForTemplateType(code != nullptr && code->is_number_integer() ? code->get<long long>() : 0);
    // For example, a kind whose lamp set has three bits and a type listing four "out" entries give
    // 4 bytes; with two entries the result is 3.
    const int lamps = std::popcount(static_cast<unsigned>(LampSetOf(KindInfo(kind).trendTypes)));
    return std::max(lamps, ArraySize(Member(type, "out")));
}

// Opens the model on construction and closes it on destruction, whatever happens in
// between: `close` follows every `open`.
class OpenModel {
public:
    OpenModel(const ModelLibrary &library, const json::Json &vantor5) : library_(library)
    {
        const std::string text = json::RenderCompact(vantor5);
        // The library reads the compact rendering of the vantor5 object alone, not the whole
        // document.
        status_ = library_.Open(text);
    }
    // Close runs even when Open failed, and also while unwinding when a caller's callback throws.
    ~OpenModel() { library_.Close(); }
    OpenModel(const OpenModel &) = delete;
    OpenModel &operator=(const OpenModel &) = delete;

    std::int32_t Status() const { return status_; }

private:
    const ModelLibrary &library_;
    std::int32_t status_;
};

} // namespace

std::uint32_t ControllerTime(const QDateTime &local)
{
    // Wall-clock difference, as the controller counts: the second of the day is
    // time mod 86400 in local time, whatever daylight saving did in between.
    const QDateTime epoch(QDate(2003, 1, 1), QTime(0, 0), Qt::UTC);
    // Both sides are read as UTC with the same wall-clock fields, so a daylight-saving change
    // between the epoch and now does not shift the count.
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    const double seconds = static_cast<double>(epoch.msecsTo(wall)) / 1000.0;
    // For example, 2003-01-01 01:00:00 local time gives 3600. The epoch itself and earlier times
    // give 0, and values above the 32-bit range are clamped to its maximum.
    if (!(seconds > 0))
        return 0;
    return static_cast<std::uint32_t>(std::min(std::round(seconds), 4294967295.0));
}

ModelShape ModelShape::Of(const json::Json &vantor5)
{
    ModelShape shape;
    shape.triggers = ArraySize(Member(vantor5, "triggers"));
    const json::Json *dirs = Member(vantor5, "dirs");
    // Directions are counted from "dirs"."at", and a missing "dirs" gives 0.
    shape.directions = dirs != nullptr ? ArraySize(Member(*dirs, "at")) : 0;
    if (const json::Json *sos = Member(vantor5, "sos"); sos != nullptr && sos->is_array()) {
        shape.objects = static_cast<int>(sos->size());
        for (const json::Json &object : *sos)
            shape.objectDirections.push_back(ArraySize(Member(object, "dirs")));
    }
    const json::Json *types = Member(vantor5, "sig_group_types");
    if (const json::Json *groups = Member(vantor5, "sig_groups"); groups != nullptr && groups->is_array())
        for (const json::Json &group : *groups)
            shape.groupOutputs.push_back(GroupOutputBytes(group, types));
    return shape;
}

namespace {

// Sizes an AutomaticStep's buffers for a configuration and keeps the pointer array of
// the group buffers that `nextAll` takes.
class AutomaticBuffers {
public:
    explicit AutomaticBuffers(const ModelShape &shape)
    {
        const auto objects = static_cast<std::size_t>(shape.objects);
        // Every buffer starts zeroed. Triggers stay 0 unless a caller sets them, which is how
        // RunAutomaticStep runs with every trigger inactive.
        step.triggers.assign(static_cast<std::size_t>(shape.triggers), 0);
        for (auto *buffer : {&step.phase, &step.cycle, &step.dayPlan, &step.weekPlan, &step.yearPlan})
            buffer->assign(objects, 0);
        step.directionStates.assign(static_cast<std::size_t>(shape.directions), 0);
        for (const int bytes : shape.groupOutputs)
            step.groupOutputs.emplace_back(static_cast<std::size_t>(bytes), 0);
        // The pointer array is built only after all group buffers exist. None of them is resized
        // later, so the pointers stay valid for every Step.
        for (auto &buffer : step.groupOutputs)
            groupPointers_.push_back(buffer.empty() ? nullptr : buffer.data());
    }

    std::int32_t Step(const ModelLibrary &library, std::uint32_t time)
    {
        // The library never dereferences a null buffer, and an empty list gets null.
        auto data = [](std::vector<std::uint8_t> &buffer) {
            return buffer.empty() ? nullptr : buffer.data();
        };
        step.status =
            library.NextAll(time, data(step.triggers), data(step.phase), data(step.cycle), data(step.dayPlan),
                            data(step.weekPlan), data(step.yearPlan), data(step.directionStates),
                            groupPointers_.empty() ? nullptr : groupPointers_.data());
        return step.status;
    }

    AutomaticStep step;

private:
    std::vector<std::uint8_t *> groupPointers_;
};

} // namespace

std::optional<AutomaticStep> ModelBridge::RunAutomaticStep(const std::optional<json::Json> &root,
                                                           std::uint32_t time) const
{
    const json::Json *vantor5 = VantorObject(root);
    if (vantor5 == nullptr)
        return std::nullopt;
    const ModelShape shape = ModelShape::Of(*vantor5);
    const OpenModel model(library_, *vantor5);
    // A failed open still yields an AutomaticStep, with empty buffers and the open status, so that
    // a bad model can be told apart from no configuration.
    if (model.Status() != VANTOR_MODEL_OK) {
        AutomaticStep step;
        step.status = model.Status();
        return step;
    }
    AutomaticBuffers buffers(shape);
    buffers.Step(library_, time);
    return std::move(buffers.step);
}

std::optional<std::int32_t> ModelBridge::RunAutomatic(const std::optional<json::Json> &root,
                                                      std::uint32_t firstTime, int seconds,
                                                      const TriggerInputs &triggerInputs,
                                                      const AutomaticStepHandler &onStep) const
{
    const json::Json *vantor5 = VantorObject(root);
    if (vantor5 == nullptr)
        return std::nullopt;
    const ModelShape shape = ModelShape::Of(*vantor5);
    const OpenModel model(library_, *vantor5);
    if (model.Status() != VANTOR_MODEL_OK)
        return model.Status();
    AutomaticBuffers buffers(shape);
    for (int second = 0; second < seconds; ++second) {
        // Triggers are zeroed every second, so an input set in one second never carries into the
        // next.
        std::fill(buffers.step.triggers.begin(), buffers.step.triggers.end(), 0);
        if (triggerInputs)
            triggerInputs(second, buffers.step.triggers);
        // A failed step is skipped without stopping the run, so onStep can see gaps in the
        // seconds.
        if (buffers.Step(library_, firstTime + static_cast<std::uint32_t>(second)) == VANTOR_MODEL_OK &&
            onStep)
            onStep(second, buffers.step);
    }
    // This returns the open status, which is OK at this point; the status of each step is not
    // returned.
    return model.Status();
}

PreviewResult ModelBridge::PreviewObject(const std::optional<json::Json> &root, int soIndex, int request,
                                         int seconds, const TriggerInputs &triggerInputs) const
{
    PreviewResult result;
    const json::Json *vantor5 = VantorObject(root);
    if (vantor5 == nullptr)
        return result;
    const ModelShape shape = ModelShape::Of(*vantor5);
    const OpenModel model(library_, *vantor5);
    result.openStatus = model.Status();
    if (model.Status() != VANTOR_MODEL_OK)
        return result;
    // An soIndex outside the object list gives zero directions, so next gets a null states buffer.
    const std::size_t directions = soIndex >= 0 && soIndex < shape.objects
                                       ? static_cast<std::size_t>(shape.objectDirections[soIndex])
                                       : 0;
    std::vector<std::uint8_t> triggers(static_cast<std::size_t>(shape.triggers), 0);
    std::vector<std::uint8_t> states(directions, 0);
    for (int second = 0; second < seconds; ++second) {
        std::fill(triggers.begin(), triggers.end(), 0);
        if (triggerInputs)
            triggerInputs(second, triggers);
        // States and phase are reset each second, so a value from an earlier call cannot show up
        // in a later second.
        std::fill(states.begin(), states.end(), 0);
        std::uint8_t phase = 0;
        // request is passed through unchanged. Each kept step copies states, so later seconds do
        // not overwrite it.
        if (library_.Next(soIndex, request, triggers.empty() ? nullptr : triggers.data(), &phase,
                          states.empty() ? nullptr : states.data()) == VANTOR_MODEL_OK)
            result.steps.push_back(PreviewStep{second, phase, states});
    }
    return result;
}

} // namespace vantor
