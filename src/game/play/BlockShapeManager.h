#pragma once
#include <vector>

#include "common/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "game/board/ShapeBlockData.h"
#include "game/levels/BoardCell.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class GameLevel;
class ShapeContainer;
class ShapeInfo;

/// The slots below the board: fills them from the shape supply (all three at once, only when all are
/// used), restores them from a saved game, gives the revive shapes, swaps them for one-cell shapes while
/// the one-block prop is on, saves them after each drop of a classic game, and runs the dead-board check
/// that ends the game when no shape fits.
class BlockShapeManager : public MonoSingleton<BlockShapeManager>, public IShapeSlots {
  public:
    const char* TypeName() const override { return "BlockShapeManager"; }

    /// Seconds from StartGame (and from a revive) to the fill.
    static constexpr double kFillDelay = 0.1;
    /// Seconds from the revive fill to the dead-board check.
    static constexpr double kReviveCheckDelay = 0.5;
    /// Seconds of the one-block swap's shrink, and of its wait before the new shapes come.
    static constexpr float kSwapShrinkTime = 0.2f;
    static constexpr double kSwapWait = 0.2;

    /// The slots, left to right. When the scene names none, the ShapeContainers among the manager's
    /// descendants, in drawing order.
    std::vector<engine::Ref<ShapeContainer>> ShapeContainers;
    /// Shapes set aside while the one-block prop is on; null for a slot that was empty.
    std::vector<const ShapeBlockData*> backDatas;
    bool haveBackDatas = false;

    void StartGame();
    void FillShapeContainer() override;
    void FillReviveContainer();
    void GameRevive();
    void ClearContainers();
    /// Each present entry's catalogue shape in its slot, in its saved orientation, without the pop. The
    /// saved colour index is not applied: the shape shows its kind's current colour.
    void StartGameFromRecord(const std::vector<BoardBlockShapeData>& shapeDatas);
    /// The same for the level's slot entries, then the dead-board check at once.
    void StartLevel(const GameLevel& level);
    /// Stores the slots' shapes and the play time with the saved classic game.
    void SaveShapeInfo();
    /// The slots' shapes as records keep them, in slot order, none for an empty slot.
    SlotShapeInfos SlotShapes() const;
    /// The slots' shapes in slot order, null for an empty slot.
    std::vector<ShapeInfo*> GetShapeInfos() const;
    ShapeContainer* GetContainer(int index) const;
    size_t ContainerCount() const { return ShapeContainers.size(); }
    /// At most one shape in the slots and none of them fits anywhere (also true with no shape at all).
    bool IsOnlyOneAndCanNotPlace() const;

    void CheckOnBoardShapeStatus() override;
    /// After a turn in a slot: the shading and the single-placement hint, never an end, never a save.
    void CheckOnBoardShapeStatusWhenRotate();
    void OnOneBlockEnabledChange(bool enabled);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void HandleAwake() override;

  private:
    struct Placements {
        std::vector<ShapeInfo*> shapes;
        /// Per shape, the anchor cells where it fits.
        std::vector<rules::BoardBits> anchors;
        bool Any() const;
    };
    Placements FindPlacements() const;
    /// Shading and the hint; answers whether any shape fits.
    bool ShowPlacements(const Placements& found);
    void FindContainers();

    /// Runs `step` after `seconds`, as work of the game in play.
    void DelayForThisGame(double seconds, void (BlockShapeManager::*step)());

    engine::Connection oneBlockChanged_;
    engine::TimerHandle swap_;
};

}  // namespace Tavrin
