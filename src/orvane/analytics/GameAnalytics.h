#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/RunScope.h"
#include "orvane/analytics/AnalyticsValue.h"

namespace engine {
class World;
}

namespace Orvane::Toolkits {

/// The game's door to analytics. Events go to the first backend (when the app settings enable it);
/// the other backends named by AnalyticsType receive nothing in this game.
///
/// One instance lives on a persistent node "[GameAnalytics]" for the whole run; the reporting
/// operations are static and may be called before it exists.
class GameAnalytics : public engine::Component {
  public:
    const char* TypeName() const override { return "GameAnalytics"; }

    /// Logs "GameAnalytics Initialize...", makes the instance under the world's persistent root (the
    /// current world when none is given) and starts the backend start-up when the app settings enable
    /// the first backend.
    static void Initialize(engine::World* world = nullptr);
    static GameAnalytics* Instance() { return instance_.ThisRun().Get(); }

    /// The game's main event entry: `args` alternate names and values.
    static void OnCustomEvent(const std::string& name, const AnalyticsArgs& args = {});
    /// The toolkit's own events (the same as OnCustomEvent).
    static void LogEvent_Firebase(const std::string& name, const AnalyticsArgs& args = {});
    static void LogEvent(AnalyticsType type, const std::string& name, const AnalyticsArgs& args = {});
    /// The second and third backends are switched off: these only convert their arguments.
    static void LogEvent_ThinkData(const std::string& name, const AnalyticsArgs& args);
    static void LogEvent_ThinkData(const std::string& name, const AnalyticsProperties& properties);
    static void LogEvent_Quenta(const std::string& name, const AnalyticsArgs& args);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void OnImpressionSuccessEvent(const std::string& platform, const std::string& network,
                                         const std::string& unit, const std::string& format, double revenue,
                                         const std::string& currency);
    static void CrashlyticsLog(const std::string& message);
    /// Debug line: name + ". Event:" + eventName + " Args:" + each argument after a blank.
    static void PrintLogEvent(const std::string& name, const std::string& eventName,
                              const AnalyticsArgs& args);

    /// Pairs the list into name → value. A pair whose name is not a text is skipped; an odd-length list
    /// or a repeated name gives an empty map and an error line.
    static AnalyticsProperties ArgsToProperties(const AnalyticsArgs& args);

    /// Started when the backend is ready and the app settings enable push messages (the notifications
    /// module sets its FirebaseMessage::Initialize here).
    static inline engine::RunLocal<std::function<void()>> messagingInitializer;

  private:
    /// Asks the backend for its dependencies; when they are there, starts it, messaging and the remote
    /// configuration as the app settings say.
    static void WorkProgress();

    static inline engine::RunLocal<engine::Ref<GameAnalytics>> instance_;
};

}  // namespace Orvane::Toolkits
