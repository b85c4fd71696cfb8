/*
 * Builds the surroundings that the toolkit tests share: a world, a hand-driven wall clock, default
 * settings and a set of fakes. SetUp creates the fakes once and InstallFakes registers them, so a
 * test can set their answers and read their records through the fixture's fields. NewRun registers
 * the same objects again for a simulated restart, and TearDown clears the global state before the
 * world goes. Run and Step move the wall clock and the world by equal amounts.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/DateTime.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "orvane/analytics/AnalyticsHelper.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"
#include "orvane/services/GooglePlayServices.h"
#include "support/TestWorld.h"

#include "orvane/analytics/FakeAnalyticsBackend.h"
#include "orvane/platform/FakeDeviceServices.h"
#include "orvane/remoteconfig/FakeRemoteConfigService.h"
#include "orvane/services/FakeGamesService.h"

namespace toolkit_test {

using namespace Orvane::Toolkits;

/// A fresh world (virtual time, memory store, log capture), a manual wall clock, the default app
/// settings and a fake for every outside service.
class ToolkitTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // This is a static member, so it is cleared before and after each test to keep one test's
        // recorder out of the next.
        ThinkDataInGame::dailyEndRecorder = nullptr;
        clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2024, 4, 10, 10, 0, 0));
        engine::WallClock::Install(clock);
        // With constructor defaults installed, the tests do not depend on a settings record on
        // disk.
        AppSettings::Install(AppSettings{});
        remote = std::make_shared<FakeRemoteConfigService>();
        analytics = std::make_shared<FakeAnalyticsBackend>();
        games = std::make_shared<FakeGamesService>();
        network = std::make_shared<FakeNetwork>();
        locale = std::make_shared<FakeLocale>();
        permissions = std::make_shared<FakePermissions>();
        toast = std::make_shared<FakeToast>();
        runtime = std::make_shared<DesktopApplicationRuntime>();
        InstallFakes();
    }

    /// The game starts again in this process: a new run of the toolkit, on the same fakes.
    void NewRun() {
        // The fakes keep their contents across runs: published values and recorded calls stay
        // until the test clears them. The new scope has to exist before the fakes are registered.
        runScope.emplace();
        InstallFakes();
    }

    // Registers the fakes but creates none, which lets SetUp and NewRun share it.
    void InstallFakes() {
        FirebaseRemoteConfig::SetService(remote);
        FirebaseAnalytics::SetBackend(analytics);
        GooglePlayServices::SetService(games);
        DeviceServices::SetNetwork(network);
        DeviceServices::SetLocale(locale);
        DeviceServices::SetPermissions(permissions);
        DeviceServices::SetToast(toast);
        DeviceServices::SetApplication(runtime);
    }

    void TearDown() override {
        ThinkDataInGame::dailyEndRecorder = nullptr;
        AppSettings::Reset();
        engine::Resources::Reset();
        engine::WallClock::Install(nullptr);
        WorldTest::TearDown();
    }

    // Needs installed settings: after AppSettings::Reset() the pointer can be null. Changes made
    // through the reference stay in force for the code under test.
    AppSettings& Settings() { return *AppSettings::Get(); }

    /// Frames and the wall clock move together.
    void Run(double seconds, double frame = 1.0 / 60.0) {
        // The small addition makes up for division that lands just under a whole number: 0.3 / 0.1
        // gives 2.9999999999999996, which the cast would cut to 2 frames instead of 3.
        const long whole = static_cast<long>(seconds / frame + 1e-9);
        double rest = seconds - double(whole) * frame;
        for (long i = 0; i < whole; ++i) Step(frame);
        // Runs what whole frames leave over: Run(1.0, 0.3) makes three steps of 0.3 and one of
        // 0.1. The threshold stops rounding noise from adding a frame.
        if (rest > 1e-9) Step(rest);
    }
    void Step(double frame = 1.0 / 60.0) {
        // The clock moves first, so code that runs during the tick already sees the new wall time.
        clock->Advance(frame);
        world->Tick(frame);
    }

    /// A folder of its own for the test's files, removed afterwards.
    std::string TempDir() {
        // The folder is made on the first call and its path reused afterwards. Call this only
        // while a test is running, since the name comes from the current test.
        if (tempDir_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "_" + info->name();
            // Names of parameterised tests contain slashes, which would otherwise be taken for
            // subfolders.
            for (auto& c : name)
                if (c == '/') c = '_';
            // The process id keeps test processes that run side by side out of each other's
            // folders.
            tempDir_ = (std::filesystem::temp_directory_path() /
                        ("tavrin_toolkit_" + name + "_" + std::to_string(::getpid())))
                           .string();
            std::filesystem::remove_all(tempDir_);
            std::filesystem::create_directories(tempDir_);
        }
        return tempDir_;
    }

    ~ToolkitTest() override {
        if (!tempDir_.empty()) {
            std::error_code ec;
            // The overload with an error code does not throw on a file system error; an exception
            // leaving a destructor would end the process.
            std::filesystem::remove_all(tempDir_, ec);
        }
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<FakeRemoteConfigService> remote;
    std::shared_ptr<FakeAnalyticsBackend> analytics;
    std::shared_ptr<FakeGamesService> games;
    std::shared_ptr<FakeNetwork> network;
    std::shared_ptr<FakeLocale> locale;
    std::shared_ptr<FakePermissions> permissions;
    std::shared_ptr<FakeToast> toast;
    std::shared_ptr<DesktopApplicationRuntime> runtime;

  private:
    // Empty until TempDir() is first called, which also tells the destructor that there is nothing
    // to remove.
    std::string tempDir_;
};

}  // namespace toolkit_test
