#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerEvents.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// A clickable link. A click opens `urlStr` with the system's opener (an address with "@" in it starts a
/// mail to it, with the product name as subject), then raises `onClick`; an empty link does nothing. The
/// opener takes web, mail and store addresses only. Its node needs a hit target.
class UIUrlObject : public engine::ComponentOf<UIUrlObject>, public engine::IPointerClickHandler {
  public:
    UIUrlObject() = default;
    /// Copies the link; `onClick` listeners stay with the original.
    UIUrlObject(const UIUrlObject& other)
        : engine::ComponentOf<UIUrlObject>(other), engine::IPointerClickHandler(), urlStr(other.urlStr) {}
    const char* TypeName() const override { return "UIUrlObject"; }

    std::string urlStr;
    engine::Event<> onClick;

    /// The click handler.
    virtual void OnClick();
    /// What a click on `link` opens: the link itself, or for an address with "@" the mail
    /// "mailto:" + address + "?subject=" + the product name, escaped as an absolute URI.
    static std::string UrlToOpen(const std::string& link);
    void OnPointerClick(const engine::PointerEventData& e) override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace UIFrame
