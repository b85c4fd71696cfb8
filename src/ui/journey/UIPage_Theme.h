#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Event.h"
#include "engine/Scheduler.h"
#include "uiframe/component/UIScrollPages.h"
#include "uiframe/component/UITabButton.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class UIPage_Levels;
class UIPage_Collection;

/// The journey tab: the current theme's map and the collection of the badges of every theme played, on
/// two pages side by side, with a tab button for each.
class UIPage_Theme : public UIFrame::UITabPage {
  public:
    /// The page last created (null once it is gone).
    static inline UIPage_Theme* Instance = nullptr;
    /// Where the player came from, for analytics: "mainpage", "game" (back from a journey level) or
    /// "popup" (the new-theme hint). Back to "mainpage" whenever the page goes.
    static inline std::string origin = "mainpage";

    engine::Ref<UIFrame::UITabButton> tabBtnLevels;
    engine::Ref<UIFrame::UITabButton> tabBtnCollection;
    engine::Ref<UIFrame::UIScrollPages> scrollPages;
    engine::Ref<UIPage_Levels> uiLevels;
    engine::Ref<UIPage_Collection> uiCollection;

    /// After half a second, scrolls to the collection page.
    void ChangeToCollectionPage();
    /// 0 the map, 1 the collection.
    int ShownPage() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void SelectPage(int page);
    void SetTabsEnabled(bool enabled);
    void MarkTabs();

    engine::ConnectionSet listening_;
    engine::TimerHandle toCollection_;
};

}  // namespace Tavrin
