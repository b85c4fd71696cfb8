#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/App.h"
#include "app/Script.h"

namespace Tavrin {

/// Plays an automation script on a running app, through the same pointer events a player makes.
class ScriptRunner {
  public:
    explicit ScriptRunner(App& app) : app_(app) {}

    struct Outcome {
        /// 0 when the script ran to its end or to "quit"; 2 when a line failed.
        int exitCode = 0;
        /// "line N: message" when a line failed.
        std::string error;
        bool quit = false;
    };

    Outcome Run(const std::vector<ScriptCommand>& commands);
    /// Runs one command; answers an error message, empty on success.
    std::string Execute(const ScriptCommand& command);

    /// Where "dump" without a file writes (standard output unless replaced).
    std::function<void(const std::string&)> dumpOutput;
    /// Takes a screenshot into a file (set by the window front end; headless runs have none).
    std::function<bool(const std::string&)> screenshot;

    /// The state dump (see docs/automation.md); takes the log lines and events since the previous one.
    nlohmann::json Dump();

  private:
    void PointerDown(double x, double y);
    void PointerMove(double x, double y);
    void PointerUp();
    engine::Node* FindNode(const std::string& path);
    std::string Press(const std::string& path);
    nlohmann::json WatchedNodes();
    std::string Drop(int slot, int row, int col);
    std::string DropAny();
    nlohmann::json AnalyticsSincePreviousDump();

    App& app_;
    bool pointerDown_ = false;
    double lastX_ = 0, lastY_ = 0;
    /// Node paths whose boxes the dump shows, in the order they were asked for.
    std::vector<std::string> watched_;
    size_t logLinesDumped_ = 0;
    uint64_t analyticsDumped_ = 0;
};

}  // namespace Tavrin
