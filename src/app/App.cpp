/*
 * Sets up the game around one engine world, runs it headless or in an SDL window, and takes it
 * down again. Start opens the window first, because a failed window turns the run headless and
 * later steps read that option; it then installs the log, store and clock, makes the world and
 * queues the first scene. Run either loops itself with a fixed frame length or hands the loop to
 * the window, which calls back through hooks. Either way Step moves the clock, the replay recorder
 * and the world on together. Shutdown does its work once, however many of the run's ends reach it,
 * and the destructor then undoes the process-wide installs.
 */
#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>
#if TAVRIN_HAS_SDL
#include "engine/AudioOutput.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SdlPlatform.h"
#endif
#include "orvane/platform/DeviceServices.h"
#include "uiframe/UIDialog.h"
#include "uiframe/UISystem.h"

#include "app/AppWiring.h"
#include "app/GameReplays.h"
#include "app/KeyRouter.h"
#include "app/ReplayRecorder.h"
#include "app/StartupTimes.h"
#include "app/StopSignals.h"
#include "common/CommonComponents.h"
#include "engine/DataDirectory.h"
#include "engine/InputSystem.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SqlitePreferenceStore.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameBasicComponent.h"
#include "game/core/GameGloble.h"
#include "game/core/GameServiceLinks.h"
#include "game/ui/GameTopUI.h"
#include "orvane/ads/AdManager.h"
#include "orvane/ads/SimulatedAdNetwork.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/JsonLinesAnalyticsBackend.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudioPlayer.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/dispatcher/ToolkitStartup.h"
#include "orvane/mvvm/ViewModel.h"
#include "orvane/notifications/FirebaseMessage.h"
#include "orvane/settings/SettingsProperty.h"
#include "ui/loading/Loading.h"
#include "uiframe/UIFrameComponents.h"

namespace Tavrin {

namespace {

#if TAVRIN_HAS_SDL
/// The window's pictures, made in the background from the moment it opens; a headless run has none. A
/// run stepped by its own code (a script) waits for them where the loading scene asks, so that it goes
/// on at the same frame every time.
class WindowArt final : public IArtReadiness {
  public:
    // Both members are references to App's own variables, not copies. The frame flag is still
    // false when Start makes this object and turns true only while a window loop runs, so a copy
    // would keep the loading scene waiting for good.
    WindowArt(const std::unique_ptr<sdl::SdlPlatform>& window, const bool& realTime)
        : window_(window), realTime_(realTime) {}
    // Without a window there is nothing to wait for. In a real-time loop the argument is false and
    // the call does not wait; in a stepped run it is true and blocks until the pictures are done.
    bool ArtReady() const override { return !window_ || window_->FinishArt(!realTime_); }

  private:
    const std::unique_ptr<sdl::SdlPlatform>& window_;
    const bool& realTime_;
};
#else
class WindowArt final : public IArtReadiness {
  public:
    // A build without SDL draws no pictures, so loading is never held up.
    bool ArtReady() const override { return true; }
};
#endif

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

// The order matters. Shutdown needs the world, and the world goes before the wiring its scenes
// were registered with. The log, audio and wall clock installs are process-wide, so they are
// undone here rather than left for whatever runs next in the process.
App::~App() {
    Shutdown();
    world_.reset();
    // The game object of this run goes with the modules it was made with.
    if (Game::Exists()) Game::Instance().Dispose();
    wiring_.reset();
    VelloMVVM::ViewModel::Shutdown();
#if TAVRIN_HAS_SDL
    // Only a run with a window can have installed a sound device, so a headless run leaves the
    // audio alone.
    if (window_) engine::Audio::Install(nullptr);
    window_.reset();
#endif
    // The sinks come off this late so that messages logged during the teardown above still reach
    // them.
    for (auto& sink : sinks_) engine::Log::RemoveSink(sink);
    if (capture_) engine::Log::RemoveSink(capture_);
    engine::WallClock::Install(nullptr);
}

// The capture sink is added in every run. The stderr sink is left out only when the run is both
// headless and scripted.
void App::InstallLog() {
    capture_ = std::make_shared<engine::CaptureLogSink>();
    engine::Log::AddSink(capture_);
    if (!options_.headless || !options_.script) {
        sinks_.push_back(std::make_shared<engine::StderrLogSink>());
    }
    if (options_.logFile) {
        auto file = std::make_shared<engine::FileLogSink>(*options_.logFile);
        if (file->IsOpen())
            sinks_.push_back(file);
        else
            engine::Log::Error("Cannot open the log file '" + *options_.logFile + "'");
    }
    for (auto& sink : sinks_) engine::Log::AddSink(sink);
}

void App::InstallStore() {
    // Set even for an in-memory store: the replay folder is looked up in the data directory too.
    if (options_.dataDir) engine::DataDirectory::Set(*options_.dataDir);
    if (options_.inMemoryStore) {
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return;
    }
    const std::string path = engine::DataDirectory::File("preferences.db");
    // With no path for the file the game still runs, but its preferences last only as long as the
    // process.
    if (path.empty()) {
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return;
    }
    engine::Preferences::Install(engine::SqlitePreferenceStore::Open(path));
}

void App::InstallClockAndRandom() {
    if (options_.seed)
        engine::Random::Seed(*options_.seed);
    else
        engine::Random::SeedFromClock();
    // A headless run gets a manual clock that moves only by the seconds given to Step; so does a
    // window run with a start time on the command line. A start time that does not parse falls
    // back to the system's present time. Otherwise clock_ stays null and Step skips it.
    if (options_.now || options_.headless) {
        const auto start = options_.now ? engine::DateTime::Parse(*options_.now) : std::nullopt;
        clock_ = std::make_shared<engine::ManualClock>(start ? *start : engine::SystemClock().Now());
        engine::WallClock::Install(clock_);
    }
}

void App::InstallColourBlindSetting() {
    colourBlind_ = std::make_unique<Orvane::Toolkits::SettingsBool>(kColourBlindKey, false);
    colourBlind_->onValueChange = [this](const bool& on) { ShowBlockMarks(on); };
    // The command line decides for this run only; the stored choice stays for the next.
    ShowBlockMarks(options_.colourBlind.value_or(colourBlind_->value()));
}

// The choice is kept in blockMarks_ even when there is no window to show it.
void App::ShowBlockMarks(bool on) {
    blockMarks_ = on;
#if TAVRIN_HAS_SDL
    if (window_) window_->Scene().Sprites().SetBlockMarks(on);
#endif
}

bool App::Start() {
    // A second call changes nothing and reports success.
    if (started_) return true;
    started_ = true;
    if (!options_.headless) OpenWindow();
    InstallLog();
    engine::Resources::Reset();
    if (options_.assetsDir) engine::Resources::SetRoot(*options_.assetsDir);
    engine::Resources::Root();  // resolved (and logged) at the same point of every run
    InstallStore();
    InstallColourBlindSetting();
    InstallClockAndRandom();
    world_ = std::make_unique<engine::World>();
    keys_ = std::make_unique<KeyRouter>(*world_);
    world_->Input().SetActionHandler(keys_.get());
#if TAVRIN_HAS_SDL
    // The window was opened before there was a world, so the two are joined only here.
    if (window_) window_->Attach(*world_);
#endif
    RegisterCommonComponents();
    UIFrame::RegisterUIFrameComponents();
    VelloMVVM::ViewModel::Initialize(world_.get());
    RegisterAudioComponents();
    RegisterBoardComponents();
    RegisterCoreComponents();
    ShapesConfig::InstallAsShapeCatalogue();
    using namespace Orvane::Toolkits;
    SimulatedAdNetworkSettings::SetCommandLineOverrides(options_.adFill, options_.adLatency);
    GameAnalytics::messagingInitializer = [] { FirebaseMessage::Initialize(); };
    analyticsFile_ = JsonLinesAnalyticsBackend::DefaultPath();
    // The error_code form does not throw when the file is missing; the start is then 0. With 2048
    // bytes left from earlier runs it is 2048, which marks where this run's lines begin.
    std::error_code sizeError;
    const auto existing = std::filesystem::file_size(analyticsFile_, sizeError);
    analyticsStart_ = sizeError ? 0 : existing;
    ToolkitStartup::InstallDesktopServices({options_.remoteConfig, "Player"});
    Dispatcher::SetAdFacade(AdManager::Facade());
    ToolkitStartup::RunStartupHooks(*world_);
    AudioManager::CreatePersistent(*world_);
    LinkGameToServices();
    // A recorder supplied beforehand takes the place of the file recorder. replayRecorder_ then
    // stays null, so GameReplays receives null and Step reports no frame lengths.
    if (!playRecorder_) {
        replayRecorder_ =
            std::make_unique<ReplayRecorder>(engine::DataDirectory::File(ReplayRecorder::kFolder), *world_);
        playRecorder_ = replayRecorder_.get();
    }
    replays_ = std::make_unique<GameReplays>(replayRecorder_.get(), PlaybackSetup());
    // Every scene carries the bootstrap that guarantees the game core, whatever scene comes first.
    bootstrap_ = world_->sceneLoaded.Connect([this](const std::string&) {
        world_->SceneRoot().CreateChild("GameBasicCheck")->AddComponent<GameBasicCheck>();
    });
#if TAVRIN_HAS_SDL
    art_ = std::make_unique<WindowArt>(window_, realTimeFrames_);
#else
    art_ = std::make_unique<WindowArt>();
#endif
    wiring_ = std::make_unique<AppWiring>(*world_, *replays_, homeVisits_,
                                          artOverride_ ? *artOverride_ : *art_, options_.skipHome);
    RegisterGameScenes(*world_, *wiring_, playRecorder_);
    world_->LoadSceneAsync(kFirstScene);
    return true;
}

// Describes how to start the program again to watch a replay, passing on this run's headless
// choice, assets folder and window size. Its output and log go into the folder the replays are
// recorded in.
ReplayLauncher::Setup App::PlaybackSetup() const {
    ReplayLauncher::Setup setup;
    setup.program = options_.program.value_or("");
    setup.headless = options_.headless;
    const std::filesystem::path folder = engine::DataDirectory::File(ReplayRecorder::kFolder);
    setup.outputFile = (folder / "watched.json").string();
    setup.logFile = (folder / "watched.log").string();
    // This assigns the whole list while the window size below appends to it, so it has to come
    // first. A size of 540 by 960 adds the two words --window-size and 540x960.
    if (options_.assetsDir) setup.extraArguments = {"--assets", *options_.assetsDir};
    if (options_.windowSize)
        for (const std::string& word :
             {std::string("--window-size"),
              std::to_string(options_.windowSize->first) + "x" + std::to_string(options_.windowSize->second)})
            setup.extraArguments.push_back(word);
    return setup;
}

bool App::StopRequested() const {
    return StopSignalled();
}

// Clock and recorder go before the tick: code run in the frame reads the time the frame has
// reached, and the frame's length is recorded ahead of any action taken in it. After a stop signal
// the call does nothing.
void App::Step(double seconds) {
    if (StopRequested()) return;
    // The sound device is not needed for the first frame (nothing sounds before music starts, a second
    // in): it opens once that frame is up.
    if (audioPending_ && world_->FrameCount() > 0) OpenAudio();
    if (clock_) clock_->Advance(seconds);
    if (replayRecorder_) replayRecorder_->FrameStarting(seconds);
    world_->Tick(seconds);
}

// Splits a stretch of time into whole frames and one shorter frame for the rest: 0.25 s at 0.1 s a
// frame gives two steps of 0.1 and one of 0.05. The frame time must be above zero, as it is the
// divisor.
void App::Advance(double seconds) {
    const double frame = options_.frameTime;
    // The small margin makes up for rounding: 0.3 / 0.1 comes to 2.9999999999999996, which the
    // cast would cut to 2. With it the result is 3, and the rest, a hair below zero, adds no step.
    long whole = static_cast<long>(seconds / frame + 1e-9);
    double rest = seconds - double(whole) * frame;
    for (long i = 0; i < whole && !StopRequested(); ++i) Step(frame);
    if (rest > 1e-9) Step(rest);
}

int App::Run() {
    if (!Start()) return 1;
    // Asked only after Start, which may have turned a window run into a headless one.
    if (!options_.headless) return RunWindow();
    long frames = 0;
    // A negative limit means none. With neither a frame count nor a time limit, the loop goes on
    // until the world asks to quit or a stop signal comes.
    const double limit = options_.seconds.value_or(-1.0);
    while (!world_->QuitRequested() && !StopRequested()) {
        if (options_.frames && frames >= *options_.frames) break;
        // The margin keeps a time that rounding has left just under the limit from costing one
        // more frame.
        if (limit >= 0.0 && world_->Time() + 1e-9 >= limit) break;
        Step(options_.frameTime);
        ++frames;
    }
    Shutdown();
    return 0;
}

void App::Shutdown() {
    if (!started_ || shutDown_ || !world_) return;
    // Set before the world is told, so a call made from a quit handler returns at once. The flush
    // comes last to take in what those handlers save.
    shutDown_ = true;
    world_->NotifyApplicationQuit();
    engine::Preferences::Get().Flush();
}

}  // namespace Tavrin

namespace Tavrin {

// On failure window_ stays null, which the other methods test before they use it, and the run goes
// on headless with a ten-second limit unless the command line gave one.
void App::OpenWindow() {
#if TAVRIN_HAS_SDL
    std::string error;
    sdl::WindowOptions window;
    window.artCacheFolder = engine::DataDirectory::CacheFolder();
    if (options_.windowSize) std::tie(window.width, window.height) = *options_.windowSize;
    window_ = sdl::SdlPlatform::Open(window, error);
    if (!window_) {
        std::fprintf(stderr, "tavrin: cannot open a window (%s); running headless instead\n", error.c_str());
        engine::Log::Warning("[App] no window (" + error + "); running headless");
        options_.headless = true;
        if (!options_.frames && !options_.seconds) options_.seconds = 10.0;  // a headless run must end
        InstallStopSignals();
        return;
    }
    audioPending_ = true;
#else
    std::fprintf(stderr, "tavrin: built without the window; running headless instead\n");
    options_.headless = true;
    if (!options_.frames && !options_.seconds) options_.seconds = 10.0;
#endif
}

void App::OpenAudio() {
    // Cleared before the attempt, so a missing device is tried once and not again every frame.
    audioPending_ = false;
#if TAVRIN_HAS_SDL
    std::string error;
    if (auto audio = sdl::SdlMixerAudio::Open(error))
        engine::Audio::Install(std::move(audio));
    else
        engine::Log::Warning("[Audio] no sound device (" + error + "); playing silently");
#endif
}

// One press does one thing: it puts back a held shape, or else hides the top dialog, or else works
// the pause button. The last happens only while playing or paused; in other game states the press
// has no effect.
void App::Back() {
    if (keys_ && keys_->PutBackHeldShape()) return;
    // A phone's back key: the dialog on top closes; with none, the pause menu opens or closes.
    if (auto* ui = UIFrame::UISystem::Existing()) {
        UIFrame::UIDialog* top = nullptr;
        // Panels are listed by sort order, so the last one showing is on top.
        for (auto* panel : ui->Panels()) {
            auto* dialog = dynamic_cast<UIFrame::UIDialog*>(panel);
            if (dialog && dialog->IsShowing()) top = dialog;
        }
        if (top) {
            top->Hide();
            return;
        }
    }
    auto* topBar = world_ ? world_->SceneRoot().GetComponentInChildren<GameTopUI>() : nullptr;
    if (topBar && (GameGloble::gameState == GameState::Playing || GameGloble::gameState == GameState::Pause))
        topBar->ClickPause();
}

bool App::Screenshot(const std::string& path) {
#if TAVRIN_HAS_SDL
    if (window_ && world_) return window_->Screenshot(*world_, path);
#endif
    (void)path;
    return false;
}

void App::Present() {
#if TAVRIN_HAS_SDL
    if (window_ && world_) window_->Present(*world_);
#endif
}

// Lets the caller's own step function drive the window's loop. It needs Start to have run and does
// nothing without a window. It does not shut the app down, so the caller can go on stepping
// afterwards.
void App::RunInWindow(std::function<void(double seconds)> step, std::function<bool()> keepGoing) {
#if TAVRIN_HAS_SDL
    if (!window_) return;
    sdl::LoopHooks hooks;
    hooks.step = std::move(step);
    // Empty handlers keep the back key and pauses of the window from changing a run that its
    // caller steps.
    hooks.back = [] {};
    hooks.pause = [](bool) {};
    hooks.quit = [this] { world_->RequestQuit(); };
    // An empty keepGoing means no limit; calling it unchecked would throw.
    hooks.afterFrame = [keepGoing = std::move(keepGoing)](uint64_t) { return !keepGoing || keepGoing(); };
    // True only while the loop runs: WindowArt reads it through its reference and stops waiting
    // for pictures. Afterwards, stepped frames wait again.
    realTimeFrames_ = true;
    window_->Run(*world_, hooks);
    realTimeFrames_ = false;
#else
    (void)step;
    (void)keepGoing;
#endif
}

int App::RunWindow() {
#if TAVRIN_HAS_SDL
    sdl::LoopHooks hooks;
    std::optional<StartupTimes> times;
    if (options_.startupTimes) times.emplace(stdout);
    // Holding times by reference is sound because the loop returns before this function's locals
    // go.
    hooks.step = [this, &times](double s) {
        if (times) times->FrameStarting(*world_);
        Step(s);
    };
    hooks.back = [this] { Back(); };
    hooks.quit = [this] { world_->RequestQuit(); };
    hooks.afterFrame = [this, &times](uint64_t frame) {
        if (times && !times->FrameEnded(window_->Stats().framesDrawn)) return false;
        // --frames ends a window run too.
        if (options_.frames && static_cast<long>(frame) >= *options_.frames) return false;
        using Orvane::Toolkits::DesktopApplicationRuntime;
        using Orvane::Toolkits::DeviceServices;
        // Copied to the window after every frame, so a frame rate or sleep setting changed by game
        // code takes effect while the loop runs. With another kind of runtime the cast gives null
        // and the window keeps its settings.
        if (auto* rt = dynamic_cast<DesktopApplicationRuntime*>(&DeviceServices::Application())) {
            window_->SetTargetFrameRate(rt->TargetFrameRate());
            window_->SetScreenNeverSleep(rt->ScreenNeverSleep());
        }
        return true;
    };
    realTimeFrames_ = true;
    window_->Run(*world_, hooks);
    realTimeFrames_ = false;
#endif
    Shutdown();
    return 0;
}

}  // namespace Tavrin
