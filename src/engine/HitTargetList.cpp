/*
 * Keeps a vector of nodes sorted by tree pre-order, which DrawnBefore works out from parent links
 * and sibling order at each comparison. Add, Lift and PutBack use binary search, so the list must
 * already be in order when they run; a subtree moved while still listed would break that. Remove
 * compares pointers only.
 */
#include "engine/HitTargetList.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

namespace {

int Depth(const Node* n) {
    int depth = 0;
    for (; n->Parent(); n = n->Parent()) ++depth;
    return depth;
}

}  // namespace

bool HitTargetList::DrawnBefore(const Node* a, const Node* b) {
    if (a == b) return false;
    int depthA = Depth(a), depthB = Depth(b);
    // An ancestor is drawn before its subtree.
    for (; depthA > depthB; --depthA) {
        a = a->Parent();
        if (a == b) return false;
    }
    for (; depthB > depthA; --depthB) {
        b = b->Parent();
        if (b == a) return true;
    }
    while (a->Parent() != b->Parent()) a = a->Parent(), b = b->Parent();
    const Node* parent = a->Parent();
    // Two different roots share no tree, so neither comes first.
    if (!parent) return false;
    for (const auto& child : parent->Children()) {
        if (child.get() == a) return true;
        if (child.get() == b) return false;
    }
    return false;
}

void HitTargetList::Add(Node& node) {
    // Trees are mostly built front to back: most entries go last.
    if (nodes_.empty() || DrawnBefore(nodes_.back(), &node)) {
        nodes_.push_back(&node);
        return;
    }
    nodes_.insert(std::lower_bound(nodes_.begin(), nodes_.end(), &node, DrawnBefore), &node);
}

void HitTargetList::Remove(Node& node) {
    // Subtrees are taken down leaves first, so the entry is usually near the end.
    const auto at = std::find(nodes_.rbegin(), nodes_.rend(), &node);
    // A reverse iterator's base lies one past its element, hence the extra step.
    if (at != nodes_.rend()) nodes_.erase(std::next(at).base());
}

std::vector<Node*> HitTargetList::Lift(Node& root) {
    const auto first = std::lower_bound(nodes_.begin(), nodes_.end(), &root, DrawnBefore);
    // Pre-order keeps a subtree's entries together, beginning at the root's place even when the
    // root itself is not listed.
    auto last = first;
    while (last != nodes_.end() && (*last == &root || (*last)->IsDescendantOf(&root))) ++last;
    std::vector<Node*> lifted(first, last);
    nodes_.erase(first, last);
    return lifted;
}

void HitTargetList::PutBack(const std::vector<Node*>& lifted) {
    if (lifted.empty()) return;
    // The whole run fits at one place, since none of its subtree is listed now.
    const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), lifted.front(), DrawnBefore);
    nodes_.insert(at, lifted.begin(), lifted.end());
}

}  // namespace engine
