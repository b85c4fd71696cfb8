#include "app/ReplayModes.h"

#include <sstream>

#include "csvdata/TbJourney.h"
#include "engine/DateTime.h"
#include "game/core/Game.h"
#include "game/data/DailyRecord.h"
#include "game/levels/GameLevelSystem.h"

namespace Tavrin::replay {

namespace {

std::string NoLevel() {
    return "";
}

bool ClassicResumes() {
    if (!Game::Exists()) return false;
    const Game& game = Game::Instance();
    return game.SystemGroup->HasSystem<GameLevelSystem>() &&
           game.GetSystem<GameLevelSystem>()->HasLevelRecord();
}

/// "YYYY-MM-DD ORIGIN": the day, and where the player started it from (its analytics tell).
std::string DailyLevel() {
    const std::string& origin = GameGloble::challegeOrigin;
    return GameGloble::challengeDate().ToDateString() + " " + (origin.empty() ? "replay" : origin);
}

bool DailyResumes() {
    const DailyRecord record = GameGloble::dailyRecord ? *GameGloble::dailyRecord : DailyRecord::Load();
    return record.CanResume(GameGloble::challengeDate());
}

bool StartDaily(const std::string& level) {
    std::istringstream in(level);
    std::string day, origin;
    in >> day >> origin;
    const auto date = engine::DateTime::Parse(day);
    return date && GameGloble::StartDailyChallenge(date->Date(), origin);
}

/// "ROW LEVEL": the journey table's row, and the level it plays (so that a table where the row plays
/// another level is not taken for the same).
std::string JourneyLevel() {
    const auto& row = GameGloble::nowJourney;
    return row ? std::to_string(row->ID) + " " + std::to_string(row->LevelId) : "";
}

bool JourneyResumes() {
    return GameGloble::nowJourneyFromRecord;
}

/// The journey record the start depends on is in place already (the start state's).
bool StartJourney(const std::string& level) {
    std::istringstream in(level);
    int rowId = 0, levelId = 0;
    if (!(in >> rowId >> levelId)) return false;
    const auto row = CsvData::TbJourneyList::GetData(rowId);
    return row && row->LevelId == levelId && GameGloble::StartJourneyLevel(row);
}

constexpr ModeEntry kModes[] = {
    {GameMode::Normal, "Normal", NoLevel, ClassicResumes, nullptr},
    {GameMode::DailyChallenge, "DailyChallenge", DailyLevel, DailyResumes, StartDaily},
    {GameMode::ThemeJourney, "ThemeJourney", JourneyLevel, JourneyResumes, StartJourney},
};

}  // namespace

const ModeEntry* ModeOf(GameMode mode) {
    for (const ModeEntry& entry : kModes)
        if (entry.mode == mode) return &entry;
    return nullptr;
}

const ModeEntry* ModeNamed(const std::string& name) {
    for (const ModeEntry& entry : kModes)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace Tavrin::replay
