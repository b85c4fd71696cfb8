// Cost of one frame of data binding: 1,000 labels bound to 100 entries (ten labels each), with every
// entry changing every frame, so that each frame re-applies all 1,000 bindings once. The figure per
// iteration is one whole world frame (component updates included).

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "orvane/mvvm/ViewModel.h"

namespace {

constexpr int kLabels = 1000;
constexpr int kEntries = 100;
constexpr double kFrame = 1.0 / 60.0;

struct BoundScreen {
    engine::World world;
    VelloMVVM::ViewModel* model = nullptr;
    std::vector<VelloMVVM::ViewData*> entries;

    /// `binding` is the expression of label i, given the entry name it reads.
    template <class F>
    explicit BoundScreen(F binding) {
        engine::Log::ClearSinks();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        VelloMVVM::ViewModel::Initialize(&world);
        auto tree = engine::Node::Make("Screen");
        for (int i = 0; i < kLabels; ++i) {
            const std::string entry = fmt::format("v{}", i % kEntries);
            const std::string name = fmt::format("Label{} @text={{{}}}", i, binding(entry));
            engine::Node* label = tree->CreateChild(name);
            label->AddComponent<engine::Text>();
        }
        model = tree->AddComponent<VelloMVVM::ViewModel>();
        world.SceneRoot().AddChild(tree);
        for (int k = 0; k < kEntries; ++k) {
            entries.push_back(&model->GetViewData(fmt::format("v{}", k)));
            entries.back()->SetValue(0);
        }
        world.Tick(kFrame);
    }
    ~BoundScreen() { VelloMVVM::ViewModel::Shutdown(); }
};

void Run(benchmark::State& state, BoundScreen& screen, bool change) {
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (change)
            for (int k = 0; k < kEntries; ++k) screen.entries[k]->SetValue(frame * kEntries + k);
        screen.world.Tick(kFrame);
    }
    state.counters["labels"] = kLabels;
    state.counters["changed entries per frame"] = change ? kEntries : 0;
}

// The label shows the entry itself.
void BM_BindingFramePlainNames(benchmark::State& state) {
    BoundScreen screen([](const std::string& entry) { return entry; });
    Run(state, screen, true);
}
BENCHMARK(BM_BindingFramePlainNames)->Unit(benchmark::kMicrosecond);

// The label shows a small expression over the entry (text joined with arithmetic and a condition).
void BM_BindingFrameExpressions(benchmark::State& state) {
    BoundScreen screen([](const std::string& entry) {
        return fmt::format("\"Score \" + ({0} * 2) + ({0} > 50 ? \"!\" : \"\")", entry);
    });
    Run(state, screen, true);
}
BENCHMARK(BM_BindingFrameExpressions)->Unit(benchmark::kMicrosecond);

// Nothing changes: what the bound screen costs per frame at rest.
void BM_BindingFrameIdle(benchmark::State& state) {
    BoundScreen screen([](const std::string& entry) { return entry; });
    Run(state, screen, false);
}
BENCHMARK(BM_BindingFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
