/*
 * Checks the app settings and the shape of argument lists before handing events to
 * FirebaseAnalytics. Initialize makes the component once and asks the backend for its
 * dependencies; the answer arrives in a callback, which then starts analytics, messaging and
 * remote configuration in that order. Events reported in between are still forwarded and wait in
 * the FirebaseAnalytics cache. Argument lists go through ArgsToProperties, which answers a
 * malformed list with an error line and no properties, so the event itself still goes out, but
 * bare.
 */
#include "orvane/analytics/GameAnalytics.h"

#include <set>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"

namespace Orvane::Toolkits {

namespace {
// Settings that are not there count as switched off.
bool FirebaseEnabled() {
    const AppSettings* s = AppSettings::Get();
    return s && s->enableFirbaseAnalytics;
}
}  // namespace

void GameAnalytics::Initialize(engine::World* world) {
    engine::Log::Info("GameAnalytics Initialize...");
    if (!world) world = engine::World::Current();
    // Only the node and component are guarded against a repeat; WorkProgress runs on every call,
    // even without a world.
    if (!instance_.ThisRun().Get() && world) {
        engine::Node* node = world->PersistentRoot().CreateChild("[GameAnalytics]");
        instance_ = node->AddComponent<GameAnalytics>();
    }
    WorkProgress();
}

void GameAnalytics::WorkProgress() {
    if (!FirebaseEnabled()) return;
    FirebaseAnalytics::Backend().CheckAndFixDependenciesAsync([](DependencyStatus status) {
        // On a failed check FirebaseAnalytics is not initialized here, so events keep collecting
        // in its cache up to the limit.
        if (status != DependencyStatus::Available) {
            engine::Log::Error(fmt::format("Could not resolve all Firebase dependencies: {0}",
                                           DependencyStatusName(status)));
            return;
        }
        // The settings are fetched again because the callback may run in a later frame than the
        // request.
        const AppSettings* s = AppSettings::Get();
        if (!s) return;
        if (s->enableFirbaseAnalytics) FirebaseAnalytics::Initialize();
        if (s->enableFirebaseMessage && messagingInitializer) messagingInitializer();
        if (s->enableFirbaseRemoteConfig) FirebaseRemoteConfig::Initialize();
    });
}

// The list {"a", 1, 2, 3} gives just a=1, since the second name is a number. A repeated name such
// as {"a", 1, "a", 2} discards the pairs already collected too.
AnalyticsProperties GameAnalytics::ArgsToProperties(const AnalyticsArgs& args) {
    AnalyticsProperties properties;
    if (args.size() % 2 != 0) {
        engine::Log::Error(
            fmt::format("[GameAnalytics] ArgsToProperties error: the list of {} items does not pair "
                        "names with values.",
                        args.size()));
        return {};
    }
    std::set<std::string> seen;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (!args[i].IsText()) continue;
        const std::string& name = args[i].AsText();
        if (!seen.insert(name).second) {
            engine::Log::Error(
                "[GameAnalytics] ArgsToProperties error: An item with the same key has already been "
                "added. Key: " +
                name);
            return {};
        }
        properties.emplace_back(name, args[i + 1]);
    }
    return properties;
}

void GameAnalytics::OnCustomEvent(const std::string& name, const AnalyticsArgs& args) {
    AnalyticsProperties properties = ArgsToProperties(args);
    if (FirebaseEnabled()) FirebaseAnalytics::LogEvent(name, properties);
}

void GameAnalytics::LogEvent_Firebase(const std::string& name, const AnalyticsArgs& args) {
    OnCustomEvent(name, args);
}

void GameAnalytics::LogEvent(AnalyticsType type, const std::string& name, const AnalyticsArgs& args) {
    AnalyticsProperties properties = ArgsToProperties(args);
    // The type is tested as a bit mask: Firebase_Quenta is 5 and 5 & 1 is 1, so the event goes
    // out; ThinkData_Quenta is 6 and 6 & 1 is 0, so it does not.
    if (HasFlag(type, AnalyticsType::Firebase) && FirebaseEnabled())
        FirebaseAnalytics::LogEvent(name, properties);
}

void GameAnalytics::LogEvent_ThinkData(const std::string&, const AnalyticsArgs& args) {
    // The result is dropped; the call matters only for the error line a malformed list leaves.
    ArgsToProperties(args);
}

void GameAnalytics::LogEvent_ThinkData(const std::string&, const AnalyticsProperties&) {}

void GameAnalytics::LogEvent_Quenta(const std::string&, const AnalyticsArgs& args) {
    ArgsToProperties(args);
}

void GameAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (FirebaseEnabled()) FirebaseAnalytics::SetUserProperty(name, value);
}

void GameAnalytics::OnImpressionSuccessEvent(const std::string& platform, const std::string& network,
                                             const std::string& unit, const std::string& format,
                                             double revenue, const std::string& currency) {
    if (FirebaseEnabled())
        FirebaseAnalytics::AdImpressionEvent(platform, network, unit, format, revenue, currency);
}

void GameAnalytics::CrashlyticsLog(const std::string& message) {
    // No settings check here: LogDebug itself drops the line until FirebaseAnalytics is
    // initialized.
    FirebaseAnalytics::LogDebug(message);
}

void GameAnalytics::PrintLogEvent(const std::string& name, const std::string& eventName,
                                  const AnalyticsArgs& args) {
    std::string line = name + ". Event:" + eventName + " Args:";
    for (const auto& arg : args) line += " " + arg.Text();
    engine::Log::Info(line);
}

}  // namespace Orvane::Toolkits
