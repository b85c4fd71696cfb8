#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// Puts on screen what an animation controller's clips would show: the controller here only keeps states
/// and parameters, so this shows and hides nodes by them, once per frame.
///
/// - `layouts`: lists of nodes, one list per whole value of the float `parameter` (rounded); each list
///   is shown only while the parameter has its value.
/// - `states`: groups of nodes shown only while the controller is in one of the group's states.
///
///     { "type": "AnimatorVisuals", "animator": "@", "parameter": "Blend",
///       "layouts": [ ["@Classic"], ["@Daily"], ["@Level", "@BtnHomeBig"] ],
///       "states": [ { "states": ["ShowMenu", "MenuShown"], "nodes": ["@PauseMenu"] } ] }
class AnimatorVisuals : public engine::Component {
  public:
    const char* TypeName() const override { return "AnimatorVisuals"; }

    struct StateNodes {
        std::vector<std::string> states;
        std::vector<engine::NodeRef> nodes;
    };

    engine::Ref<engine::Animator> animator;
    std::string parameter = "Blend";
    std::vector<std::vector<engine::NodeRef>> layouts;
    std::vector<StateNodes> states;

    /// Shows and hides the nodes for the controller as it is now.
    void Apply();

    void Start() override { Apply(); }
    void LateUpdate(float) override { Apply(); }

    static void Load(AnimatorVisuals& visuals, const nlohmann::json& fields,
                     engine::TemplateContext& context);
};

}  // namespace Tavrin
