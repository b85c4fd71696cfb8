#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/board/FlyItems.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdTest.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/FakeModules.h"
#include "ui/InGameScreens.h"
#include "ui/daily/DailyScreens.h"
#include "uiframe/UIConfig.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace screens_test {

using Orvane::Toolkits::AnalyticsProperties;
using Orvane::Toolkits::AnalyticsValue;

/// One call the screens made on the second analytics backend.
struct Report {
    Tavrin::ScreenAnalytics::Kind kind;
    std::string name;
    AnalyticsProperties properties;
};

/// The in-game screens on a world with the shipped templates and configs, a UI system, the audio
/// manager, a fresh game object, the ad facade on a simulated network, and every toolkit service faked.
/// Frames and the wall clock move together (Run / Go).
class ScreensTest : public ads_test::AdTest {
  protected:
    void SetUp() override {
        AdTest::SetUp();
        Orvane::Toolkits::FirebaseAnalytics::Initialize();
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
        UIFrame::RegisterUIFrameComponents();
        screens.emplace(navigation, replays);
        Tavrin::RegisterDailyScreens();
        audioManager = Tavrin::AudioManager::CreatePersistent(*world);
        ui = UIFrame::UISystem::Create(world->SceneRoot());
        reporting = Tavrin::ScreenAnalytics::onReport.Connect([this](Tavrin::ScreenAnalytics::Kind kind,
                                                                     const std::string& name,
                                                                     const AnalyticsProperties& p) {
            reports.push_back({kind, name, p});
        });
        Frames(1);
    }

    void TearDown() override {
        reporting.Disconnect();
        if (Tavrin::Game::Exists()) Tavrin::Game::Instance().Dispose();
        AdTest::TearDown();
    }

    static Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    static headless::HeadlessAudio& Sounds() {
        return static_cast<headless::HeadlessAudio&>(engine::Audio::Output());
    }

    /// The events (kind Event) named `name`, in order.
    std::vector<AnalyticsProperties> Events(const std::string& name) const {
        std::vector<AnalyticsProperties> out;
        for (const auto& r : reports)
            if (r.kind == Tavrin::ScreenAnalytics::Kind::Event && r.name == name) out.push_back(r.properties);
        return out;
    }
    size_t Count(Tavrin::ScreenAnalytics::Kind kind, const std::string& name) const {
        size_t n = 0;
        for (const auto& r : reports) n += r.kind == kind && r.name == name ? 1 : 0;
        return n;
    }
    /// The parameter names of a property list, in order.
    static std::vector<std::string> Names(const AnalyticsProperties& p) {
        std::vector<std::string> names;
        for (const auto& [name, value] : p) names.push_back(name);
        return names;
    }
    static std::optional<AnalyticsValue> Value(const AnalyticsProperties& p, const std::string& name) {
        for (const auto& [n, v] : p)
            if (n == name) return v;
        return std::nullopt;
    }
    /// The names of the first backend's events, in order.
    std::vector<std::string> FirebaseEvents() const { return analytics->EventNames(); }

    /// Steps in frames of 1/60 s with the wall clock, recording `sample()` whenever it changes:
    /// (seconds since the call, value).
    template <class F>
    auto Record(double seconds, F sample) {
        using V = decltype(sample());
        std::vector<std::pair<double, V>> seen;
        const double start = world->Time();
        V last = sample();
        seen.emplace_back(0.0, last);
        const double frame = 1.0 / 60.0;
        const long frames = static_cast<long>(seconds / frame + 0.5);
        for (long i = 0; i < frames; ++i) {
            Step(frame);
            V now = sample();
            if (!(now == last)) seen.emplace_back(world->Time() - start, now);
            last = now;
        }
        return seen;
    }

    fakes::Modules modules;
    fakes::Navigation navigation;
    fakes::Replays replays;
    std::optional<Tavrin::InGameScreens> screens;
    Tavrin::AudioManager* audioManager = nullptr;
    UIFrame::UISystem* ui = nullptr;
    std::vector<Report> reports;
    engine::Connection reporting;
};

}  // namespace screens_test
