#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/AudioOutput.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Units.h"
#include "engine/World.h"
#include "platform/sdl/ArtCache.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/SdlLibraries.h"

namespace sdl {

namespace {

// Time a frame gives to uploading the pictures that came from the background: the loading bar stays
// smooth at 60 frames a second.
constexpr auto kArtSlice = std::chrono::milliseconds(4);
// How long a run that cannot wait frame by frame (a script) waits for the pictures.
constexpr auto kLongestArtWait = std::chrono::seconds(30);

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

double SdlPlatform::Clock::Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Clock::Sleep(std::optional<double> seconds, bool untilEvent) {
    if (longest) seconds = std::min(seconds.value_or(*longest), *longest);
    if (!seconds) {
        if (untilEvent) SDL_WaitEvent(nullptr);
        return;
    }
    // SDL sleeps in whole milliseconds. Waiting for due work rounds up, since waking a little early
    // would find it not yet due and cost a frame; a busy frame's rest rounds to the nearest.
    const double ms = *seconds * 1000.0;
    const Sint64 whole = untilEvent ? Sint64(std::ceil(ms)) : Sint64(std::lround(ms));
    if (whole <= 0) return;
    const int capped = int(std::min<Sint64>(whole, std::numeric_limits<int>::max()));
    if (untilEvent)
        SDL_WaitEventTimeout(nullptr, capped);
    else
        SDL_Delay(Uint32(capped));
}

namespace {

// What the environment alone says; SDL is not asked.
std::string NoDisplayInEnvironment() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
#endif
    return "";
}

}  // namespace

std::string SdlPlatform::NoDisplayReason() {
    if (std::string why = NoDisplayInEnvironment(); !why.empty()) return why;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("SDL cannot start its video: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "";
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowOptions& options, std::string& error) {
    // Starting SDL's video is the display check itself: it is started once, not probed first.
    if (std::string why = NoDisplayInEnvironment(); !why.empty()) {
        error = why;
        return nullptr;
    }
    // Looking up the system's fonts goes on beside SDL's start.
    std::shared_future<TextRenderer::SystemFonts> fonts;
    try {
        fonts = std::async(std::launch::async, &TextRenderer::FindSystemFonts).share();
    } catch (const std::system_error&) {
        // No thread to spare: the text renderer looks them up itself.
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    if (!options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    // The pictures are read or drawn while SDL makes the window and its renderer, and while the
    // loading screen shows. Their end wakes a loop asleep while nothing moves (SDL's events are up now).
    const Uint32 artDone = SDL_RegisterEvents(1);
    auto art =
        std::make_unique<ArtLoader>(ArtLoader::ReadOrDraw(ArtCache(options.artCacheFolder)), [artDone] {
            SDL_Event done{};
            done.type = artDone;
            if (artDone != Uint32(-1)) SDL_PushEvent(&done);
        });
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->videoStarted_ = true;
    p->artDoneEvent_ = artDone;
    p->art_ = std::move(art);
    // Gamepads are welcome, not needed: their connections arrive as events.
    p->controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    p->options_ = options;
    p->targetFrameRate_ = std::max(1, options.targetFrameRate);
    p->pacer_.SetFramesPerSecond(p->targetFrameRate_);
    p->clock_.longest = options.maxIdleSleep;
    if (!StartLibraries(&error)) return nullptr;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int minWidth = std::max(1, options.minWidth), minHeight = std::max(1, options.minHeight);
    p->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(minWidth, options.width), std::max(minHeight, options.height), flags);
    if (!p->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, minWidth, minHeight);
    p->renderer_ = SDL_CreateRenderer(
        p->window_, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(p->renderer_, &info);
    p->driver_ = info.name ? info.name : "";
    p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_StopTextInput();

    p->scene_ = std::make_unique<SceneRenderer>(p->renderer_, options.fontPath, [&fonts] {
        return fonts.valid() ? fonts.get() : TextRenderer::FindSystemFonts();
    });
    engine::Log::Info(fmt::format("[Window] renderer '{}'{}", p->driver_, p->vsync_ ? " with vsync" : ""));
    return p;
}

void SdlPlatform::ReceiveArt(ArtLoader::Result result) {
    if (!result.failure.empty()) {
        engine::Log::Warning("[Window] the pictures could not be made in the background (" + result.failure +
                             "); each is drawn when first shown");
        return;
    }
    const auto& names = ProceduralArt::Names();
    const auto icon = static_cast<size_t>(std::find(names.begin(), names.end(), "app_icon") - names.begin());
    if (icon < result.pictures.size() && result.pictures[icon]) {
        auto& image = *result.pictures[icon];
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }
    const size_t count = result.pictures.size();
    scene_->Sprites().Receive(std::move(result.pictures));
    engine::Log::Info(fmt::format("[Window] {} pictures {} in {:.0f} ms", count,
                                  result.fromCache ? "loaded" : "drawn", result.milliseconds));
}

void SdlPlatform::TakeArt(std::chrono::milliseconds wait) {
    if (!art_) return;
    auto result = art_->Take(wait);
    if (!result) return;
    art_.reset();
    ReceiveArt(std::move(*result));
}

bool SdlPlatform::FinishArt(bool waitForWorker) {
    TakeArt(waitForWorker && !artGivenUp_ ? kLongestArtWait : std::chrono::milliseconds(0));
    if (art_ && waitForWorker && !artGivenUp_) {
        engine::Log::Warning("[Window] the pictures are late; each still missing is drawn when first shown");
        artGivenUp_ = true;
    }
    if (art_ && !artGivenUp_) return false;
    scene_->Sprites().UploadSome(std::chrono::steady_clock::duration::max());
    return true;
}

SdlPlatform::~SdlPlatform() {
    // The worker may still be drawing: it stops before SDL, which its wake-up goes through, does.
    art_.reset();
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::HoldMinimumSize() {
    // Only a window manager keeps to the size hint; without one the window can still be made smaller.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int minWidth = std::max(1, options_.minWidth), minHeight = std::max(1, options_.minHeight);
    if (w >= minWidth && h >= minHeight) return;
    SDL_SetWindowSize(window_, std::max(w, minWidth), std::max(h, minHeight));
}

void SdlPlatform::UpdateScreen(engine::World& world) {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w <= 0 || h <= 0) return;
    engine::Screen& screen = world.Input().GetScreen();
    screen.SetSize(w, h);
    // Keep the whole canvas in view: a window wider than 9:16 matches heights, a taller one widths.
    const bool wide = double(w) * engine::kCanvasSize.y > double(h) * engine::kCanvasSize.x;
    screen.SetMatchWidthOrHeight(wide ? 1.0f : 0.0f);
    screen.ResetSafeArea();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0 &&
        ww > 0) {
        screen.SetDpi(ddpi * float(w) / float(ww));
    }
    redraw_ = true;
}

void SdlPlatform::Attach(engine::World& world) {
    UpdateScreen(world);
}

void SdlPlatform::SetTargetFrameRate(int framesPerSecond) {
    // The game asks for -1 ("platform default") on some devices.
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 60;
    pacer_.SetFramesPerSecond(targetFrameRate_);
}

void SdlPlatform::SetScreenNeverSleep(bool neverSleep) {
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlPlatform::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
}

SdlInput::View SdlPlatform::CurrentView() const {
    SdlInput::View view;
    SDL_GetRendererOutputSize(renderer_, &view.pixelWidth, &view.pixelHeight);
    SDL_GetWindowSize(window_, &view.pointWidth, &view.pointHeight);
    return view;
}

void SdlPlatform::NotifyPause(bool paused, engine::World& world, LoopHooks& hooks) {
    if (hooks.pause)
        hooks.pause(paused);
    else
        world.NotifyApplicationPause(paused);
}

void SdlPlatform::HandleEvent(const SDL_Event& e, engine::World& world, LoopHooks& hooks) {
    if (e.type == artDoneEvent_) return;  // the frame takes the pictures
    ++stats_.eventsHandled;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            hadInput_ = true;
            HandleWindowEvent(e.window.event, world, hooks);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            world.Input().QueueCancelAll();
            NotifyPause(true, world, hooks);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            NotifyPause(false, world, hooks);
            redraw_ = true;
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleControllerDevice(e);
            return;
        default:
            HandleInput(e, world, hooks);
            return;
    }
}

void SdlPlatform::HandleWindowEvent(uint8_t event, engine::World& world, LoopHooks& hooks) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            HoldMinimumSize();
            UpdateScreen(world);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.Input().QueueCancelAll();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) {
                minimized_ = true;
                world.Input().QueueCancelAll();
                NotifyPause(true, world, hooks);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimized_) {
                minimized_ = false;
                NotifyPause(false, world, hooks);
            }
            redraw_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleInput(const SDL_Event& e, engine::World& world, LoopHooks& hooks) {
    SdlInput::Command command = SdlInput::Command::None;
    if (input_.Translate(e, world.Input(), CurrentView(), command)) hadInput_ = true;
    switch (command) {
        case SdlInput::Command::None:
            break;
        case SdlInput::Command::ToggleFullscreen:
            ToggleFullscreen();
            break;
        case SdlInput::Command::Quit:
            quit_ = true;
            break;
        case SdlInput::Command::Back:
            if (hooks.back) hooks.back();
            break;
    }
}

void SdlPlatform::HandleControllerDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            const char* name = SDL_GameControllerName(pad);
            engine::Log::Info(fmt::format("[Window] gamepad '{}' connected", name ? name : "?"));
        }
        return;
    }
    if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
}

bool SdlPlatform::PumpEvents(engine::World& world, LoopHooks& hooks) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, world, hooks);
    return !quit_;
}

bool SdlPlatform::RunFrame(engine::World& world, LoopHooks& hooks) {
    const double seconds = pacer_.WaitForFrame();
    hadInput_ = false;
    if (!PumpEvents(world, hooks)) {
        if (hooks.quit)
            hooks.quit();
        else
            world.RequestQuit();
        return false;
    }
    if (hooks.step)
        hooks.step(seconds);
    else
        world.Tick(seconds);
    ++stats_.frames;

    bool changed = false;
    TakeArt();
    // The first frame is shown as soon as it can be; the pictures go up a slice a frame after it.
    if (stats_.framesDrawn > 0) scene_->Sprites().UploadSome(kArtSlice);
    if (!minimized_) {
        scene_->Build(world);
        changed = redraw_ || scene_->Signature() != lastSignature_;
        if (changed) {
            scene_->Submit();
            SDL_RenderPresent(renderer_);
            lastSignature_ = scene_->Signature();
            redraw_ = false;
            ++stats_.framesDrawn;
        }
    }
    bool keepGoing = !world.QuitRequested();
    if (hooks.afterFrame && !hooks.afterFrame(stats_.frames)) keepGoing = false;

    // The sound device's rest is due work too: the loop wakes for the moment it may go.
    pacer_.FrameDone(world, hadInput_ || changed || (!minimized_ && scene_->Animating()),
                     engine::Audio::Output().RestWhenQuiet());
    if (!pacer_.Busy()) ++stats_.idleSleeps;
    // Nothing moves: a long frame shows nowhere, so the pictures still waiting go up at once.
    if (!pacer_.Busy()) scene_->Sprites().UploadSome(std::chrono::steady_clock::duration::max());
    return keepGoing;
}

int SdlPlatform::Run(engine::World& world, LoopHooks hooks) {
    Attach(world);
    quit_ = false;
    pacer_.Restart();
    while (RunFrame(world, hooks)) {
    }
    return 0;
}

void SdlPlatform::Present(engine::World& world) {
    // Window events still need answering while a script drives the game; the player's input does not
    // reach the game meanwhile.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            LoopHooks none;
            HandleEvent(e, world, none);
        }
    }
    TakeArt();
    scene_->Draw(world);
    SDL_RenderPresent(renderer_);
    lastSignature_ = scene_->Signature();
}

bool SdlPlatform::Screenshot(engine::World& world, const std::string& path) {
    TakeArt();
    scene_->Draw(world);
    const bool ok = SaveRendererPng(renderer_, path);
    SDL_RenderPresent(renderer_);
    lastSignature_ = scene_->Signature();
    return ok;
}

}  // namespace sdl
