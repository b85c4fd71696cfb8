// The window front end on its own: a small playable board drawn, played and heard through the SDL
// platform, without the game. Useful to look at the art and to try the window by hand.
//
//   sdl_demo [--frames N] [--screenshot FILE] [--size WxH] [--software] [--no-sound] [--assets DIR]
//
// --screenshot writes the picture after N frames (default 30) and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/AudioOutput.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "sdl_demo/DemoScene.h"

// Turns the arguments into window options, opens the window and, if it can, the sound, builds the
// board in a fresh world and hands control to the platform's loop until a hook or a quit ends it.
// Bad arguments return 2 and a window that can't open returns 1, both before the world exists.
int main(int argc, char** argv) {
    sdl::WindowOptions window;
    window.title = "Tavrin — window demo";
    long frames = -1;
    std::string screenshot;
    bool sound = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value, so the loop doesn't read it as an option. A missing value comes
        // back empty: a trailing --frames then counts as 0, and a trailing --size fails its check.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--frames")
            frames = std::atol(value().c_str());
        else if (arg == "--screenshot")
            screenshot = value();
        else if (arg == "--software")
            window.renderDriver = "software";
        else if (arg == "--no-sound")
            sound = false;
        else if (arg == "--assets")
            engine::Resources::SetRoot(value());
        else if (arg == "--size") {
            const std::string v = value();
            // Both numbers must convert: 800x600 gives 2 and goes on, while 800 alone gives 1 and
            // ends the program.
            if (std::sscanf(v.c_str(), "%dx%d", &window.width, &window.height) != 2) {
                std::fprintf(stderr, "sdl_demo: --size wants WxH\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: sdl_demo [--frames N] [--screenshot FILE] [--size WxH] [--software] "
                         "[--no-sound] [--assets DIR]\n");
            return 2;
        }
    }
    // A negative count means no frame limit, which would never reach the screenshot; an explicit
    // --frames 5 is kept.
    if (!screenshot.empty() && frames < 0) frames = 30;

    auto sink = std::make_shared<engine::StderrLogSink>();
    engine::Log::AddSink(sink);
    std::string error;
    auto platform = sdl::SdlPlatform::Open(window, error);
    if (!platform) {
        std::fprintf(stderr, "sdl_demo: no window: %s\n", error.c_str());
        return 1;
    }
    // Failing to open audio only logs a warning, so the demo also runs on a machine without sound.
    if (sound) {
        if (auto audio = sdl::SdlMixerAudio::Open(error))
            engine::Audio::Install(std::move(audio));
        else
            engine::Log::Warning("[Audio] no sound: " + error);
    }

    engine::World world;
    sdl::demo::Build(world.SceneRoot());
    // The buttons are looked up by name, so this has to follow Build; a name that isn't found is
    // skipped.
    for (const char* name : {"BtnPause", "BtnSound", "PropRotate", "PropSingle", "BtnRestart"}) {
        if (auto* node = world.Root().FindDeep(name)) {
            node->GetComponent<engine::Button>()->onClick.ConnectForever(
                [] { engine::Audio::Output().PlayEffect("btnClick"); });
        }
    }
    engine::Audio::Output().PlayMusic("bgm", 0.6f, true);

    sdl::LoopHooks hooks;
    hooks.back = [&world] { world.RequestQuit(); };
    hooks.afterFrame = [&](uint64_t frame) {
        // With a limit of 30, frame 29 returns true to carry on and frame 30 takes the picture.
        if (frames < 0 || long(frame) < frames) return true;
        if (!screenshot.empty() && !platform->Screenshot(world, screenshot)) return false;
        return false;
    };
    platform->Run(world, hooks);
    const auto& stats = platform->Stats();
    engine::Log::Info("[Window] " + std::to_string(stats.frames) + " frames, " +
                      std::to_string(stats.framesDrawn) + " drawn, " + std::to_string(stats.idleSleeps) +
                      " idle sleeps");
    // The log sink goes last, so messages logged while audio is removed still reach stderr.
    engine::Audio::Install(nullptr);
    engine::Log::RemoveSink(sink);
    return 0;
}
