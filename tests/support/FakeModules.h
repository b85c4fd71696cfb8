#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "game/core/Game.h"
#include "game/core/GameModules.h"
#include "game/daily/IDailyScreens.h"
#include "game/play/PlayWiring.h"

namespace fakes {

/// The guide as the game sees it: no guide system, finished unless a test says otherwise, the funnel
/// steps recorded.
struct Guide final : Tavrin::IGuideModule {
    // This hook and the next may stay empty, since the overrides check them before calling.
    std::function<void(Tavrin::SystemGroup&)> registerGuideSystem;
    std::function<void(Tavrin::SystemGroup&)> unregisterGuideSystem;
    // Called without a check, so a test replaces it with another function; an empty one would
    // throw std::bad_function_call.
    std::function<bool()> hasFinishAllGuide = [] { return true; };
    std::vector<int> steps;

    void RegisterGuideSystem(Tavrin::SystemGroup& group) override {
        if (registerGuideSystem) registerGuideSystem(group);
    }
    void UnregisterGuideSystem(Tavrin::SystemGroup& group) override {
        if (unregisterGuideSystem) unregisterGuideSystem(group);
    }
    bool HasFinishAllGuide() const override { return hasFinishAllGuide(); }
    void OnNewPlayerStep(int step) override { steps.push_back(step); }
};

struct Props final : Tavrin::IPropsModule {
    int propModeEnds = 0;
    // One entry per drop, in order: two drops with only the second rotated give {false, true}.
    std::vector<bool> drops;
    void EndPropMode() override { ++propModeEnds; }
    void OnShapeDrop(bool shapeRotated) override { drops.push_back(shapeRotated); }
};

struct Ads final : Tavrin::IInterstitials {
    struct Shown {
        std::string placement;
        int protectValue;
        bool isPassLevel;
    };
    std::vector<Shown> shown;
    // Runs after the request has been added to `shown`, so the hook already finds it there. The
    // reference it gets points into that list and holds only until the list next grows.
    std::function<void(const Shown&)> onShow;
    void ShowInterstitial(const std::string& placement, int protectValue, bool isPassLevel) override {
        shown.push_back({placement, protectValue, isPassLevel});
        if (onShow) onShow(shown.back());
    }
};

/// Counts the rating prompts a game start asked for.
struct RatePrompt final : Tavrin::IRatePrompt {
    int shown = 0;
    void ShowRatePrompt() override { ++shown; }
};

struct DailyMode final : Tavrin::IDailyMode {
    // With no hook set, a start or an end of the daily game is accepted and nothing happens; only
    // the saves are counted.
    std::function<void(Tavrin::BlockGameManager&, const engine::DateTime&, bool)> start;
    std::function<void(Tavrin::BlockGameManager&, bool)> end;
    int saves = 0;
    void StartDailyChallenge(Tavrin::BlockGameManager& game, const engine::DateTime& date,
                             bool isRestart) override {
        if (start) start(game, date, isRestart);
    }
    void DailyChallengeEnd(Tavrin::BlockGameManager& game, bool isWin) override {
        if (end) end(game, isWin);
    }
    void SaveDailyRecord() override { ++saves; }
};

/// The screens a daily end opens, as the names of what was asked, in order.
struct DailyScreens final : Tavrin::IDailyScreens {
    // Only names are kept. The dates and the number passed to ShowDailyEnd are dropped, so a test
    // can check which screens were asked for and in what order, but not for which day.
    std::vector<std::string> asked;
    void ShowDailyTask(const engine::DateTime&) override { asked.push_back("ShowDailyTask"); }
    // Stays false even after ShowDailyTask, because the fake notes the request and opens nothing.
    bool IsDailyTaskShowing() const override { return false; }
    void PlayFinishDayAnim(const engine::DateTime&) override { asked.push_back("PlayFinishDayAnim"); }
    void PlayGetTrophyAnim() override { asked.push_back("PlayGetTrophyAnim"); }
    void ShowDailyEnd(double) override { asked.push_back("ShowDailyEnd"); }
};

struct JourneyMode final : Tavrin::IJourneyMode {
    std::function<void(Tavrin::BlockGameManager&, const std::shared_ptr<Tavrin::GameLevel>&, bool)> start;
    std::function<void(bool)> themeJourneyEnd;
    int randomType = 0;
    int saves = 0;
    void StartLevel(Tavrin::BlockGameManager& game, const std::shared_ptr<Tavrin::GameLevel>& level,
                    bool isRestart) override {
        if (start) start(game, level, isRestart);
    }
    void ThemeJourneyEnd(bool isWin) override {
        if (themeJourneyEnd) themeJourneyEnd(isWin);
    }
    void SaveJourneyRecord() override { ++saves; }
    int JourneyRandomType() const override { return randomType; }
};

/// Every module the game calls above itself, faked, handed to the game while the object lives. The
/// modes are there too; a test of a build without one sets its pointer in `modules` to null.
struct Modules {
    Guide guide;
    Props props;
    Ads ads;
    RatePrompt rate;
    DailyMode daily;
    JourneyMode journey;
    // Declared last because it refers to the fakes above: they are built before it and destroyed
    // after it. The two modes go in as pointers, which is what lets a test set one to null.
    Tavrin::GameModules modules{
        .guide = guide, .props = props, .ads = ads, .rate = rate, .daily = &daily, .journey = &journey};

    Modules() { Tavrin::Game::UseModules(&modules); }
    // The game is disposed first, while the fakes are still installed and alive, since members are
    // destroyed only after this body. The pointer is cleared afterwards so that a later game does
    // not find modules that are gone.
    ~Modules() {
        if (Tavrin::Game::Exists()) Tavrin::Game::Instance().Dispose();
        Tavrin::Game::UseModules(nullptr);
    }
    // A copy's `modules` would still refer to the fakes of the original, and the game holds the
    // address of one particular object.
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;
};

/// The play screen's screens and guide, faked.
struct PlayGuide final : Tavrin::IPlayGuide {
    void StartGuide(Tavrin::BlockGameManager&) override {}
    void SkipGuide(Tavrin::BlockGameManager&) override {}
    void OnShapeSelected(Tavrin::BlockGameManager&) override {}
    // Accepts any blocks, so this guide never turns a placement down.
    bool CheckPlaceTargePos(const std::vector<Tavrin::Block*>&) override { return true; }
    void FinishNowGuideAnim() override {}
    void OnGuidePlaced(Tavrin::BlockGameManager&) override {}
    void ContinueGuideAnim() override {}
};

struct InGameScreens final : Tavrin::IInGameScreens {
    /// Unset: the offer is declined at once.
    std::function<void(std::function<void(bool)>)> reviveOffer;
    std::function<void(double)> showGameOverPanel;
    bool fullPanel = false;
    // A set hook takes over onClose and has to call it itself, at once or later. Without a hook
    // the answer false arrives before this call returns, and an empty onClose is tolerated.
    void OfferRevive(std::function<void(bool revived)> onClose) override {
        if (reviveOffer)
            reviveOffer(std::move(onClose));
        else if (onClose)
            onClose(false);
    }
    void ShowGameOverPanel(double delay) override {
        if (showGameOverPanel) showGameOverPanel(delay);
    }
    bool IsFullPanelOpen() const override { return fullPanel; }
};

/// In front of the in-game screens the app wired: the calls a test replaces, the others passed on.
struct ScreensInFront final : Tavrin::IInGameScreens {
    // Not owned. It must be set before IsFullPanelOpen is called, which is passed on in every
    // case, and before either of the other calls while its hook is empty.
    Tavrin::IInGameScreens* real = nullptr;
    std::function<void(std::function<void(bool)>)> reviveOffer;
    std::function<void(double)> showGameOverPanel;

    void OfferRevive(std::function<void(bool revived)> onClose) override {
        if (reviveOffer)
            reviveOffer(std::move(onClose));
        else
            real->OfferRevive(std::move(onClose));
    }
    void ShowGameOverPanel(double delay) override {
        if (showGameOverPanel)
            showGameOverPanel(delay);
        else
            real->ShowGameOverPanel(delay);
    }
    bool IsFullPanelOpen() const override { return real->IsFullPanelOpen(); }
};

// Without hooks both requests do nothing, so the slots stay as the test left them.
struct Slots final : Tavrin::IShapeSlots {
    std::function<void()> fill;
    std::function<void()> deadBoardCheck;
    void FillShapeContainer() override {
        if (fill) fill();
    }
    void CheckOnBoardShapeStatus() override {
        if (deadBoardCheck) deadBoardCheck();
    }
};

/// No home scene and no daily screen unless a test gives them.
struct Navigation final : Tavrin::IScreenNavigation {
    bool home = false;
    int homeOpened = 0;
    // Also the switch for HasDailyScreen: setting it is what makes the screen exist.
    std::function<void(const engine::DateTime&, std::function<void()>)> openDailyScreen;
    bool HasHome() const override { return home; }
    // Counts the call whatever `home` says, so a test can also notice a request made without a
    // home scene.
    void OpenHome() override { ++homeOpened; }
    int journeyMapOpened = 0;
    void OpenHomeOnJourneyMap() override { ++journeyMapOpened; }
    bool HasDailyScreen() const override { return static_cast<bool>(openDailyScreen); }
    // Needs the hook, so a caller asks HasDailyScreen first. The hook receives onChallenge and may
    // keep it, to play the start of the challenge later.
    void OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) override {
        openDailyScreen(date, std::move(onChallenge));
    }
};

/// No game to watch again unless a test says there is one.
struct Replays final : Tavrin::IGameReplays {
    bool canWatch = false;
    int watched = 0;
    bool CanWatchLastGame() const override { return canWatch; }
    // Counted even while canWatch is false.
    void WatchLastGame() override { ++watched; }
};

}  // namespace fakes
