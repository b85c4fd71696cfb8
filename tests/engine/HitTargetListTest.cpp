// The world's list of hit targets against the plain walk of the whole tree that it replaces: after every
// one of thousands of random changes (nodes made, moved, reordered, shown, hidden, destroyed; pictures,
// texts, catch areas, groups and masks added, switched and removed; boxes moved, scaled and turned) the
// list is the tree's drawing order of the nodes that can catch pointers, and every hit test answers the
// same nodes in the same order as the walk.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/HitTarget.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/PointerTarget.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "support/TestWorld.h"

using engine::InputSystem;
using engine::Node;
using engine::Vec2;

namespace {

// One enabled component with raycastTarget on is enough. Whether the node itself is active is left
// to the caller, WalkHits.
bool WalkIsHitTarget(const Node& node) {
    for (auto* i : node.GetComponents<engine::Image>())
        if (i->Enabled() && i->raycastTarget) return true;
    for (auto* t : node.GetComponents<engine::Text>())
        if (t->Enabled() && t->raycastTarget) return true;
    for (auto* h : node.GetComponents<engine::HitTarget>())
        if (h->Enabled() && h->raycastTarget) return true;
    return false;
}

// Hit testing as a walk of the whole tree, topmost first.
void WalkHits(const Node& node, Vec2 point, bool blocked, std::vector<Node*>& out) {
    // Returning here drops the whole subtree, so children of an inactive or dying node are never
    // hit.
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    for (auto* g : node.GetComponents<engine::CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // A group adds its block to the inherited one unless it ignores its parents, when its own
        // setting alone counts. For example, under a group with blocksRaycasts off, a group that
        // ignores its parents and has blocksRaycasts on makes its subtree reachable again. The
        // flag is this call's own copy, so siblings are not affected.
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
    }
    bool clipped = false;
    // A point outside an enabled mask's box hides the children only; the node itself needs the
    // point in the same box anyway.
    for (auto* m : node.GetComponents<engine::RectMask>())
        if (m->Enabled() && !InputSystem::BoxContains(node, point)) clipped = true;
    if (!clipped) {
        const auto& children = node.Children();
        // Later children are drawn over earlier ones, so they are visited first, and children come
        // before their parent: out starts with the topmost node.
        for (size_t i = children.size(); i-- > 0;) WalkHits(*children[i], point, blocked, out);
    }
    // A block stops this node but not the descent above, because a group further down may lift it.
    if (!blocked && WalkIsHitTarget(node) && InputSystem::BoxContains(node, point))
        out.push_back(const_cast<Node*>(&node));
}

// Drawing order of the nodes carrying a pointer target that is enabled on a node active in the world.
void WalkListed(const Node& node, std::vector<Node*>& out) {
    for (const auto& c : node.Components()) {
        // raycastTarget is not asked here: the list holds enabled targets on active nodes, and
        // WalkIsHitTarget weighs the flag for the hit tests.
        if (dynamic_cast<const engine::PointerTarget*>(c.get()) && !c->Destroyed() &&
            c->IsActiveAndEnabled()) {
            out.push_back(const_cast<Node*>(&node));
            // A node is listed once, however many targets it carries.
            break;
        }
    }
    for (const auto& child : node.Children()) WalkListed(*child, out);
}

class HitTargetListTest : public testing_support::WorldTest {
  protected:
    // The fixed seed repeats the same changes on each run with the same library, so a reported
    // step can be reached again. Adding or removing a draw shifts everything after it.
    std::mt19937 random{20261226};
    std::vector<std::shared_ptr<Node>> detached;
    // Guards against a test that passes because both sides keep answering with nothing.
    size_t hits = 0;

    // Gives 0 to n - 1, so n must be at least 1; Pick(4) - 1 gives -1 to 2.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    std::vector<Node*> AllNodes() {
        std::vector<Node*> out;
        std::vector<Node*> stack{&world->Root()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            out.push_back(n);
            for (const auto& c : n->Children()) stack.push_back(c.get());
        }
        // Detached trees take part too, but only through their top nodes.
        for (const auto& d : detached) out.push_back(d.get());
        return out;
    }
    Node* AnyNode() {
        auto all = AllNodes();
        return all[static_cast<size_t>(Pick(static_cast<int>(all.size())))];
    }
    // Below the scene root, so the canvas's own two roots stay put.
    Node* AnyMovable() {
        // Gives up after 20 draws, as a tree may hold little besides the fixed roots; the caller
        // then grows a node instead.
        for (int tries = 0; tries < 20; ++tries) {
            Node* n = AnyNode();
            if (n != &world->Root() && n != &world->SceneRoot() && n != &world->PersistentRoot()) return n;
        }
        return nullptr;
    }

    void AddComponent(Node& n) {
        switch (Pick(6)) {
            case 0:
                n.AddComponent<engine::Image>()->raycastTarget = Pick(4) != 0;
                break;
            case 1:
                n.AddComponent<engine::Text>()->raycastTarget = Pick(2) != 0;
                break;
            case 2:
                n.AddComponent<engine::HitTarget>();
                break;
            case 3: {
                auto* g = n.AddComponent<engine::CanvasGroup>();
                g->blocksRaycasts = Pick(3) != 0;
                g->ignoreParentGroups = Pick(4) == 0;
                break;
            }
            case 4:
                n.AddComponent<engine::RectMask>();
                break;
            default:
                n.AddComponent<engine::Image>()->raycastTarget = false;
        }
    }
    void Reshape(Node& n) {
        n.SetAnchoredPosition({Between(-400, 400), Between(-600, 600)});
        n.SetSizeDelta({Between(0, 700), Between(0, 900)});
        // One reshape in 24 on average sets a scale of zero, which collapses the box to a point.
        if (Pick(3) == 0) n.SetLocalScale(Pick(8) == 0 ? 0.0f : Between(0.5f, 1.5f));
        if (Pick(4) == 0) n.SetLocalRotation(Between(-90, 90));
    }

    void Grow() {
        Node* parent = AnyNode();
        if (parent == &world->Root()) parent = &world->SceneRoot();
        Node* child = parent->CreateChild("n");
        Reshape(*child);
        for (int i = Pick(3); i-- > 0;) AddComponent(*child);
    }

    void RandomChange() {
        Node* n = AnyMovable();
        // With a movable node at hand, growth happens in 1/5 + 4/5 * 3/16 = 35% of changes, which
        // works against the destroying ones.
        if (!n || Pick(5) == 0) return Grow();
        switch (Pick(16)) {
            case 0:
            case 1:
            case 2:
                Grow();
                break;
            case 3:
                // The new parent is any node, which may be n itself or one below it, so AddChild
                // is also asked for impossible moves.
                if (Node* to = AnyNode(); to) to->AddChild(n->shared_from_this(), Pick(4) - 1);
                break;
            case 4:
                n->SetSiblingIndex(Pick(5) - 1);
                break;
            case 5:
                n->SetActive(!n->ActiveSelf());
                break;
            case 6:
                if (n->Parent() && Pick(2) == 0) detached.push_back(n->Detach());
                break;
            case 7:
                if (!detached.empty()) {
                    auto back = detached.back();
                    detached.pop_back();
                    AnyNode()->AddChild(back);
                }
                break;
            case 8:
                n->Destroy();
                break;
            case 9:
            case 10:
                AddComponent(*n);
                break;
            case 11:
                // Pick would get 0 for a node without components, which is not a valid range.
                if (!n->Components().empty()) {
                    auto& c =
                        n->Components()[static_cast<size_t>(Pick(static_cast<int>(n->Components().size())))];
                    c->SetEnabled(!c->Enabled());
                }
                break;
            case 12:
                if (!n->Components().empty())
                    n->DestroyComponent(
                        n->Components()[static_cast<size_t>(Pick(static_cast<int>(n->Components().size())))]
                            .get());
                break;
            case 13:
                for (auto* i : n->GetComponents<engine::Image>()) i->raycastTarget = !i->raycastTarget;
                break;
            case 14:
                Reshape(*n);
                break;
            default:
                world->DontDestroyOnLoad(*n);
        }
        // A frame follows only now and then, so the list has to be right at once and not just
        // after a tick.
        if (Pick(6) == 0) Frames(1);
    }

    void ExpectSameAsTheWalk(int step) {
        std::vector<Node*> listed;
        WalkListed(world->Root(), listed);
        ASSERT_EQ(world->HitTargets().InDrawingOrder(), listed) << "after change " << step;
        InputSystem& input = world->Input();
        for (int i = 0; i < 4; ++i) {
            const Vec2 screen = input.GetScreen().CanvasToScreen({Between(-540, 540), Between(-960, 960)});
            std::vector<Node*> walked;
            // The point goes to screen pixels and back, so the walk sees the same rounding as
            // RaycastAll, which is given the screen point.
            WalkHits(world->Root(), input.GetScreen().ScreenToCanvas(screen), false, walked);
            ASSERT_EQ(input.RaycastAll(screen), walked) << "after change " << step;
            hits += walked.size();
            ASSERT_EQ(input.Raycast(screen), walked.empty() ? nullptr : walked.front())
                << "after change " << step;
        }
    }
};

TEST_F(HitTargetListTest, AnswersAsTheWalkOfTheWholeTreeAfterEveryChange) {
    for (int step = 0; step < 1500; ++step) {
        RandomChange();
        ExpectSameAsTheWalk(step);
        // A failed ASSERT in the helper leaves the helper only, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(hits, 1000u) << "the random trees should be hit often";
}

TEST_F(HitTargetListTest, ASceneChangeEmptiesTheListOfTheOldScene) {
    world->RegisterScene("Other",
                         [](Node& root) { root.CreateChild("only")->AddComponent<engine::HitTarget>(); });
    for (int i = 0; i < 50; ++i) {
        Node* n = world->SceneRoot().CreateChild("n");
        n->AddComponent<engine::Image>();
        n->CreateChild("inner")->AddComponent<engine::Text>()->raycastTarget = true;
    }
    // 50 rounds with one picture and one text node each.
    ASSERT_EQ(world->HitTargets().InDrawingOrder().size(), 100u);
    world->LoadSceneAsync("Other");
    Frames(2);
    ASSERT_EQ(world->HitTargets().InDrawingOrder().size(), 1u);
    EXPECT_EQ(world->HitTargets().InDrawingOrder().front()->Name(), "only");
}

}  // namespace
