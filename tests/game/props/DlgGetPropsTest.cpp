/*
 * Tests the dialog that hands out props, from showing the counts to the moment the buttons take
 * them over. Show writes the remote defaults into the model at once, while the buttons keep their
 * old numbers until the icons have flown to them. Without a layer for flying icons that wait is
 * skipped.
 */
#include <gtest/gtest.h>

#include "game/board/FlyItems.h"
#include "game/props/PropTestSupport.h"
#include "props/DlgGetProps.h"

namespace {

class DlgGetPropsTest : public props_test::PropTest {
  protected:
    // Returns null when the template or its component cannot be had, so tests may check for that.
    // The hide counter is connected before the dialog is shown, so no hide is missed.
    Tavrin::DlgGetProps* MakeDialog() {
        engine::Node* node = engine::Template::Instantiate("DlgGetProps", screen);
        auto* dlg = node ? node->GetComponent<Tavrin::DlgGetProps>() : nullptr;
        if (dlg) {
            dlg->EnsureCreated();
            hidden = dlg->onHide.Connect([this] { ++hides; });
        }
        return dlg;
    }
    int hides = 0;
    engine::Connection hidden;
};

TEST_F(DlgGetPropsTest, ShowReplacesTheCountsWithTheRemoteDefaults) {
    // Changes the defaults through the property table and has to run before Show reads them.
    for (const auto& p : Orvane::Toolkits::CloudConfig::Properties()) {
        if (p.name == "defRotateCount") p.set(3);
        if (p.name == "defOneBlockCount") p.set(2);
    }
    Build(5, 0);
    auto* dlg = MakeDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsShowing());
    dlg->Show();
    EXPECT_EQ(dlg->txtRotateNum->text, "x3");
    EXPECT_EQ(dlg->txtOneBlockNum->text, "x2");
    EXPECT_EQ(Model().RotateNum.Value(), 3) << "replaced, not added to";
    EXPECT_EQ(Model().OneBlockNum.Value(), 2);
    EXPECT_EQ(rotate->ownCount, 5) << "the buttons wait for the icons";
}

TEST_F(DlgGetPropsTest, GetFliesTheIconsAndClosesAtOnce) {
    Build(0, 0);
    engine::Node* flyLayer = screen->CreateChild("FlyItems");
    flyLayer->AddComponent<Tavrin::FlyItems>();
    auto* dlg = MakeDialog();
    dlg->Show();
    dlg->btnGet->onClick.Raise();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(rotate->ownCount, 0);
    EXPECT_EQ(flyLayer->Children().size(), 2u) << "two icons on their way";
    // The icons are still flying after 0.7 seconds and have landed by 0.8, when both buttons count
    // up together.
    Advance(0.7);
    EXPECT_EQ(rotate->ownCount, 0);
    Advance(0.1);
    EXPECT_EQ(rotate->ownCount, 1);
    EXPECT_EQ(oneBlock->ownCount, 1);
    EXPECT_TRUE(BadgeShows(rotate, "objNum"));
    EXPECT_FALSE(BadgeShows(oneBlock, "objAd"));
}

TEST_F(DlgGetPropsTest, WithoutAFlyingLayerTheCountsShowAtOnce) {
    Build(0, 0);
    auto* dlg = MakeDialog();
    dlg->Show();
    // Calls the handler directly; no FlyItems node was created, so the buttons are updated within
    // the call.
    dlg->OnGetClick();
    EXPECT_EQ(rotate->ownCount, 1);
    EXPECT_EQ(oneBlock->ownCount, 1);
    EXPECT_EQ(hides, 1);
}

}  // namespace
