/*
 * Records what the client asks of a games service and answers from fields the test fills. Requests
 * are noted during the call, while callbacks wait for the main loop, so a test can check the two
 * moments separately. The posted sign-in and profile callbacks use the fake itself, which must
 * still exist when they run.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "orvane/platform/MainLoop.h"
#include "orvane/services/IGamesService.h"

namespace toolkit_test {

/// A games service whose sign-in result and leaderboard rows the test sets; answers in the next frame.
class FakeGamesService final : public Orvane::Toolkits::IGamesService {
  public:
    void SetDebugLog(bool enabled) override { debugLog = enabled; }
    void Authenticate(std::function<void(Orvane::Toolkits::SignInStatus)> done) override {
        ++signIns;
        Orvane::Toolkits::MainLoop::Post([this, done] {
            // Updated before the callback, so code running in it already sees the new
            // IsAuthenticated result. A later unsuccessful sign-in clears it again.
            authenticated = signInResult == Orvane::Toolkits::SignInStatus::Success;
            done(signInResult);
        });
    }
    bool IsAuthenticated() const override { return authenticated; }
    void ReportScore(const std::string& board, int64_t score, std::function<void(bool)> done) override {
        reported.emplace_back(board, score);
        Orvane::Toolkits::MainLoop::Post([done] { done(true); });
    }
    void ShowLeaderboard(const std::string& board) override { shown.push_back(board); }
    void LoadScores(const std::string&, Orvane::Toolkits::LeaderboardStart, int rowCount,
                    Orvane::Toolkits::LeaderboardCollection, Orvane::Toolkits::LeaderboardTimeSpan,
                    std::function<void(std::vector<Orvane::Toolkits::ScoreEntry>)> done) override {
        // The rows are cut and copied at the time of the request: with four scores and a rowCount
        // of 3, the fourth is dropped. The board and the other filters play no part.
        std::vector<Orvane::Toolkits::ScoreEntry> rows(
            scores.begin(), scores.begin() + std::min<size_t>(scores.size(), rowCount));
        Orvane::Toolkits::MainLoop::Post([done, rows] { done(rows); });
    }
    void LoadUsers(const std::vector<std::string>& ids,
                   std::function<void(std::vector<Orvane::Toolkits::UserProfile>)> done) override {
        requestedUsers = ids;
        // The profiles go back whatever ids were requested, so a test can supply another order or
        // an unknown user. Unlike the score rows, they are read when the callback runs.
        Orvane::Toolkits::MainLoop::Post([this, done] { done(profiles); });
    }

    Orvane::Toolkits::SignInStatus signInResult = Orvane::Toolkits::SignInStatus::Success;
    bool authenticated = false;
    bool debugLog = false;
    int signIns = 0;
    std::vector<std::pair<std::string, int64_t>> reported;
    std::vector<std::string> shown;
    std::vector<Orvane::Toolkits::ScoreEntry> scores;
    std::vector<Orvane::Toolkits::UserProfile> profiles;
    std::vector<std::string> requestedUsers;
};

}  // namespace toolkit_test
