/*
 * Exercises three animation helpers on nodes of a test world: guarded calls on an animator, a
 * popup that fires its trigger when shown, and a light sweep that borrows an image's material.
 * Tests build a node, switch it on or off or advance time, then read the state left on the
 * animator or image. Hiding a node matters throughout, since it re-arms the popup and ends a
 * sweep.
 */
#include <gtest/gtest.h>

#include "common/AnimatorHelper.h"
#include "common/AutoShowPopup.h"
#include "common/ScanLight_Image.h"
#include "support/TestWorld.h"

using Tavrin::AnimatorHelper;

class AnimationHelpersTest : public testing_support::WorldTest {
  protected:
    engine::Animator* MakeAnimator(engine::Node* n) {
        auto* a = n->AddComponent<engine::Animator>();
        a->parameters.push_back({"Show", engine::AnimatorParameterType::Trigger});
        a->parameters.push_back({"level", engine::AnimatorParameterType::Int});
        a->states.push_back({"Idle", 1.0f, true});
        a->states.push_back({"Open", 0.5f, false});
        a->defaultState = "Idle";
        // Rebind comes last, once the parameters, states and default state it works from are all
        // in place.
        a->Rebind();
        return a;
    }
};

TEST_F(AnimationHelpersTest, MissingOrAsleepControllersAreIgnored) {
    EXPECT_NO_FATAL_FAILURE(AnimatorHelper::SetTrigger(nullptr, "Show"));
    EXPECT_EQ(AnimatorHelper::GetInteger(nullptr, "level"), 0);
    EXPECT_FALSE(AnimatorHelper::IsStateExit(nullptr, "Idle"));

    auto* n = world->SceneRoot().CreateChild("n");
    auto* a = MakeAnimator(n);
    a->SetEnabled(false);
    // SetParameter checks that the controller is enabled, so the 4 is dropped and level stays 0.
    // The call below skips that check and its 3 arrives.
    AnimatorHelper::SetParameter(a, "level", 4);
    EXPECT_EQ(a->GetInteger("level"), 0) << "a disabled controller takes no parameters";
    AnimatorHelper::SetIntegerIfExitParameter(a, "level", 3);
    EXPECT_EQ(a->GetInteger("level"), 3) << "the if-it-exists calls only need the node shown";
    // Setting an unknown parameter must not create it, which the next line confirms. An unknown
    // state is treated alike further down: Open keeps playing.
    AnimatorHelper::SetIntegerIfExitParameter(a, "missing", 3);
    EXPECT_FALSE(AnimatorHelper::IsParameterExit(a, "missing"));
    a->SetEnabled(true);
    AnimatorHelper::PlayIfExitState(a, "Open");
    EXPECT_TRUE(AnimatorHelper::IsPlaying(a, "Open"));
    AnimatorHelper::PlayIfExitState(a, "Nowhere");
    EXPECT_TRUE(AnimatorHelper::IsPlaying(a, "Open"));
}

TEST_F(AnimationHelpersTest, PopupTriggersShowEachTimeItIsShown) {
    auto* n = world->SceneRoot().CreateChild("popup");
    // The node is hidden while it is put together, so that adding the components does not count as
    // a showing. The two later activations then account for exactly two triggers.
    n->SetActive(false);
    auto* a = MakeAnimator(n);
    n->AddComponent<Tavrin::AutoShowPopup>();
    n->SetActive(true);
    n->SetActive(false);
    n->SetActive(true);
    size_t shows = 0;
    for (const auto& call : a->Calls())
        if (call.kind == engine::AnimatorCallKind::Trigger && call.name == "Show") ++shows;
    EXPECT_EQ(shows, 2u);
}

TEST_F(AnimationHelpersTest, ScanLightSweepsForItsTimeThenGivesTheMaterialBack) {
    auto* n = world->SceneRoot().CreateChild("cell");
    auto* image = n->AddComponent<engine::Image>();
    auto* scan = n->AddComponent<Tavrin::ScanLight_Image>();
    EXPECT_FLOAT_EQ(scan->scanMat->GetFloat("_Angle"), 45.0f * 3.14159265f / 180.0f);
    scan->PlayScanLight(1.0f);
    EXPECT_EQ(image->material, scan->scanMat);
    // Ten steps of 0.05 s are half of the one-second sweep, so progress is 0.5. The next 0.55 s
    // bring the total to 1.05 s, past the end, and the image's material is null again as before
    // the sweep.
    Advance(0.5, 0.05);
    EXPECT_NEAR(scan->scanMat->GetFloat("_Progress"), 0.5f, 1e-4);
    Advance(0.55, 0.05);
    EXPECT_EQ(image->material, nullptr);
    scan->PlayScanLight(1.0f);
    // Hiding the node in mid-sweep has to restore the material as well, or the image would come
    // back with the scan material still on it.
    n->SetActive(false);
    EXPECT_EQ(image->material, nullptr);
    EXPECT_FALSE(scan->IsSweeping());
}
