#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "support/FakeModules.h"
#include "support/ReturningPlayer.h"

#include "app/App.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "configs/BlocksConfig.h"
#include "configs/GameConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/InputSystem.h"
#include "engine/Template.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PlayWiring.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"
#include "orvane/analytics/FakeAnalyticsBackend.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace scenario {

using Tavrin::Block;
using Tavrin::BlockGameManager;
using Tavrin::BlockShapeManager;
using Tavrin::GameGloble;
using Tavrin::GameState;
using Tavrin::ShapeContainer;
using Tavrin::ShapeInfo;

/// A board where dropping the three-bar of slot 0 into row 0 completes no line and leaves four cells free,
/// no two of them side by side: the four-bars in the other slots then fit nowhere.
inline const std::vector<std::string> kAlmostFull = {"...6666.", "66666666", ".6666666", "66666666",
                                                     "6.666666", "66666666", "66.66666", "66666666"};

/// One cell of the board as the record keeps it.
struct CellState {
    int row, column, id;
    bool operator==(const CellState&) const = default;
};

/// The headless app as the driver runs it (fixed frames, virtual time, manual wall clock, simulated
/// services), opened in classic play, with an analytics recorder and the script runner. A test may close
/// it and open a new one on the same data folder: with `onDisk` the store is the SQLite file there.
class ClassicScenario : public ::testing::Test {
  protected:
    static constexpr const char* kNow = "2026-12-24 08:00:00";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("tavrin_scenario_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// A headless app on this test's clock and data folder, its store in memory unless `onDisk`.
    Tavrin::AppOptions HeadlessOptions(uint64_t seed, bool onDisk) const {
        Tavrin::AppOptions o;
        o.headless = true;
        o.inMemoryStore = !onDisk;
        o.seed = seed;
        o.now = kNow;
        o.assetsDir = TAVRIN_BUILD_ASSETS;
        o.dataDir = dir_.string();
        return o;
    }
    /// Starts an app and runs it until the classic game has dealt its first shapes.
    void Open(uint64_t seed, bool onDisk = false) {
        Close();
        Tavrin::AppOptions o = HeadlessOptions(seed, onDisk);
        // Straight from the loading screen into classic play: these tests are about play, not the way in.
        o.skipHome = true;
        o.remoteConfig = remoteConfig;
        app = std::make_unique<Tavrin::App>(o);
        ASSERT_TRUE(app->Start());
        testing_support::FinishFirstPlayGuide();
        analytics = std::make_shared<toolkit_test::FakeAnalyticsBackend>();
        Orvane::Toolkits::FirebaseAnalytics::SetBackend(analytics);
        runner = std::make_unique<Tavrin::ScriptRunner>(*app);
        runner->dumpOutput = [this](const std::string& text) { dumps.push_back(text); };
        startTime_ = -1.0;
        for (int i = 0; i < 600 && !Started(); ++i) Step();
        ASSERT_TRUE(Started()) << "the play screen never started";
        startedAt = startTime_;
        const Tavrin::PlayScreenWiring wired = Game()->Wiring();
        screens.real = &wired.screens;
        Game()->Wire({.guide = wired.guide, .screens = screens, .slots = wired.slots});
    }
    void Close() {
        runner.reset();
        app.reset();
    }

    /// A remote-configuration file the next Open serves (as --remote-config does).
    std::optional<std::string> remoteConfig;

    /// The play screen's in-game screens; a test replaces the calls it watches.
    fakes::ScreensInFront screens;

    // --- time ---
    double Now() const { return app->World().Time(); }
    void Step() { app->Step(app->Options().frameTime); }
    void Advance(double seconds) { app->Advance(seconds); }
    /// Frames of the fixed length until world time `moment`, the last one shorter to land on it.
    void RunTo(double moment) {
        while (Now() + 1e-9 < moment) app->Step(std::min(app->Options().frameTime, moment - Now()));
    }

    // --- the script runner ---
    /// Runs a script; answers its error ("" when it ran through).
    std::string Run(const std::string& script) {
        auto parsed = Tavrin::ParseScript(script);
        if (!parsed.error.empty()) return parsed.error;
        return runner->Run(parsed.commands).error;
    }
    static std::string ReadScript(const std::string& name) {
        std::ifstream in(std::string(TAVRIN_SOURCE_ASSETS) + "/../tests/scenario/scripts/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::json Dump() { return runner->Dump(); }

    // --- the play screen ---
    BlockGameManager* Game() const {
        return BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    }
    BlockShapeManager* Shapes() const { return Game()->shapeManager.Get(); }
    Tavrin::BlockBoardManager* Board() const { return Game()->boardManager.Get(); }
    Block* Cell(int row, int column) const { return Board()->GetBlock(row, column); }
    ShapeContainer* Slot(int i) const { return Shapes()->GetContainer(i); }
    ShapeInfo* SlotShape(int i) const { return Slot(i)->shapeInfo.Get(); }
    int SlotShapeId(int i) const { return SlotShape(i) ? SlotShape(i)->ShapeID : -1; }
    static Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    static Tavrin::GameLevelSystem& Levels() {
        return *Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>();
    }
    static int Score() { return Model().NowScore.Value(); }
    /// Fills the board from text rows: a digit 1 … 9 that colour, anything else leaves the cell.
    void Paint(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[size_t(r)].size()); ++c) {
                const char ch = rows[size_t(r)][size_t(c)];
                if (ch >= '1' && ch <= '9') Cell(r, c)->SetBlockId(ch - '0');
            }
    }
    void PutShapes(const std::vector<int>& ids) {
        Shapes()->ClearContainers();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] >= 0)
                Slot(int(i))->CreateShapeAtOnce(Tavrin::ShapesConfig::Instance().GetData(ids[i]));
    }
    int FilledCount() const {
        int n = 0;
        for (Block* b : Board()->allBlocks) n += b->isFilled ? 1 : 0;
        return n;
    }
    engine::Vec2 SlotCentre(int i) const { return Slot(i)->GetNode()->WorldRect().Center(); }

    // --- the pointer (canvas units) ---
    void Down(engine::Vec2 at) {
        app->World().Input().QueuePointerDown(0, ToScreen(at));
        pointer_ = at;
        Step();
    }
    void Move(engine::Vec2 at) {
        app->World().Input().QueuePointerMove(0, ToScreen(at));
        pointer_ = at;
        Step();
    }
    void Up() {
        app->World().Input().QueuePointerUp(0, ToScreen(pointer_));
        Step();
    }
    /// Presses slot `i` until its shape is picked up; `finger` is where the finger must go for the
    /// shape's anchor cell to come to rest at canvas point `anchorAt`.
    void PickUp(int i, engine::Vec2 anchorAt, engine::Vec2& press, engine::Vec2& finger) {
        press = SlotCentre(i);
        Down(press);
        ShapeInfo* shape = SlotShape(i);
        ASSERT_EQ(Game()->currentShape.Get(), shape) << "slot " << i << " was not picked up";
        Advance(Game()->selectedTime + 2.0 / 60);
        const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
        const engine::Vec2 shapeAt =
            anchorAt - anchorOffset - engine::Vec2{0.0f, Game()->DragYOffsetCanvas()};
        finger = press + (shapeAt - press) / BlockGameManager::kDragFactor;
    }
    /// Picks slot `i`'s shape up and brings it to rest with its anchor cell at canvas point `anchorAt`,
    /// still held.
    void HoldAt(int i, engine::Vec2 anchorAt) {
        engine::Vec2 press, finger;
        PickUp(i, anchorAt, press, finger);
        if (::testing::Test::HasFatalFailure()) return;
        for (int k = 1; k <= 10; ++k) Move(engine::Vec2::Lerp(press, finger, float(k) / 10.0f));
        for (int k = 0; k < 10; ++k) Step();
        Move(finger + engine::Vec2{0.5f, 0.0f});
        Move(finger);
    }
    /// As HoldAt, in as few frames as the pick-up allows; the preview is the one taken at that move.
    void QuickHoldAt(int i, engine::Vec2 anchorAt) {
        engine::Vec2 press, finger;
        PickUp(i, anchorAt, press, finger);
        if (::testing::Test::HasFatalFailure()) return;
        Move(finger);
        for (int k = 0; k < 3; ++k) Step();
    }
    /// A tiny move there and back: the preview is taken again where the held shape is now.
    void Nudge() {
        const engine::Vec2 at = pointer_;
        Move(at + engine::Vec2{0.5f, 0.0f});
        Move(at);
    }
    engine::Vec2 CellCentre(int row, int column) const {
        return Cell(row, column)->GetNode()->WorldPosition();
    }
    engine::Vec2 ToScreen(engine::Vec2 canvas) {
        return app->World().Input().GetScreen().CanvasToScreen(canvas);
    }

    std::vector<std::string> Events() const { return analytics->EventNames(); }
    size_t EventCount(const std::string& name) const {
        const auto names = Events();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    static void SetRemote(const nlohmann::json& values) {
        Orvane::Toolkits::CloudConfig::LoadProperties(Orvane::Toolkits::CloudConfig::Properties(), values);
    }

    std::unique_ptr<Tavrin::App> app;
    std::unique_ptr<Tavrin::ScriptRunner> runner;
    std::shared_ptr<toolkit_test::FakeAnalyticsBackend> analytics;
    std::vector<std::string> dumps;
    /// World time of the play screen's first frame, where the classic start ran.
    double startedAt = 0.0;
    /// The test's data folder (the store file is preferences.db there when the app runs on disk).
    const std::filesystem::path& DataDir() const { return dir_; }

  private:
    bool Started() {
        BlockGameManager* game = Game();
        if (!game || GameGloble::gameState != GameState::Playing) return false;
        if (startTime_ < 0.0) startTime_ = Now();
        return true;
    }
    std::filesystem::path dir_;
    double startTime_ = -1.0;
    engine::Vec2 pointer_;
};

}  // namespace scenario
