#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvane::Toolkits {

/// Result of a sign-in.
enum class SignInStatus { Success, InternalError, Canceled };
const char* SignInStatusName(SignInStatus status);

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardCollection { Public, Social };
enum class LeaderboardTimeSpan { Daily, Weekly, AllTime };

/// One row of a leaderboard as the service returns it.
struct ScoreEntry {
    std::string userId;
    int rank = 0;
    int64_t value = 0;
};

struct UserProfile {
    std::string id;
    std::string userName;
};

/// The game-services sign-in and leaderboards (outside the system). Callbacks run on the main loop.
class IGamesService {
  public:
    virtual ~IGamesService() = default;
    virtual void SetDebugLog(bool enabled) = 0;
    virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// `done` gets whether the service took the score.
    virtual void ReportScore(const std::string& leaderboard, int64_t score,
                             std::function<void(bool)> done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
    virtual void LoadScores(const std::string& leaderboard, LeaderboardStart start, int rowCount,
                            LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                            std::function<void(std::vector<ScoreEntry>)> done) = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIds,
                           std::function<void(std::vector<UserProfile>)> done) = 0;
};

}  // namespace Orvane::Toolkits
