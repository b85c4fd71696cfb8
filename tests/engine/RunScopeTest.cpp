/*
 * Checks RunLocal variables, whose values belong to the current RunScope. Opening a scope gives
 * each variable its initial value again, and closing it brings back the values of the scope
 * before, so scopes nest like the blocks that hold them. Without an open scope the values live in
 * one that lasts as long as the process. The tests write in one scope and read in another to show
 * that nothing leaks across.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/RunScope.h"

namespace run_scope_test {

using engine::RunLocal;
using engine::RunScope;

enum class Mode { Classic, Daily };

struct Level {
    int id = 0;
};

/// The kinds of process-wide variable the game keeps, as the game declares them.
struct Globals {
    static inline RunLocal<Mode> mode{Mode::Classic};
    static inline RunLocal<std::string> origin{std::string("home")};
    static inline RunLocal<std::shared_ptr<Level>> level;
    static inline RunLocal<std::vector<int>> counts;
    // Given a function instead of a value, because copying a shared_ptr would hand the same Level
    // to every scope. The function makes a new one for each.
    static inline RunLocal<std::shared_ptr<Level>> made{engine::madeEachRun,
                                                        [] { return std::make_shared<Level>(Level{7}); }};
};

TEST(RunScopeTest, EachScopeStartsFromTheInitialValuesAndTheOneBeforeComesBackWhenItEnds) {
    RunScope outer;
    Globals::mode = Mode::Daily;
    Globals::origin = "restart";
    Globals::level = std::make_shared<Level>(Level{3});
    Globals::counts->push_back(1);
    {
        RunScope inner;
        EXPECT_EQ(Globals::mode, Mode::Classic);
        EXPECT_EQ(Globals::origin.ThisRun(), "home");
        EXPECT_EQ(Globals::level, nullptr);
        EXPECT_TRUE(Globals::counts->empty());
        Globals::mode = Mode::Daily;
    }
    EXPECT_EQ(Globals::mode, Mode::Daily);
    EXPECT_EQ(Globals::origin.ThisRun(), "restart");
    ASSERT_TRUE(Globals::level);
    EXPECT_EQ(Globals::level->id, 3) << "-> reaches what a pointer points at";
    EXPECT_EQ(Globals::counts->size(), 1u) << "-> reaches a value's own members";
}

TEST(RunScopeTest, AMadeValueIsAFreshObjectInEachScope) {
    // Weak, so that watching the object doesn't keep it alive past its scope.
    std::weak_ptr<Level> earlier;
    {
        RunScope run;
        earlier = Globals::made.ThisRun();
        EXPECT_EQ(Globals::made->id, 7);
        // Changed so that the 7 read in the next scope can only come from a new object.
        Globals::made->id = 8;
    }
    EXPECT_TRUE(earlier.expired()) << "gone with its scope";
    RunScope run;
    EXPECT_EQ(Globals::made->id, 7);
}

/// Records its own end, and what it read of another run-local value as it went.
struct Witness {
    static inline std::vector<std::string> ends;
    explicit Witness(std::string who) : name(std::move(who)) {}
    // Reads another run-local while being destroyed, so the text shows which scope was current
    // then.
    ~Witness() { ends.push_back(name + (Globals::mode == Mode::Daily ? " (daily)" : " (classic)")); }
    std::string name;
};
RunLocal<std::unique_ptr<Witness>> first;
RunLocal<std::unique_ptr<Witness>> second;

TEST(RunScopeTest, ValuesGoTheLastMadeFirstWhileTheirScopeIsStillCurrent) {
    Witness::ends.clear();
    {
        RunScope run;
        Globals::mode = Mode::Daily;
        // Made in the opposite order to their declarations, so the result can't come from
        // declaration order. mode was set before both and therefore outlives them, which is why
        // each still reads Daily.
        second = std::make_unique<Witness>("second");
        first = std::make_unique<Witness>("first");
    }
    ASSERT_EQ(Witness::ends.size(), 2u);
    EXPECT_EQ(Witness::ends[0], "first (daily)");
    EXPECT_EQ(Witness::ends[1], "second (daily)");
}

TEST(RunScopeTest, WithoutAScopeValuesLiveInTheProcessScopeAndSurviveAScopeThatComesAndGoes) {
    static RunLocal<int> counter{0};
    counter = 5;
    {
        RunScope run;
        // The new scope shows the initial 0 and not the 5 set outside, and its 9 is dropped when
        // it ends.
        EXPECT_EQ(counter, 0);
        counter = 9;
    }
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(&RunScope::Current(), &RunScope::Current());
}

}  // namespace run_scope_test
