/*
 * Drives one button through queued pointer events and checks its clicks, state and tint. The
 * fixture builds the button under the scene root and counts clicks through a connection it holds;
 * Queue turns canvas points into screen pixels and hands them to the input system. Queued events
 * are followed by a frame before the tests look at the result, so a press and a release can be
 * observed separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "support/TestWorld.h"

using engine::Button;
using engine::ButtonState;
using engine::Node;
using engine::Vec2;
using testing_support::WorldTest;

namespace {

class ButtonTest : public WorldTest {
  protected:
    Node* node = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // Must outlive the test's taps: a dropped connection takes its listener with it, and clicks
    // would stay at zero.
    engine::Connection connection;

    void SetUp() override {
        WorldTest::SetUp();
        node = world->SceneRoot().CreateChild("button");
        node->SetSizeDelta({300, 120});
        node->AddComponent<engine::Image>();
        button = node->AddComponent<Button>();
        connection = button->onClick.Connect([this] { ++clicks; });
        world->Input().SetDragThreshold(20);
    }
    // Takes d, m or u for down, move or up, always for pointer 0; another letter queues nothing.
    void Queue(char kind, Vec2 canvas) {
        auto& in = world->Input();
        const Vec2 px = in.GetScreen().CanvasToScreen(canvas);
        if (kind == 'd') in.QueuePointerDown(0, px);
        if (kind == 'm') in.QueuePointerMove(0, px);
        if (kind == 'u') in.QueuePointerUp(0, px);
    }
    void Tap(Vec2 at = {}) {
        Queue('d', at);
        Frames(1);
        Queue('u', at);
        Frames(1);
    }
};

TEST_F(ButtonTest, ClickFiresOnceAndShowsPressedWhileHeld) {
    Queue('d', {10, 0});
    Frames(1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_EQ(button->Tint(), button->pressedColor);
    EXPECT_EQ(clicks, 0);
    Queue('u', {10, 0});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->Tint(), button->normalColor);
    // The picture's own colour is the game's: the pressed look never touches it.
    EXPECT_EQ(node->GetComponent<engine::Image>()->color, engine::Color::White());
}

// Runs each case against the same button: the change must yield no click, then undoing it must let
// a tap click again, which shows that the change alone had stopped it.
TEST_F(ButtonTest, NoClickWhenNotInteractableOrNotReachedByAClick) {
    struct Case {
        const char* name;
        std::function<void()> act;
        ButtonState state;
    };
    const Case cases[] = {
        {"switched off",
         [this] {
             button->interactable = false;
             Tap();
         },
         ButtonState::Disabled},
        {"layer not interactable",
         [this] {
             // The group sits on the button's ancestor, so this checks that the button reports
             // Disabled through a setting it does not hold itself.
             world->SceneRoot().AddComponent<engine::CanvasGroup>()->interactable = false;
             Tap();
         },
         ButtonState::Disabled},
        {"component disabled",
         [this] {
             button->SetEnabled(false);
             Tap();
         },
         ButtonState::Disabled},
        {"released elsewhere",
         [this] {
             Queue('d', {});
             Frames(1);
             // Move and release arrive in one frame, at a height of 400, well outside the 120-high
             // button. It stays interactable, so the state returns to Normal.
             Queue('m', {0, 400});
             Queue('u', {0, 400});
             Frames(1);
         },
         ButtonState::Normal},
        {"turned off while held",
         [this] {
             Queue('d', {});
             Frames(1);
             button->interactable = false;
             Queue('u', {});
             Frames(1);
         },
         ButtonState::Disabled},
        {"layer stops blocking raycasts",
         [this] {
             // Here only the pointer's path is cut: the button is still interactable, so Normal is
             // expected where the other group setting gave Disabled.
             world->SceneRoot().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
             Tap();
         },
         ButtonState::Normal},
    };
    for (const auto& c : cases) {
        // The restoring tap of the previous case left a count of one.
        clicks = 0;
        c.act();
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(button->State(), c.state) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
        // Put everything back for the next case.
        button->interactable = true;
        button->SetEnabled(true);
        for (auto* g : world->SceneRoot().GetComponents<engine::CanvasGroup>())
            world->SceneRoot().DestroyComponent(g);
        Frames(1);
        Tap();
        EXPECT_EQ(clicks, 1) << c.name << ": restored";
    }
}

TEST_F(ButtonTest, CopyKeepsSettingsButNotListeners) {
    button->interactable = false;
    button->pressedColor = {1, 0, 0, 1};
    auto copy = node->Clone();
    world->SceneRoot().AddChild(copy);
    auto* b = copy->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(b->pressedColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(b->onClick.ListenerCount(), 0u);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

}  // namespace
