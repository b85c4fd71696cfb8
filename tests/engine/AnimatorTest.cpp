/*
 * Drives an Animator inside a test world and checks its state machine from the outside: tests set
 * parameters or call Play, step the world with Frames or Advance, then read the current state.
 * Most of them share the panel controller below, which the fixture loads from JSON; the last two
 * build their own, one in code and one from a faulty template. Play changes the state at once,
 * while a parameter only opens a transition that the next animation step takes, so expectations
 * about transitions follow at least one frame. Complaints are read back from the world's log.
 */
#include "engine/Animator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Template.h"
#include "support/TestWorld.h"

using engine::Animator;
using engine::AnimatorCall;
using engine::AnimatorCallKind;
using nlohmann::json;

namespace {

// A panel's controller as screens author it: idle until shown, a show and a hide with lengths, a popup
// number, a looping wait that leaves at its half-way point once "done" is set, and a blend value.
const char* kPanelController = R"({
    "type": "Animator",
    "default": "Idle",
    "states": [{"name": "Idle", "loop": true},
               {"name": "Show", "length": 0.5},
               {"name": "Shown", "loop": true},
               {"name": "Hide", "length": 0.25},
               {"name": "Hidden", "loop": true},
               {"name": "Wait", "length": 1, "loop": true},
               {"name": "Done"},
               {"name": "Wide"}],
    "triggers": ["Show", "Hide", "Wait"],
    "parameters": [{"name": "done", "type": "bool"},
                   {"name": "Blend", "type": "float", "value": 0},
                   {"name": "level", "type": "int", "value": 1}],
    "transitions": [{"from": "any", "to": "Show", "trigger": "Show"},
                    {"from": "Show", "to": "Shown", "exitTime": 1},
                    {"from": "any", "to": "Hide", "trigger": "Hide", "canTransitionToSelf": false},
                    {"from": "Hide", "to": "Hidden"},
                    {"from": "Idle", "to": "Wait", "trigger": "Wait"},
                    {"from": "Wait", "to": "Done", "exitTime": 0.5, "conditions": [{"param": "done", "mode": "if"}]},
                    {"from": "Shown", "to": "Wide", "conditions": [{"param": "Blend", "mode": "greater", "value": 1.5},
                                                                   {"param": "level", "mode": "equals", "value": 2}]}]
})";

}  // namespace

class AnimatorTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The node hangs directly under the scene root, which gives it the path 'Scene/Panel' that
        // the log expectations further down spell out.
        json tree = {{"name", "Panel"}, {"components", {json::parse(kPanelController)}}};
        node = engine::Template::Instantiate(tree, &world->SceneRoot());
        ASSERT_NE(node, nullptr);
        anim = node->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        // An empty log shows the controller was parsed without complaint. Lines()[0] is evaluated
        // only when the assertion fails, so it never indexes an empty list.
        ASSERT_TRUE(log->Lines().empty()) << log->Lines()[0].text;
    }
    engine::Node* node = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, LoadedControllerStartsInItsDefaultState) {
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_TRUE(anim->HasState("Hidden"));
    EXPECT_FALSE(anim->HasState("Open"));
    // Triggers and parameters are looked up in one set of names: "Show" is listed under "triggers"
    // in the JSON, yet HasParameter finds it.
    EXPECT_TRUE(anim->HasParameter("Show"));
    EXPECT_EQ(anim->ParameterType("Blend"), engine::AnimatorParameterType::Float);
    EXPECT_EQ(anim->GetInteger("level"), 1);
    EXPECT_FALSE(anim->HasParameter("Open"));
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesOnTheNextAnimationStep) {
    struct Case {
        const char* start;
        const char* trigger;
        const char* expected;
    };
    const Case cases[] = {
        {"Idle", "Show", "Show"},  {"Shown", "Show", "Show"},   // "any" may restart its target
        {"Shown", "Hide", "Hide"}, {"Hide", "Hide", "Hide"},    // unless it says it can't
        {"Idle", "Wait", "Wait"},  {"Shown", "Wait", "Shown"},  // only from Idle
    };
    for (const auto& c : cases) {
        anim->Play(c.start);
        anim->SetTrigger(c.trigger);
        EXPECT_EQ(anim->CurrentStateName(), c.start) << "a trigger waits for the animation step";
        Frames(1);
        EXPECT_EQ(anim->CurrentStateName(), c.expected) << c.start << " + " << c.trigger;
        // A trigger that no transition used is still set here. Hide left over from the Hide + Hide
        // case could take the following case from Idle to Hide instead of Wait.
        anim->ResetTrigger(c.trigger);
    }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    anim->SetTrigger("Wait");
    anim->SetTrigger("Wait");
    // Only Idle has a transition on Wait, so in Shown the trigger has to stay pending. Play itself
    // must not clear it either, here or on the way back to Idle.
    anim->Play("Shown");
    Frames(3);
    EXPECT_EQ(anim->CurrentStateName(), "Shown");
    EXPECT_TRUE(anim->GetBool("Wait")) << "nothing could use it from Shown";
    anim->Play("Idle");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Wait");
    EXPECT_FALSE(anim->GetBool("Wait")) << "setting it twice is still one transition";
}

TEST_F(AnimatorTest, ExitTimesLandOnVirtualTime) {
    const double frame = 1.0 / 60.0;
    anim->SetTrigger("Show");
    Frames(1);
    ASSERT_EQ(anim->CurrentStateName(), "Show");
    // The frame that takes the trigger adds nothing to Show's own time. Counted in sixtieths from
    // the end of that frame, 29 leave the state in Show and the 30th reaches its 0.5 s.
    Advance(0.5 - frame);
    EXPECT_EQ(anim->CurrentStateName(), "Show");
    Advance(frame);
    EXPECT_EQ(anim->CurrentStateName(), "Shown");

    // A transition without conditions waits for the state's end (Hide is 0.25 s).
    anim->SetTrigger("Hide");
    Frames(1);
    ASSERT_EQ(anim->CurrentStateName(), "Hide");
    Advance(0.25 - frame);
    EXPECT_EQ(anim->CurrentStateName(), "Hide");
    Advance(frame);
    EXPECT_EQ(anim->CurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, TimeLeftOverCarriesIntoTheNextStateAndTransitionsChainInOneFrame) {
    // A 0.6 s frame passes Show's end (0.5 s) by 0.1 s, which Shown (1 s a pass) has already played.
    anim->Play("Show");
    Frames(1, 0.6);
    EXPECT_EQ(anim->CurrentStateName(), "Shown");
    // Show uses 0.5 s of the 0.6 s frame. The remaining 0.1 s of a 1 s pass gives a normalized
    // time of 0.1, compared with a tolerance because the subtraction isn't exact in floating
    // point.
    EXPECT_NEAR(anim->CurrentNormalizedTime(), 0.1, 1e-5);

    // With Shown's way out already open, the same frame goes on to Wide.
    anim->SetFloat("Blend", 2.0f);
    anim->SetInteger("level", 2);
    // The Animator is still in Shown with both conditions now true (2.0 > 1.5 and level 2), but no
    // step runs before this Play, so the way to Wide is first used after Show has ended.
    anim->Play("Show");
    Frames(1, 0.6);
    EXPECT_EQ(anim->CurrentStateName(), "Wide");
}

TEST_F(AnimatorTest, LoopingStateLeavesAtTheNextPassOfItsExitTime) {
    // Wait lasts 1 s and loops with an exit time of 0.5, so its chances to leave come at 0.5 s,
    // 1.5 s, 2.5 s and so on. The condition counts only at such a crossing: set at 0.7 s, "done"
    // has no effect until 1.5 s.
    anim->SetTrigger("Wait");
    Frames(1, 0.1);
    ASSERT_EQ(anim->CurrentStateName(), "Wait");
    Advance(0.7, 0.1);  // 0.7 s into the wait: past 0.5 but "done" wasn't set
    anim->SetBool("done", true);
    Advance(0.7, 0.1);  // 1.4 s
    EXPECT_EQ(anim->CurrentStateName(), "Wait") << "it doesn't leave the moment the condition holds";
    Advance(0.1, 0.1);  // 1.5 s: the second pass crosses its exit time
    EXPECT_EQ(anim->CurrentStateName(), "Done");
}

TEST_F(AnimatorTest, NumberConditionsNeedAllToHold) {
    anim->Play("Shown");
    anim->SetFloat("Blend", 2.0f);
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(), "Shown") << "level is still 1";
    anim->SetInteger("level", 2);
    // With conditions and no exit time, a transition is taken at the next step after they hold. It
    // doesn't wait for the end of the state, as the one from Hide to Hidden does for lack of
    // conditions.
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Wide");
}

TEST_F(AnimatorTest, EveryCallIsRecordedEvenWhenItChangesNothing) {
    anim->SetTrigger("Show");
    anim->SetFloat("Blend", 1.0f);
    anim->SetInteger("level", 3);
    anim->SetBool("done", true);
    anim->ResetTrigger("Show");
    anim->Play("Hidden", 0.5f);
    anim->SetTrigger("Open");      // no such parameter
    anim->SetFloat("done", 2.0f);  // wrong kind
    anim->Play("Nowhere");         // no such state
    // The record keeps call order and stores each argument as a number: 1 for a set trigger or a
    // true bool, 0 for a reset, the start time for Play (0 when omitted). Rejected calls are
    // stored in the same form as accepted ones, so the list tells what was asked for, not what
    // took effect.
    const std::vector<AnimatorCall> expected = {
        {AnimatorCallKind::Trigger, "Show", 1},      {AnimatorCallKind::Float, "Blend", 1},
        {AnimatorCallKind::Int, "level", 3},         {AnimatorCallKind::Bool, "done", 1},
        {AnimatorCallKind::ResetTrigger, "Show", 0}, {AnimatorCallKind::Play, "Hidden", 0.5},
        {AnimatorCallKind::Trigger, "Open", 1},      {AnimatorCallKind::Float, "done", 2},
        {AnimatorCallKind::Play, "Nowhere", 0},
    };
    EXPECT_EQ(anim->Calls(), expected);
    // Only SetTrigger calls are listed, in order and including the unknown "Open". The later
    // ResetTrigger doesn't lower the count for "Show".
    EXPECT_EQ(anim->Triggers(), (std::vector<std::string>{"Show", "Open"}));
    EXPECT_EQ(anim->TriggerCount("Show"), 1u);

    // No frame has run, so this state comes from Play alone, and the failed Play("Nowhere") after
    // it left it in place.
    EXPECT_EQ(anim->CurrentStateName(), "Hidden");
    EXPECT_FALSE(anim->GetBool("Open"));
    EXPECT_TRUE(anim->GetBool("done")) << "the mistyped call left the bool alone";
    EXPECT_TRUE(log->Has("[Animator] SetTrigger: parameter 'Open' does not exist on 'Scene/Panel'"));
    EXPECT_TRUE(log->Has("[Animator] SetFloat: parameter 'done' on 'Scene/Panel' is a bool, not a float"));
    EXPECT_TRUE(log->Has("[Animator] Play: state 'Nowhere' does not exist on 'Scene/Panel'"));
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessItKeepsItsState) {
    for (bool keep : {false, true}) {
        anim->keepStateOnDisable = keep;
        anim->Play("Shown");
        anim->SetFloat("Blend", 1.0f);
        // The trigger is pending when the node goes inactive, and no frame runs before the checks.
        // What they see is therefore the work of switching off and on, not of a transition.
        anim->SetTrigger("Hide");
        node->SetActive(false);
        node->SetActive(true);
        if (keep) {
            EXPECT_EQ(anim->CurrentStateName(), "Shown");
            EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 1.0f);
            EXPECT_TRUE(anim->GetBool("Hide"));
        } else {
            EXPECT_EQ(anim->CurrentStateName(), "Idle");
            // Parameters return to the values the controller declares, which for Blend is 0, and
            // not to the last value set.
            EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.0f);
            EXPECT_FALSE(anim->GetBool("Hide")) << "a trigger set before hiding doesn't fire on showing";
        }
        EXPECT_FALSE(anim->Calls().empty()) << "the record survives";
        anim->ResetTrigger("Hide");
        anim->Rebind();
    }
}

TEST_F(AnimatorTest, ControllerBuiltInCodeEntersItsFirstStateOnItsFirstStep) {
    auto* n = world->SceneRoot().CreateChild("coded");
    auto* a = n->AddComponent<Animator>();
    a->states = {{"Closed", 1.0f, true, 1.0f}, {"Opened", 1.0f, true, 1.0f}};
    a->parameters = {{"Open", engine::AnimatorParameterType::Trigger, 0.0}};
    a->transitions = {
        {"Closed", "Opened", {{engine::AnimatorConditionMode::If, "Open", 0.0f}}, std::nullopt, true}};
    // The states were assigned after AddComponent, so nothing has been entered yet and the current
    // name is empty until a step runs.
    EXPECT_EQ(a->CurrentStateName(), "");
    a->SetTrigger("Open");
    // One step does two things here: it enters Closed, the first state in the list, and then takes
    // its transition to Opened. Entering must not clear the trigger, which was set while there was
    // no current state.
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Opened");
}

TEST_F(AnimatorTest, ControllerMistakesInTheTemplateAreLoggedAndDropped) {
    log->Clear();
    // A state may be a bare string or an object. Each faulty entry sits beside valid ones, to show
    // that a mistake drops that entry alone and the node is still created.
    json tree = json::parse(R"({"name":"Bad","components":[{"type":"Animator",
        "states":["A", {"name":"B"}, {"length":1}, "A"],
        "triggers":["Go"],
        "transitions":[{"from":"A","to":"Nowhere","trigger":"Go"},
                       {"from":"A","to":"B","trigger":"Missing"},
                       {"from":"any","to":"B"},
                       {"from":"A","to":"B","trigger":"Go"}],
        "default":"Z"}]})");
    auto* n = engine::Template::Instantiate(tree, &world->SceneRoot(), "Bad");
    ASSERT_NE(n, nullptr);
    auto* a = n->GetComponent<Animator>();
    // Of four state entries, the nameless one and the second "A" are dropped, leaving A and B. Of
    // four transitions, only the last has known states, a known trigger and thus a condition.
    EXPECT_EQ(a->states.size(), 2u);
    EXPECT_EQ(a->transitions.size(), 1u);
    // An unknown default falls back to the first state.
    EXPECT_EQ(a->CurrentStateName(), "A");
    EXPECT_TRUE(log->Has("[Template] field 'states' of Animator in 'Bad' names 'A' twice"));
    EXPECT_TRUE(log->HasPart("names a state that doesn't exist ('A' to 'Nowhere')"));
    EXPECT_TRUE(log->HasPart("uses the parameter 'Missing' that doesn't exist"));
    EXPECT_TRUE(log->HasPart("from \"any\" to 'B' needs a condition"));
    EXPECT_TRUE(log->HasPart("field 'default' of Animator in 'Bad' names the state 'Z' that doesn't exist"));
}
