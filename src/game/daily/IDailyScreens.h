#pragma once

namespace engine {
class DateTime;
}

namespace Tavrin {

/// What the daily challenge's end asks of the screens above the game: the daily screen after a win,
/// with its animations, and the loss panel.
class IDailyScreens {
  public:
    virtual ~IDailyScreens() = default;
    /// Opens the daily screen on the month of `date` with that day selected.
    virtual void ShowDailyTask(const engine::DateTime& date) = 0;
    /// Whether the daily screen still exists and is showing (the player may have closed it).
    virtual bool IsDailyTaskShowing() const = 0;
    /// The day's finish animation (nothing when the day shows finished already).
    virtual void PlayFinishDayAnim(const engine::DateTime& date) = 0;
    /// The month's trophy celebration.
    virtual void PlayGetTrophyAnim() = 0;
    /// Shows the loss panel after `delay` seconds.
    virtual void ShowDailyEnd(double delay) = 0;
};

}  // namespace Tavrin
