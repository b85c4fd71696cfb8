/*
 * Routes a pointer click through the overridable click handler, which resolves the loaded link and
 * opens it before listeners hear of it.
 */
#include "uiframe/component/UIUrlObject.h"

#include "engine/ComponentRegistry.h"
#include "orvane/device/SystemOpener.h"
#include "orvane/share/SDKConst.h"

namespace UIFrame {

std::string UIUrlObject::UrlToOpen(const std::string& link) {
    if (link.find('@') == std::string::npos) return link;
    // The whole string is escaped once, after joining, so the game name goes in raw.
    return Tavrin::SystemOpener::EscapeUri("mailto:" + link + "?subject=" + Tavrin::SDKConst::GameName);
}

void UIUrlObject::OnPointerClick(const engine::PointerEventData&) {
    OnClick();
}

void UIUrlObject::OnClick() {
    if (urlStr.empty()) return;
    Tavrin::SystemOpener::OpenURL(UrlToOpen(urlStr));
    onClick.Raise();
}

void UIUrlObject::LoadFields(const nlohmann::json& fields, engine::TemplateContext&) {
    engine::ReadField(fields, "urlStr", urlStr);
}

}  // namespace UIFrame
