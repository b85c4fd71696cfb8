// What recording costs a drop: the pick-up and the drop lines, each appended and flushed to the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/ReplayRecorder.h"

namespace {

void BM_RecordingOneDrop(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tavrin-replay-bench-" + std::to_string(::getpid()));
    uint64_t frame = 0;
    {
        Tavrin::ReplayRecorder recorder(dir.string(), [&frame] { return frame; });
        recorder.GameStarting(false, false);
        int cell = 0;
        for (auto _ : state) {
            frame += 20;
            recorder.ShapePicked(cell % 3);
            frame += 40;
            recorder.ShapeDropped(cell % 3, cell % 8, (cell / 8) % 8);
            ++cell;
        }
        recorder.GameEnded(cell);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordingOneDrop);

}  // namespace

BENCHMARK_MAIN();
