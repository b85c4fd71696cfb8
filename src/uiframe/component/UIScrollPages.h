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

/// A horizontal pager: `content` is a strip holding `pages` left to right, one page width apart, and the
/// strip's x is −width × the page index. A drag moves the strip; on release it settles on the next page
/// when dragged left by more than `backRate` of a page, on the previous one when dragged right that far,
/// else back on the current one. The strip cannot be dragged past the first or the last page. While
/// resting, only the current page is shown.
class UIScrollPages : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
  public:
    const char* TypeName() const override { return "UIScrollPages"; }

    engine::NodeRef content;
    std::vector<engine::NodeRef> pages;
    int _nowShowPageIndex = 0;
    float backRate = 0.3f;
    float doTime = 0.5f;
    engine::Ease doEase = engine::Ease::OutQuad;
    /// The page size; zero takes the first page's size when the pager starts.
    engine::Vec2 size;
    float backDistance = 0.0f;
    /// Drag distance since the drag began, in the strip's layout units.
    float totalOffset = 0.0f;
    engine::Event<> onScollBegin;
    engine::Event<> onScollComplete;
    engine::TweenHandle tweenerMove;

    int nowShowPageIndex() const { return _nowShowPageIndex; }
    /// Goes to a page (an index outside the pages is ignored), jumping or settling there as after a drag.
    void SetNowShowPage(int pageIndex, bool anim);
    /// Towards the next page.
    bool CanMoveLeft() const;
    /// Towards the previous page.
    bool CanMoveRight() const;

    void Start() override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void Settle();
    void ShowAllPages();
    void ShowOnlyCurrent();
};

}  // namespace UIFrame
