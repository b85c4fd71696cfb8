// The rotate and one-block props in a classic game on the headless app: switching, turning, the swap,
// what a use costs, and the video that grants one more.

#include "GuideScenarioFixture.h"

namespace scenario {
namespace {

using Tavrin::PropType;
using Tavrin::ShapeRotateType;

constexpr uint64_t kPropsSeed = 23;
/// Shapes of the catalogue: the T (four turns), the square, the single cell.
constexpr int kT = 20;
constexpr int kSquare = 7;
constexpr int kSingle = 0;

// Each test calls OpenGame first, because the helpers below read the slots and prop buttons of a
// running game.
class PropsScenarioTest : public GuideScenario {
  protected:
    /// A player past the guide, in a fresh classic game with `shapes` in the slots.
    void OpenGame(int rotateNum, int oneBlockNum, const std::vector<int>& shapes = {kT, kSquare, kT}) {
        OpenNewPlayer(kPropsSeed, {{"new_guide_opts", R"({"enabled":false})"}});
        ASSERT_FALSE(GameGloble::IsGuiding());
        Advance(0.5);
        // The counts go straight into the model, so RefreshCounts has to follow for the buttons'
        // own counts to agree with it.
        Model().RotateNum.SetValue(rotateNum);
        Model().OneBlockNum.SetValue(oneBlockNum);
        Props()->RefreshCounts();
        // Comes last so that the chosen shapes replace whatever the seed dealt; an id of -1 leaves
        // that slot empty.
        PutShapes(shapes);
    }
    /// Drops slot `i` anywhere it fits on the board.
    void DropAnywhere(int i) {
        std::string result;
        // Tries the 8 by 8 board row by row, so cell 10 is row 1, column 2. A refused drop has to
        // leave the shape in its slot for the next try.
        for (int cell = 0; cell < 64 && result != "placed"; ++cell)
            result = DropResult(i, cell / 8, cell % 8);
        // A fatal assertion ends only this helper; the calling test goes on, so failures after
        // this one may just follow from it.
        ASSERT_EQ(result, "placed") << "slot " << i;
        Advance(0.6);
    }
    bool RotateIcon(int i) const { return Slot(i)->objRotateImage->ActiveInHierarchy(); }
    // Call it only for a slot that still holds a shape.
    ShapeRotateType Turn(int i) const { return SlotShape(i)->NowRotateType; }
    // One tap is one turn clockwise, Up to Right to Down. The wait lets a turn finish before the
    // next tap or check.
    void TurnSlot(int i) {
        TapSlot(i);
        Advance(0.5);
    }
    bool Toasted(const std::string& text) const { return app->LogCapture().Has("[Toast] " + text); }
};

TEST_F(PropsScenarioTest, RotateWithTwoHeld) {
    OpenGame(2, 0);
    Press(RotateButton());
    ASSERT_EQ(Props()->nowPropType, PropType::Rotate);
    // Slot 1 holds the square, and it shows the icon like the others.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RotateIcon(i)) << i;
    EXPECT_EQ(Tavrin::UIGuideToast::Instance()->nowShowGuide.Get(),
              Tavrin::UIGuideToast::Instance()->guideRotate.Get());

    // Two turns of one shape still cost a single use: the count goes from 2 to 1 at the drop, not
    // at the taps.
    TurnSlot(0);
    TurnSlot(0);
    EXPECT_EQ(Turn(0), ShapeRotateType::Down);
    DropAnywhere(0);
    EXPECT_EQ(Model().RotateNum.Value(), 1);
    EXPECT_EQ(RotateButton()->ownCount, 1);
    EXPECT_EQ(Props()->nowPropType, PropType::None);
    EXPECT_FALSE(RotateButton()->isEnabled);
    EXPECT_FALSE(RotateIcon(1));
    EXPECT_FALSE(RotateIcon(2));
    EXPECT_EQ(GameGloble::nowPlayData->useRotateNum, 1);
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(thinkData.empty());
    EXPECT_EQ(ThinkDataNames().back(), "rotate_use");

    // An unturned shape does not use the prop: the mode stays on.
    Press(RotateButton());
    ASSERT_EQ(Props()->nowPropType, PropType::Rotate);
    // Slot 1 was never tapped, so its shape lands as it was dealt.
    DropAnywhere(1);
    EXPECT_EQ(Model().RotateNum.Value(), 1);
    EXPECT_EQ(Props()->nowPropType, PropType::Rotate);
    EXPECT_TRUE(RotateButton()->isEnabled);
    EXPECT_TRUE(RotateIcon(2));
}

TEST_F(PropsScenarioTest, SwitchingRotateOffTurnsUnplacedShapesBack) {
    OpenGame(1, 0);
    Press(RotateButton());
    TurnSlot(0);
    TurnSlot(2);
    // Slot 2's shape is picked up (a hold of 0.6 s) and put back off the board.
    const engine::Vec2 press = SlotCentre(2);
    Down(press);
    Advance(0.6);
    // The long hold picks the shape up instead of turning it, so it still faces Right after it is
    // put back.
    ASSERT_EQ(Game()->currentShape.Get(), SlotShape(2));
    Move(press + engine::Vec2{0.0f, -40.0f});
    Up();
    Advance(0.3);
    ASSERT_EQ(Turn(2), ShapeRotateType::Right);
    EXPECT_EQ(Turn(0), ShapeRotateType::Right);

    // A second press on the active prop's button switches it off. Nothing was dropped, so the one
    // held stays unspent.
    Press(RotateButton());
    EXPECT_EQ(Props()->nowPropType, PropType::None);
    Advance(0.5);
    EXPECT_EQ(Turn(0), ShapeRotateType::Up);
    EXPECT_EQ(Turn(2), ShapeRotateType::Up) << "putting it back cleared its pick-up mark";
    EXPECT_EQ(Model().RotateNum.Value(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RotateIcon(i));
}

TEST_F(PropsScenarioTest, OneBlockWithOneHeld) {
    OpenGame(0, 1, {kSquare, -1, kT});
    Press(OneBlockButton());
    ASSERT_EQ(Props()->nowPropType, PropType::OneBlock);
    Advance(0.5);
    // The swap fills all three slots, even slot 1, which was empty.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotShapeId(i), kSingle) << i;
    DropAnywhere(0);
    // The first single cell dropped pays for the whole swap; the other two are dropped with the
    // prop already off and cost nothing.
    EXPECT_EQ(Model().OneBlockNum.Value(), 0);
    EXPECT_EQ(OneBlockButton()->ownCount, 0);
    EXPECT_FALSE(OneBlockButton()->isEnabled);
    EXPECT_EQ(Props()->nowPropType, PropType::None);
    EXPECT_EQ(GameGloble::nowPlayData->useIndividualNum, 1);
    EXPECT_EQ(SlotShapeId(1), kSingle);
    EXPECT_EQ(SlotShapeId(2), kSingle);
    DropAnywhere(1);
    EXPECT_EQ(SlotShapeId(2), kSingle) << "two of three used: no refill";
    // Only the third drop empties the slots and brings the old set back, including the empty slot
    // 1.
    DropAnywhere(2);
    EXPECT_EQ(SlotShapeId(0), kSquare) << "the set-aside shapes come back";
    EXPECT_EQ(SlotShapeId(1), -1);
    EXPECT_EQ(SlotShapeId(2), kT);
    EXPECT_EQ(Model().OneBlockNum.Value(), 0);
}

TEST_F(PropsScenarioTest, NoneHeldAndNoVideoShowsNoAd) {
    OpenGame(0, 0);
    // Pressed half a second into the game, before a rewarded video is ready; the next test waits
    // 12 s for one.
    Press(RotateButton());
    EXPECT_TRUE(Toasted("No Ad"));
    EXPECT_EQ(Props()->nowPropType, PropType::None);
    EXPECT_FALSE(RotateButton()->isEnabled);
    EXPECT_FALSE(Ads() && Ads()->IsShowing());
}

TEST_F(PropsScenarioTest, AWatchedVideoGrantsOneAndAnEarlyCloseNothing) {
    OpenGame(0, 0);
    Advance(12.0);
    auto ads = Ads();
    ASSERT_TRUE(ads);
    ASSERT_TRUE(ads->IsReady(Orvane::Toolkits::AdFormat::Rewarded));
    Press(RotateButton());
    ASSERT_TRUE(ads->IsShowing());
    EXPECT_EQ(ads->ShowingPlacement(), "rotate");
    EXPECT_EQ(ThinkDataNames().back(), "rotate_click");
    // The reward arrives while the ad is still up, so the count is checked before closing it.
    Advance(15.5);
    EXPECT_EQ(Model().RotateNum.Value(), 1);
    EXPECT_EQ(RotateButton()->ownCount, 1);
    ASSERT_TRUE(ads->CloseShownAd());
    // Also gives the network time to have another video ready for the second half.
    Advance(3.0);
    EXPECT_EQ(Props()->nowPropType, PropType::None) << "the video does not switch the prop on";

    ASSERT_TRUE(ads->IsReady(Orvane::Toolkits::AdFormat::Rewarded));
    Press(OneBlockButton());
    ASSERT_TRUE(ads->IsShowing());
    EXPECT_EQ(ads->ShowingPlacement(), "individual");
    // Five seconds is too short to earn the reward, so closing here grants nothing.
    Advance(5.0);
    ASSERT_TRUE(ads->CloseShownAd());
    Advance(1.0);
    EXPECT_EQ(Model().OneBlockNum.Value(), 0);
    EXPECT_EQ(OneBlockButton()->ownCount, 0);
    EXPECT_FALSE(Toasted("No Ad"));
}

TEST_F(PropsScenarioTest, WhileOnePropIsOnTheOtherButtonDoesNothing) {
    OpenGame(1, 1);
    Press(RotateButton());
    Press(OneBlockButton());
    // Leaves time for a swap to show in the slots, had the press started one.
    Advance(0.5);
    EXPECT_EQ(Props()->nowPropType, PropType::Rotate);
    EXPECT_FALSE(OneBlockButton()->isEnabled);
    EXPECT_EQ(SlotShapeId(0), kT) << "no swap";

    // Rotate goes off first, which frees the other button; then the same check runs with the roles
    // reversed.
    Press(RotateButton());
    Press(OneBlockButton());
    Advance(0.5);
    ASSERT_EQ(Props()->nowPropType, PropType::OneBlock);
    Press(RotateButton());
    EXPECT_EQ(Props()->nowPropType, PropType::OneBlock);
    EXPECT_FALSE(RotateButton()->isEnabled);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RotateIcon(i));
}

}  // namespace
}  // namespace scenario
