/*
 * Checks how layout reacts to the screen: an alternative position and scale on very tall screens,
 * width or height matching by device kind, and a box inset to the safe area. Tests set the size,
 * density, model or safe area first and then attach the component, which applies its result at
 * once. ScreenSizeFitter keeps state outside the world, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include "common/screenfit/SafeAreaFitSize.h"
#include "common/screenfit/ScreenFitPad.h"
#include "common/screenfit/ScreenSizeFitter.h"
#include "common/screenfit/UIResolutionAdaptation.h"
#include "engine/InputSystem.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

class ScreenFitTest : public testing_support::WorldTest {
  protected:
    engine::Screen& screen() { return world->Input().GetScreen(); }
    void SetUp() override {
        WorldTest::SetUp();
        Tavrin::ScreenSizeFitter::Reset();
    }
    void TearDown() override {
        Tavrin::ScreenSizeFitter::Reset();
        WorldTest::TearDown();
    }
};

TEST_F(ScreenFitTest, VeryTallScreensTakeTheAlternativeLayout) {
    struct Case {
        int w, h;
        bool tall;
    };
    // Height over width is 2.22, 2.0, 1.78 and 1.33 in these cases, so the switch to the tall
    // layout lies above 1.78 and no higher than 2.0. The other screens keep the node's own
    // position and scale.
    for (const Case c :
         {Case{1080, 2400, true}, Case{1080, 2160, true}, Case{1080, 1920, false}, Case{1536, 2048, false}}) {
        screen().SetSize(c.w, c.h);
        auto* n = world->SceneRoot().CreateChild("n");
        n->SetAnchoredPosition({5, 5});
        auto adapt = std::make_shared<UIFrame::UIResolutionAdaptation>();
        // The values are set before the component is attached, because attaching is what applies
        // them.
        adapt->anchoredPosition = {0, -120};
        adapt->localScale = {0.9f, 0.9f};
        n->AddComponentShared(adapt);
        EXPECT_EQ(n->AnchoredPosition(), c.tall ? engine::Vec2(0, -120) : engine::Vec2(5, 5))
            << c.w << "x" << c.h;
        EXPECT_EQ(n->LocalScale().x, c.tall ? 0.9f : 1.0f);
        n->Destroy();
    }
}

TEST_F(ScreenFitTest, TabletMatchesHeightPhoneMatchesWidth) {
    struct Case {
        int w, h;
        float dpi;
        const char* model;
        float match;
    };
    // The diagonal in pixels divided by the dpi gives the inches: 1536 x 2048 has a 2560 pixel
    // diagonal, and 2560 / 264 is 9.7. The third case has the same 5.2 inch screen as the second,
    // so its model name alone makes it a tablet.
    const Case cases[] = {{1536, 2048, 264, "Tablet", 1.0f},   // 9.7 inches
                          {1080, 1920, 420, "Pixel", 0.0f},    // 5.2 inches
                          {1080, 1920, 420, "iPad8,1", 1.0f},  // an iPad by name
                          {1125, 2436, 458, "iPhone10,3", 0.0f}};
    for (const auto& c : cases) {
        // Without this reset, a decision kept from the previous case could carry over to the next
        // device.
        Tavrin::ScreenSizeFitter::Reset();
        screen().SetSize(c.w, c.h);
        screen().SetDpi(c.dpi);
        screen().SetDeviceModel(c.model);
        world->SceneRoot().CreateChild("fit")->AddComponent<Tavrin::ScreenFitPad>();
        EXPECT_FLOAT_EQ(screen().MatchWidthOrHeight(), c.match) << c.model;
    }
    // A new Screen starts with the same diagonal as the 1080 x 1920, 420 dpi phone above.
    EXPECT_NEAR(engine::Screen().DiagonalInches(), 5.245f, 0.01f);
    EXPECT_TRUE(log->Has("Current device name :iPhone10,3 DeviceType :IPhoneX"));
}

TEST_F(ScreenFitTest, SafeAreaInsetsTheBoxByTheCoveredStripsAndItsMargins) {
    screen().SetSize(1080, 1920);
    screen().SetSafeArea({{0, 60}, {1080, 1760}});  // 60 px at the bottom, 100 px at the top
    auto* box = world->SceneRoot().CreateChild("box");
    auto fit = std::make_shared<Tavrin::SafeAreaFitSize>();
    fit->_originTop = 10;
    fit->_originBottom = 5;
    box->AddComponentShared(fit);
    const engine::Rect r = box->WorldRect();
    // World coordinates have their origin at the screen's centre, so the edges start at 960 and
    // -960. The top comes down by 100 + 10 to 850 and the bottom goes up by 60 + 5 to -895, while
    // the width stays whole.
    EXPECT_FLOAT_EQ(r.Max().y, 960 - 110);
    EXPECT_FLOAT_EQ(r.min.y, -960 + 65);
    EXPECT_FLOAT_EQ(r.size.x, 1080);
}
