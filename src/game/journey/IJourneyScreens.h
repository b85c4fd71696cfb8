#pragma once
#include <functional>

namespace Tavrin {

class GameTarget;

/// The level dialogs a journey level opens: the goal as it starts, and the result at its end.
class IJourneyScreens {
  public:
    virtual ~IJourneyScreens() = default;
    /// Shows the goal for a moment; as it closes the goal icons fly to the top bar, which turns UI
    /// input back on.
    virtual void ShowLevelTarget(const GameTarget& target) = 0;
    /// Shows the result with the goal, and the way on. `settle` is the finished level's bookkeeping, due a
    /// moment later: a way on that leaves the play screen before then runs it first (it runs once).
    virtual void ShowLevelDone(const GameTarget& target, bool isWin, std::function<void()> settle) = 0;
};

}  // namespace Tavrin
