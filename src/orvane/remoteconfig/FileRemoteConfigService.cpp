/*
 * Serves configuration values from a JSON file through three maps: defaults, fetched and active. A
 * fetch fills only the fetched map, activation copies that over the active one, and lookups try
 * active before defaults, so new values stay invisible until ActivateAsync's task has run. Posted
 * tasks capture the shared state, not the service itself.
 */
#include "orvane/remoteconfig/FileRemoteConfigService.h"

#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "orvane/platform/MainLoop.h"

namespace Orvane::Toolkits {

FileRemoteConfigService::FileRemoteConfigService(std::string path) : path_(std::move(path)) {}

std::string FileRemoteConfigService::ResolvePath(const std::optional<std::string>& commandLine) {
    // An empty command-line value counts as not given and falls through to the environment.
    if (commandLine && !commandLine->empty()) return *commandLine;
    const char* env = std::getenv("TAVRIN_REMOTE_CONFIG");
    // getenv returns null for an unset variable, which must not reach the std::string constructor.
    return env ? std::string(env) : std::string();
}

void FileRemoteConfigService::SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults,
                                               std::function<void(RemoteTaskResult)> done) {
    // The defaults change at once, as a whole set; only the answer is posted.
    state_->defaults.clear();
    for (const auto& [key, value] : defaults) {
        if (!value.is_null()) state_->defaults[key] = RemoteConfigValue::FromJson(value);
    }
    MainLoop::Post([done = std::move(done)] {
        if (done) done(RemoteTaskResult{});
    });
}

void FileRemoteConfigService::FetchAsync(double, std::function<void(RemoteTaskResult)> done) {
    // The file is read when the answer is due, so the whole fetch happens on the main loop.
    MainLoop::Post([state = state_, path = path_, done = std::move(done)] {
        // Failure is set first, so each branch that only warns leaves it standing.
        state->status = LastFetchStatus::Failure;
        if (path.empty()) {
            engine::Log::Warning("[RemoteConfig] No remote configuration file is set.");
        } else if (auto text = engine::Resources::ReadFile(path); !text) {
            engine::Log::Warning("[RemoteConfig] Cannot read the remote configuration file '" + path + "'.");
        } else {
            nlohmann::json json;
            std::string error;
            if (!engine::ParseJson(*text, json, error)) {
                engine::Log::Warning("[RemoteConfig] The remote configuration file '" + path +
                                     "' is not JSON.");
            } else if (!json.is_object()) {
                engine::Log::Warning("[RemoteConfig] The remote configuration file '" + path +
                                     "' does not hold a JSON object.");
            } else {
                // Clearing waits until the text has parsed as an object, so a failed fetch keeps
                // the earlier values.
                state->fetched.clear();
                for (const auto& [key, value] : json.items()) {
                    if (!value.is_null()) state->fetched[key] = RemoteConfigValue::FromJson(value);
                }
                state->status = LastFetchStatus::Success;
                state->lastFetchTime = engine::WallClock::Now();
            }
        }
        // The result is the same whether the fetch worked or not; GetLastFetchStatus tells the two
        // apart.
        if (done) done(RemoteTaskResult{});
    });
}

void FileRemoteConfigService::ActivateAsync(std::function<void(RemoteTaskResult)> done) {
    MainLoop::Post([state = state_, done = std::move(done)] {
        // Copying keeps fetched intact, so activating again without a new fetch changes nothing.
        state->active = state->fetched;
        if (done) done(RemoteTaskResult{});
    });
}

std::vector<std::string> FileRemoteConfigService::Keys() const {
    // The set drops duplicates and sorts: defaults {a, b} with active {b, c} give a, b, c.
    std::set<std::string> keys;
    for (const auto& [key, value] : state_->defaults) keys.insert(key);
    for (const auto& [key, value] : state_->active) keys.insert(key);
    return {keys.begin(), keys.end()};
}

RemoteConfigValue FileRemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
    return RemoteConfigValue();
}

}  // namespace Orvane::Toolkits
