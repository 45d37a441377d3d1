// The conflict matrix page of the Vantor-5 window with 255 directions (65,025 cells):
// switching to the page (the matrix is rebuilt from the configuration) and painting
// what the window shows, and scrolling through the matrix a screen at a time.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "controller/VantorConfig.h"
#include "controller_editor/ConflictsPage.h"
#include "controller_editor/UConfVantor.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDirections = 255;

std::unique_ptr<vantor::TfmConfVantor> WindowWithMatrix()
{
    auto window = std::make_unique<vantor::TfmConfVantor>();
    for (int i = 0; i < kDirections; ++i)
        window->Config().AddGroup(vantor::GroupKind::Transport);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_ShowConflictMatrixPage(benchmark::State &state)
{
    auto window = WindowWithMatrix();
    for (auto _ : state) {
        window->ShowPage(vantor::TfmConfVantor::kGeneralPage);
        window->ShowPage(vantor::TfmConfVantor::kConflictsPage);
        QImage picture = window->grab().toImage();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["cells"] = kDirections * kDirections;
}
BENCHMARK(BM_ShowConflictMatrixPage)->Unit(benchmark::kMillisecond);

void BM_ScrollConflictMatrix(benchmark::State &state)
{
    auto window = WindowWithMatrix();
    window->ShowPage(vantor::TfmConfVantor::kConflictsPage);
    auto *grid = window->findChild<QTableView *>(QStringLiteral("sgConflicts"));
    QScrollBar *down = grid->verticalScrollBar();
    QScrollBar *across = grid->horizontalScrollBar();
    for (auto _ : state) {
        // One screen down and one across, wrapping at the end; then paint the grid.
        down->setValue(down->value() >= down->maximum() ? 0 : down->value() + down->pageStep());
        across->setValue(across->value() >= across->maximum() ? 0 : across->value() + across->pageStep());
        QImage picture = grid->grab().toImage();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_ScrollConflictMatrix)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
