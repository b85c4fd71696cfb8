#pragma once
#include <cstdint>
#include <string>

namespace Orvane {

/// An older, generic front to the platform's social service. It works only on the phone platforms; on
/// every other platform (the desktop included) each operation returns at once. Nothing in the game
/// calls it.
class VelloSocal {
  public:
    static bool IsAuthenticated() { return false; }
    static void Init() {}
    static void ReportScore(const std::string& /*leaderboard*/, int64_t /*score*/) {}
    static void ShowLeaderboard(const std::string& /*leaderboard*/) {}
};

}  // namespace Orvane
