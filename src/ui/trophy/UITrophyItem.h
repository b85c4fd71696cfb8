#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One month's trophy in the collection: its picture in its own colours with a glow when owned, a dark
/// silhouette otherwise, and its label "MM/yyyy". A tap on an owned trophy opens its figure.
class UITrophyItem : public engine::Component {
  public:
    const char* TypeName() const override { return "UITrophyItem"; }

    engine::NodeRef objOwnedEffect;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> button;
    int year = 0;
    int month = 0;
    bool owned = false;

    void SetData(int year, int month, const std::string& picture, bool owned);
    /// Opens the trophy's figure when owned; nothing otherwise.
    void OnClick();

    void Awake() override;
    void OnDestroy() override;

    static void Load(UITrophyItem& item, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    engine::Connection click_;
};

}  // namespace Tavrin
