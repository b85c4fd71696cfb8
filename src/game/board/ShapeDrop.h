#pragma once
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "game/board/BoardLine.h"
#include "game/rules/Board.h"

namespace Tavrin {

class BlockGameManager;

/// A drop and what follows it: the landing, the line check, the timed outward break with what each
/// broken cell reports, the points of the drop, and the reaction to each change of the score.
class ShapeDrop {
  public:
    explicit ShapeDrop(BlockGameManager& game) : game_(game) {}
    ShapeDrop(const ShapeDrop&) = delete;
    ShapeDrop& operator=(const ShapeDrop&) = delete;

    void HandleShapePlace();
    void CheckBoardStatus();

    void CheckCanBreakLine(std::vector<BoardLine>& breakingRows, std::vector<BoardLine>& breakingColumns,
                           BoardLine& lastPlaceBlocks);
    std::optional<BoardLine> GetEntireRow(int rowID) const;
    std::optional<BoardLine> GetEntireColumn(int columnID) const;
    void FindLastPlaceBlockInBreaking(const BoardLine& breakingBlocks, BoardLine& lastPlaceBlocks) const;
    void RefreshWithPlaceBlock(const BoardLine& breakingBlocks, const Block* lastPlaceBlock, int colourId);
    engine::Vec2 GetScorePos(const BoardLine& lastPlaceBlocks) const;

    void BreakAllCompletedLines(const std::vector<BoardLine>& breakingRows,
                                const std::vector<BoardLine>& breakingColumns, engine::Vec2 scorePos,
                                engine::Color blockColor);
    void BreakThisLine(const BoardLine& breakingLine, engine::Vec2 scorePos);
    void ShowBreakLineAnim(const BoardLine& breakingLine, int beginIndex, int endIndex);
    void BreakBlock(Block& block);

    /// Line points for `lines` lines completed by one drop in the current mode.
    static int LinePoints(int lines);
    /// How the current mode pays for lines.
    static rules::ScoreRule ScoreRuleOfMode();

    void OnScoreChanged(int oldScore, int nowScore);
    /// The dead-board check, on the board as it will be: while completed lines are still breaking it
    /// waits for them to end.
    void RunDeadBoardCheck();
    /// Some cell of the board is still to break or fading out.
    bool BoardIsBreaking() const;

  private:
    using CellRefs = std::vector<engine::Ref<Block>>;
    /// The whole row or column when every cell is filled or previewed.
    std::optional<BoardLine> EntireLine(rules::Line line) const;
    void BreakLineNow(const CellRefs& line, engine::Vec2 scorePos);
    void BreakSequence(const CellRefs& line, int beginIndex, int endIndex);
    void CheckDeadBoardNow();
    engine::Task CheckOnceSettled();

    BlockGameManager& game_;
    engine::TimerHandle settledCheck_;
};

}  // namespace Tavrin
