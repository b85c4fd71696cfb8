#pragma once
#include <functional>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "props/PropType.h"

namespace Tavrin {

/// One prop button beside the slots: its picture shows whether the prop is on, a badge shows the count
/// held, or a video badge when there is none.
class UIPropButton : public engine::Component {
  public:
    const char* TypeName() const override { return "UIPropButton"; }

    PropType propType = PropType::None;
    engine::Ref<engine::Button> button;
    /// The picture while off: the button's own picture when it starts.
    std::string spNormal;
    std::string spEnabled;
    engine::NodeRef objNum;
    engine::Ref<engine::Text> txtNum;
    engine::NodeRef objAd;
    /// Where the gift dialog's flying icon lands.
    engine::NodeRef objCenter;
    /// The group holding the badges, hidden while the guide points at the button (without one, both
    /// badges are hidden then).
    engine::NodeRef objNumGroup;
    bool isEnabled = false;
    int ownCount = 0;
    /// Raised by a click that switches the prop, with the new state.
    engine::Event<bool> onEnabledChange;
    /// Raised by a click on a prop that has none left: the player may watch a video for one.
    engine::Event<> onAdClick;

    /// Whether another prop is on right now (the prop manager answers). Unset: never.
    std::function<bool(PropType)> isOtherPropActive;
    /// Whether the first-play guide runs. Unset: the game core answers.
    std::function<bool()> isGuiding;

    void SetOwnCount(int count);
    /// Shows the on or off picture; raises nothing.
    void SetEnabled(bool enabled);
    bool IsGuideMe() const { return isGuideMe_; }
    void SetGuideMe(bool guideMe);
    /// Canvas position of `objCenter` (of the button when it has none).
    engine::Vec2 centerPos() const;

    void OnClick();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Image* ButtonImage() const;
    void ShowBadges();

    bool isGuideMe_ = false;
    bool spNormalTaken_ = false;
    engine::Connection click_;
};

}  // namespace Tavrin
