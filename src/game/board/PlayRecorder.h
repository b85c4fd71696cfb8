#pragma once

namespace Tavrin {

/// What the play screen tells about a player's game as it goes, so that the game can be recorded and
/// played back. The app hands one to the play controller when it assembles the play screen; without one
/// nothing is told. A listener overrides what it wants to hear.
class IPlayRecorder {
  public:
    enum class Prop { Rotate, OneBlock };

    virtual ~IPlayRecorder() = default;
    /// A game starts (new, restarted or resumed; classic once the first-play guide is done), before
    /// anything of it draws a random number.
    virtual void GameStarting(bool restart) = 0;
    /// The shape in slot `slot` (0 = left) was picked up.
    virtual void ShapePicked(int) {}
    /// The preview of the held shape moved to its anchor on (row, column), or off the board (-1, -1).
    virtual void PreviewMoved(int /*row*/, int /*column*/) {}
    /// The held shape from `slot` was dropped with its anchor cell on (row, column).
    virtual void ShapeDropped(int /*slot*/, int /*row*/, int /*column*/) {}
    /// The held shape went back to its slot.
    virtual void ShapeReturned(int) {}
    /// The rotate prop turned the shape in slot `slot`.
    virtual void ShapeTurned(int) {}
    /// The player switched a prop on or off.
    virtual void PropSwitched(Prop, bool /*on*/) {}
    /// A rewarded video gave the player one more of a prop.
    virtual void PropGranted(Prop) {}
    /// The player paused (true) or went on (false) with the pause button.
    virtual void PauseSwitched(bool) {}
    virtual void ReviveAnswered(bool) {}
    /// The game ended for good with this score.
    virtual void GameEnded(int) {}
};

}  // namespace Tavrin
