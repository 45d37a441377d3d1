// The safety check of a Vantor-5 configuration with every model run it makes (each
// cycle previewed for 5 periods with triggers off and on, and a whole day of the
// controller in automatic operation, twice): the example intersection, and a large
// configuration of 32 directions in 8 objects with 16 cycles each.
#include "ExampleConfigs.h"

#include "controller/VantorConfig.h"
#include "models/ModelLibrary.h"
#include "models/VantorModels.h"
#include "safety/SafetyCheck.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

const ModelLibrary &Library()
{
    static ModelLibrary library(QStringLiteral(VANTOR_MODEL_PATH));
    static const bool loaded = library.Load();
    (void)loaded;
    return library;
}

// 8 objects of 4 transport directions: in each object directions 1 and 3 go together
// against 2 and 4 (hard conflicts, clearance 3 s); 16 cycles per object of two or
// four steps with their own durations, the object entered through its first cycle.
void BuildLargeCheckConfig(TVantorConfig &config)
{
    constexpr int kObjects = 8, kDirectionsPerObject = 4, kCycles = 16;
    config.Clear();
    config.Conflicts.Resize(0);
    config.Conflicts.DefaultRelation = TConflictMatrix::kNoConflict;
    for (int i = 0; i < kObjects * kDirectionsPerObject; ++i) {
        TTrend *direction = config.AddGroup(GroupKind::Transport)->Directions[0];
        direction->Name = "Поток " + std::to_string(i + 1);
        direction->SetSlot(kSlotGreenFlashing, 3);
        direction->SetSlot(kSlotYellow, 3);
        direction->SetSlot(kSlotRedYellow, 2);
    }
    for (int o = 0; o < kObjects; ++o) {
        TSOObject *object = config.NewObject();
        const int first = o * kDirectionsPerObject;
        for (int k = 0; k < kDirectionsPerObject; ++k)
            object->AddDirection(config.Direction(first + k));
        for (int a = 0; a < kDirectionsPerObject; ++a)
            for (int b = 0; b < kDirectionsPerObject; ++b)
                if (a % 2 != b % 2) {
                    config.Conflicts.SetRelation(first + a, first + b, TConflictMatrix::kConflict);
                    config.Conflicts.SetTime(first + a, first + b, 3);
                }
        TPhaseSO *phases[2];
        for (int p = 0; p < 2; ++p) {
            phases[p] = object->NewPhase();
            phases[p]->Tmin = 10;
            for (int k = p; k < kDirectionsPerObject; k += 2)
                phases[p]->Entries[k]->State = 2;
        }
        for (int c = 0; c < kCycles; ++c) {
            TCycle *cycle = object->NewCycle();
            const int steps = c % 2 == 0 ? 2 : 4;
            for (int s = 0; s < steps; ++s) {
                TCycleItem *step = cycle->AddStep();
                step->Phase = phases[s % 2];
                step->Duration = static_cast<std::uint16_t>(15 + (c * 7 + s * 5) % 30);
            }
        }
        object->SetEntry(kRefCycle, object->Cycles[0]);
    }
}

void RunCheck(benchmark::State &state, TVantorConfig &config)
{
    if (!Library().IsLoaded()) {
        state.SkipWithError(Library().ErrorString().toStdString().c_str());
        return;
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto result = CheckSafety(config, &Library());
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckExampleIntersection(benchmark::State &state)
{
    static TVantorConfig config;
    static const bool built = [] {
        LoadModelPlugins(QFileInfo(QStringLiteral(VANTOR_MODEL_PATH)).absolutePath(), {});
        BuildCrossroad(config);
        return true;
    }();
    (void)built;
    RunCheck(state, config);
}

void BM_CheckLargeConfiguration(benchmark::State &state)
{
    static TVantorConfig config;
    static const bool built = [] {
        BuildLargeCheckConfig(config);
        return true;
    }();
    (void)built;
    RunCheck(state, config);
}

} // namespace

BENCHMARK(BM_CheckExampleIntersection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckLargeConfiguration)->Unit(benchmark::kMillisecond)->Iterations(1);
