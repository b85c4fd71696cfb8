/*
 * Tests the bar at the top of the play screen on a real node tree with virtual time: counting
 * scores, the layout of each mode, level targets, the pause menu with its analytics, and the sound
 * button. Build creates the bar, and the test then changes the model, the game state or the input,
 * lets time pass and reads back texts and active nodes. Tests that need a certain mode, target or
 * navigation set it before Build. What the bar asks of the rest of the game ends up in the fakes
 * and reports of the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Text.h"
#include "game/daily/DailyChallenge.h"
#include "game/levels/GameTarget.h"
#include "game/ui/AnimatorVisuals.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/UIItem_TargetItem.h"
#include "ui/level/DlgLevelTarget.h"
#include "ui/level/LevelDialogs.h"

namespace screens_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::GameState;
using Tavrin::GameTarget;
using Tavrin::GameTopUI;
using Tavrin::TargetType;
using Tavrin::UIItem_TargetItem;
using Kind = Tavrin::ScreenAnalytics::Kind;

/// The bar in the play screen's top place (1080 × 220 at the top of the canvas), started.
class TopBarTest : public ScreensTest {
  protected:
    // Makes a placeholder under the scene root and the bar inside it. It can be called again in
    // the same test once the earlier placeholder has been destroyed.
    void Build() {
        engine::Node* place = world->SceneRoot().CreateChild("TopBar");
        place->Layout().anchorMin = place->Layout().anchorMax = {0.5f, 1.0f};
        place->SetAnchoredPosition({0.0f, -150.0f});
        place->SetSizeDelta({1080.0f, 220.0f});
        engine::Node* node = engine::Template::Instantiate("GameTopUI", place);
        ASSERT_NE(node, nullptr);
        bar = node->GetComponent<GameTopUI>();
        ASSERT_NE(bar, nullptr);
        // Wired before the first frame, so the bar has its navigation by the time that frame runs.
        bar->Wire(navigation);
        Frames(1);
    }
    engine::Node* Find(const char* path) const { return bar->GetNode()->Find(path); }
    std::string TextAt(const char* path) const {
        engine::Node* n = Find(path);
        return n && n->GetComponent<engine::Text>() ? n->GetComponent<engine::Text>()->text : "<none>";
    }
    // Wants the node and all its parents active, so a label inside a hidden group is not shown. A
    // path that leads nowhere also reads as not shown, so a misspelt one would satisfy an
    // EXPECT_FALSE.
    bool Shown(const char* path) const {
        engine::Node* n = Find(path);
        return n && n->ActiveInHierarchy();
    }
    // Which layout the animator is in: 0 for classic, 1 for daily, 2 for a journey level with a
    // target.
    float Blend() const { return bar->topUIAnimator->GetFloat("Blend"); }
    std::vector<std::string> JourneyEnds() const { return journeyEnds; }

    /// The level's target dialog shows `target` and closes: it hands its goal icons to the bar.
    void CloseTargetDialog(const GameTarget& target) {
        Tavrin::LevelDialogs::Register();
        auto* dialog = ui->LoadUI<Tavrin::DlgLevelTarget>();
        ASSERT_NE(dialog, nullptr);
        dialog->Show(target);
        dialog->Hide();
    }

    // Notes each end of a journey level as "won" or "lost" through the faked journey mode. Call it
    // before the step that may end the level.
    void WatchJourneyEnd() {
        modules.journey.themeJourneyEnd = [this](bool won) { journeyEnds.push_back(won ? "won" : "lost"); };
    }

    // Belongs to its node and is gone once that node is destroyed; the next Build sets it again.
    GameTopUI* bar = nullptr;
    std::vector<std::string> journeyEnds;
};

int Number(const std::string& text) {
    return std::stoi(text);
}

TEST_F(TopBarTest, ARisingScoreCountsUpOneByOneAndLandsOnTheNewScoreAtTheEndOfTheCountUp) {
    struct Case {
        int from, to;
    };
    const Case cases[] = {{120, 150}, {0, 4}, {10, 11}, {7, 200}};
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Model().NowScore.SetValue(c.from);
        // Longer than the half second a count-up lasts, so the starting score has settled before
        // the rise under test begins.
        Go(1.0);
        ASSERT_EQ(TextAt("Classic/NowScore"), std::to_string(c.from));
        Model().NowScore.SetValue(c.to);
        EXPECT_EQ(Number(TextAt("Classic/NowScore")), c.from + 1) << "the first step shows at once";
        auto seen = Record(0.7, [&] { return Number(TextAt("Classic/NowScore")); });
        int previous = c.from;
        for (const auto& [t, v] : seen) {
            // The strict comparison works because Record yields an entry per change and not per
            // frame; otherwise the settled score would repeat. A frame may skip numbers: 7 to 200
            // is 193 steps in about 30 frames, so a rise is asked for and not exactly one more.
            EXPECT_GT(v, previous) << "at " << t;
            EXPECT_LE(v, c.to) << "at " << t;
            previous = v;
        }
        const int d = c.to - c.from;
        // The climb is d steps of 0.5 / d s and the first shows at once, so d - 1 waits are left.
        // From 120 to 150 that is 0.5 * 29 / 30 = 0.4833 s; from 10 to 11 it is 0.
        const double end = 0.5 * double(d - 1) / double(d);
        EXPECT_EQ(seen.back().second, c.to);
        EXPECT_GE(seen.back().first, end - 1e-6);
        // One frame of slack, because the text can change only when a frame runs.
        EXPECT_LE(seen.back().first, end + 1.0 / 60.0 + 1e-6);
        EXPECT_FALSE(bar->IsCountingNowScore());
    }
}

TEST_F(TopBarTest,
       TheCountUpFromOneHundredTwentyToOneHundredFiftyStepsEveryFrameAndEndsAfterAboutPointFortyEight) {
    Build();
    Model().NowScore.SetValue(120);
    Go(1.0);
    Model().NowScore.SetValue(150);
    auto seen = Record(0.6, [&] { return Number(TextAt("Classic/NowScore")); });
    // 121 at once, then one more about every 1/60 s: 150 arrives after 29 steps of 0.5 / 30 s.
    ASSERT_GE(seen.size(), 25u);
    EXPECT_EQ(seen.front().second, 121);
    // A step of 0.5 / 30 s is exactly as long as a frame of 1/60 s, so rounding can move a step
    // into the neighbouring frame. That is why the times get a frame of tolerance and 25 readings
    // are enough for the 30 numbers from 121 to 150.
    EXPECT_NEAR(seen[1].first, 1.0 / 60.0, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(seen.back().second, 150);
    EXPECT_NEAR(seen.back().first, 0.4833, 1.0 / 60.0);
}

TEST_F(TopBarTest, AFallIsShownAtOnceAndStopsARunningCountUp) {
    Build();
    Model().NowScore.SetValue(100);
    // Too short for the climb to 100 to finish, so the fall to 0 meets a count-up that is still
    // running. The second look, a second later, shows that the old climb did not go on and
    // overwrite the 0.
    Go(0.2);
    Model().NowScore.SetValue(0);
    EXPECT_EQ(TextAt("Classic/NowScore"), "0");
    Go(1.0);
    EXPECT_EQ(TextAt("Classic/NowScore"), "0");
}

TEST_F(TopBarTest, TheBestScoreCountsUpWithThousandsSeparators) {
    Build();
    Model().HighestScore.SetValue(9990);
    Go(1.0);
    Model().HighestScore.SetValue(10010);
    // 9990 + 1, shown without waiting for a frame. The other 19 steps take 0.5 * 19 / 20 = 0.475
    // s, which fits into the 0.6 s below.
    EXPECT_EQ(TextAt("Classic/Best/BestScore"), "9,991");
    Go(0.6);
    EXPECT_EQ(TextAt("Classic/Best/BestScore"), "10,010");
    // A change that does not rise is shown as a plain number.
    Model().HighestScore.SetValue(10010);
    // The value set is the one already held, so this also shows that setting an unchanged score
    // still reaches the bar.
    EXPECT_EQ(TextAt("Classic/Best/BestScore"), "10010");
}

TEST(FormatThousandsTest, GroupsDigitsByThree) {
    struct Case {
        int value;
        const char* text;
    };
    // 999 and 1000 stand on both sides of the first separator, and -1234 shows that the sign is
    // not counted as a digit.
    const Case cases[] = {{5, "5"},          {999, "999"},           {1000, "1,000"},
                          {12345, "12,345"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto& c : cases) EXPECT_EQ(GameTopUI::FormatThousands(c.value), c.text) << c.value;
}

TEST_F(TopBarTest, TheLayoutFollowsTheModeAndTheTarget) {
    struct Case {
        const char* name;
        GameMode mode;
        std::shared_ptr<GameTarget> target;
        float blend;
        const char* shownGroup;
    };
    // Both kinds of level target share blend 2 and differ only in the group that is shown. A
    // journey level whose target has no type falls back to the classic layout.
    const Case cases[] = {
        {"classic", GameMode::Normal, nullptr, 0.0f, "Classic"},
        {"daily", GameMode::DailyChallenge, nullptr, 1.0f, "Daily"},
        {"score target", GameMode::ThemeJourney, std::make_shared<GameTarget>(500), 2.0f,
         "Level/TargetScore"},
        {"item target", GameMode::ThemeJourney, std::make_shared<GameTarget>(TargetType::Clear, 0, "1=3"),
         2.0f, "Level/TargetItems"},
        {"no target type", GameMode::ThemeJourney, std::make_shared<GameTarget>(), 0.0f, "Classic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameGloble::gameMode = c.mode;
        GameGloble::gameTarget = c.target;
        Build();
        Frames(2);
        EXPECT_FLOAT_EQ(Blend(), c.blend);
        EXPECT_TRUE(Shown(c.shownGroup));
        EXPECT_EQ(Shown("BtnHomeBig"), c.blend == 2.0f);
        // Destroys the placeholder made by Build together with the bar in it. The frame after it
        // lets that take effect before the next case builds its own.
        bar->GetNode()->Parent()->Destroy();
        Frames(1);
    }
}

TEST_F(TopBarTest, AScoreTargetNeverShowsMoreThanItsScoreAndWinsAtTheEndOfTheCountUp) {
    WatchJourneyEnd();
    GameGloble::gameMode = GameMode::ThemeJourney;
    GameGloble::gameTarget = std::make_shared<GameTarget>(500);
    Build();
    EXPECT_FALSE(Shown("Level/TargetScore/Score")) << "hidden until the target dialog's icon arrives";
    CloseTargetDialog(GameTarget(500));
    EXPECT_TRUE(Shown("Level/TargetScore/Score"));

    // 480 stays below the target of 500, so a finished count-up alone must not end the level.
    Model().AddNowScore(480);
    Go(1.0);
    EXPECT_EQ(TextAt("Level/TargetScore/Score"), "480");
    EXPECT_TRUE(JourneyEnds().empty());

    // 480 + 100 = 580 passes the target, but the text has to stop at 500. The win waits until the
    // shown number gets there, so nothing may be reported right after the score is added.
    Model().AddNowScore(100);
    EXPECT_TRUE(JourneyEnds().empty()) << "not when the score is added";
    auto seen = Record(0.6, [&] { return Number(TextAt("Level/TargetScore/Score")); });
    for (const auto& [t, v] : seen) EXPECT_LE(v, 500) << "at " << t;
    EXPECT_EQ(seen.back().second, 500);
    EXPECT_EQ(JourneyEnds(), std::vector<std::string>{"won"});
    EXPECT_TRUE(Find("Level/FinishEffect")->ActiveSelf());
    Go(0.25);
    EXPECT_FLOAT_EQ(bar->sliderTargetProgress->Value(), 500.0f) << "the bar follows over 0.25 s";

    // The level is already won, so a further rise must not report a second end.
    Model().AddNowScore(10);
    Go(1.0);
    EXPECT_EQ(JourneyEnds().size(), 1u) << "the level ends once";
}

TEST_F(TopBarTest, TheDailyGlowTurnsOnOnceTheShownScoreReachesTheWinScore) {
    // Set before Build, so the bar starts with 300 as the end of its progress slider.
    Orvane::Toolkits::CloudConfig::SetDailyWinScore(300);
    GameGloble::gameMode = GameMode::DailyChallenge;
    Build();
    EXPECT_FALSE(Shown("Daily/Light"));
    Model().AddNowScore(290);
    Go(1.0);
    EXPECT_EQ(TextAt("Daily/DailyScore"), "290");
    EXPECT_FALSE(Shown("Daily/Light"));
    EXPECT_FLOAT_EQ(bar->sliderDailyProgress->Value(), 290.0f);

    Model().AddNowScore(20);
    // Text and glow are read in the same sample, which ties them together at each change: at 299
    // the glow must be off, at 300 on. The text then runs on to 310, past the win score.
    auto seen =
        Record(0.6, [&] { return std::make_pair(Number(TextAt("Daily/DailyScore")), Shown("Daily/Light")); });
    for (const auto& [t, v] : seen) EXPECT_EQ(v.second, v.first >= 300) << v.first << " at " << t;
    EXPECT_EQ(seen.back().second, std::make_pair(310, true));
    EXPECT_FLOAT_EQ(bar->sliderDailyProgress->Value(), 300.0f) << "the bar stops at the win score";
}

TEST_F(TopBarTest, ThreeItemTargetsOnFourWidgetsFlyObstaclesAsEffectsAndItemsAsIcons) {
    GameGloble::gameMode = GameMode::ThemeJourney;
    // Pairs of target and needed count, separated by bars: 5 needs 10, 12 needs 3 and 14 needs 1.
    // That fills three widgets, and the fourth has to stay off.
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Collect, 0, "5=10|12=3|14=1");
    // The layer the icons fly on, stretched over its whole parent. With no such layer in the scene
    // a count is taken at once, as the next test relies on.
    engine::Node* flyNode = world->SceneRoot().CreateChild("FlyItems");
    flyNode->Layout().anchorMin = {0, 0};
    flyNode->Layout().anchorMax = {1, 1};
    auto* fly = flyNode->AddComponent<Tavrin::FlyItems>();
    Build();

    ASSERT_EQ(bar->targetItems.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bar->targetItems[size_t(i)]->GetNode()->ActiveSelf()) << i;
    EXPECT_FALSE(bar->targetItems[3]->GetNode()->ActiveSelf());
    UIItem_TargetItem* net = bar->targetItems[0].Get();
    UIItem_TargetItem* item = bar->targetItems[1].Get();
    EXPECT_EQ(net->textNum->text, "0/10");
    // Target 5 is an obstacle and target 12 an item, and each kind has its own icon size.
    EXPECT_EQ(net->imgIcon->GetNode()->Size(), UIItem_TargetItem::kObstacleIconSize);
    EXPECT_EQ(item->imgIcon->GetNode()->Size(), UIItem_TargetItem::kItemIconSize);
    EXPECT_FALSE(item->imgIcon->GetNode()->ActiveSelf()) << "icons wait for the target dialog";

    // The dialog's icons arrive: each widget shows once its icon has flown in.
    CloseTargetDialog(GameTarget(TargetType::Collect, 0, "12=3"));
    // The dialog listed only target 12, so that is the widget whose icon is checked.
    Go(2.0);
    EXPECT_TRUE(item->imgIcon->GetNode()->ActiveSelf());

    // The layer may still hold earlier children, so new flights are found by counting on from
    // here.
    const size_t before = flyNode->ChildCount();
    GameGloble::OnClearOrCollectItem(5, {100, 100}, {64, 64});
    ASSERT_EQ(flyNode->ChildCount(), before + 1);
    engine::Node* trail = flyNode->Child(before);
    EXPECT_EQ(trail->Name(), "FlyTrail") << "an obstacle flies as the flight effect";
    GameGloble::OnClearOrCollectItem(12, {-100, 100}, {90, 90});
    ASSERT_EQ(flyNode->ChildCount(), before + 2);
    engine::Node* icon = flyNode->Child(before + 1);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, GameGloble::GetItemImage(12))
        << "an item flies as itself";

    // Both flights began at the same moment. After 0.59 s neither has arrived; at 0.61 s the
    // effect has, with its 0.6 s; the icon needs 0.75 s and is in by 0.81 s.
    Go(0.59);
    EXPECT_EQ(net->textNum->text, "0/10");
    Go(0.02);
    EXPECT_EQ(net->textNum->text, "1/10") << "counted when the effect arrives";
    EXPECT_EQ(item->textNum->text, "0/3");
    Go(0.2);
    EXPECT_EQ(item->textNum->text, "1/3") << "counted when the icon arrives (0.15 s + 0.6 s)";
    (void)fly;
}

TEST_F(TopBarTest, TheLastCountedItemShowsTheFinishEffectOneAndAHalfSecondsLater) {
    WatchJourneyEnd();
    GameGloble::gameMode = GameMode::ThemeJourney;
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Clear, 0, "1=1");
    Build();
    GameGloble::OnClearOrCollectItem(1, {0, 0}, {64, 64});
    EXPECT_EQ(bar->targetItems[0]->textNum->text, "1/1") << "without a flying layer the count is at once";
    EXPECT_EQ(JourneyEnds(), std::vector<std::string>{"won"});
    // The win is reported at once, but the effect is due 1.5 s later: still off at 1.49 s, on at
    // 1.51 s. With a score target it is already on within the 0.6 s of the count-up.
    Go(1.49);
    EXPECT_FALSE(Find("Level/FinishEffect")->ActiveSelf());
    Go(0.02);
    EXPECT_TRUE(Find("Level/FinishEffect")->ActiveSelf());
}

TEST_F(TopBarTest, AnItemCounterNeverPassesItsNeedAndPulsesItsIconOnEveryArrival) {
    GameGloble::gameMode = GameMode::ThemeJourney;
    // Makes the level a resumed one, so the icons are there without waiting for the target dialog.
    GameGloble::nowJourneyFromRecord = true;
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Collect, 0, "12=2");
    GameGloble::gameTarget->items->at(0).nowCount = 1;
    Build();
    UIItem_TargetItem* item = bar->targetItems[0].Get();
    EXPECT_TRUE(item->imgIcon->GetNode()->ActiveSelf()) << "a resumed level shows its counts at once";
    EXPECT_EQ(item->textNum->text, "1/2");
    engine::Node* icon = item->imgIcon->GetNode();
    // The first arrival takes 1 to 2, which is all that is needed. The second must leave the count
    // at 2 and still pulse the icon.
    for (const char* expected : {"2/2", "2/2"}) {
        item->AddCount();
        EXPECT_EQ(item->textNum->text, expected);
        // scaleTime is the length of one half of the pulse: the icon goes to scaleRate in the
        // first and back to 1 in the second.
        Go(item->scaleTime);
        EXPECT_NEAR(icon->LocalScale().x, item->scaleRate, 1e-4) << "down at the end of the first half";
        Go(item->scaleTime);
        EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4) << "back at the end of the second";
    }
}

// --- pause menu ---

TEST_F(TopBarTest, ThePauseMenuReportsTheButtonsPressedWhileItWasOpen) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;  // buttons in the menu, then how it closes
        // Closing with the pause button adds "back" to the report; closing because play resumes
        // adds nothing.
        bool closeWithPauseButton;
        std::vector<std::string> parameters;
    };
    // A button is reported once however often it was pressed: two presses on sound give a single
    // pause_sound_click.
    const std::vector<Case> cases = {
        {"nothing pressed, play resumed from the board", {}, false, {}},
        {"nothing pressed, closed with the pause button", {}, true, {"back"}},
        {"sound twice, then back",
         {"PauseMenu/BtnAudio", "PauseMenu/BtnAudio"},
         true,
         {"pause_sound_click", "back"}},
        {"daily without its screen, then resumed", {"PauseMenu/BtnDaily"}, false, {"pause_daily_click"}},
    };
    Build();
    GameGloble::EnterGameState(GameState::Playing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one bar, so the reports are emptied to let each case count only its own
        // events.
        reports.clear();
        bar->btnPause->onClick.Raise();
        EXPECT_TRUE(bar->isPause);
        EXPECT_EQ(GameGloble::gameState, GameState::Pause);
        ASSERT_EQ(Events("pause_click").size(), 1u);
        EXPECT_EQ(Names(Events("pause_click")[0]), (std::vector<std::string>{"today_game_num", "game_type"}));
        EXPECT_EQ(Value(Events("pause_click")[0], "game_type"), AnalyticsValue("mainplay"));
        // The timing of pause_show starts when the menu opens, while the event itself is sent when
        // it closes.
        EXPECT_EQ(Count(Kind::TimeEvent, "pause_show"), 1u);
        for (const char* button : c.presses) Find(button)->GetComponent<engine::Button>()->onClick.Raise();
        EXPECT_TRUE(Events("pause_show").empty()) << "reported when the menu closes";
        if (c.closeWithPauseButton)
            bar->btnPause->onClick.Raise();
        else
            GameGloble::EnterGameState(GameState::Playing);
        EXPECT_FALSE(bar->isPause);
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
        ASSERT_EQ(Events("pause_show").size(), 1u);
        EXPECT_EQ(Names(Events("pause_show")[0]), c.parameters);
        const AnalyticsProperties shown = Events("pause_show")[0];
        // The names alone carry the information: a pressed button appears as a property with an
        // empty value.
        for (const auto& [name, value] : shown) EXPECT_EQ(value, AnalyticsValue("")) << name;
    }
    EXPECT_EQ(log->Count("Playing -> Playing"), 0u)
        << "a menu closed by the resume does not enter Playing again";
}

TEST_F(TopBarTest, ThePauseButtonOpensTheMenuOnScreenAndIsIgnoredWhileTheGuideRuns) {
    Build();
    GameGloble::EnterGameState(GameState::Playing);
    engine::Node* button = Find("BtnPause");
    const engine::Vec2 at = button->WorldPosition();
    // Goes through the input system, unlike onClick.Raise, so the button also has to be on screen
    // where it can be hit. The press and the release get a frame each.
    auto tap = [&] {
        world->Input().QueuePointerDown(0, world->Input().GetScreen().CanvasToScreen(at));
        Step();
        world->Input().QueuePointerUp(0, world->Input().GetScreen().CanvasToScreen(at));
        Step();
    };
    tap();
    EXPECT_TRUE(bar->isPause);
    Go(0.3);
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_TRUE(Shown("BtnPause/IconPlay"));
    tap();
    EXPECT_FALSE(bar->isPause);
    Go(0.3);
    EXPECT_FALSE(Shown("PauseMenu"));

    // An unfinished guide is what makes IsGuiding true, and from here on the tap has to be
    // ignored.
    modules.guide.hasFinishAllGuide = [] { return false; };
    ASSERT_TRUE(GameGloble::IsGuiding());
    tap();
    EXPECT_FALSE(bar->isPause);
    // Still the one from the first tap: neither the tap that closed the menu nor the ignored one
    // reports pause_click.
    EXPECT_TRUE(Events("pause_click").size() == 1u);
}

TEST_F(TopBarTest, HomeAndDailyAreLeftOutWithoutTheirScreens) {
    Build();
    // The faked navigation has neither a home scene nor a daily screen by default, so the three
    // buttons that lead there must be off. Restart and sound need no other screen and stay.
    for (const auto* button : {&bar->btnHome, &bar->btnHomeBig, &bar->btnDaily})
        EXPECT_FALSE((*button)->GetNode()->ActiveSelf());
    EXPECT_TRUE(bar->btnRestart->GetNode()->ActiveSelf());
    EXPECT_TRUE(bar->btnAudio->GetNode()->ActiveSelf());
}

TEST_F(TopBarTest, HomeOpensTheHomeScreenAndReportsTheMenu) {
    navigation.home = true;
    Build();
    EXPECT_TRUE(bar->btnHome->GetNode()->ActiveSelf());
    GameGloble::EnterGameState(GameState::Playing);
    bar->btnPause->onClick.Raise();
    bar->btnHome->onClick.Raise();
    EXPECT_EQ(navigation.homeOpened, 1);
    EXPECT_EQ(modules.daily.saves, 1) << "the daily record is saved on the way";
    // Leaving through home also closes the report of the menu, with the home button in it and no
    // "back".
    ASSERT_EQ(Events("pause_show").size(), 1u);
    EXPECT_EQ(Names(Events("pause_show")[0]), std::vector<std::string>{"pause_homepage_click"});
}

TEST_F(TopBarTest, TheDailyButtonOpensTheDailyScreenAndReportsTheMenuWhenItsChallengeStarts) {
    std::function<void()> challenge;
    int opened = 0;
    // Setting this hook also makes the daily screen exist, so it comes before Build. It keeps the
    // callback, which lets the test start the challenge later.
    navigation.openDailyScreen = [&](const engine::DateTime&, std::function<void()> onChallenge) {
        ++opened;
        challenge = std::move(onChallenge);
    };
    // A reference, so it follows the counter as it changes.
    const int& saved = modules.daily.saves;
    Build();
    bar->btnPause->onClick.Raise();
    bar->btnDaily->onClick.Raise();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(GameGloble::challegeOrigin, "playcomeback");
    // Opening the daily screen is not enough; the report waits for the challenge to start.
    EXPECT_TRUE(Events("pause_show").empty());
    ASSERT_TRUE(challenge);
    challenge();
    // The second call shows that a repeated start does not send the report again.
    challenge();
    ASSERT_EQ(Events("pause_show").size(), 1u) << "once";
    EXPECT_EQ(Names(Events("pause_show")[0]), std::vector<std::string>{"pause_daily_click"});
}

TEST_F(TopBarTest, TheSoundButtonTurnsSoundAndMusicOffTogetherAndSwapsTheIcons) {
    Build();
    ASSERT_TRUE(audioManager->isSoundEnabled);
    ASSERT_TRUE(audioManager->isMusicEnabled);
    EXPECT_TRUE(bar->audioOnObj->ActiveSelf());
    bar->btnAudio->onClick.Raise();
    EXPECT_FALSE(audioManager->isSoundEnabled);
    EXPECT_FALSE(audioManager->isMusicEnabled) << "music goes off with the sound";
    EXPECT_FALSE(bar->audioOnObj->ActiveSelf());
    EXPECT_TRUE(bar->audioOffObj->ActiveSelf());
    bar->btnAudio->onClick.Raise();
    EXPECT_TRUE(audioManager->isSoundEnabled);
    EXPECT_FALSE(audioManager->isMusicEnabled) << "turning sound on leaves the music off";
    // The icon follows the sound setting alone: it shows "on" although the music is still off.
    EXPECT_TRUE(bar->audioOnObj->ActiveSelf());
}

TEST_F(TopBarTest, TheDailyWinPlaysTheBarAndTrophyAnimations) {
    GameGloble::gameMode = GameMode::DailyChallenge;
    Build();
    GameGloble::EnterGameState(GameState::Playing);
    fakes::DailyScreens dailyScreens;
    Tavrin::DailyChallenge::End(true, *bar->GetNode(), 1.0, dailyScreens);
    // Counting the triggers also catches an animation that is started twice.
    EXPECT_EQ(bar->topUIAnimator->TriggerCount("Win"), 1u);
    EXPECT_EQ(bar->dailyTrophyAnim->TriggerCount("PlayWin"), 1u);
}

TEST_F(TopBarTest, TheBarStopsListeningWhileInactiveAndCatchesUpWhenShownAgain) {
    Build();
    Model().NowScore.SetValue(50);
    // The climb to 50 needs 0.5 * 49 / 50 = 0.49 s, so the bar is hidden in the middle of it.
    Go(0.1);
    bar->GetNode()->SetActive(false);
    Model().NowScore.SetValue(70);
    EXPECT_NE(TextAt("Classic/NowScore"), "70");
    bar->GetNode()->SetActive(true);
    // No time passes between showing the bar and this check, so the text has to jump to 70 and not
    // count up to it.
    EXPECT_EQ(TextAt("Classic/NowScore"), "70") << "the count-up cut short catches up with the score";
    // One more rise shows that the bar is listening again after it was hidden.
    Model().NowScore.SetValue(71);
    Go(0.1);
    EXPECT_EQ(TextAt("Classic/NowScore"), "71");
}

}  // namespace
}  // namespace screens_test
