/*
 * Puts sign-in and leaderboard calls in front of a replaceable games service. Initialize has to
 * come first, because OnLogin does nothing before it, and a successful sign-in sets the flag that
 * the leaderboard operations check. Without that flag they log a hint and return, and a callback
 * passed in is dropped. The simple leaderboard read chains two service calls, scores and then
 * profiles, and joins their results by user id.
 */
#include "orvane/services/GooglePlayServices.h"

#include "engine/Log.h"
#include "engine/RunScope.h"
#include "orvane/services/LocalGamesService.h"

namespace Orvane::Toolkits {

namespace {
constexpr const char* kLoginFirst = "LogIn GooglePlay First";

// The slot starts empty and is filled by SetService or by the first call to Service().
std::shared_ptr<IGamesService>& TheGamesService() {
    static engine::RunLocal<std::shared_ptr<IGamesService>> service;
    return service;
}
}  // namespace

IGamesService& GooglePlayServices::Service() {
    auto& service = TheGamesService();
    // Made on first use, so that the data folder chosen at start-up is the one used.
    if (!service) service = std::make_shared<LocalGamesService>(LocalGamesService::DefaultPath());
    return *service;
}

void GooglePlayServices::SetService(std::shared_ptr<IGamesService> service) {
    // Passing null empties the slot, so the next Service() call makes a local service again.
    TheGamesService() = std::move(service);
}

void GooglePlayServices::Initialize() {
    engine::Log::Info("GooglePlayServices Initialize...");
    // Must precede OnLogin, which returns at once while this is false.
    _initialized = true;
    OnLogin();
}

void GooglePlayServices::OnLogin() {
    if (!_initialized) return;
    Service().SetDebugLog(true);
    Service().Authenticate([](SignInStatus status) { ProcessAuthentication(status); });
}

void GooglePlayServices::ProcessAuthentication(SignInStatus status) {
    if (status == SignInStatus::Success) {
        // Set before the callback, so that an onLogined handler can already report scores or open
        // a leaderboard. A status other than Success leaves the flag unchanged.
        isLogged_ = true;
        if (onLogined) onLogined();
    }
    engine::Log::Info(std::string("Authentication ") + SignInStatusName(status));
}

void GooglePlayServices::ReportScore(const std::string& leaderboard, int64_t score) {
    if (!_initialized || !isLogged_) {
        engine::Log::Info(kLoginFirst);
        return;
    }
    Service().ReportScore(leaderboard, score, [](bool) { engine::Log::Info("ReportScore Success"); });
}

void GooglePlayServices::ShowLeaderboard(const std::string& leaderboard) {
    if (!_initialized || !isLogged_) {
        engine::Log::Info(kLoginFirst);
        return;
    }
    Service().ShowLeaderboard(leaderboard);
}

void GooglePlayServices::LoadLeaderboardData(const std::string& leaderboard, int rowCount,
                                             std::function<void(std::vector<ScoreEntry>)> callback,
                                             LeaderboardCollection collection, LeaderboardStart start,
                                             LeaderboardTimeSpan timeSpan) {
    if (!isLogged_) {
        engine::Log::Info(kLoginFirst);
        return;
    }
    Service().LoadScores(leaderboard, start, rowCount, collection, timeSpan, std::move(callback));
}

void GooglePlayServices::GetSimpleLeaderboardData(const std::string& leaderboard, int rowCount,
                                                  std::function<void(std::vector<SimpleRankData>)> callback) {
    if (!isLogged_) {
        engine::Log::Info(kLoginFirst);
        return;
    }
    LoadLeaderboardData(
        leaderboard, rowCount,
        [callback = std::move(callback)](std::vector<ScoreEntry> scores) {
            std::vector<std::string> ids;
            for (const auto& s : scores) ids.push_back(s.userId);
            // The second request starts once the scores are in. The ids are separate copies, so
            // moving the scores into the inner callback does not disturb them; callback is copied
            // because the outer lambda holds it as const.
            Service().LoadUsers(ids,
                                [callback, scores = std::move(scores)](std::vector<UserProfile> profiles) {
                                    std::vector<SimpleRankData> rows;
                                    for (const auto& profile : profiles) {
                                        // A profile with no matching score keeps rank 0 and score
                                        // 0, and a score with no profile yields no row. If u7 has
                                        // rank 1 with 900 and u3 rank 2 with 700, profiles
                                        // arriving as u3, u7 give rows of rank 2 and then rank 1,
                                        // so a caller that needs rank order has to sort.
                                        SimpleRankData row{profile.userName, 0, 0};
                                        for (const auto& s : scores) {
                                            if (s.userId != profile.id) continue;
                                            row.rank = s.rank;
                                            row.score = s.value;
                                            break;
                                        }
                                        rows.push_back(std::move(row));
                                    }
                                    if (callback) callback(std::move(rows));
                                });
        },
        LeaderboardCollection::Public, LeaderboardStart::TopScores, LeaderboardTimeSpan::AllTime);
}

}  // namespace Orvane::Toolkits
