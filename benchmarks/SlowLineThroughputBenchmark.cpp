// Read and write throughput of a configuration image at the two line speeds the
// program meets: 10,417 baud (what every connection starts at) and 115,200, against
// the simulated device pacing the line on a pseudo-terminal. Reads and writes cost the
// same wire time per chunk under the poll rule: request, answer and the next poll in
// turn, pack + 47 bytes of 10 bit times. The figure is the share of that limit reached.
#include "programming/pr_collector.h"

#include "PtyDevice.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace vantor;
using namespace vantor::programming;

namespace {

constexpr std::uint32_t kPack = 1024;

template <typename Condition>
void RunUntil(Condition condition)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    tick.start(1);
    if (!condition())
        loop.exec();
}

void Transfer(benchmark::State &state, bool read)
{
    const auto baud = std::uint32_t(state.range(0));
    const auto size = std::uint32_t(state.range(1)); // bytes of image
    devsim::SimOptions options;
    options.packSize = kPack;
    devsim::PtyDevice device(options, baud);
    device.With([&](devsim::SimDevice &d) {
        d.StoreJson(std::string(size - 8, 'r'));
        return 0;
    });
    device.Start();

    TTaskCollector collector;
    collector.SetPortName(QString::fromStdString(device.SlavePath()));
    collector.SetPackSize(kPack);
    collector.Connect();
    // The clock starts once the device polls: the time to its first poll is no transfer.
    RunUntil([&] { return collector.State() == link::kStateConnected; });
    auto data = std::make_shared<const Bytes>(size, 0x42);
    double seconds = 0;
    for (auto _ : state) {
        bool done = false;
        auto callback = [&](TProgTask &, std::uint8_t s, QString &) {
            if (s == kTaskDone || s == kTaskFailed)
                done = true;
        };
        QElapsedTimer clock;
        clock.start();
        if (read)
            collector.AddTask(std::make_unique<TReadTask>(QStringLiteral("Чтение конфигурации"), kPack),
                              callback);
        else
            collector.AddTask(std::make_unique<TWriteTask>(7, QStringLiteral("Запись конфигурации"), 0, data,
                                                           0, size, kPack),
                              callback);
        RunUntil([&] { return done; });
        seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        if (collector.LastResult() != kTaskDone)
            state.SkipWithError("the transfer failed");
    }
    const double perChunk = double(kPack + 18 + 19 + 10) * 10 / baud;
    const double limit = kPack / perChunk;
    const double measured = size / seconds;
    state.counters["bytes_per_s"] = measured;
    state.counters["wire_limit_bytes_per_s"] = limit;
    state.counters["ratio_to_limit"] = measured / limit;
}

void BM_ReadConfiguration(benchmark::State &state)
{
    Transfer(state, true);
}

void BM_WriteConfigurationSlowLine(benchmark::State &state)
{
    Transfer(state, false);
}

} // namespace

// (baud, image bytes): a slow line moves about 1 KB/s, so it gets a smaller image.
BENCHMARK(BM_ReadConfiguration)
    ->Args({10417, 16 * 1024})
    ->Args({115200, 256 * 1024})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_WriteConfigurationSlowLine)
    ->Args({10417, 16 * 1024})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
