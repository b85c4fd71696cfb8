#pragma once

namespace Tavrin {

/// What the play screen tells about a player's game as it goes, so that the game can be recorded and
/// played back. The app hands one to the play controller when it assembles the play screen; without one
/// nothing is told.
class IPlayRecorder {
  public:
    virtual ~IPlayRecorder() = default;
    /// A classic game starts (new, restarted or resumed), before anything of it draws a random number.
    virtual void GameStarting(bool restart, bool resumed) = 0;
    /// The shape in slot `slot` (0 = left) was picked up.
    virtual void ShapePicked(int slot) = 0;
    /// The held shape from `slot` was dropped with its anchor cell on (row, column).
    virtual void ShapeDropped(int slot, int row, int column) = 0;
    /// The held shape went back to its slot.
    virtual void ShapeReturned(int slot) = 0;
    virtual void ReviveAnswered(bool revived) = 0;
    /// The game ended for good with this score.
    virtual void GameEnded(int score) = 0;
};

}  // namespace Tavrin
