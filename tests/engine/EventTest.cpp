/*
 * Checks the contract between an event and its connections: listeners run in the order they
 * connected and stop once their connection is dropped, even when that happens in the middle of a
 * raise. Several tests let the listeners append to a local list, which gives the order of calls to
 * compare.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"

TEST(EventTest, ListenersRunInConnectionOrderUntilDropped) {
    engine::Event<int> e;
    std::vector<std::string> got;
    auto a = e.Connect([&](int v) { got.push_back("a" + std::to_string(v)); });
    {
        // b leaves scope after the first raise, so the second reaches a alone.
        auto b = e.Connect([&](int v) { got.push_back("b" + std::to_string(v)); });
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
    engine::Event<> e;
    std::vector<std::string> got;
    engine::Connection self, other, late;
    self = e.Connect([&] {
        got.push_back("self");
        self.Disconnect();   // removes itself mid-raise
        other.Disconnect();  // and a listener that has not run yet
        // Connected during the raise, so it waits for the next one, where it runs after last.
        late = e.Connect([&] { got.push_back("late"); });
    });
    other = e.Connect([&] { got.push_back("other"); });
    auto last = e.Connect([&] { got.push_back("last"); });
    e.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"self", "last"}));
    got.clear();
    e.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"last", "late"}));
}

TEST(EventTest, ConnectionOutlivingItsEventDisconnectsNothing) {
    engine::Connection c;
    {
        engine::Event<> e;
        // The event ends at the brace while c lives on.
        c = e.Connect([] {});
    }
    EXPECT_NO_FATAL_FAILURE(c.Disconnect());
}

TEST(EventTest, ConnectionSetDropsAllTogether) {
    engine::Event<> e;
    int n = 0;
    engine::ConnectionSet set;
    set += e.Connect([&] { ++n; });
    set += e.Connect([&] { ++n; });
    e.Raise();
    set.Clear();
    e.Raise();
    EXPECT_EQ(n, 2);
}

TEST(EventTest, AListenerMayDestroyTheEventsOwner) {
    struct Owner {
        engine::Event<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> got;
    auto first = owner->changed.Connect([&](int v) {
        got.push_back("first" + std::to_string(v));
        // Destroys the event while its Raise is still running: Raise must then stop without
        // touching the event or calling second.
        owner.reset();
    });
    auto second = owner->changed.Connect([&](int v) { got.push_back("second" + std::to_string(v)); });
    owner->changed.Raise(1);
    EXPECT_EQ(got, std::vector<std::string>{"first1"});
    EXPECT_NO_FATAL_FAILURE(second.Disconnect());
}
