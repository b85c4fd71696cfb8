#pragma once
#include <functional>
#include <string>

#include "orvane/analytics/AnalyticsValue.h"

namespace Orvane::Toolkits {

/// The second analytics backend. It is switched off in this game: every reporting call accepts its
/// arguments and does nothing, but the game keeps calling it at fixed points so that the calls stay in
/// place for the day it is switched on.
class ThinkDataAnalytics {
  public:
    static void Initialize() {}
    static void LogEvent(const std::string&, const AnalyticsProperties& = {}) {}
    static void FirstEvent(const std::string&, const AnalyticsProperties& = {}) {}
    static void UpdatableEvent(const std::string&, const AnalyticsProperties&, const std::string&) {}
    static void OverWritableEvent(const std::string&, const AnalyticsProperties&, const std::string&) {}
    /// Starts timing an event (the next LogEvent of that name would carry the duration).
    static void TimeEvent(const std::string&) {}
    static void UserSet(const std::string&, const AnalyticsValue&) {}
    static void UserSet(const AnalyticsProperties&) {}
    static void UserSetOnce(const std::string&, const AnalyticsValue&) {}
    static void UserSetOnce(const AnalyticsProperties&) {}
    static void SetSuperProperties(const std::string&, const AnalyticsValue&) {}
    static void SetSuperProperties(const AnalyticsProperties&) {}

    /// The same pairing as GameAnalytics::ArgsToProperties, but a malformed list throws
    /// std::invalid_argument (callers inside the toolkit catch it).
    static AnalyticsProperties ParamsToDict(const AnalyticsArgs& args);

    // Kept for the day the backend is switched on; nothing reads them now.
    static inline bool _initialized = false;
    static inline std::string regionName;
    static inline std::string ta_cluster_region;
};

/// The second backend's game vocabulary: fixed call points that report nothing, except OnDailyEnd,
/// which keeps today's daily-challenge counts in the daily-task record, and the journey's, which log.
class ThinkDataInGame {
  public:
    /// New-player step 1 (no caller).
    static void OnLogin() {}
    static void OnGameStart() {}
    static void OnGameEnd(bool /*isHighest*/, bool /*isRevive*/, int /*afterReviveStep*/, int /*score*/) {}
    static void OnDailyUIShow(const std::string& /*from*/) {}
    static void OnTrophyUIShow() {}
    /// "start" or "restart".
    static void OnDailyStart(const std::string& /*source*/) {}
    // The journey's call points leave one line each in the log, so a theme's path can be followed.
    static void OnThemeLevelStart(int journeyId);
    static void OnThemeLevelComplete(int journeyId);
    static void OnThemeComplete(int themeId);
    static void OnThemeEnd(int themeId);
    /// Adds one to today's daily-challenge start count and, when `isWin`, one to today's win count, through
    /// the recorder the daily-task record installs.
    static void OnDailyEnd(bool isWin, float progress, bool isRevive, int afterReviveStep);

    /// Set by the owner of the daily-task record: counts one finished daily challenge (won or not). It
    /// gets the whole report.
    static inline std::function<void(bool isWin, float progress, bool isRevive, int afterReviveStep)>
        dailyEndRecorder;
};

}  // namespace Orvane::Toolkits
