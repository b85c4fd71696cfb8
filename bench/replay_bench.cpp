// What recording costs a drop: the frame lengths of the frames between, then the pick-up and the drop
// lines, each appended and flushed to the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/ReplayRecorder.h"
#include "engine/World.h"

namespace {

void BM_RecordingOneDrop(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavrin-replay-bench-" + std::to_string(::getpid()));
    {
        engine::World world;
        Tavrin::ReplayRecorder recorder(dir.string(), world);
        recorder.GameStarting(false);
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                recorder.FrameStarting(1.0 / 60.0);
                world.Tick(1.0 / 60.0);
            }
        };
        int cell = 0;
        for (auto _ : state) {
            state.PauseTiming();
            frames(20);
            state.ResumeTiming();
            recorder.ShapePicked(cell % 3);
            state.PauseTiming();
            frames(40);
            state.ResumeTiming();
            recorder.ShapeDropped(cell % 3, cell % 8, (cell / 8) % 8);
            ++cell;
        }
        recorder.GameEnded(cell);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordingOneDrop);

/// What recording costs every frame: its length added to the run not yet written, beside an empty
/// world's frame (BM_EmptyFrame is the same without the recorder).
void BM_RecordingOneFrame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavrin-replay-bench-" + std::to_string(::getpid()));
    {
        engine::World world;
        Tavrin::ReplayRecorder recorder(dir.string(), world);
        recorder.GameStarting(false);
        int frame = 0;
        for (auto _ : state) {
            // A window's frames differ in length; every 600th frame has an action, which writes them out.
            const double seconds = (frame % 2) ? 0.0167 : 0.0166;
            recorder.FrameStarting(seconds);
            world.Tick(seconds);
            if (++frame % 600 == 0) recorder.ShapePicked(0);
        }
        recorder.GameEnded(0);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordingOneFrame);

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    int frame = 0;
    for (auto _ : state) world.Tick((frame++ % 2) ? 0.0167 : 0.0166);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
