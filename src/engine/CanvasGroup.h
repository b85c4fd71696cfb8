#pragma once
#include "engine/Component.h"

namespace engine {

class Node;

/// Switches for a whole subtree (a layer, a panel): its alpha, whether its buttons react, and whether
/// it takes part in hit testing at all. Groups nest: a subtree's values combine every enabled group
/// from the node up to the root, stopping after a group that ignores its parents.
class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    const char* TypeName() const override { return "CanvasGroup"; }

    /// Multiplies the alpha of everything drawn in the subtree.
    float alpha = 1.0f;
    /// False makes buttons and other controls of the subtree ignore clicks (they still block hits).
    bool interactable = true;
    /// False removes the subtree from hit testing: touches go through to what lies below.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The combined values for `node` (true / 1 when no group applies).
    static bool BlocksRaycasts(const Node& node);
    static bool Interactable(const Node& node);
    static float Alpha(const Node& node);
};

}  // namespace engine
