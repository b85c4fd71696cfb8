/*
 * Checks the two prop buttons, rotate and one-block, from the click through the drop that uses a
 * prop up. A click switches a mode on or off or, with none left, asks for a rewarded video;
 * OnShapeDrop then takes one prop from the model and ends the mode. Build places the buttons and
 * the manager with the given counts, and the tests read the model, the switches, the recorded
 * switch events and the analytics. Events pile up in those recorders, so tests clear them before
 * the step they want to judge.
 */
#include <gtest/gtest.h>

#include "game/core/GameGloble.h"
#include "game/props/PropTestSupport.h"

namespace {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::AnalyticsProperties;
using Tavrin::GameGloble;
using Tavrin::PropSwitches;
using Tavrin::PropType;

class PropManagerTest : public props_test::PropTest {};

TEST_F(PropManagerTest, ButtonsShowTheCountsOrTheVideoOffer) {
    // The first count is for rotate and the second for one-block. A count above zero shows the
    // number badge, and zero shows the video badge in its place.
    Build(2, 0);
    EXPECT_EQ(rotate->ownCount, 2);
    EXPECT_EQ(rotate->txtNum->text, "2");
    EXPECT_TRUE(BadgeShows(rotate, "objNum"));
    EXPECT_FALSE(BadgeShows(rotate, "objAd"));
    EXPECT_EQ(oneBlock->ownCount, 0);
    EXPECT_FALSE(BadgeShows(oneBlock, "objNum"));
    EXPECT_TRUE(BadgeShows(oneBlock, "objAd"));
    EXPECT_EQ(Sprite(rotate), "prop_rotate");
    EXPECT_EQ(rotate->spNormal, "prop_rotate");
    EXPECT_EQ(rotate->propType, PropType::Rotate);
    EXPECT_EQ(oneBlock->propType, PropType::OneBlock);
    EXPECT_FALSE(PanelShowing());
}

TEST_F(PropManagerTest, RotateOnShowsThePanelTheToastAndReportsTheClick) {
    // Four finished games make this the fifth, which is why first_click_game is expected to be 5.
    Model().AllPlayCount.SetValue(4);
    Model().NowScore.SetValue(130);
    Build(2, 0);
    // The fraction is cut off and not rounded: 75.9 seconds are reported as 75.
    manager->gameDuration = [] { return 75.9; };
    Click(rotate);
    EXPECT_EQ(manager->nowPropType, PropType::Rotate);
    EXPECT_TRUE(rotate->isEnabled);
    EXPECT_EQ(Sprite(rotate), "prop_rotate_on");
    EXPECT_TRUE(PanelShowing());
    EXPECT_TRUE(PropSwitches::rotateEnabled);
    EXPECT_EQ(rotateEvents, std::vector<bool>{true});
    ASSERT_NE(Tavrin::UIGuideToast::Instance(), nullptr);
    EXPECT_EQ(Tavrin::UIGuideToast::Instance()->nowShowGuide.Get(),
              Tavrin::UIGuideToast::Instance()->guideRotate.Get());
    ASSERT_EQ(thinkData.Names(), std::vector<std::string>{"rotate_click"});
    EXPECT_EQ(thinkData.events[0].second, (AnalyticsProperties{{"current_num", 2},
                                                               {"current_game_duration", 75},
                                                               {"current_game_score", 130},
                                                               {"first_click_game", 5},
                                                               {"game_type", "mainplay"}}));
    // The first click is kept.
    Click(rotate);
    Model().AllPlayCount.SetValue(9);
    // The click before this one switched the prop off, so this is a second switching on. Now in
    // game 10, it must still leave the stored 5 alone.
    Click(rotate);
    EXPECT_EQ(manager->firstClickGame->Value(), 5);
    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_firstClickGame", 0), 5);
}

TEST_F(PropManagerTest, ASecondClickOrATapOnThePanelSwitchesRotateOff) {
    Build(2, 0);
    Click(rotate);
    Click(rotate);
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_FALSE(PanelShowing());
    EXPECT_EQ(rotateEvents, (std::vector<bool>{true, false}));

    Click(rotate);
    // Hands the touch straight to the panel's component, so the test does not depend on where the
    // panel lies on the screen.
    clickPanel->GetComponent<UIFrame::UIClickPanel>()->OnPointerDown({});
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_FALSE(rotate->isEnabled);
    EXPECT_EQ(Sprite(rotate), "prop_rotate");
    EXPECT_FALSE(PanelShowing());
    EXPECT_FALSE(PropSwitches::rotateEnabled);
    EXPECT_EQ(rotateEvents, (std::vector<bool>{true, false, true, false}));
    // Switching on and off is free; a prop is spent at a drop.
    EXPECT_EQ(Model().RotateNum.Value(), 2);
}

TEST_F(PropManagerTest, UseAtTheDrop) {
    struct Case {
        const char* what;
        PropType prop;
        int held;
        bool rotated;
        int heldAfter;
        bool stillOn;
        int used;
        const char* event;
    };
    // Rotate is spent only if the dropped shape was turned; otherwise the mode stays on and
    // nothing is counted. One-block is spent by the drop itself, turned or not.
    const Case cases[] = {
        {"rotate, turned", PropType::Rotate, 2, true, 1, false, 1, "rotate_use"},
        {"rotate, not turned", PropType::Rotate, 2, false, 2, true, 0, nullptr},
        {"one-block", PropType::OneBlock, 1, false, 0, false, 1, "individual_use"},
        {"one-block, a turned shape", PropType::OneBlock, 3, true, 2, false, 1, "individual_use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts of used props live in global play data, so they are reset to start each case
        // at 0.
        GameGloble::nowPlayData = Tavrin::GamePlayData{};
        Build(c.prop == PropType::Rotate ? c.held : 0, c.prop == PropType::OneBlock ? c.held : 0);
        Tavrin::UIPropButton* button = c.prop == PropType::Rotate ? rotate : oneBlock;
        Click(button);
        // Cleared after the click, so that what is compared below comes from the drop alone.
        thinkData.events.clear();
        rotateEvents.clear();
        oneBlockEvents.clear();
        manager->OnShapeDrop(c.rotated);
        EXPECT_EQ(button->ownCount, c.heldAfter);
        EXPECT_EQ((c.prop == PropType::Rotate ? Model().RotateNum : Model().OneBlockNum).Value(),
                  c.heldAfter);
        EXPECT_EQ(button->isEnabled, c.stillOn);
        EXPECT_EQ(manager->nowPropType, c.stillOn ? c.prop : PropType::None);
        const int used = c.prop == PropType::Rotate ? GameGloble::nowPlayData->useRotateNum
                                                    : GameGloble::nowPlayData->useIndividualNum;
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(thinkData.Names(),
                  c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        if (c.prop == PropType::Rotate) {
            EXPECT_EQ(rotateEvents, c.stillOn ? std::vector<bool>{} : std::vector<bool>{false});
            EXPECT_EQ(PropSwitches::rotateEnabled, c.stillOn);
        } else {
            EXPECT_TRUE(oneBlockEvents.empty()) << "the one-cell shapes stay in the slots";
        }
        // The next case builds a new screen, so this one is destroyed and given a frame to go away
        // first.
        screen->Destroy();
        Frames(1);
    }
}

TEST_F(PropManagerTest, TheCatchPanelOutlivesTheUseUntilItIsTouched) {
    Build(2, 0);
    Click(rotate);
    manager->OnShapeDrop(true);
    EXPECT_TRUE(PanelShowing());
    // The mode is already over when the panel is touched, so this closes the panel and takes
    // nothing more: the count goes from 2 to 1 once.
    clickPanel->GetComponent<UIFrame::UIClickPanel>()->OnPointerDown({});
    EXPECT_FALSE(PanelShowing());
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_EQ(Model().RotateNum.Value(), 1);
}

TEST_F(PropManagerTest, FirstUseIsKeptAndReported) {
    Model().AllPlayCount.SetValue(2);
    Model().NowScore.SetValue(40);
    // Two one-block props, because the test uses one in each of two games.
    Build(1, 2);
    manager->gameDuration = [] { return 12.2; };
    Click(oneBlock);
    thinkData.events.clear();
    manager->OnShapeDrop(false);
    // Two games played make this the third. The rotate prop keeps its own first-use value, which
    // stays at 0.
    EXPECT_EQ(manager->firstIndividualUseGame->Value(), 3);
    EXPECT_EQ(manager->firstUseGame->Value(), 0);
    ASSERT_EQ(thinkData.events.size(), 1u);
    EXPECT_EQ(thinkData.events[0].second, (AnalyticsProperties{{"first_use_game", 3},
                                                               {"current_game_duration", 12},
                                                               {"current_game_score", 40},
                                                               {"game_type", "mainplay"}}));
    // A second use, now in game 6, must not overwrite the stored 3.
    Model().AllPlayCount.SetValue(5);
    Click(oneBlock);
    manager->OnShapeDrop(false);
    EXPECT_EQ(manager->firstIndividualUseGame->Value(), 3);
}

TEST_F(PropManagerTest, WhileOnePropIsOnTheOtherButtonDoesNothing) {
    Build(1, 1);
    Click(rotate);
    Click(oneBlock);
    EXPECT_EQ(manager->nowPropType, PropType::Rotate);
    EXPECT_FALSE(oneBlock->isEnabled);
    EXPECT_TRUE(oneBlockEvents.empty());
    EXPECT_TRUE(rotate->isEnabled);

    // Switches rotate off, one-block on, and then tries rotate again, so the block is checked in
    // the other direction too.
    Click(rotate);
    Click(oneBlock);
    Click(rotate);
    EXPECT_EQ(manager->nowPropType, PropType::OneBlock);
    EXPECT_FALSE(rotate->isEnabled);
    EXPECT_EQ(oneBlockEvents, std::vector<bool>{true});
    // Nor does it offer a video.
    Model().RotateNum.SetValue(0);
    // The button holds its own copy of the count, so it has to be refreshed after the model was
    // changed directly.
    manager->RefreshCounts();
    Click(rotate);
    EXPECT_TRUE(channel->shownRewarded.empty());
    EXPECT_TRUE(toast->shown.empty());
}

TEST_F(PropManagerTest, OneBlockSwitchShowsTheConvertToast) {
    Build(0, 1);
    Click(oneBlock);
    EXPECT_EQ(oneBlockEvents, std::vector<bool>{true});
    EXPECT_TRUE(PropSwitches::oneBlockEnabled);
    EXPECT_FALSE(PanelShowing()) << "no catch panel for the one-block prop";
    auto* guideToast = Tavrin::UIGuideToast::Instance();
    EXPECT_EQ(guideToast->nowShowGuide.Get(), guideToast->guideConvert.Get());
    EXPECT_EQ(thinkData.Names(), std::vector<std::string>{"individual_click"});
    Click(oneBlock);
    EXPECT_EQ(oneBlockEvents, (std::vector<bool>{true, false}));
    // Switching the prop off also takes its toast away, so the handle no longer points to a living
    // node.
    EXPECT_FALSE(guideToast->nowShowGuide.Alive());
}

TEST_F(PropManagerTest, NoPropAndNoVideoShowsNoAd) {
    // With no video ready and no props held, a click has nothing to offer. It shows the message,
    // logs no click and leaves the mode off.
    channel->rewardReady = false;
    Build(0, 0);
    Click(rotate);
    Click(oneBlock);
    EXPECT_EQ(toast->shown, (std::vector<std::string>{"No Ad", "No Ad"}));
    EXPECT_TRUE(thinkData.events.empty());
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_FALSE(rotate->isEnabled);
}

TEST_F(PropManagerTest, AVideoGrantsOneWhenWatchedAndNothingWhenClosedEarly) {
    Build(0, 0);
    Click(rotate);
    EXPECT_EQ(channel->shownRewarded, std::vector<std::string>{"rotate"});
    EXPECT_EQ(thinkData.Names(), std::vector<std::string>{"rotate_click"});
    EXPECT_FALSE(rotate->isEnabled) << "the video click does not switch the prop on";
    // Raised by hand in place of the ad channel. The grant hangs on this event, not on the video
    // having been shown.
    AdManager::RewardedVideoRewardedEvent();
    EXPECT_EQ(Model().RotateNum.Value(), 1);
    EXPECT_EQ(rotate->ownCount, 1);
    EXPECT_TRUE(BadgeShows(rotate, "objNum"));

    Click(oneBlock);
    EXPECT_EQ(channel->shownRewarded, (std::vector<std::string>{"rotate", "individual"}));
    // Closing without the rewarded event before it grants nothing, and a failure reported
    // afterwards does not change that.
    AdManager::RewardedVideoClosedEvent();
    EXPECT_EQ(Model().OneBlockNum.Value(), 0);
    EXPECT_EQ(oneBlock->ownCount, 0);
    AdManager::RewardedVideoShowFailedEvent();
    EXPECT_EQ(Model().OneBlockNum.Value(), 0);
}

TEST_F(PropManagerTest, ARewardAfterThePlayScreenIsGoneIsStillKept) {
    Build(0, 0);
    Click(rotate);
    // The buttons and the manager are gone before the reward arrives, so the grant has to reach
    // the model without going through them.
    screen->Destroy();
    Frames(1);
    AdManager::RewardedVideoRewardedEvent();
    EXPECT_EQ(Model().RotateNum.Value(), 1);
}

TEST_F(PropManagerTest, GameEndEndsTheActiveMode) {
    Build(1, 1);
    Click(rotate);
    // Failing ends the mode and raises the switch-off event for rotate, but the unused prop is not
    // spent.
    GameGloble::EnterGameState(Tavrin::GameState::Fail);
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_FALSE(rotate->isEnabled);
    EXPECT_EQ(rotateEvents, (std::vector<bool>{true, false}));
    EXPECT_EQ(Model().RotateNum.Value(), 1);

    // Back to play before the second half, since the prop is to be switched on in a running game.
    GameGloble::EnterGameState(Tavrin::GameState::Playing);
    Click(oneBlock);
    GameGloble::EnterGameState(Tavrin::GameState::End);
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_FALSE(oneBlock->isEnabled);
    EXPECT_EQ(oneBlockEvents, std::vector<bool>{true}) << "the slots keep their one-cell shapes";
    EXPECT_EQ(Model().OneBlockNum.Value(), 1);
}

TEST_F(PropManagerTest, DuringTheGuideOnlyTheGuidedButtonReactsAndCostsNothing) {
    Build(0, 0, /*guiding=*/true);
    ASSERT_TRUE(GameGloble::IsGuiding());
    // Neither button is the guided one yet, so both clicks are ignored without even the message
    // for a lacking video.
    Click(oneBlock);
    Click(rotate);
    EXPECT_EQ(manager->nowPropType, PropType::None);
    EXPECT_TRUE(toast->shown.empty());

    // Marks the button as the guided one. It then switches on although the count is 0, and no
    // video is asked for.
    rotate->SetGuideMe(true);
    EXPECT_FALSE(rotate->GetNode()->Find("Badges")->ActiveSelf()) << "no count and no video offer on it";
    Click(rotate);
    EXPECT_EQ(manager->nowPropType, PropType::Rotate);
    EXPECT_TRUE(channel->shownRewarded.empty());
    rotate->SetGuideMe(false);
    EXPECT_TRUE(rotate->GetNode()->Find("Badges")->ActiveSelf());
    // The turned shape would normally cost one prop. During the guide the mode ends the same way,
    // but the count stays at 0 instead of going below it.
    manager->OnShapeDrop(true);
    EXPECT_EQ(Model().RotateNum.Value(), 0);
    EXPECT_FALSE(rotate->isEnabled);
    EXPECT_EQ(rotateEvents, (std::vector<bool>{true, false}));
}

}  // namespace
