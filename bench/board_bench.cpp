// The board's hot paths: the dead-board check (three shapes over every empty cell) and the placement
// search that lists every placement as board cells, on an empty and on a crowded board of 10 × 10 (and
// 8 × 8), and one whole clearing drop from the preview to the line points. Beside them, the same search
// on plain 64- and 128-bit bitboards gives the physical limit to aim at: the benchmark checks that all
// find the same placements. The dead-board check should stay within 3 times the bitboard search.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/levels/GameLevelSystem.h"

namespace {

using namespace Tavrin;

constexpr double kFrame = 1.0 / 60.0;
__extension__ typedef unsigned __int128 Bits128;
// The 3 × 3 square, a large corner and the T: the slower shapes of a real hand.
const std::vector<int> kHand{10, 17, 20};

struct Scene {
    std::unique_ptr<engine::World> world;
    BlockBoardManager* board = nullptr;
    BlockGameManager* game = nullptr;
    engine::Node* slot = nullptr;

    Scene() {
        engine::Log::ClearSinks();
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
        engine::Random::Seed(7);
        RegisterBoardComponents();
        ShapesConfig::InstallAsShapeCatalogue();
        world = std::make_unique<engine::World>();
        engine::Node* screen = world->SceneRoot().CreateChild("GameScreen");
        engine::Node* boardNode = screen->CreateChild("Board");
        boardNode->CreateChild("boardContent");
        board = boardNode->AddComponent<BlockBoardManager>();
        screen->CreateChild("Score")->AddComponent<BlockScoreManager>();
        slot = screen->CreateChild("Slot");
        game = screen->AddComponent<BlockGameManager>();
        game->scanLight_Enabled = false;
    }
    ~Scene() {
        world.reset();
        if (Game::Exists()) Game::Instance().Dispose();
    }
    // About half filled in a scatter that fits none of the hand, with a 3 × 4 hole at the bottom left
    // where each of them still fits in a few places.
    void Crowd() {
        const int side = board->boardSize;
        for (Block* b : board->allBlocks) {
            const bool hole = b->rowID >= side - 3 && b->columnID < 4;
            if (!hole && (b->rowID * 7 + b->columnID * 3) % 5 < 3)
                b->SetBlockId(1 + (b->rowID + b->columnID) % 9);
        }
    }
};

std::vector<ShapeFootprint> Hand() {
    std::vector<ShapeFootprint> hand;
    for (int id : kHand) hand.push_back(ShapesConfig::Instance().GetData(id)->Info()->Footprint());
    return hand;
}

// --- the real search ---

void BM_GetCanPlaceShapes(benchmark::State& state) {
    Scene scene;
    const bool wide = state.range(0) == 10;
    scene.board->CreateBoard(false, wide ? BoardSize::X10 : BoardSize::X8);
    if (state.range(1)) scene.Crowd();
    auto* levels = Game::Instance().GetSystem<GameLevelSystem>();
    const auto hand = Hand();
    size_t placements = 0;
    for (auto _ : state) {
        auto result = levels->GetCanPlaceShapes(hand);
        placements = 0;
        for (auto& [shape, list] : result) placements += list.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["placements"] = double(placements);
}
BENCHMARK(BM_GetCanPlaceShapes)
    ->ArgNames({"side", "crowded"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({8, 0})
    ->Args({8, 1});

// --- the dead-board check: the rules core over the board's cells ---

// What BlockShapeManager::CheckOnBoardShapeStatus asks of the level system: for each slot shape, the
// anchor cells where it fits. Run beside the bitboard search below, whose placements it must match.
void BM_DeadBoardCheck(benchmark::State& state) {
    Scene scene;
    const bool wide = state.range(0) == 10;
    scene.board->CreateBoard(false, wide ? BoardSize::X10 : BoardSize::X8);
    if (state.range(1)) scene.Crowd();
    auto* levels = Game::Instance().GetSystem<GameLevelSystem>();
    std::vector<const rules::Shape*> hand;
    for (int id : kHand) hand.push_back(&ShapesConfig::Instance().GetData(id)->Info()->RulesShape());
    size_t real = 0;
    for (auto& [shape, list] : levels->GetCanPlaceShapes(Hand())) real += list.size();
    size_t placements = 0;
    for (rules::BoardBits anchors : levels->FindPlacements(hand))
        placements += size_t(rules::CountBits(anchors));
    if (placements != real) state.SkipWithError("the dead-board check disagrees with the placement search");
    for (auto _ : state) {
        auto anchors = levels->FindPlacements(hand);
        benchmark::DoNotOptimize(anchors.data());
        benchmark::ClobberMemory();
    }
    state.counters["placements"] = double(placements);
}
BENCHMARK(BM_DeadBoardCheck)
    ->ArgNames({"side", "crowded"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({8, 0})
    ->Args({8, 1});

// --- the limit: bitboards ---

template <class Bits>
struct BitShape {
    Bits mask = 0;  // the cells with the shape's bounding box at the top-left corner
    int rowsUp = 0, rowsDown = 0, colsLeft = 0, colsRight = 0;  // extent around the anchor
};

template <class Bits>
BitShape<Bits> MakeBitShape(const ShapeFootprint& f, int side) {
    BitShape<Bits> s;
    const auto anchor = f.cells.front();
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (auto c : f.cells) {
        minR = std::min(minR, c.row - anchor.row);
        maxR = std::max(maxR, c.row - anchor.row);
        minC = std::min(minC, c.column - anchor.column);
        maxC = std::max(maxC, c.column - anchor.column);
    }
    s.rowsUp = -minR;
    s.rowsDown = maxR;
    s.colsLeft = -minC;
    s.colsRight = maxC;
    for (auto c : f.cells) {
        const int r = c.row - anchor.row - minR;
        const int col = c.column - anchor.column - minC;
        s.mask |= Bits(1) << (r * side + col);
    }
    return s;
}

struct BitPlacement {
    int shape;
    int anchor;
};

template <class Bits>
size_t BitSearch(Bits filled, int side, const std::vector<BitShape<Bits>>& shapes,
                 std::vector<BitPlacement>& out) {
    out.clear();
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (filled >> (r * side + c) & 1) continue;
            for (size_t s = 0; s < shapes.size(); ++s) {
                const auto& sh = shapes[s];
                if (r < sh.rowsUp || r + sh.rowsDown >= side || c < sh.colsLeft || c + sh.colsRight >= side)
                    continue;
                const Bits placed = sh.mask << ((r - sh.rowsUp) * side + (c - sh.colsLeft));
                if (!(placed & filled)) out.push_back({int(s), r * side + c});
            }
        }
    return out.size();
}

template <class Bits>
void BitboardBench(benchmark::State& state, int side) {
    Scene scene;
    scene.board->CreateBoard(false, side == 10 ? BoardSize::X10 : BoardSize::X8);
    if (state.range(0)) scene.Crowd();
    Bits filled = 0;
    for (Block* b : scene.board->allBlocks)
        if (b->isFilled) filled |= Bits(1) << (b->rowID * side + b->columnID);
    std::vector<BitShape<Bits>> shapes;
    for (const auto& f : Hand()) shapes.push_back(MakeBitShape<Bits>(f, side));
    std::vector<BitPlacement> out;
    out.reserve(3 * side * side);

    // Both searches must agree before the figures mean anything.
    size_t real = 0;
    for (auto& [shape, list] : Game::Instance().GetSystem<GameLevelSystem>()->GetCanPlaceShapes(Hand()))
        real += list.size();
    if (BitSearch(filled, side, shapes, out) != real) state.SkipWithError("the bitboard search disagrees");

    for (auto _ : state) {
        benchmark::DoNotOptimize(BitSearch(filled, side, shapes, out));
        benchmark::ClobberMemory();
    }
    state.counters["placements"] = double(out.size());
}

void BM_Bitboard128_10x10(benchmark::State& state) {
    BitboardBench<Bits128>(state, 10);
}
void BM_Bitboard64_8x8(benchmark::State& state) {
    BitboardBench<uint64_t>(state, 8);
}
BENCHMARK(BM_Bitboard128_10x10)->ArgName("crowded")->Arg(0)->Arg(1);
BENCHMARK(BM_Bitboard64_8x8)->ArgName("crowded")->Arg(0)->Arg(1);

// --- one whole clearing drop ---

// A single cell completing row 0 and column 0 of an 8 × 8 board: preview, landing, line check, the
// outward break of both lines and the line points 1.25 s later, frame by frame at 60 frames a second.
void BM_ClearingDrop(benchmark::State& state) {
    Scene scene;
    scene.board->CreateBoard(false, BoardSize::X8);
    const ShapeBlockData* single = ShapesConfig::Instance().GetData(0);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.board->CreateBoard(false, BoardSize::X8);
        for (int i = 1; i < 8; ++i) {
            scene.board->GetBlock(0, i)->SetBlockId(2);
            scene.board->GetBlock(i, 0)->SetBlockId(3);
        }
        ShapeInfo* shape = single->Instantiate(*scene.slot);
        shape->GetNode()->SetWorldPosition(scene.board->GetBlock(0, 0)->GetNode()->WorldPosition());
        scene.game->currentShape = shape;
        const int scoreBefore = Game::Instance().Model->NowScore.Value();
        state.ResumeTiming();

        scene.game->CanDropShape(scene.board->GetBlock(0, 0));
        scene.game->HandleShapePlace();
        frames = 0;
        while (Game::Instance().Model->NowScore.Value() < scoreBefore + 31 && frames < 600) {
            scene.world->Tick(kFrame);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ClearingDrop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
