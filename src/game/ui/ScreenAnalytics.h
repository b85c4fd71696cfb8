#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/OwnedEvent.h"
#include "orvane/analytics/AnalyticsValue.h"

namespace Tavrin {

/// The screens' calls on the second analytics backend (pause menu, game-over screen, revive dialog).
/// That backend is switched off, so the calls report nothing; each is also raised here, so that a debug
/// view or a test can follow what the screens would have reported.
class ScreenAnalytics {
  public:
    enum class Kind { Event, TimeEvent, UserSet, SuperProperty };

    /// `ThinkDataAnalytics::LogEvent`. An event without parameters carries an empty map.
    static void LogEvent(const std::string& name,
                         const Orvane::Toolkits::AnalyticsProperties& properties = {});
    /// `ThinkDataAnalytics::TimeEvent`: starts timing `name`.
    static void TimeEvent(const std::string& name);
    /// `ThinkDataAnalytics::UserSet`.
    static void UserSet(const std::string& key, const Orvane::Toolkits::AnalyticsValue& value);
    /// `ThinkDataAnalytics::SetSuperProperties`.
    static void SetSuperProperties(const std::string& key, const Orvane::Toolkits::AnalyticsValue& value);

    /// Every call above, after it was made: its kind, name and values (one entry for the user and super
    /// properties).
    static inline engine::OwnedEvent<ScreenAnalytics, Kind, const std::string&,
                                     const Orvane::Toolkits::AnalyticsProperties&>
        onReport;
};

}  // namespace Tavrin
