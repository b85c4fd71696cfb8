#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace UIFrame {

/// On very tall screens (at least twice as high as wide) the node takes another position and scale.
class UIResolutionAdaptation : public engine::ComponentOf<UIResolutionAdaptation> {
  public:
    const char* TypeName() const override { return "UIResolutionAdaptation"; }
    engine::Vec2 anchoredPosition{};
    engine::Vec2 localScale{1.0f, 1.0f};

    void Awake() override;
    /// Height divided by width, in whole numbers, above 1.
    static bool IsVeryTall(int width, int height);
};

}  // namespace UIFrame
