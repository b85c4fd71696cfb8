// A brand-new player's first run: the three scripted guide steps, the prop gift and the first real
// classic game, plus the remote switches and the skip, on the headless app.

#include "GuideScenarioFixture.h"

namespace scenario {
namespace {

using Tavrin::GameGuideSystem;

constexpr uint64_t kGuideSeed = 23;

class GuideScenarioTest : public GuideScenario {
  protected:
    /// The board holds exactly the step's cells.
    void ExpectStepBoard(int step) {
        // The step's element is copied out, so it stays valid even if the returned list is a
        // temporary.
        const auto data = GameGuideSystem::BuildGuideDatas()[size_t(step)];
        // Zero stands for an empty cell in this grid, so a step cell given with blockID 0 would be
        // expected to be unfilled.
        std::vector<std::vector<int>> expected(8, std::vector<int>(8, 0));
        for (const auto& cell : data.blockDatas)
            expected[size_t(cell.rowID)][size_t(cell.columnID)] = cell.blockID;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // All 64 cells are compared, so a block left over from the step before fails the
                // check just as a missing one does.
                EXPECT_EQ(Cell(r, c)->isFilled, expected[size_t(r)][size_t(c)] != 0)
                    << "step " << step << " " << r << "," << c;
                // The blockID is compared for filled cells alone; whatever ID an empty cell still
                // carries does not matter.
                if (expected[size_t(r)][size_t(c)] != 0) {
                    EXPECT_EQ(Cell(r, c)->blockID, expected[size_t(r)][size_t(c)]);
                }
            }
    }
    // The search matches the very cell that Cell() returns, not its coordinates or its colour.
    bool TargetShown(int row, int column) const {
        const auto& t = Game()->targetBlocks;
        return std::find(t.begin(), t.end(), Cell(row, column)) != t.end();
    }
    // True while both the board record and the slot record are empty. Its negation therefore
    // proves that at least one of them was written, not both.
    bool NothingSaved() const {
        return Levels().allBlockRecordDataStr->Value().empty() &&
               Levels().allBlockShapeDataStr->Value().empty();
    }
    /// Lets the drop's lines break and its points arrive.
    void Settle() { Advance(1.5); }
};

// Plays the whole guide in one run, because the steps build on one another: the Index, the prop
// buttons and the recorded events carry over. Steps 0 and 1 are tried with a drop on the wrong
// cells before the right one, step 2 with a drop on the wrong hole, and a refused shape stays in
// its slot for the next try.
TEST_F(GuideScenarioTest, ANewPlayerPlaysTheThreeStepsAndGetsTheGift) {
    OpenNewPlayer(kGuideSeed);
    ASSERT_TRUE(GameGloble::IsGuiding());
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::Normal);
    EXPECT_EQ(Guide().Index(), 0);

    // Step 0: the square and the cross-shaped gap.
    ExpectStepBoard(0);
    // A slot without a shape reads -1; 0 is a real shape, the single cell of step 2.
    EXPECT_EQ(SlotShapeId(0), -1);
    EXPECT_EQ(SlotShapeId(1), 7);
    EXPECT_EQ(SlotShapeId(2), -1);
    EXPECT_EQ(Score(), 21);
    // The step starts with a preset score of 21, which must not count as the player's record.
    EXPECT_EQ(Model().HighestScore.Value(), 0);
    // The two stops lie one sixtieth of a second before and after the 1.2 s mark, so both a hint
    // that comes early and one that comes late are caught.
    RunTo(startedAt + 1.2 - 1.0 / 60);
    EXPECT_FALSE(Hand()->ActiveSelf()) << "the hint waits 1.2 s";
    RunTo(startedAt + 1.2 + 1.0 / 60);
    ASSERT_TRUE(Hand()->ActiveSelf());
    EXPECT_LT((Hand()->WorldPosition() - Slot(1)->GetNode()->WorldPosition()).Length(), 30.0f);
    Advance(0.6);

    // Anywhere but the gap is refused and the hand goes on.
    ASSERT_EQ(DropResult(1, 0, 0), "refused");
    EXPECT_FALSE(Cell(0, 0)->isFilled);
    EXPECT_TRUE(Hand()->ActiveSelf());
    EXPECT_EQ(SlotShapeId(1), 7);
    Advance(0.5);

    // DropResult() compares the number of "went back" lines in the log before and after the drop.
    // "placed" thus means that the script ran without an error and no new refusal was logged.
    ASSERT_EQ(DropResult(1, 3, 3), "placed");
    Settle();
    // Rows 3 and 4 and columns 3 and 4 go together: four lines of 8 cells less the 4 shared
    // crossings make 28 cells cleared by one drop.
    for (int i = 0; i < 8; ++i) {
        for (int line : {3, 4}) {
            EXPECT_FALSE(Cell(line, i)->isFilled) << "row " << line << " cleared, column " << i;
            EXPECT_FALSE(Cell(i, line)->isFilled) << "column " << line << " cleared, row " << i;
        }
    }
    // The index has already moved on here, while the board of step 1 is looked at two seconds
    // later. Code that reads Index() must not take it as a sign that the new board is laid out.
    EXPECT_EQ(Guide().Index(), 1);
    EXPECT_FALSE(Hand()->ActiveSelf());
    EXPECT_EQ(SlotShapeId(0), -1) << "no refill while the guide runs";
    EXPECT_TRUE(NothingSaved());

    // Step 1: the T needs the rotate prop.
    Advance(2.0);
    ExpectStepBoard(1);
    EXPECT_EQ(SlotShapeId(1), 20);
    EXPECT_EQ(Score(), 105);
    EXPECT_EQ(Model().HighestScore.Value(), 0);
    EXPECT_TRUE(RotateButton()->IsGuideMe());
    ASSERT_TRUE(Hand()->ActiveSelf()) << "the hand waits on the button until its taps begin";
    EXPECT_LT((Hand()->WorldPosition() - RotateButton()->centerPos()).Length(), 1.0f);
    EXPECT_FLOAT_EQ(Hand()->LocalScale().x, 1.0f);
    Advance(1.3);
    ASSERT_TRUE(Hand()->ActiveSelf());
    EXPECT_LT((Hand()->WorldPosition() - RotateButton()->centerPos()).Length(), 1.0f)
        << "the hand taps the button";

    // The one-block button is not the guided one.
    Press(OneBlockButton());
    EXPECT_EQ(Props()->nowPropType, Tavrin::PropType::None);
    Press(RotateButton());
    ASSERT_EQ(Props()->nowPropType, Tavrin::PropType::Rotate);
    EXPECT_FALSE(Hand()->ActiveSelf());
    EXPECT_FALSE(RotateButton()->IsGuideMe());
    // Both cells lie in the columns that clear once the turned T is placed; with the mode off
    // again they are no longer targets.
    EXPECT_TRUE(TargetShown(3, 3));
    EXPECT_TRUE(TargetShown(4, 2));
    EXPECT_TRUE(Slot(1)->objRotateImage->ActiveSelf());

    // Unturned, the T fits beside the gap but is refused there.
    ASSERT_EQ(DropResult(1, 7, 7), "refused");
    TapSlot(1);
    Advance(0.5);
    // One tap is one turn, from Up to Right, and the guide accepts the T in this position.
    EXPECT_EQ(Slot(1)->shapeInfo->NowRotateType, Tavrin::ShapeRotateType::Right);
    ASSERT_EQ(DropResult(1, 4, 4), "placed");
    Settle();
    for (int r = 0; r < 8; ++r)
        for (int c : {2, 3, 4}) EXPECT_FALSE(Cell(r, c)->isFilled) << "column " << c << " cleared, row " << r;
    EXPECT_EQ(Props()->nowPropType, Tavrin::PropType::None);
    EXPECT_FALSE(RotateButton()->isEnabled);
    // The player owns no rotate prop yet, and the guided use leaves the count at 0 instead of
    // taking it below.
    EXPECT_EQ(Model().RotateNum.Value(), 0);
    EXPECT_EQ(Guide().Index(), 2);
    EXPECT_TRUE(NothingSaved());

    // Step 2: the single hole, with the one-block prop.
    Advance(2.0);
    ExpectStepBoard(2);
    EXPECT_EQ(SlotShapeId(0), 10);
    EXPECT_EQ(SlotShapeId(1), 18);
    EXPECT_EQ(SlotShapeId(2), 10);
    EXPECT_EQ(Score(), 24);
    Advance(1.3);
    EXPECT_LT((Hand()->WorldPosition() - OneBlockButton()->centerPos()).Length(), 1.0f);
    Press(OneBlockButton());
    ASSERT_EQ(Props()->nowPropType, Tavrin::PropType::OneBlock);
    Advance(0.5);
    // The prop changes all three slots, not just the one the hint drags from: 10, 18 and 10 become
    // 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotShapeId(i), 0) << "slot " << i << " holds a single cell";
    ASSERT_TRUE(Hand()->ActiveSelf()) << "the drag hint from slot 2";
    EXPECT_TRUE(TargetShown(7, 6));
    ASSERT_EQ(DropResult(2, 7, 5), "refused") << "the other hole is not the target";
    ASSERT_EQ(DropResult(2, 7, 6), "placed");
    Settle();
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(Cell(7, c)->isFilled) << "row 7 cleared, column " << c;
    EXPECT_FALSE(OneBlockButton()->isEnabled);
    EXPECT_TRUE(Guide().HasFinishAllGuide());
    EXPECT_FALSE(GameGloble::IsGuiding());
    ASSERT_FALSE(thinkData.empty());
    EXPECT_EQ(thinkData.back().first, "new_guide");
    EXPECT_EQ(thinkData.back().second,
              (Orvane::Toolkits::AnalyticsProperties{{"skip_step", 0}, {"is_complete", true}}));

    // The gift, 2 s after the last drop.
    Tavrin::DlgGetProps* gift = nullptr;
    // Looks the dialog up afresh at each call, since it may not exist before it is due. A null
    // result covers both a missing node and a missing component, and a found dialog need not be
    // showing, so callers check IsShowing() too.
    auto findGift = [this] {
        auto* node = app->World().SceneRoot().FindDeep("DlgGetProps");
        return node ? node->GetComponent<Tavrin::DlgGetProps>() : nullptr;
    };
    // The 2 s are counted from the recorded event, not from here: Settle() has already used up 1.5
    // s of them. TimeOf() gives -1 when the event was not recorded, which the next line catches.
    const double placed = TimeOf("new_guide");
    ASSERT_GT(placed, 0.0);
    RunTo(placed + 2.0 - 1.0 / 60);
    gift = findGift();
    EXPECT_TRUE(gift == nullptr || !gift->IsShowing());
    RunTo(placed + 2.0);
    gift = findGift();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->IsShowing());
    // The props are credited as soon as the dialog shows, before the player taps the button. The
    // counts on the prop buttons follow later, once the icons have flown over.
    EXPECT_EQ(Model().RotateNum.Value(), Orvane::Toolkits::CloudConfig::defRotateCount());
    EXPECT_EQ(Model().OneBlockNum.Value(), Orvane::Toolkits::CloudConfig::defOneBlockCount());
    EXPECT_EQ(gift->txtRotateNum->text, "x1");
    Advance(0.5);
    // Emptied so that the game_start counted below can come from this tap alone.
    analytics->events.clear();
    TapOn(*gift->btnGet->GetNode());
    EXPECT_FALSE(gift->IsShowing());
    EXPECT_EQ(EventCount("game_start"), 1u);
    Advance(1.0);
    EXPECT_EQ(RotateButton()->ownCount, 1) << "the icon has arrived";
    EXPECT_EQ(OneBlockButton()->ownCount, 1);

    // The first real classic game.
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(NothingSaved()) << "the last step's board does not come back as a saved game";
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_FALSE(Cell(r, c)->isFilled);
    EXPECT_FALSE(Shapes()->haveBackDatas);
    // Any ID from 0 up counts as dealt, since 0 is the single cell and -1 an empty slot.
    for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0) << "slot " << i << " dealt from the supply";
    // Some cell takes the first shape's anchor on the empty board.
    std::string dropped;
    // Walks the board row by row, so cell 13 is row 1, column 5. A refused shape goes back to slot
    // 0 and can be tried again; a script error stays in `dropped` and shows up in the assertion.
    for (int cell = 0; cell < 64 && dropped != "placed"; ++cell) dropped = DropResult(0, cell / 8, cell % 8);
    ASSERT_EQ(dropped, "placed");
    Advance(0.6);
    EXPECT_FALSE(NothingSaved()) << "the classic game is saved again";

    // The funnel.
    EXPECT_EQ(StepLines(),
              (std::vector<std::string>{"NewPlayerStep_4:guide1", "NewPlayerStep_5:guide1_finish",
                                        "NewPlayerStep_6:guide2", "NewPlayerStep_7:guide2_finish",
                                        "NewPlayerStep_8:guide3", "NewPlayerStep_9:guide3_finish",
                                        "NewPlayerStep_10:first_game_start", "NewPlayerStep_11:first_move"}));
    EXPECT_EQ(analytics->UserProperty("guide_step"), "11");
    // The prefix keeps the funnel steps and drops other events such as new_guide. The list starts
    // at step4 because the fixture empties the record when the play scene is first built.
    std::vector<std::string> stepEvents;
    for (const auto& name : ThinkDataNames())
        if (name.rfind("step", 0) == 0) stepEvents.push_back(name);
    EXPECT_EQ(stepEvents, (std::vector<std::string>{"step4", "step5", "step6", "step7", "step8", "step9",
                                                    "step10", "step11"}));
}

TEST_F(GuideScenarioTest, SkippingDuringTheRotateStepStartsANormalGame) {
    // The option's value is itself JSON text inside a string, hence the raw literal.
    OpenNewPlayer(kGuideSeed, {{"new_guide_opts", R"({"skip":true})"}});
    engine::Node* skip = Presenter()->btnSkip.Get();
    ASSERT_TRUE(skip->ActiveSelf());
    Advance(1.5);
    ASSERT_EQ(DropResult(1, 3, 3), "placed");
    Advance(2.5);
    ASSERT_EQ(Guide().Index(), 1);
    // Set by hand so that the reset is visible: the guide keeps the record at 0, and without this
    // the check after the skip would pass even if nothing were reset.
    Model().HighestScore.SetValue(300);
    Advance(1.5);
    // Emptied just before the tap, so front() below is the first thing the skip reports.
    thinkData.clear();
    analytics->events.clear();
    TapOn(*skip);

    EXPECT_TRUE(Presenter()->skipGuide);
    EXPECT_FALSE(skip->ActiveSelf());
    EXPECT_FALSE(Hand()->ActiveSelf());
    ASSERT_FALSE(thinkData.empty());
    EXPECT_EQ(thinkData.front().first, "new_guide");
    // The skipped step is counted from one: leaving at Index() 1 reports 2. A guide played to its
    // end reports 0 with is_complete true.
    EXPECT_EQ(thinkData.front().second,
              (Orvane::Toolkits::AnalyticsProperties{{"skip_step", 2}, {"is_complete", false}}));
    EXPECT_TRUE(Guide().HasFinishAllGuide());
    EXPECT_FALSE(GameGloble::IsGuiding());
    EXPECT_EQ(Model().HighestScore.Value(), 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(EventCount("game_start"), 1u);
    EXPECT_FALSE(RotateButton()->IsGuideMe());
    Advance(0.2);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_FALSE(Cell(r, c)->isFilled);
    for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0);
    // Nothing of the skipped step comes back later.
    Advance(3.0);
    // With steps 0 to 2, an index of 3 is one past the last. It is checked again after 3 s because
    // a timer of the skipped step could still move it or bring the hand back.
    EXPECT_EQ(Guide().Index(), 3);
    EXPECT_FALSE(Hand()->ActiveSelf());
}

// Opens the app twice in one test; OpenNewPlayer() closes the running app and empties the recorded
// events, so the second half starts from nothing.
TEST_F(GuideScenarioTest, RemoteSwitchesChooseTheSteps) {
    // Without the first step the player starts with the rotate step.
    OpenNewPlayer(kGuideSeed, {{"new_guide_opts", R"({"guide1":false})"}});
    EXPECT_TRUE(GameGloble::IsGuiding());
    EXPECT_EQ(Guide().Index(), 1);
    ExpectStepBoard(1);
    EXPECT_EQ(SlotShapeId(1), 20);
    // The funnel numbers are fixed to the steps: without guide1 the player starts at 6, not at 4.
    EXPECT_EQ(StepLines(), std::vector<std::string>{"NewPlayerStep_6:guide2"});

    // With all three off there is no guide at all.
    OpenNewPlayer(kGuideSeed, {{"new_guide_opts", R"({"guide1":false,"guide2":false,"guide3":false})"}});
    EXPECT_FALSE(GameGloble::IsGuiding());
    // The index stays at 0 when there was no guide, but is 3 after a skip, so it cannot tell by
    // itself whether the guide is over.
    EXPECT_EQ(Guide().Index(), 0);
    EXPECT_EQ(EventCount("game_start"), 1u);
    Advance(0.2);
    for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0);
    EXPECT_EQ(StepLines(), std::vector<std::string>{"NewPlayerStep_10:first_game_start"});
    // Longer than the 1.2 s the hint waits, so a hint started by mistake would be on screen by
    // now.
    Advance(2.0);
    EXPECT_FALSE(Hand()->ActiveSelf());
}

TEST_F(GuideScenarioTest, TheRotateModeSwitchedOffByATapBesideTheSlotsCanBeSwitchedOnAgain) {
    OpenNewPlayer(kGuideSeed, {{"new_guide_opts", R"({"guide1":false})"}});
    Advance(1.5);
    Press(RotateButton());
    ASSERT_EQ(Props()->nowPropType, Tavrin::PropType::Rotate);
    // The T is turned before the mode is switched off, so that there is a turn to undo.
    TapSlot(1);
    Advance(0.5);
    // A tap on the board lands on the catch panel.
    TapOn(*Cell(0, 0)->GetNode());
    EXPECT_EQ(Props()->nowPropType, Tavrin::PropType::None);
    Advance(0.5);
    EXPECT_EQ(Slot(1)->shapeInfo->NowRotateType, Tavrin::ShapeRotateType::Up) << "the turn is undone";
    // The guide is back where it was before the press: the button is the guided one, the target
    // cells are gone and the hand is out.
    EXPECT_TRUE(RotateButton()->IsGuideMe());
    EXPECT_FALSE(TargetShown(3, 3));
    EXPECT_TRUE(Hand()->ActiveSelf());
    Press(RotateButton());
    ASSERT_EQ(Props()->nowPropType, Tavrin::PropType::Rotate);
    TapSlot(1);
    Advance(0.5);
    ASSERT_EQ(DropResult(1, 4, 4), "placed");
    // Read without letting the lines break first: the index moves on with the drop itself.
    EXPECT_EQ(Guide().Index(), 2);
}

}  // namespace
}  // namespace scenario
