/*
 * Checks how dialogs are loaded, shown, animated, hidden and answered. A test defines a panel
 * template, registers it under the name of the dialog's type, and lets UISystem load it; the
 * template decides whether an animation companion sits beside the dialog. Time moves only through
 * Advance, so the state right after a call can be told apart from the state at the end of a tween.
 * The later tests cover callbacks, which must run once per showing, and the question dialog with
 * its two buttons.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFrameTest.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "uiframe/UIDialogNormal.h"
#include "uiframe/UIDialogSelect.h"
#include "uiframe/UIDlgAsk.h"
#include "uiframe/anim/UIDialogAnim.h"

using nlohmann::json;
using UIFrame::UIDialogAnim;
using UIFrame::UIDlgAsk;
using UIFrame::UISystem;

namespace {

// A dialog with a dimming mask behind a 600 × 400 box, and its animation companion.
json DialogComponents(const char* type, json anim) {
    // The caller passes only the options that matter to its test, and the rest is filled in here.
    // An empty argument arrives as null, which nlohmann::json turns into an object at the first
    // assignment by key.
    anim["type"] = "UIDialogAnim";
    anim["imgBlendMask"] = "@Mask";
    anim["imgBG"] = "@Box";
    return json::array({{{"type", type}, {"transDlg", "@Box"}}, anim});
}

json DialogChildren() {
    return json::parse(R"([
      { "name": "Mask", "layout": { "stretch": true }, "components": [ { "type": "Image", "color": "#000000" } ] },
      { "name": "Box", "layout": { "size": [600, 400] }, "components": [ { "type": "Image" } ] }
    ])");
}

class UIDialogTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        system = UISystem::Create(world->SceneRoot());
    }
    // The order is fixed: the template has to exist and be registered before LoadUI can find it.
    // Loading does not raise the dialog's signals for a test, since listeners are connected to the
    // returned dialog before Show.
    UIFrame::UIDialogNormal* LoadNormal(json anim) {
        DefinePanel("Dlg", DialogComponents("UIDialogNormal", std::move(anim)), DialogChildren());
        UseConfig({{"UIDialogNormal", "Dlg", 100}});
        return system->LoadUI<UIFrame::UIDialogNormal>();
    }
    engine::Node* Box(UIFrame::UIDialog* d) { return d->GetNode()->FindChild("Box"); }
    engine::Image* Mask(UIFrame::UIDialog* d) {
        return d->GetNode()->FindChild("Mask")->GetComponent<engine::Image>();
    }
    UISystem* system = nullptr;
};

// The other dialog is added after this one and so starts above it. Show moves this one from index
// 0 to 1, the last place in the layer.
TEST_F(UIDialogTest, ShowingRaisesOnShowAndPutsTheDialogOnTop) {
    auto* dlg = LoadNormal({{"hasShowAnim", false}});
    system->DialogLayer()->CreateChild("other dialog");
    int shown = 0;
    auto c = dlg->onShow.Connect([&] { ++shown; });
    dlg->Show();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg->GetNode()->SiblingIndex(), 1);
}

// The starting values are applied by Show itself, before any time passes, so the full-size box
// never flashes up. Growth takes 0.2 seconds, and the mask stops at the configured 0.5, not at
// full black.
TEST_F(UIDialogTest, TheShowAnimationGrowsTheBoxAndDimsTheScreen) {
    auto* dlg = LoadNormal({{"maskFade", 0.5}});
    dlg->Show();
    EXPECT_FLOAT_EQ(Box(dlg)->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Mask(dlg)->Alpha(), 0.0f);
    Advance(0.1);
    // At half time a steady growth would give exactly 0.5; the usual OutBack curve is already near
    // 1.09 there.
    EXPECT_GT(Box(dlg)->LocalScale().x, 0.5f);  // OutBack runs ahead
    Advance(0.1);
    EXPECT_FLOAT_EQ(Box(dlg)->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Mask(dlg)->Alpha(), 0.5f);
}

TEST_F(UIDialogTest, AHideAnimationKeepsTheDialogActiveUntilItsTweenEndsWhileOnHideRunsAtOnce) {
    auto* dlg = LoadNormal({{"hasHideAnim", true}, {"hideAnimTime", 0.3}});
    dlg->Show();
    Advance(0.2);
    int hidden = 0;
    auto c = dlg->onHide.Connect([&] { ++hidden; });
    // A count is compared because switching the dialog off and on again would leave IsShowing true
    // and go unnoticed.
    const uint64_t deactivations = dlg->GetNode()->DeactivationCount();
    dlg->Hide();
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(dlg->IsShowing());
    // Never switched off on the way: its own timers and animations carry on until the tween ends.
    EXPECT_EQ(dlg->GetNode()->DeactivationCount(), deactivations);
    // Stops just short of the 0.3 seconds of hideAnimTime; the last 0.01 then has to finish the
    // tween and deactivate the dialog.
    Advance(0.29);
    EXPECT_TRUE(dlg->IsShowing());
    EXPECT_GT(Box(dlg)->LocalScale().x, 0.0f);
    Advance(0.01);
    EXPECT_FALSE(dlg->IsShowing());
    EXPECT_FLOAT_EQ(Box(dlg)->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Mask(dlg)->Alpha(), 0.0f);
}

// No time passes between Show and Hide, so this also hides a dialog whose show animation has only
// just begun.
TEST_F(UIDialogTest, WithoutAHideAnimationTheDialogHidesAtOnce) {
    auto* dlg = LoadNormal({});
    dlg->Show();
    int hidden = 0;
    auto c = dlg->onHide.Connect([&] { ++hidden; });
    dlg->Hide();
    EXPECT_FALSE(dlg->IsShowing());
    EXPECT_EQ(hidden, 1);
}

// The hide is broken off after 0.1 seconds. The long wait that follows would expose a leftover
// tween that still shrinks the box or deactivates the dialog.
TEST_F(UIDialogTest, ShowingDuringTheHideAnimationIsNotUndoneByIt) {
    auto* dlg = LoadNormal({{"hasHideAnim", true}});
    dlg->Show();
    Advance(0.2);
    dlg->Hide();
    Advance(0.1);
    dlg->Show();
    Advance(0.5);
    EXPECT_TRUE(dlg->IsShowing());
    EXPECT_FLOAT_EQ(Box(dlg)->LocalScale().x, 1.0f);
}

// Blend works on the alpha of the box's own image and leaves its scale alone, in both directions
// over 0.2 seconds.
TEST_F(UIDialogTest, BlendFadesTheBackgroundInAndOut) {
    auto* dlg = LoadNormal({{"showAnimType", "Blend"}, {"hideAnimType", "Blend"}, {"hasHideAnim", true}});
    auto* bg = Box(dlg)->GetComponent<engine::Image>();
    dlg->Show();
    EXPECT_FLOAT_EQ(bg->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Box(dlg)->LocalScale().x, 1.0f);  // no scaling
    Advance(0.2);
    EXPECT_FLOAT_EQ(bg->Alpha(), 1.0f);
    dlg->Hide();
    Advance(0.2);
    EXPECT_FLOAT_EQ(bg->Alpha(), 0.0f);
    EXPECT_FALSE(dlg->IsShowing());
}

// The Blend hide ends with the background at alpha 0, and a Scale show does not animate alpha.
// Showing therefore has to restore it, and at once: no time is advanced before the check.
TEST_F(UIDialogTest, AScaleShowBeforeABlendHideRestoresTheBackground) {
    auto* dlg = LoadNormal({{"hideAnimType", "Blend"}, {"hasHideAnim", true}});
    auto* bg = Box(dlg)->GetComponent<engine::Image>();
    dlg->Show();
    Advance(0.2);
    dlg->Hide();
    Advance(0.2);
    dlg->Show();
    EXPECT_FLOAT_EQ(bg->Alpha(), 1.0f);
}

// Without transDlg the dialog appears at full scale. The companion still falls back to the
// dialog's own node, so a direct call to ShowAnim starts that node from scale 0.
TEST_F(UIDialogTest, WithoutABoxTheCompanionAnimatesOnlyWhenAsked) {
    DefinePanel("Loose", json::array({{{"type", "UIDialogNormal"}}, {{"type", "UIDialogAnim"}}}));
    UseConfig({{"UIDialogNormal", "Loose", 100}});
    auto* dlg = system->ShowPanel<UIFrame::UIDialogNormal>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FLOAT_EQ(dlg->GetNode()->LocalScale().x, 1.0f);
    auto* anim = dlg->GetNode()->GetComponent<UIDialogAnim>();
    EXPECT_EQ(anim->AnimatedBox(), dlg->GetNode());
    anim->ShowAnim();
    EXPECT_FLOAT_EQ(dlg->GetNode()->LocalScale().x, 0.0f);
}

// Each callback gets what its kind of Close passes: nothing, an index or a yes or no. A second
// Close adds no call, so the late yes is dropped and only "no" is recorded.
TEST_F(UIDialogTest, EachDialogKindClosesThroughItsCallbackOnce) {
    std::vector<std::string> calls;
    auto* normal = LoadNormal({});
    normal->Show([&] { calls.push_back("closed"); });
    normal->Close();
    normal->Close();
    EXPECT_FALSE(normal->IsShowing());

    DefinePanel("Select", json::array({{{"type", "UIDialogSelect"}}}));
    DefinePanel("YesNo", json::array({{{"type", "UIDialogYesOrNo"}}}));
    UseConfig({{"UIDialogSelect", "Select", 100}, {"UIDialogYesOrNo", "YesNo", 100}});
    auto* select = system->LoadUI<UIFrame::UIDialogSelect>();
    select->Show([&](int i) { calls.push_back("selected " + std::to_string(i)); });
    EXPECT_TRUE(select->IsShowing());
    select->Close(2);
    auto* yesNo = system->LoadUI<UIFrame::UIDialogYesOrNo>();
    yesNo->Show([&](bool yes) { calls.push_back(yes ? "yes" : "no"); });
    yesNo->Close(false);
    yesNo->Close(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "selected 2", "no"}));
}

// Builds on the dialog fixture for its UISystem and adds a question dialog whose buttons stand at
// x 200 and −200, far enough apart to be clicked separately.
class UIDlgAskTest : public UIDialogTest {
  protected:
    void SetUp() override {
        UIDialogTest::SetUp();
        engine::Template::Define("Ask", json::parse(R"({
          "name": "Ask", "layout": { "stretch": true },
          "components": [ { "type": "UIDlgAsk", "txtInfo": "@Info", "btnYes": "@Yes", "btnNo": "@No",
                            "txtYes": "@Yes/Label", "txtNo": "@No/Label" } ],
          "children": [
            { "name": "Info", "components": [ { "type": "Text" } ] },
            { "name": "Yes", "layout": { "pos": [200, 0], "size": [200, 100] },
              "components": [ { "type": "Image" }, { "type": "Button" } ],
              "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "OK" } ] } ] },
            { "name": "No", "layout": { "pos": [-200, 0], "size": [200, 100] },
              "components": [ { "type": "Image" }, { "type": "Button" } ],
              "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Cancel" } ] } ] } ] })"));
        UseConfig({{"UIDlgAsk", "Ask", 100}});
        ask = system->LoadUI<UIDlgAsk>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // a null dialog.
        ASSERT_NE(ask, nullptr);
    }
    std::string TextOf(const char* path) {
        return ask->GetNode()->Find(path)->GetComponent<engine::Text>()->text;
    }
    UIDlgAsk* ask = nullptr;
};

TEST_F(UIDlgAskTest, TheButtonsAnswerAndTheCaptionsAreSet) {
    struct Case {
        engine::Vec2 at;
        bool answer;
    };
    // One dialog serves both cases, so the second Show must replace the callback of the first.
    // That callback refers to a vector that lives for one round only, and the click answers before
    // the round ends.
    for (const Case& c : {Case{{200, 0}, true}, Case{{-200, 0}, false}}) {
        std::vector<bool> answers;
        ask->Show("Leave the game?", "Leave", "Stay", [&](bool yes) { answers.push_back(yes); });
        EXPECT_EQ(TextOf("Info"), "Leave the game?");
        EXPECT_EQ(TextOf("Yes/Label"), "Leave");
        EXPECT_EQ(TextOf("No/Label"), "Stay");
        Click(c.at);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_FALSE(ask->IsShowing());
    }
}

// The form without captions must leave the labels as the template wrote them and change only the
// question.
TEST_F(UIDlgAskTest, TheShortShowKeepsTheCaptions) {
    ask->Show("Sure?", [](bool) {});
    EXPECT_EQ(TextOf("Info"), "Sure?");
    EXPECT_EQ(TextOf("Yes/Label"), "OK");
    EXPECT_EQ(TextOf("No/Label"), "Cancel");
}

}  // namespace
