/*
 * Coordinates the game in play through static state shared by the three modes. StartNormalGame
 * clears what a level left behind before the scene loads, while daily and journey starts are
 * passed on to their own classes. EnterGameState then announces state changes, and cleared items
 * count against the target until it is complete and the journey ends. GameEnd counts, saves and
 * paces the ads for a finished game. The daily and journey end sequences belong to modules that
 * may be absent from the build.
 */
#include "game/core/GameGloble.h"

#include <fmt/format.h>

#include "common/Saturating.h"
#include "common/storage/Storage.h"
#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/core/Game.h"
#include "game/daily/DailyChallenge.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"
#include "game/journey/ThemeJourney.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

using Orvane::Toolkits::CloudConfig;

std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::Ready:
            return "Ready";
        case GameState::Pause:
            return "Pause";
        case GameState::Playing:
            return "Playing";
        case GameState::Fail:
            return "Fail";
        case GameState::End:
            return "End";
    }
    // Reached only by a value outside the enumeration: 7 gives "7".
    return std::to_string(static_cast<int32_t>(state));
}

engine::DateTime& GameGloble::challengeDate() {
    // The clock is read once and the day kept, so a run that passes midnight still gets the first
    // day until a caller assigns another through the returned reference.
    if (!challengeDate_) challengeDate_ = engine::WallClock::Today();
    return *challengeDate_;
}

DailyTaskData& GameGloble::dailyTaskData() {
    // The returned reference is good only while this pointer is not replaced, so ask again rather
    // than keep it.
    if (!_dailyTaskData) _dailyTaskData = std::make_shared<DailyTaskData>(DailyTaskData::Load());
    return *_dailyTaskData;
}

JourneyRecord& GameGloble::journeyRecord() {
    if (!_journeyRecord) _journeyRecord = std::make_shared<JourneyRecord>(JourneyRecord::Load());
    return *_journeyRecord;
}

void GameGloble::EnterGameState(GameState state) {
    if (state == GameState::Fail || state == GameState::End) {
        // Runs before the refusal below, so a lost daily challenge leaves prop mode even though
        // its state does not change.
        Game::Modules().props.EndPropMode();
        // A lost daily challenge stays Playing until its own end sequence enters End.
        if (state == GameState::Fail && gameMode == GameMode::DailyChallenge) return;
    }
    engine::Log::Info(fmt::format("{0} -> {1}", GameStateName(gameState), GameStateName(state)));
    // Stored before the event, so a listener that reads gameState sees the new value. Equal states
    // are not filtered out: entering Playing twice logs and raises twice.
    gameState = state;
    onGameStateChange.Raise(state);
    // The pause menu is where a player leaves the game most often.
    if (state == GameState::Pause) Storage::Instance().Save();
}

std::string GameGloble::GetGameType() {
    switch (gameMode) {
        case GameMode::Normal:
            return "mainplay";
        case GameMode::DailyChallenge:
            return "daily";
        case GameMode::ThemeJourney:
            return "theme";
    }
    return "unknow";
}

bool GameGloble::IsGuiding() {
    return gameMode == GameMode::Normal && !CheckGuideFinish();
}

bool GameGloble::CheckGuideFinish() {
    const auto& guide = CloudConfig::guideOPTS();
    const bool guideFinished = Game::Modules().guide.HasFinishAllGuide();
    // The guide can count as unfinished only while its cloud switch is on, the module still has
    // steps left and at least one of the three guides is enabled. Any other combination falls
    // through to true.
    if (guide.enabled && !guideFinished && (guide.guide1 || guide.guide2 || guide.guide3)) {
        // A player who has finished a game of any mode is not guided any more.
        return Game::Instance().Model->AllPlayCount.Value() > 0;
    }
    return true;
}

void GameGloble::StartNormalGame() {
    nowJourney = nullptr;
    // With no target OnClearOrCollectItem returns at once, so clearing blocks in classic play
    // cannot complete the target of an earlier journey level.
    gameTarget = nullptr;
    nowLevel = nullptr;
    gameMode = GameMode::Normal;
    if (engine::World* world = engine::World::Current()) world->LoadSceneAsync("Game");
}

void GameGloble::GameEnd(bool isWin) {
    GameModel& model = *Game::Instance().Model;
    if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder())
        recorder->GameEnded(model.NowScore.Value());
    std::string scene;
    switch (gameMode) {
        case GameMode::ThemeJourney:
            scene = "journey_end";
            break;
        case GameMode::DailyChallenge:
            scene = "daily_end";
            break;
        case GameMode::Normal:
            scene = "game_over";
            model.PlayCount.SetValue(SaturatingAdd(model.PlayCount.Value(), 1));
            break;
    }
    model.TodayPlayCount.SetValue(SaturatingAdd(model.TodayPlayCount.Value(), 1));
    model.AllPlayCount.SetValue(SaturatingAdd(model.AllPlayCount.Value(), 1));
    // Read after the increment, so the listeners and the ad pacing below both count the game that
    // has just ended.
    const int allPlayCount = model.AllPlayCount.Value();
    Orvane::Toolkits::Dispatcher::Events::onTotalPlayCountChange.Raise(allPlayCount);
    // The finished game is counted and its saved board is gone: both reach the file before anything else.
    Storage::Instance().Save();

    if (gameMode != GameMode::Normal) Orvane::Toolkits::GameAnalytics::OnCustomEvent(scene, {"isWin", isWin});

    if (auto* ump = Orvane::Toolkits::GoogleUMP::instance(); ump && ump->needShow)
        ump->ShowConsentForm("level_end", nullptr);

    const int isLevel = CloudConfig::isLevel();
    // Below 1 no interstitial follows a game; returning here also keeps zero out of the modulo.
    if (isLevel < 1) return;
    // With isLevel at 3, the 3rd, 6th and 9th finished games qualify, while the 7th (7 % 3 = 1)
    // does not. The count spans all modes, so a daily game moves the rhythm of classic play too.
    if (isLevel == 1 || allPlayCount % isLevel == 0) {
        Game::Modules().ads.ShowInterstitial(scene, allPlayCount, true);
    }
}

bool GameGloble::StartDailyChallenge(const engine::DateTime& date, const std::string& origin) {
    return DailyChallenge::Start(date, origin);
}

void GameGloble::DailyChallengeEnd(bool isWin) {
    // The daily module is given the play screen's manager, so without one the call is dropped here
    // with a warning.
    if (!BlockGameManager::IsInited()) {
        engine::Log::Warning("[GameGloble] a daily challenge ends without its play screen");
        return;
    }
    if (IDailyMode* daily = Game::Modules().daily)
        daily->DailyChallengeEnd(*BlockGameManager::Instance(), isWin);
    else
        engine::Log::Error("[GameGloble] a daily challenge ended in a build without it");
}

bool GameGloble::StartJourneyLevel(const std::shared_ptr<const CsvData::TbJourney>& tbJourney) {
    return ThemeJourney::Start(tbJourney);
}

void GameGloble::SaveJourneyRecord() {
    ThemeJourney::SaveRecord();
}

void GameGloble::OnClearOrCollectItem(int itemId, engine::Vec2 pos, engine::Vec2 size) {
    if (!gameTarget) return;
    bool allFinish = false;
    // A false answer ends the call: no event is raised and the level cannot be won by this item.
    if (!gameTarget->OnClearItem(itemId, allFinish)) return;
    onTargetItemChange.Raise(itemId, pos, size, allFinish);
    if (allFinish) ThemeJourneyEnd(true);
}

std::string GameGloble::GetItemImage(int itemId) {
    // Ids below 10 undo ThemeTargetItemId: id 1 asks for theme 0 (Ice) and id 4 for theme 3
    // (Bubble).
    if (itemId < 10) {
        const auto& locks = ThemesConfig::Instance().GetTheme(itemId - 1).lockImages;
        return locks.empty() ? std::string() : locks.front();
    }
    const BlockItem* item = BlocksConfig::Instance().GetBlockItem(itemId);
    return item ? item->ItemImage : std::string();
}

void GameGloble::ThemeJourneyEnd(bool isWin) {
    if (IJourneyMode* journey = Game::Modules().journey)
        journey->ThemeJourneyEnd(isWin);
    else
        engine::Log::Error("[GameGloble] a journey level ended in a build without the journey");
}

}  // namespace Tavrin
