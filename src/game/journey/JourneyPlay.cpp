#include "game/journey/JourneyPlay.h"

#include <memory>
#include <utility>

#include "common/Extentions.h"
#include "engine/Log.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/core/GameModules.h"
#include "game/data/JourneyRecord.h"
#include "game/journey/IJourneyScreens.h"
#include "game/journey/ThemeJourney.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

void ShowLevelInterstitial(const std::string& placement) {
    Game::Modules().ads.ShowInterstitial(placement, Game::Instance().Model->AllPlayCount.Value(), false);
}

/// The entry's level and target as authored: a restart must not replay the board a resume brought.
std::shared_ptr<GameLevel> RebuildFromEntry(std::shared_ptr<GameLevel> current) {
    const auto& row = GameGloble::nowJourney;
    const LevelData* data = row ? AllLevelDatas::FindLevel(row->LevelId) : nullptr;
    if (!data) return current;
    GameGloble::gameTarget = std::make_shared<GameTarget>(ThemeJourney::NewTarget(*row));
    GameGloble::nowLevel = GameLevel::NewLevel(*data);
    GameGloble::nowJourneyFromRecord = false;
    return GameGloble::nowLevel;
}

void ShowResult(BlockGameManager& game, bool isWin, IJourneyScreens* screens) {
    const GameTarget target = GameGloble::gameTarget ? *GameGloble::gameTarget : GameTarget{};
    // Once, whichever comes first: the wait, or a way on of the dialog that leaves the play screen (and
    // its wait) behind.
    auto settle = [isWin, done = std::make_shared<bool>(false)] {
        if (std::exchange(*done, true)) return;
        GameGloble::GameEnd(isWin);
    };
    if (screens) screens->ShowLevelDone(target, isWin, settle);
    // Bound to the play screen, not to this game: a restart right away must not lose the bookkeeping.
    Extentions::DelayDoAction(game, JourneyPlay::kGameEndWait, settle);
}

}  // namespace

void JourneyPlay::StartLevel(BlockGameManager& game, std::shared_ptr<GameLevel> level, bool isRestart,
                             IJourneyScreens* screens) {
    using Orvane::Toolkits::CloudConfig;
    if (isRestart) level = RebuildFromEntry(std::move(level));
    if (!level) return;
    game.BeginGame();
    game.ResetScanLightTimer(true);
    GameGloble::EnterGameState(GameState::Playing);
    game.currentGameDuration = 0.0;

    if (GameLevelSystem* levels = Game::Instance().GetSystem<GameLevelSystem>()) {
        levels->Restart();
        // A resumed level deals from the start of its list again: the slots were not kept.
        if (!level->shapeDatas.empty()) levels->FillShapePool(*level);
    }
    if (BlockBoardManager* board = game.boardManager.Get()) {
        board->CreateBoard(false, level->boardSize);
        board->MakeLevel(level);
    }
    if (BlockShapeManager* shapes = game.shapeManager.Get()) shapes->StartGame();
    if (!GameGloble::nowJourneyFromRecord) Game::Instance().Model->OnGameStart();

    GameGloble::nowPlayData = GamePlayData{};
    game.ShowUIAnim();
    Extentions::DelayDoAction(game.ThisGame(), BlockGameManager::kStartSoundDelay,
                              [] { BoardFeedback::Get().PlaySound("start"); });

    const GameTarget* target = GameGloble::gameTarget.ThisRun().get();
    if (target && target->type != TargetType::None && !GameGloble::nowJourneyFromRecord) {
        if (screens) {
            // The top bar turns input back on once the goal's icons have reached it.
            UIFrame::UISystem::SetRaycasterEnabled(false);
            screens->ShowLevelTarget(*target);
        }
    }

    if (isRestart) {
        Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_restart");
        if (CloudConfig::isRestart()) {
            ShowLevelInterstitial("level_restart");
            return;
        }
    }
    if (CloudConfig::isStart()) ShowLevelInterstitial("level_start");
}

void JourneyPlay::End(BlockGameManager& game, bool isWin, IJourneyScreens* screens) {
    if (GameGloble::gameState == GameState::End) return;
    GameGloble::EnterGameState(GameState::End);
    JourneyRecord& record = GameGloble::journeyRecord();
    record.recordData.reset();
    // Settled now: a player who closes the app during the waits below must not find the lost level
    // resumable, nor the streaks unchanged.
    if (isWin)
        record.CountWin();
    else
        record.CountLoss();
    record.Save();
    if (!isWin) {
        ShowResult(game, false, screens);
        return;
    }
    if (const auto& row = GameGloble::nowJourney)
        Orvane::Toolkits::ThinkDataInGame::OnThemeLevelComplete(row->ID);
    // The waits belong to this game: a restart meanwhile ends them, and no dialog opens over the new one.
    auto victory = [&game, screens] {
        BoardFeedback::Get().PlaySound("dailyVictory");
        Extentions::DelayDoAction(game.ThisGame(), kVictoryWait,
                                  [&game, screens] { ShowResult(game, true, screens); });
    };
    const GameTarget* target = GameGloble::gameTarget.ThisRun().get();
    if (target && (target->type == TargetType::Clear || target->type == TargetType::Collect))
        Extentions::DelayDoAction(game.ThisGame(), kLastItemFlightWait, victory);
    else
        victory();
}

}  // namespace Tavrin
