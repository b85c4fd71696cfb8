/*
 * Drives ParticleEffect through simulated time and checks when it plays, how often it has started,
 * and what becomes of its node at the end. The first test builds its nodes from JSON through
 * Template, so the end action's text form is covered as well; the second sets the fields directly
 * and toggles the node's activity.
 */
#include "engine/ParticleEffect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "support/TestWorld.h"

using engine::EffectEndAction;
using engine::ParticleEffect;
using nlohmann::json;

class ParticleEffectTest : public testing_support::WorldTest {};

TEST_F(ParticleEffectTest, PlayEndsAtItsDurationAndAppliesTheEndAction) {
    struct Case {
        const char* endAction;
        bool activeAfter;
        bool aliveAfter;
    };
    // The row for Destroy never reads activeAfter, since no node is left to ask.
    const Case cases[] = {{"None", true, true}, {"Hide", false, true}, {"Destroy", true, false}};
    for (const auto& c : cases) {
        json tree = {
            {"name", "fx"},
            {"components", {{{"type", "ParticleEffect"}, {"duration", 0.8}, {"endAction", c.endAction}}}}};
        auto* node = engine::Template::Instantiate(tree, &world->SceneRoot());
        ASSERT_NE(node, nullptr);
        auto ref = node->Ref();
        auto* fx = node->GetComponent<ParticleEffect>();
        EXPECT_TRUE(fx->IsPlaying()) << "an effect plays when it is shown";
        EXPECT_EQ(fx->PlayCount(), 1);
        // Stops a sixtieth of a second short of the duration, so the next step is the one that
        // ends the effect.
        Advance(0.8 - 1.0 / 60);
        EXPECT_TRUE(fx->IsPlaying()) << c.endAction;
        Advance(1.0 / 60);
        ASSERT_EQ(ref.Alive(), c.aliveAfter) << c.endAction;
        // node and fx dangle once the node is destroyed, so nothing below may touch them.
        if (!c.aliveAfter) continue;
        EXPECT_FALSE(fx->IsPlaying()) << c.endAction;
        EXPECT_EQ(node->ActiveSelf(), c.activeAfter) << c.endAction;
        node->Destroy();
        Frames(1);
    }
}

TEST_F(ParticleEffectTest, ShowingAgainPlaysAgainAndLoopingNeverEnds) {
    auto* node = world->SceneRoot().CreateChild("fx");
    auto* fx = node->AddComponent<ParticleEffect>();
    // Set after AddComponent has already started the effect; loop is still honoured at the end of
    // a run.
    fx->loop = true;
    EXPECT_EQ(fx->PlayCount(), 1);
    Advance(5.0);
    EXPECT_TRUE(fx->IsPlaying());
    node->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    node->SetActive(true);
    EXPECT_EQ(fx->PlayCount(), 2);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    // With this off, showing the node no longer starts the effect, so the count stays at 2 until
    // Play is called outright.
    fx->playOnEnable = false;
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(fx->PlayCount(), 2);
    fx->Play();
    EXPECT_EQ(fx->PlayCount(), 3);
}
