/*
 * Keeps a value within a range and mirrors it as the fill amount of an image. Setting, re-ranging
 * and animating all go through Apply, which clamps the value and then redraws.
 */
#include "game/ui/UISlider.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace Tavrin {

void UISlider::SetValue(float value) {
    move_.Kill();
    Apply(value);
}

// A running move is not stopped here; its later steps are clamped to the new range.
void UISlider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    Apply(value_);
}

void UISlider::MoveTo(float target, float seconds) {
    move_.Kill();
    engine::World* world = GetWorld();
    if (!world || seconds <= 0.0f) {
        Apply(target);
        return;
    }
    // The tween holds a Ref and looks the slider up at each step, so a step after the slider is
    // gone does nothing.
    engine::Ref<UISlider> self(this);
    move_ = world->Tweens()
                .Value(*GetNode(), value_, target, seconds,
                       [self](float v) {
                           if (UISlider* s = self.Get()) s->Apply(v);
                       })
                .SetEase(engine::Ease::Linear);
}

float UISlider::Normalized() const {
    const float span = maxValue - minValue;
    // An empty or reversed range gives 0 and avoids a division by zero. For 0 to 500, a value of
    // 125 gives 0.25.
    if (span <= 0.0f) return 0.0f;
    return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void UISlider::Apply(float value) {
    // std::clamp needs its lower bound first, so the two limits are sorted.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value_ = std::clamp(value, low, high);
    Refresh();
}

void UISlider::Refresh() {
    if (engine::Image* fill = fillImage.Get()) {
        fill->filled = true;
        fill->fillAmount = Normalized();
    }
}

void UISlider::Load(UISlider& slider, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "fillImage", slider.fillImage);
    engine::ReadField(fields, "minValue", slider.minValue);
    engine::ReadField(fields, "maxValue", slider.maxValue);
    float value = slider.value_;
    if (engine::ReadField(fields, "value", value)) slider.value_ = value;
}

}  // namespace Tavrin
