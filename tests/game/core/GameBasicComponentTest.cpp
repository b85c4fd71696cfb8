/*
 * Checks that adding a GameBasicCheck to a scene node builds the core node under the persistent
 * root, and that a second check finds the core already loaded and adds none.
 */
#include <gtest/gtest.h>

#include "engine/Template.h"
#include "game/core/GameBasicComponent.h"
#include "game/core/GameCoreFixture.h"

class GameBasicComponentTest : public game_test::GameCoreTest {};

TEST_F(GameBasicComponentTest, TheCoreIsMadeOnceWhicheverSceneComesFirst) {
    Tavrin::RegisterCoreComponents();
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    ASSERT_FALSE(Tavrin::Game::Instance().IsGameBasicComponentLoaded);
    world->SceneRoot().CreateChild("check")->AddComponent<Tavrin::GameBasicCheck>();
    EXPECT_TRUE(Tavrin::Game::Instance().IsGameBasicComponentLoaded);
    ASSERT_NE(world->PersistentRoot().FindChild("GameBasicComponent"), nullptr);
    world->SceneRoot().CreateChild("again")->AddComponent<Tavrin::GameBasicCheck>();
    // Both roots are searched, so a duplicate left in the scene counts as much as one among the
    // persistent nodes.
    size_t cores = 0;
    for (auto& child : world->PersistentRoot().Children()) cores += child->Name() == "GameBasicComponent";
    for (auto& child : world->SceneRoot().Children()) cores += child->Name() == "GameBasicComponent";
    EXPECT_EQ(cores, 1u);
}
