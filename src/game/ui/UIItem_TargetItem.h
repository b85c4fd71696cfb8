#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/levels/GameTarget.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One item counter of the top bar: the item's picture and "count/need".
///
///     { "type": "UIItem_TargetItem", "imgIcon": "@Icon", "textNum": "@Num", "startDelay": 0.05 }
class UIItem_TargetItem : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_TargetItem"; }

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> textNum;
    /// The target entry it counts.
    TargetItem targetItem;
    /// The count shown.
    int itemCount = 0;
    float scaleRate = 0.9f;
    float scaleTime = 0.1f;
    engine::Ease scaleEase = engine::Ease::OutBack;
    float startDelay = 0.0f;

    /// Icon sizes: obstacles (identifiers below 11) and items.
    static constexpr engine::Vec2 kObstacleIconSize{64.0f, 64.0f};
    static constexpr engine::Vec2 kItemIconSize{100.0f, 100.0f};

    /// Shows `item`'s picture and counts; unless the level resumes from its journey record, the icon and
    /// the number stay hidden until Show().
    void SetData(const TargetItem& item);
    /// Reveals the icon and the number.
    void Show();
    /// One more counted (never beyond the need), then the icon pulses.
    void AddCount();

    const std::string& iconSprite() const;
    /// Canvas positions and the icon's size, for the flying icons.
    engine::Vec2 iconPos() const;
    engine::Vec2 iconSize() const;
    engine::Vec2 textPos() const;

    static void Load(UIItem_TargetItem& item, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void RefreshText();
    void SetPartsShown(bool shown);
};

}  // namespace Tavrin
