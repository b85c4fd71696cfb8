#pragma once
#include <vector>

#include "engine/InputAction.h"
#include "engine/Node.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace UIFrame {

/// A keyboard and gamepad focus over the buttons of whatever is on screen: the arrows move it to the
/// nearest button in their direction, Confirm presses the focused one. Only buttons a pointer could
/// press right now take the focus (interactable, shown, and the topmost thing at their centre), so a
/// dialog's scrim keeps the focus inside the dialog without anyone listing its buttons.
///
/// The focus shows as a ring (picture kRingSprite) laid over the focused button as its last child; it
/// moves and vanishes with the button.
class UIFocus {
  public:
    static constexpr const char* kRingSprite = "focus_ring";
    /// Canvas units the ring reaches past the button's edge.
    static constexpr float kRingMargin = 14.0f;

    explicit UIFocus(engine::World& world) : world_(world) {}

    /// Moves the focus or presses the focused button; false when the action is not for the focus (or
    /// there is no button to focus). The first arrow or Confirm only shows where the focus is.
    bool Handle(engine::InputAction action);
    /// The focused button while it can still take the focus; null otherwise.
    engine::Button* Focused() const;
    /// Every button that can take the focus now, in drawing order.
    std::vector<engine::Button*> Candidates() const;
    void Clear();

  private:
    void FocusOn(engine::Button* button);
    /// The candidate nearest the focused one in direction (dx, dy); null when none lies that way.
    engine::Button* Nearest(engine::Button& from, float dx, float dy) const;
    /// Where the focus goes first: the largest candidate (a dialog's main button), the topmost of equals.
    engine::Button* First() const;

    engine::World& world_;
    engine::NodeRef focused_;
    engine::NodeRef ring_;
};

}  // namespace UIFrame
