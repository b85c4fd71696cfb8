#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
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
    if (parsed.options.script) return RunScript(app, *parsed.options.script);
    return app.Run();
}
