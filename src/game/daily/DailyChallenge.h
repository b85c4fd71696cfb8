#pragma once
#include <string>

#include "engine/DateTime.h"

namespace engine {
class Node;
}

namespace Tavrin {

class IDailyScreens;
struct LevelData;

/// The daily challenge's rules around a game: the level of a calendar day, the start transition, the
/// saved unfinished game and the end sequence of a win or a loss. GameGloble's daily operations come
/// here.
class DailyChallenge {
  public:
    /// Seconds from the win's GameEnd to the daily screen, and from there to the finish animation.
    static constexpr double kShowScreenDelay = 0.1;
    static constexpr double kFinishAnimDelay = 0.5;
    /// Seconds from a loss to its panel.
    static constexpr double kDailyEndDelay = 0.2;
    /// Strength of the win's vibration (as for that many lines cleared).
    static constexpr int kWinVibrate = 4;

    /// The level of the calendar day: the row pinned to the date, else the yearly fallback row whose
    /// `ID` is the day of the year; null when there is none or the level table lacks its `LevelId`.
    static const LevelData* GetDailyLevel(const engine::DateTime& date);

    /// Sets the daily challenge of `date` up and loads the scene "Game". A day without a level starts
    /// nothing (one log line) and answers false.
    static bool Start(const engine::DateTime& date, const std::string& origin);

    /// The end of the daily game being played (only while the state is Playing): state End, then the
    /// loss panel, or the win's wait, GameEnd, the daily screen, the finish flags and their animations.
    /// The waits belong to `owner` (the play screen) and stop with it; `jumpDelay` is the play screen's
    /// wait before the win screen. `screens` outlive the play screen.
    static void End(bool isWin, engine::Node& owner, double jumpDelay, IDailyScreens& screens);

    /// Saves the daily game in play as the daily record (nothing outside a daily game).
    static void SaveRecord();
};

}  // namespace Tavrin
