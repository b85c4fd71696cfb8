#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "uiframe/CloneLinks.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One day cell of a month grid: its number, whether it can be chosen (the disabled look otherwise),
/// the selection mark, and the finished mark with its animation. A click on the cell raises `onClick`;
/// the grid decides what a click on a cell that cannot be chosen means.
class UICalendar_Day : public engine::Component {
  public:
    UICalendar_Day() = default;
    /// Copies the settings; references into its own subtree follow into the copy, listeners stay.
    UICalendar_Day(const UICalendar_Day& other);
    const char* TypeName() const override { return "UICalendar_Day"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UICalendar_Day>(*this);
    }

    engine::NodeRef objBg;
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgSelected;
    engine::Ref<engine::Image> imgFinished;
    engine::Ref<engine::Text> txtDay;
    /// The look of a day that cannot be chosen (a day to come).
    std::string disabledSprite;
    engine::Color disabledTextColor = engine::Color::White();
    /// The cell's own look, taken when it is created.
    std::string enabledSprite;
    engine::Color enabledTextColor = engine::Color::White();
    float doFinishTime = 1.0f;
    engine::Ease doFinishEase = engine::Ease::OutBack;
    /// Optional: triggers "Finish", "Finished" and "UnFinished".
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> button;

    int day = 1;
    bool isCanSelect = false;
    engine::Event<UICalendar_Day&> onClick;

    /// Shows day `d`, chosen or not.
    void SetDay(int d, bool canSelect);
    /// Nothing shows: background, number and marks off, the animation off, not finished.
    void Hide();
    /// Shows the finished mark growing in (or the animation's "Finish"); `onComplete` after doFinishTime.
    void DoFinishAnim(std::function<void()> onComplete);
    bool isFinished() const { return isFinished_; }
    void SetFinished(bool finished);
    bool isSelected() const;
    void SetSelected(bool selected);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Load(UICalendar_Day& cell, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    UIFrame::CloneLinks links_;
    engine::Connection click_;
    engine::TimerHandle finish_;
    bool isFinished_ = false;
    bool lookTaken_ = false;
};

}  // namespace Tavrin
