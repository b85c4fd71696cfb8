// Each app made in one process starts from fresh process-wide state, as a new launch does: what one run
// left in the singletons, the services and the events is gone in the next, with nobody resetting it.
#include <gtest/gtest.h>

#include "app/App.h"
#include "game/core/GameGloble.h"
#include "orvane/ads/AdManager.h"

namespace fresh_run_test {

Tavrin::AppOptions Headless() {
    Tavrin::AppOptions o;
    o.headless = true;
    o.inMemoryStore = true;
    o.seed = 1;
    o.assetsDir = TAVRIN_BUILD_ASSETS;
    return o;
}

TEST(FreshRunTest, WhatOneAppLeftInProcessWideStateIsGoneInTheNext) {
    using Orvane::Toolkits::AdManager;
    using Tavrin::GameGloble;
    int heard = 0;
    {
        Tavrin::App first(Headless());
        ASSERT_TRUE(first.Start());
        first.Advance(0.5);
        GameGloble::gameMode = Tavrin::GameMode::DailyChallenge;
        AdManager::focusAdIgoneNum = 9;
        GameGloble::onGameStateChange.Connect([&heard](Tavrin::GameState) { ++heard; }).Release();
        EXPECT_EQ(GameGloble::onGameStateChange.ListenerCount(), 1u);
    }
    Tavrin::App second(Headless());
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::Normal);
    EXPECT_EQ(GameGloble::gameState, Tavrin::GameState::Ready);
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    EXPECT_FALSE(AdManager::initialized);
    EXPECT_EQ(GameGloble::onGameStateChange.ListenerCount(), 0u)
        << "a listener kept for good went with its run";
    ASSERT_TRUE(second.Start());
    second.Advance(0.5);
    EXPECT_EQ(heard, 0) << "the second app's start changes the state; the first run's listener is gone";
}

}  // namespace fresh_run_test
