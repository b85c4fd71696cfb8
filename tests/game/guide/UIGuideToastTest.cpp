/*
 * Runs the guide toast through showing, hiding and switching on simulated time, and reads the
 * anchored position and active flag of its two nodes. The fixture hand-builds a small scene
 * holding a rotate node, a convert node and the component that moves them. Tests call a toast
 * method and then Advance, because the position changes over time and not inside the call. At rest
 * a shown node stands at shownPosition, -312 unless a test sets it, and a hidden one returns to 0
 * and is switched off.
 */
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "game/guide/UIGuideToast.h"
#include "support/TestWorld.h"

namespace {

using Tavrin::UIGuideToast;

class UIGuideToastTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto* root = world->SceneRoot().CreateChild("UIGuideToast");
        // Built asleep and woken once the fields are in, as a template does it.
        root->SetActive(false);
        rotate = root->CreateChild("guideRotate");
        convert = root->CreateChild("guideConvert");
        toast = root->AddComponent<UIGuideToast>();
        toast->guideRotate = rotate->Ref();
        toast->guideConvert = convert->Ref();
        root->SetActive(true);
    }
    engine::Node* rotate = nullptr;
    engine::Node* convert = nullptr;
    UIGuideToast* toast = nullptr;
};

TEST_F(UIGuideToastTest, RestsAtItsPlaceInCanvasUnitsWhateverTheWindowsPixels) {
    toast->shownPosition = -354.0f;
    // The width follows the height at 9:16, so 640 gives a 360 x 640 window. The hide and the wait
    // that end each pass put the toast back off screen, so the next size starts from the same
    // state.
    for (int height : {640, 960, 1920, 2400}) {
        engine::Screen::Current().SetSize(height * 9 / 16, height);
        toast->ShowRotateGuide();
        Advance(0.5);
        EXPECT_FLOAT_EQ(rotate->AnchoredPosition().y, -354.0f) << height;
        toast->HideGuide();
        Advance(0.5);
    }
}

TEST_F(UIGuideToastTest, SlidesInAndOut) {
    EXPECT_EQ(UIGuideToast::Instance(), toast);
    EXPECT_FALSE(rotate->ActiveSelf());
    toast->ShowRotateGuide();
    EXPECT_TRUE(rotate->ActiveSelf());
    // Halfway through the 0.5 slide the position need only lie strictly between 0 and -312, which
    // leaves the easing curve free to change.
    Advance(0.25);
    EXPECT_LT(rotate->AnchoredPosition().y, 0.0f);
    EXPECT_GT(rotate->AnchoredPosition().y, -312.0f);
    Advance(0.25);
    EXPECT_FLOAT_EQ(rotate->AnchoredPosition().y, -312.0f);

    toast->HideGuide();
    EXPECT_FALSE(toast->nowShowGuide.Alive()) << "forgotten at once";
    // The node has to stay active until the slide ends at 0.4 + 0.1 = 0.5; switching it off at the
    // call would make the toast vanish instead of sliding up.
    Advance(0.4);
    EXPECT_TRUE(rotate->ActiveSelf()) << "still sliding up";
    Advance(0.1);
    EXPECT_FLOAT_EQ(rotate->AnchoredPosition().y, 0.0f);
    EXPECT_FALSE(rotate->ActiveSelf());
}

TEST_F(UIGuideToastTest, TheConvertToastSendsTheRotateToastBack) {
    toast->ShowRotateGuide();
    Advance(0.5);
    toast->ShowConvertGuide();
    EXPECT_EQ(toast->nowShowGuide.Get(), convert);
    // One 0.5 wait covers both moves, so the rotate toast leaves while the convert toast arrives,
    // not before it.
    Advance(0.5);
    EXPECT_FALSE(rotate->ActiveSelf());
    EXPECT_FLOAT_EQ(rotate->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(convert->ActiveSelf());
    EXPECT_FLOAT_EQ(convert->AnchoredPosition().y, -312.0f);
}

TEST_F(UIGuideToastTest, ShowingAgainWhileSlidingOutKeepsItOnScreen) {
    toast->ShowRotateGuide();
    Advance(0.5);
    toast->HideGuide();
    // The new show comes 0.2 into the slide out. The 0.5 wait after it runs past the moment the
    // old slide would have ended, so a leftover switch-off from that slide would fail the active
    // check.
    Advance(0.2);
    toast->ShowRotateGuide();
    Advance(0.5);
    EXPECT_TRUE(rotate->ActiveSelf());
    EXPECT_FLOAT_EQ(rotate->AnchoredPosition().y, -312.0f);
}

TEST_F(UIGuideToastTest, HideWithNothingShownDoesNothing) {
    toast->HideGuide();
    Advance(1.0);
    EXPECT_FALSE(rotate->ActiveSelf());
    EXPECT_FALSE(convert->ActiveSelf());
}

}  // namespace
