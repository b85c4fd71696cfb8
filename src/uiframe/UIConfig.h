#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"

namespace UIFrame {

/// One screen of the configuration: the panel's class name (without namespace), the template it is built
/// from, and its sort order.
struct UIInfo {
    std::string ClassName;
    /// The template's name (assets/ui/<name>.json).
    std::string templateName;
    int order = 0;

    bool operator<(const UIInfo& other) const { return order < other.order; }
};

/// The screens the UI system can create on demand: the record "UIConfig" (assets/config/UIConfig.json),
/// loaded on first use:
///
///     { "UIs": [ { "ClassName": "UIDemoScreen", "template": "DemoScreen", "order": 10 } ] }
///
/// A row without a class name or template, or with a field of the wrong kind, is logged and left out.
class UIConfig : public Tavrin::ScriptableSingleton<UIConfig> {
  public:
    std::vector<UIInfo> UIs;

    /// The first row whose ClassName equals `className` exactly, or null.
    const UIInfo* Find(std::string_view className) const;

    /// False when `json` is not a screen table (no "UIs" list).
    bool FromJson(const nlohmann::json& json);
};

}  // namespace UIFrame
