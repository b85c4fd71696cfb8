/*
 * Exercises the system that loads, lists, shows, hides and removes panels, using small panel
 * classes and templates made in the fixture. A load looks up the class's row in the table, builds
 * its template under the main or dialog layer and registers the panel with the row's order;
 * showing it is a separate step. Full screens also go on a stack, so showing one covers the last
 * and hiding it brings that one back. Later tests cover panels placed by hand, the switch for
 * main-layer touches and the click catcher. Tests that destroy a node run a frame before relying
 * on its absence.
 */
#include <gtest/gtest.h>

#include "UIFrameTest.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "uiframe/UIClickPanel.h"
#include "uiframe/UIDialog.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/UISystem.h"

using nlohmann::json;
using UIFrame::UIDialog;
using UIFrame::UIFullPanel;
using UIFrame::UIPanel;
using UIFrame::UISystem;

namespace uitest {
// Empty classes are enough, because lookups go by exact type and the table by class name.
// NotInConfig has no row, and NoScript has a row whose template carries no panel, which gives two
// ways for a load to fail.
class ScreenA : public UIFullPanel {};
class ScreenB : public UIFullPanel {};
class PanelX : public UIPanel {};
class DlgLevelDone : public UIDialog {};
class NotInConfig : public UIPanel {};
class NoScript : public UIPanel {};
}  // namespace uitest

namespace {

using uitest::DlgLevelDone;
using uitest::PanelX;
using uitest::ScreenA;
using uitest::ScreenB;

class UISystemTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        UIFrame::RegisterPanel<ScreenA>();
        UIFrame::RegisterPanel<ScreenB>();
        UIFrame::RegisterPanel<PanelX>();
        UIFrame::RegisterPanel<DlgLevelDone>();
        DefinePanel("ScreenA", json::array({{{"type", "ScreenA"}}}));
        DefinePanel("ScreenB", json::array({{{"type", "ScreenB"}}}));
        DefinePanel("PanelX", json::array({{{"type", "PanelX"}}}));
        // Even a template asking to start shown makes a hidden dialog.
        DefinePanel("DlgLevelDone", json::array({{{"type", "DlgLevelDone"}, {"defaultShow", true}}}));
        DefinePanel("Plain", json::array({{{"type", "Image"}}}));
        UseConfig({{"ScreenA", "ScreenA", 10},
                   {"ScreenB", "ScreenB", 20},
                   {"PanelX", "PanelX", 5},
                   {"DlgLevelDone", "DlgLevelDone", 100},
                   {"NoScript", "Plain", 1}});
        system = UISystem::Create(world->SceneRoot());
    }

    // A panel placed by hand under the main layer (as a scene would place it).
    PanelX* PlacePanel(const std::string& name) {
        // Added straight to the node and so not yet in the system's list; AddUI() or a first
        // Show() puts it there.
        auto* node = system->MainLayer()->CreateChild(name);
        return node->AddComponent<PanelX>();
    }

    UISystem* system = nullptr;
};

TEST_F(UISystemTest, EqualSortOrdersKeepRegistrationOrderAndALowerOrderGoesFirst) {
    PanelX* first5 = PlacePanel("first5");
    PanelX* second5 = PlacePanel("second5");
    PanelX* order3 = PlacePanel("order3");
    // The list grows as first5; first5, second5; order3, first5, second5. A new panel goes behind
    // those of equal order, and SortAll() then gives the nodes the same sequence.
    system->AddUI(first5, 5);
    system->AddUI(second5, 5);
    system->AddUI(order3, 3);
    system->AddUI(first5, 1);  // registered already: nothing changes

    EXPECT_EQ(system->Panels(), (std::vector<UIPanel*>{order3, first5, second5}));
    EXPECT_EQ(first5->SortOrder, 5);
    system->SortAll();
    EXPECT_EQ(order3->GetNode()->SiblingIndex(), 0);
    EXPECT_EQ(first5->GetNode()->SiblingIndex(), 1);
    EXPECT_EQ(second5->GetNode()->SiblingIndex(), 2);
}

TEST_F(UISystemTest, SortAllLeavesPanelsWithANegativeOrderWhereTheyAre) {
    system->MainLayer()->CreateChild("background");
    PanelX* unsorted = PlacePanel("unsorted");
    PanelX* atZero = PlacePanel("atZero");
    system->AddUI(unsorted, -1);
    system->AddUI(atZero, 0);
    // The children stand as background, unsorted, atZero. Only atZero is moved, to index 0, which
    // pushes background to 1 and unsorted to 2.
    system->SortAll();
    EXPECT_EQ(atZero->GetNode()->SiblingIndex(), 0);
    EXPECT_EQ(unsorted->GetNode()->SiblingIndex(), 2);
}

TEST_F(UISystemTest, TwoShowPanelsCreateOnePanel) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    ASSERT_NE(a, nullptr);
    a->Hide();
    // Hide() keeps the panel registered, so the second call shows the same object and builds
    // nothing.
    ScreenA* again = system->ShowPanel<ScreenA>();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->IsShowing());
    EXPECT_EQ(system->Panels().size(), 1u);
    EXPECT_EQ(system->MainLayer()->ChildCount(), 1u);
}

TEST_F(UISystemTest, LoadUIRegistersWithTheRowsOrderAndLeavesThePanelHidden) {
    PanelX* panel = system->LoadUI<PanelX>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(panel->SortOrder, 5);
    EXPECT_EQ(panel->GetNode()->Parent(), system->MainLayer());
    EXPECT_TRUE(system->Contains<PanelX>());
    EXPECT_FALSE(system->CheckUIShow<PanelX>());
    panel->Show();
    EXPECT_TRUE(system->CheckUIShow<PanelX>());
}

TEST_F(UISystemTest, LookupsMatchTheExactClassOnly) {
    system->LoadUI<DlgLevelDone>();
    // The loaded panel derives from UIDialog, yet asking for the base finds nothing; callers must
    // name the concrete class.
    EXPECT_EQ(system->FindUI<UIDialog>(), nullptr);
    EXPECT_FALSE(system->Contains<UIDialog>());
    EXPECT_FALSE(system->CheckUIShow<UIDialog>());
    EXPECT_NE(system->FindUI<DlgLevelDone>(), nullptr);
    EXPECT_TRUE(system->Contains("uitest.DlgLevelDone"));
    EXPECT_FALSE(system->Contains("DlgLevelDone"));  // the full name is asked for
    EXPECT_FALSE(system->Contains("uitest.ScreenA"));
}

TEST_F(UISystemTest, FullScreensStackThroughShowAndHide) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    ScreenB* b = system->ShowPanel<ScreenB>();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->IsShowing());
    EXPECT_TRUE(b->IsShowing());
    EXPECT_EQ(system->FullPanels(), (std::vector<UIFullPanel*>{a, b}));
    EXPECT_EQ(b->GetNode()->SiblingIndex(), 1);  // on top

    // Hiding the top pops it and shows the screen beneath, so a comes back without a Show() of its
    // own.
    b->Hide();
    EXPECT_FALSE(b->IsShowing());
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(system->FullPanels(), (std::vector<UIFullPanel*>{a}));

    a->Hide();
    EXPECT_FALSE(a->IsShowing());
    EXPECT_FALSE(system->haveFullPanel());
    EXPECT_FALSE(log->HasPart("[UISystem]"));

    a->Hide();  // an empty stack: nothing to pop, nothing to say
    EXPECT_FALSE(log->HasPart("[UISystem]"));
}

TEST_F(UISystemTest, ShowingTheTopFullScreenAgainDoesNotPushItTwice) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    a->Show();
    EXPECT_EQ(system->FullPanels().size(), 1u);
}

TEST_F(UISystemTest, HidingAFullScreenThatIsNotOnTopPopsTheTopAndWarns) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    ScreenB* b = system->ShowPanel<ScreenB>();
    a->Hide();
    EXPECT_TRUE(log->Has("[UISystem] Pop FullPanel Type Error. ScreenA"));
    // B was popped in A's place; A, the new top, is shown again.
    EXPECT_EQ(system->FullPanels(), (std::vector<UIFullPanel*>{a}));
    EXPECT_TRUE(a->IsShowing());
    // Being shown and being on the stack can differ here: the pop takes b off the stack but leaves
    // it showing.
    EXPECT_TRUE(b->IsShowing());
}

TEST_F(UISystemTest, ADialogGoesToTheDialogLayerAndStartsHidden) {
    DlgLevelDone* dlg = system->LoadUI<DlgLevelDone>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetNode()->Parent(), system->DialogLayer());
    EXPECT_FALSE(dlg->IsShowing());
    EXPECT_FALSE(dlg->defaultShow);
}

TEST_F(UISystemTest, ADialogWithoutADialogLayerStaysOnTheMainLayer) {
    // The old system has to be gone before another is made, so a frame is run after Destroy();
    // Instance() then answers with the new one. The false passed to Create() leaves out the dialog
    // layer.
    system->GetNode()->Destroy();
    Frames(1);
    UISystem* bare = UISystem::Create(world->SceneRoot(), false);
    ASSERT_EQ(UISystem::Instance(), bare);
    DlgLevelDone* dlg = bare->LoadUI<DlgLevelDone>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetNode()->Parent(), bare->MainLayer());
}

TEST_F(UISystemTest, DelayedShowRegistersAtOnceAndShowsAfterTheDelay) {
    ScreenA* a = system->ShowPanel<ScreenA>(0.2);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(system->Contains<ScreenA>());
    EXPECT_FALSE(system->CheckUIShow<ScreenA>());
    Advance(0.19);
    EXPECT_FALSE(system->CheckUIShow<ScreenA>());
    Advance(0.01);
    EXPECT_TRUE(system->CheckUIShow<ScreenA>());
    EXPECT_TRUE(system->haveFullPanel());
}

TEST_F(UISystemTest, DelayedHideFindsThePanelAtOnceAndHidesAfterTheDelay) {
    system->ShowPanel<PanelX>();
    system->HidePanel<PanelX>(1.0);
    system->HidePanel<ScreenA>(1.0);  // nothing registered: nothing happens, now or later
    Advance(0.99);
    EXPECT_TRUE(system->CheckUIShow<PanelX>());
    Advance(0.01);
    EXPECT_FALSE(system->CheckUIShow<PanelX>());
    EXPECT_FALSE(system->Contains<ScreenA>());
}

TEST_F(UISystemTest, ADelayedShowOfAPanelRemovedMeanwhileDoesNothing) {
    system->ShowPanel<PanelX>(0.5);
    // The pending show must not build the panel anew: the layer still has no children after 0.6
    // seconds, past the 0.5 delay.
    system->RemovePanel<PanelX>();
    Advance(0.6);
    EXPECT_EQ(system->MainLayer()->ChildCount(), 0u);
}

TEST_F(UISystemTest, HidePanelAndRemovePanelWithoutAPanelDoNothing) {
    system->HidePanel<ScreenA>();
    system->RemovePanel<ScreenA>();
    system->RemovePanel(nullptr);
    EXPECT_FALSE(system->CheckUIShow<ScreenA>());
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(UISystemTest, RemovingAShownFullScreenHidesItWarnsAndDestroysIt) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    // A reference that can still be asked after the node is destroyed; a plain pointer would
    // dangle by the last check.
    engine::NodeRef node = a->GetNode()->Ref();
    system->RemovePanel<ScreenA>();
    EXPECT_TRUE(log->Has("[UISystem] FullPanel IsShowing On RemovePanel. ScreenA"));
    EXPECT_EQ(system->FindUI<ScreenA>(), nullptr);
    EXPECT_FALSE(system->haveFullPanel());
    Frames(1);
    EXPECT_FALSE(node.Alive());
}

TEST_F(UISystemTest, RemovingACoveredFullScreenTakesItOffTheStack) {
    ScreenA* a = system->ShowPanel<ScreenA>();
    ScreenB* b = system->ShowPanel<ScreenB>();
    // The covered screen is hidden, so no warning is due. The stack goes from a, b to b alone, and
    // hiding b then empties it without trying to bring back the destroyed a.
    a->Remove();
    EXPECT_FALSE(log->HasPart("IsShowing On RemovePanel"));
    Frames(1);
    b->Hide();
    EXPECT_FALSE(system->haveFullPanel());
    EXPECT_FALSE(log->HasPart("[UISystem]"));
}

TEST_F(UISystemTest, LoadFailuresAreLoggedAndAnswerNothing) {
    EXPECT_EQ(system->LoadUI<uitest::NotInConfig>(), nullptr);
    EXPECT_TRUE(log->Has("找不到UI：NotInConfig"));

    EXPECT_EQ(system->LoadUI<uitest::NoScript>(), nullptr);
    EXPECT_TRUE(log->Has("加载后找不到对应的脚本：NoScript"));
    // One child only: the class without a row built nothing, while the one without a panel left
    // its copy.
    EXPECT_EQ(system->MainLayer()->ChildCount(), 1u);  // the copy stays
    EXPECT_TRUE(system->Panels().empty());
}

TEST_F(UISystemTest, LoadByNameBuildsOnceAndCallsBack) {
    int finished = 0;
    // Both calls answer true and run the callback before they return, but only the first builds a
    // panel.
    EXPECT_TRUE(system->LoadUI("PanelX", [&] { ++finished; }));
    EXPECT_TRUE(system->LoadUI("PanelX", [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(system->Panels().size(), 1u);
    EXPECT_EQ(system->FindUI<PanelX>()->SortOrder, 5);

    // A name without a row answers false and skips the callback, so callers must check the result
    // rather than wait for it.
    EXPECT_FALSE(system->LoadUI("Nothing", [&] { ++finished; }));
    EXPECT_EQ(finished, 2);

    // A template without a panel is reported, and still counts as done.
    EXPECT_TRUE(system->LoadUI("NoScript", [&] { ++finished; }));
    // Plain is the name used by the template, and the class name from the table follows in
    // brackets.
    EXPECT_TRUE(log->Has("Plain(NoScript)不是继承自UIPanel!!!"));
    EXPECT_EQ(finished, 3);
}

TEST_F(UISystemTest, LoadByNameSendsDialogsToTheDialogLayer) {
    EXPECT_TRUE(system->LoadUI("DlgLevelDone"));
    auto* dlg = system->FindUI<DlgLevelDone>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetNode()->Parent(), system->DialogLayer());
}

TEST_F(UISystemTest, APanelPlacedInTheSceneJoinsTheListWhenFirstShown) {
    engine::Template::Instantiate(
        json{{"name", "Home"},
             {"components", {{{"type", "PanelX"}, {"defaultShow", true}, {"SortOrder", 7}}}}},
        system->MainLayer());
    auto* home = system->MainLayer()->FindChild("Home")->GetComponent<PanelX>();
    EXPECT_TRUE(home->IsShowing());
    EXPECT_TRUE(system->Panels().empty());
    // defaultShow makes the panel visible without registering it; the first Show() does that, with
    // the order 7 from the template and not the row's 5.
    home->Show();
    EXPECT_EQ(system->Panels(), std::vector<UIPanel*>{home});
    EXPECT_EQ(home->SortOrder, 7);
}

TEST_F(UISystemTest, APanelWithAnAnimatorOnlyTriggersItsHide) {
    DefinePanel("Animated",
                json::array({{{"type", "Animator"}, {"triggers", {"Show", "Hide"}}, {"states", {"Idle"}}},
                             {{"type", "PanelX"}, {"animator", "@"}}}));
    UseConfig({{"PanelX", "Animated", 5}});
    PanelX* panel = system->ShowPanel<PanelX>();
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetNode()->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->TriggerCount("Show"), 1u);
    panel->Hide();
    EXPECT_EQ(animator->TriggerCount("Hide"), 1u);
    // With an animator set, Hide() fires the trigger and leaves the panel showing, so IsShowing()
    // does not turn false by that call.
    EXPECT_TRUE(panel->IsShowing());
}

TEST_F(UISystemTest, APanelBuiltInactiveIsNotHiddenAgainByItsLateAwake) {
    engine::Template::Define("Sleeping", {{"name", "Sleeping"},
                                          {"active", false},
                                          {"components", {{{"type", "PanelX"}, {"defaultShow", false}}}}});
    UseConfig({{"PanelX", "Sleeping", 5}});
    // The node is built inactive, so Awake waits until Show() activates it. With defaultShow
    // false, an Awake that hid the panel would undo the show in progress.
    PanelX* panel = system->ShowPanel<PanelX>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShowing());  // its late Awake does not hide it again
    Frames(1);
    EXPECT_TRUE(panel->IsShowing());
}

// One button on each layer, at y 300 and -300. Each is 100 tall, so a click at either point can
// hit only that button, and clicks lists the names in the order they were hit.
class RaycasterTest : public UISystemTest {
  protected:
    void SetUp() override {
        UISystemTest::SetUp();
        mainButton = AddButton(*system->MainLayer(), "Main", {0, 300});
        dialogButton = AddButton(*system->DialogLayer(), "Dialog", {0, -300});
    }
    engine::Button* AddButton(engine::Node& layer, const char* name, engine::Vec2 at) {
        engine::Node* node = layer.CreateChild(name);
        node->SetAnchoredPosition(at);
        node->SetSizeDelta({200, 100});
        node->AddComponent<engine::Image>();
        auto* button = node->AddComponent<engine::Button>();
        // The lambda holds the pointer and makes a string of it only on a click, so name must
        // outlive the button, as a literal does.
        connections += button->onClick.Connect([this, name] { clicks.push_back(name); });
        return button;
    }
    engine::Button* mainButton = nullptr;
    engine::Button* dialogButton = nullptr;
    std::vector<std::string> clicks;
    engine::ConnectionSet connections;
};

TEST_F(RaycasterTest, TheMainLayersSwitchStopsItsTouchesOnlyAndTellsListeners) {
    std::vector<bool> told;
    auto listening = UISystem::onRaycasterEnabledChanged.Connect([&](bool on) { told.push_back(on); });

    UISystem::SetRaycasterEnabled(false);
    // The switch turns off blocksRaycasts on the main layer alone, so dialogs can still be
    // answered while it is off.
    EXPECT_FALSE(system->MainLayerInput()->blocksRaycasts);
    EXPECT_TRUE(system->DialogLayerInput()->blocksRaycasts);
    Click({0, 300});
    Click({0, -300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Dialog"});

    UISystem::SetRaycasterEnabled(true);
    Click({0, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog", "Main"}));
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(UISystemTest, TheSwitchIsAnnouncedEvenWithoutAUISystem) {
    system->GetNode()->Destroy();
    Frames(1);
    // Starts at true so that only the signal can make it false.
    bool told = true;
    auto listening = UISystem::onRaycasterEnabledChanged.Connect([&](bool on) { told = on; });
    UISystem::SetRaycasterEnabled(false);
    EXPECT_FALSE(told);
    EXPECT_FALSE(UISystem::IsInited());  // no temporary system was made for it
}

TEST_F(UISystemTest, AUISystemThatShouldSurviveSceneLoadsDoes) {
    world->RegisterScene("Other", [](engine::Node&) {});
    engine::Template::Instantiate(
        json{{"name", "Persistent UI"}, {"components", {{{"type", "UISystem"}, {"dontDestroy", true}}}}},
        &world->SceneRoot());
    auto* persistent = world->SceneRoot().FindChild("Persistent UI");
    Frames(1);
    // dontDestroy has moved the node out of the scene to the persistent root by the first frame,
    // and that is why the scene change does not take it along.
    EXPECT_EQ(persistent->Parent(), &world->PersistentRoot());
    world->LoadSceneAsync("Other");
    Frames(3);
    EXPECT_TRUE(persistent->Ref().Alive());
}

TEST_F(UISystemTest, AClickPanelRunsItsActionOnceOnTheNextTouch) {
    engine::Node* node = system->MainLayer()->CreateChild("Catcher");
    // Anchors in opposite corners stretch the node over the layer, so the touches at 100, 100 and
    // at 0, 0 both land on it.
    node->Layout().anchorMin = {0, 0};
    node->Layout().anchorMax = {1, 1};
    auto* catcher = node->AddComponent<UIFrame::UIClickPanel>();
    EXPECT_FALSE(catcher->IsShowing());
    int runs = 0;
    catcher->Show([&] { ++runs; });
    Down({100, 100});
    Frames(1);
    // The action runs on the press, before the pointer comes up.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(catcher->IsShowing());
    Up({100, 100});
    Frames(1);
    catcher->Show();  // shown without an action: a touch only hides it
    Click({0, 0});
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(catcher->IsShowing());
}

}  // namespace
