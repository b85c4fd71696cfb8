#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "engine/Tween.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

enum class ScollWay { Left = 0, Right = 1 };

/// A carousel of exactly three items in a strip, the middle one showing. A drag past `backRate` of an item
/// width swings the strip one item over; then the items turn round (the first goes last after a swing to
/// the left, the last goes first after one to the right), the strip jumps back to 0 and `onScollComplete`
/// tells the direction, so that the owner can refill the items (previous, current, next).
///
/// The items keep the three places they had when the carousel started: after a turn, each item takes the
/// place of its new position.
class UIScrollLoop : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
  public:
    const char* TypeName() const override { return "UIScrollLoop"; }

    bool horizontal = true;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    engine::NodeRef content;
    std::vector<engine::NodeRef> items;
    float backRate = 0.3f;
    float doTime = 0.5f;
    engine::Ease doEase = engine::Ease::OutQuad;
    /// The item size; zero takes the first item's size when the carousel starts.
    engine::Vec2 size;
    float backDistance = 0.0f;
    engine::Event<ScollWay> onScollComplete;

    void Start() override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void Complete(ScollWay way);

    std::vector<engine::Vec2> places_;
    engine::TweenHandle move_;
};

}  // namespace UIFrame
