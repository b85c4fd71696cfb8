// The in-game screens in the headless app: the top bar counting and pausing in the play scene, a dead
// board offering the revive, and the game-over screen after it.
#include <gtest/gtest.h>

#include "support/ReturningPlayer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/AppWiring.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardSize.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/levels/GameTarget.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/ads/SimulatedAdNetwork.h"
#include "orvane/analytics/FakeAnalyticsBackend.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/services/FakeGamesService.h"
#include "orvane/services/GooglePlayServices.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/FakeModules.h"
#include "ui/UIDlgRevive.h"
#include "ui/UIGameOver.h"
#include "ui/level/DlgLevelTarget.h"
#include "ui/level/LevelDialogs.h"
#include "uiframe/UISystem.h"

namespace {

using Orvane::Toolkits::AnalyticsProperties;
using Orvane::Toolkits::AnalyticsValue;
using Orvane::Toolkits::CloudConfig;
using Tavrin::BlockGameManager;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::GameState;
using Tavrin::GameTarget;
using Tavrin::GameTopUI;
using Tavrin::TargetType;
using Tavrin::UIDlgRevive;
using Tavrin::UIGameOver;

/// A whole headless app in this process (virtual time, memory store, simulated services) that has gone
/// through its start-up into classic play.
class ScreensScenario : public ::testing::Test {
  protected:
    void SetUp() override { Launch(); }
    void TearDown() override { Close(); }

    void Launch(std::optional<double> adFill = std::nullopt) {
        audio = &headless::HeadlessAudio::Install();
        Tavrin::AppOptions o;
        o.headless = true;
        o.inMemoryStore = true;
        o.seed = 7;
        o.skipHome = true;
        o.now = "2026-03-02 10:00:00";
        o.assetsDir = TAVRIN_BUILD_ASSETS;
        o.adFill = adFill;
        app = std::make_unique<Tavrin::App>(o);
        ASSERT_TRUE(app->Start());
        // The sign-in runs a few frames into the start-up, on the service in place by then.
        if (gamesService) Orvane::Toolkits::GooglePlayServices::SetService(gamesService);
        testing_support::FinishFirstPlayGuide();
        analytics = std::make_shared<toolkit_test::FakeAnalyticsBackend>();
        Orvane::Toolkits::FirebaseAnalytics::SetBackend(analytics);
        // The play scene is reloaded in the modes of later issues: they stand in for them.
        app->Wiring().Modules().daily = &daily;
        app->Wiring().Modules().journey = &journey;
        reporting = Tavrin::ScreenAnalytics::onReport.Connect([this](Tavrin::ScreenAnalytics::Kind kind,
                                                                     const std::string& name,
                                                                     const AnalyticsProperties& p) {
            if (kind == Tavrin::ScreenAnalytics::Kind::Event) events.emplace_back(name, p);
        });
        for (int i = 0;
             i < 120 && !(BlockGameManager::IsInited() && GameGloble::gameState == GameState::Playing); ++i)
            app->Step(1.0 / 60.0);
        ASSERT_TRUE(BlockGameManager::IsInited()) << "the app starts in classic play";
        game = BlockGameManager::Instance();
        EnsureScreensInScene();
        app->Advance(0.5);
    }

    void Close() {
        reporting.Disconnect();
        app.reset();
        engine::Audio::Install(nullptr);
    }

    /// The games service the next Launch signs in with (the desktop one when null).
    std::shared_ptr<Orvane::Toolkits::IGamesService> gamesService;

    /// The play scene's UI system and top bar. The scene template carries them once the app assembles
    /// the screens; until then they are put in the places the scene keeps for them.
    void EnsureScreensInScene() {
        engine::Node& scene = app->World().SceneRoot();
        if (!scene.GetComponentInChildren<UIFrame::UISystem>(true)) UIFrame::UISystem::Create(scene);
        if (!scene.GetComponentInChildren<GameTopUI>(true)) {
            if (engine::Node* place = scene.FindDeep("TopBar")) {
                engine::Template::Instantiate("GameTopUI", place);
                // The pause menu hangs over the board, so the bar goes above the board and the slots
                // (and below the effects and the flying icons).
                if (engine::Node* effects = place->Parent()->FindChild("Effects"))
                    place->SetSiblingIndex(effects->SiblingIndex());
            }
        }
        app->Step(1.0 / 60.0);
        bar = scene.GetComponentInChildren<GameTopUI>(true);
        ASSERT_NE(bar, nullptr);
        ui = UIFrame::UISystem::Existing();
        ASSERT_NE(ui, nullptr);
    }

    /// Loads the play scene again in `mode` with `target` (the journey and daily starts of later issues
    /// are not there: the scene is laid out and played as it stands).
    void ReloadGameScene(GameMode mode, std::shared_ptr<GameTarget> target) {
        GameGloble::gameMode = mode;
        GameGloble::gameTarget = std::move(target);
        app->World().LoadSceneAsync("Game");
        app->Advance(0.1);
        game = BlockGameManager::Instance();
        EnsureScreensInScene();
        if (GameGloble::gameState != GameState::Playing) GameGloble::EnterGameState(GameState::Playing);
    }

    fakes::DailyMode daily;
    fakes::JourneyMode journey;

    Tavrin::GameModel& Model() { return *Tavrin::Game::Instance().Model; }
    engine::Node* BarNode(const char* path) { return bar->GetNode()->Find(path); }
    std::string BarText(const char* path) { return BarNode(path)->GetComponent<engine::Text>()->text; }

    /// Taps the centre of `node` with real pointer events.
    void Tap(engine::Node* node) { TapAt(node->WorldRect().Center()); }
    void TapAt(engine::Vec2 canvas) {
        auto& input = app->World().Input();
        input.QueuePointerDown(0, input.GetScreen().CanvasToScreen(canvas));
        app->Step(1.0 / 60.0);
        input.QueuePointerUp(0, input.GetScreen().CanvasToScreen(canvas));
        app->Step(1.0 / 60.0);
    }

    /// A board where only the first column's top three cells are free and a lying three-bar in the
    /// first slot: no shape fits, and the dead-board check ends the game.
    void MakeDeadBoard() {
        auto* board = game->boardManager.Get();
        // The daily start of a later issue builds the level; here the board is built bare.
        if (!board->GetBlock(0, 0)) board->CreateBoard(false, Tavrin::BoardSize::X8);
        const std::vector<std::string> rows = {".6666666", ".6666666", ".6666666", "66666666",
                                               "66666666", "66666666", "66666666", "66666666"};
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (rows[size_t(r)][size_t(c)] != '.') board->GetBlock(r, c)->SetBlockId(6);
        auto* shapes = game->shapeManager.Get();
        shapes->ClearContainers();
        shapes->GetContainer(0)->CreateShapeAtOnce(Tavrin::ShapesConfig::Instance().GetData(3));
    }
    /// Ends the game on a dead board and waits for the revive offer (1.4 s of grey-out).
    /// Answers the dialog in the frame it was shown.
    UIDlgRevive* DieAndWaitForTheOffer() {
        MakeDeadBoard();
        game->shapeManager->CheckOnBoardShapeStatus();
        // A daily challenge stays in Playing until its own end.
        if (GameGloble::gameMode != GameMode::DailyChallenge) {
            EXPECT_EQ(GameGloble::gameState, GameState::Fail);
        }
        const double start = app->World().Time();
        app->Advance(1.3);
        auto showing = [this] { return ui->FindUI<UIDlgRevive>() && ui->FindUI<UIDlgRevive>()->IsShowing(); };
        for (int i = 0; i < 20 && !showing(); ++i) app->Step(1.0 / 60.0);
        EXPECT_TRUE(showing()) << "offered after the grey-out";
        EXPECT_NEAR(app->World().Time() - start, 1.4, 1.0 / 60.0 + 1e-6);
        return ui->FindUI<UIDlgRevive>();
    }
    /// Ends the game, turns the revive offer down and waits for the game-over screen; null if it
    /// does not show.
    UIGameOver* DeclineTheOfferAndWaitForTheGameOver() {
        UIDlgRevive* dialog = DieAndWaitForTheOffer();
        if (!dialog) return nullptr;
        TapInDialog(dialog->btnClose->GetNode());
        app->Advance(1.5);
        UIGameOver* over = ui->FindUI<UIGameOver>();
        return over && over->IsShowing() ? over : nullptr;
    }
    /// Taps a button of a dialog once it has grown in.
    void TapInDialog(engine::Node* button) {
        app->Advance(0.3);
        Tap(button);
    }

    std::vector<AnalyticsProperties> Events(const std::string& name) const {
        std::vector<AnalyticsProperties> out;
        for (const auto& [n, p] : events)
            if (n == name) out.push_back(p);
        return out;
    }
    static std::vector<std::string> Names(const AnalyticsProperties& p) {
        std::vector<std::string> names;
        for (const auto& [name, value] : p) names.push_back(name);
        return names;
    }
    bool Logged(const std::string& line) { return app->LogCapture().Has(line); }

    std::unique_ptr<Tavrin::App> app;
    headless::HeadlessAudio* audio = nullptr;
    std::shared_ptr<toolkit_test::FakeAnalyticsBackend> analytics;
    BlockGameManager* game = nullptr;
    GameTopUI* bar = nullptr;
    UIFrame::UISystem* ui = nullptr;
    std::vector<std::pair<std::string, AnalyticsProperties>> events;
    engine::Connection reporting;
};

// --- the top bar ---

TEST_F(ScreensScenario, TheScoreCountsUpFromOneHundredTwentyToOneHundredFiftyInAboutPointFortyEightSeconds) {
    Model().AddNowScore(120);
    app->Advance(1.0);
    ASSERT_EQ(BarText("Classic/NowScore"), "120");
    Model().AddNowScore(30);
    const double start = app->World().Time();
    std::vector<std::pair<double, int>> seen{{0.0, std::stoi(BarText("Classic/NowScore"))}};
    for (int i = 0; i < 40; ++i) {
        app->Step(1.0 / 60.0);
        const int v = std::stoi(BarText("Classic/NowScore"));
        if (v != seen.back().second) seen.emplace_back(app->World().Time() - start, v);
    }
    EXPECT_EQ(seen.front().second, 121);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].second, seen[i - 1].second);
    EXPECT_GE(seen.size(), 25u) << "a new number about every 1/60 s";
    EXPECT_EQ(seen.back().second, 150);
    EXPECT_NEAR(seen.back().first, 0.483, 1.0 / 60.0);
    EXPECT_EQ(BarText("Classic/Best/BestScore"), "150")
        << "the best score followed (no separator below 1,000)";
}

TEST_F(ScreensScenario, AScoreTargetOfFiveHundredNeverShowsMoreAndWinsAtTheEndOfACountUp) {
    std::vector<bool> ends;
    journey.themeJourneyEnd = [&](bool won) { ends.push_back(won); };
    ReloadGameScene(GameMode::ThemeJourney, std::make_shared<GameTarget>(500));
    EXPECT_FLOAT_EQ(bar->topUIAnimator->GetFloat("Blend"), 2.0f);
    Model().AddNowScore(490);
    app->Advance(1.0);
    EXPECT_EQ(BarText("Level/TargetScore/Score"), "490");
    Model().AddNowScore(60);
    EXPECT_TRUE(ends.empty()) << "not when the points are added";
    int highest = 0;
    for (int i = 0; i < 40; ++i) {
        app->Step(1.0 / 60.0);
        highest = std::max(highest, std::stoi(BarText("Level/TargetScore/Score")));
        if (!bar->IsCountingNowScore()) break;
    }
    EXPECT_EQ(highest, 500);
    EXPECT_EQ(ends, std::vector<bool>{true}) << "won when the count-up ends";
}

TEST_F(ScreensScenario, ThreeItemTargetsOnFourWidgetsFlyIntoTheirCounters) {
    ReloadGameScene(GameMode::ThemeJourney,
                    std::make_shared<GameTarget>(TargetType::Collect, 0, "5=10|12=3|14=2"));
    ASSERT_EQ(bar->targetItems.size(), 4u);
    EXPECT_FALSE(bar->targetItems[3]->GetNode()->ActiveSelf()) << "the fourth widget is not used";
    // The level's target dialog closes and hands its three goal icons to the bar.
    Tavrin::LevelDialogs::Register();
    auto* dialog = UIFrame::UISystem::Instance()->LoadUI<Tavrin::DlgLevelTarget>();
    ASSERT_NE(dialog, nullptr);
    dialog->Show(*GameGloble::gameTarget);
    dialog->Hide();
    app->Advance(1.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bar->targetItems[size_t(i)]->imgIcon->GetNode()->ActiveSelf()) << i;

    // Where the board reports a broken cell (the journey start of a later issue builds the level's cells).
    const engine::Vec2 cell = game->boardManager->GetNode()->WorldPosition();
    GameGloble::OnClearOrCollectItem(5, cell, {64, 64});
    GameGloble::OnClearOrCollectItem(12, cell, {100, 100});
    GameGloble::OnClearOrCollectItem(12, cell, {100, 100});
    app->Advance(1.0);
    EXPECT_EQ(bar->targetItems[0]->textNum->text, "1/10");
    EXPECT_EQ(bar->targetItems[1]->textNum->text, "2/3");
    EXPECT_EQ(bar->targetItems[2]->textNum->text, "0/2");
}

TEST_F(ScreensScenario, ThePauseMenuReportsPauseShowWithAndWithoutPressedButtons) {
    Tap(BarNode("BtnPause"));
    EXPECT_EQ(GameGloble::gameState, GameState::Pause);
    app->Advance(0.3);
    ASSERT_TRUE(BarNode("PauseMenu")->ActiveInHierarchy());
    // A tap on the board below the menu goes on with the game and closes the menu.
    TapAt(game->boardManager->GetBlock(7, 4)->GetNode()->WorldPosition());
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_FALSE(bar->isPause);
    ASSERT_EQ(Events("pause_show").size(), 1u);
    EXPECT_TRUE(Events("pause_show")[0].empty());

    Tap(BarNode("BtnPause"));
    app->Advance(0.3);
    Tap(BarNode("PauseMenu/BtnAudio"));
    Tap(BarNode("BtnPause"));
    ASSERT_EQ(Events("pause_show").size(), 2u);
    EXPECT_EQ(Names(Events("pause_show")[1]), (std::vector<std::string>{"pause_sound_click", "back"}));

    Tap(BarNode("BtnPause"));
    app->Advance(0.3);
    Tap(BarNode("PauseMenu/BtnRestart"));
    ASSERT_EQ(Events("pause_show").size(), 3u);
    EXPECT_EQ(Names(Events("pause_show")[2]), std::vector<std::string>{"pause_restart_click"});
    EXPECT_FALSE(bar->isPause);
    app->Advance(0.5);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Events("pause_click").size(), 3u);
}

TEST_F(ScreensScenario, RestartingALevelFromThePauseMenuLaysTheBarOutAgainWithItsCountsReset) {
    ReloadGameScene(GameMode::ThemeJourney, std::make_shared<GameTarget>(TargetType::Clear, 0, "5=10|6=4"));
    GameGloble::OnClearOrCollectItem(5, game->boardManager->GetNode()->WorldPosition(), {64, 64});
    GameGloble::OnClearOrCollectItem(6, game->boardManager->GetNode()->WorldPosition(), {64, 64});
    app->Advance(1.0);
    ASSERT_EQ(bar->targetItems[0]->textNum->text, "1/10");
    ASSERT_EQ(bar->targetItems[1]->textNum->text, "1/4");
    Tap(BarNode("BtnPause"));
    app->Advance(0.3);
    Tap(BarNode("PauseMenu/BtnRestart"));
    EXPECT_EQ(bar->targetItems[0]->textNum->text, "0/10");
    EXPECT_EQ(bar->targetItems[1]->textNum->text, "0/4");
    EXPECT_FALSE(bar->targetItems[2]->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->topUIAnimator->GetFloat("Blend"), 2.0f);
}

// --- the revive dialog ---

TEST_F(ScreensScenario, ADeadBoardOffersTheReviveWithACountdownThatDeclinesAtFiveSeconds) {
    audio->Clear();
    UIDlgRevive* dialog = DieAndWaitForTheOffer();
    ASSERT_NE(dialog, nullptr);
    for (int n = 5; n >= 0; --n) {
        EXPECT_EQ(dialog->txtClockNumber->text, std::to_string(n));
        EXPECT_EQ(audio->EffectCount("timing"), size_t(6 - n));
        if (n > 0) app->Advance(1.0);
    }
    EXPECT_FALSE(dialog->IsShowing()) << "declined at 5 s";
    app->Advance(0.8);
    auto* over = ui->FindUI<UIGameOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->IsShowing()) << "the game-over screen 0.8 s after the decline";
    EXPECT_EQ(audio->EffectCount("timing"), 6u);
}

TEST_F(ScreensScenario, ContinueWithoutAVideoToastsNoAdAndTheClockRunsOn) {
    Close();
    Launch(0.0);  // the ad network never fills
    UIDlgRevive* dialog = DieAndWaitForTheOffer();
    ASSERT_NE(dialog, nullptr);
    TapInDialog(dialog->btnContinue->GetNode());
    EXPECT_TRUE(Logged("[Toast] No Ad"));
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(dialog->IsClockRunning());
    app->Advance(5.0);
    EXPECT_FALSE(dialog->IsShowing()) << "the countdown still ran out";
}

TEST_F(ScreensScenario, AVideoClosedEarlyEndsTheGame) {
    app->Advance(10.0);  // the ad network initialises and loads its first rewarded video
    ASSERT_TRUE(Orvane::Toolkits::AdManager::IsRewardedVideoReady(true));
    UIDlgRevive* dialog = DieAndWaitForTheOffer();
    ASSERT_NE(dialog, nullptr);
    TapInDialog(dialog->btnContinue->GetNode());
    app->Advance(1.0);
    auto sim = std::dynamic_pointer_cast<Orvane::Toolkits::SimulatedAdNetwork>(
        Orvane::Toolkits::MediationSdk::Get());
    ASSERT_TRUE(sim && sim->IsShowing());
    app->Advance(6.0);
    EXPECT_TRUE(dialog->IsShowing()) << "no timeout while the video plays";
    ASSERT_TRUE(sim->CloseShownAd());
    app->Advance(0.5);
    EXPECT_FALSE(dialog->IsShowing());
    app->Advance(1.0);
    auto* over = ui->FindUI<UIGameOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->IsShowing());
}

TEST_F(ScreensScenario, TheDailyReviveFillsItsProgressBar) {
    struct Case {
        int score;
        double seconds;
        const char* text;
    };
    const Case cases[] = {{150, 0.5, "50%"}, {10, 0.1, "3%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        ReloadGameScene(GameMode::DailyChallenge, nullptr);
        CloudConfig::SetDailyWinScore(300);
        Model().NowScore.SetValue(c.score);
        app->Advance(1.0);  // the score's own dead-board check has run
        UIDlgRevive* dialog = DieAndWaitForTheOffer();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->objClock->ActiveSelf());
        const float progress = float(c.score) / 300.0f;
        app->Step(c.seconds - 0.005);
        EXPECT_LT(dialog->imgDailyProgress->fillAmount, progress) << "still filling";
        app->Step(0.01);
        EXPECT_FLOAT_EQ(dialog->imgDailyProgress->fillAmount, progress);
        EXPECT_EQ(dialog->txtDailyProgress->text, c.text);
        TapInDialog(dialog->btnClose->GetNode());
        app->Advance(2.0);
    }
}

// --- the game-over screen ---

TEST_F(ScreensScenario, TheGameOverRollStartsAtOnceOrAfterTheCelebrationOfANewRecord) {
    struct Case {
        const char* name;
        int best;
        bool newRecord;
    };
    const Case cases[] = {{"no record", 10000, false}, {"new record", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Launch();
        Model().HighestScore.SetValue(c.best);
        Model().AddNowScore(230);
        app->Advance(1.0);
        UIDlgRevive* dialog = DieAndWaitForTheOffer();
        ASSERT_NE(dialog, nullptr);
        TapInDialog(dialog->btnClose->GetNode());
        // The panel shows 0.2 s after the game ends, which is 0.6 s after the "Fail" trigger.
        for (int i = 0; i < 120 && !(ui->FindUI<UIGameOver>() && ui->FindUI<UIGameOver>()->IsShowing()); ++i)
            app->Step(1.0 / 60.0);
        UIGameOver* over = ui->FindUI<UIGameOver>();
        ASSERT_TRUE(over && over->IsShowing());
        EXPECT_EQ(over->newScoreAnimObj->ActiveSelf(), c.newRecord);
        app->Advance(0.3);
        if (c.newRecord) {
            EXPECT_EQ(over->txtScore->text, "0") << "waiting 1.5 s";
            app->Advance(1.3);
            EXPECT_NE(over->txtScore->text, "0") << "rolling from 1.5 s";
            EXPECT_TRUE(over->newScoreAnimObj->ActiveSelf());
            app->Advance(0.6);
            EXPECT_FALSE(over->newScoreAnimObj->ActiveSelf()) << "the celebration is gone at 2 s";
            app->Advance(0.5);
        } else {
            EXPECT_NE(over->txtScore->text, "0") << "rolling at once";
            app->Advance(0.4);
        }
        EXPECT_EQ(over->txtScore->text, "230");
    }
    // Play again: the screen goes and a new game starts from nothing.
    UIGameOver* over = ui->FindUI<UIGameOver>();
    Tap(over->btnRestart->GetNode());
    EXPECT_FALSE(over->IsShowing());
    app->Advance(0.5);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Model().NowScore.Value(), 0);
    EXPECT_EQ(BarText("Classic/NowScore"), "0");
}

TEST_F(ScreensScenario, TheLeaderboardButtonLogsWhetherThePlayerIsSignedIn) {
    std::vector<std::string> boards;
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "sign-in refused");
        if (!signedIn) {
            // A run of the app whose games service turns the sign-in down.
            auto refusing = std::make_shared<toolkit_test::FakeGamesService>();
            refusing->signInResult = Orvane::Toolkits::SignInStatus::Canceled;
            gamesService = refusing;
            Close();
            Launch();
        }
        UIGameOver* over = DeclineTheOfferAndWaitForTheGameOver();
        ASSERT_NE(over, nullptr);
        // The app signs in at start-up (the app settings ask for the games service).
        ASSERT_EQ(Orvane::Toolkits::GooglePlayServices::isLogged(), signedIn);
        Tap(over->btnRankingList->GetNode());
        for (const auto& name : analytics->EventNames())
            if (name.rfind("ShowLeaderboard_", 0) == 0) boards.push_back(name);
    }
    EXPECT_EQ(boards, (std::vector<std::string>{"ShowLeaderboard_True", "ShowLeaderboard_False"}));
}

TEST_F(ScreensScenario, EveryButtonOfTheInGameScreensLeadsSomewhereOrIsLeftOut) {
    // This build has the home scene and the daily screen: the classic bar's buttons are all there (the
    // big home button belongs to the journey's bar; TopBarTest and UIGameOverTest leave the buttons out
    // of a build without their screens; DailyScenario follows the daily button).
    for (const auto* button : {&bar->btnHome, &bar->btnDaily})
        EXPECT_TRUE((*button)->GetNode()->ActiveSelf()) << (*button)->GetNode()->Name();
    UIGameOver* over = DeclineTheOfferAndWaitForTheGameOver();
    ASSERT_NE(over, nullptr);
    for (const auto* button : {&over->btnHome, &over->btnRestart, &over->btnRankingList, &over->btnShare})
        EXPECT_TRUE((*button)->GetNode()->ActiveSelf());

    Tap(over->btnRestart->GetNode());
    ReloadGameScene(GameMode::Normal, nullptr);
    bar->btnHome->onClick.Raise();
    app->Advance(0.1);
    EXPECT_EQ(app->World().ActiveSceneName(), "Home");
}

}  // namespace
