#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/OwnedEvent.h"
#include "engine/RunScope.h"
#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "orvane/dispatcher/IAdFacade.h"

namespace engine {
class World;
}
namespace Tavrin {
class GameGloble;
class DailyPlayStart;
}  // namespace Tavrin

namespace Orvane::Toolkits {

struct AppSettings;

/// Starts the services toolkit and lives for the whole run on the persistent node "[Dispatcher]".
///
/// Start-up (WorkProgress, from the first frame on): frame rate and screen sleep, the privacy-rule wait
/// where the rule applies, runtime permissions, analytics (which go on to start the remote
/// configuration), then the leaderboard sign-in. Later: the ad facade once the loading screen hands over
/// and the device has a network, then every frame; and the app's background/foreground changes.
class Dispatcher : public engine::Component {
  public:
    const char* TypeName() const override { return "Dispatcher"; }

    /// Game-wide counters the toolkit listens to. The game raises them; the toolkit only listens.
    struct Events {
        /// Raised by the game end with the new total of finished games over all modes.
        static inline engine::OwnedEvent<Tavrin::GameGloble, int> onTotalPlayCountChange;
        /// Raised at every daily-challenge start with the new count.
        static inline engine::OwnedEvent<Tavrin::DailyPlayStart, int> onDailyStartCountChange;
    };

    /// Once per run, before the first scene loads (after CloudConfig::Load): makes "[Dispatcher]" under
    /// the world's persistent root, runs NewUserCheck and starts WorkProgress. A second call answers the
    /// dispatcher that exists.
    static Dispatcher* Initialize(engine::World& world);
    static Dispatcher* Instance() { return instance_.ThisRun().Get(); }
    /// The app settings record; null when the app has none.
    static AppSettings* appSettings();

    /// Stored under "AcceptGdprRule" (0/1; any non-zero reads as accepted).
    static bool AcceptGdprRule();
    static void SetAcceptGdprRule(bool accepted);
    /// Stored under "firstLoginDate"; a text that does not read as a date-time reads as now.
    static engine::DateTime FirstLoginDate();
    static void SetFirstLoginDate(engine::DateTime date);
    /// Stored under "GameMinutes".
    static int GameMinutes();
    static void SetGameMinutes(int minutes);

    /// The ad facade the dispatcher starts and drives; none until the ads module sets one.
    static void SetAdFacade(std::shared_ptr<IAdFacade> facade);
    static IAdFacade* AdFacade();

    /// Asks for the ad facade to be started (the loading screen calls this when it hands over); the
    /// per-frame check starts it as soon as the device has a network.
    void TryInitAdManager();
    void NewUserCheck();
    /// The privacy rule applies: enabled, not accepted, and the device country is one of the rule's.
    bool IsNeedShowGdpr() const;
    /// Waits in steps of 1 s until the privacy rule is accepted, where the rule applies.
    engine::Task GdprProgress();
    /// Asks for the listed runtime permissions one by one, 0.1 s before each.
    engine::Task GetPermissions();
    /// Endless: each minute of foreground play counts a game minute and reports its milestones. Not run
    /// by the start-up.
    engine::Task HandleGameTime();
    /// Reports "retention_" + whole days since the first login. Not run by the start-up.
    void HandleRetentionEvent();
    void DisableVelloAnalytics();

    bool isNewUser = true;
    bool IsAppOnPause() const { return _isAppOnPause; }
    bool NeedInitAdManager() const { return _needInitAdManager; }
    /// The start-up sequence has run to its end.
    bool WorkProgressDone() const { return workProgressDone_; }

    void Update(float deltaTime) override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    static constexpr const char* kAcceptGdprRule = "AcceptGdprRule";
    static constexpr const char* kFirstLoginDate = "firstLoginDate";
    static constexpr const char* kGameMinutes = "GameMinutes";
    /// The play-time step of HandleGameTime, seconds.
    static constexpr double kOneMinute = 60.0;

  private:
    engine::Task WorkProgress();
    static void GameMinuteEvent(int minutes);

    bool _isAppOnPause = false;
    bool _needInitAdManager = false;
    float _checkCdTime = 0.0f;
    /// Due when the count-down running here (the network check, the ad facade's time-out) ends, so that
    /// a window sleeping between frames wakes for it.
    engine::TimerHandle countdownEnds_;
    bool workProgressDone_ = false;

    static inline engine::RunLocal<engine::Ref<Dispatcher>> instance_;
};

}  // namespace Orvane::Toolkits
