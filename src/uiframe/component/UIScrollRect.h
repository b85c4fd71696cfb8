#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"
#include "engine/ScrollView.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

enum class Direction { Horizontal = 0, Vertical = 1 };

/// A scroll view that hands drags across its own direction to the scroller around it: a vertical list in
/// a horizontal pager scrolls on a mostly vertical drag and lets a mostly horizontal one move the pager.
///
/// `parentScroll` is the nearest scroll view above its node unless something (a pager) set it first; its
/// own direction is Horizontal when it scrolls horizontally, else Vertical.
class UIScrollRect : public engine::ScrollView {
  public:
    UIScrollRect() = default;
    UIScrollRect(const UIScrollRect& other);
    const char* TypeName() const override { return "UIScrollRect"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UIScrollRect>(*this);
    }

    Direction _direction = Direction::Vertical;
    Direction _beginDirection = Direction::Vertical;
    /// The enclosing scroller (a scroll view or a pager), or nothing.
    engine::Ref<engine::Component> parentScroll;

    /// Normalised position and content position back to (0, 0).
    void BackToStart();
    /// Moves the content so that `obj`, a direct child of it, sits at the start, shifted by `offset`.
    void ScrollToObject(engine::Node* obj, engine::Vec2 offset);

    void Start() override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
    void OnScroll(const engine::PointerEventData& e) override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    bool HandsToParent() const;
};

}  // namespace UIFrame
