/*
 * Works out what follows from a release: the landing, completed lines, points, the breaking of
 * cells and the check for a board without room. HandleShapePlace starts the landing animation, and
 * after it and a delay CheckBoardStatus refills the slots, finds lines and scores them. The
 * highlighted cells of the last preview say where the shape went, so they have to last until
 * CheckBoardStatus clears them; checkBreaking is set for that stretch. The rules core decides
 * lines and points, while the code here drives cells, effects and timing. Score changes in turn
 * lead to the daily win and the dead-board check.
 */
#include "game/board/ShapeDrop.h"

#include <algorithm>

#include "common/Extentions.h"
#include "common/Saturating.h"
#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockEffectManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BoardFeedback.h"
#include "game/board/BoardLine.h"
#include "game/board/BoardTiming.h"
#include "game/board/ScoreType.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ThemeType.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/rules/Board.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

// --- the drop ---

void ShapeDrop::HandleShapePlace() {
    ShapeInfo* shape = game_.currentShape.Get();
    if (!shape) return;
    // Has to come before the current shape is let go. The first highlighted cell serves as the
    // anchor, the same cell that previews report by.
    if (game_.recorder && !game_.highlightingBlocks.empty()) {
        const Block* anchor = game_.highlightingBlocks.front();
        game_.recorder->ShapeDropped(game_.SlotOf(shape), anchor->rowID, anchor->columnID);
    }
    // Holds back new previews until CheckBoardStatus is done, as they would overwrite the
    // highlighted cells it still has to read.
    game_.checkBreaking = true;
    const bool rotated = shape->NowRotateType != ShapeRotateType::Up;
    // The landing belongs to the shape; its board check to the game it was dropped in.
    shape->PlayDropAnim(game_.dropTime, game_.dropEase, [this, dropGame = game_.ThisGame().Ref()] {
        // A restart during the landing begins another game. Without this test the old drop's check
        // would run on the new board.
        if (game_.InPlay(dropGame))
            Extentions::DelayDoAction(game_.ThisGame(), BlockGameManager::kCheckDelay,
                                      [this] { game_.CheckBoardStatus(); });
        if (GameLevelSystem* levels = BlockGameManager::Levels(); levels && levels->CheckGuideLastOne())
            levels->HandleStopGuideLastOne();
    });
    Game::Modules().props.OnShapeDrop(rotated);
    // From here the player can pick up the next shape while this one is still landing, so later
    // steps must not take currentShape for the dropped one.
    game_.currentShape = nullptr;
    GameModel& model = *Game::Instance().Model;
    // Counts the drops made since a revive; without a revive the count stays as it is. The
    // saturating sum stops at the largest value instead of wrapping to a negative one.
    if (model.ReviveNum.Value() > 0)
        model.AfterReviveStep.SetValue(SaturatingAdd(model.AfterReviveStep.Value(), 1));
}

void ShapeDrop::CheckBoardStatus() {
    game_.Wiring().slots.FillShapeContainer();
    // The number of cells and the lines are both taken from the highlighted cells, so both have to
    // be read before the list is cleared below.
    const int placed = static_cast<int>(game_.highlightingBlocks.size());
    std::vector<BoardLine> rows;
    std::vector<BoardLine> columns;
    BoardLine lastPlaceBlocks;
    CheckCanBreakLine(rows, columns, lastPlaceBlocks);
    game_.highlightingBlocks.clear();
    // Set before any points are added, because OnScoreChanged reads it to choose when the
    // dead-board check runs.
    game_._breaked = !rows.empty() || !columns.empty();
    if (BlockScoreManager* score = game_.Score())
        score->AddScore(game_.ThisGame(), rules::PlacementPoints(placed), {}, engine::Color::White(), false,
                        ScoreType::Null);
    if (game_._breaked) {
        // The line points take the colour of a placed cell inside a completed line. It is read
        // before the break, which may change the cell.
        const engine::Color colour =
            lastPlaceBlocks.empty() ? engine::Color::White()
                                    : BlocksConfig::Instance().GetNumColor(lastPlaceBlocks.front()->blockID);
        BreakAllCompletedLines(rows, columns, GetScorePos(lastPlaceBlocks), colour);
        if (GameGloble::CheckGuideFinish()) game_.NewPlayerStep(12);
    }
    // Comes last: once it is false, a drag may fill the highlighted list again.
    game_.checkBreaking = false;
}

// --- the line check ---

void ShapeDrop::CheckCanBreakLine(std::vector<BoardLine>& breakingRows,
                                  std::vector<BoardLine>& breakingColumns, BoardLine& lastPlaceBlocks) {
    // The results are emptied before the early return, so a caller never reads lines left from an
    // earlier call.
    breakingRows.clear();
    breakingColumns.clear();
    lastPlaceBlocks.clear();
    BlockBoardManager* board = game_.Board();
    const BoardLine& highlighting = game_.highlightingBlocks;
    if (!board || highlighting.empty()) return;
    // The rules core finds the lines and the placed cells in them; the cells only show the result.
    const int side = board->boardSize;
    std::vector<int> covered;
    covered.reserve(highlighting.size());
    // Cells are passed as flat indices: on a board 8 wide, row 2, column 3 is 2 * 8 + 3 = 19, and
    // 19 / 8 and 19 % 8 give 2 and 3 back. They go beside the occupancy because during a preview
    // they are not filled yet.
    for (const Block* b : highlighting) covered.push_back(b->rowID * side + b->columnID);
    std::vector<rules::Line> lines;
    rules::Board::CompletedLines(side, board->LineOccupied(), covered, lines);
    for (const rules::Line& line : lines)
        (line.isRow ? breakingRows : breakingColumns).push_back(board->LineCells(line));
    std::vector<int> inLines;
    rules::Board::CoveredInLines(side, lines, covered, inLines);
    for (int cell : inLines) lastPlaceBlocks.push_back(board->GetBlock(cell / side, cell % side));
    // During a preview the first cell is still empty and the colour is the held shape's. After the
    // landing the placed cells carry it, and the shape in the finger may already be the next one.
    const Block* source = highlighting.front();
    const ShapeInfo* shape = game_.currentShape.Get();
    const int colourId = source->isFilled || !shape ? source->blockID : shape->blockImageIndex + 1;
    // The check also paints: the cells of the found lines take the placed shape's picture. For a
    // preview, StopHighlighting undoes this through the reset of the board's images.
    for (const BoardLine& line : breakingRows) RefreshWithPlaceBlock(line, source, colourId);
    for (const BoardLine& line : breakingColumns) RefreshWithPlaceBlock(line, source, colourId);
}

std::optional<BoardLine> ShapeDrop::GetEntireRow(int rowID) const {
    return EntireLine({true, rowID});
}

std::optional<BoardLine> ShapeDrop::GetEntireColumn(int columnID) const {
    return EntireLine({false, columnID});
}

std::optional<BoardLine> ShapeDrop::EntireLine(rules::Line line) const {
    BlockBoardManager* board = game_.Board();
    // An index off the board gives no line, the same answer as for a line with gaps. Unlike
    // CheckCanBreakLine, this counts just what is on the board, not the cells under a held shape.
    if (!board || line.index < 0 || line.index >= board->boardSize) return std::nullopt;
    if (!rules::Board::Complete(board->boardSize, board->LineOccupied(), line)) return std::nullopt;
    return board->LineCells(line);
}

void ShapeDrop::FindLastPlaceBlockInBreaking(const BoardLine& breakingBlocks,
                                             BoardLine& lastPlaceBlocks) const {
    // Adds to the list without clearing it, so it can be called line by line; a placed cell where
    // two lines cross goes in once.
    for (Block* b : breakingBlocks)
        if (LineHas(game_.highlightingBlocks, b) && !LineHas(lastPlaceBlocks, b))
            lastPlaceBlocks.push_back(b);
}

void ShapeDrop::RefreshWithPlaceBlock(const BoardLine& breakingBlocks, const Block* lastPlaceBlock,
                                      int colourId) {
    if (!lastPlaceBlock) return;
    // Copied before the loop, because the source cell can be in the line itself and is then
    // repainted along with the others.
    const std::string picture = lastPlaceBlock->ShownSprite();
    for (Block* b : breakingBlocks) b->RefreshBlockImage(picture, colourId);
}

engine::Vec2 ShapeDrop::GetScorePos(const BoardLine& lastPlaceBlocks) const {
    // Avoids a division by zero; the position is then the origin. Otherwise it is the mean of the
    // cells, so cells at x 100, 200 and 300 give 200.
    if (lastPlaceBlocks.empty()) return {};
    engine::Vec2 sum;
    for (const Block* b : lastPlaceBlocks) sum += b->GetNode()->WorldPosition();
    return sum / float(lastPlaceBlocks.size());
}

// --- breaking ---

int ShapeDrop::LinePoints(int lines) {
    return rules::LinePoints(lines, ScoreRuleOfMode());
}

rules::ScoreRule ShapeDrop::ScoreRuleOfMode() {
    return GameGloble::gameMode == GameMode::DailyChallenge ? rules::ScoreRule::Linear
                                                            : rules::ScoreRule::Triangular;
}

void ShapeDrop::BreakAllCompletedLines(const std::vector<BoardLine>& breakingRows,
                                       const std::vector<BoardLine>& breakingColumns, engine::Vec2 scorePos,
                                       engine::Color blockColor) {
    // Rows and columns count alike: two rows and a column make 3, which shakes both animators,
    // raises maxConti to at least 3 and is graded Cool.
    const int lines = static_cast<int>(breakingRows.size() + breakingColumns.size());
    BoardFeedback& feedback = BoardFeedback::Get();
    feedback.PlayClearSound();
    if (lines >= 2) {
        if (engine::Animator* main = game_.gameMainAnimator.Get()) main->SetTrigger("Shake");
        if (lines >= 3)
            if (engine::Animator* leaf = game_.leafAnim.Get()) leaf->SetTrigger("Shake");
        GamePlayData& stats = GameGloble::nowPlayData;
        stats.contiblockNum += 1;
        stats.maxConti = std::max(stats.maxConti, lines);
    }
    ScoreType grade = ScoreType::Null;
    if (lines == 2) {
        grade = ScoreType::Good;
        feedback.PlaySound("good");
    } else if (lines == 3) {
        grade = ScoreType::Cool;
        feedback.PlaySound("cool");
    } else if (lines >= 4) {
        grade = ScoreType::Excellent;
        feedback.PlaySound("excellent");
    }
    if (BlockScoreManager* score = game_.Score())
        score->AddScore(game_.ThisGame(), LinePoints(lines), scorePos, blockColor, true, grade);
    feedback.DoClearVibrate(lines);

    // The breaking goes on in later frames, when a cell may be gone. References that can be tested
    // are therefore kept instead of the plain pointers.
    std::vector<CellRefs> all;
    for (const auto* group : {&breakingRows, &breakingColumns})
        for (const BoardLine& line : *group) all.emplace_back(line.begin(), line.end());
    if (engine::World* world = game_.GetWorld()) {
        // The cells learn of the break at once, although it is shown from the next frame on. A
        // cell where a row and a column cross is in two lists, so it gets this call twice and
        // BreakBlock twice.
        for (const CellRefs& line : all)
            for (const auto& cell : line)
                if (Block* b = cell.Get()) b->BreakAhead();
        world->Timers().NextFrame(game_.ThisGame(), [this, all = std::move(all), scorePos] {
            for (const CellRefs& line : all) BreakLineNow(line, scorePos);
        });
    }
}

void ShapeDrop::BreakThisLine(const BoardLine& breakingLine, engine::Vec2 scorePos) {
    BreakLineNow(CellRefs(breakingLine.begin(), breakingLine.end()), scorePos);
}

void ShapeDrop::BreakLineNow(const CellRefs& line, engine::Vec2 scorePos) {
    if (line.empty()) return;
    int nearest = 0;
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        Block* b = line[size_t(i)].Get();
        if (!b) continue;
        const float d = engine::Vec2::Distance(b->GetNode()->WorldPosition(), scorePos);
        // Cells that are gone are passed over, and of two equally near ones the first stays. If
        // none is left the index remains 0 and the sequences below find nothing to break.
        if (!found || d < best) {
            found = true;
            best = d;
            nearest = i;
        }
    }
    const int last = static_cast<int>(line.size()) - 1;
    // Two waves run outwards from the nearest cell. In a line of 8 with the nearest at 3, one
    // breaks 3, 2, 1, 0 and the other 4, 5, 6, 7, starting together. When the nearest is the last
    // cell, the first wave covers the whole line.
    BreakSequence(line, nearest, 0);
    if (nearest != last) BreakSequence(line, nearest + 1, last);
}

void ShapeDrop::ShowBreakLineAnim(const BoardLine& breakingLine, int beginIndex, int endIndex) {
    BreakSequence(CellRefs(breakingLine.begin(), breakingLine.end()), beginIndex, endIndex);
}

void ShapeDrop::BreakSequence(const CellRefs& line, int beginIndex, int endIndex) {
    const int count = static_cast<int>(line.size());
    if (beginIndex < 0 || beginIndex >= count || endIndex < 0 || endIndex >= count) return;
    const int direction = endIndex >= beginIndex ? 1 : -1;
    const double step = AsSeconds(game_.breakDeltaTime);
    engine::World* world = game_.GetWorld();
    int k = 0;
    for (int i = beginIndex;; i += direction, ++k) {
        engine::Ref<Block> cell = line[size_t(i)];
        // The first cell breaks at once and the k-th after k steps: with a step of 0.05, the cells
        // 3, 2, 1, 0 break at 0, 0.05, 0.10 and 0.15 seconds. Without a world there are no timers,
        // so all break immediately.
        if (k == 0 || !world) {
            if (Block* b = cell.Get()) BreakBlock(*b);
        } else {
            world->Timers().After(game_.ThisGame(), step * k, [this, cell] {
                if (Block* b = cell.Get()) BreakBlock(*b);
            });
        }
        // Tested after the cell is handled, so the end index is included in both directions, and
        // equal indices break a single cell.
        if (i == endIndex) break;
    }
}

void ShapeDrop::BreakBlock(Block& block) {
    const engine::Vec2 pos = block.GetNode()->WorldPosition();
    BlockEffectManager* effects = game_.Effects();
    // The cell has already changed when this returns, so the effects below use the values from
    // before the break that it hands back.
    const rules::CellBreak broken = block.BreakDecided();
    // No layer was lost, so this is a plain cell: it either reports its item or shows the clear
    // effect of its colour, not both.
    if (!broken.layerLost) {
        if (broken.reportedItem) {
            GameGloble::OnClearOrCollectItem(broken.reportedItem, pos, block.itemSize());
        } else if (effects) {
            effects->ShowEffect(BlocksConfig::Instance().GetClearEffect(broken.blockIdBefore), pos);
        }
        return;
    }
    const ThemesConfig& themes = ThemesConfig::Instance();
    const int theme = broken.iceThemeBefore;
    // Shown for each lost layer, with the level the ice had before. The crush animation and the
    // item report follow only when the break reports an item.
    if (effects) effects->ShowEffect(themes.GetClearEffect(theme, broken.iceLevelBefore), pos);
    if (!broken.reportedItem) return;  // layers remain
    if (effects) effects->CreateEffect(themes.GetCrushAnim(theme), pos);
    const engine::Vec2 size =
        theme == static_cast<int>(ThemeType::Bubble) ? block.bubbleSize() : block.iceSize();
    GameGloble::OnClearOrCollectItem(broken.reportedItem, pos, size);
}

// --- score changes ---

void ShapeDrop::OnScoreChanged(int oldScore, int nowScore) {
    if (GameGloble::gameMode == GameMode::DailyChallenge &&
        nowScore >= Orvane::Toolkits::CloudConfig::dailyWinScore()) {
        // The win can come while the next shape is already in the hand; it goes back to its slot
        // before the challenge ends.
        if (game_.currentShape) game_.HandleShapeBack();
        if (IDailyMode* daily = Game::Modules().daily) daily->DailyChallengeEnd(game_, true);
    }
    // A drop that completes lines adds points twice, first for the placement and then for the
    // lines. With lines, a gain of 9 or less starts no check, so a placement worth 4 is passed
    // over and a gain of 10 runs it at once. A drop without lines gets its check after a delay.
    if (!game_._breaked) {
        Extentions::DelayDoAction(game_.ThisGame(), BlockGameManager::kDeadBoardCheckDelay,
                                  [this] { RunDeadBoardCheck(); });
    } else if (nowScore - oldScore > 9) {
        RunDeadBoardCheck();
    }
}

void ShapeDrop::RunDeadBoardCheck() {
    if (!BoardIsBreaking()) {
        CheckDeadBoardNow();
        return;
    }
    // Cells still breaking count as filled for a fit: one check once they are gone does for all.
    if (settledCheck_.Pending()) return;
    if (engine::World* world = game_.GetWorld())
        settledCheck_ = world->Timers().Start(game_.ThisGame(), CheckOnceSettled());
}

engine::Task ShapeDrop::CheckOnceSettled() {
    // Judging sooner would count the breaking cells as taken and could find no room on a board
    // that is about to have some.
    co_await engine::WaitUntil{[this] { return !BoardIsBreaking(); }};
    CheckDeadBoardNow();
}

bool ShapeDrop::BoardIsBreaking() const {
    const BoardLine& cells = game_.GetAllBlocks();
    // One cell still on its way to empty is enough to hold the check back.
    return std::any_of(cells.begin(), cells.end(), [](const Block* b) { return b->WillBeEmpty(); });
}

void ShapeDrop::CheckDeadBoardNow() {
    game_.Wiring().slots.CheckOnBoardShapeStatus();
}

}  // namespace Tavrin
