#pragma once

namespace Tavrin {

class GameTarget;

/// The level dialogs a journey level opens: the goal as it starts, and the result at its end.
class IJourneyScreens {
  public:
    virtual ~IJourneyScreens() = default;
    /// Shows the goal for a moment; as it closes the goal icons fly to the top bar, which turns UI
    /// input back on.
    virtual void ShowLevelTarget(const GameTarget& target) = 0;
    /// Shows the result with the goal, and the way on.
    virtual void ShowLevelDone(const GameTarget& target, bool isWin) = 0;
};

}  // namespace Tavrin
