/*
 * Shows and hides nodes to match an animator's float parameter and current state. Load sizes the
 * lists and registers resolvers that fill in the node references later; Apply then reads the
 * animator afresh on each call and keeps no memory of the last result. Layouts are applied before
 * states, so a node named in both ends up as its last state group says.
 */
#include "game/ui/AnimatorVisuals.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"

namespace Tavrin {

namespace {

// Runs for each list on every frame, so SetActive is called only where the node's own flag really
// changes.
void SetShown(const std::vector<engine::NodeRef>& nodes, bool shown) {
    for (const auto& ref : nodes)
        if (engine::Node* n = ref.Get(); n && n->ActiveSelf() != shown) n->SetActive(shown);
}

// A list of references, resolved into `out` in the second pass of the build.
bool ReadNodeList(const nlohmann::json& list, std::vector<engine::NodeRef>& out,
                  engine::TemplateContext& context, const char* key) {
    if (!list.is_array()) {
        engine::LogFieldError(key, "must be a list of references");
        return false;
    }
    // The resolvers below hold a reference to this list and an index, so it must not be resized or
    // moved until they have run.
    out.assign(list.size(), engine::NodeRef());
    for (size_t i = 0; i < list.size(); ++i)
        context.ResolveNode(list[i], [&out, i](engine::Node& node) { out[i] = node.Ref(); });
    return true;
}

}  // namespace

void AnimatorVisuals::Apply() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (!layouts.empty()) {
        // Rounds to the nearest whole number: 1.4 picks list 1 and 1.6 picks list 2. A value with
        // no list, such as -1, hides them all.
        const long chosen = std::lround(a->GetFloat(parameter));
        for (size_t i = 0; i < layouts.size(); ++i) SetShown(layouts[i], static_cast<long>(i) == chosen);
    }
    for (const auto& group : states) {
        const bool shown =
            std::find(group.states.begin(), group.states.end(), a->CurrentStateName()) != group.states.end();
        SetShown(group.nodes, shown);
    }
}

void AnimatorVisuals::Load(AnimatorVisuals& v, const nlohmann::json& fields,
                           engine::TemplateContext& context) {
    context.Link(fields, "animator", v.animator);
    engine::ReadField(fields, "parameter", v.parameter);
    if (auto it = fields.find("layouts"); it != fields.end()) {
        if (!it->is_array()) {
            engine::LogFieldError("layouts", "must be a list of lists of references");
        } else {
            // Sized before any reference resolves: the resolvers keep pointers into these lists.
            v.layouts.assign(it->size(), {});
            for (size_t i = 0; i < it->size(); ++i) ReadNodeList((*it)[i], v.layouts[i], context, "layouts");
        }
    }
    if (auto it = fields.find("states"); it != fields.end()) {
        if (!it->is_array()) {
            engine::LogFieldError("states", "must be a list of { states, nodes }");
        } else {
            v.states.assign(it->size(), {});
            // A malformed entry is skipped but keeps its slot as an empty group, which matches no
            // state and holds no nodes.
            for (size_t i = 0; i < it->size(); ++i) {
                const auto& entry = (*it)[i];
                if (!entry.is_object()) {
                    engine::LogFieldError("states", "holds an entry that is not an object");
                    continue;
                }
                engine::ReadField(entry, "states", v.states[i].states);
                if (auto nodes = entry.find("nodes"); nodes != entry.end())
                    ReadNodeList(*nodes, v.states[i].nodes, context, "nodes");
            }
        }
    }
}

}  // namespace Tavrin
