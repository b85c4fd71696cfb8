/*
 * Checks how a slot tells a tap from a drag, and what turning does to the shape in it. With the
 * rotate prop off, a touch picks the shape up at once; with it on, the slot waits for movement,
 * time or release before it decides. The tests press on slot centres, let virtual time pass and
 * look at the held shape, its direction and the rotate icon. The prop switch is global, so its
 * order relative to filling the slots matters.
 */
#include "game/play/PlayFixture.h"

namespace play_test {
namespace {

using Tavrin::ShapeRotateType;

class SlotTouchTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        EmptyBoardInPlay();
        PutShapes({5, 3, 1});
    }
    // Compares pointers, so an empty slot with nothing held also answers true; use it on a filled
    // slot.
    bool Held(int slot) const { return game->currentShape.Get() == SlotShape(slot); }
    bool IconShown(int slot) const { return Slot(slot)->objRotateImage->ActiveSelf(); }
};

TEST_F(SlotTouchTest, WithoutTheRotatePropATouchPicksTheShapeUpAtOnce) {
    Down(SlotCentre(0));
    EXPECT_TRUE(Held(0));
    EXPECT_TRUE(Slot(0)->notCancelRotate);
    Up(SlotCentre(0));
    EXPECT_EQ(game->currentShape.Get(), nullptr) << "released over no cell: back to the slot";
}

TEST_F(SlotTouchTest, WithTheRotatePropOnATouchIsJudgedAsTapOrDrag) {
    struct Case {
        const char* what;
        double holdSeconds;
        float movePixels;
        bool turned;
        bool held;
    };
    const Case cases[] = {
        {"a short tap turns", 0.3, 0.0f, true, false},
        {"a short tap that moves 4 px turns", 0.3, 4.0f, true, false},
        {"a move of 6 px picks up", 0.1, 6.0f, false, true},
        {"holding 0.6 s picks up", 0.6, 0.0f, false, true},
    };
    for (const auto& c : cases) {
        // Switched off before the new shapes go in and on again afterwards, so each case starts
        // with upright shapes and a fresh rotate mode.
        PropSwitches::SetRotate(false);
        PutShapes({5, 3, 1});
        PropSwitches::SetRotate(true);
        ASSERT_TRUE(IconShown(0)) << c.what;
        const engine::Vec2 at = SlotCentre(0);
        Down(at);
        EXPECT_FALSE(Held(0)) << c.what << ": judging first";
        if (c.movePixels > 0.0f) Move(at + engine::Vec2{c.movePixels, 0.0f});
        // Down has already used one frame of the hold time, so that frame is taken off: 0.3
        // seconds means 0.3 from press to release.
        Advance(c.holdSeconds - 1.0 / 60);
        // Read before the release, because letting go over no cell puts the shape back and would
        // hide the pick-up.
        const bool heldBeforeRelease = Held(0);
        Up(at);
        EXPECT_EQ(heldBeforeRelease, c.held) << c.what;
        EXPECT_EQ(SlotShape(0)->NowRotateType != ShapeRotateType::Up, c.turned) << c.what;
        EXPECT_EQ(Slot(0)->rotated, c.turned) << c.what;
        Advance(0.3);
    }
}

TEST_F(SlotTouchTest, APickUpInRotateModeHidesTheIconAndTheReturnShowsItAgain) {
    PropSwitches::SetRotate(true);
    Down(SlotCentre(0));
    // Long enough to count as holding, so the touch becomes a pick-up and not a turn.
    Advance(0.55);
    ASSERT_TRUE(Held(0));
    EXPECT_FALSE(IconShown(0));
    EXPECT_TRUE(Slot(0)->notCancelRotate);
    Up(SlotCentre(0));
    EXPECT_TRUE(IconShown(0));
    EXPECT_FALSE(Slot(0)->notCancelRotate);
}

TEST_F(SlotTouchTest, SwitchingRotateOffTurnsBackShapesTurnedAndNotPickedUpSince) {
    PropSwitches::SetRotate(true);
    // Quick taps turn both shapes once, from Up to Right.
    for (int slot : {0, 1}) {
        Down(SlotCentre(slot));
        Up(SlotCentre(slot));
    }
    Advance(0.2);
    ASSERT_EQ(SlotShape(0)->NowRotateType, ShapeRotateType::Right);
    ASSERT_EQ(SlotShape(1)->NowRotateType, ShapeRotateType::Right);
    // Slot 1's shape is picked up and put back: that clears its pick-up mark, so it turns back too.
    Down(SlotCentre(1));
    Advance(0.55);
    ASSERT_TRUE(Held(1));
    Up(SlotCentre(1));
    Advance(0.2);
    // Slot 0's shape is held while the prop goes off: its turn is kept.
    Down(SlotCentre(0));
    Advance(0.55);
    ASSERT_TRUE(Held(0));
    PropSwitches::SetRotate(false);
    Advance(0.2);
    EXPECT_EQ(SlotShape(0)->NowRotateType, ShapeRotateType::Right);
    EXPECT_EQ(SlotShape(1)->NowRotateType, ShapeRotateType::Up);
    EXPECT_FALSE(IconShown(0));
    EXPECT_FALSE(IconShown(1));
    EXPECT_FALSE(IconShown(2));
    Up(SlotCentre(0));
}

TEST_F(SlotTouchTest, ATurnRecomputesTheShadingAndTheLastMoveHint) {
    // A one-wide gap of four rows in column 0: only the upright four-bar fits, once.
    Paint({".6666666", ".6666666", ".6666666", ".6666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({5, -1, -1});
    PropSwitches::SetRotate(true);
    Down(SlotCentre(0));
    Up(SlotCentre(0));
    // The turn is not finished yet and the flat bar fits nowhere, so there is no hint until it has
    // been completed.
    EXPECT_FALSE(Levels().CheckGuideLastOne());
    Advance(0.15);
    EXPECT_TRUE(Levels().CheckGuideLastOne()) << "after the turn the bar fits in exactly one spot";
    EXPECT_TRUE(Cell(3, 0)->showGuideAnim);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing) << "a turn never ends the game";
}

TEST_F(SlotTouchTest, NoTouchIsTakenOnceTheGameHasEnded) {
    // Writes the field directly instead of entering the state, so the refusal comes from reading
    // the state at the touch.
    GameGloble::gameState = GameState::End;
    Down(SlotCentre(0));
    EXPECT_FALSE(Held(0));
    Up(SlotCentre(0));
}

}  // namespace
}  // namespace play_test
