#pragma once
#include <optional>

#include "game/rate/RateData.h"

namespace Tavrin {

/// Decides when to ask for a store rating and remembers what the player answered. The prompt comes
/// after every `rateLevel`-th qualifying check with `rateLoop` (never for 0, at every check for -1), or
/// only at check number `rateLevel` without it, and never again once a star was chosen. A check
/// qualifies when a game was finished since the one before. The record is loaded on first use.
class GameRateManager {
  public:
    /// Counts a check against `finishedGames`, the total of finished games of every mode, and answers
    /// whether the star dialog is due now. Saves the record whenever the check counted.
    bool CheckRate(int finishedGames, int rateLevel, bool rateLoop);
    /// A star was chosen.
    void OnRated();
    /// The feedback form was submitted.
    void OnFeedbackSubmit();
    bool feedbacked() { return Data().feedbacked; }

    RateData& Data();

  private:
    std::optional<RateData> data_;
};

}  // namespace Tavrin
