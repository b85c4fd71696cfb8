/*
 * Holds the three scripted steps of the first-play guide and stores which one the player has
 * reached. Init opens the stored index and builds the step data only while the guide is
 * unfinished. EnterNextGuide, SkipGuide and the passing over of disabled steps all move the index
 * through SetIndex, which saves at once. The other methods read it through Index, so a damaged
 * value looks the same to all of them, and CheckPlaceTargePos judges a drop against the step that
 * index selects.
 */
#include "game/guide/GameGuideSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/storage/Storage.h"
#include "engine/Log.h"
#include "game/core/Game.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

using Board = std::array<std::array<int, 8>, 8>;

// Row 0 first, as the cells' rowID counts.
constexpr Board kBoard0{{
    {0, 0, 0, 1, 1, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0},
    {0, 0, 0, 5, 5, 0, 0, 0},
    {6, 6, 5, 0, 0, 5, 2, 2},
    {6, 6, 5, 0, 0, 5, 2, 2},
    {0, 0, 0, 5, 5, 0, 0, 0},
    {0, 0, 0, 7, 7, 0, 0, 0},
    {0, 0, 0, 7, 7, 0, 0, 0},
}};

// The T fills the hole at row 3, column 3 and the cells of row 4 from column 2 to 4. That leaves
// columns 2, 3 and 4 without an empty cell.
constexpr Board kBoard1{{
    {0, 0, 1, 1, 1, 0, 0, 0},
    {0, 0, 3, 2, 2, 0, 0, 0},
    {0, 0, 3, 3, 2, 0, 0, 0},
    {0, 0, 3, 0, 2, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 5, 5, 5, 0, 0, 0},
    {0, 0, 5, 5, 5, 0, 0, 0},
    {0, 0, 5, 5, 5, 0, 0, 0},
}};

constexpr Board kBoard2{{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {4, 4, 4, 3, 3, 0, 1, 1},
    {2, 2, 2, 2, 3, 3, 0, 1},
}};

// Lists the filled cells only, as row, column, id. PlayGuide::StartGuide writes just these, so a 0
// here does not clear a cell on the board.
std::vector<BlockRecordData> BoardCells(const Board& board) {
    std::vector<BlockRecordData> cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (const int id = board[static_cast<size_t>(r)][static_cast<size_t>(c)]; id != 0)
                cells.push_back({r, c, id});
    return cells;
}

}  // namespace

std::vector<GameGuideData> GameGuideSystem::BuildGuideDatas() {
    std::vector<GameGuideData> steps(kGuideCount);

    // Step 0: the square into the cross-shaped gap.
    steps[0].blockDatas = BoardCells(kBoard0);
    steps[0].shapeDatas = {{1, 7, 5, 0}};
    steps[0].guideAnimBeginShapeIndex = 1;
    steps[0].guideAnimEndBlockData = {4, 4};
    // The four empty cells in the middle. Covering them fills rows 3 and 4 and also columns 3 and
    // 4.
    steps[0].guideTargetDatas = {{3, 3}, {3, 4}, {4, 3}, {4, 4}};
    steps[0].itemGuide = 0;

    // Step 1: turn the T with the rotate prop; no drag hint.
    steps[1].blockDatas = BoardCells(kBoard1);
    steps[1].shapeDatas = {{1, 20, 4, 0}};
    steps[1].guideTargetDatas = {{3, 3}, {2, 4}, {3, 4}, {4, 4}};
    steps[1].itemGuide = 1;

    // Step 2: fill the single hole with a one-cell shape.
    steps[2].blockDatas = BoardCells(kBoard2);
    steps[2].shapeDatas = {{0, 10, 5, 0}, {1, 18, 6, 0}, {2, 10, 29, 0}};
    steps[2].guideAnimBeginShapeIndex = 2;
    steps[2].guideAnimEndBlockData = {7, 6};
    // The same cell as the drag end {7, 6}, the other way round: column 6, row 7. It is the only
    // gap in row 7; row 6 keeps its own gap at column 5.
    steps[2].guideTargetDatas = {{6, 7}};
    steps[2].itemGuide = 2;
    return steps;
}

void GameGuideSystem::Init() {
    NowGuideIndex = std::make_unique<StorageData<int>>("GameGuideSystem_NowGuideIndex", 0);
    if (const int stored = NowGuideIndex->Value(); stored < 0 || stored > kGuideCount)
        engine::Log::Warning(fmt::format(
            "[GameGuide] stored guide step {0} is out of range; the guide counts as done", stored));
    // Has to come after `NowGuideIndex` is made: until then Index answers 3, and the steps would
    // not be built.
    if (!HasFinishAllGuide()) allGuideDatas = BuildGuideDatas();
}

int GameGuideSystem::Index() const {
    if (!NowGuideIndex) return kGuideCount;
    const int stored = NowGuideIndex->Value();
    // A stored -1 or 7 reads as 3. The stored value itself is left as it is.
    return stored < 0 || stored > kGuideCount ? kGuideCount : stored;
}

const GameGuideData* GameGuideSystem::GetNowGuideData() const {
    const int index = Index();
    // Index 3 gives null in both cases: when the steps were not built, and when the guide ended in
    // this run and the three steps are still in memory.
    if (index < 0 || index >= static_cast<int>(allGuideDatas.size())) return nullptr;
    return &allGuideDatas[static_cast<size_t>(index)];
}

void GameGuideSystem::SetIndex(int index) {
    if (!NowGuideIndex) return;
    NowGuideIndex->SetValue(index);
    // A finished step is never played twice, whatever happens to the app next.
    Storage::Instance().Save();
}

void GameGuideSystem::SkipDisabledFrom(int from) {
    const auto& opts = Orvane::Toolkits::CloudConfig::guideOPTS();
    const bool on[kGuideCount] = {opts.guide1, opts.guide2, opts.guide3};
    // The index is read again on each pass, so a run of disabled steps is crossed in one call.
    // With the first two switched off, index 0 becomes 1, then 2, and stays there if the third is
    // on. With all three off it ends at 3, guide finished.
    for (int step = from; step < kGuideCount; ++step)
        if (Index() == step && !on[step]) SetIndex(step + 1);
}

void GameGuideSystem::OnGuideStart() {
    SkipDisabledFrom(0);
}

void GameGuideSystem::EnterNextGuide() {
    SetIndex(Index() + 1);
    // The index has just gone up by one, so step 0 can no longer be the current one.
    SkipDisabledFrom(1);
}

void GameGuideSystem::ResetGuideScore() {
    GameModel& model = *Game::Instance().Model;
    model.HighestScore.SetValue(0);
    const int index = Index();
    // Step 1, for example, opens with 105 points. With the index at 3, as SkipGuide leaves it,
    // there is no opening score and the current score stays untouched.
    if (index >= 0 && index < kGuideCount) model.NowScore.SetValue(kGuideScores[static_cast<size_t>(index)]);
}

void GameGuideSystem::SkipGuide() {
    SetIndex(kGuideCount);
    ResetGuideScore();
}

bool GameGuideSystem::CheckPlaceTargePos(const std::vector<GuidePos>& cellsColumnRow) const {
    if (cellsColumnRow.empty()) return false;
    const GameGuideData* data = GetNowGuideData();
    if (!data || data->guideTargetDatas.empty()) return true;
    // The drop may cover more cells than the targets but must not miss one: in step 0, covering
    // three of the four middle cells fails.
    return std::all_of(
        data->guideTargetDatas.begin(), data->guideTargetDatas.end(), [&](const GuidePos& target) {
            return std::find(cellsColumnRow.begin(), cellsColumnRow.end(), target) != cellsColumnRow.end();
        });
}

bool GameGuideSystem::CheckPlaceTargePos(const std::vector<IBoardCell*>& cells) const {
    std::vector<GuidePos> columnRow;
    columnRow.reserve(cells.size());
    // Column goes first to match `guideTargetDatas`; swapped, step 2's target {6, 7} could not be
    // met at the right cell. Null cells are left out, and if nothing remains the drop is refused.
    for (const IBoardCell* cell : cells)
        if (cell) columnRow.push_back({cell->CellColumnId(), cell->CellRowId()});
    return CheckPlaceTargePos(columnRow);
}

}  // namespace Tavrin
