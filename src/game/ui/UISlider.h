#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A progress bar over a range of values (a score out of a target score): its fill image shows how far
/// `value` is from `minValue` to `maxValue`.
///
///     { "type": "UISlider", "fillImage": "@Fill", "maxValue": 500 }
class UISlider : public engine::Component {
  public:
    const char* TypeName() const override { return "UISlider"; }

    /// A filled image (its fill amount is driven).
    engine::Ref<engine::Image> fillImage;
    float minValue = 0.0f;
    float maxValue = 1.0f;

    float Value() const { return value_; }
    /// Sets the value at once (clamped to the range) and stops a running move.
    void SetValue(float value);
    /// A new range; the value is clamped into it.
    void SetRange(float min, float max);
    /// Moves the value to `target` over `seconds` (linear), replacing a running move.
    void MoveTo(float target, float seconds);
    /// The fill amount the value gives (0 when the range is empty).
    float Normalized() const;

    void Awake() override { Refresh(); }

    static void Load(UISlider& slider, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void Apply(float value);
    void Refresh();

    float value_ = 0.0f;
    engine::TweenHandle move_;
};

}  // namespace Tavrin
