/*
 * Forwards analytics calls to ThinkDataAnalytics and then raises onReport with the same data, so a
 * listener runs after the backend call has returned. The class keeps no other state.
 */
#include "game/ui/ScreenAnalytics.h"

#include "orvane/analytics/ThinkDataAnalytics.h"

namespace Tavrin {

using Orvane::Toolkits::AnalyticsProperties;
using Orvane::Toolkits::AnalyticsValue;
using Orvane::Toolkits::ThinkDataAnalytics;

void ScreenAnalytics::LogEvent(const std::string& name, const AnalyticsProperties& properties) {
    ThinkDataAnalytics::LogEvent(name, properties);
    onReport.Raise(Kind::Event, name, properties);
}

void ScreenAnalytics::TimeEvent(const std::string& name) {
    ThinkDataAnalytics::TimeEvent(name);
    onReport.Raise(Kind::TimeEvent, name, {});
}

// The key is sent twice, as the report's name and as the single entry of its map, which lets this
// kind share one listener signature with events.
void ScreenAnalytics::UserSet(const std::string& key, const AnalyticsValue& value) {
    ThinkDataAnalytics::UserSet(key, value);
    onReport.Raise(Kind::UserSet, key, {{key, value}});
}

void ScreenAnalytics::SetSuperProperties(const std::string& key, const AnalyticsValue& value) {
    ThinkDataAnalytics::SetSuperProperties(key, value);
    onReport.Raise(Kind::SuperProperty, key, {{key, value}});
}

}  // namespace Tavrin
