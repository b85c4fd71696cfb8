/*
 * Checks moving a focus between buttons with keys instead of a pointer. The tests feed input
 * actions to UIFocus and read back which button has the focus and which were clicked. The focus is
 * created in each test once the five buttons exist, and it picks its target from the live scene,
 * so hiding, covering or switching off a button changes what the next action does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "support/TestWorld.h"
#include "uiframe/UIFocus.h"

namespace {

using engine::InputAction;
using engine::Node;
using engine::Vec2;

// Buttons laid out like a dialog over a screen:
//
//     [top]
//  [left] [middle (big)] [right]
//     [bottom]
class UIFocusTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        screen = &world->SceneRoot();
        top = MakeButton(*screen, "top", {0, 300}, {200, 100});
        left = MakeButton(*screen, "left", {-400, 0}, {200, 100});
        middle = MakeButton(*screen, "middle", {0, 0}, {400, 150});
        // Right and bottom are slightly off the axes on purpose of the tests: a move has to find
        // them although they are not exactly in line with the middle.
        right = MakeButton(*screen, "right", {400, 20}, {200, 100});
        bottom = MakeButton(*screen, "bottom", {30, -300}, {200, 100});
    }
    engine::Button* MakeButton(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
        Node* n = parent.CreateChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        n->AddComponent<engine::Image>();
        auto* b = n->AddComponent<engine::Button>();
        // The name is added with a space after it, so several clicks stay readable in one string
        // and their order is kept.
        b->onClick.ConnectForever([this, name] { clicked += name + " "; });
        return b;
    }
    std::string Focused() const {
        engine::Button* b = focus->Focused();
        // A dash stands for no focus, so a comparison can fail with a readable value.
        return b ? b->GetNode()->Name() : "-";
    }
    /// The action, then one frame.
    void Press(InputAction a) {
        focus->Handle(a);
        Frames(1);
    }

    std::unique_ptr<UIFrame::UIFocus> focus;
    Node* screen = nullptr;
    engine::Button *top = nullptr, *left = nullptr, *middle = nullptr, *right = nullptr, *bottom = nullptr;
    std::string clicked;
};

// The middle button covers 400 × 150 = 60000 against 20000 for each other one, so it is chosen
// first. From top, going down, left and right are lower too, but middle lies straight below and
// wins.
TEST_F(UIFocusTest, TheFirstKeyShowsTheFocusOnTheMainButtonAndArrowsGoToTheNearestThatWay) {
    focus = std::make_unique<UIFrame::UIFocus>(*world);
    Press(InputAction::Confirm);
    EXPECT_EQ(Focused(), "middle") << "the biggest button";
    EXPECT_EQ(clicked, "") << "the first key only shows the focus";
    ASSERT_NE(middle->GetNode()->FindChild("FocusRing"), nullptr);
    Press(InputAction::Right);
    EXPECT_EQ(Focused(), "right");
    EXPECT_EQ(middle->GetNode()->FindChild("FocusRing"), nullptr) << "one ring";
    Press(InputAction::Right);
    EXPECT_EQ(Focused(), "right") << "nothing farther that way";
    Press(InputAction::Up);
    EXPECT_EQ(Focused(), "top");
    Press(InputAction::Down);
    EXPECT_EQ(Focused(), "middle") << "straight ahead beats the side";
    Press(InputAction::Down);
    EXPECT_EQ(Focused(), "bottom");
    Press(InputAction::Confirm);
    EXPECT_EQ(clicked, "bottom ");
    // The returned false tells the caller that the action was not used here and is free for
    // something else.
    EXPECT_FALSE(focus->Handle(InputAction::Slot1)) << "not the focus's";
}

TEST_F(UIFocusTest, OnlyButtonsAPointerCouldPressTakeTheFocus) {
    focus = std::make_unique<UIFrame::UIFocus>(*world);
    // A dialog with a scrim that catches touches over everything, and its one button.
    Node* dialog = screen->CreateChild("dialog");
    // At 2000 × 3000 the scrim covers all five buttons. The ok button is a child of the dialog, so
    // it lies above the scrim and can still be pressed.
    dialog->SetSizeDelta({2000, 3000});
    dialog->AddComponent<engine::Image>();
    engine::Button* ok = MakeButton(*dialog, "ok", {0, -100}, {200, 100});
    right->interactable = false;
    Press(InputAction::Down);
    EXPECT_EQ(Focused(), "ok") << "the scrim hides the rest";
    Press(InputAction::Up);
    EXPECT_EQ(Focused(), "ok");
    Press(InputAction::Confirm);
    EXPECT_EQ(clicked, "ok ");

    dialog->SetActive(false);
    // Asked without running a frame: the focus must be lost as soon as the button is hidden.
    EXPECT_EQ(focus->Focused(), nullptr) << "a hidden button loses the focus";
    Press(InputAction::Left);
    EXPECT_EQ(Focused(), "middle") << "the focus starts again";
    Press(InputAction::Right);
    EXPECT_EQ(Focused(), "middle") << "a switched-off button is skipped";
    ok->GetNode()->Destroy();
    // After these lines only the right button is still active, and it is not interactable, so
    // Confirm finds no target and is reported as unused.
    middle->GetNode()->SetActive(false);
    top->GetNode()->SetActive(false);
    left->GetNode()->SetActive(false);
    bottom->GetNode()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(focus->Handle(InputAction::Confirm)) << "nothing to focus";
}

}  // namespace
