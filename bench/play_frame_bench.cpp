// The busiest logic frames of the play screen: a drop that clears six lines at once (three rows and
// three columns), played frame by frame through real pointer events on the headless app, from the press
// on the slot to the end of the line points. The pick-up frame (the press hit-tests the whole screen,
// lifts the shape and makes its preview pieces) is the busiest. Each iteration is a fresh app on the same
// saved game (in a memory store: the disk's sync is not the frame's logic); the figure is the pick-up frame's
// time, and the counters give its median and 90th percentile and those of the busiest frame of the drop, also
// as shares of the floor, the 8.3 ms budget of a 120 Hz frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/App.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/core/GameModel.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tavrin::BlockGameManager;

constexpr double kFrameBudget120Hz = 1.0 / 120.0;
constexpr int kSquareShape = 10;  // the 3 × 3 square

// Rows 0-2 filled but for their first three cells, columns 0-2 filled but for their first three cells:
// the square dropped on the top-left corner completes all six.
std::string SixLineBoard() {
    std::string cells;
    auto add = [&](int row, int col) {
        cells += fmt::format("{}{{\"rowID\":{},\"columnID\":{},\"blockID\":3}}", cells.empty() ? "" : ",",
                             row, col);
    };
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if ((row < 3) != (col < 3)) add(row, col);
    return "{\"target\":[" + cells + "]}";
}

struct SixLineClear {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin-play-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Tavrin::App> app;

    SixLineClear() {
        Tavrin::AppOptions o;
        o.headless = true;
        o.inMemoryStore = true;
        o.skipHome = true;
        o.seed = 7;
        o.now = "2026-12-24 08:00:00";
        o.assetsDir = TAVRIN_BUILD_ASSETS;
        o.dataDir = folder.string();
        app = std::make_unique<Tavrin::App>(o);
        app->Start();
        engine::Log::ClearSinks();
        // A returning player's saved game, in place before the first frame reads it.
        engine::PreferenceStore& store = engine::Preferences::Get();
        store.SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        store.SetString("PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr", SixLineBoard());
        store.SetString(
            "PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr",
            fmt::format("{{\"target\":[{{\"index\":0,\"shapeID\":{},\"imageIndex\":0,\"rotateType\":0}},"
                        "{{\"index\":1,\"shapeID\":0,\"imageIndex\":1,\"rotateType\":0}},"
                        "{{\"index\":2,\"shapeID\":0,\"imageIndex\":2,\"rotateType\":0}}]}}",
                        kSquareShape));
        for (int i = 0; i < 600 && !Ready(); ++i) app->Step(o.frameTime);
    }
    ~SixLineClear() {
        app.reset();
        std::filesystem::remove_all(folder);
    }

    bool Ready() const {
        if (!BlockGameManager::IsInited() || Tavrin::GameGloble::gameState != Tavrin::GameState::Playing)
            return false;
        auto* shapes = BlockGameManager::Instance()->shapeManager.Get();
        auto* container = shapes ? shapes->GetContainer(0) : nullptr;
        return container && container->shapeInfo.Get();
    }

    /// Plays the drop; answers each frame's seconds, the pick-up frame first.
    std::vector<double> Play() {
        std::vector<double> frames;
        const double frameTime = app->Options().frameTime;
        engine::InputSystem& input = app->World().Input();
        const engine::Screen& screen = input.GetScreen();
        auto frame = [&] {
            const auto start = Clock::now();
            app->Step(frameTime);
            frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        };
        BlockGameManager* game = BlockGameManager::Instance();
        auto* container = game->shapeManager->GetContainer(0);
        Tavrin::ShapeInfo* shape = container->shapeInfo.Get();
        const engine::Vec2 press = container->GetNode()->WorldRect().Center();
        input.QueuePointerDown(1, screen.CanvasToScreen(press));
        frame();
        for (double t = 0; t < static_cast<double>(game->selectedTime) + 2 * frameTime; t += frameTime)
            frame();

        const engine::Vec2 target = game->boardManager->GetBlock(0, 0)->GetNode()->WorldPosition();
        const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
        const engine::Vec2 begin = screen.ScreenToCanvas(game->_shapeBeginPos);
        const engine::Vec2 shapeAt = target - anchorOffset - engine::Vec2{0.0f, game->DragYOffsetCanvas()};
        const engine::Vec2 finger = begin + (shapeAt - begin) / BlockGameManager::kDragFactor;
        for (int i = 1; i <= 10; ++i) {
            input.QueuePointerMove(
                1, screen.CanvasToScreen(engine::Vec2::Lerp(press, finger, float(i) / 10.0f)));
            frame();
        }
        for (int i = 0; i < 10; ++i) frame();
        input.QueuePointerMove(1, screen.CanvasToScreen(finger + engine::Vec2{0.5f, 0.0f}));
        frame();
        input.QueuePointerMove(1, screen.CanvasToScreen(finger));
        frame();
        input.QueuePointerUp(1, screen.CanvasToScreen(finger));
        frame();
        // The landing, the outward break of the six lines and the line points 1.25 s later.
        for (int i = 0; i < 150; ++i) frame();
        return frames;
    }
};

int Score() {
    return Tavrin::Game::Instance().Model->NowScore.Value();
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

void BM_SixLineClearPickUpFrame(benchmark::State& state) {
    std::vector<double> pickUps, busiest, busiestAt;
    int64_t scored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SixLineClear scene;
        if (!scene.Ready()) {
            state.SkipWithError("the saved game did not come back");
            break;
        }
        const int scoreBefore = Score();
        state.ResumeTiming();
        const std::vector<double> frames = scene.Play();
        state.SetIterationTime(frames.front());
        state.PauseTiming();
        pickUps.push_back(frames.front());
        const auto top = std::max_element(frames.begin(), frames.end());
        busiest.push_back(*top);
        busiestAt.push_back(static_cast<double>(top - frames.begin()));
        scored += Score() > scoreBefore ? 1 : 0;
        state.ResumeTiming();
    }
    if (pickUps.empty()) return;
    for (auto [name, values] : {std::pair{"pickup", &pickUps}, std::pair{"busiest", &busiest}}) {
        const double p50 = Percentile(*values, 0.5), p90 = Percentile(*values, 0.9);
        state.counters[fmt::format("{}_p50_ms", name)] = p50 * 1e3;
        state.counters[fmt::format("{}_p90_ms", name)] = p90 * 1e3;
        state.counters[fmt::format("{}_p90_of_120Hz", name)] = p90 / kFrameBudget120Hz;
    }
    // Which frame of the drop was the busiest (0: the pick-up), as a median.
    state.counters["busiest_frame"] = Percentile(busiestAt, 0.5);
    state.counters["scored_drops"] = static_cast<double>(scored);
}
BENCHMARK(BM_SixLineClearPickUpFrame)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
