#include "game/levels/GameLevelSystem.h"

#include <cmath>

#include "common/Extentions.h"
#include "configs/GameConfig.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/core/GameHooks.h"
#include "orvane/localdata/Serialization.h"

namespace Tavrin {

namespace {

template <class T>
bool ReadRecordList(const std::string& text, std::vector<T>& out, const char* what) {
    if (text.empty()) return true;
    Orvane::Toolkits::Serialization<T> wrapper;
    const auto result = Orvane::Toolkits::FromJsonText(text, wrapper);
    if (!result.ok()) {
        // A damaged save must not stop the game from starting: it counts as no saved game.
        engine::Log::Warning(std::string("Saved game unreadable (") + what + "): " + result.error);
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
    shapeBlockProbabilityPool.clear();
    CreateShapeBlockProbabilityList(0, true);
    ResetAllLevelRecordData();
}

void GameLevelSystem::CreateShapeBlockProbabilityList(int nowScore, bool random) {
    if (nowScore == 0)
        waveCount = 1;
    else
        waveCount += 1;

    std::vector<int> list;
    const auto everyOffered = [&list] {
        for (const auto& entry : ShapeCatalogue::Get().Entries())
            if (entry.joinScore >= 0) list.push_back(entry.blockID);
    };
    const auto byRule = [this, &list] {
        GameConfig::Instance().challengeShapeRule.GetNextShapes(waveCount, list);
    };

    bool ruleBased = false;
    switch (GameGloble::gameMode) {
        case GameMode::Normal:
            for (const auto& entry : ShapeCatalogue::Get().Entries())
                if (entry.joinScore >= 0 && entry.joinScore <= nowScore) list.push_back(entry.blockID);
            break;
        case GameMode::DailyChallenge:
            ruleBased = true;
            break;
        case GameMode::ThemeJourney:
            ruleBased = GameHooks::journeyRandomType && GameHooks::journeyRandomType() == 1;
            if (!ruleBased) everyOffered();
            break;
        default:
            everyOffered();
            break;
    }
    if (ruleBased) {
        // The rule's picks are already random; they keep their order.
        byRule();
    } else if (random) {
        Extentions::Shuffle(list);
    }
    shapeBlockProbabilityPool.insert(shapeBlockProbabilityPool.end(), list.begin(), list.end());
    onPoolChange.Raise();
}

std::optional<int> GameLevelSystem::TakeNextShapeId() {
    if (shapeBlockProbabilityPool.empty())
        CreateShapeBlockProbabilityList(Game::Instance().Model->NowScore.Value(), true);
    if (shapeBlockProbabilityPool.empty()) return std::nullopt;
    const int id = shapeBlockProbabilityPool.front();
    shapeBlockProbabilityPool.erase(shapeBlockProbabilityPool.begin());
    onPoolChange.Raise();
    return id;
}

const ShapeBlockData* GameLevelSystem::GetNextShapeData() {
    const auto id = TakeNextShapeId();
    if (!id) return nullptr;
    return ShapeCatalogue::Get().GetData(*id);
}

void GameLevelSystem::FillShapePool(const GameLevel& gameLevel) {
    shapeBlockProbabilityPool.clear();
    for (const ShapeData& shape : gameLevel.shapeDatas) shapeBlockProbabilityPool.push_back(shape.shapeId);
}

void GameLevelSystem::HandleGameOver() {
    ResetAllLevelRecordData();
    todayGameOverSum->SetValue(todayGameOverSum->Value() + 1);
}

void GameLevelSystem::CheckGameDate() {
    const std::string today = engine::WallClock::Today().ToDateString();
    if (gameDateStr->Value().empty() || gameDateStr->Value() != today) {
        gameDateStr->SetValue(today);
        ResetData();
    }
}

void GameLevelSystem::ResetData() {
    todayGameOverSum->SetValue(0);
}

void GameLevelSystem::SetNowLevelAllBlocks(std::vector<IBoardCell*> cells) {
    lastGuideBlocks.reset();
    nowLevelAllBlocks = std::move(cells);
}

BoardGrid GameLevelSystem::CurrentBoardGrid() const {
    int side = 0;
    for (const IBoardCell* cell : nowLevelAllBlocks) {
        if (!cell) continue;
        side = std::max({side, cell->CellRowId() + 1, cell->CellColumnId() + 1});
    }
    BoardGrid grid(side);
    for (const IBoardCell* cell : nowLevelAllBlocks) {
        if (!cell || cell->CellRowId() < 0 || cell->CellColumnId() < 0) continue;
        grid.Set(cell->CellRowId(), cell->CellColumnId(), cell->CellIsFilled());
    }
    return grid;
}

std::map<int, std::vector<std::vector<IBoardCell*>>> GameLevelSystem::GetCanPlaceShapes(
    const std::vector<ShapeFootprint>& shapes) const {
    const BoardGrid grid = CurrentBoardGrid();
    // Placements name cells by row × size + column; map them back to the board's own cells.
    std::vector<IBoardCell*> byIndex(grid.filled.size(), nullptr);
    for (IBoardCell* cell : nowLevelAllBlocks) {
        if (!cell || cell->CellRowId() < 0 || cell->CellColumnId() < 0) continue;
        byIndex[static_cast<std::size_t>(cell->CellRowId() * grid.size + cell->CellColumnId())] = cell;
    }
    // A grid position without a cell object counts as filled: nothing can land there.
    BoardGrid usable = grid;
    for (std::size_t i = 0; i < byIndex.size(); ++i)
        if (!byIndex[i]) usable.filled[i] = 1;

    std::map<int, std::vector<std::vector<IBoardCell*>>> result;
    for (const auto& [shape, placements] : PlacementSearch::Find(usable, shapes)) {
        auto& out = result[shape];
        out.reserve(placements.size());
        for (const Placement& placement : placements) {
            std::vector<IBoardCell*> cells;
            cells.reserve(placement.size());
            for (int index : placement) cells.push_back(byIndex[static_cast<std::size_t>(index)]);
            out.push_back(std::move(cells));
        }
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
    lastGuideBlocks.reset();
}

void GameLevelSystem::ReadAllBlockRecordData() {
    ReadRecordList(allBlockRecordDataStr->Value(), AllBlockRecordDatas, "cells");
}

void GameLevelSystem::ReadAllBlockShapeData() {
    ReadRecordList(allBlockShapeDataStr->Value(), AllBlockShapeDatas, "shapes");
}

void GameLevelSystem::SaveAllBlockInLevel() {
    if (GameGloble::IsGuiding()) return;
    AllBlockRecordDatas.clear();
    for (const IBoardCell* cell : nowLevelAllBlocks) {
        if (!cell || !cell->CellIsFilled()) continue;
        AllBlockRecordDatas.push_back(
            BlockRecordData{cell->CellRowId(), cell->CellColumnId(), cell->CellBlockId()});
    }
    SaveAllBlockRecordData();
}

void GameLevelSystem::SaveAllBlockShape(const SlotShapeInfos& shapeInfos, double currentPlaySeconds) {
    if (GameGloble::IsGuiding()) return;
    AllBlockShapeDatas.clear();
    for (std::size_t i = 0; i < shapeInfos.size(); ++i) {
        if (!shapeInfos[i]) continue;
        const SlotShapeInfo& shape = *shapeInfos[i];
        AllBlockShapeDatas.push_back(
            BoardBlockShapeData{static_cast<int>(i), shape.shapeId, shape.imageIndex, shape.rotateType});
    }
    SaveAllBlockShapeData();
    currentGameDuration->SetValue(static_cast<int>(std::trunc(currentPlaySeconds)));
}

void GameLevelSystem::ResetAllLevelRecordData() {
    AllBlockRecordDatas.clear();
    AllBlockShapeDatas.clear();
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
