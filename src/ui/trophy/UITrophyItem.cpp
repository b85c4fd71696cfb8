/*
 * Presents one month's trophy and opens its figure on a tap. SetData stores the month and
 * ownership along with the visuals, and OnClick later relies on those stored values. The click
 * connection lasts from Awake to OnDestroy.
 */
#include "ui/trophy/UITrophyItem.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "ui/trophy/UIDlgTrophyView.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

void UITrophyItem::Awake() {
    // A button linked in the template takes precedence; without one, a Button on the item's own
    // node is used, and with neither the item ignores taps.
    if (!button)
        if (auto* b = GetNode()->GetComponent<engine::Button>()) button = b;
    if (engine::Button* b = button.Get()) click_ = b->onClick.Connect([this] { OnClick(); });
}

void UITrophyItem::OnDestroy() {
    click_.Disconnect();
}

void UITrophyItem::SetData(int y, int m, const std::string& picture, bool isOwned) {
    year = y;
    month = m;
    owned = isOwned;
    if (engine::Node* glow = objOwnedEffect.Get()) glow->SetActive(isOwned);
    // The arguments are picked by index: year 2024 and month 3 give "03/2024".
    if (engine::Text* label = text.Get()) label->text = fmt::format("{1:02d}/{0}", y, m);
    if (engine::Image* img = image.Get()) {
        img->sprite = picture;
        // A trophy not earned yet is its own silhouette.
        img->color = isOwned ? engine::Color::White() : engine::Color::Black();
    }
}

void UITrophyItem::OnClick() {
    if (!owned) return;
    UIFrame::UISystem* system = UIFrame::UISystem::Instance();
    // The dialog instance comes from ShowPanel, so the figure is set after showing; without a UI
    // system nothing opens.
    UIDlgTrophyView* dialog = system ? system->ShowPanel<UIDlgTrophyView>() : nullptr;
    if (dialog) dialog->SetTrophy(year, month);
}

void UITrophyItem::Load(UITrophyItem& item, const nlohmann::json& f, engine::TemplateContext& context) {
    context.Link(f, "objOwnedEffect", item.objOwnedEffect);
    context.Link(f, "image", item.image);
    context.Link(f, "text", item.text);
    context.Link(f, "button", item.button);
}

}  // namespace Tavrin
