/*
 * Builds one JSON object that describes the running app, read from its live objects.
 * BuildStateDump writes the scene and the times first, adds the loading and home parts when those
 * screens are found, and returns there if no Game exists; otherwise the game, daily and journey
 * parts follow, put together largely by the helpers above it. What is missing is written as null,
 * as an empty or default value, or by leaving out the key, so a dump can also be taken before a
 * game is in play.
 */
#include "app/StateDump.h"

#include <algorithm>

#include "app/App.h"
#include "common/storage/Storage.h"
#include "engine/WallClock.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyRecord.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"
#include "ui/daily/UIDailyTask.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIPage_Home.h"
#include "ui/loading/Loading.h"
#include "ui/trophy/UIOwnedTrophy.h"
#include "uiframe/UIPanel.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

using nlohmann::json;

// These strings are what readers of the dump compare with, so they are part of its format. A value
// outside the enum gives an empty string.
const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return "Normal";
        case GameMode::DailyChallenge:
            return "DailyChallenge";
        case GameMode::ThemeJourney:
            return "ThemeJourney";
    }
    return "";
}

const char* RotateName(ShapeRotateType type) {
    switch (type) {
        case ShapeRotateType::Up:
            return "Up";
        case ShapeRotateType::Right:
            return "Right";
        case ShapeRotateType::Down:
            return "Down";
        case ShapeRotateType::Left:
            return "Left";
    }
    return "";
}

// The cells are a list of rows, each a list of columns, so cells[2][5] is row 2, column 5, the
// same numbers that a script's drop takes.
json BoardPart(const BlockBoardManager& board) {
    json rows = json::array();
    for (int r = 0; r < board.boardSize; ++r) {
        json row = json::array();
        for (int c = 0; c < board.boardSize; ++c) {
            const Block* b = board.GetBlock(r, c);
            if (!b) {
                // A missing cell still takes its place as null; leaving it out would shift the
                // columns after it.
                row.push_back(nullptr);
                continue;
            }
            // The obstacle is given only while layers are left: with iceLevel 0 it is 0, whatever
            // iceTheme still holds.
            row.push_back({{"id", b->blockID},
                           {"filled", b->isFilled},
                           {"obstacle", b->iceLevel > 0 ? b->iceTheme : 0},
                           {"layers", b->iceLevel}});
        }
        rows.push_back(std::move(row));
    }
    return {{"size", board.boardSize}, {"cells", std::move(rows)}};
}

// An empty slot is written as null, so that the place in the list stays the slot number.
json SlotsPart(const BlockShapeManager& shapes, GameLevelSystem* levels) {
    json slots = json::array();
    for (size_t i = 0; i < shapes.ContainerCount(); ++i) {
        const ShapeContainer* slot = shapes.GetContainer(static_cast<int>(i));
        const ShapeInfo* shape = slot ? slot->shapeInfo.Get() : nullptr;
        if (!shape) {
            slots.push_back(nullptr);
            continue;
        }
        const ShapeFootprint footprint = shape->Footprint();
        json cells = json::array();
        if (!footprint.cells.empty()) {
            // Cells are written relative to the first one, the block that a drop lays on the named
            // cell. Cells (2,3), (2,4) and (3,3) become [0,0], [0,1] and [1,0]. An offset is
            // negative for a cell above or to the left of the first.
            const ShapeCell anchor = footprint.cells.front();
            for (const ShapeCell& cell : footprint.cells)
                cells.push_back({cell.row - anchor.row, cell.column - anchor.column});
        }
        // Without a level system nothing can be asked, and the answer is false.
        const bool fits = levels && !levels->GetCanPlaceShapes({footprint}).empty();
        slots.push_back({{"shape", shape->ShapeID},
                         {"rotate", RotateName(shape->NowRotateType)},
                         {"color", shape->blockImageIndex},
                         {"cells", std::move(cells)},
                         {"fits", fits}});
    }
    return slots;
}

// Type names of the panels that are showing; a panel that exists but is hidden is left out. The
// list is empty when there is no UI system. The game may be null.
json PanelsPart(const BlockGameManager* game) {
    json open = json::array();
    if (const UIFrame::UISystem* ui = UIFrame::UISystem::Existing())
        for (const UIFrame::UIPanel* panel : ui->Panels())
            if (panel && panel->IsShowing()) open.push_back(panel->TypeName());
    // An offer made without the dialog screen still shows as the dialog.
    if (game && game->waitingReviveAnswer && std::find(open.begin(), open.end(), "UIDlgRevive") == open.end())
        open.push_back("UIDlgRevive");
    return open;
}

// With both switches on, rotate is the one named.
const char* ActiveProp() {
    if (PropSwitches::rotateEnabled) return "Rotate";
    if (PropSwitches::oneBlockEnabled) return "OneBlock";
    return "None";
}

json DailyPart() {
    json d;
    d["challengeDate"] = GameGloble::challengeDate().ToDateString();
    // The record as the next daily start will find it.
    const DailyRecord record = GameGloble::dailyRecord ? *GameGloble::dailyRecord : DailyRecord::Load();
    // A record without a level is written as null, so its date and score are not taken for a game
    // that can be continued.
    d["record"] =
        record.level ? json{{"date", record.date.ToDateString()}, {"score", record.score}} : json(nullptr);

    // The month and year on screen: the daily screen's calendar and the trophy collection, when they
    // are open; otherwise the challenge's month.
    const UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    const UIDailyTask* page = ui ? ui->FindUI<UIDailyTask>() : nullptr;
    const UICalendar* calendar = page ? page->uiCalendar.Get() : nullptr;
    const engine::DateTime month =
        calendar && calendar->HasMonth() ? calendar->showMonth : GameGloble::challengeDate();
    const UIOwnedTrophy* trophies = ui ? ui->FindUI<UIOwnedTrophy>() : nullptr;
    // The trophy collection decides only while it shows and has a year above 0; otherwise the year
    // of the month above counts. With the calendar on March 2026 and the collection hidden, the
    // year is 2026.
    const int year =
        trophies && trophies->IsShowing() && trophies->nowShowYear > 0 ? trophies->nowShowYear : month.Year();
    const DailyTaskData& flags = GameGloble::dailyTaskData();
    d["shownMonth"] = DailyTaskData::MonthKey(month);
    d["finishedDays"] = flags.GetFinishedDays(month);
    d["trophyYear"] = year;
    json owned = json::array();
    const std::vector<int> months = flags.GetFinishedMonths(year);
    // Turns the list of finished months into twelve flags, January first: months 1 and 3 give
    // true, false, true and then nine times false.
    for (int m = 1; m <= 12; ++m) owned.push_back(std::find(months.begin(), months.end(), m) != months.end());
    d["trophies"] = std::move(owned);
    return d;
}

// A null node counts as not shown, so callers can pass on an object that may be missing.
bool Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

// The first selected tab in the order of the table wins. A tab whose button is missing is passed
// over, and the answer is empty when none is selected.
const char* TabName(const UIHome& home) {
    // Holds pointers to the Refs, so that building the table copies none of them.
    const std::pair<const engine::Ref<UIFrame::UITabButton>*, const char*> tabs[] = {
        {&home.tabBtnDaily, "daily"},
        {&home.tabBtnHome, "home"},
        {&home.tabBtnJourney, "journey"},
        {&home.tabBtnSettings, "settings"}};
    for (const auto& [tab, name] : tabs)
        if (const UIFrame::UITabButton* button = tab->Get(); button && button->isSelected()) return name;
    return "";
}

// The keys up to the red dot are written each time. Month, day and badge depend on the home page
// being found and are absent without it; when the page is there but one of its parts is not, that
// key holds an empty string.
json HomePart(const UIHome& home) {
    json h;
    h["shown"] = home.IsShowing();
    h["tab"] = TabName(home);
    h["buttons"] = Shown(home.objButtonRoot.Get());
    const engine::Button* shortcut = home.btnDailyTask.Get();
    h["dailyShortcut"] = Shown(shortcut ? shortcut->GetNode() : nullptr);
    const UIFrame::UITabButton* journey = home.tabBtnJourney.Get();
    h["journeyRedDot"] = Shown(journey ? journey->objRedPoint.Get() : nullptr);
    const UIPage_Home* page = home.GetNode()->GetComponentInChildren<UIPage_Home>(true);
    if (page) {
        h["month"] = page->txtDailyMonth ? page->txtDailyMonth->text : "";
        h["day"] = page->txtDailyDay ? page->txtDailyDay->text : "";
        h["dailyBadge"] = page->dailyTaskAnim ? page->dailyTaskAnim->CurrentStateName() : "";
    }
    return h;
}

// Used for the target in play and for the saved one, so that both have the same form. The type is
// written as its enum number, and a target without an item list gives an empty list.
json TargetPart(const GameTarget& target) {
    json items = json::array();
    if (target.items)
        for (const TargetItem& item : *target.items)
            items.push_back(
                {{"itemId", item.itemId}, {"needCount", item.needCount}, {"nowCount", item.nowCount}});
    return {{"type", static_cast<int>(target.type)}, {"score", target.score}, {"items", std::move(items)}};
}

json JourneyPart() {
    json j;
    const JourneyRecord& record = GameGloble::journeyRecord();
    // Null when the record has no current theme. The theme and its level order are then null,
    // while the flag, the badges and the box count fall back to false, an empty list and 0.
    const ThemeData* theme = record.nowTheme();
    j["theme"] = theme ? json(theme->themeType) : json(nullptr);
    j["nowLevelOrder"] = theme ? json(theme->nowLevelOrder) : json(nullptr);
    j["allFinished"] = theme && theme->allFinished;
    j["ownedBadges"] = theme ? json(theme->ownedBadges) : json::array();
    j["openedBoxes"] = theme ? theme->openedBoxCount : 0;
    // The level of the current game, set or not; the saved one is written below on its own.
    const auto& row = GameGloble::nowJourney;
    j["level"] = row ? json{{"id", row->ID},
                            {"orderId", row->OrderId},
                            {"levelId", row->LevelId},
                            {"fromRecord", GameGloble::nowJourneyFromRecord.ThisRun()}}
                     : json(nullptr);
    j["target"] = GameGloble::gameTarget ? TargetPart(*GameGloble::gameTarget) : json(nullptr);
    // The saved attempt, apart from the target in play: the two are read from different places and
    // can differ or be there without each other.
    const auto& saved = record.recordData;
    j["record"] = saved ? json{{"themeType", saved->themeType},
                               {"levelId", saved->levelId},
                               {"score", saved->score},
                               {"target", TargetPart(saved->targetData)}}
                        : json(nullptr);
    j["randomType"] = record.randomType;
    j["oncePassNum"] = record.oncePassNum;
    j["failedNum"] = record.failedNum;
    return j;
}

}  // namespace

// The keys depend on the state of the app, so a reader has to test for "loading", "home", "game",
// "daily" and "journey" before using them.
nlohmann::json BuildStateDump(App& app) {
    engine::World& world = app.World();
    nlohmann::json dump;
    dump["scene"] = world.ActiveSceneName();
    dump["frame"] = world.FrameCount();
    dump["time"] = world.Time();
    dump["now"] = engine::WallClock::Now().ToString();
    if (const Loading* loading = world.SceneRoot().GetComponentInChildren<Loading>(true)) {
        // A loading screen without a progress bar is reported as full, 1.0.
        const engine::Image* bar = loading->imgProgress.Get();
        dump["loading"] = {{"progress", bar ? bar->fillAmount : 1.0f}};
    }
    if (const UIFrame::UISystem* ui = UIFrame::UISystem::Existing())
        if (const UIHome* home = ui->FindUI<UIHome>()) dump["home"] = HomePart(*home);
    // What follows reads the game's model and systems, which are reached through Game::Instance().
    if (!Game::Exists()) return dump;

    GameModel& model = *Game::Instance().Model;
    // Stays null when the system is not registered; the pool is then an empty list and no slot is
    // marked as fitting.
    GameLevelSystem* levels = Game::Instance().SystemGroup->HasSystem<GameLevelSystem>()
                                  ? Game::Instance().GetSystem<GameLevelSystem>()
                                  : nullptr;
    // Null outside a board game. Play time, board, slots and the held shape are then left out,
    // while mode, scores, panels and props are still written.
    BlockGameManager* game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    nlohmann::json g;
    g["mode"] = ModeName(GameGloble::gameMode);
    g["state"] = GameStateName(GameGloble::gameState);
    g["score"] = model.NowScore.Value();
    g["bestScore"] = model.HighestScore.Value();
    if (game) {
        g["playTime"] = game->currentGameDuration;
        if (const BlockBoardManager* board = game->boardManager.Get()) g["board"] = BoardPart(*board);
        if (const BlockShapeManager* shapes = game->shapeManager.Get())
            g["slots"] = SlotsPart(*shapes, levels);
        // Null says that a game is there but no shape is in hand, which is different from the key
        // being absent.
        g["held"] =
            game->currentShape ? nlohmann::json(game->currentShape->ShapeID) : nlohmann::json(nullptr);
    }
    g["pool"] = levels ? nlohmann::json(levels->shapeBlockProbabilityPool) : nlohmann::json::array();
    g["panels"] = PanelsPart(game);
    g["props"] = {{"rotate", model.RotateNum.Value()},
                  {"oneBlock", model.OneBlockNum.Value()},
                  {"active", ActiveProp()}};
    g["guideIndex"] =
        Storage::Instance().GetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 0);
    dump["game"] = std::move(g);
    dump["daily"] = DailyPart();
    dump["journey"] = JourneyPart();
    return dump;
}

}  // namespace Tavrin
