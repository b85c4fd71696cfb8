/*
 * Builds a complete play screen for a test and gives it short helpers for reaching cells, slots,
 * score and logged events. SetUp disposes of an earlier game object, installs the shape catalogue,
 * makes the game and then the scene, and takes the board and shape managers from the controller
 * that the scene returns. Tests then prepare a position with EmptyBoardInPlay, Paint and
 * PutShapes, and drive it through pointer calls that run a frame, or through RunTo. Time moves
 * only when a test runs frames, so delays can be checked exactly.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configs/BlocksConfig.h"
#include "configs/GameConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Resources.h"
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
#include "game/play/GameScene.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"
#include "orvane/platform/ToolkitTest.h"
#include "support/FakeModules.h"

namespace play_test {

using Tavrin::Block;
using Tavrin::BlockBoardManager;
using Tavrin::BlockGameManager;
using Tavrin::BlockShapeManager;
using Tavrin::BoardFeedback;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::GameState;
using Tavrin::PropSwitches;
using Tavrin::ShapeContainer;
using Tavrin::ShapeInfo;

/// The play screen built from its template with the shipped assets, on virtual time, a fresh game
/// object per test. It does not start a game by itself: tests start what they need.
class PlayTest : public toolkit_test::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The game object is a singleton that can outlive a test, so a leftover one goes first;
        // otherwise Instance() below would hand back the old score and records.
        DisposeGame();
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
        Tavrin::ShapesConfig::InstallAsShapeCatalogue();
        Orvane::Toolkits::FirebaseAnalytics::Initialize();
        Tavrin::Game::Instance();
        game = Tavrin::BuildGameScene(world->SceneRoot(),
                                      {.guide = playGuide, .screens = screens, .navigation = navigation});
        ASSERT_NE(game, nullptr);
        // Has to be cleared before the first frame runs at the end of SetUp, so that the screen
        // comes up without a game.
        game->startOnPlayScreenStart = false;
        board = game->boardManager.Get();
        shapes = game->shapeManager.Get();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(shapes, nullptr);
        ASSERT_EQ(shapes->ContainerCount(), 3u);
        Frames(1);
    }

    void TearDown() override {
        // The world goes first, so the scene's nodes are torn down while the game object they use
        // still exists.
        world.reset();
        DisposeGame();
        ToolkitTest::TearDown();
    }

    static void DisposeGame() {
        // Asking Exists() first matters because Instance() would make a game just to dispose of
        // it, and throws when no modules are installed.
        if (Tavrin::Game::Exists()) Tavrin::Game::Instance().Dispose();
    }

    static Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    static Tavrin::GameLevelSystem& Levels() {
        return *Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>();
    }
    static int Score() { return Model().NowScore.Value(); }

    std::vector<std::string> Events() const { return analytics->EventNames(); }
    bool HasEvent(const std::string& name) const {
        const auto names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static void SetRemote(const nlohmann::json& values) {
        Orvane::Toolkits::CloudConfig::LoadProperties(Orvane::Toolkits::CloudConfig::Properties(), values);
    }

    // As members, these fakes are constructed before SetUp and destroyed after TearDown, so they
    // outlive the scene that is wired to them.
    fakes::Modules modules;
    fakes::PlayGuide playGuide;
    fakes::InGameScreens screens;
    fakes::Navigation navigation;

    Block* Cell(int row, int column) const { return board->GetBlock(row, column); }
    ShapeContainer* Slot(int i) const { return shapes->GetContainer(i); }
    ShapeInfo* SlotShape(int i) const { return Slot(i)->shapeInfo.Get(); }
    // An empty slot answers -1, the same value that PutShapes takes for one.
    int SlotShapeId(int i) const { return SlotShape(i) ? SlotShape(i)->ShapeID : -1; }
    static const Tavrin::ShapeBlockData* Shape(int id) {
        return Tavrin::ShapesConfig::Instance().GetData(id);
    }

    /// An empty 8 × 8 board in play, without the reveal and without slot shapes.
    void EmptyBoardInPlay() {
        board->CreateBoard(false, Tavrin::BoardSize::X8);
        GameGloble::EnterGameState(GameState::Playing);
    }
    /// Puts catalogue shapes into the slots at once (-1 leaves a slot empty).
    void PutShapes(const std::vector<int>& ids) {
        // Clearing comes first, so a list shorter than three leaves the remaining slots empty.
        shapes->ClearContainers();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] >= 0) Slot(int(i))->CreateShapeAtOnce(Shape(ids[i]));
    }
    /// Fills the board from text rows: a digit 1 … 9 that colour, anything else empty.
    void Paint(const std::vector<std::string>& rows) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[size_t(r)].size()); ++c) {
                const char ch = rows[size_t(r)][size_t(c)];
                // Other characters leave the cell as it was, so on a board already in use
                // Paint({"6"}) adds the single cell at row 0, column 0.
                if (ch >= '1' && ch <= '9') Cell(r, c)->SetBlockId(ch - '0');
            }
    }

    // --- the pointer, in canvas units ---
    engine::Vec2 ToScreen(engine::Vec2 canvas) { return world->Input().GetScreen().CanvasToScreen(canvas); }
    void Down(engine::Vec2 canvas) {
        // The event is only queued here; the frame that follows delivers it, so its effects can be
        // checked on return. Each pointer call therefore also moves time on by one frame.
        world->Input().QueuePointerDown(0, ToScreen(canvas));
        Step();
    }
    void Move(engine::Vec2 canvas) {
        world->Input().QueuePointerMove(0, ToScreen(canvas));
        Step();
    }
    void Up(engine::Vec2 canvas) {
        world->Input().QueuePointerUp(0, ToScreen(canvas));
        Step();
    }
    engine::Vec2 SlotCentre(int i) const { return Slot(i)->GetNode()->WorldRect().Center(); }

    /// Runs frames of at most `frame` seconds until world time `moment`, landing on it.
    void RunTo(double moment, double frame = 1.0 / 60.0) {
        while (world->Time() + 1e-9 < moment) Step(std::min(frame, moment - world->Time()));
    }

    // Set in SetUp and owned by the scene, so they dangle once TearDown has reset the world.
    BlockGameManager* game = nullptr;
    BlockBoardManager* board = nullptr;
    BlockShapeManager* shapes = nullptr;
};

}  // namespace play_test
