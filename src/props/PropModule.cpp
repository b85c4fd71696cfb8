/*
 * Connects the props to the template system and to the game. The constructor registers the two
 * components with their field loaders, along with the gift dialog, so it has to run before a
 * template that names them is built. The two game calls are passed on to the prop manager if one
 * exists.
 */
#include "props/PropModule.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "props/DlgGetProps.h"
#include "props/PropManager.h"
#include "props/UIPropButton.h"
#include "uiframe/UIFrameComponents.h"

namespace Tavrin {

namespace {

// Accepts the number or the exact name, so 1 and "Rotate" give the same type. A missing field
// keeps the current value silently; 3, 1.5 or "rotate" keep it too but log the warning.
void ReadPropType(const nlohmann::json& fields, PropType& out) {
    const auto it = fields.find("propType");
    if (it == fields.end()) return;
    if (it->is_number_integer()) {
        const int value = it->get<int>();
        // The range follows the enumerators of PropType; a new one needs this limit, the names
        // below and the warning text extended.
        if (value >= 0 && value <= 2) {
            out = static_cast<PropType>(value);
            return;
        }
    } else if (it->is_string()) {
        const std::string name = it->get<std::string>();
        if (name == "None")
            out = PropType::None;
        else if (name == "Rotate")
            out = PropType::Rotate;
        else if (name == "OneBlock")
            out = PropType::OneBlock;
        // A known name leaves here, before the warning that all rejected values fall through to.
        if (name == "None" || name == "Rotate" || name == "OneBlock") return;
    }
    engine::Log::Warning("[Template] field 'propType' of UIPropButton must be None, Rotate or OneBlock");
}

void LoadPropButton(UIPropButton& b, const nlohmann::json& fields, engine::TemplateContext& context) {
    ReadPropType(fields, b.propType);
    context.Link(fields, "button", b.button);
    engine::ReadField(fields, "spEnabled", b.spEnabled);
    context.Link(fields, "objNum", b.objNum);
    context.Link(fields, "txtNum", b.txtNum);
    context.Link(fields, "objAd", b.objAd);
    context.Link(fields, "objCenter", b.objCenter);
    context.Link(fields, "objNumGroup", b.objNumGroup);
}

void LoadPropManager(PropManager& m, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "uiClickPanel", m.uiClickPanel);
    context.Link(fields, "propRotate", m.propRotate);
    context.Link(fields, "propOneBlock", m.propOneBlock);
}

}  // namespace

PropModule::PropModule() {
    engine::ComponentRegistry::Register<UIPropButton>("UIPropButton", LoadPropButton);
    engine::ComponentRegistry::Register<PropManager>("PropManager", LoadPropManager);
    UIFrame::RegisterPanel<DlgGetProps>();
}

// The game may call this when there is no play screen; Existing then gives null and nothing
// happens.
void PropModule::EndPropMode() {
    if (PropManager* props = PropManager::Existing()) props->OnGameEnd();
}

void PropModule::OnShapeDrop(bool shapeRotated) {
    if (PropManager* props = PropManager::Existing()) props->OnShapeDrop(shapeRotated);
}

}  // namespace Tavrin
