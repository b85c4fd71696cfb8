// One frame of a busy scene: 2,000 nodes three levels deep, each with a component that updates every
// frame, 1,000 running tweens and 1,000 timers waiting far in the future. The arguments switch the
// tweens and the timers off, to tell their share of the frame from that of the tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace {

class Spinner : public engine::Component {
  public:
    void Update(float deltaTime) override { angle += deltaTime; }
    float angle = 0.0f;
};

constexpr int kPanels = 20;
constexpr int kRowsPerPanel = 9;
constexpr int kCellsPerRow = 10;  // 20 + 180 + 1,800 nodes
constexpr double kFrame = 1.0 / 60.0;
constexpr float kLongTween = 1.0e6f;

// Short tweens that start again from their completion, as the game's pulsing hints do.
void Pulse(engine::TweenRunner& tweens, engine::Node& node, bool grow) {
    tweens.Scale(node, grow ? 1.2f : 1.0f, 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([&tweens, &node, grow] { Pulse(tweens, node, !grow); });
}

void StartTween(engine::TweenRunner& tweens, engine::Node& cell, int i) {
    auto* image = cell.GetComponent<engine::Image>();
    switch (i % 8) {
        case 0:
            tweens.MoveAnchored(cell, {500, -500}, kLongTween).SetEase(engine::Ease::OutCirc);
            break;
        case 1:
            tweens.Move(cell, {100, 200}, kLongTween).SetEase(engine::Ease::OutQuart);
            break;
        case 2:
            tweens.Scale(cell, 2.0f, kLongTween).SetEase(engine::Ease::OutBack);
            break;
        case 3:
            tweens.Rotate(cell, -90.0f, kLongTween);
            break;
        case 4:
            tweens.Fade(*image, 0.0f, kLongTween).SetEase(engine::Ease::InQuart);
            break;
        case 5:
            tweens.Fill(*image, 0.0f, kLongTween).SetEase(engine::Ease::Linear);
            break;
        case 6:
            tweens.Size(cell, {200, 80}, kLongTween).SetEase(engine::Ease::OutElastic);
            break;
        default:
            Pulse(tweens, cell, true);
            break;
    }
}

void BM_FrameLoop(benchmark::State& state) {
    const bool withTweens = state.range(0) != 0;
    const bool withTimers = state.range(1) != 0;
    engine::Log::ClearSinks();
    auto world = std::make_unique<engine::World>();

    std::vector<engine::Node*> cells;
    for (int p = 0; p < kPanels; ++p) {
        engine::Node* panel = world->SceneRoot().CreateChild("Panel");
        panel->AddComponent<Spinner>();
        panel->SetAnchoredPosition({p * 10.0f, 0});
        for (int r = 0; r < kRowsPerPanel; ++r) {
            engine::Node* row = panel->CreateChild("Row");
            row->AddComponent<Spinner>();
            row->SetAnchoredPosition({0, r * 100.0f});
            for (int c = 0; c < kCellsPerRow; ++c) {
                engine::Node* cell = row->CreateChild("Cell");
                cell->AddComponent<Spinner>();
                cell->AddComponent<engine::Image>();
                cell->SetAnchoredPosition({c * 100.0f, 0});
                cell->SetSizeDelta({96, 96});
                cells.push_back(cell);
            }
        }
    }
    int fired = 0;
    for (int i = 0; i < 1000; ++i) {
        engine::Node& cell = *cells[static_cast<size_t>(i) * cells.size() / 1000];
        if (withTweens) StartTween(world->Tweens(), cell, i);
        if (withTimers) world->Timers().After(cell, 1.0e9 + i, [&fired] { ++fired; });
    }
    // Starts, first captures and the first sweep are not what is measured.
    for (int i = 0; i < 3; ++i) world->Tick(kFrame);

    for (auto _ : state) {
        world->Tick(kFrame);
    }
    state.counters["tweens"] = static_cast<double>(world->Tweens().ActiveCount());
    state.counters["timers"] = static_cast<double>(world->Timers().PendingCount());
    benchmark::DoNotOptimize(fired);
}

}  // namespace

BENCHMARK(BM_FrameLoop)
    ->ArgNames({"tweens", "timers"})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
