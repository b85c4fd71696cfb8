#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "uiframe/CloneLinks.h"
#include "uiframe/component/UITabBtnGroup.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// A tab: selecting it shows its page and its selected background and icon, and deselects the other tabs
/// of its group. A click on a tab that is selected already does nothing. Its node needs a hit target.
class UITabButton : public engine::Component, public engine::IPointerClickHandler {
  public:
    UITabButton() = default;
    /// Copies the settings; references into its own subtree follow into the copy, `onClick` listeners stay.
    UITabButton(const UITabButton& other);
    const char* TypeName() const override { return "UITabButton"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UITabButton>(*this);
    }

    /// Its own box; its node when not set.
    engine::NodeRef myRectTrans;
    engine::Ref<UITabBtnGroup> group;
    engine::Ref<UITabPage> page;
    engine::NodeRef bgNormal;
    engine::NodeRef bgSelected;
    engine::NodeRef iconNormal;
    engine::NodeRef iconSelected;
    engine::NodeRef objRedPoint;
    bool _isSelected = false;
    /// Raised after a click selected this tab.
    engine::Event<> onClick;

    bool isSelected() const { return _isSelected; }
    /// Updates the look (and the page) without raising onClick and without touching the group.
    void SetIsSelected(bool selected);
    /// Selects this tab (unless it is selected), deselects the rest of the group, then raises onClick.
    virtual void OnClick();
    /// Makes `page` the tab's page (one built after the tab), as if the template had named it.
    void SetPage(UITabPage* page);
    void ShowRedPoint();
    void HideRedPoint();

    void OnPointerClick(const engine::PointerEventData& e) override;
    void Awake() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  protected:
    void UpdateView();

  private:
    CloneLinks links_;
};

}  // namespace UIFrame
