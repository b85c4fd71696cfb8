#pragma once
// Runs the real program headless on a data folder and reads the state dumps it prints.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace process_test {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

inline int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dumps a run printed, in order; a dump cut short by the kill is left out.
inline std::vector<json> ReadDumps(const fs::path& path) {
    std::vector<json> dumps;
    std::istringstream in(ReadFile(path));
    std::string line, current;
    while (std::getline(in, line)) {
        current += line + "\n";
        if (line != "}") continue;
        json dump = json::parse(current, nullptr, false);
        if (!dump.is_discarded()) dumps.push_back(std::move(dump));
        current.clear();
    }
    return dumps;
}

// What a resume must bring back: the filled cells, the waiting shapes (their colours are dealt anew each
// run) and the score.
inline json Resumable(const json& dump) {
    const json& game = dump.at("game");
    json cells = json::array();
    for (const json& row : game.at("board").at("cells"))
        for (const json& cell : row)
            cells.push_back(cell.at("filled").get<bool>() ? cell.at("id").get<int>() : 0);
    json slots = json::array();
    for (const json& slot : game.at("slots"))
        slots.push_back(slot.is_null() ? json() : json{slot.at("shape"), slot.at("rotate")});
    return {{"cells", cells}, {"slots", slots}, {"score", game.at("score")}};
}

inline bool IsFreshGame(const json& dump) {
    const json state = Resumable(dump);
    for (const json& cell : state["cells"])
        if (cell != 0) return false;
    return state["score"] == 0;
}

// A dead board ends the saved game at once (the revive offer included): the next start is a new game.
inline bool GameIsOver(const json& dump) {
    return dump.at("game").at("state") != "Playing";
}

/// One run of `tavrin --headless` with fixed seeds on `folder`/data, its output in `folder`/NAME.out and
/// NAME.err. `environment` entries ("NAME=value") are added to (or replace) the test's own.
class GameRun {
  public:
    GameRun(const fs::path& folder, const fs::path& script, const std::string& name,
            const std::vector<std::string>& environment = {}) {
        const std::string out = (folder / (name + ".out")).string();
        const std::string err = (folder / (name + ".err")).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = TAVRIN_BINARY_DIR "/src/tavrin";
        const std::string data = (folder / "data").string();
        const std::string scriptPath = script.string();
        std::vector<std::string> args = {
            program,      "--headless", "--seed",   "11",       "--now",      "2026-03-02 10:00:00",
            "--data-dir", data,         "--script", scriptPath, "--skip-home"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string variable = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& given : environment) replaced = replaced || given.rfind(variable + "=", 0) == 0;
            if (!replaced) variables.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        started_ = Clock::now();
        spawned_ = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    bool Spawned() const { return spawned_; }

    /// Waits for the end; answers the exit status.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        finished_ = Clock::now();
        return status;
    }

    /// Kills the run after `delay` unless it ended before; answers whether it was killed.
    bool KillAfter(std::chrono::microseconds delay) {
        const auto deadline = started_ + delay;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (waitpid(pid_, &status, WNOHANG) == pid_) return false;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        return true;
    }

    void Signal(int signal) const { kill(pid_, signal); }

    Clock::duration Took() const { return finished_ - started_; }

  private:
    pid_t pid_ = 0;
    bool spawned_ = false;
    Clock::time_point started_, finished_;
};

}  // namespace process_test
