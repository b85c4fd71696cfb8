#pragma once
#include <string>

#include "common/storage/StorageData.h"

namespace Tavrin {

/// The player's counters that outlive the run, each under "GameModel_" + its name. They are made in
/// this order: AllPlayCount starts, for a player who has none yet, at the PlayCount already stored.
class GameModel {
  public:
    GameModel();

    static std::string MakeKey(const std::string& str) { return "GameModel_" + str; }

    StorageData<int> HighestScore;
    StorageData<int> NowScore;
    StorageData<int> RotateNum;
    StorageData<int> OneBlockNum;
    StorageData<int> ReviveNum;
    StorageData<int> AfterReviveStep;
    /// Finished classic games.
    StorageData<int> PlayCount;
    /// Finished games of every mode.
    StorageData<int> AllPlayCount;
    /// Finished games of every mode; nothing resets it.
    StorageData<int> TodayPlayCount;
    StorageData<int> DailyStartCount;

    /// The current score, revives and steps after a revive back to 0.
    void OnGameStart();
    /// Adds to the current score; a new best score also raises HighestScore and marks the level system's
    /// getNewHighestScore (every mode).
    void AddNowScore(int score);
};

}  // namespace Tavrin
