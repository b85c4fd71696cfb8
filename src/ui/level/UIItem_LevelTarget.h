#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One goal line of the level dialogs: the item's picture and a count.
///
///     { "type": "UIItem_LevelTarget", "imgIcon": "@Icon", "txtCount": "@Count" }
class UIItem_LevelTarget : public engine::Component {
  public:
    const char* TypeName() const override { return "UIItem_LevelTarget"; }

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtCount;
    int itemId = 0;

    /// Icon sizes: obstacles (identifiers below 11) and items.
    static constexpr engine::Vec2 kObstacleIconSize{64.0f, 64.0f};
    static constexpr engine::Vec2 kItemIconSize{100.0f, 100.0f};

    /// Shows the line: item `id`'s picture and `count`.
    void SetData(int id, int count);
    /// What is left of a goal: hidden when `now` has reached `count`, else `count` − `now`.
    void SetData(int id, int now, int count);

    /// The icon's canvas position, and its size on screen (its layout size times the line's scale).
    engine::Vec2 iconPos() const;
    engine::Vec2 iconSize() const;

    static void Load(UIItem_LevelTarget& line, const nlohmann::json& fields,
                     engine::TemplateContext& context);
};

}  // namespace Tavrin
