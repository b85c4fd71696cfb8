#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/OwnedEvent.h"
#include "orvane/analytics/AnalyticsValue.h"

namespace Tavrin {

/// The guide's and the props' calls on the second analytics backend. That backend is switched off and
/// records nothing, so every call is also raised here: the automation driver and the tests read what the
/// game asked it to record.
struct ThinkDataCalls {
    static void LogEvent(const std::string& name, const Orvane::Toolkits::AnalyticsProperties& properties);
    static void UserSetOnce(const std::string& name, const Orvane::Toolkits::AnalyticsValue& value);

    /// (event name, properties) for every LogEvent.
    static inline engine::OwnedEvent<ThinkDataCalls, const std::string&,
                                     const Orvane::Toolkits::AnalyticsProperties&>
        onLogEvent;
    /// (name, value) for every UserSetOnce.
    static inline engine::OwnedEvent<ThinkDataCalls, const std::string&,
                                     const Orvane::Toolkits::AnalyticsValue&>
        onUserSetOnce;
};

}  // namespace Tavrin
