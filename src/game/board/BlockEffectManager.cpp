/*
 * Instantiates effect templates under this manager's node and places them at a world position;
 * ShowEffect adds a timed destroy on top of CreateEffect, which schedules none.
 */
#include "game/board/BlockEffectManager.h"

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/Template.h"
#include "game/board/BoardTiming.h"

namespace Tavrin {

engine::Node* BlockEffectManager::CreateEffect(const std::string& effectTemplate, engine::Vec2 pos) {
    if (effectTemplate.empty()) return nullptr;
    engine::Node* effect = engine::Template::Instantiate(effectTemplate, GetNode());
    if (!effect) return nullptr;
    effect->SetWorldPosition(pos);
    effect->SetActive(true);
    return effect;
}

engine::Node* BlockEffectManager::ShowEffect(const std::string& effectTemplate, engine::Vec2 pos) {
    engine::Node* effect = CreateEffect(effectTemplate, pos);
    if (!effect) return nullptr;
    // The effect may be gone before the delay ends, so the callback keeps a node reference and
    // re-checks it instead of holding the raw pointer.
    engine::NodeRef ref = effect->Ref();
    Extentions::DelayDoAction(*this, AsSeconds(recoverDelayTime), [ref] {
        if (engine::Node* n = ref.Get()) n->Destroy();
    });
    return effect;
}

}  // namespace Tavrin
