#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "ui/trophy/UITrophyItem.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One year page of the collection: the twelve trophies in month order.
class UIMonthlyTrophys : public engine::Component {
  public:
    const char* TypeName() const override { return "UIMonthlyTrophys"; }

    std::vector<engine::Ref<UITrophyItem>> lstTrophies;

    /// Each month's picture, owned when its trophy was earned.
    void UpdateTrophys(int year);

    static void Load(UIMonthlyTrophys& page, const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace Tavrin
