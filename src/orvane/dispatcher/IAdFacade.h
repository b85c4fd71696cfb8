#pragma once
#include <optional>

namespace Orvane::Toolkits {

/// What the dispatcher needs of the ad facade: start it once the loading screen has handed over and
/// the device has a network, drive it every frame afterwards, and tell it when the app goes to or
/// comes back from the background. The ad facade plugs itself in with Dispatcher::SetAdFacade.
class IAdFacade {
  public:
    virtual ~IAdFacade() = default;
    virtual bool IsInitialized() const = 0;
    /// Called at most once per run by the dispatcher.
    virtual void Initialize() = 0;
    /// Every frame once initialized, with the frame time in seconds.
    virtual void OnUpdate(float deltaTime) = 0;
    /// Seconds until OnUpdate has something to do (a time-out it counts down ends); nullopt when nothing
    /// counts down. The window's loop sleeps until then.
    virtual std::optional<double> SecondsUntilUpdateDue() const { return std::nullopt; }
    /// True when the app goes to the background, false when it returns.
    virtual void OnApplicationPause(bool pause) = 0;
};

}  // namespace Orvane::Toolkits
