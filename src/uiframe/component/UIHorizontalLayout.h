#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

enum class RowAlignment { Left = 0, Center = 1, Right = 2 };

/// Lays out its node's active children in a row, in sibling order, each as wide as its box, `spacing`
/// apart, inside `paddingLeft` / `paddingRight`; their vertical positions are left alone. It runs after
/// every frame's updates and whenever Rebuild is called. With `fitTexts`, a child that shows a Text is
/// made as wide as its words came out when last drawn, so that an icon and a number sit together.
class UIHorizontalLayout : public engine::ComponentOf<UIHorizontalLayout> {
  public:
    const char* TypeName() const override { return "UIHorizontalLayout"; }

    float spacing = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    RowAlignment childAlignment = RowAlignment::Center;
    bool fitTexts = false;

    /// Puts the children in place now.
    void Rebuild();

    void Start() override { Rebuild(); }
    void LateUpdate(float) override { Rebuild(); }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace UIFrame
