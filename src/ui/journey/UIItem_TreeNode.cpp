/*
 * Dresses one piece of the map's tree in a theme's picture and links the places and picture slots
 * that the levels page gathers from it.
 */
#include "ui/journey/UIItem_TreeNode.h"

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"

namespace Tavrin {

void UIItem_TreeNode::SetTheme(int themeId) {
    engine::Image* img = imgTree.Get();
    if (!img || spThemes.empty()) return;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const bool known = themeId >= 0 && size_t(themeId) < spThemes.size();
    img->sprite = spThemes[known ? size_t(themeId) : 0];
}

void UIItem_TreeNode::Load(UIItem_TreeNode& item, const nlohmann::json& f, engine::TemplateContext& context) {
    context.LinkList(f, "lstNodes", item.lstNodes);
    context.LinkList(f, "lstPictures", item.lstPictures);
    context.Link(f, "imgTree", item.imgTree);
    engine::ReadField(f, "spThemes", item.spThemes);
}

}  // namespace Tavrin
