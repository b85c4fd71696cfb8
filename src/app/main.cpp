#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/ReplayFormat.h"
#include "app/ReplayPlayback.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "engine/Resources.h"

namespace {

int RunScript(Tavrin::App& app, const std::string& path) {
    auto text = engine::Resources::ReadFile(path);
    if (!text) {
        std::fprintf(stderr, "tavrin: cannot read the script '%s'\n", path.c_str());
        return 2;
    }
    auto parsed = Tavrin::ParseScript(*text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), parsed.error.c_str());
        return 2;
    }
    if (!app.Start()) return 1;
    Tavrin::ScriptRunner runner(app);
    if (!app.Headless()) runner.screenshot = [&app](const std::string& file) { return app.Screenshot(file); };
    auto outcome = runner.Run(parsed.commands);
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), outcome.error.c_str());
        app.Shutdown();
        return outcome.exitCode;
    }
    // A script that did not quit hands the game over to the player (window) or ends (headless).
    return app.Headless() || outcome.quit ? (app.Shutdown(), 0) : app.Run();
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
    if (!options.headless) {
        std::fprintf(stderr, "tavrin: a recording plays back with --headless only, for now\n");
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
    options.seed = 1;
    options.skipHome = true;
    if (!recording.header.started.empty()) options.now = recording.header.started;
    int code = 0;
    {
        Tavrin::App app(options);
        Tavrin::ReplayPlayback playback(app, std::move(recording));
        auto outcome = playback.Run();
        for (const auto& note : outcome.notes)
            std::fprintf(stderr, "tavrin: %s: %s\n", path.c_str(), note.c_str());
        code = outcome.exitCode;
        Tavrin::ScriptRunner runner(app);
        if (outcome.played) std::cout << runner.Dump().dump(2) << "\n";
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
    Tavrin::App app(parsed.options);
    if (parsed.options.replay) return RunReplay(parsed.options);
    if (parsed.options.script) return RunScript(app, *parsed.options.script);
    return app.Run();
}
