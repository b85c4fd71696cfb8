#pragma once
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "game/board/BoardLine.h"
#include "game/board/BoardSize.h"
#include "game/rules/Board.h"

namespace Tavrin {

class Block;
class GameLevel;
class ShapeInfo;

/// Places the cells of the board in rows and columns (what a grid layout group does): cell size,
/// spacing and a fixed column count, centred in the board's content.
struct BoardGridLayout {
    engine::Vec2 cellSize{116.0f, 116.0f};
    engine::Vec2 spacing{0.0f, 0.0f};
    int constraintCount = 8;

    /// The anchored position of the cell at (row, column).
    engine::Vec2 CellPosition(int row, int column) const;
};

/// The board of the play screen: builds, resets and reveals the grid of cells, writes a level's starting
/// layout onto it, and answers the fit test. Cells are made once per size and reset in place between
/// games, so a restart on the same size makes no objects.
class BlockBoardManager : public MonoSingleton<BlockBoardManager> {
  public:
    const char* TypeName() const override { return "BlockBoardManager"; }

    /// Parent of the cell objects; the manager's own node when unset.
    engine::NodeRef boardContent;
    /// Cell templates of the two layouts.
    std::string blockTemplate_8x8 = "Board/Block_8x8";
    std::string blockTemplate_10x10 = "Board/Block_10x10";
    BoardGridLayout gridLayoutGroup;
    /// Pause between two diagonals of the reveal.
    float animDeltaTime = 0.033f;
    /// The template in use.
    std::string emptyBlockTemplate;
    /// All cells, row by row (index = rowID × boardSize + columnID).
    std::vector<Block*> allBlocks;
    /// The same cells addressed [column][row].
    std::vector<std::vector<Block*>> blocks;
    BoardSize nowBoardSize = BoardSize::X8;
    int boardSize = 8;
    /// Edge of one cell in layout units, from the template.
    int blockSize = 116;

    /// Seconds the reveal waits before the first diagonal.
    static constexpr double kRevealDelay = 0.2;

    /// Reuses the cells (reset without animation) when the size is the one built and no reveal is asked
    /// for; otherwise rebuilds them, hidden when `playAnim`, and plays the reveal.
    void CreateBoard(bool playAnim, BoardSize size);
    /// Destroys every cell and every bubble overlay.
    void ClearBoard();
    void MakeLevel(const std::shared_ptr<GameLevel>& gameLevel);
    /// Diagonal by diagonal from the top-right corner to the bottom-left one, after 0.2 s, one every
    /// `animDeltaTime`.
    void ShowBoardAnim();

    /// Whether `shape` fits with its anchor on `block` (only filled cells are occupied).
    bool CheckCanDropShape(const Block* block, const ShapeInfo& shape) const;
    /// The same, appending each covered cell to `tryDropBlocks` and setting each shape cell's
    /// highLightingBlock; on failure what was appended stays (the caller clears it).
    bool CheckCanDropShape(const Block* block, ShapeInfo& shape, std::vector<Block*>& tryDropBlocks) const;

    /// The cell at (row, column), or null off the board.
    Block* GetBlock(int row, int column) const;
    /// The board's cells as the rules core's bits: the filled ones, and with `withPreview` the previewed
    /// ones too (a line through a preview counts as complete).
    rules::BoardBits Occupied(bool withPreview) const;
    /// What a line check counts as filled: the previewed cells and the filled ones that no break under
    /// way will empty (a line through those would not be full by the time it broke).
    rules::BoardBits LineOccupied() const;
    /// The cells of a row or column, in line order.
    BoardLine LineCells(rules::Line line) const;

  protected:
    void HandleAwake() override;

  private:
    engine::Node& Content();
    Block* MakeCell(const std::string& templateName);
    void HandOverCells();
    void RevealDiagonal(int index);

    std::vector<engine::TimerHandle> reveal_;
};

}  // namespace Tavrin
