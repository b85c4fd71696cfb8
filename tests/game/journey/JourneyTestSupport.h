#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "configs/ThemesJourneyConfig.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbJourney.h"
#include "game/core/GameCoreFixture.h"
#include "game/data/JourneyRecord.h"

namespace journey_test {

/// The game core with a small journey: three themes of art, theme 1 with five levels (level 3 a box,
/// level 5 a badge) and theme 2 with two, every level in the level table, and the theme option set by
/// the test (Open / Option).
class JourneyTest : public game_test::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        auto art = std::make_unique<Tavrin::ThemesJourneyConfig>();
        art->themes.resize(3);
        Tavrin::ThemesJourneyConfig::Override(std::move(art));
        CsvData::TbJourneyList::LoadFromText(
            "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n"
            "1,1,1,101,0,0,1,300,\n"
            "2,1,2,102,0,0,3,0,11=10\n"
            "3,1,3,103,2,4,2,0,1=6\n"
            "20,2,1,201,0,0,1,400,\n"
            "4,1,4,104,0,0,1,800,\n"
            "5,1,5,105,1,15,3,0,11=5|12=2\n"
            "21,2,2,999,0,0,1,500,\n");
        CsvData::TbBoxList::LoadFromText("ID,RotateCnt,SingleCnt\n4,2,0\n");
        for (int id : {101, 102, 103, 104, 105, 201}) {
            Tavrin::LevelData level;
            level.LevelID = id;
            level.Blocks.assign(64, 0);
            level.Blocks[size_t(id % 64)] = 3;
            level.Shapes = std::vector<int>{1, 2, 3};
            Tavrin::AllLevelDatas::allLevels[id] = level;
        }
        world->RegisterScene("Game", [](engine::Node&) {});
    }
    void TearDown() override {
        CsvData::TbJourneyList::Unload();
        CsvData::TbBoxList::Unload();
        Tavrin::ThemesJourneyConfig::Unload();
        GameCoreTest::TearDown();
    }

    /// The theme option in force from now on (the previous run's saved remote values).
    void Option(int themeType, const std::string& begin, const std::string& end,
                const std::string& randomOption = "") {
        nlohmann::json saved = {
            {"theme_opts",
             nlohmann::json{
                 {"themeType", themeType}, {"beginTime", begin}, {"endTime", end}, {"openDate", "APR 2024"}}
                 .dump()}};
        if (!randomOption.empty()) saved["theme_random_opts"] = randomOption;
        SetCloudValues(saved.dump());
    }
    /// Theme 1 open for April 2024 (the clock stands on 2024-04-10 10:00).
    void Open(const std::string& randomOption = "") {
        Option(1, "2024-04-01T00:00:00", "2024-04-30T23:59:59", randomOption);
    }

    static Tavrin::JourneyRecord& Record() { return Tavrin::GameGloble::journeyRecord(); }
    static std::shared_ptr<const CsvData::TbJourney> Row(int id) {
        return CsvData::TbJourneyList::GetData(id);
    }
    /// The record as the store holds it now.
    static Tavrin::JourneyRecord Stored() { return Tavrin::JourneyRecord::Load(); }
};

}  // namespace journey_test
