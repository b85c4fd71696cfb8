/*
 * Checks how a SystemGroup keeps its systems: one for each exact type, initialised on registration
 * and destroyed on removal. Recording systems write their calls to a shared journal, so the tests
 * can compare the order of calls as well as their number. Failed requests show in the log.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/SystemGroup.h"
#include "support/TestWorld.h"

namespace {

using Tavrin::FrameSystem;
using Tavrin::SystemGroup;

struct Journal {
    std::vector<std::string> calls;
};

// Holds the journal by reference, so the tests declare the journal before the group and it is
// still there when the group goes.
class RecordingSystem : public FrameSystem {
  public:
    RecordingSystem(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Init() override { journal_.calls.push_back(name_ + ".Init"); }
    void Destroy() override { journal_.calls.push_back(name_ + ".Destroy"); }
    const std::string& Name() const { return name_; }

  private:
    Journal& journal_;
    std::string name_;
};

// Differs from its base in type alone, which is enough to get an entry of its own.
class OtherSystem : public RecordingSystem {
    using RecordingSystem::RecordingSystem;
};

class SystemGroupTest : public testing_support::WorldTest {};

TEST_F(SystemGroupTest, ASecondSystemOfARegisteredTypeIsRefusedAndNeverInitialised) {
    Journal journal;
    SystemGroup group;
    group.RegisterSystem(std::make_unique<RecordingSystem>(journal, "first"));
    group.RegisterSystem(std::make_unique<RecordingSystem>(journal, "second"));

    EXPECT_TRUE(log->Has("System already registered: RecordingSystem"));
    // The refused system leaves no Init entry, and the first one stays registered.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"first.Init"}));
    ASSERT_NE(group.GetSystem<RecordingSystem>(), nullptr);
    EXPECT_EQ(group.GetSystem<RecordingSystem>()->Name(), "first");
}

TEST_F(SystemGroupTest, SystemsAreKeptByTheirExactTypeAndDestroyedWhenUnregistered) {
    Journal journal;
    SystemGroup group;
    group.RegisterSystem(std::make_unique<RecordingSystem>(journal, "base"));
    group.RegisterSystem(std::make_unique<OtherSystem>(journal, "other"));
    EXPECT_EQ(group.typeToSystem.size(), 2u);

    group.UnregisterSystem<RecordingSystem>();
    // Removing a type that is no longer there does nothing: the journal below holds a single
    // base.Destroy. The derived system stays, although it is also a RecordingSystem.
    group.UnregisterSystem<RecordingSystem>();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"base.Init", "other.Init", "base.Destroy"}));
    EXPECT_FALSE(group.HasSystem<RecordingSystem>());
    EXPECT_TRUE(group.HasSystem<OtherSystem>());
}

// A caller gets null and a log line instead of a crash, so the result has to be checked where the
// system may be absent.
TEST_F(SystemGroupTest, AskingForAnUnregisteredTypeIsLoggedAndAnswersNull) {
    SystemGroup group;
    EXPECT_EQ(group.GetSystem<RecordingSystem>(), nullptr);
    EXPECT_TRUE(log->Has("System not registered: RecordingSystem"));
}

}  // namespace
