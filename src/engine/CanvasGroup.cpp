/*
 * Combines the settings of the enabled groups from a node up to the root, with a shared walk and
 * one folding step per query. Flags are and-ed and alphas multiplied, so 0.5 inside 0.5 gives
 * 0.25.
 */
#include "engine/CanvasGroup.h"

#include "engine/Node.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const Node& node, F&& f) {
    for (const Node* n = &node; n; n = n->Parent()) {
        bool stop = false;
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            f(*g);
            // Stops only after this node's remaining groups have also been applied.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::BlocksRaycasts(const Node& node) {
    bool blocks = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const Node& node) {
    bool on = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

float CanvasGroup::Alpha(const Node& node) {
    float a = 1.0f;
    ForEachGroup(node, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

}  // namespace engine
