// Drawing cost of the window front end: one frame of a busy play screen (64 blocks, texts, a line clear
// with its particle bursts) with SDL's software renderer at 1080 × 1920, against the same renderer drawing
// nothing; the same two presented in a 540 × 960 window (needs a display: run it under xvfb-run); and the
// processor time the window loop takes over ten idle seconds.
#include <benchmark/benchmark.h>

#if TAVRIN_HAS_SDL
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlPlatform.h"
#include "sdl_demo/DemoScene.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

/// A software renderer drawing into a 1080 × 1920 surface, with a world sized to it.
struct Offscreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::SceneRenderer> scene = std::make_unique<sdl::SceneRenderer>(renderer);
    engine::World world;

    Offscreen() {
        // The same frame again and again: everything is drawn each time, none of it from a kept picture.
        scene->SetSettledLayer(false);
        world.Input().GetScreen().SetSize(kWidth, kHeight);
        scene->Sprites().Preload(sdl::ArtCache("").LoadOrDraw());
    }
    ~Offscreen() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_BusyFrame(benchmark::State& state) {
    Offscreen o;
    if (state.range(0) == 0) o.scene->SetBackdrop("");
    sdl::demo::Build(o.world.SceneRoot(), {.scanLight = false, .fullBoard = true});
    o.world.Tick(1.0 / 60);
    sdl::demo::ClearBottomRow(o.world);
    // A tenth of a second into the clear: the blocks shrink and fade, the bursts are in the air.
    for (int i = 0; i < 6; ++i) o.world.Tick(1.0 / 60);
    for (auto _ : state) {
        o.scene->Draw(o.world);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = double(o.scene->Stats().particles);
    state.counters["draw_calls"] = double(o.scene->Stats().drawCalls);
    state.counters["nodes"] = double(o.scene->Stats().nodes);
}
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Walking the tree and hashing the frame without drawing it: what an idle loop pays to find out that
// nothing changed.
void BM_BusyFrameBuildOnly(benchmark::State& state) {
    Offscreen o;
    sdl::demo::Build(o.world.SceneRoot(), {.scanLight = false, .fullBoard = true});
    o.world.Tick(1.0 / 60);
    sdl::demo::ClearBottomRow(o.world);
    for (int i = 0; i < 6; ++i) o.world.Tick(1.0 / 60);
    for (auto _ : state) {
        o.scene->Build(o.world);
        benchmark::DoNotOptimize(o.scene->Signature());
    }
}
BENCHMARK(BM_BusyFrameBuildOnly)->Unit(benchmark::kMicrosecond);

// The floor: the same renderer and surface, a frame that draws nothing but the clear.
void BM_EmptyFrame(benchmark::State& state) {
    Offscreen o;
    o.scene->SetBackdrop("");
    for (auto _ : state) {
        o.scene->Draw(o.world);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// The window as the player has it: SDL's software renderer drawing the 1080 × 1920 canvas into a hidden
// 540 × 960 window, each frame presented. Null (the benchmark skipped) without a display.
std::unique_ptr<sdl::SdlPlatform> SoftwareWindow(benchmark::State& state) {
    if (const std::string why = sdl::SdlPlatform::NoDisplayReason(); !why.empty()) {
        state.SkipWithError(("no display: " + why).c_str());
        return nullptr;
    }
    sdl::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.renderDriver = "software";
    std::string error;
    auto platform = sdl::SdlPlatform::Open(options, error);
    if (!platform)
        state.SkipWithError(error.c_str());
    else
        platform->FinishArt(true);  // no picture goes up while frames are timed
    return platform;
}

// The busy screen of BM_BusyFrame drawn and presented in the window frame after frame, as the player
// sees it: the world moves on a 60th of a second between frames (not timed), and the bottom row clears
// again each time its clear is over, so the blocks always shrink and fade and the bursts fly. Arg 1:
// what stands still comes from the kept picture of it (as in the game); arg 0: everything drawn anew.
void BM_BusyFramePresented(benchmark::State& state) {
    auto platform = SoftwareWindow(state);
    if (!platform) return;
    platform->Scene().SetSettledLayer(state.range(0) == 1);
    engine::World world;
    platform->Attach(world);
    sdl::demo::Build(world.SceneRoot(), {.scanLight = false, .fullBoard = true});
    world.Tick(1.0 / 60);
    constexpr int kClearFrames = 20;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame++ % kClearFrames == 0) sdl::demo::ClearBottomRow(world);
        world.Tick(1.0 / 60);
        state.ResumeTiming();
        platform->Present(world);
    }
    state.counters["draw_calls"] = double(platform->Scene().Stats().drawCalls);
    state.counters["settled"] = double(platform->Scene().Stats().settledCommands);
    state.counters["redraws_per_frame"] =
        double(platform->Scene().Stats().settledRedraws) / double(std::max<int64_t>(1, state.iterations()));
    state.SetLabel(platform->RenderDriver());
}
BENCHMARK(BM_BusyFramePresented)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Its floor: the same window presenting a frame with nothing in it but the clear.
void BM_EmptyFramePresented(benchmark::State& state) {
    auto platform = SoftwareWindow(state);
    if (!platform) return;
    engine::World world;
    platform->Attach(world);
    platform->Scene().SetBackdrop("");
    for (auto _ : state) platform->Present(world);
    state.SetLabel(platform->RenderDriver());
}
BENCHMARK(BM_EmptyFramePresented)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Ten seconds of the real window loop with nothing moving. Arg 0: no timer pending; arg 1: a repeating
// timer pending (as in the game), which the loop has to keep an eye on.
void BM_IdleTenSeconds(benchmark::State& state) {
    const std::string why = sdl::SdlPlatform::NoDisplayReason();
    if (!why.empty()) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    sdl::WindowOptions options;
    std::string error;
    auto platform = sdl::SdlPlatform::Open(options, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform->FinishArt(true);
    engine::World world;
    sdl::demo::Build(world.SceneRoot(), {.scanLight = false});
    // The game always has some repeating timer waiting; this one never comes due within the run.
    if (state.range(0) == 1) world.Timers().Every(world.SceneRoot(), 60.0, [] {});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        // The loop sleeps until due work: the end of the run is due work of its own.
        world.Timers().After(world.SceneRoot(), 10.0, [&] { world.RequestQuit(); });
        platform->Run(world, {});
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        state.counters["cpu_seconds"] = cpu;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
    }
    state.counters["frames"] = double(platform->Stats().frames);
    state.counters["frames_drawn"] = double(platform->Stats().framesDrawn);
    state.counters["idle_sleeps"] = double(platform->Stats().idleSleeps);
    state.SetLabel(platform->RenderDriver());
}
BENCHMARK(BM_IdleTenSeconds)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

#else
// Built without the window front end: nothing to measure.
static void BM_NoWindow(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("built without SDL (TAVRIN_BUILD_SDL=OFF)");
}
BENCHMARK(BM_NoWindow);
#endif

BENCHMARK_MAIN();
