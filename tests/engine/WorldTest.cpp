#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"

namespace {

// Worlds made and destroyed in every order: whatever dies, Current() is a live world (the one last
// ticked while it lives, else the newest) or nothing, never a world that has gone.
TEST(WorldCurrentTest, CurrentIsAlwaysALiveWorldWhateverOrderWorldsDieIn) {
    struct Case {
        const char* label;
        std::vector<int> destroyOrder;  // indexes into the three worlds made first to last
        int tickedBeforeDestroy;        // -1: none
    };
    const std::vector<Case> cases = {
        {"newest first", {2, 1, 0}, -1},
        {"oldest first", {0, 1, 2}, -1},
        {"middle first", {1, 2, 0}, -1},
        {"the ticked one dies first", {0, 2, 1}, 0},
        {"replaced like a test fixture", {0, 2, 1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::unique_ptr<engine::World>> worlds;
        for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<engine::World>());
        if (c.tickedBeforeDestroy >= 0) worlds[static_cast<size_t>(c.tickedBeforeDestroy)]->Tick(0.016);
        for (int index : c.destroyOrder) {
            worlds[static_cast<size_t>(index)].reset();
            engine::World* current = engine::World::Current();
            if (current == nullptr) continue;
            bool alive = false;
            for (const auto& w : worlds) alive = alive || w.get() == current;
            EXPECT_TRUE(alive) << "after destroying world " << index;
        }
        EXPECT_EQ(engine::World::Current(), nullptr);
    }
}

TEST(WorldCurrentTest, TheNewestLiveWorldTakesOverFromADestroyedCurrentOne) {
    auto older = std::make_unique<engine::World>();
    auto newer = std::make_unique<engine::World>();
    older->Tick(0.016);
    EXPECT_EQ(engine::World::Current(), older.get());
    older.reset();
    EXPECT_EQ(engine::World::Current(), newer.get());
}

}  // namespace
