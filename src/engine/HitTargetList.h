#pragma once
#include <vector>

namespace engine {

class Node;

/// The nodes of a world that carry a live pointer target (an enabled Image, Text or HitTarget on a node
/// active in the world), in drawing order: the tree's pre-order, so that the last entry is drawn on top.
/// Hit testing reads it from the back instead of walking the whole tree.
///
/// Nodes keep it up to date themselves: an entry comes and goes as its node's first live target starts
/// and its last one stops (enabled, disabled, activated, destroyed), and a subtree that moves in the tree
/// is lifted out before the move and put back in its new place after it.
class HitTargetList {
  public:
    const std::vector<Node*>& InDrawingOrder() const { return nodes_; }

    /// Puts a node in its place; it must be in the world's tree.
    void Add(Node& node);
    /// Takes a node out; nothing when it is not listed.
    void Remove(Node& node);
    /// Takes out the entries of `root`'s subtree and answers them in drawing order.
    std::vector<Node*> Lift(Node& root);
    /// Puts back what Lift answered, once the subtree is in its new place in the same tree.
    void PutBack(const std::vector<Node*>& lifted);

    /// Whether `a` is drawn before `b` (pre-order of one tree).
    static bool DrawnBefore(const Node* a, const Node* b);

  private:
    std::vector<Node*> nodes_;
};

}  // namespace engine
