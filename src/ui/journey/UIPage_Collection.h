#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

struct ThemeData;

/// A badge slot of the collection: the theme's frame and the badge's picture.
class UIItem_Badge : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_Badge"; }

    engine::Ref<engine::Image> imgFrame;
    engine::Ref<engine::Image> imgIcon;

    void SetData(const std::string& frame, const std::string& icon);

    static void Load(UIItem_Badge& item, const nlohmann::json& fields, engine::TemplateContext& context);
};

/// One theme in the collection: its date, whether it is still running, and the badges it earned.
class UIItem_Collection : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_Collection"; }

    /// The label telling that the theme is still running.
    engine::NodeRef objTimeText;
    engine::Ref<engine::Text> txtDate;
    std::vector<engine::Ref<UIItem_Badge>> lstBadges;
    /// The decoration on top of the last entry.
    engine::NodeRef objTopLoop;
    /// The theme's name, when the template has a place for it.
    engine::Ref<engine::Text> txtTitle;
    std::vector<std::string> themeTitles;

    void SetData(const ThemeData& theme);

    static void Load(UIItem_Collection& item, const nlohmann::json& fields, engine::TemplateContext& context);
};

/// The badges of every theme played, one entry per theme in the order they were started; a hint when no
/// theme was ever played.
class UIPage_Collection : public UIFrame::UITabPage {
  public:
    /// The template entry, reused as the first.
    engine::Ref<UIItem_Collection> objCollection;
    std::vector<engine::Ref<UIItem_Collection>> lstCollections;
    engine::NodeRef objNoneHint;
    /// The template the further entries are built from (the first one's).
    std::string entryTemplate = "JourneyCollectionItem";
    /// The entries' distance: the newest theme on top, the older ones below.
    float entrySpacing = 560.0f;

    void UpdateView();

    void OnEnable() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  private:
    // Where the template entry sits: the newest entry's place.
    engine::Transform firstPlace_;
    bool firstPlaced_ = false;
};

}  // namespace Tavrin
