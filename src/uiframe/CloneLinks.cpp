/*
 * Turns references inside a copied widget into child-index paths and later back into references.
 * Copy passes each field to Note, which either shares the reference as it is or clears it and
 * queues a path. Resolve then walks the queue from the copy's node. The queued actions refer to
 * the copy's fields directly, so the component must stay at the same address until then.
 */
#include "uiframe/CloneLinks.h"

#include <algorithm>

namespace UIFrame {

namespace {
std::ptrdiff_t OffsetIn(const engine::Component& owner, const void* field) {
    // Source and copy have the same layout, so one field has the same byte offset in both.
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(&owner);
}
}  // namespace

std::optional<std::vector<int>> CloneLinks::PathWithin(const engine::Node* root, const engine::Node* target) {
    if (!root || !target) return std::nullopt;
    std::vector<int> path;
    // Climbs from the target, so the indices come out reversed. The third child of the root's
    // first child yields {2, 0}, turned into {0, 2}; the root itself yields an empty path.
    for (const engine::Node* n = target; n != root; n = n->Parent()) {
        if (!n->Parent()) return std::nullopt;
        path.push_back(n->SiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void CloneLinks::Copy(const engine::Component& source, const CloneLinks& sourceLinks,
                      const engine::Component& self, const engine::NodeRef& from, engine::NodeRef& to) {
    Note(
        source, sourceLinks, self, &from, &to, from.Get(), [&to] { to = engine::NodeRef(); },
        [&to, &from] { to = from; }, [&to](engine::Node& node) { to = node.Ref(); });
}

void CloneLinks::Note(const engine::Component& source, const CloneLinks& sourceLinks,
                      const engine::Component& self, const void* fromField, void* toField,
                      const engine::Node* target, std::function<void()> clear, std::function<void()> share,
                      std::function<void(engine::Node&)> assign) {
    const std::ptrdiff_t offset = OffsetIn(self, toField);
    std::optional<std::vector<int>> path;
    if (target) {
        path = PathWithin(source.GetNode(), target);
    } else {
        // The original may be a copy that has not woken yet: its reference is still only a path.
        const std::ptrdiff_t sourceOffset = OffsetIn(source, fromField);
        for (const auto& p : sourceLinks.pending_)
            if (p.offset == sourceOffset) path = p.path;
    }
    // Reached for a target outside the subtree and for an empty reference with nothing noted in
    // the source.
    if (!path) {
        share();
        return;
    }
    clear();
    pending_.push_back({offset, std::move(*path), std::move(assign)});
}

void CloneLinks::Resolve(engine::Node& root) {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        engine::Node* node = &root;
        for (int index : p.path) {
            node = node ? node->Child(static_cast<size_t>(index)) : nullptr;
        }
        // If a child on the path is missing, the reference stays empty.
        if (node) p.assign(*node);
    }
}

}  // namespace UIFrame
