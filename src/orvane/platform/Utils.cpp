/*
 * Answers small platform questions for the toolkit and offers a coroutine that waits for a task
 * with a time limit. Locale and toast calls go to whatever DeviceServices holds at that moment, so
 * a replaced service takes effect at once. The package channel follows from the running program's
 * file name, while the vendor queries give fixed answers.
 */
#include "orvane/platform/Utils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"
#include "orvane/platform/DeviceServices.h"

namespace Orvane::Toolkits {

std::string Utils::GetCountry() {
    return DeviceServices::Locale().Country();
}

std::string Utils::GetDefaultCountry() {
    return DeviceServices::Locale().DefaultCountry();
}

std::string Utils::GetLanguage() {
    std::string code = DeviceServices::Locale().Language();
    engine::Log::Info("systemLanguage:" + code);
    return code;
}

void Utils::ShowToast(const std::string& text) {
    DeviceServices::Toast().ShowToast(text);
}

std::optional<std::map<std::string, std::string>> Utils::Hash(const std::vector<std::string>& items) {
    if (items.size() % 2 != 0) return std::nullopt;
    std::map<std::string, std::string> map;
    for (size_t i = 0; i + 1 < items.size(); i += 2) map[items[i]] = items[i + 1];
    return map;
}

bool Utils::CheckHaveApp(const std::string&) {
    return false;
}

bool Utils::IsAabPackage() {
    // With an error_code a failed read does not throw, so a system without /proc answers false.
    // stem() drops only the last extension: game.aab.bin gives game.aab, which matches.
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return false;
    const std::string stem = program.stem().string();
    const std::string suffix = ".aab";
    return stem.size() >= suffix.size() &&
           stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Utils::IsPreinstalledPackage() {
    return false;
}

bool Utils::IsPreinstalledPAIPackage() {
    return false;
}

std::string Utils::GetPackageChannel() {
    if (IsAabPackage()) return "GooglePlay";
    if (IsPreinstalledPackage()) return "Preinstalled";
    if (IsPreinstalledPAIPackage()) return "PreinstalledPAI";
    return "GetApps";
}

namespace {
// The ".NET" D2 form: a sign, then at least two digits.
std::string D2(long long v) {
    return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v);
}
}  // namespace

std::string Utils::ToFormatTime(int seconds) {
    // 125 gives 125 / 60 = 2 and 125 % 60 = 5, so "02:05". Minutes are not folded into hours: 3600
    // gives "60:00".
    const long long s = seconds;
    return D2(s / 60) + ":" + D2(s % 60);
}

engine::Task Utils::WaitTimeout(engine::Node& owner, engine::Task task, double duration,
                                WaitOutcome& outcome) {
    // Reset first, so a reused outcome carries nothing over; without a world it stays neither
    // completed nor timed out.
    outcome = WaitOutcome{};
    engine::World* world = owner.GetWorld();
    if (!world) co_return;
    if (duration <= 0.0) {
        co_await std::move(task);
        outcome.completed = true;
        co_return;
    }
    engine::TimerHandle running = world->Timers().Start(owner, std::move(task));
    bool timeUp = false;
    engine::TimerHandle timer = world->Timers().After(owner, duration, [&timeUp] { timeUp = true; });
    co_await engine::WaitUntil{[&] { return !running.Pending() || timeUp; }};
    // The task is checked before timeUp, so one that ends in the same frame as the limit counts as
    // completed. The timer is then cancelled because its lambda writes to a local of this
    // coroutine.
    if (!running.Pending()) {
        timer.Cancel();
        outcome.completed = true;
    } else {
        outcome.timedOut = true;
        outcome.error = kTimeoutMessage;
    }
}

}  // namespace Orvane::Toolkits
