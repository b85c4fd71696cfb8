#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "csvdata/TbJourney.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/OwnedEvent.h"
#include "engine/RunScope.h"
#include "game/core/GamePlayData.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameTarget.h"

namespace Tavrin {

class DailyChallenge;
class DailyTaskData;
class DailyRecord;
class JourneyRecord;

enum class GameState : int32_t { Ready = 0, Pause = 1, Playing = 2, Fail = 3, End = 4 };
enum class GameMode : int32_t { Normal = 0, DailyChallenge = 1, ThemeJourney = 2 };

/// The enumeration name ("Playing"); the number for other values.
std::string GameStateName(GameState state);

/// The coordinator of the game being played: its mode and state, level, target and journey entry,
/// the day of the daily challenge, the records of the modes, and the bookkeeping when a game ends.
class GameGloble {
  public:
    /// No rule reads it.
    static inline engine::RunLocal<bool> isTestLevel{false};
    static inline engine::RunLocal<GameMode> gameMode{GameMode::Normal};
    /// Target of the current journey level.
    static inline engine::RunLocal<std::shared_ptr<GameTarget>> gameTarget;
    /// The current daily or journey level.
    static inline engine::RunLocal<std::shared_ptr<GameLevel>> nowLevel;
    static inline engine::RunLocal<GamePlayData> nowPlayData;
    /// Changed only through EnterGameState.
    static inline engine::RunLocal<GameState> gameState{GameState::Ready};
    /// Raised after each accepted state change, with the new state.
    static inline engine::OwnedEvent<GameGloble, GameState> onGameStateChange;
    /// Day of the daily challenge being played; today (00:00) when first asked for.
    static engine::DateTime& challengeDate();
    /// Where the daily challenge was started from.
    static inline engine::RunLocal<std::string> challegeOrigin;
    static inline engine::RunLocal<std::shared_ptr<DailyTaskData>> _dailyTaskData;
    /// Raised when a daily challenge is won.
    static inline engine::OwnedEvent<DailyChallenge> onDailyWin;
    /// Saved unfinished daily game.
    static inline engine::RunLocal<std::shared_ptr<DailyRecord>> dailyRecord;
    /// Journey table entry being played.
    static inline engine::RunLocal<std::shared_ptr<const CsvData::TbJourney>> nowJourney;
    static inline engine::RunLocal<bool> nowJourneyFromRecord{false};
    static inline engine::RunLocal<std::shared_ptr<JourneyRecord>> _journeyRecord;
    /// A target item was counted: item id, world position, picture size, whether the target is done.
    static inline engine::OwnedEvent<GameGloble, int, engine::Vec2, engine::Vec2, bool> onTargetItemChange;

    /// The daily results record, loaded on first access.
    static DailyTaskData& dailyTaskData();
    /// The journey progress, loaded on first access.
    static JourneyRecord& journeyRecord();

    /// Changes the state, logs "{old} -> {new}" and raises onGameStateChange. Fail and End first end an
    /// active prop mode; Fail is refused in the daily challenge (no change, no log, no event).
    static void EnterGameState(GameState state);
    /// "mainplay", "daily", "theme", or "unknow" for any other mode.
    static std::string GetGameType();
    /// True only in classic play while the first-play guide is unfinished.
    static bool IsGuiding();
    static bool CheckGuideFinish();
    /// Sets up classic play and loads the scene "Game".
    static void StartNormalGame();
    /// The bookkeeping of every finished game: counters, analytics, consent, interstitial pacing.
    static void GameEnd(bool isWin);

    /// Sets up the daily challenge of the calendar day `date` (00:00) started from `origin` ("daily",
    /// "home") and loads the scene "Game". A day without a level starts nothing (logged); answers
    /// whether it started.
    static bool StartDailyChallenge(const engine::DateTime& date, const std::string& origin);
    /// The end of the daily game on the play screen, won or lost; nothing unless the state is Playing.
    static void DailyChallengeEnd(bool isWin);

    /// Sets the journey level of `tbJourney` up (resumed from the journey record's unfinished level when
    /// it is that level) and loads the scene "Game"; a row whose level is missing starts nothing. Answers
    /// whether it started.
    static bool StartJourneyLevel(const std::shared_ptr<const CsvData::TbJourney>& tbJourney);
    /// Keeps the journey level in play as the journey record's unfinished level.
    static void SaveJourneyRecord();

    /// Counts a removed obstacle or item block against the current target; a completed target wins the
    /// journey level.
    static void OnClearOrCollectItem(int itemId, engine::Vec2 pos, engine::Vec2 size);
    /// The picture of a target item: the first lock picture of obstacle kind itemId − 1 for itemId < 10,
    /// else the item icon of that item block ("" when the block catalogue has no such item).
    static std::string GetItemImage(int itemId);
    /// The journey level's end sequence (the journey module's).
    static void ThemeJourneyEnd(bool isWin);

  private:
    static inline engine::RunLocal<std::optional<engine::DateTime>> challengeDate_;
};

}  // namespace Tavrin
