// The cycle timeline: the model run of a refresh and the paint of one screen.
//
// The configuration is the model benchmark's stepping one: one object with 32
// directions that all conflict, and cycle 1 of 120 s. 255 cycles of it are the
// longest regular preview (30,600 seconds).
#include "ModelConfigGenerator.h"

#include "models/CycleTimeline.h"
#include "models/ModelBridge.h"
#include "models/ModelLibrary.h"
#include "models/TimelinePainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace vantor;

namespace {

bench::ModelConfigShape SteppingShape()
{
    bench::ModelConfigShape shape;
    shape.directions = 32;
    shape.objects = 1;
    shape.directionsPerObject = 32;
    shape.phases = 8;
    shape.cycles = 2;
    shape.stepsPerCycle = 6;
    return shape;
}

const std::optional<json::Json> &Document()
{
    static const std::optional<json::Json> root = [] {
        auto vantor5 = json::Parse(bench::GenerateModelConfig(SteppingShape()));
        return std::optional<json::Json>(json::Json{{"vantor5", *vantor5}});
    }();
    return root;
}

ModelLibrary &Library()
{
    static ModelLibrary library(QStringLiteral(VANTOR_BIN_DIR "/libvantor_model.so"));
    static const bool loaded = library.Load();
    (void)loaded;
    return library;
}

TimelineRequest Request(int seconds)
{
    TimelineRequest request;
    request.soIndex = 0;
    request.cycleNumber = 1;
    request.seconds = seconds;
    request.directions = 32;
    request.triggers.assign(4, 0);
    return request;
}

// What a refresh runs after an edit: render the document, open, 30,600 × next with
// the steps kept, close.
void BM_TimelineRefresh255Cycles(benchmark::State &state)
{
    if (!Library().IsLoaded()) {
        state.SkipWithError("libvantor_model.so did not load");
        return;
    }
    const ModelBridge bridge(Library());
    std::size_t memory = 0;
    for (auto _ : state) {
        const TTimeLine timeline = StepTimeline(bridge, Document(), Request(255 * 120));
        if (timeline.steps.Count() != 255 * 120) {
            state.SkipWithError("the model did not step every second");
            break;
        }
        memory = timeline.steps.MemoryBytes();
        benchmark::DoNotOptimize(timeline.steps.Count());
    }
    state.counters["steps"] = 255 * 120;
    state.counters["step_bytes"] = static_cast<double>(memory);
}

// An absurd request (255 cycles of 65,535 s) is bounded to one day of seconds.
void BM_TimelineRefreshBounded(benchmark::State &state)
{
    if (!Library().IsLoaded()) {
        state.SkipWithError("libvantor_model.so did not load");
        return;
    }
    const ModelBridge bridge(Library());
    for (auto _ : state) {
        const TTimeLine timeline = StepTimeline(bridge, Document(), Request(255 * 65535));
        benchmark::DoNotOptimize(timeline.steps.Count());
    }
    state.counters["steps"] = kTimelineMaxSeconds;
}

// One screen (1,600 px wide) of the 255-cycle timeline, in its middle, into an image
// like the one a widget paints into.
void BM_TimelinePaintScreen(benchmark::State &state)
{
    static const TTimeLine timeline = StepTimeline(ModelBridge(Library()), Document(), Request(255 * 120));
    TimelinePicture picture;
    picture.steps = &timeline.steps;
    picture.seconds = timeline.seconds;
    for (int j = 1; j <= 32; ++j)
        picture.labels << QStringLiteral("%1Т").arg(j);
    const QSize size = TimelinePictureSize(picture);
    QImage screen(1600, size.height(), QImage::Format_ARGB32_Premultiplied);
    const int left = size.width() / 2;
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.translate(-left, 0);
        PaintTimeline(painter, picture, QRect(left, 0, screen.width(), screen.height()));
        benchmark::DoNotOptimize(screen.bits());
    }
}

} // namespace

BENCHMARK(BM_TimelineRefresh255Cycles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineRefreshBounded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelinePaintScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts for the painter
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
