#pragma once
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace Orvane::Toolkits {

class Dispatcher;

/// What the desktop services need from the command line.
struct DesktopServiceOptions {
    /// --remote-config FILE; without it the environment variable TAVRIN_REMOTE_CONFIG, else no file.
    std::optional<std::string> remoteConfigFile;
    /// The local player's name on the local leaderboard.
    std::string playerName = "Player";
};

/// The toolkit's part of the app's start-up, in the order the toolkit needs it.
class ToolkitStartup {
  public:
    /// Puts the desktop back-ends in place: the remote-configuration file, analytics.jsonl and the local
    /// leaderboard in the data folder. Call after the data folder and the preference store are set.
    static void InstallDesktopServices(const DesktopServiceOptions& options);
    /// The three start-up hooks, before the first scene loads: CloudConfig::Load, then
    /// Dispatcher::Initialize (on the world's persistent root), then AnalyticsHelper::Initialize.
    static Dispatcher* RunStartupHooks(engine::World& world);
};

}  // namespace Orvane::Toolkits
