/*
 * Fills the shape slots, checks whether their shapes still fit on the board, and swaps them for
 * one-cell shapes and back. New games and revives clear the slots at once and fill them from a
 * delayed step, while a recorded game is restored immediately. The check gathers placements,
 * updates the shapes, and then either ends the game or, in normal mode, saves it. The swap shares
 * backDatas and haveBackDatas with the ordinary fill, which puts set-aside shapes back before
 * drawing new ones.
 */
#include "game/play/BlockShapeManager.h"

#include <algorithm>

#include "common/Extentions.h"
#include "common/storage/Storage.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevel.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

GameLevelSystem* GameLevels() {
    return Game::Instance().GetSystem<GameLevelSystem>();
}

// Null when there is no play screen, so callers must test the result.
BlockGameManager* GameManager() {
    return BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
}

/// The slots' fills and checks belong to the game in play (to the slots alone without a play screen).
engine::TimerOwner GameWorkOwner(BlockShapeManager& slots) {
    if (BlockGameManager* game = GameManager()) return game->ThisGame();
    return slots;
}

// Takes whatever entry comes first in ShapesConfig, so the order of that list matters to the swap.
const ShapeBlockData* OneCellShape() {
    const auto& shapes = ShapesConfig::Instance().Shapes;
    return shapes.empty() ? nullptr : &shapes.front();
}

// Guards the cast against recorded values outside 0 to 3: both -1 and 4 become Up.
ShapeRotateType RotateTypeOf(int value) {
    return value >= 0 && value <= 3 ? static_cast<ShapeRotateType>(value) : ShapeRotateType::Up;
}

}  // namespace

void BlockShapeManager::HandleAwake() {
    FindContainers();
}

void BlockShapeManager::FindContainers() {
    // The children are searched only while the list is empty, so containers already listed keep
    // their order. That order defines shapeIndex and the positions in backDatas.
    if (ShapeContainers.empty())
        for (ShapeContainer* c : GetNode()->GetComponentsInChildren<ShapeContainer>(true))
            ShapeContainers.emplace_back(c);
    for (size_t i = 0; i < ShapeContainers.size(); ++i) {
        if (ShapeContainer* c = ShapeContainers[i].Get()) {
            c->shapeManager = this;
            c->shapeIndex = static_cast<int>(i);
        }
    }
    backDatas.assign(ShapeContainers.size(), nullptr);
}

void BlockShapeManager::OnEnable() {
    oneBlockChanged_ =
        PropSwitches::onOneBlockChanged.Connect([this](bool enabled) { OnOneBlockEnabledChange(enabled); });
}

void BlockShapeManager::OnDisable() {
    // The handler captures `this`, so the connection must not outlive the enabled state.
    oneBlockChanged_.Disconnect();
}

// Record entries bring their own index, so one out of range gives null instead of reading past the
// list.
ShapeContainer* BlockShapeManager::GetContainer(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= ShapeContainers.size()) return nullptr;
    return ShapeContainers[size_t(index)].Get();
}

// Keeps one entry per container, null for an empty slot, so that positions match slot indices.
// Callers must skip the nulls.
std::vector<ShapeInfo*> BlockShapeManager::GetShapeInfos() const {
    std::vector<ShapeInfo*> shapes;
    shapes.reserve(ShapeContainers.size());
    for (const auto& c : ShapeContainers) shapes.push_back(c ? c->shapeInfo.Get() : nullptr);
    return shapes;
}

// --- filling ---

void BlockShapeManager::StartGame() {
    // Clearing has to come first, as FillShapeContainer does nothing while any slot still holds a
    // shape.
    ClearContainers();
    DelayForThisGame(kFillDelay, &BlockShapeManager::FillShapeContainer);
}

void BlockShapeManager::DelayForThisGame(double seconds, void (BlockShapeManager::*step)()) {
    engine::World* world = GetWorld();
    if (!world) return;
    // The timer holds a Ref instead of a raw pointer, so the step is skipped if the slots are gone
    // when the delay ends.
    world->Timers().After(GameWorkOwner(*this), seconds, [self = engine::Ref<BlockShapeManager>(this), step] {
        if (BlockShapeManager* slots = self.Get()) (slots->*step)();
    });
}

void BlockShapeManager::ClearContainers() {
    for (auto& c : ShapeContainers)
        if (ShapeContainer* slot = c.Get()) slot->Clear();
}

void BlockShapeManager::FillShapeContainer() {
    if (GameGloble::IsGuiding()) return;
    // Slots are refilled as a set: a single remaining shape postpones the whole deal.
    for (auto& c : ShapeContainers)
        if (c && c->HasShape()) return;
    // Shapes set aside by the one-block swap go back to their own slots once, and slots without
    // one stay empty. Clearing the flag lets the next fill draw from the level system again.
    if (haveBackDatas) {
        for (size_t i = 0; i < ShapeContainers.size(); ++i)
            if (ShapeContainer* slot = ShapeContainers[i].Get(); slot && i < backDatas.size() && backDatas[i])
                slot->CreateShape(backDatas[i]);
        haveBackDatas = false;
        return;
    }
    GameLevelSystem* levels = GameLevels();
    if (!levels) return;
    for (auto& c : ShapeContainers)
        if (ShapeContainer* slot = c.Get()) slot->CreateShape(levels->GetNextShapeData());
}

// Level 0 or less discards the current shapes, 1 appends their identifiers to the pool, and
// anything higher puts them in front. Inserting one by one at the front reverses them: slots 5, 9,
// 12 leave the pool starting 12, 9, 5. This must run before ClearContainers, which removes the
// shapes being read.
void BlockShapeManager::GameRevive() {
    const int reviveLevel = Orvane::Toolkits::CloudConfig::reviveLevel();
    if (reviveLevel > 0) {
        if (GameLevelSystem* levels = GameLevels()) {
            auto& pool = levels->shapeBlockProbabilityPool;
            for (ShapeInfo* shape : GetShapeInfos()) {
                if (!shape) continue;
                if (reviveLevel == 1)
                    pool.push_back(shape->ShapeID);
                else
                    pool.insert(pool.begin(), shape->ShapeID);
            }
            levels->onPoolChange.Raise();
        }
    }
    ClearContainers();
    DelayForThisGame(kFillDelay, &BlockShapeManager::FillReviveContainer);
}

void BlockShapeManager::FillReviveContainer() {
    const ShapesConfig& shapes = ShapesConfig::Instance();
    // Revive shapes are chosen by slot index and don't draw on the pool.
    for (size_t i = 0; i < ShapeContainers.size(); ++i)
        if (ShapeContainer* slot = ShapeContainers[i].Get())
            slot->CreateShape(shapes.GetReviveBlock(static_cast<int>(i)));
    DelayForThisGame(kReviveCheckDelay, &BlockShapeManager::CheckOnBoardShapeStatus);
}

void BlockShapeManager::StartGameFromRecord(const std::vector<BoardBlockShapeData>& shapeDatas) {
    ClearContainers();
    const ShapesConfig& catalogue = ShapesConfig::Instance();
    for (const BoardBlockShapeData& entry : shapeDatas) {
        ShapeContainer* slot = GetContainer(entry.index);
        const ShapeBlockData* data = catalogue.GetData(entry.shapeID);
        // An entry with an unknown slot or shape is skipped on its own, and the rest of the record
        // is still restored.
        if (!slot || !data) continue;
        slot->CreateShapeAtOnce(data);
        // Rotation can only be applied once the slot has created its shape.
        if (ShapeInfo* shape = slot->shapeInfo.Get())
            shape->RecoveryRotateInfo(RotateTypeOf(entry.rotateType));
    }
    // A saved game whose slot list is empty, damaged or names no known shape would leave three empty
    // slots and a game that can never end: it goes on with a fresh deal instead.
    const auto shapes = GetShapeInfos();
    if (std::none_of(shapes.begin(), shapes.end(), [](const ShapeInfo* s) { return s != nullptr; }) &&
        !GameGloble::IsGuiding()) {
        engine::Log::Warning("[BlockShapeManager] the saved slots hold no shape; dealing fresh shapes");
        FillShapeContainer();
    }
}

void BlockShapeManager::StartLevel(const GameLevel& level) {
    std::vector<BoardBlockShapeData> entries;
    entries.reserve(level.shapeDatas.size());
    // The braces fill the record by position, so the order here must follow the members of
    // BoardBlockShapeData.
    for (const ShapeData& s : level.shapeDatas)
        entries.push_back({s.index, s.shapeId, s.imageIndex, s.rotateType});
    StartGameFromRecord(entries);
    // StartGameFromRecord doesn't run the check itself, so a level that starts without a possible
    // move is caught here.
    CheckOnBoardShapeStatus();
}

// --- saving ---

SlotShapeInfos BlockShapeManager::SlotShapes() const {
    SlotShapeInfos infos;
    for (ShapeInfo* shape : GetShapeInfos()) {
        if (shape)
            infos.push_back(SlotShapeInfo{shape->ShapeID, shape->blockImageIndex,
                                          static_cast<int>(shape->NowRotateType)});
        else
            infos.push_back(std::nullopt);
    }
    return infos;
}

void BlockShapeManager::SaveShapeInfo() {
    GameLevelSystem* levels = GameLevels();
    if (!levels) return;
    const BlockGameManager* game = GameManager();
    levels->SaveAllBlockShape(SlotShapes(), game ? game->currentGameDuration : 0.0);
}

// --- the dead-board check ---

bool BlockShapeManager::Placements::Any() const {
    for (rules::BoardBits a : anchors)
        if (a) return true;
    return false;
}

// The two lists run in parallel: anchors[i] is the mask of board cells where shapes[i] can be
// anchored. Empty slots are dropped, so i is not a slot index. With no shapes both lists stay
// empty.
BlockShapeManager::Placements BlockShapeManager::FindPlacements() const {
    Placements found;
    for (ShapeInfo* shape : GetShapeInfos())
        if (shape) found.shapes.push_back(shape);
    if (found.shapes.empty()) return found;
    std::vector<const rules::Shape*> shapes;
    shapes.reserve(found.shapes.size());
    for (ShapeInfo* shape : found.shapes) shapes.push_back(&shape->RulesShape());
    if (GameLevelSystem* levels = GameLevels())
        found.anchors = levels->FindPlacements(shapes);
    else
        found.anchors.assign(found.shapes.size(), 0);
    return found;
}

// Tells each shape whether it has room and returns false only when none does.
bool BlockShapeManager::ShowPlacements(const Placements& found) {
    int withPlace = 0;
    size_t last = 0;
    for (size_t i = 0; i < found.shapes.size(); ++i) {
        if (found.anchors[i]) {
            found.shapes[i]->HandleHasSpace();
            ++withPlace;
            last = i;
        } else {
            found.shapes[i]->HandleNoSpace();
        }
    }
    if (withPlace == 0) return false;
    const rules::BoardBits anchors = found.anchors[last];
    // The guide appears only when a single move is left in total. Anchor counts of 0, 1, 0 show
    // it; 0, 2, 0 and 1, 1, 0 don't. `last` is then the one shape that fits.
    if (withPlace == 1 && rules::CountBits(anchors) == 1)
        if (GameLevelSystem* levels = GameLevels())
            levels->HandleShowGuideLastOne(
                levels->CellsOf(found.shapes[last]->RulesShape(), rules::LowestBit(anchors)));
    return true;
}

bool BlockShapeManager::IsOnlyOneAndCanNotPlace() const {
    const Placements found = FindPlacements();
    // Also true when the slots are empty, since no shapes means no placements.
    return found.shapes.size() <= 1 && !found.Any();
}

void BlockShapeManager::CheckOnBoardShapeStatus() {
    // A game already over must not be ended a second time or saved.
    if (GameGloble::gameState == GameState::Fail || GameGloble::gameState == GameState::End) return;
    const Placements found = FindPlacements();
    // Empty slots are not a dead board; they are waiting for a fill.
    if (found.shapes.empty()) return;
    if (!ShowPlacements(found)) {
        if (BlockGameManager* game = GameManager()) game->HandleGameOver();
        return;
    }
    if (GameGloble::gameMode == GameMode::Normal) {
        // Slots and board must be handed over before Storage saves, or the file would hold the
        // previous state.
        SaveShapeInfo();
        if (GameLevelSystem* levels = GameLevels()) levels->SaveAllBlockInLevel();
        // A consistent point of the game: board, slots, score and counters reach the file together, so
        // a crash resumes exactly here and never halfway through the next drop.
        Storage::Instance().Save();
    }
}

void BlockShapeManager::CheckOnBoardShapeStatusWhenRotate() {
    const Placements found = FindPlacements();
    if (found.shapes.empty()) return;
    // The result is ignored on purpose of the flow: a rotation updates the shapes but neither ends
    // the game nor saves it.
    ShowPlacements(found);
}

// --- the one-block swap ---

namespace {

// Pairs a slot with the shape it held when the shrink began. It counts as cleared once either is
// gone or the slot holds something else, so a slot that was refilled meanwhile doesn't block the
// wait.
struct Shrinking {
    engine::Ref<ShapeContainer> slot;
    engine::Ref<ShapeInfo> shape;
    bool Cleared() const {
        const ShapeContainer* s = slot.Get();
        return !s || !shape.Get() || s->shapeInfo.Get() != shape.Get();
    }
};

bool AllCleared(const std::vector<Shrinking>& shrinking) {
    return std::all_of(shrinking.begin(), shrinking.end(), [](const Shrinking& s) { return s.Cleared(); });
}

// The restore must not come before the shrink of the same slot has cleared it, or that clear would
// destroy the restored shape.
engine::Task FillAfterClears(engine::Ref<BlockShapeManager> manager, std::vector<Shrinking> shrinking,
                             bool enabled) {
    // The coroutine takes its arguments by value, and the wait copies the list, because both
    // outlive the call that started them. An empty list counts as cleared and skips the wait.
    if (!AllCleared(shrinking)) co_await engine::WaitUntil{[shrinking] { return AllCleared(shrinking); }};
    // The manager may have been destroyed during the wait, so it is looked up only now.
    BlockShapeManager* m = manager.Get();
    if (!m) co_return;
    for (size_t i = 0; i < m->ShapeContainers.size(); ++i) {
        ShapeContainer* slot = m->ShapeContainers[i].Get();
        if (!slot) continue;
        // Switching on gives every live slot a one-cell shape, even one that was empty before.
        // Switching off restores only the slots that had a shape set aside.
        if (enabled)
            slot->CreateShape(OneCellShape());
        else if (i < m->backDatas.size() && m->backDatas[i])
            slot->CreateShape(m->backDatas[i]);
    }
    // Cleared only after the restore, so switching on again before that point keeps the original
    // shapes.
    if (!enabled) m->haveBackDatas = false;
}

}  // namespace

void BlockShapeManager::OnOneBlockEnabledChange(bool enabled) {
    engine::World* world = GetWorld();
    // Shapes are set aside only if none are held yet. Otherwise a second switch-on would overwrite
    // the originals with the one-cell shapes now in the slots.
    if (enabled && !haveBackDatas) {
        backDatas.assign(ShapeContainers.size(), nullptr);
        for (size_t i = 0; i < ShapeContainers.size(); ++i)
            if (ShapeContainer* slot = ShapeContainers[i].Get(); slot && slot->HasShape())
                backDatas[i] = slot->shapeData;
        haveBackDatas = true;
    }
    std::vector<Shrinking> shrinking;
    for (auto& c : ShapeContainers) {
        ShapeContainer* slot = c.Get();
        ShapeInfo* shape = slot ? slot->shapeInfo.Get() : nullptr;
        if (!shape) continue;
        shrinking.push_back({c, shape});
        engine::Ref<ShapeContainer> slotRef = c;
        engine::Ref<ShapeInfo> shapeRef = shape;
        auto clear = [slotRef, shapeRef] {
            ShapeContainer* s = slotRef.Get();
            // The shrink may finish after the slot has received another shape, so it clears only
            // the shape it was started for.
            if (s && shapeRef.Get() && s->shapeInfo.Get() == shapeRef.Get()) s->Clear();
        };
        if (world) {
            // Earlier tweens on the node are stopped first, so they can't work against the shrink
            // to zero.
            world->Tweens().KillTweens(*shape->GetNode());
            world->Tweens().Scale(*shape->GetNode(), 0.0f, kSwapShrinkTime).OnComplete(clear);
        } else {
            clear();
        }
    }
    if (!world) return;
    // swap_ holds first the delay and then the coroutine it starts, so this one Cancel stops a
    // pending swap at either stage and only the latest switch fills the slots.
    swap_.Cancel();
    engine::Ref<BlockShapeManager> self = this;
    swap_ = Extentions::DelayDoAction(*this, kSwapWait, [self, shrinking = std::move(shrinking), enabled] {
        BlockShapeManager* m = self.Get();
        if (!m) return;
        if (engine::World* w = m->GetWorld())
            m->swap_ = w->Timers().Start(*m->GetNode(), FillAfterClears(self, shrinking, enabled));
    });
}

}  // namespace Tavrin
