#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace UIFrame {

/// Keeps a copied widget's references pointing into its own copy.
///
/// Node::Clone copies a widget before its copied node exists, so a reference to a node of the original's
/// own subtree (its label, its icon) would still point at the original. In the copy constructor each such
/// reference is noted as a path of child indices from the original's node and left empty; Resolve, called
/// when the copy wakes, follows the paths from the copy's node. References to nodes outside the subtree
/// (a shared group, a page elsewhere) are copied as they are.
class CloneLinks {
  public:
    CloneLinks() = default;
    // A copied widget starts with nothing noted; its copy constructor notes its own references.
    CloneLinks(const CloneLinks&) {}
    CloneLinks& operator=(const CloneLinks&) { return *this; }

    void Copy(const engine::Component& source, const CloneLinks& sourceLinks, const engine::Component& self,
              const engine::NodeRef& from, engine::NodeRef& to);
    template <class T>
    void Copy(const engine::Component& source, const CloneLinks& sourceLinks, const engine::Component& self,
              const engine::Ref<T>& from, engine::Ref<T>& to) {
        const T* target = from.Get();
        Note(
            source, sourceLinks, self, &from, &to,
            target ? static_cast<const engine::Component*>(target)->GetNode() : nullptr,
            [&to] { to = engine::Ref<T>(); }, [&to, &from] { to = from; },
            [&to](engine::Node& node) {
                if (T* c = node.GetComponent<T>()) to = engine::Ref<T>(c);
            });
    }
    template <class T>
    void CopyList(const engine::Component& source, const CloneLinks& sourceLinks,
                  const engine::Component& self, const std::vector<engine::Ref<T>>& from,
                  std::vector<engine::Ref<T>>& to) {
        to.assign(from.size(), engine::Ref<T>());
        for (size_t i = 0; i < from.size(); ++i) Copy(source, sourceLinks, self, from[i], to[i]);
    }

    /// Follows the noted paths from the copy's node; later calls do nothing.
    void Resolve(engine::Node& root);

  private:
    struct Pending {
        // Where the field sits in its component, so that a copy of a copy that has not woken yet can still
        // find the path noted for it.
        std::ptrdiff_t offset;
        std::vector<int> path;
        std::function<void(engine::Node&)> assign;
    };
    void Note(const engine::Component& source, const CloneLinks& sourceLinks, const engine::Component& self,
              const void* fromField, void* toField, const engine::Node* target, std::function<void()> clear,
              std::function<void()> share, std::function<void(engine::Node&)> assign);
    static std::optional<std::vector<int>> PathWithin(const engine::Node* root, const engine::Node* target);

    std::vector<Pending> pending_;
};

}  // namespace UIFrame
