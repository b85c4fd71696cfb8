#include "game/board/BlockGameManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include "common/Extentions.h"
#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"

#include "engine/BoxHitArea.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Task.h"
#include "engine/TweenRunner.h"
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
#include "game/core/GameHooks.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PlayHooks.h"
#include "game/play/ShapeContainer.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/notifications/NotificationMgr.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "uiframe/UISystem.h"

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

namespace {

constexpr float kCanvasPerWorldUnit = 1.0f / engine::Screen::kWorldUnitsPerCanvasUnit;

void NewPlayerStep(const BlockGameManager& game, int step) {
    if (game.links.onNewPlayerStep)
        game.links.onNewPlayerStep(step);
    else if (PlayHooks::onNewPlayerStep)
        PlayHooks::onNewPlayerStep(step);
}

void ShowStartInterstitial(const std::string& placement) {
    if (GameHooks::showInterstitial)
        GameHooks::showInterstitial(placement, Game::Instance().Model->AllPlayCount.Value(), false);
}

bool FullPanelOpen() {
    if (PlayHooks::isFullPanelOpen) return PlayHooks::isFullPanelOpen();
    const UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    return ui && ui->haveFullPanel();
}

/// The filled cells of the board, shuffled.
std::vector<engine::Ref<Block>> ShuffledFilledCells(const BlockGameManager::Line& cells) {
    std::vector<engine::Ref<Block>> filled;
    for (Block* b : cells)
        if (b && b->isFilled) filled.emplace_back(b);
    Extentions::Shuffle(filled);
    return filled;
}

/// Critically damped smoothing towards `target` (no speed limit).
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec2 change = current - target;
    const engine::Vec2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    engine::Vec2 output = target + (change + temp) * decay;
    // Never past the target.
    const engine::Vec2 toTarget = target - current;
    const engine::Vec2 past = output - target;
    if (toTarget.x * past.x + toTarget.y * past.y > 0.0f) {
        output = target;
        velocity = {};
    }
    return output;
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
    if (!shapeManager)
        if (auto* s = node->GetComponentInChildren<BlockShapeManager>(true)) shapeManager = s;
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
                                                        Line& breaking) const {
    for (const Line& line : breakingBlocks)
        for (Block* b : line)
            if (Contains(highlightingBlocks, b) && !Contains(breaking, b)) breaking.push_back(b);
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
    if (links.onShapeDrop)
        links.onShapeDrop(rotated);
    else if (PlayHooks::onShapeDrop)
        PlayHooks::onShapeDrop(rotated);
    currentShape = nullptr;
    GameModel& model = *Game::Instance().Model;
    if (model.ReviveNum.Value() > 0) model.AfterReviveStep.SetValue(model.AfterReviveStep.Value() + 1);
}

void BlockGameManager::CheckBoardStatus() {
    if (links.fillShapeContainer)
        links.fillShapeContainer();
    else if (BlockShapeManager* shapes = Shapes())
        shapes->FillShapeContainer();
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
        if (GameGloble::CheckGuideFinish()) NewPlayerStep(*this, 12);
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
        if (currentShape) {
            if (links.handleShapeBack)
                links.handleShapeBack();
            else
                HandleShapeBack();
        }
        if (links.dailyChallengeEnd)
            links.dailyChallengeEnd(true);
        else if (PlayHooks::dailyChallengeEnd)
            PlayHooks::dailyChallengeEnd(true);
    }
    if (!_breaked) {
        Extentions::DelayDoAction(*this, kDeadBoardCheckDelay, [this] { RunDeadBoardCheck(); });
    } else if (nowScore - oldScore > 9) {
        RunDeadBoardCheck();
    }
}

void BlockGameManager::RunDeadBoardCheck() {
    if (links.checkOnBoardShapeStatus)
        links.checkOnBoardShapeStatus();
    else if (BlockShapeManager* shapes = Shapes())
        shapes->CheckOnBoardShapeStatus();
}

// --- idle scan light ---

void BlockGameManager::ResetScanLightTimer(bool gameStart) {
    scanLight_CdTime = 0.0f;
    if (gameStart) scanLight_IdleTime = scanLight_IdleTimeMin;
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

// --- the play screen's start ---

BlockShapeManager* BlockGameManager::Shapes() const {
    if (BlockShapeManager* s = shapeManager.Get()) return s;
    return BlockShapeManager::IsInited() ? BlockShapeManager::Instance() : nullptr;
}

void BlockGameManager::Start() {
    if (startOnPlayScreenStart) OnPlayScreenStart();
}

void BlockGameManager::OnPlayScreenStart() {
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("scene_game");
    switch (GameGloble::gameMode) {
        case GameMode::DailyChallenge:
            if (PlayHooks::startDailyChallenge)
                PlayHooks::startDailyChallenge(*this, GameGloble::challengeDate(), false);
            else
                engine::Log::Warning("[BlockGameManager] the daily challenge cannot start here");
            break;
        case GameMode::ThemeJourney:
            if (!GameGloble::nowLevel) break;
            if (PlayHooks::startLevel)
                PlayHooks::startLevel(*this, GameGloble::nowLevel, false);
            else
                engine::Log::Warning("[BlockGameManager] a journey level cannot start here");
            break;
        case GameMode::Normal:
            StartGame(false);
            break;
    }
    PrepPush();
}

void BlockGameManager::PrepPush() {
    Orvane::NotificationMgr::ScheduleReminder();
}

void BlockGameManager::ShowUIAnim() {
    if (engine::Animator* main = gameMainAnimator.Get()) main->SetTrigger("ShowUI");
}

void BlockGameManager::StartGame(bool restart) {
    ResetScanLightTimer(true);
    GameGloble::EnterGameState(GameState::Playing);
    currentGameDuration = 0.0;
    GameLevelSystem* levels = Levels();
    BlockBoardManager* board = Board();
    BlockShapeManager* shapes = Shapes();
    GameModel& model = *Game::Instance().Model;

    const bool guideFinished = GameGloble::CheckGuideFinish();
    const bool hasRecord = levels && levels->HasLevelRecord();
    bool guiding = false;
    if (restart) {
        if (board) board->CreateBoard(true, BoardSize::X8);
        guiding = !guideFinished;
    } else if (!guideFinished) {
        if (board) board->CreateBoard(false, BoardSize::X8);
        guiding = true;
    } else {
        // The reveal plays only for a new game.
        if (board) board->CreateBoard(!hasRecord, BoardSize::X8);
    }

    if (guiding) {
        StartGuide();
    } else {
        std::string eventName;
        if (!restart && hasRecord) {
            if (shapes) shapes->StartGameFromRecord(levels->AllBlockShapeDatas);
            currentGameDuration = levels->currentGameDuration->Value();
            if (board)
                for (const BlockRecordData& cell : levels->AllBlockRecordDatas)
                    if (Block* b = board->GetBlock(cell.rowID, cell.columnID)) b->SetBlockId(cell.blockID);
            Extentions::DelayDoAction(*this, kResumeCheckDelay, [this] { RunDeadBoardCheck(); });
            eventName = "game_continue";
        } else {
            if (shapes) shapes->StartGame();
            model.OnGameStart();
            if (PlayHooks::checkRate) PlayHooks::checkRate();
            switch (model.AllPlayCount.Value()) {
                case 0:
                    NewPlayerStep(*this, 10);
                    break;
                case 1:
                    NewPlayerStep(*this, 15);
                    break;
                case 2:
                    NewPlayerStep(*this, 16);
                    break;
                default:
                    break;
            }
            eventName = "game_start";
        }
        GameGloble::nowPlayData = GamePlayData{};
        using Orvane::Toolkits::CloudConfig;
        if (restart) {
            Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_restart");
            Orvane::Toolkits::ThinkDataInGame::OnGameStart();
            if (CloudConfig::isRestart())
                ShowStartInterstitial("game_restart");
            else if (CloudConfig::isStart())
                ShowStartInterstitial("game_start");
        } else {
            Orvane::Toolkits::GameAnalytics::OnCustomEvent(eventName);
            Orvane::Toolkits::ThinkDataInGame::OnGameStart();
            if (CloudConfig::isStart()) ShowStartInterstitial("game_start");
        }
    }

    ShowUIAnim();
    if (!hasRecord && levels) levels->Restart();
    Extentions::DelayDoAction(*this, kStartSoundDelay, [] { BoardFeedback::Get().PlaySound("start"); });
}

void BlockGameManager::Restart() {
    if (GameGloble::gameTarget) GameGloble::gameTarget->Restart();
    switch (GameGloble::gameMode) {
        case GameMode::ThemeJourney:
            // The journey's start rebuilds the entry's level and target.
            if (PlayHooks::startLevel && GameGloble::nowLevel)
                PlayHooks::startLevel(*this, GameGloble::nowLevel, true);
            break;
        case GameMode::DailyChallenge:
            GameGloble::challegeOrigin = "restart";
            if (PlayHooks::startDailyChallenge)
                PlayHooks::startDailyChallenge(*this, GameGloble::challengeDate(), true);
            break;
        case GameMode::Normal:
            StartGame(true);
            break;
    }
    reviveCount = 0;
    PrepPush();
}

// --- the drag ---

void BlockGameManager::SelectShape(ShapeInfo* shape, engine::Vec2 eventPos) {
    if (!shape) return;
    if (BlockShapeManager* shapes = Shapes(); shapes && shapes->IsOnlyOneAndCanNotPlace()) return;
    if (GameGloble::gameState == GameState::Pause) GameGloble::EnterGameState(GameState::Playing);
    if (GameGloble::gameState != GameState::Playing) return;
    engine::World* world = GetWorld();
    engine::Node* node = shape->GetNode();
    currentShape = shape;
    pointerShape_ = shape;
    // Drawn above the other slots while it is held.
    if (engine::Node* slot = node->Parent()) slot->SetSiblingIndex(3);
    _shapeBeginPos = _shapeDragPos = eventPos;
    velocity = {};
    if (world) {
        world->Tweens().KillTweens(*node);
        const float scale = ShapesConfig::DragScale(Board() ? Board()->blockSize : 116);
        world->Tweens().Scale(*node, scale, selectedTime).SetEase(selectedEase);
        shapeMoveTarget =
            world->Input().GetScreen().ScreenToCanvas(eventPos) + engine::Vec2{0.0f, DragYOffsetCanvas()};
    }
    shape->RefreshBlocksPosWhenSelected();
    BoardFeedback::Get().PlaySound("shapeSelect");
    if (GameGloble::IsGuiding()) {
        if (PlayHooks::guide) PlayHooks::guide->OnShapeSelected(*this);
    } else {
        NewPlayerStep(*this, 11);
    }
    if (GameLevelSystem* levels = Levels(); levels && levels->CheckGuideLastOne())
        levels->HandlePauseGuideLastOne();
}

float BlockGameManager::DragYOffsetCanvas() const {
    return dragYOffset * kCanvasPerWorldUnit;
}

void BlockGameManager::OnDrag(engine::Vec2 inputPos) {
    const engine::Vec2 moved = inputPos - _shapeDragPos;
    if (moved.x * moved.x + moved.y * moved.y < 1e-10f) return;
    _shapeDragPos = inputPos;
    engine::World* world = GetWorld();
    ShapeInfo* shape = currentShape.Get();
    if (!world || !shape) return;
    const engine::Vec2 p = _shapeBeginPos + (inputPos - _shapeBeginPos) * kDragFactor;
    shapeMoveTarget = world->Input().GetScreen().ScreenToCanvas(p) + engine::Vec2{0.0f, DragYOffsetCanvas()};
    if (checkBreaking) return;
    Block* hit = nullptr;
    BlockBoardManager* board = Board();
    for (engine::Node* node : engine::BoxHitArea::HitTestAll(*world, shape->firstBlockPos())) {
        Block* cell = node->GetComponent<Block>();
        if (cell && (!board || node->GetComponentInParent<BlockBoardManager>() == board)) {
            hit = cell;
            break;
        }
    }
    if (hit) {
        // Set after the search: starting a new preview forgets the old one's cell.
        CanDropShape(hit);
        hittingBlock = hit;
    } else {
        if (!highlightingBlocks.empty()) shape->ResetBlocksScale();
        StopHighlighting();
    }
}

void BlockGameManager::OnDragEnd() {
    ResetScanLightTimer();
    if (!HasPreview()) {
        HandleShapeBack();
    } else if (GameGloble::IsGuiding()) {
        IPlayGuide* guide = PlayHooks::guide.get();
        if (!guide || guide->CheckPlaceTargePos(highlightingBlocks)) {
            if (guide) guide->FinishNowGuideAnim();
            HideTargetBlocks();
            HandleShapePlace();
            if (guide) guide->OnGuidePlaced(*this);
        } else {
            guide->ContinueGuideAnim();
            StopHighlighting();
            HandleShapeBack();
        }
    } else {
        HandleShapePlace();
    }
    BoardFeedback::Get().PlaySound("shapeDrop");
}

void BlockGameManager::HandleShapeBack() {
    ShapeInfo* shape = currentShape.Get();
    currentShape = nullptr;
    if (shape) {
        if (engine::Node* slotNode = shape->GetNode()->Parent())
            if (ShapeContainer* slot = slotNode->GetComponent<ShapeContainer>()) slot->OnBack();
        shape->PlayBackAnim(backTime, backEase);
    }
    if (GameLevelSystem* levels = Levels(); levels && levels->CheckGuideLastOne())
        levels->HandleContinueGuideLastOne();
}

void BlockGameManager::OnPointerDown(const engine::PointerEventData& eventData) {
    engine::World* world = GetWorld();
    if (!world || world->Input().GetTouch(0).fingerId != eventData.pointerId) return;
    ResetScanLightTimer();
    if (FullPanelOpen()) return;
    if (GameGloble::gameState == GameState::Pause) GameGloble::EnterGameState(GameState::Playing);
}

void BlockGameManager::Update(float deltaTime) {
    UpdateScanLight(deltaTime);
    currentGameDuration += deltaTime;
    ShapeInfo* shape = currentShape.Get();
    engine::World* world = GetWorld();
    if (!shape || !world || shape != pointerShape_.Get()) return;
    engine::Node* node = shape->GetNode();
    node->SetWorldPosition(
        SmoothDamp(node->WorldPosition(), shapeMoveTarget, velocity, smoothTime, deltaTime));
    const engine::InputSystem& input = world->Input();
    const engine::Touch first = input.GetTouch(0);
    const bool down = input.TouchCount() > 0 && first.phase != engine::TouchPhase::Ended &&
                      first.phase != engine::TouchPhase::Canceled;
    if (down && first.phase == engine::TouchPhase::Moved) OnDrag(first.position);
    if (!down) OnDragEnd();
}

// --- the first-play guide's call points ---

void BlockGameManager::StartGuide() {
    if (PlayHooks::guide)
        PlayHooks::guide->StartGuide(*this);
    else
        engine::Log::Warning("[BlockGameManager] the first-play guide is not there to start");
}

void BlockGameManager::SkipGuide() {
    if (PlayHooks::guide) PlayHooks::guide->SkipGuide(*this);
    StartGame(false);
    Orvane::Toolkits::ThinkDataAnalytics::UserSetOnce("skip_guide", true);
}

void BlockGameManager::ShowTargetBlocks(const std::vector<std::pair<int, int>>& guideTargetDatas) {
    BlockBoardManager* board = Board();
    if (!board) return;
    for (const auto& [column, row] : guideTargetDatas) {
        Block* cell = board->GetBlock(row, column);
        if (!cell) continue;
        targetBlocks.push_back(cell);
        cell->ShowBlockGuide(true);
    }
}

void BlockGameManager::HideTargetBlocks() {
    for (Block* cell : targetBlocks) cell->HideBlockGuide();
    targetBlocks.clear();
}

// --- game over and revive ---

void BlockGameManager::HandleGameOver() {
    if (GameGloble::gameState == GameState::End) return;
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_over");
    if (GameLevelSystem* levels = Levels()) levels->HandleGameOver();
    GameGloble::EnterGameState(GameState::Fail);
    ShowGameOverBlockAnim([this] { DecideAfterGameOver(); });
}

void BlockGameManager::ShowGameOverBlockAnim(std::function<void()> callBack) {
    BoardFeedback::Get().PlaySound("failed");
    const auto cells = ShuffledFilledCells(GetAllBlocks());
    const double fade = AsSeconds(failedFadeTime);
    const double whole = AsSeconds(failedAudioTime);
    const double step = cells.empty() ? 0.0 : (whole - fade) / double(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        if (Block* b = cells[i].Get()) b->ShowBlockFail(failedFadeTime, static_cast<float>(step * double(i)));
    // fade + step × count is the whole animation.
    const double wait = cells.empty() ? whole : fade + step * double(cells.size());
    Extentions::DelayDoAction(*this, wait, [callBack = std::move(callBack)] {
        if (callBack) callBack();
    });
}

void BlockGameManager::ShowGameReviveBlockAnim(std::function<void()> callBack) {
    BoardFeedback::Get().PlaySound("revive");
    for (const auto& cell : ShuffledFilledCells(GetAllBlocks()))
        if (Block* b = cell.Get()) b->ShowBlockRevive(reviveFadeTime, reviveFadeEase);
    if (callBack) Extentions::DelayDoAction(*this, AsSeconds(reviveFadeTime), std::move(callBack));
}

void BlockGameManager::ShowFailAnim() {
    if (engine::Animator* main = gameMainAnimator.Get()) main->SetTrigger("Fail");
}

void BlockGameManager::DecideAfterGameOver() {
    using Orvane::Toolkits::CloudConfig;
    const int limit = CloudConfig::reviveLimit();
    bool offer = false;
    if (limit == 0 || reviveCount < limit) {
        switch (GameGloble::gameMode) {
            case GameMode::Normal:
                offer = true;
                break;
            case GameMode::DailyChallenge:
                offer = CloudConfig::dailyCanRevive();
                break;
            case GameMode::ThemeJourney:
                offer = false;
                break;
        }
    }
    if (offer)
        OfferRevive();
    else
        GameOverEnd();
}

void BlockGameManager::OfferRevive() {
    if (!PlayHooks::reviveOffer) {
        engine::Log::Info("[BlockGameManager] no revive dialog: the game ends");
        GameOverEnd();
        return;
    }
    waitingReviveAnswer = true;
    engine::Ref<BlockGameManager> self = this;
    auto answered = std::make_shared<bool>(false);
    PlayHooks::reviveOffer([self, answered](bool revived) {
        // The dialog answers once; a second answer, or one after the play screen is gone, is dropped.
        if (*answered) return;
        *answered = true;
        BlockGameManager* game = self.Get();
        if (!game) return;
        game->waitingReviveAnswer = false;
        if (revived)
            game->GameRevive();
        else
            game->GameOverEnd();
    });
}

void BlockGameManager::GameOverEnd() {
    reviveCount = 0;
    waitingReviveAnswer = false;
    const GameMode mode = GameGloble::gameMode;
    if (mode == GameMode::ThemeJourney) {
        GameGloble::ThemeJourneyEnd(false);
    } else {
        ShowFailAnim();
        Extentions::DelayDoAction(*this, kFailEndDelay, [this, mode] {
            switch (mode) {
                case GameMode::DailyChallenge:
                    if (links.dailyChallengeEnd)
                        links.dailyChallengeEnd(false);
                    else if (PlayHooks::dailyChallengeEnd)
                        PlayHooks::dailyChallengeEnd(false);
                    break;
                case GameMode::Normal:
                    GameGloble::GameEnd(false);
                    if (PlayHooks::showGameOverPanel) PlayHooks::showGameOverPanel(kGameOverPanelDelay);
                    break;
                default:
                    engine::Log::Error(fmt::format("GameOver时错误的游戏模式:{0}", static_cast<int>(mode)));
                    break;
            }
        });
    }
    NewPlayerStep(*this, 13);
}

void BlockGameManager::GameRevive() {
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_revive");
    ResetScanLightTimer();
    reviveCount += 1;
    ShowGameReviveBlockAnim(nullptr);
    if (BlockShapeManager* shapes = Shapes()) shapes->GameRevive();
    GameGloble::EnterGameState(GameState::Playing);
    GameGloble::nowPlayData.useReviveNum += 1;
    GameModel& model = *Game::Instance().Model;
    model.ReviveNum.SetValue(model.ReviveNum.Value() + 1);
}

}  // namespace Tavrin
