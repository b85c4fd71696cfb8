/*
 * Builds the square grid of cells, loads a level onto it and answers which cells are occupied,
 * what a line contains and whether a shape fits. CreateBoard makes the cells and MakeLevel fills
 * them, reusing them when the size is unchanged; the queries then turn cell state into bits for
 * the rules code. The cells are held in allBlocks, by column and row in blocks, and by the level
 * system, so these must be renewed together when cells are made or destroyed.
 */
#include "game/board/BlockBoardManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/BoxHitArea.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardTiming.h"
#include "game/board/BubbleManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameLevelSystem.h"
#include "game/rules/Board.h"

namespace Tavrin {

namespace {

// A cell built in code, for a board whose template is missing: same layers, plain pictures.
std::shared_ptr<engine::Node> DefaultCell(float size) {
    auto cell = engine::Node::Make("Block");
    cell->SetSizeDelta({size, size});
    cell->AddComponent<engine::BoxHitArea>();
    for (const char* layer :
         {"boardImage", "blockImage", "itemImage", "iceImage", "overImage", "guideImage", "objScanLight"}) {
        engine::Node* child = cell->CreateChild(layer);
        child->SetSizeDelta({size, size});
        auto* image = child->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->color = Block::colorAlpha0;
    }
    cell->FindChild("boardImage")->GetComponent<engine::Image>()->color = engine::Color::White();
    // Block switches these layers on when needed. The block and over layers stay active at alpha 0
    // instead, since Block shows them through colour alone.
    for (const char* hidden : {"itemImage", "iceImage", "guideImage", "objScanLight"})
        cell->FindChild(hidden)->SetActive(false);
    // Comes after the layers because Block looks them up by name once and does not search again.
    cell->AddComponent<Block>();
    return cell;
}

}  // namespace

// Centres the grid on the origin, with row 0 at the largest y. With 8 columns and a step of 100,
// half is 3.5: cell (0, 0) lies at (−350, 350) and (7, 7) at (350, −350). Rows use the column
// count too, so the grid has to be square.
engine::Vec2 BoardGridLayout::CellPosition(int row, int column) const {
    const int columns = constraintCount > 0 ? constraintCount : 1;
    const engine::Vec2 step = cellSize + spacing;
    const float half = float(columns - 1) * 0.5f;
    return {(float(column) - half) * step.x, (half - float(row)) * step.y};
}

void BlockBoardManager::HandleAwake() {
    RegisterBoardComponents();
    if (!boardContent)
        if (engine::Node* content = GetNode()->FindChild("boardContent")) boardContent = content->Ref();
}

engine::Node& BlockBoardManager::Content() {
    if (engine::Node* content = boardContent.Get()) return *content;
    return *GetNode();
}

// Takes the row first, while blocks is indexed by column first. The test against the vectors
// matters after ClearBoard, which empties them but leaves boardSize as it was.
Block* BlockBoardManager::GetBlock(int row, int column) const {
    if (row < 0 || column < 0 || row >= boardSize || column >= boardSize) return nullptr;
    if (static_cast<size_t>(column) >= blocks.size() ||
        static_cast<size_t>(row) >= blocks[size_t(column)].size())
        return nullptr;
    return blocks[size_t(column)][size_t(row)];
}

// CreateBoard uses the result untested, so a missing template falls back to DefaultCell and a
// template without a Block gets one added.
Block* BlockBoardManager::MakeCell(const std::string& templateName) {
    engine::Node& content = Content();
    engine::Node* node = engine::Template::Instantiate(templateName, &content);
    if (!node) node = content.AddChild(DefaultCell(float(blockSize)));
    Block* block = node->GetComponent<Block>();
    if (!block) {
        engine::Log::Warning(
            fmt::format("[BlockBoardManager] cell template '{}' has no Block", templateName));
        block = node->AddComponent<Block>();
    }
    return block;
}

void BlockBoardManager::CreateBoard(bool playAnim, BoardSize size) {
    RegisterBoardComponents();
    if (!allBlocks.empty()) {
        // Clearing in place keeps the cell pointers held elsewhere valid. The size kinds are
        // compared, not the cell counts: going from Old_X10 to X10 rebuilds although both are 10 ×
        // 10.
        if (size == nowBoardSize && !playAnim) {
            for (Block* b : allBlocks) b->ClearBlock(false);
            return;
        }
        ClearBoard();
    }
    const bool wide = size == BoardSize::Old_X10 || size == BoardSize::X10;
    emptyBlockTemplate = wide ? blockTemplate_10x10 : blockTemplate_8x8;
    boardSize = wide ? 10 : 8;
    nowBoardSize = size;

    // The first number of the template's layout size becomes blockSize, cut to an integer (98.6
    // gives 98); without it blockSize keeps its value. This has to precede the grid positions,
    // which depend on it.
    if (auto tree = engine::Template::Load(emptyBlockTemplate)) {
        const auto layout = tree->find("layout");
        if (layout != tree->end() && layout->is_object()) {
            const auto s = layout->find("size");
            if (s != layout->end() && s->is_array() && !s->empty() && (*s)[0].is_number())
                blockSize = static_cast<int>((*s)[0].get<float>());
        }
    }
    gridLayoutGroup.cellSize = {float(blockSize), float(blockSize)};
    gridLayoutGroup.constraintCount = boardSize;

    blocks.assign(size_t(boardSize), std::vector<Block*>(size_t(boardSize), nullptr));
    allBlocks.reserve(size_t(boardSize * boardSize));
    for (int row = 0; row < boardSize; ++row) {
        for (int column = 0; column < boardSize; ++column) {
            Block* block = MakeCell(emptyBlockTemplate);
            engine::Node* node = block->GetNode();
            node->SetName(fmt::format("Block_{}_{}", row, column));
            node->SetLocalScale(1.0f);
            node->SetAsLastSibling();
            node->SetAnchoredPosition(gridLayoutGroup.CellPosition(row, column));
            block->rowID = row;
            block->columnID = column;
            if (playAnim) block->HideBoard();
            allBlocks.push_back(block);
            blocks[size_t(column)][size_t(row)] = block;
        }
    }
    HandOverCells();
    if (playAnim) ShowBoardAnim();
}

void BlockBoardManager::HandOverCells() {
    auto* levels = Game::Instance().GetSystem<GameLevelSystem>();
    if (!levels) return;
    levels->SetNowLevelAllBlocks(std::vector<IBoardCell*>(allBlocks.begin(), allBlocks.end()));
}

void BlockBoardManager::ClearBoard() {
    // Pending reveals look cells up by position, so left running they would uncover cells of the
    // next board too early.
    for (auto& handle : reveal_) handle.Cancel();
    reveal_.clear();
    for (Block* b : allBlocks)
        if (engine::Node* n = b->GetNode()) n->Destroy();
    allBlocks.clear();
    blocks.clear();
    if (BubbleManager* bubbles = BubbleManager::Instance()) bubbles->RemoveAll();
    // Gives the level system an empty list in place of the cells that are being destroyed.
    HandOverCells();
}

void BlockBoardManager::MakeLevel(const std::shared_ptr<GameLevel>& gameLevel) {
    GameGloble::nowLevel = gameLevel;
    if (!gameLevel) return;
    if (gameLevel->boardSize == nowBoardSize && !allBlocks.empty()) {
        for (Block* b : allBlocks) b->ClearBlock(false);
    } else {
        CreateBoard(false, gameLevel->boardSize);
    }
    for (const auto& data : gameLevel->blockDatas) {
        Block* block = GetBlock(data.rowId, data.colId);
        if (!block) {
            engine::Log::Warning(fmt::format(
                "[BlockBoardManager] level cell row {} column {} is off the board", data.rowId, data.colId));
            continue;
        }
        block->SetBlockId(data.blockId);
        // The value is an obstacle code, not a layer count: 32 means theme 3 with 2 layers.
        block->SetIceLevel(data.iceLevel);
    }
}

void BlockBoardManager::ShowBoardAnim() {
    engine::World* world = GetWorld();
    if (!world) return;
    for (auto& handle : reveal_) handle.Cancel();
    reveal_.clear();
    const int diagonals = 2 * boardSize - 1;
    const double step = AsSeconds(animDeltaTime);
    for (int i = 0; i < diagonals; ++i)
        reveal_.push_back(
            world->Timers().After(*this, kRevealDelay + step * i, [this, i] { RevealDiagonal(i); }));
}

// Walks one diagonal towards higher rows and columns. On a board of 8, index 0 is the single cell
// at row 0, column 7; index 7 starts at (0, 0) and covers 8 cells; index 14 is row 7, column 0.
void BlockBoardManager::RevealDiagonal(int index) {
    const int m = boardSize - 1;
    int row = index <= m ? 0 : index - m;
    int column = index <= m ? m - index : 0;
    for (; row <= m && column <= m; ++row, ++column) {
        Block* block = GetBlock(row, column);
        if (!block) {
            engine::Log::Error(fmt::format("FindAnimBlocks nowRow:{},nowColumn:{}", row, column));
            continue;
        }
        block->ShowBoard();
    }
}

// The bit number is row × boardSize + column, so row 2, column 3 on a board of 8 is bit 19. A
// fading cell still counts here, which keeps shapes off it.
rules::BoardBits BlockBoardManager::Occupied(bool withPreview) const {
    rules::BoardBits bits = 0;
    for (const Block* b : allBlocks)
        if (b->isFilled || (withPreview && b->IsHighlight))
            bits |= rules::Bit(b->rowID * boardSize + b->columnID);
    return bits;
}

// Differs from Occupied for cells that are about to empty: they cannot complete another line,
// while previewed cells count as if already dropped.
rules::BoardBits BlockBoardManager::LineOccupied() const {
    rules::BoardBits bits = 0;
    for (const Block* b : allBlocks)
        if ((b->isFilled && !b->WillBeEmpty()) || b->IsHighlight)
            bits |= rules::Bit(b->rowID * boardSize + b->columnID);
    return bits;
}

BoardLine BlockBoardManager::LineCells(rules::Line line) const {
    BoardLine cells;
    cells.reserve(size_t(boardSize));
    for (int k = 0; k < boardSize; ++k) {
        // Undoes the numbering used for the bits: 19 on a board of 8 gives row 2, column 3.
        const int index = line.Cell(boardSize, k);
        cells.push_back(GetBlock(index / boardSize, index % boardSize));
    }
    return cells;
}

bool BlockBoardManager::CheckCanDropShape(const Block* block, const ShapeInfo& shape) const {
    if (!block) return false;
    return rules::FirstBlockedCell(boardSize, Occupied(false), shape.RulesShape(), block->rowID,
                                   block->columnID) < 0;
}

// Collects while it tests: a blocked index of 2 means shape cells 0 and 1 passed, and these are
// appended and linked although the answer is false. Nothing is cleared first, so old entries and
// links are the caller's to remove. RulesShape has to list the cells in the order of ShapeBlocks.
bool BlockBoardManager::CheckCanDropShape(const Block* block, ShapeInfo& shape,
                                          std::vector<Block*>& tryDropBlocks) const {
    if (!block) return false;
    const int blocked = rules::FirstBlockedCell(boardSize, Occupied(false), shape.RulesShape(), block->rowID,
                                                block->columnID);
    const size_t passed = blocked < 0 ? shape.ShapeBlocks.size() : size_t(blocked);
    for (size_t i = 0; i < passed && i < shape.ShapeBlocks.size(); ++i) {
        ShapeBlock& cell = shape.ShapeBlocks[i];
        // The offsets shift the shape so that its start cell lands on block: with startOffsetX 1,
        // a shape cell in row 2 held over board row 4 goes to row 5.
        Block* target = GetBlock(block->rowID + (cell.rowID - shape.startOffsetX),
                                 block->columnID + (cell.columnID - shape.startOffsetY));
        if (!target) return false;
        tryDropBlocks.push_back(target);
        cell.highLightingBlock = target;
    }
    return blocked < 0;
}

}  // namespace Tavrin
