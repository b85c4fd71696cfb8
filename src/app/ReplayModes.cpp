#include "app/ReplayModes.h"

#include <sstream>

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
    return GameGloble::challengeDate().ToDateString() + " " +
           (GameGloble::challegeOrigin.empty() ? "replay" : GameGloble::challegeOrigin);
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

constexpr ModeEntry kModes[] = {
    {GameMode::Normal, "Normal", NoLevel, ClassicResumes, nullptr},
    {GameMode::DailyChallenge, "DailyChallenge", DailyLevel, DailyResumes, StartDaily},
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
