#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/FramePacer.h"
#include "platform/sdl/ArtLoader.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace engine {
class World;
}  // namespace engine

namespace sdl {

struct WindowOptions {
    std::string title = "Tavrin";
    /// Window size in screen points; the drawing follows the window's real pixel size (high-DPI).
    int width = 540;
    int height = 960;
    /// The smallest window that keeps the canvas readable. The window manager is asked to keep to it,
    /// and the window grows back to it when it is made smaller anyway (no window manager, a tool).
    int minWidth = 360;
    int minHeight = 640;
    bool resizable = true;
    bool fullscreen = false;
    /// Built but not shown (benchmarks).
    bool hidden = false;
    bool vsync = true;
    /// Frames per second when the display does not pace them (no vsync, or a virtual display).
    int targetFrameRate = 60;
    /// An SDL render driver by name ("software", "opengl"); empty: SDL's choice, and the environment
    /// variable SDL_RENDER_DRIVER still applies.
    std::string renderDriver;
    /// A font file; empty: TAVRIN_FONT, then the system's.
    std::string fontPath;
    /// Where the drawn pictures are kept between runs (see ArtCache); empty: drawn at every start.
    std::string artCacheFolder;
    /// Longest sleep while nothing moves; unset (the game): until the next due timer or event, however
    /// long. Tests set it so that idle frames pass quickly.
    std::optional<double> maxIdleSleep;
};

/// What the loop asks of the app. Every hook may be left empty.
struct LoopHooks {
    /// One frame of `seconds` of real time (the app's Step); empty: the loop ticks the world itself.
    std::function<void(double seconds)> step;
    /// Esc, the Android back key, a gamepad's B or Start: put back, pause the game or close the top
    /// dialog.
    std::function<void()> back;
    /// The window was minimised (true) or came back (false); empty: World::NotifyApplicationPause.
    std::function<void(bool paused)> pause;
    /// The player closed the window or pressed Ctrl+Q; the loop ends after this frame.
    std::function<void()> quit;
    /// Called after each frame with its number (tests push input or take screenshots here); answering
    /// false ends the loop.
    std::function<bool(uint64_t frame)> afterFrame;
};

struct LoopStats {
    uint64_t frames = 0;
    /// Frames whose picture changed and were drawn and presented.
    uint64_t framesDrawn = 0;
    /// Times the loop slept because nothing moved.
    uint64_t idleSleeps = 0;
    uint64_t eventsHandled = 0;
};

/// The game's window: SDL video, a renderer that draws the world's node tree, input from mouse, touch,
/// keyboard and gamepads (translated by SdlInput), screenshots, and the frame loop with its pacing.
///
/// Frame pacing (engine::FramePacer): frames follow vsync when the display has it and are otherwise
/// capped at the target frame rate. When nothing moves (no input, no tween, no frames requested, no
/// timer or task due within a frame, no animation, and the last frame drew the same picture as the one
/// before) the loop sleeps until the next due timer or task, the sound device's release, or the next
/// event, with no wake of its own; a frame that would draw the same picture again is not drawn.
///
/// Coordinates: the Screen of the world gets the window's pixel size and a width-or-height match that
/// keeps the whole 1080 × 1920 canvas in view (letter-boxed), set at start and on every resize.
class SdlPlatform {
  public:
    /// Why no window can be opened in this session ("" when one can): no DISPLAY / WAYLAND_DISPLAY
    /// (unless SDL_VIDEODRIVER names a driver), or SDL's video cannot start.
    static std::string NoDisplayReason();
    /// Opens the window; null with the reason in `error` when that fails.
    static std::unique_ptr<SdlPlatform> Open(const WindowOptions& options, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Points the world's Screen at this window (size, density, safe area, letter-box match).
    void Attach(engine::World& world);
    /// Runs frames until the player quits, the world asks to quit, or afterFrame answers false.
    int Run(engine::World& world, LoopHooks hooks = {});
    /// One pass of the loop: wait (pacing or idle), handle events, step, draw. False once it should end.
    bool RunFrame(engine::World& world, LoopHooks& hooks);

    /// Draws the world now and shows it (scripts call this between their own steps).
    void Present(engine::World& world);
    /// Draws the world now and writes the picture to a PNG file (the picture is shown too).
    bool Screenshot(engine::World& world, const std::string& path);

    /// Whether every picture is a texture now: the pictures made in the background since Open are
    /// uploaded, all that are at hand. With `waitForWorker` (a run that steps its own frames), it first waits
    /// for them, at most half a minute: pictures later than that are drawn each when first shown, and the
    /// answer is true. The frame loop uploads them a slice a frame by itself.
    bool FinishArt(bool waitForWorker);

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }
    /// True keeps the screen saver away while the game runs.
    void SetScreenNeverSleep(bool neverSleep);
    void ToggleFullscreen();
    bool IsFullscreen() const;

    /// Handles the events waiting in SDL's queue (queued input goes to the world); false once the player
    /// asked to quit.
    bool PumpEvents(engine::World& world, LoopHooks& hooks);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SceneRenderer& Scene() { return *scene_; }
    const LoopStats& Stats() const { return stats_; }
    /// The render driver SDL picked ("software", "opengl", …) and whether it paces with vsync.
    const std::string& RenderDriver() const { return driver_; }
    bool Vsync() const { return vsync_; }

  private:
    SdlPlatform() = default;
    void HandleEvent(const SDL_Event& e, engine::World& world, LoopHooks& hooks);
    void HandleWindowEvent(uint8_t event, engine::World& world, LoopHooks& hooks);
    /// Mouse, touch, keys and gamepad buttons: the translation's, then its commands to the loop.
    void HandleInput(const SDL_Event& e, engine::World& world, LoopHooks& hooks);
    /// A gamepad plugged in is opened (so its buttons send events); one pulled out is closed.
    void HandleControllerDevice(const SDL_Event& e);
    void NotifyPause(bool paused, engine::World& world, LoopHooks& hooks);
    SdlInput::View CurrentView() const;
    void UpdateScreen(engine::World& world);
    /// Grows a window made smaller than the minimum back to it.
    void HoldMinimumSize();
    /// The background pictures, when they are done, handed to the sprites (waiting at most `wait`).
    void TakeArt(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    void ReceiveArt(ArtLoader::Result result);

    /// SDL's clock and event queue, for the pacer.
    class Clock final : public engine::LoopClock {
      public:
        double Now() override;
        void Sleep(std::optional<double> seconds, bool untilEvent) override;
        std::optional<double> longest;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<SceneRenderer> scene_;
    /// At work until its pictures are taken.
    std::unique_ptr<ArtLoader> art_;
    bool artGivenUp_ = false;
    /// The event the background pictures send when they are done.
    uint32_t artDoneEvent_ = 0;
    WindowOptions options_;
    std::string driver_;
    bool vsync_ = false;
    int targetFrameRate_ = 60;
    LoopStats stats_;
    uint64_t lastSignature_ = 0;
    bool redraw_ = true;
    bool hadInput_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    Clock clock_;
    engine::FramePacer pacer_{clock_};
    SdlInput input_;
    bool controllersStarted_ = false;
    /// Open gamepads by joystick instance id.
    std::map<int32_t, _SDL_GameController*> controllers_;
};

}  // namespace sdl
