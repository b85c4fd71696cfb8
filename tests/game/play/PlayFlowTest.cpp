/*
 * Plays the game screen from pick-up to game over and checks what happens at which moment of
 * virtual time. Three fixtures split the work: one drags shapes with the pointer, one starts,
 * restarts and resumes games, and one brings about a dead board and answers the revive offer. Most
 * checks bracket a delay, looking just before and at the moment it ends. The fixtures replace the
 * hooks of the fake modules and screens with recorders, and the tests compare what was recorded.
 * Game state, mode and remote values are shared globals, so table-driven tests set them again for
 * each case.
 */
#include <map>

#include "engine/Animator.h"
#include "game/play/PlayFixture.h"

namespace play_test {
namespace {

/// A board with one free cell (row 0, column 0) and slot shapes that do not fit it.
const std::vector<std::string> kDeadBoard = {".6666666", "66666666", "66666666", "66666666",
                                             "66666666", "66666666", "66666666", "66666666"};

// Opacity of the grey cover over a filled cell: near 0 when uncovered, near 1 when fully greyed.
float CoverAlpha(const Block* b) {
    return b->overImage->color.a;
}

// --- pick-up and drag ---

class PickUpTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        EmptyBoardInPlay();
        // Shape 3 is a row of three cells and shape 5 a flat bar of four, which the drop and turn
        // tests rely on.
        PutShapes({5, 3, 1});
    }
    engine::Vec2 ScreenOfSlot(int i) { return ToScreen(SlotCentre(i)); }
};

// Calls SelectShape directly, without a pointer, so the refusal is judged by the controller alone
// and not by the slot's touch handling.
TEST_F(PickUpTest, RefusalsLeaveNothingHeld) {
    struct Case {
        const char* what;
        GameState state;
        bool lastShapeFitsNowhere;
        bool held;
        GameState after;
    };
    const Case cases[] = {
        {"playing", GameState::Playing, false, true, GameState::Playing},
        {"paused: resumes and picks up", GameState::Pause, false, true, GameState::Playing},
        {"failed", GameState::Fail, false, false, GameState::Fail},
        {"ready", GameState::Ready, false, false, GameState::Ready},
        {"last shape fits nowhere", GameState::Playing, true, false, GameState::Playing},
    };
    for (const auto& c : cases) {
        // Board and slots are rebuilt for each case, because the dead board painted by the last
        // one would otherwise carry over.
        board->CreateBoard(false, Tavrin::BoardSize::X8);
        PutShapes({5, 3, 1});
        if (c.lastShapeFitsNowhere) {
            Paint(kDeadBoard);
            // The four-cell bar cannot go into the single free cell, and the other two slots are
            // empty, so no move is left.
            PutShapes({5, -1, -1});
        }
        GameGloble::EnterGameState(c.state);
        game->SelectShape(SlotShape(0), ScreenOfSlot(0));
        EXPECT_EQ(game->currentShape.Get() != nullptr, c.held) << c.what;
        EXPECT_EQ(GameGloble::gameState, c.after) << c.what;
        // No release follows the pick-up here, so the held shape is dropped by hand before the
        // next case.
        game->currentShape = nullptr;
    }
    game->SelectShape(nullptr, ScreenOfSlot(0));
    EXPECT_EQ(game->currentShape.Get(), nullptr);
}

TEST_F(PickUpTest, APickedUpShapeGrowsToTheBoardCellSizeAndFloatsAboveTheFinger) {
    const double start = world->Time();
    Down(SlotCentre(2));
    ASSERT_EQ(game->currentShape.Get(), SlotShape(2));
    EXPECT_EQ(Slot(2)->GetNode()->SiblingIndex(), 2) << "drawn above the other slots";
    EXPECT_EQ(BoardFeedback::Get().SoundCount("shapeSelect"), 1u);
    // The growth takes selectedTime; one more frame makes sure that its last step has been
    // applied.
    RunTo(start + game->selectedTime + 1.0 / 60);
    engine::Node* node = SlotShape(2)->GetNode();
    EXPECT_NEAR(node->LocalScale().x, Tavrin::ShapesConfig::DragScale(board->blockSize), 1e-4);
    // 1.7 world units are 340 canvas units (1 canvas unit = 1 px on this screen).
    EXPECT_NEAR(node->WorldPosition().y, SlotCentre(2).y + 340.0f, 0.01f);
    EXPECT_NEAR(node->WorldPosition().x, SlotCentre(2).x, 0.01f);
}

TEST_F(PickUpTest, TheShapeFollowsAPointTenPercentFartherThanTheFinger) {
    const engine::Vec2 start = SlotCentre(1);
    Down(start);
    // Ten moves of 10 units bring the finger 100 units to the right, and the target goes 100 × 1.1
    // = 110. The vertical lift of 340 is added unscaled.
    for (int i = 1; i <= 10; ++i) Move(start + engine::Vec2{10.0f * float(i), 0.0f});
    EXPECT_NEAR(game->shapeMoveTarget.x, start.x + 110.0f, 1e-3);
    EXPECT_NEAR(game->shapeMoveTarget.y, start.y + 340.0f, 1e-3);
    // The target jumps with the finger, but the node catches up over the following frames.
    Frames(10);
    EXPECT_NEAR(SlotShape(1)->GetNode()->WorldPosition().x, start.x + 110.0f, 0.01f)
        << "smoothed onto the target";
    Up(start + engine::Vec2{100.0f, 0.0f});
}

TEST_F(PickUpTest, ADragOverTheBoardPreviewsAndAReleaseThereDrops) {
    Down(SlotCentre(1));
    // The shape has to reach its full drag size first, since the anchor offset measured below
    // depends on the scale.
    Frames(15);
    // Anchor over the cell at row 7, column 0.
    ShapeInfo* shape = SlotShape(1);
    // Distance from the shape's node to its first cell. Taking it off the cell's position gives
    // the place where the node must be for that cell to lie over row 7, column 0.
    const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
    const engine::Vec2 begin = SlotCentre(1);
    const engine::Vec2 shapeAt = Cell(7, 0)->GetNode()->WorldPosition() - anchorOffset - engine::Vec2{0, 340};
    // Solves the drag rule for the finger: the shape moves 1.1 times as far as the finger, so a
    // shape travel of 220 units needs a finger travel of 200.
    const engine::Vec2 finger = begin + (shapeAt - begin) / 1.1f;
    Move(finger);
    Frames(10);
    // A tiny extra move once the shape has settled, so the highlight is judged from its final
    // place. Half a unit is too little to change the cell.
    Move(finger + engine::Vec2{0.5f, 0.0f});
    EXPECT_EQ(game->highlightingBlocks, (BlockGameManager::Line{Cell(7, 0), Cell(7, 1), Cell(7, 2)}));
    EXPECT_EQ(game->hittingBlock, Cell(7, 0));
    Up(finger);
    // The landing check is already pending on release, while the filled cell and the score of 3,
    // one point per cell, are looked at 0.4 seconds later.
    EXPECT_TRUE(game->checkBreaking);
    EXPECT_EQ(BoardFeedback::Get().SoundCount("shapeDrop"), 1u);
    Advance(0.4);
    EXPECT_TRUE(Cell(7, 2)->isFilled);
    EXPECT_EQ(Score(), 3);
}

TEST_F(PickUpTest, DuringTheLandingCheckAHeldShapeShowsNoPreviewAndGoesBackOnRelease) {
    // Set by hand to hold the controller in the state that normally lasts only from a drop until
    // its check is done.
    game->checkBreaking = true;
    Down(SlotCentre(1));
    Frames(15);
    Move(SlotCentre(1) + engine::Vec2{-300.0f, 300.0f});
    // Two moves over the board, as in the preview test, so an empty highlight comes from the
    // pending check and not from a lack of move events.
    Move(SlotCentre(1) + engine::Vec2{-300.5f, 300.0f});
    EXPECT_TRUE(game->highlightingBlocks.empty());
    Up(SlotCentre(1));
    EXPECT_EQ(game->currentShape.Get(), nullptr);
    Advance(0.2);
    EXPECT_NEAR(SlotShape(1)->GetNode()->AnchoredPosition().x, 0.0f, 1e-3) << "back in its slot";
    // 0.9 is the scale of a shape resting in its slot, so the drag size has been undone as well.
    EXPECT_NEAR(SlotShape(1)->GetNode()->LocalScale().x, 0.9f, 1e-4);
    EXPECT_FALSE(Cell(7, 0)->isFilled);
}

TEST_F(PickUpTest, ATouchOnTheBoardResumesAPausedGameUnlessAFullScreenPanelIsOpen) {
    const engine::Vec2 boardCentre = board->GetNode()->WorldRect().Center();
    // A reference to the fake's flag, so changing it here changes what the controller is told
    // about open panels.
    bool& fullPanel = screens.fullPanel;
    fullPanel = true;
    GameGloble::EnterGameState(GameState::Pause);
    Down(boardCentre);
    // Each press is released before the next one, so the second touch counts as a new press.
    Up(boardCentre);
    EXPECT_EQ(GameGloble::gameState, GameState::Pause);
    fullPanel = false;
    Down(boardCentre);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    Up(boardCentre);
}

// --- starts ---

class StartTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Notes the placement of each interstitial in the order shown, so a test can compare the
        // whole list.
        modules.ads.onShow = [this](const fakes::Ads::Shown& shown) {
            interstitials.push_back(shown.placement);
        };
    }
    // Samples one cell near the middle of the board: while the reveal runs its image is still less
    // than half opaque.
    bool Revealing() const { return Cell(3, 3)->boardImage->color.a < 0.5f; }
    std::vector<std::string> interstitials;
};

TEST_F(StartTest, ANewGameRevealsTheBoardAndFillsTheSlotsATenthLater) {
    // A leftover score, so that reading 0 after the start proves the reset.
    Model().NowScore.SetValue(77);
    const double start = world->Time();
    game->StartGame(false);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(Revealing());
    EXPECT_EQ(SlotShapeId(0), -1);
    // The slots were still empty right after the start; a tenth of a second later the first and
    // last ones are filled.
    RunTo(start + 0.1);
    EXPECT_NE(SlotShapeId(0), -1);
    EXPECT_NE(SlotShapeId(2), -1);
    Advance(1.0);
    EXPECT_FALSE(Revealing());
    EXPECT_TRUE(HasEvent("game_start"));
    EXPECT_EQ(interstitials, std::vector<std::string>{"game_start"});
    EXPECT_EQ(BoardFeedback::Get().SoundCount("start"), 1u);
}

TEST_F(StartTest, ARestartRevealsLogsGameRestartAndPicksItsInterstitial) {
    struct Case {
        bool isRestart;
        bool isStart;
        std::vector<std::string> interstitials;
    };
    // The restart placement wins when both switches are on. With it off, a restart falls back to
    // the start placement, and with both off no interstitial is shown.
    const Case cases[] = {{true, true, {"game_restart"}}, {false, true, {"game_start"}}, {false, false, {}}};
    for (const auto& c : cases) {
        SetRemote({{"is_restart", c.isRestart}, {"is_start", c.isStart}});
        interstitials.clear();
        analytics->events.clear();
        EmptyBoardInPlay();
        // A used revive, so the 0 checked below shows that a restart gives the revive back.
        game->reviveCount = 1;
        game->Restart();
        EXPECT_TRUE(Revealing());
        EXPECT_TRUE(HasEvent("game_restart"));
        EXPECT_FALSE(HasEvent("game_start"));
        EXPECT_EQ(interstitials, c.interstitials);
        EXPECT_EQ(game->reviveCount, 0);
        // Lets the reveal finish, so the next case sees its own reveal and not the rest of this
        // one.
        Advance(1.0);
    }
}

TEST_F(StartTest, AResumedGameRestoresTheSavedBoardSlotsAndPlayTimeWithoutAReveal) {
    auto& levels = Levels();
    // A saved cell is row, column and colour: the first entry is colour 3 at row 7, column 0.
    levels.AllBlockRecordDatas = {{7, 0, 3}, {7, 1, 4}};
    // A saved shape starts with its slot and its shape ID, so slot 0 holds shape 5 and slot 2
    // holds shape 3. Slot 1 has no entry and must stay empty.
    levels.AllBlockShapeDatas = {{0, 5, 2, 1}, {2, 3, 0, 0}};
    levels.currentGameDuration->SetValue(95);
    levels.shapeBlockProbabilityPool = {1, 2};
    Model().NowScore.SetValue(40);
    const double start = world->Time();
    game->StartGame(false);
    EXPECT_FALSE(Revealing());
    EXPECT_EQ(Cell(7, 0)->blockID, 3);
    EXPECT_TRUE(Cell(7, 1)->isFilled);
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShape(0)->NowRotateType, Tavrin::ShapeRotateType::Right);
    EXPECT_EQ(SlotShapeId(1), -1);
    EXPECT_EQ(SlotShapeId(2), 3);
    EXPECT_DOUBLE_EQ(game->currentGameDuration, 95.0);
    EXPECT_EQ(Score(), 40);
    EXPECT_TRUE(HasEvent("game_continue"));
    EXPECT_EQ(levels.shapeBlockProbabilityPool, (std::vector<int>{1, 2}))
        << "the level system is not restarted";
    // The resumed game's check saves it again half a second later.
    levels.AllBlockShapeDatas.clear();
    RunTo(start + 0.49);
    // The list was emptied by hand, so entries can only come back through a new save. Nothing is
    // there at 0.49 seconds, and at 0.5 there is one entry for each of the two filled slots.
    EXPECT_TRUE(levels.AllBlockShapeDatas.empty());
    RunTo(start + 0.5);
    EXPECT_EQ(levels.AllBlockShapeDatas.size(), 2u);
}

TEST_F(StartTest, ARestartWithASavedGameKeepsTheLevelSystemAndItsRecord) {
    auto& levels = Levels();
    levels.AllBlockRecordDatas = {{7, 0, 3}};
    // The fill takes from the front: 1, 2 and 4 go into the three slots and 6 stays in the pool. A
    // restarted level system would not have kept these numbers.
    levels.shapeBlockProbabilityPool = {1, 2, 4, 6};
    game->StartGame(true);
    Advance(0.1);
    EXPECT_EQ(SlotShapeId(0), 1) << "filled from the pool that carried over";
    EXPECT_EQ(levels.shapeBlockProbabilityPool, std::vector<int>{6});
    EXPECT_TRUE(levels.HasLevelRecord());
    EXPECT_FALSE(Cell(7, 0)->isFilled) << "a restart is a new game";
}

TEST_F(StartTest, TheFirstThreeGamesReportTheirFunnelSteps) {
    std::vector<int>& steps = modules.guide.steps;
    steps.clear();
    // Four starts give three steps, one for each of the play counts 0, 1 and 2; the start with 3
    // games already played adds none.
    for (int played : {0, 1, 2, 3}) {
        Model().AllPlayCount.SetValue(played);
        game->StartGame(false);
        Advance(0.2);
    }
    EXPECT_EQ(steps, (std::vector<int>{10, 15, 16}));
}

// --- game over and revive ---

class GameOverTest : public PlayTest {
  protected:
    // Hooks the recorders in before the board is made dead, so nothing that the controller reports
    // can be lost.
    void SetUp() override {
        PlayTest::SetUp();
        screens.reviveOffer = [this](std::function<void(bool)> onClose) {
            offers.push_back(world->Time());
            // Keeps the callback instead of answering, so the test chooses when the player
            // decides. It stays callable afterwards, which allows a second answer to be tried.
            answer = std::move(onClose);
        };
        // Stores the time at which the panel is due, not the time of the call: a call at 2.0 with
        // a delay of 0.2 is recorded as 2.2.
        screens.showGameOverPanel = [this](double delay) { panels.push_back(world->Time() + delay); };
        modules.journey.themeJourneyEnd = [this](bool isWin) { journeyEnds.push_back(isWin); };
        modules.daily.end = [this](Tavrin::BlockGameManager&, bool isWin) {
            dailyEnds.push_back({world->Time(), isWin});
        };
        Dead();
    }
    // Shapes 3 and 5 need three and four cells, so neither fits the one free cell. Nothing fails
    // yet: that takes the check in DeadBoardNow.
    void Dead() {
        EmptyBoardInPlay();
        Paint(kDeadBoard);
        PutShapes({3, 5, -1});
    }
    /// The dead-board check runs now; answers when it started.
    double DeadBoardNow() {
        const double t = world->Time();
        shapes->CheckOnBoardShapeStatus();
        return t;
    }
    // Follows the order of the board's own list, so results taken at two moments can be compared
    // directly.
    std::vector<Block*> Filled() const {
        std::vector<Block*> out;
        for (Block* b : board->allBlocks)
            if (b->isFilled) out.push_back(b);
        return out;
    }

    std::vector<double> offers;
    // Empty until an offer has been made, so tests assert it before calling; calling an empty
    // std::function throws.
    std::function<void(bool)> answer;
    std::vector<double> panels;
    std::vector<bool> journeyEnds;
    std::vector<std::pair<double, bool>> dailyEnds;
    size_t FailTriggers() const { return game->gameMainAnimator->TriggerCount("Fail"); }
};

TEST_F(GameOverTest, ADeadBoardFailsGreysOverOnePointFourSecondsAndThenOffersTheRevive) {
    auto& levels = Levels();
    // A saved game has to exist first, or the check that it was dropped would prove nothing.
    levels.AllBlockRecordDatas = {{0, 1, 6}};
    const int overs = levels.todayGameOverSum->Value();
    const double start = DeadBoardNow();
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    EXPECT_TRUE(HasEvent("game_over"));
    EXPECT_FALSE(levels.HasLevelRecord()) << "the saved game is dropped";
    EXPECT_EQ(levels.todayGameOverSum->Value(), overs + 1);
    EXPECT_EQ(BoardFeedback::Get().SoundCount("failed"), 1u);
    // Halfway through the 1.4 seconds some but not all of the 63 filled cells are covered; 63 is
    // the 64 cells of the board less the free one.
    RunTo(start + 0.7, 0.01);
    int covered = 0;
    for (Block* b : Filled()) covered += CoverAlpha(b) > 0.999f ? 1 : 0;
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 63) << "one after another";
    // The offer must not be there a hundredth of a second early. The 0.01 frames keep the steps
    // fine enough to tell the two moments apart.
    RunTo(start + 1.39, 0.01);
    EXPECT_TRUE(offers.empty());
    RunTo(start + 1.4, 0.01);
    ASSERT_EQ(offers.size(), 1u);
    for (Block* b : Filled()) EXPECT_GT(CoverAlpha(b), 0.999f);
    EXPECT_TRUE(game->waitingReviveAnswer);
}

TEST_F(GameOverTest, TheReviveIsOfferedByLimitAndMode) {
    struct Case {
        const char* what;
        GameMode mode;
        int reviveLimit;
        int reviveCount;
        bool dailyCanRevive;
        bool offered;
    };
    // A limit of 0 means no limit, so even 7 used revives still bring an offer. Daily games follow
    // their own switch, and the journey gets no offer although its limit is 0.
    const Case cases[] = {
        {"classic, first dead board", GameMode::Normal, 1, 0, true, true},
        {"classic, limit reached", GameMode::Normal, 1, 1, true, false},
        {"classic, no limit", GameMode::Normal, 0, 7, true, true},
        {"daily with revives", GameMode::DailyChallenge, 1, 0, true, true},
        {"daily without revives", GameMode::DailyChallenge, 1, 0, false, false},
        {"journey", GameMode::ThemeJourney, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        Dead();
        offers.clear();
        // Set after Dead() and before the check, because the mode decides which way the game over
        // goes.
        GameGloble::gameMode = c.mode;
        SetRemote({{"revive_limit", c.reviveLimit}, {"daily_can_revive", c.dailyCanRevive}});
        game->reviveCount = c.reviveCount;
        const double start = DeadBoardNow();
        RunTo(start + 1.4, 0.01);
        EXPECT_EQ(offers.size(), c.offered ? 1u : 0u) << c.what;
        if (!c.offered) {
            // The second case starts at 1, so reading 0 shows that a finished game clears the
            // count.
            EXPECT_EQ(game->reviveCount, 0) << c.what;
        }
        // The end of a refused game comes 0.6 seconds after the decision, so this second lets it
        // pass before the next board is set up.
        Advance(1.0);
    }
    // One entry each: offers left unanswered do not end a game, so just the journey case and the
    // daily case without revives report an end, both as lost.
    EXPECT_EQ(journeyEnds, std::vector<bool>{false});
    ASSERT_EQ(dailyEnds.size(), 1u);
    EXPECT_FALSE(dailyEnds[0].second);
}

TEST_F(GameOverTest, RefusingShowsTheGameOverPanelPointEightSecondsAfterTheFailTrigger) {
    std::vector<int>& steps = modules.guide.steps;
    steps.clear();
    // Remembered because the count goes up when the game really ends, which is later than the
    // refusal.
    const int played = Model().PlayCount.Value();
    const double start = DeadBoardNow();
    RunTo(start + 1.4, 0.01);
    ASSERT_TRUE(answer);
    const double refused = world->Time();
    answer(false);
    EXPECT_EQ(FailTriggers(), 1u);
    EXPECT_EQ(steps, std::vector<int>{13});
    EXPECT_FALSE(game->waitingReviveAnswer);
    RunTo(refused + 0.59, 0.01);
    EXPECT_EQ(Model().PlayCount.Value(), played);
    RunTo(refused + 0.6, 0.01);
    EXPECT_EQ(Model().PlayCount.Value(), played + 1) << "GameEnd";
    ASSERT_EQ(panels.size(), 1u);
    // The panel is requested at 0.6 seconds with a further delay of 0.2, which makes it due 0.8
    // after the refusal.
    EXPECT_NEAR(panels[0], refused + 0.8, 1e-6);
    // The kept callback is called again with the opposite answer; the revive count staying at 0
    // shows that the first one decided.
    answer(true);
    Advance(0.2);
    EXPECT_EQ(game->reviveCount, 0) << "a second answer is dropped";
}

TEST_F(GameOverTest, AReviveKeepsTheBoardLiftsTheCoverAndDealsTheReviveShapes) {
    const auto filledBefore = Filled();
    const double start = DeadBoardNow();
    RunTo(start + 1.4, 0.01);
    ASSERT_TRUE(answer);
    const double revived = world->Time();
    answer(true);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_TRUE(HasEvent("game_revive"));
    EXPECT_EQ(game->reviveCount, 1);
    EXPECT_EQ(Model().ReviveNum.Value(), 1);
    EXPECT_EQ(GameGloble::nowPlayData->useReviveNum, 1);
    EXPECT_EQ(BoardFeedback::Get().SoundCount("revive"), 1u);
    // The state is back to Playing at once, but the slots are emptied first and have the revive
    // shapes 0.3 seconds later.
    EXPECT_EQ(SlotShapeId(0), -1);
    RunTo(revived + 0.3, 0.01);
    EXPECT_EQ(Filled(), filledBefore) << "no cell cleared";
    for (Block* b : Filled()) EXPECT_LT(CoverAlpha(b), 0.001f);
    const auto& catalogue = Tavrin::ShapesConfig::Instance().Shapes;
    const auto& revive = Tavrin::GameConfig::Instance().ReviveBlocksId;
    // The configured values are positions in the catalogue's list, not shape IDs, so each is
    // looked up there before it is compared with the slot.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotShapeId(i), catalogue[size_t(revive[size_t(i)])].blockID);
    // The one-cell revive shape fits the free cell: the check half a second after the fill lets play on.
    RunTo(revived + 0.6, 0.01);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Levels().AllBlockShapeDatas.size(), 3u) << "and saves the game";
}

TEST_F(GameOverTest, WithLimitOneTheSecondDeadBoardEndsWithoutAnOffer) {
    SetRemote({{"revive_limit", 1}});
    double start = DeadBoardNow();
    RunTo(start + 1.4, 0.01);
    answer(true);
    Advance(0.7);
    // Fills the one free cell and leaves the other 63 as they are. The board is now full, and no
    // line is cleared because nothing was dropped.
    Paint({"6"});
    PutShapes({3, -1, -1});
    start = DeadBoardNow();
    RunTo(start + 1.4, 0.01);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(FailTriggers(), 1u);
    // 1.4 seconds of greying and 0.6 until the end of the game: with the limit used up, the end
    // follows without waiting for an answer.
    RunTo(start + 2.0, 0.01);
    EXPECT_EQ(panels.size(), 1u);
    // A new game allows one revive again.
    game->StartGame(false);
    Advance(0.2);
    Dead();
    start = DeadBoardNow();
    RunTo(start + 1.4, 0.01);
    EXPECT_EQ(offers.size(), 2u);
}

TEST_F(GameOverTest, WithoutADialogTheOfferIsDeclined) {
    // With no hook to show the offer, the controller goes on as if it had been refused; otherwise
    // it would wait for an answer that cannot come.
    screens.reviveOffer = nullptr;
    const double start = DeadBoardNow();
    RunTo(start + 2.0, 0.01);
    EXPECT_EQ(FailTriggers(), 1u);
    EXPECT_EQ(panels.size(), 1u);
}

TEST_F(GameOverTest, NothingHappensOnceTheGameHasEnded) {
    GameGloble::EnterGameState(GameState::End);
    // Called directly, as a late check could do after the end. Two seconds cover both the 1.4 of
    // greying and the 0.6 that follow.
    game->HandleGameOver();
    Advance(2.0);
    EXPECT_FALSE(HasEvent("game_over"));
    EXPECT_TRUE(offers.empty());
}

}  // namespace
}  // namespace play_test
