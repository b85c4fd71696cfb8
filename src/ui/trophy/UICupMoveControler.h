#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// Slides a cup picture into place each time its panel shows: back to where it started, then after
/// `cupMoveDelay` over to the target.
class UICupMoveControler : public engine::Component {
  public:
    const char* TypeName() const override { return "UICupMoveControler"; }

    engine::NodeRef objAnimCup;
    engine::NodeRef objMoveTarget;
    float cupMoveTime = 0.3f;
    float cupMoveDelay = 1.2f;
    engine::Ease cupMoveEase = engine::Ease::OutCirc;
    /// The cup's canvas position when the component was created.
    engine::Vec2 baseCupPos;

    void Awake() override;
    void OnEnable() override;

    static void Load(UICupMoveControler& c, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    engine::TimerHandle move_;
};

}  // namespace Tavrin
