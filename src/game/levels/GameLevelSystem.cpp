/*
 * Runs the shape supply, the stored classic game, the placement search and the last-move hint.
 * Init creates the stored values first, since the reads and the date check use them. During play,
 * shapes are taken from the front of the pool, which refills by game mode when it runs dry.
 * SetNowLevelAllBlocks turns the board's cell list into a square grid of bit positions, and the
 * searches combine that grid with the live filled flags. Saving turns cells and slots into record
 * lists and then text; a reset empties both forms.
 */
#include "game/levels/GameLevelSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/Extentions.h"
#include "common/Saturating.h"
#include "configs/GameConfig.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/rules/Board.h"
#include "game/rules/ShapeSupply.h"
#include "orvane/localdata/Serialization.h"

namespace Tavrin {

namespace {

template <class T>
bool ReadRecordList(const std::string& text, std::vector<T>& out, const char* what) {
    // An empty text is what a reset stores. It counts as success and leaves the list as it was.
    if (text.empty()) return true;
    Orvane::Toolkits::Serialization<T> wrapper;
    const auto result = Orvane::Toolkits::FromJsonText(text, wrapper);
    if (!result.ok()) {
        // A damaged save must not stop the game from starting: it counts as no saved game.
        engine::Log::Warning(std::string("Saved game unreadable (") + what + "): " + result.error);
        // The emptied list is what makes HasLevelRecord answer false when the cell text cannot be
        // read.
        out.clear();
        return false;
    }
    out = std::move(wrapper.target);
    return true;
}

template <class T>
std::string WriteRecordList(const std::vector<T>& list) {
    return Orvane::Toolkits::ToJsonText(Orvane::Toolkits::Serialization<T>{list});
}

}  // namespace

void GameLevelSystem::Init() {
    allBlockRecordDataStr = std::make_unique<StorageData<std::string>>(MakeKey("allBlockRecordDataStr"), "");
    allBlockShapeDataStr = std::make_unique<StorageData<std::string>>(MakeKey("allBlockShapeDataStr"), "");
    currentGameDuration = std::make_unique<StorageData<int>>(MakeKey("currentGameDuration"), 0);
    todayGameOverSum = std::make_unique<StorageData<int>>(MakeKey("todayGameOverSum"), 0);
    gameDateStr = std::make_unique<StorageData<std::string>>(MakeKey("gameDateStr"), "");

    ReadAllBlockRecordData();
    ReadAllBlockShapeData();
    GameGloble::EnterGameState(GameState::Ready);
    ShapeCatalogue::Get().RandomImages();
    CreateShapeBlockProbabilityList(0, true);
    CheckGameDate();
}

void GameLevelSystem::Restart() {
    getNewHighestScore = false;
    ShapeCatalogue::Get().RandomImages();
    // The refill below appends, so shapes left from the previous game have to go first.
    shapeBlockProbabilityPool.clear();
    CreateShapeBlockProbabilityList(0, true);
    ResetAllLevelRecordData();
}

void GameLevelSystem::CreateShapeBlockProbabilityList(int nowScore, bool random) {
    // The wave advances in every mode and before any draw, so the rule draw below already sees the
    // new number.
    waveCount = rules::NextWave(waveCount, nowScore);

    // FullBag is the fallback: a journey gets it when no journey module is set or its random type
    // is not 1.
    rules::SupplyKind kind = rules::SupplyKind::FullBag;
    switch (GameGloble::gameMode) {
        case GameMode::Normal:
            kind = rules::SupplyKind::ScoreBag;
            break;
        case GameMode::DailyChallenge:
            kind = rules::SupplyKind::RuleDraw;
            break;
        case GameMode::ThemeJourney:
            if (const IJourneyMode* journey = Game::Modules().journey;
                journey && journey->JourneyRandomType() == 1)
                kind = rules::SupplyKind::RuleDraw;
            break;
        default:
            break;
    }
    std::vector<int> list;
    if (kind == rules::SupplyKind::RuleDraw) {
        // The rule's picks are already random; they keep their order.
        GameConfig::Instance().challengeShapeRule.GetNextShapes(waveCount, list);
    } else {
        list = rules::BagOf(kind, ShapeCatalogue::Get().Entries(), nowScore);
        if (random) Extentions::Shuffle(list);
    }
    // Refills go behind what is still waiting, so shapes already in the pool come out first.
    shapeBlockProbabilityPool.insert(shapeBlockProbabilityPool.end(), list.begin(), list.end());
    onPoolChange.Raise();
}

std::optional<int> GameLevelSystem::TakeNextShapeId() {
    if (shapeBlockProbabilityPool.empty())
        CreateShapeBlockProbabilityList(Game::Instance().Model->NowScore.Value(), true);
    // A refill can add nothing, so the pool is tested again before its front is read.
    if (shapeBlockProbabilityPool.empty()) return std::nullopt;
    const int id = shapeBlockProbabilityPool.front();
    shapeBlockProbabilityPool.erase(shapeBlockProbabilityPool.begin());
    // A take that had to refill raises the event twice, once after the refill and once after the
    // removal.
    onPoolChange.Raise();
    return id;
}

const ShapeBlockData* GameLevelSystem::GetNextShapeData() {
    const auto id = TakeNextShapeId();
    // Null also means that the pool stayed empty. An identifier unknown to the catalogue has
    // already left the pool by the time the lookup returns null.
    if (!id) return nullptr;
    return ShapeCatalogue::Get().GetData(*id);
}

// Once these shapes are used up, TakeNextShapeId goes on with ordinary refills of the current
// mode. A level without listed shapes leaves the pool empty, so its first take refills.
void GameLevelSystem::FillShapePool(const GameLevel& gameLevel) {
    shapeBlockProbabilityPool.clear();
    for (const ShapeData& shape : gameLevel.shapeDatas) shapeBlockProbabilityPool.push_back(shape.shapeId);
}

void GameLevelSystem::HandleGameOver() {
    ResetAllLevelRecordData();
    todayGameOverSum->SetValue(SaturatingAdd(todayGameOverSum->Value(), 1));
}

void GameLevelSystem::CheckGameDate() {
    const std::string today = engine::WallClock::Today().ToDateString();
    // Any difference counts as a new day, so a clock set back to an earlier date resets the
    // counter as well.
    if (gameDateStr->Value().empty() || gameDateStr->Value() != today) {
        gameDateStr->SetValue(today);
        ResetData();
    }
}

void GameLevelSystem::ResetData() {
    todayGameOverSum->SetValue(0);
}

void GameLevelSystem::SetNowLevelAllBlocks(std::vector<IBoardCell*> cells) {
    // The old cells are not told to hide their frames, because their pointers may no longer be
    // valid.
    lastGuideBlocks.reset();
    nowLevelAllBlocks = std::move(cells);
    side_ = 0;
    // The side comes from the largest row or column index plus one, so a board of 6 rows and 8
    // columns gets a grid of side 8 whose two extra rows stay missing.
    for (const IBoardCell* cell : nowLevelAllBlocks)
        if (cell) side_ = std::max({side_, cell->CellRowId() + 1, cell->CellColumnId() + 1});
    if (side_ > rules::kMaxSide) {
        engine::Log::Warning(fmt::format("[GameLevelSystem] a board of {0} cells a side is too wide", side_));
        // Side 0 switches the search off: no cell gets a position, and FindPlacements returns no
        // anchors.
        side_ = 0;
    }
    positions_.assign(nowLevelAllBlocks.size(), -1);
    byPosition_.assign(static_cast<std::size_t>(side_ * side_), nullptr);
    // Every position starts as missing, and each cell placed in the loop below clears its own bit.
    // An empty board asks for the masks of side 1 instead of 0.
    missing_ = rules::BoardMasks::Of(std::max(side_, 1)).all;
    for (std::size_t i = 0; i < nowLevelAllBlocks.size(); ++i) {
        IBoardCell* cell = nowLevelAllBlocks[i];
        if (!cell || side_ == 0 || cell->CellRowId() < 0 || cell->CellColumnId() < 0) continue;
        // Positions count row by row: row 2, column 3 on a side of 8 is 19. CellsOf relies on the
        // same order.
        const int position = cell->CellRowId() * side_ + cell->CellColumnId();
        positions_[i] = position;
        byPosition_[static_cast<std::size_t>(position)] = cell;
        missing_ &= ~rules::Bit(position);
    }
}

rules::BoardBits GameLevelSystem::CurrentOccupancy() const {
    rules::BoardBits occupied = missing_;
    // The cell list is a public field and may differ in length from positions_, so only indices
    // present in both are read.
    const std::size_t count = std::min(positions_.size(), nowLevelAllBlocks.size());
    // The position test has to come first: a null cell has position -1 and must not be
    // dereferenced.
    for (std::size_t i = 0; i < count; ++i)
        if (positions_[i] >= 0 && nowLevelAllBlocks[i]->CellIsFilled()) occupied |= rules::Bit(positions_[i]);
    return occupied;
}

// The result runs parallel to the input; a null shape keeps its place with an empty set of
// anchors. Occupancy is read once, so all the shapes are tested against the same board.
std::vector<rules::BoardBits> GameLevelSystem::FindPlacements(
    const std::vector<const rules::Shape*>& shapes) const {
    std::vector<rules::BoardBits> anchors(shapes.size(), 0);
    if (side_ == 0) return anchors;
    const rules::BoardBits occupied = CurrentOccupancy();
    for (std::size_t s = 0; s < shapes.size(); ++s)
        if (shapes[s]) anchors[s] = rules::Anchors(side_, occupied, *shapes[s]);
    return anchors;
}

std::vector<IBoardCell*> GameLevelSystem::CellsOf(const rules::Shape& shape, int anchor) const {
    std::vector<IBoardCell*> cells;
    cells.reserve(shape.Offsets().size());
    for (const ShapeCell& o : shape.Offsets()) {
        // With side 8 and anchor 19, an offset of one row down and one column left gives 19 + 8 -
        // 1 = 26, which is row 3, column 2. Only the combined number is range-checked, so the
        // anchor should be one where the shape fits, as FindPlacements reports.
        const int position = anchor + o.row * side_ + o.column;
        cells.push_back(position >= 0 && position < side_ * side_
                            ? byPosition_[static_cast<std::size_t>(position)]
                            : nullptr);
    }
    return cells;
}

std::map<int, std::vector<std::vector<IBoardCell*>>> GameLevelSystem::GetCanPlaceShapes(
    const std::vector<ShapeFootprint>& shapes) const {
    std::vector<rules::Shape> rulesShapes;
    rulesShapes.reserve(shapes.size());
    for (const ShapeFootprint& footprint : shapes) rulesShapes.emplace_back(footprint);
    std::vector<const rules::Shape*> pointers;
    // Pointers are taken only after rulesShapes is complete, because growth of the vector could
    // move its elements.
    for (const rules::Shape& shape : rulesShapes) pointers.push_back(&shape);
    const std::vector<rules::BoardBits> anchors = FindPlacements(pointers);

    std::map<int, std::vector<std::vector<IBoardCell*>>> result;
    for (std::size_t s = 0; s < anchors.size(); ++s) {
        // Keys are indices into the given list. A shape that fits nowhere gets no key, so an empty
        // map means that no shape can be placed.
        if (!anchors[s]) continue;
        auto& out = result[static_cast<int>(s)];
        rules::ForEachBit(anchors[s], [&](int anchor) { out.push_back(CellsOf(rulesShapes[s], anchor)); });
    }
    return result;
}

void GameLevelSystem::HandleShowGuideLastOne(std::vector<IBoardCell*> cells) {
    lastGuideBlocks = std::move(cells);
    for (IBoardCell* cell : *lastGuideBlocks)
        if (cell) cell->ShowCellGuide(true);
}

void GameLevelSystem::HandlePauseGuideLastOne() {
    if (!lastGuideBlocks) return;
    for (IBoardCell* cell : *lastGuideBlocks)
        if (cell) cell->HideCellGuide();
}

void GameLevelSystem::HandleContinueGuideLastOne() {
    if (!lastGuideBlocks) return;
    for (IBoardCell* cell : *lastGuideBlocks)
        if (cell) cell->ShowCellGuide(true);
}

void GameLevelSystem::HandleStopGuideLastOne() {
    if (!lastGuideBlocks) return;
    for (IBoardCell* cell : *lastGuideBlocks)
        if (cell) cell->HideCellGuide();
    // The list is dropped last, since it is what tells the loop above which frames to hide.
    lastGuideBlocks.reset();
}

void GameLevelSystem::ReadAllBlockRecordData() {
    ReadRecordList(allBlockRecordDataStr->Value(), AllBlockRecordDatas, "cells");
}

void GameLevelSystem::ReadAllBlockShapeData() {
    ReadRecordList(allBlockShapeDataStr->Value(), AllBlockShapeDatas, "shapes");
}

void GameLevelSystem::SaveAllBlockInLevel() {
    // Returning before the clear keeps the list and the stored text of an earlier classic game
    // untouched.
    if (GameGloble::IsGuiding() || guideBoardInPlay) return;
    AllBlockRecordDatas.clear();
    for (const IBoardCell* cell : nowLevelAllBlocks) {
        // Only filled cells are recorded, so a completely empty board gives an empty list and
        // HasLevelRecord then answers false.
        if (!cell || !cell->CellIsFilled()) continue;
        AllBlockRecordDatas.push_back(
            BlockRecordData{cell->CellRowId(), cell->CellColumnId(), cell->CellBlockId()});
    }
    SaveAllBlockRecordData();
}

void GameLevelSystem::SaveAllBlockShape(const SlotShapeInfos& shapeInfos, double currentPlaySeconds) {
    if (GameGloble::IsGuiding() || guideBoardInPlay) return;
    AllBlockShapeDatas.clear();
    for (std::size_t i = 0; i < shapeInfos.size(); ++i) {
        if (!shapeInfos[i]) continue;
        const SlotShapeInfo& shape = *shapeInfos[i];
        AllBlockShapeDatas.push_back(
            BoardBlockShapeData{static_cast<int>(i), shape.shapeId, shape.imageIndex, shape.rotateType});
    }
    SaveAllBlockShapeData();
    // Part seconds are dropped: 59.9 is stored as 59.
    currentGameDuration->SetValue(static_cast<int>(std::trunc(currentPlaySeconds)));
}

void GameLevelSystem::ResetAllLevelRecordData() {
    AllBlockRecordDatas.clear();
    AllBlockShapeDatas.clear();
    // The texts are emptied along with the lists so that the next Init does not bring the dropped
    // game back.
    allBlockRecordDataStr->SetValue("");
    allBlockShapeDataStr->SetValue("");
}

void GameLevelSystem::SaveAllBlockRecordData() {
    allBlockRecordDataStr->SetValue(WriteRecordList(AllBlockRecordDatas));
}

void GameLevelSystem::SaveAllBlockShapeData() {
    allBlockShapeDataStr->SetValue(WriteRecordList(AllBlockShapeDatas));
}

}  // namespace Tavrin
