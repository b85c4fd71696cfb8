#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayLauncher.h"
#include "engine/Log.h"
#include "engine/RunScope.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "ui/home/HomeVisits.h"

namespace sdl {
class SdlPlatform;
}
namespace Orvane::Toolkits {
class SettingsBool;
}

namespace Tavrin {

class AppWiring;
class KeyRouter;
class IArtReadiness;
class IPlayRecorder;
class ReplayRecorder;
class GameReplays;

/// One run of the game: the world, the store, the log, the clock and the services, set up from the
/// command line. Headless runs and tests step it with fixed frames; the window steps it in real time.
class App {
  public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Installs everything and loads the first scene. Answers false (after logging why) when the app
    /// cannot start.
    bool Start();
    /// One frame of `seconds`; the manual clock, when there is one, moves with it.
    void Step(double seconds);
    /// Steps exactly `seconds` in frames of the fixed length, the last one shorter when needed.
    void Advance(double seconds);
    /// The whole run as the command line asked; the process exit code.
    int Run();
    /// The window's loop, each frame's real seconds handed to `step` instead of stepping the game at once
    /// (a playback paces its own frames; the window's back key and minimising then do nothing to the
    /// game). The loop ends when the window closes or `keepGoing` answers false.
    void RunInWindow(std::function<void(double seconds)> step, std::function<bool()> keepGoing);
    /// Saves what must survive and tells the game it is quitting.
    void Shutdown();
    /// A headless run got SIGTERM or SIGINT: frames stop and the run ends as after "quit".
    bool StopRequested() const;

    engine::World& World() { return *world_; }
    /// What the game and its scenes were assembled with (a test may put a fake mode in).
    AppWiring& Wiring() { return *wiring_; }
    const AppOptions& Options() const { return options_; }
    engine::ManualClock* Clock() { return clock_.get(); }
    /// Every log line of the run (the driver's dump reads it).
    engine::CaptureLogSink& LogCapture() { return *capture_; }
    bool Headless() const { return options_.headless; }
    /// The analytics file of this run and where in it this run's events begin.
    const std::string& AnalyticsFile() const { return analyticsFile_; }
    uint64_t AnalyticsStart() const { return analyticsStart_; }
    /// What Esc (a phone's back key, a gamepad's B) does: puts back a shape held by keys, else closes the
    /// dialog on top, else opens or closes the pause menu.
    void Back();
    /// Where the keyboard's and gamepads' actions go (null before Start).
    KeyRouter* Keys() { return keys_.get(); }
    /// Stored key of the colour-blind setting: marks on the block colours.
    static constexpr const char* kColourBlindKey = "colourBlindMarks";
    /// The colour-blind setting (null before Start). Assigning it redraws the blocks with or without
    /// their marks.
    Orvane::Toolkits::SettingsBool* ColourBlind() { return colourBlind_.get(); }
    /// Whether the blocks are drawn with their marks in this run.
    bool BlockMarksShown() const { return blockMarks_; }
    /// A PNG of the window; false in headless runs.
    bool Screenshot(const std::string& path);
    /// Shows the current frame in the window (a script played in the window stays visible).
    void Present();
    /// What this run remembers between visits of the home screen.
    HomeVisits& Visits() { return homeVisits_; }
    /// Before Start: the loading scene waits for `art` instead of the window's pictures (tests).
    void UseArtReadiness(const IArtReadiness* art) { artOverride_ = art; }
    /// Before Start: the play screen tells `recorder` instead of recording into replays/ (a playback).
    void UsePlayRecorder(IPlayRecorder* recorder) { playRecorder_ = recorder; }
    /// What records this run's games into replays/ (null in a playback, and before Start).
    ReplayRecorder* Recorder() { return replayRecorder_.get(); }
    /// What the game-over screen's watch-again button plays (null before Start).
    GameReplays* Replays() { return replays_.get(); }

  private:
    /// How a recording of this run is played back beside it.
    ReplayLauncher::Setup PlaybackSetup() const;
    void InstallLog();
    void InstallStore();
    void InstallClockAndRandom();
    void InstallColourBlindSetting();
    void ShowBlockMarks(bool on);
    void OpenWindow();
    void OpenAudio();
    int RunWindow();

    /// The run's process-wide state (services, records, switches, caches): made first and gone last,
    /// so every App starts from fresh ones.
    engine::RunScope run_;
    AppOptions options_;
    std::shared_ptr<engine::CaptureLogSink> capture_;
    std::vector<std::shared_ptr<engine::LogSink>> sinks_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<KeyRouter> keys_;
    std::unique_ptr<ReplayRecorder> replayRecorder_;
    std::unique_ptr<GameReplays> replays_;
    IPlayRecorder* playRecorder_ = nullptr;
    std::unique_ptr<Orvane::Toolkits::SettingsBool> colourBlind_;
    bool blockMarks_ = false;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<IArtReadiness> art_;
    const IArtReadiness* artOverride_ = nullptr;
    /// The window's loop runs the frames (not a script).
    bool realTimeFrames_ = false;
    /// The window is open and its sound device not yet.
    bool audioPending_ = false;
    HomeVisits homeVisits_;
    std::unique_ptr<AppWiring> wiring_;
    engine::Connection bootstrap_;
    std::string analyticsFile_;
    uint64_t analyticsStart_ = 0;
#if TAVRIN_HAS_SDL
    std::unique_ptr<sdl::SdlPlatform> window_;
#endif
    bool started_ = false;
    bool shutDown_ = false;
};

}  // namespace Tavrin
