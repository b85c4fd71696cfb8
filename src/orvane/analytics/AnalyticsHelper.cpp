/*
 * Works out from dates in the preference store whether this login or play is the first ever or the
 * first today, and sends milestone events as the total play count grows. Initialize reads the
 * previous login before overwriting it with the current time, then subscribes the milestone check,
 * which measures from the first login date. OnGameStart treats the play date the same way. A
 * damaged date is logged and leaves the first-time flags false.
 */
#include "orvane/analytics/AnalyticsHelper.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/dispatcher/Dispatcher.h"

namespace Orvane::Toolkits {

namespace {

engine::DateTime ParseStored(const std::string& text) {
    if (auto parsed = engine::DateTime::Parse(text)) return *parsed;
    throw std::invalid_argument("String '" + text + "' was not recognized as a valid DateTime.");
}

}  // namespace

engine::DateTime AnalyticsHelper::MaxDateTime() {
    return engine::DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999);
}

// Gives the login before this run when Initialize could read one. Otherwise the first call fixes
// the current time as the answer, and later calls repeat it.
engine::DateTime AnalyticsHelper::lastLoginTime() {
    if (!haveLastLogin_) {
        haveLastLogin_ = true;
        lastLoginTime_ = engine::WallClock::Now();
    }
    return lastLoginTime_;
}

engine::DateTime AnalyticsHelper::lastPlayTime() {
    if (!haveLastPlay_) {
        haveLastPlay_ = true;
        lastPlayTime_ = engine::WallClock::Now();
    }
    return lastPlayTime_;
}

void AnalyticsHelper::Initialize() {
    auto& store = engine::Preferences::Get();
    const engine::DateTime now = engine::WallClock::Now();
    isFirstLogin_ = isTodayFirstLogin_ = false;
    try {
        const std::string last = store.GetString(kLastLoginTime, "");
        if (last.empty()) {
            isFirstLogin_ = isTodayFirstLogin_ = true;
            firstLoginTime_ = now;
            store.SetString(kFirstLoginTime, now.ToString());
        } else {
            lastLoginTime_ = ParseStored(last);
            haveLastLogin_ = true;
            const std::string first = store.GetString(kFirstLoginTime, "");
            // With no stored first login the maximum date stays, which matches no calendar day and
            // gives negative days, so no milestone fires.
            if (!first.empty()) firstLoginTime_ = ParseStored(first);
            // Compares calendar days, not elapsed time: a login at 23:50 followed by one at 00:10
            // counts as the first of the new day.
            isTodayFirstLogin_ = lastLoginTime_->Date() < now.Date();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AnalyticsHelper] Initialize error: ") + e.what());
    }
    // Stored even after a damaged date, so that the next run reads a sound one.
    store.SetString(kLastLoginTime, now.ToString());
    store.Flush();
    playCountListener_ =
        Dispatcher::Events::onTotalPlayCountChange.Connect([](int total) { OnTotalPlayCountChange(total); });
}

void AnalyticsHelper::OnTotalPlayCountChange(int total) {
    const engine::DateTime now = engine::WallClock::Now();
    if (firstLoginTime_->Date() == now.Date() && (total == 3 || total == 5 || total == 8 || total == 10)) {
        GameAnalytics::OnCustomEvent(fmt::format("firstday_complete_{0}", total));
    }
    // Truncation keeps whole days: 2.9 days after the first login gives 2 and still counts, 3.0
    // does not.
    const double days = std::trunc(now.SecondsSince(firstLoginTime_) / 86400.0);
    if (days >= 0.0 && days <= 2.0 && (total == 20 || total == 25 || total == 30)) {
        GameAnalytics::OnCustomEvent(fmt::format("frist3days_complete_{0}", total));
    }
}

void AnalyticsHelper::OnGameStart() {
    auto& store = engine::Preferences::Get();
    const engine::DateTime now = engine::WallClock::Now();
    isFirstPlay_ = isTodayFirstPlay_ = false;
    try {
        const std::string last = store.GetString(kLastPlayTime, "");
        if (last.empty()) {
            isFirstPlay_ = isTodayFirstPlay_ = true;
        } else {
            lastPlayTime_ = ParseStored(last);
            // Set only after parsing succeeds, so a damaged date leaves lastPlayTime() on its
            // current-time fallback.
            haveLastPlay_ = true;
            isTodayFirstPlay_ = lastPlayTime_->Date() < now.Date();
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AnalyticsHelper] OnGameStart error: ") + e.what());
    }
    store.SetString(kLastPlayTime, now.ToString());
    store.Flush();
}

}  // namespace Orvane::Toolkits
