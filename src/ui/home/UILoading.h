#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Scheduler.h"
#include "uiframe/UIFullPanel.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The transition shown for a moment between the home screen and the game: one of three animations,
/// then the action that leaves home.
class UILoading : public UIFrame::UIFullPanel {
  public:
    /// Seconds the panel stays before its action runs.
    float waitingTime = 1.0f;
    /// Plays "Play1", "Play2" or "Play3".
    engine::Ref<engine::Animator> playAnimator;

    /// The full-screen show, then one of the three transition variants, chosen at random.
    void Show() override;
    /// Show(), then `action` after `waitingTime` seconds (dropped when the panel goes first).
    void Show(std::function<void()> action);

    /// The variant the last Show played (1 … 3; 0 before any).
    int Variant() const { return variant_; }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  private:
    int variant_ = 0;
    engine::TimerHandle pending_;
};

}  // namespace Tavrin
