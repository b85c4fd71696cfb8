/*
 * Tests models inside a living scene: how they nest, which one owns a name, and how values travel
 * to views. A model scans the nodes below it, reads bindings from their names and publishes the
 * marked members of components. A name is looked up from the nearest model outwards to the global
 * one, and a missing one is created in the outermost. Set marks an entry dirty, and its views
 * change when the frame is stepped, so most tests call Frames between setting a value and reading
 * a label.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MvvmTestSupport.h"
#include "engine/Button.h"
#include "engine/Template.h"
#include "orvane/mvvm/View.h"

namespace mvvm_test {
namespace {

class ViewModelTest : public MvvmTest {
  protected:
    // Outer (a panel with a model) holding Inner (a child panel with its own model).
    // Built detached and then placed, as a template is: both models wake in tree order.
    void BuildNested(const std::string& labelName) {
        auto tree = engine::Node::Make("Outer");
        innerNode = tree->CreateChild("Inner");
        label = &Label(*innerNode, labelName);
        outer = tree->AddComponent<ViewModel>();
        inner = innerNode->AddComponent<ViewModel>();
        outerNode = Scene().AddChild(tree);
    }
    // Borrowed pointers into the tree, null until BuildNested has run. The scene keeps the nodes
    // once the tree is placed.
    engine::Node* outerNode = nullptr;
    engine::Node* innerNode = nullptr;
    engine::Node* label = nullptr;
    ViewModel* outer = nullptr;
    ViewModel* inner = nullptr;
};

TEST_F(ViewModelTest, TheGlobalModelLivesUnderThePersistentRoot) {
    ViewModel* g = ViewModel::global();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetNode()->Name(), "[GlobalViewModel]");
    EXPECT_EQ(g->GetNode()->Parent(), &world->PersistentRoot());
    EXPECT_EQ(g->parent(), nullptr);
    ViewModel::SetGlobal("lives", 3);
    EXPECT_EQ(ViewModel::GetGlobal<int>("lives"), 3);
    EXPECT_EQ(ViewModel::GetGlobalData("lives")->GetValue<int>(), 3);
    // SetUp has already initialized the framework, so this is a repeated call. It must not replace
    // the global model, or values and pointers held by others would be lost.
    ViewModel::Initialize(world.get());  // again: the same global model
    EXPECT_EQ(ViewModel::global(), g);
}

// Follows one binding as the nearest owner of score changes. The label sits in the inner model but
// first shows 5 from the outer one.
TEST_F(ViewModelTest, AnInnerEntryShadowsTheOuterOneAndTakesItsBinding) {
    BuildNested("Score @text={score}");
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_EQ(outer->parent(), ViewModel::global());

    outer->Set("score", 5);
    Frames(1);
    EXPECT_EQ(TextOf(*label), "5");
    ASSERT_NE(outer->FindViewData("score"), nullptr);
    EXPECT_EQ(outer->FindViewData("score")->CallCount(), 1u);
    // Get and TryGet ask this model alone, so a name that exists further out gives the default 0
    // here.
    EXPECT_EQ(inner->Get<int>("score"), 0);  // enclosing models are not asked
    Value v;
    EXPECT_FALSE(inner->TryGet("score", v));

    // Creating the entry is enough to take the binding over, before it has any value: the outer
    // call count falls to 0 and the inner one rises to 1. After that the outer 6 can't reach the
    // label, which shows 9.
    ViewData& own = inner->GetViewData("score");
    EXPECT_EQ(outer->FindViewData("score")->CallCount(), 0u);
    EXPECT_EQ(own.CallCount(), 1u);
    own.SetValue(9);
    outer->Set("score", 6);
    Frames(1);
    EXPECT_EQ(TextOf(*label), "9");
}

TEST_F(ViewModelTest, AMissingNameIsCreatedInTheOutermostModel) {
    BuildNested("Label");
    // Neither inner nor outer has this name, so the entry is made at the end of the chain, in the
    // global model.
    ViewData& d = inner->GetViewDataInParent("nobody");
    EXPECT_EQ(ViewModel::global()->FindViewData("nobody"), &d);
    EXPECT_EQ(inner->FindViewData("nobody"), nullptr);
    EXPECT_EQ(outer->FindViewData("nobody"), nullptr);
    outer->Set("near", 1);
    // Addresses are compared to show that the existing entry is returned, not a copy or a new one.
    EXPECT_EQ(&inner->GetViewDataInParent("near"), outer->FindViewData("near"));
}

// Outside the world there is no way up to the global model. The model is then its own outermost
// one, so the missing name is created in it.
TEST_F(ViewModelTest, ADetachedObjectsModelHasNoParent) {
    auto detached = engine::Node::Make("Loose");
    auto* vm = detached->AddComponent<ViewModel>();
    EXPECT_EQ(vm->parent(), nullptr);
    vm->GetViewDataInParent("x");
    EXPECT_NE(vm->FindViewData("x"), nullptr);
}

TEST_F(ViewModelTest, TheParentIsFoundAgainAfterAMove) {
    BuildNested("Label");
    // Asks once before the move, so that a remembered parent would show up as a wrong answer
    // afterwards.
    EXPECT_EQ(inner->parent(), outer);
    innerNode->SetParent(&Scene());
    EXPECT_EQ(inner->parent(), ViewModel::global());
}

TEST_F(ViewModelTest, ComponentsPublishTheirMarkedMembers) {
    // The stored text must be in place before the model is added, since that is when kept members
    // are read. Likewise best is set to 77 first, because a published entry starts from the
    // member's current value.
    store->SetString("coins", "12");
    engine::Node* panel = Scene().CreateChild("Panel");
    Probe* probe = panel->AddComponent<Probe>();
    probe->best = 77;
    auto* vm = panel->AddComponent<ViewModel>();

    EXPECT_EQ(vm->Get<int>("best"), 77);
    ASSERT_NE(vm->FindViewData("gold"), nullptr);   // published under the marker's name
    ASSERT_NE(vm->FindViewData("coins"), nullptr);  // kept under the member's own name
    EXPECT_TRUE(vm->FindViewData("coins")->IsKept());
    EXPECT_FALSE(vm->FindViewData("gold")->IsKept());
    Value coins;
    ASSERT_TRUE(vm->TryGet("coins", coins));
    // The store holds text, but the default 0 of the member makes the entry an Int.
    EXPECT_EQ(coins.Kind(), ValueKind::Int);
    EXPECT_EQ(coins.AsInt(), 12);
    // Nothing is stored for ratio, so its entry takes the storage default 0.25 and not the 0.5
    // that the member was initialized with.
    EXPECT_EQ(vm->Get<float>("ratio"), 0.25f);  // stored only, not published
    // Declared in the component without a mark, so neither gets an entry.
    EXPECT_EQ(vm->FindViewData("shown"), nullptr);
    EXPECT_EQ(vm->FindViewData("OnChange"), nullptr);

    Value play;
    ASSERT_TRUE(vm->TryGet("OnPlay", play));
    ASSERT_EQ(play.Kind(), ValueKind::Callable);
    Evaluator e;
    e.Run("OnPlay()", {{"OnPlay", play}});
    EXPECT_EQ(probe->plays, 1);
    Value add;
    ASSERT_TRUE(vm->TryGet("Add", add));
    // The published method keeps its defaults: Add(1) uses 10 for b and gives 11.
    EXPECT_EQ(e.Run("Add(1)", {{"Add", add}}).ToText(), "11");
}

TEST_F(ViewModelTest, RegisteredClassesPublishStaticsAndReplaceBuiltins) {
    // Static, so that the lambdas below can use them without a capture and they remain valid for
    // as long as the registration lasts.
    static int level = 4;
    static int texts = 0;
    ViewModel::RegisterClass(MvvmClass{
        "GameStatics",
        [](BuiltinTable& t) {
            // Claims the attribute name text, which the framework already handles itself. The
            // later registration wins, so bindings to text now go through this setter.
            t.Setter<const std::string&>(
                "ShoutText",
                [](engine::Node& n, const std::string& s) {
                    ++texts;
                    n.GetComponent<engine::Text>()->text = s + "!";
                },
                MvvmAssignment{"text", {}, {}});
        },
        [](MemberTable& m) { m.Field("level", level).Mvvm("currentLevel"); },
    });
    EXPECT_EQ(ViewModel::GetGlobal<int>("currentLevel"), 4);
    ViewModel::SetGlobal("currentLevel", 9);
    EXPECT_EQ(level, 9);  // mirrored into the static

    engine::Node& n = Label(Scene(), "Level @text={currentLevel}");
    n.AddComponent<ViewModel>();
    Frames(1);
    // The 9 comes from the static set through the global model, and the exclamation mark proves
    // that the replacement setter wrote it.
    EXPECT_EQ(TextOf(n), "9!");
    EXPECT_EQ(texts, 1);

    // Initialize registers the framework's own builtins first, then the classes' again.
    ViewModel::Initialize(world.get());
    EXPECT_NE(ViewModel::FindAssignment("text"), nullptr);
    EXPECT_EQ(ViewModel::FindAssignment("text")->name, "text");
    EXPECT_NE(ViewModel::FindAttr("for"), nullptr);
}

// A bare binding has a component type on the left and a name on the right. The component found on
// that node goes both to the entry of that name and to a member declared under it, here the label
// of Probe.
TEST_F(ViewModelTest, BareBindingsHandOutComponentsOfTheObject) {
    engine::Node* panel = Scene().CreateChild("Panel");
    Probe* probe = panel->AddComponent<Probe>();
    Label(*panel, "Title Text=label");
    panel->CreateChild("Nothing Image=missing");
    panel->CreateChild("Self node=self");
    auto* vm = panel->AddComponent<ViewModel>();

    ASSERT_TRUE(probe->label.Alive());
    EXPECT_EQ(probe->label->GetNode()->Name(), "Title Text=label");
    Value text;
    ASSERT_TRUE(vm->TryGet("label", text));
    EXPECT_EQ(text.TypeName(), "Text");
    // A node without the requested component is logged and skipped; the bindings after it are
    // still handled.
    EXPECT_TRUE(log->Has("cmd parser component error: 'Image' at 'Nothing Image=missing'"));
    Value self;
    ASSERT_TRUE(vm->TryGet("self", self));
    // With node on the left the entry holds the node itself, which reads as its name.
    EXPECT_EQ(self.ToText(), "Self node=self");
}

TEST_F(ViewModelTest, EntriesUpdateOncePerFrameWhileTheModelIsActive) {
    engine::Node* panel = Scene().CreateChild("Panel @Probe.shown={best}");
    Probe* probe = panel->AddComponent<Probe>();
    auto* vm = panel->AddComponent<ViewModel>();

    Frames(1);
    // The setter runs once for the new binding although best has no value yet. The counts below
    // build on this 1.
    EXPECT_EQ(probe->shownCalls, 1);  // the first value
    // Five changes within one frame lead to one setter call carrying the last value, so the count
    // goes from 1 to 2 and not to 6.
    for (int i = 1; i <= 5; ++i) vm->Set("best", i);
    EXPECT_TRUE(vm->FindViewData("best")->IsDirty());
    Frames(1);
    EXPECT_EQ(probe->shownCalls, 2);
    EXPECT_EQ(probe->shown, "5");
    EXPECT_FALSE(vm->FindViewData("best")->IsDirty());
    Frames(3);
    EXPECT_EQ(probe->shownCalls, 2);

    // An inactive model doesn't apply its entries. The value waits with its dirty mark and reaches
    // the component in the first frame after the panel is active again.
    panel->SetActive(false);
    vm->Set("best", 8);
    Frames(2);
    EXPECT_EQ(probe->shownCalls, 2);
    EXPECT_TRUE(vm->FindViewData("best")->IsDirty());
    panel->SetActive(true);
    Frames(1);
    EXPECT_EQ(probe->shown, "8");
}

TEST_F(ViewModelTest, ValuesSetByTimersShowInTheSameFrame) {
    engine::Node& n = Label(Scene(), "Score @text={score}");
    auto* vm = n.AddComponent<ViewModel>();
    Frames(1);
    // Timers run after the components' updates; the model applies at the end of that same frame.
    world->Timers().NextFrame(n, [vm] { vm->Set("score", 50); });
    // Exactly one frame, because a second one would hide a value that arrives late.
    Frames(1);
    EXPECT_EQ(TextOf(n), "50");
}

TEST_F(ViewModelTest, ALoadedSceneIsScannedByTheGlobalModel) {
    world->RegisterScene("Home", [](engine::Node& root) {
        engine::Node* bar = root.CreateChild("Bar");
        Label(*bar, "Best @text={\"Best \" + best}");
        engine::Node* own = root.CreateChild("Own");
        Label(*own, "Coins @text={coins}");
        // Added after its label, so the model has to pick up a child that already exists.
        own->AddComponent<ViewModel>();
    });
    ViewModel::SetGlobal("best", 30);
    ViewModel::SetGlobal("coins", 4);
    world->LoadSceneAsync("Home");
    // Loading is asynchronous, so several frames are stepped to let the scene arrive and its
    // bindings be applied.
    Frames(3);
    engine::Node* best = Scene().Find("Bar/Best @text={\"Best \" + best}");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(TextOf(*best), "Best 30");
    engine::Node* own = Scene().FindChild("Own");
    EXPECT_EQ(own->GetComponent<ViewModel>()->parent(), ViewModel::global());
    EXPECT_EQ(TextOf(*own->Child(0)), "4");
    // The view belongs to the nearest model even though its value comes from further out: Own has
    // no coins entry, so the 4 is the global one.
    EXPECT_EQ(own->Child(0)->GetComponent<View>()->viewModel(), own->GetComponent<ViewModel>());
}

TEST_F(ViewModelTest, ScreenTemplatesCarryModelsAndBindingsInTheirNames) {
    const auto tree = nlohmann::json::parse(R"({
        "name": "UIPage_Test",
        "components": [{ "type": "ViewModel" }],
        "children": [
            { "name": "Best @text={\"Best \" + best}", "components": [{ "type": "Text" }] },
            { "name": "Badge", "children": [{ "name": "<@active={hasBadge}>" }] }
        ]
    })");
    engine::Node* page = engine::Template::Instantiate(tree, &Scene());
    ASSERT_NE(page, nullptr);
    auto* vm = page->GetComponent<ViewModel>();
    ASSERT_NE(vm, nullptr);
    vm->Set("best", 120);
    vm->Set("hasBadge", false);
    Frames(1);
    EXPECT_EQ(TextOf(*page->Child(0)), "Best 120");
    // The binding in angle brackets acts on the parent of the node that carries it, so Badge
    // itself is switched off.
    EXPECT_FALSE(page->FindChild("Badge")->ActiveSelf());
}

TEST_F(ViewModelTest, DestroyingAModelUnbindsItsViews) {
    BuildNested("Score @text={score}");
    inner->Set("score", 1);
    Frames(1);
    View* view = label->GetComponent<View>();
    ASSERT_EQ(view->viewModel(), inner);
    // The outer model also gets a score afterwards, but the orphaned view must not attach itself
    // to it.
    innerNode->DestroyComponent(inner);
    Frames(1);
    EXPECT_EQ(view->viewModel(), nullptr);
    outer->Set("score", 2);
    Frames(1);
    EXPECT_EQ(TextOf(*label), "1");  // unbound, left as it was
}

// The panel has a model of its own without a score, so its label depends on the model enclosing
// it. Moving the panel from A to B must therefore change both the parent and the text.
TEST_F(ViewModelTest, AMovedModelScansItsSubtreeAgain) {
    engine::Node* a = Scene().CreateChild("A");
    engine::Node* b = Scene().CreateChild("B");
    auto* modelA = a->AddComponent<ViewModel>();
    auto* modelB = b->AddComponent<ViewModel>();
    engine::Node* panel = a->CreateChild("Panel");
    engine::Node& score = Label(*panel, "Score @text={score}");
    auto* panelModel = panel->AddComponent<ViewModel>();
    modelA->Set("score", "A");
    modelB->Set("score", "B");
    Frames(1);
    EXPECT_EQ(TextOf(score), "A");
    panel->SetParent(b);
    Frames(2);
    EXPECT_EQ(panelModel->parent(), modelB);
    EXPECT_EQ(TextOf(score), "B");
}

TEST_F(ViewModelTest, ViewDynamicReadsAndWritesEntries) {
    auto* vm = Scene().CreateChild("Panel")->AddComponent<ViewModel>();
    ViewDynamic dynamic(*vm);
    // Asking for a missing name, by Get or by index, must not create an entry. The assignment that
    // follows is what creates it.
    EXPECT_FALSE(dynamic.Get("score").has_value());
    EXPECT_FALSE(dynamic["score"].exists());
    dynamic["score"] = 12;
    EXPECT_EQ(vm->Get<int>("score"), 12);
    ASSERT_TRUE(dynamic.Get("score").has_value());
    EXPECT_EQ(dynamic["score"].value().ToText(), "12");
    dynamic.Set("name", "x");
    EXPECT_EQ(vm->Get<std::string>("name"), "x");
}

}  // namespace
}  // namespace mvvm_test
