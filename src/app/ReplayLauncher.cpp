/*
 * Starts the game's program as a child process for each playback and keeps the child's process id.
 * Watch builds the arguments, sends a headless run's output to files and returns without waiting
 * for the child. Ended children are collected at the next Watch or in the destructor, which does
 * not wait for those still running.
 */
#include "app/ReplayLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Log.h"

extern char** environ;

namespace Tavrin {

ReplayLauncher::ReplayLauncher(Setup setup) : setup_(std::move(setup)) {}

ReplayLauncher::~ReplayLauncher() {
    Reap();
}

void ReplayLauncher::Reap() {
    // With WNOHANG, waitpid gives 0 only while the child still runs. An ended child or an error
    // gives another value, and the id is dropped.
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool ReplayLauncher::Watch(const std::string& recording) {
    Reap();
    // Handed over as one argument each, never through a shell.
    std::vector<std::string> words = {setup_.program, "--replay", recording};
    if (setup_.headless) words.push_back("--headless");
    words.insert(words.end(), setup_.extraArguments.begin(), setup_.extraArguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so `words` must be complete before this loop.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (setup_.headless) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, setup_.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, setup_.logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, setup_.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::Log::Warning("[Replay] cannot start the playback of " + recording + ": " +
                             std::strerror(error));
        return false;
    }
    running_.push_back(pid);
    last_ = pid;
    return true;
}

}  // namespace Tavrin
