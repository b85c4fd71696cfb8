#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A picture slot on the map's trunk: an empty placeholder, the picture itself, or the picture being
/// revealed (its animated copy grows and brightens in, with a burst of sparkles).
class UIItem_TreeNodePicture : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_TreeNodePicture"; }

    engine::NodeRef objNone;
    engine::Ref<engine::Image> imgPicture;
    engine::Ref<engine::Image> imgAnimPicture;
    /// Shown while the reveal plays (sparkles); optional.
    engine::NodeRef objRevealEffect;
    float revealTime = 1.2f;

    /// The placeholder only.
    void SetNone();
    /// The picture set, visible when `show`; the placeholder hidden.
    void SetPicture(const std::string& sprite, bool show);
    /// The animated copy shows the same picture; the static one is hidden.
    void PlayAnim();
    /// Whether the picture is on show (static or revealing).
    bool IsShown() const;
    const std::string& Sprite() const { return sprite_; }

    static void Load(UIItem_TreeNodePicture& item, const nlohmann::json& fields,
                     engine::TemplateContext& context);

  private:
    void StopReveal();

    std::string sprite_;
    engine::TweenHandle scale_;
    engine::TweenHandle fade_;
};

}  // namespace Tavrin
