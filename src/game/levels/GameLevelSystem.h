#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/storage/StorageData.h"
#include "engine/Event.h"
#include "game/core/FrameSystem.h"
#include "game/levels/BoardCell.h"
#include "game/levels/GameLevel.h"
#include "game/levels/PlacementSearch.h"
#include "game/levels/ShapeCatalogue.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// One filled cell of the saved classic board.
struct BlockRecordData {
    int rowID = 0;
    int columnID = 0;
    int blockID = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"rowID", &BlockRecordData::rowID},
                          Field{"columnID", &BlockRecordData::columnID},
                          Field{"blockID", &BlockRecordData::blockID}};
    }
    bool operator==(const BlockRecordData&) const = default;
};

/// One shape waiting in a slot of the saved classic game.
struct BoardBlockShapeData {
    int index = 0;
    int shapeID = 0;
    int imageIndex = 0;
    /// `ShapeRotateType` as int.
    int rotateType = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"index", &BoardBlockShapeData::index},
                          Field{"shapeID", &BoardBlockShapeData::shapeID},
                          Field{"imageIndex", &BoardBlockShapeData::imageIndex},
                          Field{"rotateType", &BoardBlockShapeData::rotateType}};
    }
    bool operator==(const BoardBlockShapeData&) const = default;
};

/// The level system: the shape supply pool and how each mode refills it, the saved classic game, the
/// placement search over the board and the last-move hint, and a small per-day game-over counter.
/// Its stored values live under "GameLevelSystem" + the field name.
class GameLevelSystem : public FrameSystem {
  public:
    static std::string MakeKey(const std::string& str) { return "GameLevelSystem" + str; }

    /// The board's cells, row by row; handed over by the board whenever it builds or clears itself.
    std::vector<IBoardCell*> nowLevelAllBlocks;
    /// Catalogue shape identifiers in drawing order.
    std::vector<int> shapeBlockProbabilityPool;
    std::vector<BlockRecordData> AllBlockRecordDatas;
    std::vector<BoardBlockShapeData> AllBlockShapeDatas;
    std::unique_ptr<StorageData<std::string>> allBlockRecordDataStr;
    std::unique_ptr<StorageData<std::string>> allBlockShapeDataStr;
    /// Play time of the saved classic game, whole seconds.
    std::unique_ptr<StorageData<int>> currentGameDuration;
    /// Game overs of the board since the last day change.
    std::unique_ptr<StorageData<int>> todayGameOverSum;
    /// The day `todayGameOverSum` was last reset on ("yyyy-MM-dd").
    std::unique_ptr<StorageData<std::string>> gameDateStr;
    /// Raised after each change of the pool made here.
    engine::Event<> onPoolChange;
    /// The cells of the only placement left, while the last-move hint shows or is paused.
    std::optional<std::vector<IBoardCell*>> lastGuideBlocks;
    /// The current game has raised the best score.
    bool getNewHighestScore = false;
    /// A board of the first-play guide is on the play screen. It stays true after the last step (the guide
    /// then counts as done) until the first real game starts, so the guide's last board is never saved
    /// as a classic game.
    bool guideBoardInPlay = false;
    /// Refill wave of the current game: 1 at a refill with score 0, then 2, 3, …
    int waveCount = 0;

    std::vector<int>& blocksPool() { return shapeBlockProbabilityPool; }

    /// Creates the stored values, reads the saved classic game, enters Ready, deals colours, fills the
    /// pool at score 0 and checks the day.
    void Init() override;
    void Destroy() override {}

    /// Start of every game: colours dealt anew, a fresh pool at score 0, the saved classic game dropped.
    void Restart();
    /// Appends one refill to the pool, by the current mode; `random` shuffles it (classic bag).
    void CreateShapeBlockProbabilityList(int nowScore, bool random);
    /// Takes the next identifier from the pool, refilling it first at the current score when it is empty.
    /// None only when even a refill brings nothing.
    std::optional<int> TakeNextShapeId();
    /// The catalogue entry of the next identifier in the pool; null when the catalogue lacks it.
    const ShapeBlockData* GetNextShapeData();
    /// The pool becomes the level's listed shapes, in order (no shuffle, no pool event).
    void FillShapePool(const GameLevel& gameLevel);
    /// The board has no move left: the saved classic game is dropped and the day's game overs counted.
    void HandleGameOver();
    /// Resets the day's counter when the stored day is not today (once per run, from Init).
    void CheckGameDate();
    void ResetData();

    /// The board hands its cell list over (after every build or clear). A hint on cells of the old
    /// list is forgotten, since those cells may be gone.
    void SetNowLevelAllBlocks(std::vector<IBoardCell*> cells);

    /// For each of `shapes` in order, the anchor cells where it fits on the current board (the
    /// dead-board check). A grid position without a cell object counts as taken.
    std::vector<rules::BoardBits> FindPlacements(const std::vector<const rules::Shape*>& shapes) const;
    /// The board cells `shape` covers with its anchor on grid position `anchor`, in the shape's cell order.
    std::vector<IBoardCell*> CellsOf(const rules::Shape& shape, int anchor) const;
    /// Every placement of `shapes` on the current board (see PlacementSearch::Find), as board cells.
    std::map<int, std::vector<std::vector<IBoardCell*>>> GetCanPlaceShapes(
        const std::vector<ShapeFootprint>& shapes) const;
    /// The side of the current board's grid, and which of its positions are taken.
    int BoardSide() const { return side_; }
    rules::BoardBits CurrentOccupancy() const;

    /// The last-move hint: remember the cells and pulse their hint frames; pause (frames off, cells
    /// kept); continue (frames on again, animated); stop (frames off, cells forgotten).
    void HandleShowGuideLastOne(std::vector<IBoardCell*> cells);
    void HandlePauseGuideLastOne();
    void HandleContinueGuideLastOne();
    void HandleStopGuideLastOne();
    bool CheckGuideLastOne() const { return lastGuideBlocks.has_value(); }

    /// The saved classic game. Reading: a non-empty stored text becomes the list (an unreadable one is
    /// logged and counts as no saved game).
    void ReadAllBlockRecordData();
    void ReadAllBlockShapeData();
    /// Whether a classic start resumes: the saved cell list is not empty.
    bool HasLevelRecord() const { return !AllBlockRecordDatas.empty(); }
    /// After a drop in classic play: every filled cell of the board. Nothing while the guide runs or its
    /// board is on the play screen.
    void SaveAllBlockInLevel();
    /// With the board: the slots' shapes and the play time (seconds, truncated to whole seconds).
    /// Nothing while the guide runs or its board is on the play screen.
    void SaveAllBlockShape(const SlotShapeInfos& shapeInfos, double currentPlaySeconds);
    /// Both lists emptied and both texts stored as ""; the play time is left.
    void ResetAllLevelRecordData();
    void SaveAllBlockRecordData();
    void SaveAllBlockShapeData();

  private:
    /// The grid of nowLevelAllBlocks, worked out when the list is handed over: its side, the position
    /// of each listed cell (−1 when off the grid), the cell at each position, and the positions without
    /// a cell object.
    int side_ = 0;
    std::vector<int> positions_;
    std::vector<IBoardCell*> byPosition_;
    rules::BoardBits missing_ = 0;
};

}  // namespace Tavrin
