/*
 * Keeps the player's stored counters and the score of the game in play. A game start clears the
 * per-game values but leaves HighestScore alone; AddNowScore then raises the score and carries the
 * best score along with it.
 */
#include "game/core/GameModel.h"

#include "common/Saturating.h"
#include "game/core/Game.h"
#include "game/levels/GameLevelSystem.h"

namespace Tavrin {

// Members initialise in the order the class declares them, so PlayCount must stay declared before
// AllPlayCount, whose default reads it.
GameModel::GameModel()
    : HighestScore(MakeKey("HighestScore"), 0),
      NowScore(MakeKey("NowScore"), 0),
      RotateNum(MakeKey("RotateNum"), 0),
      OneBlockNum(MakeKey("OneBlockNum"), 0),
      ReviveNum(MakeKey("ReviveNum"), 0),
      AfterReviveStep(MakeKey("AfterReviveStep"), 0),
      PlayCount(MakeKey("PlayCount"), 0),
      AllPlayCount(MakeKey("AllPlayCount"), PlayCount.Value()),
      TodayPlayCount(MakeKey("TodayPlayCount"), 0),
      DailyStartCount(MakeKey("DailyStartCount"), 0) {}

void GameModel::OnGameStart() {
    NowScore.SetValue(0);
    ReviveNum.SetValue(0);
    AfterReviveStep.SetValue(0);
}

void GameModel::AddNowScore(int score) {
    NowScore.SetValue(SaturatingAdd(NowScore.Value(), score));
    // Strictly greater: with a best of 500, reaching 500 changes nothing, and 10 more moves it to
    // 510.
    if (NowScore.Value() > HighestScore.Value()) {
        HighestScore.SetValue(NowScore.Value());
        if (auto* levels = Game::Instance().GetSystem<GameLevelSystem>()) levels->getNewHighestScore = true;
    }
}

}  // namespace Tavrin
