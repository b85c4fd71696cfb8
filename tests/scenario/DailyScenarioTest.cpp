// The daily challenge in the headless app with the wall clock set: the day's level, leaving and
// resuming a day, the win and the loss with their timings, the trophy of a completed month, and the
// daily screen's choice of day.
#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "csvdata/TbDailyLevel.h"
#include "engine/WallClock.h"
#include "game/board/BoardFeedback.h"
#include "game/data/DailyRecord.h"
#include "game/data/DailyTaskData.h"
#include "game/levels/AllLevelDatas.h"
#include "game/ui/GameTopUI.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "platform/headless/HeadlessAudio.h"
#include "ui/UIDlgRevive.h"
#include "ui/daily/UIDailyEnd.h"
#include "ui/daily/UIDailyTask.h"
#include "ui/trophy/UIOwnedTrophy.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using engine::DateTime;
using Tavrin::DailyTaskData;
using Tavrin::GameMode;
using Tavrin::UIDailyEnd;
using Tavrin::UIDailyTask;

constexpr uint64_t kDailySeed = 11;
const char* const kPause = "Game/TopBar/GameTopUI/BtnPause";
const char* const kPauseDaily = "Game/TopBar/GameTopUI/PauseMenu/BtnDaily";
const char* const kPauseRestart = "Game/TopBar/GameTopUI/PauseMenu/BtnRestart";
const char* const kDailyPage = "UISystem/MainCanvas/UIDailyTask";

DateTime Day(int y, int m, int d) {
    return DateTime::FromParts(y, m, d);
}

class DailyScenario : public ClassicScenario {
  protected:
    void SetUp() override {
        ClassicScenario::SetUp();
        audio = &headless::HeadlessAudio::Install();
    }
    void TearDown() override {
        ClassicScenario::TearDown();
        CsvData::TbDailyLevelList::Unload();
    }

    /// Starts the daily challenge of `day` as the daily screen does and runs until the play screen has
    /// started it.
    void StartDaily(const DateTime& day) {
        const size_t starts = Starts();
        ASSERT_TRUE(GameGloble::StartDailyChallenge(day, "daily"));
        RunUntilStarted(starts);
    }
    void RunUntilStarted(size_t startsBefore) {
        for (int i = 0; i < 600 && Starts() == startsBefore; ++i) Step();
        ASSERT_GT(Starts(), startsBefore) << "the daily game never started";
        ASSERT_EQ(GameGloble::gameMode, GameMode::DailyChallenge);
        Advance(0.3);  // the slots fill 0.1 s after the start
    }
    /// Daily starts of the play screen so far.
    size_t Starts() const {
        size_t n = 0;
        for (const auto& line : app->LogCapture().Lines())
            n += line.text.rfind("StartDailyChallenge:", 0) == 0;
        return n;
    }
    void Press(const std::string& path) { ASSERT_EQ(Run("press " + path + "\n"), "") << path; }
    /// The daily screen through the pause menu.
    void OpenDailyFromPause() {
        Press(kPause);
        Advance(0.3);
        Press(kPauseDaily);
        Advance(0.1);
        ASSERT_TRUE(Page() && Page()->IsShowing());
    }
    /// The daily screen's play button, then the day's game.
    void PlaySelectedDay() {
        const size_t starts = Starts();
        Press(std::string(kDailyPage) + "/BtnChallenge");
        RunUntilStarted(starts);
    }
    UIDailyTask* Page() const {
        auto* ui = UIFrame::UISystem::Existing();
        return ui ? ui->FindUI<UIDailyTask>() : nullptr;
    }
    template <class T>
    bool IsShowing() const {
        auto* ui = UIFrame::UISystem::Existing();
        return ui && ui->CheckUIShow<T>();
    }
    Tavrin::UICalendar& Calendar() const { return *Page()->uiCalendar.Get(); }
    int SelectedDay() const { return Calendar().selectedDay ? Calendar().selectedDay->day : 0; }
    Tavrin::UICalendar_Day& CalendarCell(int day) const { return *Calendar().showDays()[size_t(day - 1)]; }
    static DailyTaskData& Flags() { return GameGloble::dailyTaskData(); }

    std::vector<CellState> BoardCells() const {
        std::vector<CellState> cells;
        for (Block* b : Board()->allBlocks)
            if (b->isFilled) cells.push_back({b->rowID, b->columnID, b->blockID});
        return cells;
    }
    std::vector<int> SlotIds() const { return {SlotShapeId(0), SlotShapeId(1), SlotShapeId(2)}; }
    /// Drops slot `i` on the first cell where it lands; false when it fits nowhere.
    bool DropSomewhere(int i) {
        if (!SlotShape(i)) return false;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                if (!SlotShape(i)) return true;
                Run("drop " + std::to_string(i) + " " + std::to_string(r) + " " + std::to_string(c) + "\n");
                if (!SlotShape(i)) return true;
            }
        return false;
    }
    /// The day's board as authored.
    static std::vector<CellState> LevelCells(int levelId) {
        std::vector<CellState> cells;
        const auto level = Tavrin::GameLevel::NewLevel(*Tavrin::AllLevelDatas::FindLevel(levelId));
        for (const auto& b : level->blockDatas) cells.push_back({b.rowId, b.colId, b.blockId});
        std::sort(cells.begin(), cells.end(), [](const CellState& a, const CellState& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        return cells;
    }
    /// Drops a shape fast (a third of what the script's drop takes), for drops that must follow closely.
    void QuickDrop(int i, int row, int column) {
        const engine::Vec2 press = SlotCentre(i);
        Down(press);
        ShapeInfo* shape = SlotShape(i);
        ASSERT_EQ(Game()->currentShape.Get(), shape);
        Advance(Game()->selectedTime + 1.0 / 60);
        const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
        const engine::Vec2 shapeAt =
            CellCentre(row, column) - anchorOffset - engine::Vec2{0.0f, Game()->DragYOffsetCanvas()};
        const engine::Vec2 finger = press + (shapeAt - press) / BlockGameManager::kDragFactor;
        for (int k = 1; k <= 3; ++k) Move(engine::Vec2::Lerp(press, finger, float(k) / 3.0f));
        for (int k = 0; k < 4; ++k) Step();
        Move(finger + engine::Vec2{0.5f, 0.0f});
        Move(finger);
        Up();
    }
    /// Runs frame by frame until the state is End; answers when.
    double RunToEnd(double limit) {
        while (GameGloble::gameState != GameState::End && Now() < limit) Step();
        return Now();
    }
    /// Every day of the month won except the listed ones.
    static void WinMonthExcept(const DateTime& month, std::vector<int> open) {
        const int n = DateTime::DaysInMonth(month.Year(), month.Month());
        for (int d = 1; d <= n; ++d)
            if (std::find(open.begin(), open.end(), d) == open.end())
                Flags().SetDailyFinished(Day(month.Year(), month.Month(), d));
        Flags().Save();
    }
    /// The daily win score reached at once by the score watch.
    void WinNow() { Model().AddNowScore(Orvane::Toolkits::CloudConfig::dailyWinScore()); }

    headless::HeadlessAudio* audio = nullptr;
};

TEST_F(DailyScenario, TheDayIsPinnedFirstThenTakenFromTheYearlyRowsAndADayWithoutALevelStartsNothing) {
    Open(kDailySeed);
    // The shipped rows 1 … 366 are the yearly fallback; these two pin 29 February 2024 and replace the
    // yearly row of day 61.
    CsvData::TbDailyLevelList::LoadFromText("ID,Year,DayOfYear,LevelId\n60,2024,60,1007\n61,0,0,1009\n");
    const struct {
        DateTime day;
        int level;
    } cases[] = {{Day(2024, 2, 29), 1007}, {Day(2025, 3, 1), 1007}, {Day(2025, 3, 2), 1009}};
    for (const auto& c : cases) {
        StartDaily(c.day);
        std::vector<CellState> board = BoardCells();
        EXPECT_EQ(board, LevelCells(c.level)) << c.day.ToDateString();
        EXPECT_EQ(Score(), 0);
    }
    const std::vector<CellState> before = BoardCells();
    EXPECT_FALSE(GameGloble::StartDailyChallenge(Day(2025, 3, 3), "daily"));
    Advance(0.5);
    EXPECT_TRUE(app->LogCapture().Has("[DailyChallenge] no level for 2025-03-03; nothing starts"));
    EXPECT_EQ(GameGloble::challengeDate(), Day(2025, 3, 2));
    EXPECT_EQ(BoardCells(), before) << "the game in play goes on";
}

TEST_F(DailyScenario, ADayLeftThroughThePauseMenuGoesOnThatDayAndTheNextAndARestartStartsItAfresh) {
    Open(kDailySeed);
    Advance(0.5);
    ASSERT_TRUE(DropSomewhere(0));
    Advance(0.6);  // saved with the board's check after the drop
    ASSERT_TRUE(Levels().HasLevelRecord()) << "classic play saved its board";
    const DateTime today = engine::WallClock::Today();
    StartDaily(today);
    EXPECT_FALSE(Levels().HasLevelRecord()) << "a daily start drops the saved classic game";
    ASSERT_TRUE(DropSomewhere(0));
    ASSERT_TRUE(DropSomewhere(1));
    Advance(2.0);
    const std::vector<CellState> board = BoardCells();
    const std::vector<int> slots = SlotIds();
    const int score = Score();
    ASSERT_GT(score, 0);

    // Left through the pause menu's daily button (the record is saved), then played again at once.
    OpenDailyFromPause();
    EXPECT_EQ(SelectedDay(), today.Day()) << "the day being played stays selected";
    EXPECT_EQ(Tavrin::DailyRecord::Load().score, score);
    PlaySelectedDay();
    EXPECT_TRUE(app->LogCapture().Has("StartDailyChallenge:2026-12-24 isRestart:False"));
    EXPECT_EQ(BoardCells(), board);
    EXPECT_EQ(SlotIds(), slots);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(EventCount("game_continue"), 1u);

    // The next day, the same date from the calendar: the record matches the date, not today.
    app->Clock()->Set(DateTime::FromParts(2026, 12, 25, 9, 0, 0));
    OpenDailyFromPause();
    EXPECT_EQ(SelectedDay(), 24);
    PlaySelectedDay();
    EXPECT_EQ(GameGloble::challengeDate(), today);
    EXPECT_EQ(BoardCells(), board);
    EXPECT_EQ(SlotIds(), slots);
    EXPECT_EQ(Score(), score);

    // The pause menu's restart: the day's board as authored, a score of 0.
    Press(kPause);
    Advance(0.3);
    const size_t starts = Starts();
    Press(kPauseRestart);
    EXPECT_EQ(Starts(), starts + 1);
    EXPECT_TRUE(app->LogCapture().Has("StartDailyChallenge:2026-12-24 isRestart:True"));
    Advance(0.3);
    const auto row = CsvData::TbDailyLevelList::GetDailyRow(today);
    ASSERT_TRUE(row);
    EXPECT_EQ(BoardCells(), LevelCells(row->LevelId));
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(GameGloble::challegeOrigin, "restart");
}

TEST_F(DailyScenario, ARestartWhileALineBreaksLeavesTheFreshDayBoardAsAuthored) {
    Open(kDailySeed);
    const DateTime today = engine::WallClock::Today();
    StartDaily(today);
    const auto day = CsvData::TbDailyLevelList::GetDailyRow(today);
    ASSERT_TRUE(day);
    const std::vector<CellState> authored = LevelCells(day->LevelId);
    ASSERT_FALSE(authored.empty());
    // The restart keeps the board's cells and lays the day out on them again: the line breaking over the
    // row of the first authored block must not break that block of the fresh board.
    const int row = authored.front().row;
    for (Block* b : Board()->allBlocks) b->ClearBlock(false);
    for (int c = 1; c < 8; ++c) Cell(row, c)->SetBlockId(6);
    PutShapes({0, 0, 0});
    ASSERT_EQ(Run("drop 0 " + std::to_string(row) + " 0\n"), "");
    ASSERT_TRUE(Cell(row, 7)->isFilled) << "the row is still to break";
    auto* bar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
    ASSERT_NE(bar, nullptr);
    bar->ClickPause();
    bar->ClickRestart();
    EXPECT_TRUE(app->LogCapture().Has("StartDailyChallenge:2026-12-24 isRestart:True"));
    Advance(2.0);
    EXPECT_EQ(BoardCells(), authored) << "the old game's break reached the fresh board";
    EXPECT_EQ(Score(), 0) << "the old game's points";
}

TEST_F(DailyScenario, TheWinScoreSendsAHeldShapeBackThenWaitsShowsTheDailyScreenAndMarksTheDay) {
    Open(kDailySeed);
    StartDaily(engine::WallClock::Today());
    for (Block* b : Board()->allBlocks) b->ClearBlock(false);
    Paint({"", "", "", "", "", "", "", ".6666666"});
    PutShapes({0, 3, 1});
    SetRemote({{"daily_win_score", Score() + 1 + 10}});
    // The single cell completes row 7: +1 now, +10 for the line 1.25 s after its break starts.
    QuickDrop(0, 7, 0);
    Advance(0.3);
    HoldAt(1, CellCentre(2, 2));
    ASSERT_TRUE(Game()->currentShape);
    const double won = RunToEnd(Now() + 2.0);
    ASSERT_EQ(GameGloble::gameState, GameState::End);
    EXPECT_EQ(Game()->currentShape.Get(), nullptr) << "the held shape went back to its slot first";
    EXPECT_EQ(SlotShapeId(1), 3);
    EXPECT_EQ(Tavrin::BoardFeedback::Get().SoundCount("dailyVictory"), 1u);
    Up();

    RunTo(won + 2.0 - 0.005);
    EXPECT_EQ(EventCount("daily_end"), 0u);
    RunTo(won + 2.0);
    EXPECT_EQ(EventCount("daily_end"), 1u);
    RunTo(won + 2.1 - 0.005);
    EXPECT_FALSE(IsShowing<UIDailyTask>());
    RunTo(won + 2.1);
    ASSERT_TRUE(IsShowing<UIDailyTask>());
    EXPECT_TRUE(Flags().CheckDateFinish(engine::WallClock::Today()));
    EXPECT_FALSE(CalendarCell(24).isFinished()) << "the calendar still shows the day open";
    RunTo(won + 2.6 - 0.005);
    EXPECT_EQ(audio->EffectCount("dailyFinish"), 0u);
    RunTo(won + 2.6);
    EXPECT_TRUE(CalendarCell(24).isFinished());
    EXPECT_EQ(audio->EffectCount("dailyFinish"), 1u);
    // The finish animation ends a second later and moves on to the next open day: the 23rd, as no
    // later day of December has come yet.
    RunTo(won + 3.6);
    EXPECT_EQ(SelectedDay(), 23);
    EXPECT_EQ(Tavrin::DailyRecord::Load().level.has_value(), false) << "nothing saved the day meanwhile";
}

TEST_F(DailyScenario, LinePointsDuringTheGreyOutWinTheDayWithNoReviveOfferAndNoLoss) {
    Open(kDailySeed);
    StartDaily(engine::WallClock::Today());
    SetRemote({{"daily_can_revive", true}});
    // Holes at (0,0) for the single that clears row 0 and column 0, (4,4) for the single that clears
    // nothing, and (4,6), (6,4): afterwards no 3 × 3 space is left for the square in the last slot.
    for (Block* b : Board()->allBlocks) b->ClearBlock(false);
    Paint({"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    for (auto [r, c] : {std::pair{0, 0}, {4, 4}, {4, 6}, {6, 4}}) Cell(r, c)->ClearBlock(false);
    PutShapes({0, 0, 10});
    ASSERT_EQ(SlotShape(2)->ShapeID, 10);
    // The single that clears nothing first: its dead-board check comes 0.5 s after its points, by when
    // the clearing single has landed and its line points are on their way.
    SetRemote({{"daily_win_score", Score() + 1 + 1 + 1}});
    QuickDrop(1, 4, 4);
    QuickDrop(0, 0, 0);
    // The dead board greys out while the line points are still on their way.
    while (EventCount("game_over") == 0 && Now() < startedAt + 30) Step();
    ASSERT_EQ(EventCount("game_over"), 1u) << Tavrin::GameStateName(GameGloble::gameState) << " " << Score();
    ASSERT_EQ(GameGloble::gameState, GameState::Playing);
    const double greyOut = Now();
    const double won = RunToEnd(greyOut + 1.4);
    ASSERT_EQ(GameGloble::gameState, GameState::End) << "the points arrived during the grey-out";
    ASSERT_LT(won, greyOut + 1.4);
    RunTo(greyOut + 3.0);
    EXPECT_FALSE(IsShowing<Tavrin::UIDlgRevive>());
    EXPECT_FALSE(Game()->waitingReviveAnswer);
    EXPECT_EQ(Tavrin::BoardFeedback::Get().SoundCount("dailyFailed"), 0u);
    EXPECT_EQ(EventCount("game_over"), 1u) << "a single game-over sequence";
    RunTo(won + 2.2);
    EXPECT_TRUE(IsShowing<UIDailyTask>());
    EXPECT_FALSE(IsShowing<UIDailyEnd>());
    EXPECT_TRUE(Flags().CheckDateFinish(engine::WallClock::Today()));
}

TEST_F(DailyScenario, ALossAtThreeHundredOfSixHundredReportsHalfwayAndShowsTheLossPanel) {
    Open(kDailySeed);
    StartDaily(engine::WallClock::Today());
    SetRemote({{"daily_win_score", 600}, {"daily_can_revive", false}});
    std::vector<float> progress;
    auto counting = Orvane::Toolkits::ThinkDataInGame::dailyEndRecorder;
    Orvane::Toolkits::ThinkDataInGame::dailyEndRecorder = [&](bool isWin, float p, bool revived, int steps) {
        progress.push_back(p);
        counting(isWin, p, revived, steps);
    };
    Paint({"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "6666666."});
    PutShapes({5, 5, 6});
    // A score change runs the dead-board check 0.5 s later.
    Model().NowScore.SetValue(300);
    const double ended = [&] {
        while (GameGloble::gameState != GameState::End && Now() < startedAt + 30) Step();
        return Now();
    }();
    ASSERT_EQ(GameGloble::gameState, GameState::End);
    EXPECT_EQ(Tavrin::BoardFeedback::Get().SoundCount("dailyFailed"), 1u);
    EXPECT_EQ(Game()->gameMainAnimator->TriggerCount("Fail"), 1u);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress[0], 0.5f);
    EXPECT_EQ(Flags().todayStartNum, 1);
    EXPECT_EQ(Flags().todayWinNum, 0);
    RunTo(ended + 0.2 - 0.005);
    EXPECT_FALSE(IsShowing<UIDailyEnd>());
    RunTo(ended + 0.2);
    EXPECT_TRUE(IsShowing<UIDailyEnd>());
    EXPECT_FALSE(Flags().CheckDateFinish(engine::WallClock::Today()));

    // Retry: the same day afresh.
    const size_t starts = Starts();
    Press("UISystem/MainCanvas/UIDailyEnd/Box/BtnRestart");
    EXPECT_EQ(Starts(), starts + 1);
    EXPECT_FALSE(IsShowing<UIDailyEnd>());
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Score(), 0);
}

TEST_F(DailyScenario, BackOnTheLossPanelLeadsHome) {
    Open(kDailySeed);
    StartDaily(engine::WallClock::Today());
    SetRemote({{"daily_win_score", 600}, {"daily_can_revive", false}});
    Paint({"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "6666666."});
    PutShapes({5, 5, 6});
    Model().NowScore.SetValue(300);
    const double lostBy = Now() + 30;
    while (!IsShowing<UIDailyEnd>() && Now() < lostBy) Step();
    ASSERT_TRUE(IsShowing<UIDailyEnd>());
    Press("UISystem/MainCanvas/UIDailyEnd/Box/BtnHome");
    Step();
    EXPECT_EQ(app->World().ActiveSceneName(), "Home");
}

TEST_F(DailyScenario, WinningTheLastOpenDayOfAThirtyDayMonthEarnsItsTrophyWithBothAnimations) {
    Open(kDailySeed);
    WinMonthExcept(Day(2026, 11, 1), {30});
    StartDaily(Day(2026, 11, 30));
    WinNow();
    const double won = Now();
    RunTo(won + 2.1);
    ASSERT_TRUE(IsShowing<UIDailyTask>());
    EXPECT_TRUE(Flags().CheckMonthDaysAllFinish(Day(2026, 11, 1)));
    EXPECT_EQ(Flags().GetFinishedMonths(2026), std::vector<int>{11});
    EXPECT_FALSE(Page()->trophyOwned) << "the page opened before the flags were set";
    RunTo(won + 2.6);
    EXPECT_TRUE(CalendarCell(30).isFinished());
    EXPECT_TRUE(Page()->trophyOwned);
    RunTo(won + 3.6 - 0.005);
    EXPECT_EQ(Page()->LightsInFlight(), 0u);
    RunTo(won + 3.6);
    EXPECT_EQ(audio->EffectCount("dailyLightDay"), 1u);
    EXPECT_GE(Page()->LightsInFlight(), 1u) << "the wave starts at the selected day";
    RunTo(won + 3.7);
    EXPECT_GT(Page()->LightsInFlight(), 10u);
    // 30 steps of 0.01 s for the wave (from day 30 the earlier side runs down to day 1), then the wait of
    // 0.2 s plus those 30 steps again.
    const double get = won + 3.6 + 0.3 + 0.2 + 0.3;
    RunTo(get - 0.005);
    EXPECT_EQ(Page()->animTrophy->TriggerCount("Get"), 0u);
    RunTo(get + 0.01);
    EXPECT_EQ(Page()->animTrophy->TriggerCount("Get"), 1u);
    EXPECT_EQ(Page()->trophySkeleton->CurrentAnimationName(), "Shake");
    RunTo(get + 1.5);
    EXPECT_EQ(Page()->trophySkeleton->CurrentAnimationName(), "Idle");
    EXPECT_EQ(Page()->LightsInFlight(), 0u) << "every light reached the trophy";
}

TEST_F(DailyScenario, AWinInACompleteMonthEarnsNothingAndClosingTheScreenEarlySkipsTheAnimation) {
    Open(kDailySeed);
    WinMonthExcept(Day(2026, 11, 1), {});
    StartDaily(Day(2026, 11, 15));
    WinNow();
    double won = Now();
    RunTo(won + 2.7);
    EXPECT_TRUE(Flags().GetFinishedMonths(2026).empty()) << "the month was complete before the win";
    EXPECT_EQ(audio->EffectCount("dailyFinish"), 0u) << "the day showed finished already";
    RunTo(won + 5.0);
    EXPECT_EQ(Page()->animTrophy->TriggerCount("Get"), 0u);

    // The last open day of October, but the screen is closed within the 500 ms.
    WinMonthExcept(Day(2026, 10, 1), {31});
    StartDaily(Day(2026, 10, 31));
    WinNow();
    won = Now();
    RunTo(won + 2.1);
    ASSERT_TRUE(IsShowing<UIDailyTask>());
    Press(std::string(kDailyPage) + "/BtnBack");
    EXPECT_FALSE(IsShowing<UIDailyTask>());
    Step();
    EXPECT_EQ(app->World().ActiveSceneName(), "Home") << "back after a win leads home";
    RunTo(won + 4.0);
    EXPECT_EQ(audio->EffectCount("dailyFinish"), 0u);
    EXPECT_EQ(audio->EffectCount("dailyLightDay"), 0u);
    EXPECT_TRUE(Flags().CheckDateFinish(Day(2026, 10, 31)));
    EXPECT_EQ(Flags().GetFinishedMonths(2026), std::vector<int>{10});
    EXPECT_TRUE(DailyTaskData::Load().CheckMonthDaysAllFinish(Day(2026, 10, 1))) << "the flags are saved";
}

TEST_F(DailyScenario, TheScreenChoosesTheDayByWhatIsWonAndBackDependsOnWhereItWasOpenedFrom) {
    Open(kDailySeed);
    app->Clock()->Set(DateTime::FromParts(2026, 12, 10, 9, 0, 0));
    for (int d : {8, 9, 10}) Flags().SetDailyFinished(Day(2026, 12, d));
    WinMonthExcept(Day(2026, 11, 1), {});
    // From classic play's pause menu: today is won, and so are the two days before.
    OpenDailyFromPause();
    EXPECT_FALSE(Tavrin::DailyRecord::Load().level) << "a classic board is not saved as a daily game";
    EXPECT_EQ(SelectedDay(), 7);
    EXPECT_EQ(Page()->selectedDate, Day(2026, 12, 7));
    EXPECT_FALSE(Page()->trophyOwned);
    for (int d : {8, 9, 10}) EXPECT_TRUE(CalendarCell(d).isFinished());
    EXPECT_FALSE(CalendarCell(11).isCanSelect) << "a day to come";

    // A past month all won: its first day, and its trophy shows owned.
    Press(std::string(kDailyPage) + "/Calendar/MonthBar/BtnLast");
    EXPECT_EQ(Calendar().showMonth, Day(2026, 11, 1));
    EXPECT_EQ(SelectedDay(), 1);
    EXPECT_TRUE(Page()->trophyOwned);
    EXPECT_EQ(Page()->animTrophy->Triggers().back(), "Owned");
    EXPECT_EQ(Page()->trophySkeleton->CurrentAnimationName(), "Idle");

    // Opened as the home tab opens it (no win), back only closes.
    Press(std::string(kDailyPage) + "/BtnBack");
    Page()->Show();
    Press(std::string(kDailyPage) + "/BtnBack");
    EXPECT_FALSE(IsShowing<UIDailyTask>());
    EXPECT_FALSE(app->LogCapture().HasPart("Scene 'Home'"));
}

}  // namespace
}  // namespace scenario
