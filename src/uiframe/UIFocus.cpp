/*
 * Moves a focus ring between the buttons on screen by arrow actions and presses the focused one on
 * Confirm. Nothing is registered: each question about the focus walks the node tree anew and keeps
 * the buttons that a raycast at their centre reaches. Handle asks for the focused button first,
 * falls back to the largest one, and otherwise clicks or steps to the best scored neighbour.
 */
#include "uiframe/UIFocus.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/World.h"

namespace UIFrame {

namespace {

// Goes depth first, a parent before its children, which gives the drawing order that First relies
// on. An inactive or dying node cuts off its whole subtree.
void CollectButtons(engine::Node& node, std::vector<engine::Button*>& out) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    if (auto* button = node.GetComponent<engine::Button>()) out.push_back(button);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectButtons(*node.Child(i), out);
}

engine::Vec2 CentreOf(const engine::Button& button) {
    return button.GetNode()->WorldRect().Center();
}

}  // namespace

std::vector<engine::Button*> UIFocus::Candidates() const {
    std::vector<engine::Button*> all;
    CollectButtons(world_.Root(), all);
    std::vector<engine::Button*> reachable;
    const engine::InputSystem& input = world_.Input();
    for (engine::Button* button : all) {
        engine::Node* node = button->GetNode();
        if (!button->IsInteractable() || !node->ActiveInHierarchy()) continue;
        const engine::Vec2 at = input.GetScreen().CanvasToScreen(CentreOf(*button));
        engine::Node* hit = input.Raycast(at);
        // A hit on a descendant counts too, since a caption or icon inside the button may be what
        // lies on top at its centre.
        if (hit && (hit == node || hit->IsDescendantOf(node))) reachable.push_back(button);
    }
    return reachable;
}

engine::Button* UIFocus::Focused() const {
    engine::Node* node = focused_.Get();
    if (!node) return nullptr;
    // The remembered node must still be a candidate. When a dialog covers it this gives null, and
    // the next arrow or Confirm starts again from First.
    for (engine::Button* b : Candidates())
        if (b->GetNode() == node) return b;
    return nullptr;
}

void UIFocus::Clear() {
    if (engine::Node* ring = ring_.Get()) ring->Destroy();
    ring_ = {};
    focused_ = {};
}

bool UIFocus::Handle(engine::InputAction action) {
    using engine::InputAction;
    float dx = 0.0f, dy = 0.0f;
    switch (action) {
        case InputAction::Up:
            dy = 1.0f;
            break;
        case InputAction::Down:
            dy = -1.0f;
            break;
        case InputAction::Left:
            dx = -1.0f;
            break;
        case InputAction::Right:
            dx = 1.0f;
            break;
        case InputAction::Confirm:
            break;
        default:
            return false;
    }
    engine::Button* current = Focused();
    if (!current) {
        engine::Button* first = First();
        if (!first) return false;
        FocusOn(first);
        return true;
    }
    if (action == InputAction::Confirm) {
        current->Click();
        return true;
    }
    // The action counts as handled even when no button lies that way; the focus then stays put.
    if (engine::Button* next = Nearest(*current, dx, dy)) FocusOn(next);
    return true;
}

engine::Button* UIFocus::First() const {
    engine::Button* best = nullptr;
    float bestArea = -1.0f;
    // Candidates come in drawing order; the later of two equals is drawn on top.
    for (engine::Button* b : Candidates()) {
        const engine::Vec2 size = b->GetNode()->WorldRect().size;
        const float area = size.x * size.y;
        // Starting from -1 lets a button of zero area win when there is no other.
        if (area >= bestArea) {
            best = b;
            bestArea = area;
        }
    }
    return best;
}

engine::Button* UIFocus::Nearest(engine::Button& from, float dx, float dy) const {
    const engine::Vec2 origin = CentreOf(from);
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : Candidates()) {
        if (b == &from) continue;
        const engine::Vec2 d = CentreOf(*b) - origin;
        // `along` is the distance in the arrow's direction, `across` the distance to its side. For
        // Right, a button at offset (100, 50) has along 100 and across 50, so it scores 200; one
        // at (150, 0) scores 150 and wins.
        const float along = d.x * dx + d.y * dy;
        const float across = std::fabs(d.x * dy - d.y * dx);
        // Within about 60 degrees of the arrow: a button far below is not "to the right".
        if (along <= 1.0f || across > 2.0f * along) continue;
        // Straight ahead beats a little closer but off to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void UIFocus::FocusOn(engine::Button* button) {
    engine::Node* node = button->GetNode();
    // If the ring has been destroyed while the focus node stayed the same, a new ring is still
    // made.
    if (focused_.Get() == node && ring_.Get()) return;
    if (engine::Node* old = ring_.Get()) old->Destroy();
    focused_ = node->Ref();
    engine::Node* ring = node->CreateChild("FocusRing");
    engine::Transform& box = ring->Layout();
    box.anchorMin = {0.0f, 0.0f};
    box.anchorMax = {1.0f, 1.0f};
    // The anchors span the button, so sizeDelta is only the extra: 2 * 14 = 28 units in width and
    // in height.
    box.sizeDelta = {2.0f * kRingMargin, 2.0f * kRingMargin};
    auto* image = ring->AddComponent<engine::Image>();
    image->sprite = kRingSprite;
    // The ring reaches past the button, so as a raycast target it could take hits meant for what
    // lies under its margin.
    image->raycastTarget = false;
    ring_ = ring->Ref();
}

}  // namespace UIFrame
