#include "game/board/BlockGameManager.h"

#include <algorithm>
#include <cmath>

#include "common/Extentions.h"
#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/BoxHitArea.h"
#include "engine/Random.h"
#include "engine/Task.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockEffectManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardFeedback.h"
#include "game/board/BoardTiming.h"
#include "game/board/ScoreType.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/board/ThemeType.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

constexpr float kVanishingCellScale = 1.0f / 0.9f;

bool Contains(const BlockGameManager::Line& cells, const Block* b) {
    return std::find(cells.begin(), cells.end(), b) != cells.end();
}

GameLevelSystem* Levels() {
    return Game::Instance().GetSystem<GameLevelSystem>();
}

}  // namespace

void BlockGameManager::HandleAwake() {
    RegisterBoardComponents();
    engine::Node* node = GetNode();
    if (!boardManager)
        if (auto* b = node->GetComponentInChildren<BlockBoardManager>(true)) boardManager = b;
    if (!scoreManager)
        if (auto* s = node->GetComponentInChildren<BlockScoreManager>(true)) scoreManager = s;
    if (!effectManager)
        if (auto* e = node->GetComponentInChildren<BlockEffectManager>(true)) effectManager = e;
    scoreChanged_ = Game::Instance().Model->NowScore.OnValueChange.Connect(
        [this](int oldScore, int nowScore) { OnScoreChanged(oldScore, nowScore); });
}

void BlockGameManager::OnDestroy() {
    scoreChanged_.Disconnect();
    sweep_.Cancel();
    MonoSingleton<BlockGameManager>::OnDestroy();
}

BlockBoardManager* BlockGameManager::Board() const {
    if (BlockBoardManager* b = boardManager.Get()) return b;
    return BlockBoardManager::Instance();
}

BlockScoreManager* BlockGameManager::Score() const {
    if (BlockScoreManager* s = scoreManager.Get()) return s;
    return BlockScoreManager::Instance();
}

BlockEffectManager* BlockGameManager::Effects() const {
    if (BlockEffectManager* e = effectManager.Get()) return e;
    return BlockEffectManager::Instance();
}

const BlockGameManager::Line& BlockGameManager::GetAllBlocks() const {
    static const Line none;
    BlockBoardManager* board = Board();
    return board ? board->allBlocks : none;
}

// --- the drop spot and its preview ---

bool BlockGameManager::CanDropShape(Block* hitBlock) {
    StopHighlighting();
    ShapeInfo* shape = currentShape.Get();
    BlockBoardManager* board = Board();
    if (!shape || !board || !hitBlock) return false;
    if (board->CheckCanDropShape(hitBlock, *shape, highlightingBlocks)) {
        SetHighLightImage();
        return true;
    }
    hitBlocks.clear();
    const engine::Vec2 anchor = shape->firstBlockPos();
    const float side = float(board->blockSize) * ShapesConfig::ShapeNormalScale;
    if (engine::World* world = GetWorld()) {
        for (engine::Node* node : engine::BoxHitArea::OverlapBox(*world, anchor, {side, side})) {
            Block* cell = node->GetComponent<Block>();
            if (cell && cell != hitBlock && node->GetComponentInParent<BlockBoardManager>() == board)
                hitBlocks.push_back(cell);
        }
    }
    std::stable_sort(hitBlocks.begin(), hitBlocks.end(), [anchor](const Block* a, const Block* b) {
        return engine::Vec2::Distance(a->GetNode()->WorldPosition(), anchor) <
               engine::Vec2::Distance(b->GetNode()->WorldPosition(), anchor);
    });
    for (Block* candidate : hitBlocks) {
        highlightingBlocks.clear();
        if (board->CheckCanDropShape(candidate, *shape, highlightingBlocks)) {
            SetHighLightImage();
            return true;
        }
    }
    shape->ResetBlocksScale();
    highlightingBlocks.clear();
    return false;
}

void BlockGameManager::SetHighLightImage() {
    ShapeInfo* shape = currentShape.Get();
    if (!shape) return;
    for (Block* b : highlightingBlocks) b->SetHighlightImage(shape->blockImage);
    std::vector<Line> rows;
    std::vector<Line> columns;
    Line placed;
    CheckCanBreakLine(rows, columns, placed);
    std::vector<Line> lines = rows;
    lines.insert(lines.end(), columns.begin(), columns.end());
    Line vanishing;
    FindBreakingBlocksInHighlighting(lines, vanishing);
    shape->ResetBlocksScale();
    for (auto& cell : shape->ShapeBlocks) {
        Block* under = cell.highLightingBlock.Get();
        if (under && Contains(vanishing, under))
            if (engine::Node* n = cell.block.Get()) n->SetLocalScale(kVanishingCellScale);
    }
}

void BlockGameManager::StopHighlighting() {
    for (Block* b : highlightingBlocks) b->StopHighlighting();
    highlightingBlocks.clear();
    hittingBlock = nullptr;
    ResetOriginalSprite(GetAllBlocks());
}

void BlockGameManager::FindBreakingBlocksInHighlighting(const std::vector<Line>& breakingBlocks,
                                                        Line& targetBlocks) const {
    for (const Line& line : breakingBlocks)
        for (Block* b : line)
            if (Contains(highlightingBlocks, b) && !Contains(targetBlocks, b)) targetBlocks.push_back(b);
}

void BlockGameManager::ResetOriginalSprite(const Line& blocks) {
    for (Block* b : blocks) b->ResetBlockImage();
}

// --- the drop ---

void BlockGameManager::HandleShapePlace() {
    ShapeInfo* shape = currentShape.Get();
    if (!shape) return;
    checkBreaking = true;
    const bool rotated = shape->NowRotateType != ShapeRotateType::Up;
    shape->PlayDropAnim(dropTime, dropEase, [this] {
        Extentions::DelayDoAction(*this, kCheckDelay, [this] { CheckBoardStatus(); });
        if (GameLevelSystem* levels = Levels(); levels && levels->CheckGuideLastOne())
            levels->HandleStopGuideLastOne();
    });
    if (links.onShapeDrop) links.onShapeDrop(rotated);
    currentShape = nullptr;
    GameModel& model = *Game::Instance().Model;
    if (model.ReviveNum.Value() > 0) model.AfterReviveStep.SetValue(model.AfterReviveStep.Value() + 1);
}

void BlockGameManager::CheckBoardStatus() {
    if (links.fillShapeContainer) links.fillShapeContainer();
    const int placed = static_cast<int>(highlightingBlocks.size());
    std::vector<Line> rows;
    std::vector<Line> columns;
    Line lastPlaceBlocks;
    CheckCanBreakLine(rows, columns, lastPlaceBlocks);
    highlightingBlocks.clear();
    _breaked = !rows.empty() || !columns.empty();
    if (BlockScoreManager* score = Score())
        score->AddScore(placed, {}, engine::Color::White(), false, ScoreType::Null);
    if (_breaked) {
        const engine::Color colour =
            lastPlaceBlocks.empty() ? engine::Color::White()
                                    : BlocksConfig::Instance().GetNumColor(lastPlaceBlocks.front()->blockID);
        BreakAllCompletedLines(rows, columns, GetScorePos(lastPlaceBlocks), colour);
        if (GameGloble::CheckGuideFinish() && links.onNewPlayerStep) links.onNewPlayerStep(12);
    }
    checkBreaking = false;
}

// --- the line check ---

void BlockGameManager::CheckCanBreakLine(std::vector<Line>& breakingRows, std::vector<Line>& breakingColumns,
                                         Line& lastPlaceBlocks) {
    breakingRows.clear();
    breakingColumns.clear();
    lastPlaceBlocks.clear();
    std::vector<int> rowIds;
    std::vector<int> columnIds;
    for (const Block* b : highlightingBlocks)
        if (std::find(rowIds.begin(), rowIds.end(), b->rowID) == rowIds.end()) rowIds.push_back(b->rowID);
    for (const Block* b : highlightingBlocks)
        if (std::find(columnIds.begin(), columnIds.end(), b->columnID) == columnIds.end())
            columnIds.push_back(b->columnID);
    for (int row : rowIds)
        if (auto line = GetEntireRow(row)) breakingRows.push_back(std::move(*line));
    for (int column : columnIds)
        if (auto line = GetEntireColumn(column)) breakingColumns.push_back(std::move(*line));
    if (highlightingBlocks.empty()) return;
    // During a preview the first cell is still empty and the colour is the held shape's. After the
    // landing the placed cells carry it, and the shape in the finger may already be the next one.
    const Block* source = highlightingBlocks.front();
    const ShapeInfo* shape = currentShape.Get();
    const int colourId = source->isFilled || !shape ? source->blockID : shape->blockImageIndex + 1;
    for (const Line& line : breakingRows) {
        FindLastPlaceBlockInBreaking(line, lastPlaceBlocks);
        RefreshWithPlaceBlock(line, source, colourId);
    }
    for (const Line& line : breakingColumns) {
        FindLastPlaceBlockInBreaking(line, lastPlaceBlocks);
        RefreshWithPlaceBlock(line, source, colourId);
    }
}

std::optional<BlockGameManager::Line> BlockGameManager::GetEntireRow(int rowID) const {
    BlockBoardManager* board = Board();
    if (!board) return std::nullopt;
    Line line;
    line.reserve(size_t(board->boardSize));
    for (int column = 0; column < board->boardSize; ++column) {
        Block* b = board->GetBlock(rowID, column);
        if (!b || !(b->isFilled || b->IsHighlight)) return std::nullopt;
        line.push_back(b);
    }
    return line;
}

std::optional<BlockGameManager::Line> BlockGameManager::GetEntireColumn(int columnID) const {
    BlockBoardManager* board = Board();
    if (!board) return std::nullopt;
    Line line;
    line.reserve(size_t(board->boardSize));
    for (int row = 0; row < board->boardSize; ++row) {
        Block* b = board->GetBlock(row, columnID);
        if (!b || !(b->isFilled || b->IsHighlight)) return std::nullopt;
        line.push_back(b);
    }
    return line;
}

void BlockGameManager::FindLastPlaceBlockInBreaking(const Line& breakingBlocks, Line& lastPlaceBlocks) const {
    for (Block* b : breakingBlocks)
        if (Contains(highlightingBlocks, b) && !Contains(lastPlaceBlocks, b)) lastPlaceBlocks.push_back(b);
}

void BlockGameManager::RefreshWithPlaceBlock(const Line& breakingBlocks, const Block* lastPlaceBlock,
                                             int colourId) {
    if (!lastPlaceBlock) return;
    const std::string picture = lastPlaceBlock->ShownSprite();
    for (Block* b : breakingBlocks) b->RefreshBlockImage(picture, colourId);
}

engine::Vec2 BlockGameManager::GetScorePos(const Line& lastPlaceBlocks) const {
    if (lastPlaceBlocks.empty()) return {};
    engine::Vec2 sum;
    for (const Block* b : lastPlaceBlocks) sum += b->GetNode()->WorldPosition();
    return sum / float(lastPlaceBlocks.size());
}

// --- breaking ---

int BlockGameManager::LinePoints(int lines) {
    if (lines <= 0) return 0;
    if (GameGloble::gameMode == GameMode::DailyChallenge) return 10 * lines;
    return 5 * lines * (lines + 1);
}

void BlockGameManager::BreakAllCompletedLines(const std::vector<Line>& breakingRows,
                                              const std::vector<Line>& breakingColumns, engine::Vec2 scorePos,
                                              engine::Color blockColor) {
    const int lines = static_cast<int>(breakingRows.size() + breakingColumns.size());
    BoardFeedback& feedback = BoardFeedback::Get();
    feedback.PlayClearSound();
    if (lines >= 2) {
        if (engine::Animator* main = gameMainAnimator.Get()) main->SetTrigger("Shake");
        if (lines >= 3)
            if (engine::Animator* leaf = leafAnim.Get()) leaf->SetTrigger("Shake");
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
    if (BlockScoreManager* score = Score())
        score->AddScore(LinePoints(lines), scorePos, blockColor, true, grade);
    feedback.DoClearVibrate(lines);

    std::vector<CellRefs> all;
    for (const auto* group : {&breakingRows, &breakingColumns})
        for (const Line& line : *group) all.emplace_back(line.begin(), line.end());
    if (engine::World* world = GetWorld()) {
        world->Timers().NextFrame(*GetNode(), [this, all = std::move(all), scorePos] {
            for (const CellRefs& line : all) BreakLineNow(line, scorePos);
        });
    }
}

void BlockGameManager::BreakThisLine(const Line& breakingLine, engine::Vec2 scorePos) {
    BreakLineNow(CellRefs(breakingLine.begin(), breakingLine.end()), scorePos);
}

void BlockGameManager::BreakLineNow(const CellRefs& line, engine::Vec2 scorePos) {
    if (line.empty()) return;
    int nearest = 0;
    float best = 0.0f;
    bool found = false;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        Block* b = line[size_t(i)].Get();
        if (!b) continue;
        const float d = engine::Vec2::Distance(b->GetNode()->WorldPosition(), scorePos);
        if (!found || d < best) {
            found = true;
            best = d;
            nearest = i;
        }
    }
    const int last = static_cast<int>(line.size()) - 1;
    BreakSequence(line, nearest, 0);
    if (nearest != last) BreakSequence(line, nearest + 1, last);
}

void BlockGameManager::ShowBreakLineAnim(const Line& breakingLine, int beginIndex, int endIndex) {
    BreakSequence(CellRefs(breakingLine.begin(), breakingLine.end()), beginIndex, endIndex);
}

void BlockGameManager::BreakSequence(const CellRefs& line, int beginIndex, int endIndex) {
    const int count = static_cast<int>(line.size());
    if (beginIndex < 0 || beginIndex >= count || endIndex < 0 || endIndex >= count) return;
    const int direction = endIndex >= beginIndex ? 1 : -1;
    const double step = AsSeconds(breakDeltaTime);
    engine::World* world = GetWorld();
    int k = 0;
    for (int i = beginIndex;; i += direction, ++k) {
        engine::Ref<Block> cell = line[size_t(i)];
        if (k == 0 || !world) {
            if (Block* b = cell.Get()) BreakBlock(*b);
        } else {
            world->Timers().After(*GetNode(), step * k, [this, cell] {
                if (Block* b = cell.Get()) BreakBlock(*b);
            });
        }
        if (i == endIndex) break;
    }
}

void BlockGameManager::BreakBlock(Block& block) {
    const int id = block.blockID;
    const int theme = block.iceTheme;
    const int layers = block.iceLevel;
    const engine::Vec2 pos = block.GetNode()->WorldPosition();
    BlockEffectManager* effects = Effects();
    if (!block.ClearBlock(true)) {
        if (id > 9) {
            GameGloble::OnClearOrCollectItem(id, pos, block.itemSize());
        } else if (effects) {
            effects->ShowEffect(BlocksConfig::Instance().GetClearEffect(id), pos);
        }
        return;
    }
    const ThemesConfig& themes = ThemesConfig::Instance();
    if (effects) effects->ShowEffect(themes.GetClearEffect(theme, layers), pos);
    if (block.iceLevel > 0) return;
    if (effects) effects->CreateEffect(themes.GetCrushAnim(theme), pos);
    const engine::Vec2 size =
        theme == static_cast<int>(ThemeType::Bubble) ? block.bubbleSize() : block.iceSize();
    GameGloble::OnClearOrCollectItem(ThemeTargetItemId(theme), pos, size);
}

// --- score changes ---

void BlockGameManager::OnScoreChanged(int oldScore, int nowScore) {
    if (GameGloble::gameMode == GameMode::DailyChallenge &&
        nowScore >= Orvane::Toolkits::CloudConfig::dailyWinScore()) {
        if (currentShape && links.handleShapeBack) links.handleShapeBack();
        if (links.dailyChallengeEnd) links.dailyChallengeEnd(true);
    }
    if (!_breaked) {
        Extentions::DelayDoAction(*this, kDeadBoardCheckDelay, [this] { RunDeadBoardCheck(); });
    } else if (nowScore - oldScore > 9) {
        RunDeadBoardCheck();
    }
}

void BlockGameManager::RunDeadBoardCheck() {
    if (links.checkOnBoardShapeStatus) links.checkOnBoardShapeStatus();
}

// --- idle scan light ---

void BlockGameManager::ResetScanLightTimer(bool gameStart) {
    scanLight_CdTime = 0.0f;
    if (gameStart) scanLight_IdleTime = scanLight_IdleTimeMin;
}

void BlockGameManager::Update(float deltaTime) {
    UpdateScanLight(deltaTime);
}

void BlockGameManager::UpdateScanLight(float deltaTime) {
    if (!scanLight_Enabled || currentShape) return;
    scanLight_CdTime += deltaTime;
    if (scanLight_CdTime > scanLight_IdleTime) {
        ShowBlocksScanLight();
        scanLight_IdleTime = engine::Random::Range(scanLight_IdleTimeMin, scanLight_IdleTimeMax);
    }
}

void BlockGameManager::ShowBlocksScanLight() {
    scanLight_CdTime = 0.0f;
    if (scanLighting) HideBlocksScanLight();
    for (Block* b : GetAllBlocks()) b->ShowScanLight();
    scanLighting = true;
    moveTime = 0.0f;
    if (scanLightMat) scanLightMat->SetFloat("_Progress", 0.0f);
    engine::World* world = GetWorld();
    if (!world) return;
    sweep_ = world->Timers().Start(*GetNode(), ScanLight());
}

engine::Task BlockGameManager::ScanLight() {
    engine::World* world = GetWorld();
    for (;;) {
        moveTime += world->DeltaTime();
        if (scanLightMat) scanLightMat->SetFloat("_Progress", std::min(1.0f, moveTime / scanLight_ScanTime));
        if (moveTime >= scanLight_ScanTime) break;
        co_await engine::NextFrame{};
    }
    // This task is the sweep being stopped: let go of its handle rather than cancel itself.
    sweep_ = {};
    HideBlocksScanLight();
    if (scanLightMat) scanLightMat->SetFloat("_Progress", 0.0f);
}

void BlockGameManager::HideBlocksScanLight() {
    sweep_.Cancel();
    for (Block* b : GetAllBlocks()) b->HideScanLight();
    scanLighting = false;
}

}  // namespace Tavrin
