#pragma once
#include <memory>

namespace Tavrin {

class BlockGameManager;
class GameLevel;
class IJourneyScreens;

/// A journey level on the play screen: its start (new, resumed from the journey record, or restarted
/// from its table entry) and its end sequence, won or lost.
class JourneyPlay {
  public:
    /// Seconds the win waits for the last item's flight into the top bar (item targets only), after the
    /// victory sound, and from the result dialog to the finished game's bookkeeping.
    static constexpr double kLastItemFlightWait = 1.2;
    static constexpr double kVictoryWait = 0.5;
    static constexpr double kGameEndWait = 0.5;

    /// Lays `level` out with the level's own shapes first in the supply; a new (or restarted) level with
    /// a goal shows it and blocks UI input until its icons have reached the top bar. A restart builds
    /// the level and its target afresh from the journey entry, whatever board was resumed.
    static void StartLevel(BlockGameManager& game, std::shared_ptr<GameLevel> level, bool isRestart,
                           IJourneyScreens* screens);

    /// The end of the journey level in play (once: nothing when the state is End already). The streaks
    /// and the kept unfinished level are settled and saved at once; the waits belong to the play screen
    /// and stop with it.
    static void End(BlockGameManager& game, bool isWin, IJourneyScreens* screens);
};

}  // namespace Tavrin
