/*
 * Passes each call to the analytics backend first and then raises the matching event with the same
 * arguments, so listeners run only after the backend call has returned.
 */
#include "game/guide/ThinkDataCalls.h"

#include "orvane/analytics/ThinkDataAnalytics.h"

namespace Tavrin {

void ThinkDataCalls::LogEvent(const std::string& name,
                              const Orvane::Toolkits::AnalyticsProperties& properties) {
    Orvane::Toolkits::ThinkDataAnalytics::LogEvent(name, properties);
    onLogEvent.Raise(name, properties);
}

void ThinkDataCalls::UserSetOnce(const std::string& name, const Orvane::Toolkits::AnalyticsValue& value) {
    Orvane::Toolkits::ThinkDataAnalytics::UserSetOnce(name, value);
    onUserSetOnce.Raise(name, value);
}

}  // namespace Tavrin
