/*
 * Packs what a game began from into one JSON text and puts it back in stages for a playback.
 * CaptureRunStart takes the stored counters at the start of a run, and CaptureStartState later
 * nests them as "boot" beside the live counters, remote values and mode records. On the way back,
 * StoreRunStart and ApplyRemoteValues come before the first frame, ApplyModeRecords before the
 * mode starts, and ApplyStartState last, before the game starts. Each stage parses the whole text
 * again and takes only its own keys, so they share no parsed state.
 */
#include "app/ReplayStartState.h"

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/storage/Storage.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyRecord.h"
#include "game/data/JourneyRecord.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/levels/GameLevelSystem.h"
#include "orvane/localdata/JsonRecord.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin::replay {

namespace {

using nlohmann::json;
using Orvane::Toolkits::CloudConfig;

// Ties a counter's name to its member of GameModel. The name is both the key under "counters" in
// the recording and the base of the store key, so changing it cuts the counter off from recordings
// already written.
struct Counter {
    const char* name;
    StorageData<int> GameModel::*value;
};
// Capture, restore and the store keys all loop over this table, so a counter added here is covered
// by all three.
constexpr Counter kCounters[] = {
    {"HighestScore", &GameModel::HighestScore},     {"NowScore", &GameModel::NowScore},
    {"RotateNum", &GameModel::RotateNum},           {"OneBlockNum", &GameModel::OneBlockNum},
    {"ReviveNum", &GameModel::ReviveNum},           {"AfterReviveStep", &GameModel::AfterReviveStep},
    {"PlayCount", &GameModel::PlayCount},           {"AllPlayCount", &GameModel::AllPlayCount},
    {"TodayPlayCount", &GameModel::TodayPlayCount}, {"DailyStartCount", &GameModel::DailyStartCount},
};

// Null when the system group has no level system; both callers test for it.
GameLevelSystem* Levels() {
    return Game::Instance().SystemGroup->HasSystem<GameLevelSystem>()
               ? Game::Instance().GetSystem<GameLevelSystem>()
               : nullptr;
}

json SavedClassicGame(GameLevelSystem& levels) {
    return {{"cells", levels.allBlockRecordDataStr->Value()},
            {"slots", levels.allBlockShapeDataStr->Value()},
            {"playTime", levels.currentGameDuration->Value()},
            {"pool", levels.shapeBlockProbabilityPool},
            {"colours", ShapesConfig::Instance().ImageIndices()}};
}

/// The state as a JSON object; null when it is not one.
json ReadState(const std::string& text) {
    json state;
    std::string error;
    // Null stands for every kind of bad text, so callers need a single is_object() test.
    if (!engine::ParseJson(text, state, error) || !state.is_object()) return json();
    return state;
}

DailyRecord CurrentDailyRecord() {
    // The record in memory goes first; the stored one is loaded only when none has been set.
    return GameGloble::dailyRecord ? *GameGloble::dailyRecord : DailyRecord::Load();
}

std::string ApplySavedClassicGame(const json& saved) {
    GameLevelSystem* levels = Levels();
    if (!levels) return "no level system to resume in";
    // All five parts are checked before anything is set, so a save that is not whole leaves the
    // level system untouched. The object test has to come first, since value() throws on other
    // JSON types.
    if (!saved.is_object() || !saved.value("cells", json()).is_string() ||
        !saved.value("slots", json()).is_string() || !saved.value("playTime", json()).is_number_integer() ||
        !saved.value("pool", json()).is_array() || !saved.value("colours", json()).is_array())
        return "the saved game is not whole";
    std::vector<int> pool, colours;
    // Entries that are not integers are skipped, not refused: [3, "x", 5] gives 3 and 5.
    for (const json& id : saved["pool"])
        if (id.is_number_integer()) pool.push_back(id.get<int>());
    for (const json& index : saved["colours"])
        if (index.is_number_integer()) colours.push_back(index.get<int>());
    levels->allBlockRecordDataStr->SetValue(saved["cells"].get<std::string>());
    levels->allBlockShapeDataStr->SetValue(saved["slots"].get<std::string>());
    levels->currentGameDuration->SetValue(saved["playTime"].get<int>());
    // Both reads need the recorded texts in place, so they follow the SetValue calls. The pool and
    // colours are set after them, so that the recorded values are the ones that remain.
    levels->ReadAllBlockRecordData();
    levels->ReadAllBlockShapeData();
    levels->shapeBlockProbabilityPool = std::move(pool);
    ShapesConfig::Instance().SetImageIndices(colours);
    return "";
}

}  // namespace

std::string CaptureStartState(bool resumed, const std::string& runStart) {
    json state = json::object();
    std::string error;
    json boot;
    // A run start that does not parse only leaves "boot" out; the rest is still captured.
    if (engine::ParseJson(runStart, boot, error) && boot.is_object()) state["boot"] = boot;
    // Without a Game there is no model to read, so the state ends with "boot" at most.
    if (!Game::Exists()) return state.dump();
    GameModel& model = *Game::Instance().Model;
    for (const Counter& c : kCounters) state["counters"][c.name] = (model.*c.value).Value();
    // How far the first-use funnel got: its next steps are reported in this game or not.
    state["funnelStep"] = NewPlayerSteps::nowStepId().Value();
    // Text that is not UTF-8 (a hostile remote value) is kept with replacement characters, never thrown.
    state["remote"] =
        json::parse(CloudConfig::GetValues().dump(-1, ' ', false, json::error_handler_t::replace));
    if (GameGloble::gameMode == GameMode::ThemeJourney) {
        // Kept whatever the start: its streaks chose the supply, and a resumed level's board is in it.
        JourneyRecord& record = GameGloble::journeyRecord();
        state["journey"] = Orvane::Toolkits::ToJsonText(record);
        // No current theme is written as null, which ApplyStartState tells from a theme by its
        // is_number() test.
        state["journeyTheme"] = record.nowTheme() ? json(record.nowTheme()->themeType) : json();
    }
    if (resumed) {
        if (GameGloble::gameMode == GameMode::DailyChallenge)
            state["daily"] = Orvane::Toolkits::ToJsonText(CurrentDailyRecord());
        else if (GameLevelSystem* levels = Levels(); levels && GameGloble::gameMode == GameMode::Normal)
            state["saved"] = SavedClassicGame(*levels);
    }
    // Saved texts may also hold bytes that are not UTF-8; with the default handler dump() would
    // throw on them.
    return state.dump(-1, ' ', false, json::error_handler_t::replace);
}

/// The store's keys of the counters and the funnel step.
std::vector<std::string> RunStartKeys() {
    std::vector<std::string> keys;
    // These strings have to match the store's own keys exactly: CaptureRunStart silently passes
    // over a key the store does not hold.
    for (const Counter& c : kCounters)
        keys.push_back("PersistenceData_" + StorageTypeName<int>() + "_" + GameModel::MakeKey(c.name));
    keys.push_back("PersistenceData_" + StorageTypeName<int>() + "_NewPlayerStepId");
    return keys;
}

std::string CaptureRunStart() {
    json stored = json::object();
    const Storage& store = Storage::Instance();
    for (const std::string& key : RunStartKeys())
        if (store.HasKey(key)) stored[key] = store.GetInt(key, 0);
    return stored.dump();
}

void StoreRunStart(const std::string& text) {
    const json state = ReadState(text);
    if (!state.is_object()) return;
    const json boot = state.value("boot", json::object());
    if (!boot.is_object()) return;
    // A key missing from "boot" is not cleared: whatever the playback's store holds under it
    // stays.
    for (const std::string& key : RunStartKeys())
        if (boot.value(key, json()).is_number_integer())
            Storage::Instance().SetInt(key, boot[key].get<int>());
}

void ApplyRemoteValues(const std::string& text) {
    const json state = ReadState(text);
    // A state without remote values is no error and leaves the defaults without a warning.
    if (!state.is_object() || !state.contains("remote")) return;
    const json& remote = state.at("remote");
    if (!remote.is_object()) {
        engine::Log::Warning(std::string("[Replay] the recording's remote values are not an object (") +
                             remote.type_name() + "): the defaults stay");
        return;
    }
    CloudConfig::LoadProperties(CloudConfig::Properties(), remote);
    CloudConfig::UpdateValues();
}

std::string ApplyModeRecords(const std::string& text) {
    const json state = ReadState(text);
    if (!state.is_object()) return "its start state is damaged";
    // Only journey games carry this record, so its absence counts as success.
    if (!state.contains("journey")) return "";
    const json& saved = state.at("journey");
    if (!saved.is_string()) return "the journey record is damaged";
    auto record = Orvane::Toolkits::FromJsonText<JourneyRecord>(saved.get<std::string>());
    if (!record) return "the journey record is damaged";
    // Reached only once the text has parsed, so a damaged record leaves the present one in place.
    // The pointer is replaced, not the object behind it, so the record has to be fetched again
    // through GameGloble afterwards.
    GameGloble::_journeyRecord = std::make_shared<JourneyRecord>(std::move(*record));
    return "";
}

std::string ApplyStartState(const std::string& text, bool resumed) {
    const json state = ReadState(text);
    if (!state.is_object()) return "its start state is damaged";
    GameModel& model = *Game::Instance().Model;
    const json counters = state.value("counters", json::object());
    // A counter that is missing or not an integer keeps its present value and is not reported.
    for (const Counter& c : kCounters)
        if (counters.is_object() && counters.value(c.name, json()).is_number_integer())
            (model.*c.value).SetValue(counters[c.name].get<int>());
    if (state.value("funnelStep", json()).is_number_integer())
        NewPlayerSteps::nowStepId().SetValue(state["funnelStep"].get<int>());
    // The journey found its theme before the level began (the map shows it): found again on this clock.
    if (GameGloble::gameMode == GameMode::ThemeJourney && state.value("journeyTheme", json()).is_number())
        GameGloble::journeyRecord().CheckNowTheme();
    // A journey level goes on from the journey record, in place before its start.
    if (!resumed || GameGloble::gameMode == GameMode::ThemeJourney) return "";
    // The counters and funnel step are already set by now, so an error from here on means a state
    // applied in part.
    if (GameGloble::gameMode == GameMode::DailyChallenge) {
        if (!state.value("daily", json()).is_string()) return "the saved daily game is missing";
        auto record = Orvane::Toolkits::FromJsonText<DailyRecord>(state["daily"].get<std::string>());
        if (!record) return "the saved daily game is damaged";
        GameGloble::dailyRecord = std::make_shared<DailyRecord>(std::move(*record));
        return "";
    }
    // A missing "saved" arrives as null and is answered as a saved game that is not whole.
    return ApplySavedClassicGame(state.value("saved", json()));
}

}  // namespace Tavrin::replay
