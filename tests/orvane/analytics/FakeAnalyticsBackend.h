/*
 * Stands in for an analytics service in tests by keeping calls in public fields, where a test can
 * compare names, parameters and order. The fields status, holdAnswer and throwOnEvent are set
 * beforehand and decide how the start-up check and LogEvent() behave.
 */
#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvane/analytics/IAnalyticsBackend.h"
#include "orvane/platform/MainLoop.h"

namespace toolkit_test {

/// Records what reaches the first analytics backend. The dependency check answers `status` in the next
/// frame, or waits for Answer() when `holdAnswer` is set.
class FakeAnalyticsBackend final : public Orvane::Toolkits::IAnalyticsBackend {
  public:
    using Parameters = std::vector<Orvane::Toolkits::AnalyticsParameter>;
    struct Event {
        std::string name;
        Parameters parameters;
    };

    void CheckAndFixDependenciesAsync(std::function<void(Orvane::Toolkits::DependencyStatus)> done) override {
        // Counted before the branch, so held checks count too and a zero proves that no check was
        // asked for.
        ++checks;
        if (holdAnswer) {
            pending = std::move(done);
            return;
        }
        // status is read when the posted task runs, so a test can still change it before the next
        // frame. The task keeps a plain pointer to this object, which must live until then.
        Orvane::Toolkits::MainLoop::Post([this, done] { done(status); });
    }
    void Answer(Orvane::Toolkits::DependencyStatus s) {
        // pending is emptied before the call, so a second Answer() does nothing and a callback
        // that starts a new held check does not lose it.
        if (auto done = std::exchange(pending, nullptr)) done(s);
    }
    void SetAnalyticsCollectionEnabled(bool e) override { analyticsEnabled = e; }
    void SetCrashlyticsCollectionEnabled(bool e) override { crashEnabled = e; }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        // Thrown before the event is stored, so a failed event leaves no trace in events.
        if (throwOnEvent) throw std::runtime_error("backend down");
        events.push_back({name, parameters});
    }
    void Log(const std::string& message) override { crashLines.push_back(message); }
    void LogException(const std::string& message) override { exceptions.push_back(message); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    std::optional<std::string> UserProperty(const std::string& name) const {
        std::optional<std::string> found;
        // The search runs to the end so that the latest value wins: "2" followed by "3" gives "3".
        // A name that was never set gives nullopt.
        for (const auto& [n, v] : userProperties)
            if (n == name) found = v;
        return found;
    }

    Orvane::Toolkits::DependencyStatus status = Orvane::Toolkits::DependencyStatus::Available;
    bool holdAnswer = false;
    bool throwOnEvent = false;
    std::function<void(Orvane::Toolkits::DependencyStatus)> pending;
    int checks = 0;
    bool analyticsEnabled = false;
    bool crashEnabled = false;
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::vector<std::string> crashLines;
    std::vector<std::string> exceptions;
};

}  // namespace toolkit_test
