// The level dialogs on the shipped templates and journey table: the goal lines, the start events the
// target dialog hands to the top bar, and the level-done dialog's buttons and climb after a win or a
// loss, in a theme still open or already over.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "csvdata/TbJourney.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/ui/GameTopUI.h"
#include "ui/ScreensFixture.h"
#include "ui/level/DlgLevelDone.h"
#include "ui/level/DlgLevelTarget.h"
#include "ui/level/LevelDialogs.h"

namespace {

using Tavrin::DlgLevelDone;
using Tavrin::DlgLevelTarget;
using Tavrin::GameGloble;
using Tavrin::GameTarget;
using Tavrin::TargetType;

// Each test starts with the dialogs registered, theme 1 open and a recorder on the top bar's start
// event. A test then sets the climb with Theme(), picks the level with Played(), shows a dialog
// and reads back its buttons, goal lines or recorded events.
class LevelDialogsTest : public screens_test::ScreensTest {
  protected:
    // The order matters here: the config text must be stored before CloudConfig::Load reads it,
    // and both must come before CheckNowTheme picks the open theme. Without that last call Theme()
    // would have nothing to dereference.
    void SetUp() override {
        ScreensTest::SetUp();
        Tavrin::LevelDialogs::Register();
        Tavrin::Game::Instance();  // loads the level table
        // Theme 1 open for April 2024 (the clock stands on 2024-04-10 10:00).
        store->SetString(
            "CloudConfig",
            nlohmann::json{{"theme_opts", R"({"themeType":1,"beginTime":"2024-04-01T00:00:00",)"
                                          R"("endTime":"2024-04-30T23:59:59","openDate":"APR 2024"})"}}
                .dump());
        Orvane::Toolkits::CloudConfig::Load();
        // The event is static and the lambda holds this, so TearDown has to disconnect it before
        // the fixture goes away.
        starts = Tavrin::GameTopUI::onStartTarget.Connect(
            [this](int id, engine::Vec2 pos, engine::Vec2 size) { started.emplace_back(id, pos, size); });
        Record().CheckNowTheme();
    }
    void TearDown() override {
        starts.Disconnect();
        ScreensTest::TearDown();
    }

    static Tavrin::JourneyRecord& Record() { return GameGloble::journeyRecord(); }
    // Dereferences the current theme unchecked, so it may be called only after SetUp has run
    // CheckNowTheme.
    static Tavrin::ThemeData& Theme() { return *Record().nowTheme(); }
    /// The journey row `id` as the level just played.
    static void Played(int id) { GameGloble::nowJourney = CsvData::TbJourneyList::GetData(id); }

    /// Which of back, next, congratulations, replay and over-back show.
    static std::vector<bool> Buttons(const DlgLevelDone& dialog) {
        // The positions are fixed, so {true, true, false, false, false} means that back and next
        // show and the other three are hidden.
        std::vector<bool> shown;
        for (const auto* b :
             {&dialog.btnBack, &dialog.btnNext, &dialog.btnCongrats, &dialog.btnReplay, &dialog.btnOverBack})
            shown.push_back(b->Get()->GetNode()->ActiveSelf());
        return shown;
    }
    /// The goal lines shown, as (item, count text).
    template <class Dialog>
    static std::vector<std::pair<int, std::string>> Lines(const Dialog& dialog) {
        // A template, because both dialogs keep a list named lstTargets with the same kind of
        // rows. Hidden rows are skipped, so the result holds only what the player sees.
        std::vector<std::pair<int, std::string>> lines;
        for (const auto& line : dialog.lstTargets)
            if (line->GetNode()->ActiveSelf()) lines.emplace_back(line->itemId, line->txtCount->text);
        return lines;
    }
    // Progress is matched to items by position: "1=5|3=7" with {5, 2} gives item 1 five of 5 and
    // item 3 two of 7. There must not be more counts than items; items without a count keep their
    // starting progress.
    static GameTarget Items(const std::string& text, std::vector<int> counts) {
        GameTarget target(TargetType::Collect, 0, text);
        for (size_t i = 0; i < counts.size(); ++i) (*target.items)[i].nowCount = counts[i];
        return target;
    }

    std::vector<std::tuple<int, engine::Vec2, engine::Vec2>> started;
    engine::Connection starts;
};

TEST_F(LevelDialogsTest, TheTargetDialogShowsItsGoalsAndHandsEachIconToTheTopBarWhenItClosesByItself) {
    DlgLevelTarget* dialog = ui->LoadUI<DlgLevelTarget>();
    ASSERT_NE(dialog, nullptr);
    dialog->Show(Items("11=5|12=2", {}));
    EXPECT_EQ(Lines(*dialog), (std::vector<std::pair<int, std::string>>{{11, "5"}, {12, "2"}}));
    EXPECT_FALSE(dialog->objGoal.Get()->ActiveSelf());
    // 1.99 s and then 0.02 s straddle the two-second mark, which pins the moment the dialog closes
    // by itself. No event may come before that.
    Run(1.99);
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(started.empty());
    Run(0.02);
    EXPECT_FALSE(dialog->IsShowing());
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(std::get<0>(started[0]), 11);
    EXPECT_EQ(std::get<0>(started[1]), 12);
    EXPECT_EQ(std::get<2>(started[0]), (engine::Vec2{100.0f, 100.0f}));
    // Exact float comparison works because the event passes on the same position that the row
    // reports, with no arithmetic in between.
    EXPECT_EQ(std::get<1>(started[0]), dialog->lstTargets[0]->iconPos());
}

TEST_F(LevelDialogsTest, AScoreGoalHandsOverOneIconWithItemZero) {
    DlgLevelTarget* dialog = ui->LoadUI<DlgLevelTarget>();
    dialog->Show(GameTarget(300));
    EXPECT_TRUE(dialog->objGoal.Get()->ActiveSelf());
    EXPECT_FALSE(dialog->objCollect.Get()->ActiveSelf());
    EXPECT_EQ(dialog->txtTargetScore->text, "300");
    // Closing by hand hands the icon over too, so no time has to pass in this test.
    dialog->Hide();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(std::get<0>(started[0]), 0);
    EXPECT_EQ(std::get<2>(started[0]), dialog->imgGoal->GetNode()->Size());
}

TEST_F(LevelDialogsTest, ALossShowsTheGoalsLeftAndOffersAReplay) {
    Theme().nowLevelOrder = 5;
    Played(5);
    DlgLevelDone* dialog = ui->LoadUI<DlgLevelDone>();
    // Item 1 is complete at 5 of 5 and drops out; item 3 has 2 of 7, so its line shows the 5 still
    // missing.
    dialog->Show(Items("1=5|3=7", {5, 2}), false);
    EXPECT_EQ(Lines(*dialog), (std::vector<std::pair<int, std::string>>{{3, "5"}}));
    EXPECT_TRUE(dialog->objLose.Get()->ActiveSelf());
    EXPECT_FALSE(dialog->objWin.Get()->ActiveSelf());
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(Theme().nowLevelOrder, 5);
    // Level 5 stays the one to play, since a loss moves neither the climb nor the chosen journey
    // row.
    dialog->Replay();
    EXPECT_EQ(GameGloble::nowJourney->ID, 5);
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::ThemeJourney);
}

TEST_F(LevelDialogsTest, WinningTheCurrentPlainLevelClimbsAndOffersTheNext) {
    Theme().nowLevelOrder = 4;
    Played(4);
    DlgLevelDone* dialog = ui->LoadUI<DlgLevelDone>();
    dialog->Show(GameTarget(800), true);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{true, true, false, false, false}));
    // Reads a freshly loaded record rather than the one in memory, which proves that the step from
    // 4 to 5 was also saved.
    EXPECT_EQ(Tavrin::JourneyRecord::Load().themeDatas[0].nowLevelOrder, 5);
    dialog->PlayNextLevel();
    EXPECT_EQ(GameGloble::nowJourney->ID, 5);
}

TEST_F(LevelDialogsTest, AReplayOfAnEarlierLevelLeavesTheClimbWhereItIs) {
    Theme().nowLevelOrder = 5;
    Played(2);
    DlgLevelDone* dialog = ui->LoadUI<DlgLevelDone>();
    // Level 2 lies below the climb at 5, so the win must not raise it to 6 or pull it back to 3.
    // Next is still offered.
    dialog->Show(GameTarget(500), true);
    EXPECT_EQ(Theme().nowLevelOrder, 5);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(LevelDialogsTest, ARewardLevelAndTheThemesLastShowOnlyTheCongratulations) {
    DlgLevelDone* dialog = ui->LoadUI<DlgLevelDone>();
    Theme().nowLevelOrder = 3;
    Played(3);  // a treasure box
    // Back and next both stay hidden on a reward level, leaving one way on. The win does not
    // finish the theme, as level 3 is not its last.
    dialog->Show(GameTarget(), true);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(Theme().allFinished);

    // The same dialog object is shown again, so this also checks that the second Show works out
    // its buttons afresh. Winning level 20 sets allFinished, and the loaded record shows it was
    // saved.
    Theme().nowLevelOrder = 20;
    Played(20);
    dialog->Show(GameTarget(), true);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(Tavrin::JourneyRecord::Load().themeDatas[0].allFinished);
}

TEST_F(LevelDialogsTest, AThemeOverBeforeTheResultLeadsOnlyBackToTheMap) {
    Theme().nowLevelOrder = 4;
    // SetUp opened the theme on 10 April; moving the clock to 1 May 09:00 puts it past the end at
    // 30 April 23:59:59. This has to happen before Show, which decides the buttons.
    clock->Set(engine::DateTime::FromParts(2024, 5, 1, 9, 0, 0));
    DlgLevelDone* dialog = ui->LoadUI<DlgLevelDone>();
    Played(4);
    dialog->Show(GameTarget(800), true);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{false, false, false, false, true}));
    // A loss gives the same single button as the win above: once the theme is over, neither replay
    // nor next is offered.
    dialog->Show(GameTarget(800), false);
    EXPECT_EQ(Buttons(*dialog), (std::vector<bool>{false, false, false, false, true}));
}

}  // namespace
