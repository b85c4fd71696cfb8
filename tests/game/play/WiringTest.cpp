/*
 * Checks that a wrongly assembled game stops with a std::logic_error and a log line naming the
 * part. Three levels are covered: the game object without modules, a controller or top bar added
 * to a bare node, and a scene whose template cannot be loaded. The exception is raised on creation
 * for the first and last, and on the first frame for the components.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/board/BlockGameManager.h"
#include "game/core/Game.h"
#include "game/play/GameScene.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/GameUIComponents.h"
#include "orvane/platform/ToolkitTest.h"
#include "support/FakeModules.h"

namespace {

using Tavrin::BlockGameManager;
using Tavrin::Game;
using Tavrin::GameTopUI;

/// A game assembled without a part it calls is a fault that shows at once, not when a player gets to
/// the call.
class WiringTest : public toolkit_test::ToolkitTest {};

TEST_F(WiringTest, TheGameWithoutItsModulesCannotBeMade) {
    Game::UseModules(nullptr);
    EXPECT_THROW(Game::Modules(), std::logic_error);
    EXPECT_THROW(Game::Instance(), std::logic_error);
    // The failed attempts must not leave a half-made game behind for later callers to find.
    EXPECT_FALSE(Game::Exists());
    EXPECT_TRUE(log->Has("[Game] the game was assembled without its modules"));
}

TEST_F(WiringTest, APlayControllerOrTopBarLeftUnwiredStopsOnItsFirstFrame) {
    // Installed so that a failure below comes from the component's own wiring and not from the
    // modules.
    fakes::Modules modules;
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*add)(engine::Node&);
        const char* line;
    };
    const Case cases[] = {
        {"controller", [](engine::Node& n) { n.AddComponent<BlockGameManager>(); },
         "[BlockGameManager] the play screen was assembled without its wiring"},
        {"top bar",
         [](engine::Node& n) {
             Tavrin::RegisterGameUIComponents();
             n.AddComponent<GameTopUI>();
         },
         "[GameTopUI] the top bar was assembled without its wiring"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* node = world->SceneRoot().CreateChild(c.what);
        c.add(*node);
        EXPECT_THROW(Step(), std::logic_error);
        EXPECT_TRUE(log->Has(c.line));
        // The node must be gone, and one frame must pass, before the next case; otherwise its
        // component could throw again there.
        node->Destroy();
        Step();
    }
}

TEST_F(WiringTest, APlaySceneTemplateThatCannotBeBuiltIsAnAssemblyFault) {
    fakes::Modules modules;
    fakes::PlayGuide guide;
    fakes::InGameScreens screens;
    fakes::Navigation navigation;
    engine::Resources::SetRoot(TempDir());  // no play screen template here
    EXPECT_THROW(Tavrin::BuildGameScene(world->SceneRoot(), {guide, screens, navigation}), std::logic_error);
    EXPECT_TRUE(log->Has("[GameScene] the play screen could not be built: no play controller"));
}

}  // namespace
