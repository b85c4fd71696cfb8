#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameCoreFixture.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/GuideModule.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/guide/ThinkDataCalls.h"

namespace guide_test {

/// What the switched-off second backend was asked to record.
struct ThinkDataRecord {
    std::vector<std::pair<std::string, Orvane::Toolkits::AnalyticsProperties>> events;
    engine::Connection connection;

    ThinkDataRecord() { Listen(); }
    /// Listens in the current run (again, after a restart).
    void Listen() {
        connection = Tavrin::ThinkDataCalls::onLogEvent.Connect(
            [this](const std::string& name, const Orvane::Toolkits::AnalyticsProperties& p) {
                events.emplace_back(name, p);
            });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }
};

/// The game core with the guide module installed: the guide system is registered when the game is made.
class GuideCoreTest : public game_test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        Tavrin::Game::UseModules(&withGuide);
    }
    void TearDown() override { GameCoreTest::TearDown(); }

    static Tavrin::GameGuideSystem& Guide() {
        return *Tavrin::Game::Instance().GetSystem<Tavrin::GameGuideSystem>();
    }
    void SetGuideOptions(const std::string& optsJson) {
        nlohmann::json saved{{"new_guide_opts", optsJson}};
        SetCloudValues(saved.dump());
    }

    Tavrin::GuideModule guideModule;
    Tavrin::GameModules withGuide{.guide = guideModule,
                                  .props = modules.props,
                                  .ads = modules.ads,
                                  .rate = modules.rate,
                                  .daily = &modules.daily,
                                  .journey = &modules.journey};
};

}  // namespace guide_test
