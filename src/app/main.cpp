#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/ReplayFormat.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayViewer.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "engine/Resources.h"

namespace {

struct ScriptResult {
    /// 0 ran through; 2 the script could not be read or a line failed.
    int exitCode = 0;
    bool quit = false;
};

/// Plays the script file against the started app (in the window it may take screenshots).
ScriptResult PlayScriptFile(Tavrin::App& app, const std::string& path) {
    auto text = engine::Resources::ReadFile(path);
    if (!text) {
        std::fprintf(stderr, "tavrin: cannot read the script '%s'\n", path.c_str());
        return {2, true};
    }
    auto parsed = Tavrin::ParseScript(*text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), parsed.error.c_str());
        return {2, true};
    }
    Tavrin::ScriptRunner runner(app);
    if (!app.Headless()) runner.screenshot = [&app](const std::string& file) { return app.Screenshot(file); };
    auto outcome = runner.Run(parsed.commands);
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), outcome.error.c_str());
        return {outcome.exitCode, true};
    }
    return {0, outcome.quit};
}

int RunScript(Tavrin::App& app, const std::string& path) {
    if (!engine::Resources::ReadFile(path)) {
        std::fprintf(stderr, "tavrin: cannot read the script '%s'\n", path.c_str());
        return 2;
    }
    if (!app.Start()) return 1;
    const ScriptResult result = PlayScriptFile(app, path);
    // A script that did not quit hands the game over to the player (window) or ends (headless).
    if (result.exitCode != 0 || app.Headless() || result.quit) {
        app.Shutdown();
        return result.exitCode;
    }
    return app.Run();
}

/// The recording watched in the window. With a script, the playback stops where --replay-until says
/// (or at its end) for the script to run there; the window goes on afterwards unless the script quits.
/// Answers whether the run is to end now.
bool WatchInWindow(Tavrin::App& app, Tavrin::ReplayPlayback& playback, const Tavrin::AppOptions& options) {
    Tavrin::ReplayViewer viewer(app, playback);
    viewer.pauseAt = options.replayUntil;
    viewer.Attach();
    auto step = [&viewer](double seconds) { viewer.Advance(seconds); };
    if (options.script) {
        app.RunInWindow(step, [&] { return !viewer.Finished() && !(viewer.Paused() && !viewer.pauseAt); });
        if (app.World().QuitRequested()) return true;
        const ScriptResult result = PlayScriptFile(app, *options.script);
        if (result.quit) return true;
    }
    app.RunInWindow(step, nullptr);
    return true;
}

/// A recording is played back on a store of its own in a scratch folder: it never writes to the
/// player's saves or recordings.
int RunReplay(Tavrin::AppOptions options) {
    const std::string path = *options.replay;
    auto text = engine::Resources::ReadFile(path);
    if (!text) {
        std::fprintf(stderr, "tavrin: cannot read the recording '%s'\n", path.c_str());
        return 2;
    }
    auto recording = Tavrin::replay::Parse(*text);
    std::string scratch = (std::filesystem::temp_directory_path() / "tavrin-replay-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        std::fprintf(stderr, "tavrin: no scratch folder for the playback\n");
        return 1;
    }
    options.dataDir = scratch;
    options.inMemoryStore = true;
    // The recording's remote values are the ones its game had: none are fetched over them.
    options.remoteConfig.reset();
    ::unsetenv("TAVRIN_REMOTE_CONFIG");
    options.seed = 1;
    // Playback starts from the first classic game, wherever the recorded game was started from.
    options.skipHome = true;
    if (!recording.header.started.empty()) options.now = recording.header.started;
    int code = 0;
    {
        Tavrin::App app(options);
        Tavrin::ReplayPlayback playback(app, std::move(recording));
        if (playback.Begin()) {
            if (app.Headless()) {
                while (playback.PlayFrame()) {
                }
            } else {
                WatchInWindow(app, playback, options);
            }
        }
        const auto outcome = playback.Result();
        for (const auto& note : outcome.notes)
            std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), note.c_str());
        code = outcome.exitCode;
        if (outcome.played && app.Headless()) {
            if (options.script) {
                const ScriptResult result = PlayScriptFile(app, *options.script);
                if (result.exitCode != 0) code = result.exitCode;
            } else {
                std::cout << Tavrin::ScriptRunner(app).Dump().dump(2) << "\n";
            }
        }
        app.Shutdown();
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = Tavrin::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tavrin: %s\n\n%s", parsed.error.c_str(), Tavrin::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(Tavrin::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(Tavrin::VersionText().c_str(), stdout);
        return 0;
    }
    // The window leaves SIGTERM and SIGINT to SDL, which turns them into a close request.
    if (parsed.options.headless) Tavrin::InstallStopSignals();
    if (parsed.options.replay) return RunReplay(parsed.options);
    // "Watch again" plays a recording in this same program.
    std::error_code noProgram;
    if (const auto self = std::filesystem::read_symlink("/proc/self/exe", noProgram); !noProgram)
        parsed.options.program = self.string();
    Tavrin::App app(parsed.options);
    if (parsed.options.script) return RunScript(app, *parsed.options.script);
    return app.Run();
}
