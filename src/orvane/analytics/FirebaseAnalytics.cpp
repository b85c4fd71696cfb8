/*
 * Passes events, user properties and crash lines to a replaceable backend and logs any
 * std::exception thrown by its reporting calls instead of letting it reach the game. Until
 * Initialize runs, LogEvent and AdImpressionEvent put their converted parameters in the cache,
 * while the other reporting calls return without a trace. Initialize sets the ready flag, turns
 * collection on and replays the cache through Send, the path later events also take. The flag,
 * cache and backend slot are shared static state used without a lock here, so calls belong on one
 * thread.
 */
#include "orvane/analytics/FirebaseAnalytics.h"

#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RunScope.h"
#include "orvane/analytics/JsonLinesAnalyticsBackend.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/platform/JsonNumbers.h"

namespace Orvane::Toolkits {

namespace {
// A function-local static is constructed at the first call, so the slot exists even when another
// static initializer asks for it.
std::shared_ptr<IAnalyticsBackend>& TheBackend() {
    static engine::RunLocal<std::shared_ptr<IAnalyticsBackend>> backend;
    return backend;
}

bool DebugEnabled() {
    const AppSettings* s = AppSettings::Get();
    return s && s->debugEnabled;
}
}  // namespace

// The reference is good only while something still owns that backend; SetBackend can release it,
// so fetch it anew for each call.
IAnalyticsBackend& FirebaseAnalytics::Backend() {
    auto& backend = TheBackend();
    // Made on first use, so that the data folder chosen at start-up is the one written to.
    if (!backend)
        backend = std::make_shared<JsonLinesAnalyticsBackend>(JsonLinesAnalyticsBackend::DefaultPath());
    return *backend;
}

// Setting null makes the next Backend() call build the default again. Initialize turns collection
// on only for the backend held at that moment, so a replacement that starts with collection off
// belongs before it.
void FirebaseAnalytics::SetBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    TheBackend() = std::move(backend);
}

// An int32_t 5 becomes int64_t 5, and a float takes its double from FloatToJson rather than from a
// cast. The last branch catches text, flags and the empty value, so true is sent as "True" and
// none as "".
AnalyticsParameter FirebaseAnalytics::ToParameter(const std::string& name, const AnalyticsValue& value) {
    AnalyticsParameter p{name, std::string()};
    const auto& v = value.Value();
    if (auto i = std::get_if<int32_t>(&v))
        p.value = int64_t(*i);
    else if (auto l = std::get_if<int64_t>(&v))
        p.value = *l;
    else if (auto f = std::get_if<float>(&v))
        p.value = FloatToJson(*f).get<double>();
    else if (auto d = std::get_if<double>(&v))
        p.value = *d;
    else
        p.value = value.Text();
    return p;
}

void FirebaseAnalytics::Initialize() {
    engine::Log::Info("FirebaseAnalytics Initialize...");
    // Set before the backend calls, so even if one of them throws, the wrapper counts as ready and
    // the cache below is still replayed.
    _initialized = true;
    try {
        Backend().SetCrashlyticsCollectionEnabled(true);
        // Has to come before the user property: the JSON-lines backend drops properties and events
        // while analytics collection is off.
        Backend().SetAnalyticsCollectionEnabled(true);
        Backend().SetUserProperty("channel", "vivo");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogEvent Error:") + e.what());
    }
    // The entries are moved out first and the cache is then cleared, because a moved-from vector
    // has no guaranteed content. A second Initialize therefore does not send them again.
    auto cached = std::move(_cacheLogs.ThisRun());
    _cacheLogs->clear();
    for (const auto& entry : cached)
        Send(entry.EventName, entry.Parameters.value_or(std::vector<AnalyticsParameter>{}));
}

// Catching here, per event, lets the replay loop carry on with the next entry after one fails.
void FirebaseAnalytics::Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    try {
        Backend().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogEvent Error:") + e.what());
    }
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!_initialized) return;
    try {
        Backend().SetUserProperty(name, value);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase SetUserProperty Error:") + e.what());
    }
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& key,
                                 const AnalyticsValue& value) {
    LogEvent(name, AnalyticsProperties{{key, value}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const AnalyticsProperties& properties) {
    std::vector<AnalyticsParameter> parameters;
    // The log text is built beside the parameters: name "buy" with id=3 and ok=true gives "buy |
    // id=3 | ok=True".
    std::string decorated = name;
    for (const auto& [key, value] : properties) {
        parameters.push_back(ToParameter(key, value));
        decorated += fmt::format(" | {0}={1}", key, value.Text());
    }
    if (!_initialized) {
        engine::Log::Info("FirebaseAnalytics 还没准备好. Event:" + decorated);
        // A bare event is cached as nullopt and becomes an empty list again on replay.
        AddToCache(name, parameters.empty() ? std::nullopt : std::optional(std::move(parameters)));
        return;
    }
    if (DebugEnabled()) engine::Log::Info("Firebase LogEvent " + decorated);
    Send(name, parameters);
}

void FirebaseAnalytics::AdImpressionEvent(const std::string& platform, const std::string& network,
                                          const std::string& unit, const std::string& format, double revenue,
                                          const std::string& currency) {
    std::vector<AnalyticsParameter> parameters{{"ad_platform", platform}, {"ad_source", network},
                                               {"ad_unit_name", unit},    {"ad_format", format},
                                               {"currency", currency},    {"value", revenue}};
    // DoubleText serves this log line only; the revenue itself stays a double in the parameters.
    const std::string details = fmt::format(
        "ad_impression (ad_platform={0}, ad_source={1}, ad_unit_name={2}, ad_format={3}, currency={4}, "
        "value={5})",
        platform, network, unit, format, currency, DoubleText(revenue));
    if (!_initialized) {
        engine::Log::Info("FirebaseAnalytics 还没准备好. Event:" + details);
        AddToCache("ad_impression", std::move(parameters));
        return;
    }
    Send("ad_impression", parameters);
    engine::Log::Info("Firebase LogEvent " + details);
}

void FirebaseAnalytics::LogDebug(const std::string& message) {
    if (!_initialized) return;
    try {
        Backend().Log(message);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase Log Error:") + e.what());
    }
}

void FirebaseAnalytics::LogException(const std::string& message) {
    if (!_initialized) return;
    try {
        Backend().LogException(message);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogException Error:") + e.what());
    }
}

void FirebaseAnalytics::AddToCache(const std::string& name,
                                   std::optional<std::vector<AnalyticsParameter>> parameters) {
    // The oldest entries win: with 11 waiting, the twelfth is dropped with a warning and the order
    // of the rest is kept.
    if (_cacheLogs->size() >= kCacheCapacity) {
        engine::Log::Warning("FirebaseAnalytics 缓存已满!!!");
        return;
    }
    _cacheLogs->push_back(FA_CacheLog{name, std::move(parameters)});
}

void FirebaseAnalytics::PostScoreEvent(int64_t score) {
    // The predefined events call Send directly, so they get neither the cache nor the debug line
    // of LogEvent.
    if (_initialized) Send("post_score", {{"score", score}});
}

void FirebaseAnalytics::LevelStartEvent(const std::string& levelName) {
    if (_initialized) Send("level_start", {{"level_name", levelName}});
}

void FirebaseAnalytics::LevelEndEvent(const std::string& levelName) {
    if (_initialized) Send("level_end", {{"level_name", levelName}});
}

void FirebaseAnalytics::LevelUpEvent(int64_t level) {
    if (_initialized) Send("level_up", {{"level", level}});
}

}  // namespace Orvane::Toolkits
