#pragma once
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/RunScope.h"

namespace Orvane::Toolkits {

/// First-login and first-play flags, and the early-retention milestone events. The dates live in the
/// preference store as local time "yyyy-MM-dd HH:mm:ss" under "lastLoginTime", "firstLoginTime" and
/// "lastPlayTime".
class AnalyticsHelper {
  public:
    /// Runs once at process start: computes the login flags, stores now as the last login, and listens
    /// to the dispatcher's total-play-count event.
    static void Initialize();
    /// After every finished game, with the new total over all modes: first-day milestones (3, 5, 8, 10
    /// finished on the calendar day of the first login) and three-day milestones (20, 25, 30 within
    /// less than three whole days of it).
    static void OnTotalPlayCountChange(int total);
    /// Computes the play flags and stores now as the last play (no caller in this game).
    static void OnGameStart();

    static bool isFirstLogin() { return isFirstLogin_; }
    static bool isTodayFirstLogin() { return isTodayFirstLogin_; }
    static bool isFirstPlay() { return isFirstPlay_; }
    static bool isTodayFirstPlay() { return isTodayFirstPlay_; }
    /// The maximum date-time until known.
    static engine::DateTime firstLoginTime() { return firstLoginTime_; }
    static engine::DateTime lastLoginTime();
    static engine::DateTime lastPlayTime();

    /// 9999-12-31 23:59:59.999.
    static engine::DateTime MaxDateTime();

    static constexpr const char* kLastLoginTime = "lastLoginTime";
    static constexpr const char* kFirstLoginTime = "firstLoginTime";
    static constexpr const char* kLastPlayTime = "lastPlayTime";

  private:
    static inline engine::RunLocal<bool> isFirstLogin_{false};
    static inline engine::RunLocal<bool> isTodayFirstLogin_{false};
    static inline engine::RunLocal<bool> isFirstPlay_{false};
    static inline engine::RunLocal<bool> isTodayFirstPlay_{false};
    static inline engine::RunLocal<engine::DateTime> firstLoginTime_{MaxDateTime()};
    static inline engine::RunLocal<bool> haveLastLogin_{false};
    static inline engine::RunLocal<engine::DateTime> lastLoginTime_;
    static inline engine::RunLocal<bool> haveLastPlay_{false};
    static inline engine::RunLocal<engine::DateTime> lastPlayTime_;
    static inline engine::RunLocal<engine::Connection> playCountListener_;
};

}  // namespace Orvane::Toolkits
