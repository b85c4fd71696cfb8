#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/RunScope.h"

#include "orvane/services/IGamesService.h"

namespace Orvane::Toolkits {

/// Identifiers issued by the game-services console.
struct GPGSIds {
    /// The one leaderboard: classic mode's final scores.
    static constexpr const char* leaderboard_tavrin = "CgkIhLXk9tIQEAIQAQ";
};

/// A leaderboard row as plain data.
struct SimpleRankData {
    std::string name;
    int rank = 0;
    int64_t score = 0;
};

/// Sign-in and the leaderboard. Nothing is queued: without a signed-in player every operation logs
/// "LogIn GooglePlay First" and does nothing.
class GooglePlayServices {
  public:
    /// Logs "GooglePlayServices Initialize...", marks the front initialized and signs in.
    static void Initialize();
    /// Signs in (only once initialized); the result goes to ProcessAuthentication.
    static void OnLogin();
    static void ProcessAuthentication(SignInStatus status);
    static void ReportScore(const std::string& leaderboard, int64_t score);
    static void ShowLeaderboard(const std::string& leaderboard);
    static void LoadLeaderboardData(const std::string& leaderboard, int rowCount,
                                    std::function<void(std::vector<ScoreEntry>)> callback,
                                    LeaderboardCollection collection = LeaderboardCollection::Public,
                                    LeaderboardStart start = LeaderboardStart::TopScores,
                                    LeaderboardTimeSpan timeSpan = LeaderboardTimeSpan::AllTime);
    /// The public all-time top rows as (name, rank, score), in the order the service returns the
    /// players' profiles. The callback is not called without a signed-in player.
    static void GetSimpleLeaderboardData(const std::string& leaderboard, int rowCount,
                                         std::function<void(std::vector<SimpleRankData>)> callback);

    static bool IsInitialized() { return _initialized; }
    static bool isLogged() { return isLogged_; }
    /// Raised on a successful sign-in.
    static inline engine::RunLocal<std::function<void()>> onLogined;

    /// The service; the local desktop one (leaderboard.json in the data folder) until another is set.
    static IGamesService& Service();
    static void SetService(std::shared_ptr<IGamesService> service);

  private:
    static inline engine::RunLocal<bool> _initialized{false};
    static inline engine::RunLocal<bool> isLogged_{false};
};

}  // namespace Orvane::Toolkits
