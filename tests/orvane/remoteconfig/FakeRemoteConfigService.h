/*
 * Keeps two in-memory maps: defaults, filled by the client, and active, copied from published on
 * activation. Reads are synchronous and look in active first. Counters rise during the call
 * itself, while status, fetch time and active change inside the posted callback just before the
 * caller's own, so a test sees the old state until a frame runs. Those callbacks hold a raw
 * pointer to the fake, so it must outlive the frames that deliver them.
 */
#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/WallClock.h"
#include "orvane/platform/MainLoop.h"
#include "orvane/remoteconfig/IRemoteConfigService.h"

namespace toolkit_test {

/// A remote-configuration service whose published values and fetch outcome the test sets. Every
/// completion arrives in a later frame, through the main loop.
class FakeRemoteConfigService final : public Orvane::Toolkits::IRemoteConfigService {
  public:
    using Value = Orvane::Toolkits::RemoteConfigValue;
    using Result = Orvane::Toolkits::RemoteTaskResult;

    void SetDefaultsAsync(const std::map<std::string, nlohmann::json>& d,
                          std::function<void(Result)> done) override {
        ++defaultsCount;
        defaults.clear();
        for (const auto& [k, v] : d) defaults[k] = Value::FromJson(v);
        Orvane::Toolkits::MainLoop::Post([done] { done(Result{}); });
    }
    void FetchAsync(double cacheAge, std::function<void(Result)> done) override {
        ++fetchCount;
        lastCacheAge = cacheAge;
        Orvane::Toolkits::MainLoop::Post([this, done] {
            // The outcome is read when the callback runs, so a test may still change it after the
            // request.
            status = fetchStatus;
            if (status == Orvane::Toolkits::LastFetchStatus::Success) fetchTime = engine::WallClock::Now();
            done(Result{fetchCompletes});
        });
    }
    Orvane::Toolkits::LastFetchStatus GetLastFetchStatus() const override { return status; }
    engine::DateTime LastFetchTime() const override { return fetchTime; }
    void ActivateAsync(std::function<void(Result)> done) override {
        ++activateCount;
        Orvane::Toolkits::MainLoop::Post([this, done] {
            // Clearing first makes a key that is no longer published fall back to its default. The
            // copy is taken from published as it stands now, not as it stood at the fetch.
            active.clear();
            for (const auto& [k, v] : published) active[k] = Value(v);
            done(Result{});
        });
    }
    std::vector<std::string> Keys() const override {
        // The set merges keys present in both maps and returns them sorted.
        std::set<std::string> keys;
        for (const auto& [k, v] : defaults) keys.insert(k);
        for (const auto& [k, v] : active) keys.insert(k);
        return {keys.begin(), keys.end()};
    }
    Value GetValue(const std::string& key) const override {
        if (auto it = active.find(key); it != active.end()) return it->second;
        if (auto it = defaults.find(key); it != defaults.end()) return it->second;
        return Value();
    }

    /// What the operators published (texts, as the service keeps them).
    std::map<std::string, std::string> published;
    Orvane::Toolkits::LastFetchStatus fetchStatus = Orvane::Toolkits::LastFetchStatus::Success;
    bool fetchCompletes = true;

    std::map<std::string, Value> defaults;
    std::map<std::string, Value> active;
    Orvane::Toolkits::LastFetchStatus status = Orvane::Toolkits::LastFetchStatus::Pending;
    engine::DateTime fetchTime;
    int defaultsCount = 0;
    int fetchCount = 0;
    int activateCount = 0;
    // No fetch seen yet; 0.0 would look like a request for fresh data.
    double lastCacheAge = -1.0;
};

}  // namespace toolkit_test
