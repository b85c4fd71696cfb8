#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/component/UITabButton.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

struct HomeVisits;
class UIPage_Theme;

/// The home screen: four tabs (daily challenge, home, journey, settings), the start button of classic
/// play and the shortcut into today's daily challenge. Leaving home for a game goes through the
/// transition panel UILoading.
class UIHome : public UIFrame::UIFullPanel {
  public:
    /// Seconds before the journey hint on a later visit, and after the remote settings on the first.
    static constexpr double kHintDelay = 0.5;
    static constexpr double kHintDelayAfterRemote = 1.5;

    /// The layer of the screen's buttons and pages (hidden while the transition runs).
    engine::NodeRef objButtonRoot;
    engine::Ref<UIFrame::UITabButton> tabBtnDaily;
    engine::Ref<UIFrame::UITabButton> tabBtnHome;
    engine::Ref<UIFrame::UITabButton> tabBtnJourney;
    engine::Ref<UIFrame::UITabButton> tabBtnSettings;
    engine::Ref<engine::Button> btnDailyTask;
    engine::Ref<engine::Button> btnStart;
    engine::NodeRef objLogo;
    /// The screen's animation controller: "ShowHome", "ShowDaily", "ShowTheme", "ShowSettings".
    engine::Ref<engine::Animator> animHome;

    /// The journey tab's page.
    engine::Ref<UIPage_Theme> pageTheme;

    /// Makes `page` the journey tab's page. The scene's assembly does it, before the first frame.
    void SetJourneyPage(UIPage_Theme& page);

    /// Hands the screen what the run remembers between visits. The home scene's assembly does it before
    /// the first frame; a screen that starts unwired throws std::logic_error.
    void Wire(HomeVisits& visits) { visits_ = &visits; }

    /// The full-screen show; the game state becomes Ready and the buttons come back. After a journey's
    /// way home it selects the journey tab instead of the home tab (once).
    void Show() override;
    /// Makes the screen inactive without its hide animation.
    void OnlyHide() override;
    /// Selects the journey tab as a click on it would.
    void ShowJourney();

    void OnStartClick();
    void OnDailyTaskClick();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ConnectTabs();
    void RefreshDailyShortcut();
    void OnRemoteSettings();
    void JourneyHintStep();
    void ShowJourneyHint();
    void RefreshJourneyLevels();
    void LeaveHome(std::function<bool()> start);
    void SetButtonsShown(bool shown);
    void SetTrigger(const char* name);

    HomeVisits* visits_ = nullptr;
    engine::ConnectionSet listening_;
    engine::Connection remoteSettings_;
    engine::Connection journeyDialog_;
    engine::TimerHandle comingCheck_;
    bool comingChecked_ = false;
};

}  // namespace Tavrin
