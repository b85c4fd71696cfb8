#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "ui/journey/UIItem_TreeNodePicture.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A piece of the journey map's tree (the root, or a trunk piece that repeats upwards): the places where
/// level nodes sit, bottom to top, and the picture slots beside the trunk.
class UIItem_TreeNode : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_TreeNode"; }

    std::vector<engine::NodeRef> lstNodes;
    std::vector<engine::Ref<UIItem_TreeNodePicture>> lstPictures;
    /// The piece's own picture, drawn for each theme: `spThemes[theme]`, entry 0 without a theme.
    engine::Ref<engine::Image> imgTree;
    std::vector<std::string> spThemes;

    /// The piece in theme `themeId`'s look (0: no theme; an unknown theme looks like none).
    void SetTheme(int themeId);

    static void Load(UIItem_TreeNode& item, const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace Tavrin
