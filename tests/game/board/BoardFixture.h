/*
 * Builds the play screen that the board tests share and gives them short ways to fill cells, hold
 * a shape and pass time. SetUp puts together the scene on the world's root and wires the
 * controller to fakes, whose slot callbacks write down the world time at which they are called. A
 * test usually paints the board, holds a shape over a cell, calls the controller and then runs the
 * clock to the moment it wants to examine. The pointers kept here lead into the scene, so they are
 * valid from the end of SetUp until TearDown resets the world.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configs/BlocksConfig.h"
#include "configs/GameConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockEffectManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardFeedback.h"
#include "game/board/BubbleManager.h"
#include "game/board/FlyItems.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "orvane/platform/ToolkitTest.h"
#include "support/FakeModules.h"

namespace board_test {

using Tavrin::Block;
using Tavrin::BlockBoardManager;
using Tavrin::BlockGameManager;
using Tavrin::BoardFeedback;
using Tavrin::BoardSize;
using Tavrin::ShapeInfo;

/// A play screen as the scene assembles it (board with its cell templates from the shipped assets,
/// bubble layer, effect layer, score popup, flying layer, controller), on virtual time, with the
/// shipped configs and a fresh game object per test.
class BoardTest : public toolkit_test::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
        // The catalogue and the component registration come before any node is built, so they are
        // in place for the components added below.
        Tavrin::ShapesConfig::InstallAsShapeCatalogue();
        Tavrin::RegisterBoardComponents();

        engine::Node& scene = world->SceneRoot();
        screen = scene.CreateChild("GameScreen");
        main = screen->AddComponent<engine::Animator>();
        engine::Node* leaf = screen->CreateChild("Leaf");
        leafAnim = leaf->AddComponent<engine::Animator>();

        engine::Node* boardNode = screen->CreateChild("Board");
        // Here and below, the named children are created before the component of their parent is
        // added, so they exist whenever that component comes to look for them.
        boardNode->CreateChild("boardContent");
        board = boardNode->AddComponent<BlockBoardManager>();

        engine::Node* bubbles = screen->CreateChild("Bubbles");
        bubbles->CreateChild("imgBubbleTemplate")->AddComponent<engine::Image>();
        bubbleLayer = bubbles->AddComponent<Tavrin::BubbleManager>();

        engine::Node* effects = screen->CreateChild("Effects");
        effectLayer = effects->AddComponent<Tavrin::BlockEffectManager>();

        engine::Node* score = screen->CreateChild("Score");
        engine::Node* popup = score->CreateChild("objScore");
        popupAnim = popup->AddComponent<engine::Animator>();
        // The three praise words are children of the popup, next to its score text, and a test can
        // check which of them is active.
        for (const char* word : {"goodObj", "coolObj", "excellentObj"}) popup->CreateChild(word);
        popup->CreateChild("textScore")->AddComponent<engine::Text>();
        scorePopup = score->AddComponent<Tavrin::BlockScoreManager>();

        engine::Node* fly = screen->CreateChild("FlyItems");
        fly->CreateChild("objItem")->AddComponent<engine::Image>();
        flyLayer = fly->AddComponent<Tavrin::FlyItems>();

        slot = screen->CreateChild("Slot");
        game = screen->AddComponent<BlockGameManager>();
        game->gameMainAnimator = main;
        game->leafAnim = leafAnim;
        // The two callbacks store times instead of plain counts, so a test can check when a call
        // came as well as how often. They are set before `slots` is handed to Wire.
        slots.deadBoardCheck = [this] { deadBoardChecks.push_back(world->Time()); };
        slots.fill = [this] { fills.push_back(world->Time()); };
        game->Wire({.guide = playGuide, .screens = screens, .slots = slots});
    }

    void TearDown() override {
        // The order matters: the scene goes first, while the Game its components may use still
        // exists, then the Game, then the base. The Exists check avoids asking for an instance
        // when there is none.
        world.reset();
        if (Tavrin::Game::Exists()) Tavrin::Game::Instance().Dispose();
        ToolkitTest::TearDown();
    }

    static Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    static int Score() { return Model().NowScore.Value(); }
    static BoardFeedback& Feedback() { return BoardFeedback::Get(); }

    Block* Cell(int row, int column) const { return board->GetBlock(row, column); }

    /// Fills the board from text rows: '#' a colour block 1, a digit 1 … 9 that colour, anything else empty.
    void Paint(const std::vector<std::string>& rows) {
        // Rows and columns that are not given are left alone, and so is a cell whose character is
        // neither '#' nor 1 to 9: Paint adds blocks and does not erase. {"", ".#"} fills (1, 1)
        // and nothing else. Characters that place a block must lie on the board, since the cell is
        // used without a check.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[size_t(r)].size()); ++c) {
                const char ch = rows[size_t(r)][size_t(c)];
                if (ch == '#') Cell(r, c)->SetBlockId(1);
                // '0' is left out because 0 is not a block identifier.
                if (ch >= '1' && ch <= '9') Cell(r, c)->SetBlockId(ch - '0');
            }
    }

    /// A copy of catalogue shape `id` held as the controller's current shape, at the drag scale, with its
    /// anchor cell over `anchorAt` (canvas position).
    ShapeInfo* Hold(int id, engine::Vec2 anchorAt) {
        const auto* data = Tavrin::ShapesConfig::Instance().GetData(id);
        EXPECT_NE(data, nullptr) << id;
        ShapeInfo* shape = data->Instantiate(*slot);
        // Scale first, then refresh, then move: the shift is worked out from where the anchor cell
        // stands, and scaling the root afterwards would carry that cell off the target.
        shape->GetNode()->SetLocalScale(Tavrin::ShapesConfig::DragScale(board->blockSize));
        shape->RefreshBlocksPosWhenSelected();
        MoveAnchorTo(*shape, anchorAt);
        // Holding a second shape replaces the reference but does not destroy the first one, which
        // may still be landing.
        game->currentShape = shape;
        return shape;
    }
    static void MoveAnchorTo(ShapeInfo& shape, engine::Vec2 at) {
        engine::Node* root = shape.GetNode();
        // The root moves by the distance the anchor cell is short of the target, because root and
        // anchor need not share a position. With the anchor at (100, 50) and a target of (70, 50)
        // the root moves by (−30, 0).
        root->SetWorldPosition(root->WorldPosition() + (at - shape.firstBlockPos()));
    }
    engine::Vec2 PosOf(int row, int column) const { return Cell(row, column)->GetNode()->WorldPosition(); }

    /// Ticks 1 ms frames until `moment` (world time), landing on it.
    void RunTo(double moment) {
        while (world->Time() + 1e-9 < moment) Step(std::min(0.001, moment - world->Time()));
    }

    engine::Node* screen = nullptr;
    engine::Node* slot = nullptr;
    engine::Animator* main = nullptr;
    engine::Animator* leafAnim = nullptr;
    engine::Animator* popupAnim = nullptr;
    BlockBoardManager* board = nullptr;
    Tavrin::BubbleManager* bubbleLayer = nullptr;
    Tavrin::BlockEffectManager* effectLayer = nullptr;
    Tavrin::BlockScoreManager* scorePopup = nullptr;
    Tavrin::FlyItems* flyLayer = nullptr;
    BlockGameManager* game = nullptr;
    fakes::Modules modules;
    fakes::PlayGuide playGuide;
    fakes::InGameScreens screens;
    fakes::Slots slots;
    // World times of the calls to the dead-board check, in order of arrival.
    std::vector<double> deadBoardChecks;
    // World times of the slot refills. The drop tests take the first one as the moment of the line
    // check, so it has to be cleared before another drop is timed.
    std::vector<double> fills;
};

}  // namespace board_test
