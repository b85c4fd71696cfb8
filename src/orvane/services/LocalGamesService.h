#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DateTime.h"
#include "orvane/services/IGamesService.h"

namespace Orvane::Toolkits {

/// The desktop game services: one local player, signed in at once, and local leaderboards kept in a
/// JSON file in the data folder. Each leaderboard keeps every player's best score with their name and
/// the time it was reached, best first, at most kMaxRows rows:
///
///     {"leaderboards":{"<id>":[{"userId":"local","name":"Player","score":1200,"time":"2024-04-01
///     10:00:00"}]}}
///
/// A file that cannot be read as such is reported and treated as empty; it is replaced (never written
/// halfway: a new file is renamed over it) at the next score that changes a table.
class LocalGamesService final : public IGamesService {
  public:
    static constexpr size_t kMaxRows = 100;
    static constexpr const char* kLocalPlayerId = "local";

    struct Row {
        std::string userId;
        std::string name;
        int64_t score = 0;
        engine::DateTime time;
    };

    LocalGamesService(std::string path, std::string playerName = "Player");
    /// The file DataDirectory::File("leaderboard.json").
    static std::string DefaultPath();

    void SetDebugLog(bool enabled) override { debugLog_ = enabled; }
    void Authenticate(std::function<void(SignInStatus)> done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportScore(const std::string& leaderboard, int64_t score, std::function<void(bool)> done) override;
    /// The desktop has no leaderboard screen: the rows go to the log.
    void ShowLeaderboard(const std::string& leaderboard) override;
    void LoadScores(const std::string& leaderboard, LeaderboardStart start, int rowCount,
                    LeaderboardCollection collection, LeaderboardTimeSpan timeSpan,
                    std::function<void(std::vector<ScoreEntry>)> done) override;
    void LoadUsers(const std::vector<std::string>& userIds,
                   std::function<void(std::vector<UserProfile>)> done) override;

    /// The rows of a leaderboard as stored, best first.
    std::vector<Row> Rows(const std::string& leaderboard) const;

  private:
    bool Save(const nlohmann::json& document) const;
    nlohmann::json ReadDocument() const;

    std::string path_;
    std::string playerName_;
    bool signedIn_ = false;
    bool debugLog_ = false;
};

}  // namespace Orvane::Toolkits
