#pragma once

namespace engine {
class DateTime;
}

namespace Tavrin {

class BlockGameManager;

/// The play screen's start of a daily game: it goes on from the daily record when the record holds a
/// board of that day (and this is not a restart), otherwise it lays out the day's level with fresh
/// slots and a score of 0. Either way the shapes come from the daily rule and the saved classic game is
/// dropped.
class DailyPlayStart {
  public:
    static void Start(BlockGameManager& game, const engine::DateTime& date, bool isRestart);
};

}  // namespace Tavrin
