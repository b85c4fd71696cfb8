// Seeded bots play classic games the way a restless player does: quick and slow drops, pauses, resumes,
// revive answers and restarts at random moments. After every frame the game must be what a fresh game
// or the bot's own drops allow, and nothing of an earlier game may arrive.
//
// TAVRIN_BOT_GAMES sets how many games each bot plays (a short run by default, as CI has it).

#include <cstdlib>
#include <iostream>
#include <random>

#include "ScenarioFixture.h"
#include "game/board/BlockScoreManager.h"
#include "game/ui/GameTopUI.h"

namespace scenario {
namespace {

int GamesPerBot() {
    const char* text = std::getenv("TAVRIN_BOT_GAMES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 6;
}

/// Seconds from a drop's board check until its last cell has broken and faded: the check's next frame,
/// seven more cells 0.05 s apart, and the 0.3 s fade.
constexpr double kBreaksOver = 0.75;

class SeededBotScenario : public ClassicScenario {
  protected:
    /// What the game in play may show.
    struct Expected {
        int score = 0;
        /// Line points and when they are due.
        std::vector<std::pair<double, int>> linePoints;
        /// Cells of the drop under way (landing or waiting for its check); 0 for none.
        int dropCells = 0;
        double droppedAt = 0.0;
        int cellsPlaced = 0;
        /// The board may change until then (a drop lands, its lines break).
        double busyUntil = 0.0;
        uint64_t board = 0;
    };
    struct Tally {
        int drops = 0;
        int clears = 0;
        int restarts = 0;
        int pauses = 0;
    };

    void BeginGame() {
        game = Expected{};
        game.board = Filled();
        gameOversBefore = EventCount("game_over");
        revivesBefore = EventCount("game_revive");
        offersBefore = offers.size();
        panelsBefore = panels.size();
        answer = nullptr;
        ++games;
    }

    uint64_t Filled() const {
        uint64_t bits = 0;
        for (Block* b : Board()->allBlocks)
            if (b->isFilled) bits |= uint64_t{1} << (b->rowID * 8 + b->columnID);
        return bits;
    }

    /// One frame, then everything the game shows is checked against what this game allows.
    void Tick() {
        const bool wasChecking = Game()->checkBreaking;
        const ShapeInfo* held = Game()->currentShape.Get();
        const int heldCells = held ? static_cast<int>(held->ShapeBlocks.size()) : 0;
        const double before = Now();
        Step();
        if (!wasChecking && Game()->checkBreaking) {
            // A drop began this frame: the held shape was let go onto the board.
            game.dropCells = heldCells;
            game.droppedAt = before;
            game.busyUntil = before + 1.0;
            ++tally.drops;
        }
        ASSERT_NO_FATAL_FAILURE(Check(wasChecking));
    }
    void Wait(double seconds) {
        const double until = Now() + seconds;
        while (Now() + 1e-9 < until && !HasFatalFailure()) Tick();
    }

    void Check(bool wasChecking) {
        BlockGameManager* g = Game();
        const double now = Now();
        if (wasChecking && !g->checkBreaking && game.dropCells > 0) {
            // The drop's check ran this frame: its placement points now, its line points 1.25 s later.
            game.score += game.dropCells;
            game.cellsPlaced += game.dropCells;
            game.dropCells = 0;
            game.busyUntil = now + kBreaksOver;
            if (g->_breaked) {
                ++tally.clears;
                game.linePoints.emplace_back(now + Tavrin::BlockScoreManager::kScoreDelay,
                                             std::stoi(g->scoreManager->textScore->text));
            }
        }
        for (auto it = game.linePoints.begin(); it != game.linePoints.end();) {
            if (it->first <= now + 1e-6) {
                game.score += it->second;
                it = game.linePoints.erase(it);
            } else {
                ++it;
            }
        }
        ASSERT_EQ(Score(), game.score) << "points nobody won in this game" << Context();
        if (g->checkBreaking) {
            ASSERT_LT(now - game.droppedAt, 0.5) << "a drop never ends its check" << Context();
        }
        ASSERT_LE(FilledCount(), game.cellsPlaced + game.dropCells) << "cells nobody placed" << Context();
        const uint64_t board = Filled();
        if (now > game.busyUntil) {
            ASSERT_EQ(board, game.board)
                << "the board changed with nothing of this game under way" << Context();
        }
        game.board = board;

        const size_t gameOvers = EventCount("game_over") - gameOversBefore;
        ASSERT_LE(gameOvers, 1u + (EventCount("game_revive") - revivesBefore)) << Context();
        ASSERT_LE(offers.size() - offersBefore, gameOvers) << "an offer without a game over" << Context();
        ASSERT_LE(panels.size() - panelsBefore, 1u) << Context();
        if (panels.size() > panelsBefore) {
            ASSERT_GE(gameOvers, 1u) << Context();
        }
        const GameState state = GameGloble::gameState;
        if (gameOvers == 0) {
            ASSERT_TRUE(state == GameState::Playing || state == GameState::Pause)
                << "state " << int(state) << " before any game over" << Context();
        } else if (g->waitingReviveAnswer) {
            ASSERT_EQ(state, GameState::Fail)
                << "a lost game came back to play while its offer is open" << Context();
        }
    }

    std::string Context() const {
        return " (bot " + std::to_string(bot) + ", game " + std::to_string(games) + ", at " +
               std::to_string(Now()) + ")";
    }

    // --- the bot's moves ---
    void Press(engine::Vec2 at) {
        app->World().Input().QueuePointerDown(0, ToScreen(at));
        finger = at;
        Tick();
    }
    void Drag(engine::Vec2 at) {
        app->World().Input().QueuePointerMove(0, ToScreen(at));
        finger = at;
        Tick();
    }
    void Release() {
        app->World().Input().QueuePointerUp(0, ToScreen(finger));
        Tick();
    }

    /// A shape of the slots to a spot where it fits, quickly or calmly; or, now and then, anywhere.
    void DropSomething() {
        std::vector<int> slots;
        for (int i = 0; i < 3; ++i)
            if (SlotShape(i)) slots.push_back(i);
        if (slots.empty()) {
            Tick();  // the slots fill a little after a start or a revive
            return;
        }
        const int slot = slots[Pick(slots.size())];
        ShapeInfo* shape = SlotShape(slot);
        std::vector<Block*> spots;
        for (Block* cell : Board()->allBlocks)
            if (Board()->CheckCanDropShape(cell, *shape)) spots.push_back(cell);
        // Mostly packed from the bottom row up, so that lines fill and clear; sometimes anywhere it fits,
        // now and then anywhere at all.
        Block* target = Board()->allBlocks[Pick(Board()->allBlocks.size())];
        if (!spots.empty() && Chance(0.9)) target = Chance(0.6) ? spots.back() : spots[Pick(spots.size())];
        const engine::Vec2 press = SlotCentre(slot);
        Press(press);
        if (Game()->currentShape.Get() != shape) {
            Release();
            return;
        }
        Wait(Chance(0.5) ? Game()->selectedTime + 2.0 / 60 : Uniform(0.0, 0.3));
        if (!Game()->currentShape) {
            Release();
            return;
        }
        const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
        const engine::Vec2 shapeAt = target->GetNode()->WorldPosition() - anchorOffset -
                                     engine::Vec2{0.0f, Game()->DragYOffsetCanvas()};
        const engine::Vec2 to = press + (shapeAt - press) / BlockGameManager::kDragFactor;
        const int moves = 1 + static_cast<int>(Pick(8));
        for (int k = 1; k <= moves && !HasFatalFailure(); ++k)
            Drag(engine::Vec2::Lerp(press, to, float(k) / float(moves)));
        if (Chance(0.7)) Drag(to + engine::Vec2{0.5f, 0.0f});
        if (Chance(0.2)) Drag(press);  // changed its mind: back over the tray
        Release();
    }

    void PauseOrResume() {
        if (auto* bar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>())
            bar->ClickPause();
        ++tally.pauses;
    }
    /// The pause menu's restart, through the menu as a player reaches it.
    void Restart() {
        auto* bar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        ASSERT_NE(bar, nullptr);
        if (!bar->isPause) PauseOrResume();
        bar->ClickRestart();
        ASSERT_NO_FATAL_FAILURE(NewGameStarted());
    }
    /// The game-over screen's "play again".
    void PlayAgain() {
        Game()->StartGame(false);
        ASSERT_NO_FATAL_FAILURE(NewGameStarted());
    }
    void NewGameStarted() {
        ++tally.restarts;
        ASSERT_EQ(GameGloble::gameState, GameState::Playing) << Context();
        BeginGame();
        ASSERT_EQ(Score(), 0) << Context();
        ASSERT_EQ(FilledCount(), 0) << Context();
    }
    void AnswerTheOffer() {
        if (!answer) return;
        auto a = std::move(answer);
        answer = nullptr;
        a(Chance(0.5));
    }
    /// Most of the board filled at once, so that games end and get offered a revive.
    void FillTheBoard() {
        for (Block* cell : Board()->allBlocks)
            if (!cell->isFilled && Chance(0.6)) {
                cell->SetBlockId(1 + int(Pick(9)));
                ++game.cellsPlaced;
            }
        game.board = Filled();
        Shapes()->CheckOnBoardShapeStatus();
        Tick();
    }

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }

    void Play(int botNumber) {
        bot = botNumber;
        random.seed(uint32_t(1000 + botNumber));
        Open(uint64_t(botNumber));
        // No interstitials: a full-screen ad would take every touch until closed.
        SetRemote({{"revive_limit", 0}, {"is_start", false}, {"is_restart", false}, {"is_level", 0}});
        screens.reviveOffer = [this](std::function<void(bool)> onClose) {
            offers.push_back(Now());
            answer = std::move(onClose);
        };
        screens.showGameOverPanel = [this](double delay) { panels.push_back(Now() + delay); };
        games = 0;
        BeginGame();
        const int wanted = GamesPerBot();
        while (games <= wanted && !HasFatalFailure()) {
            const double roll = Uniform(0.0, 1.0);
            if (panels.size() > panelsBefore) {
                Wait(Uniform(0.0, 1.0));
                PlayAgain();
            } else if (answer && Chance(0.6)) {
                AnswerTheOffer();
            } else if (roll < 0.7) {
                // A paused game is most often resumed by its player before the next drop.
                if (GameGloble::gameState == GameState::Pause && Chance(0.7)) PauseOrResume();
                DropSomething();
            } else if (roll < 0.82) {
                Wait(Uniform(0.0, 1.6));
            } else if (roll < 0.93) {
                PauseOrResume();
            } else if (roll < 0.95 || game.cellsPlaced > 80) {
                Restart();
            } else if (roll < 0.97) {
                FillTheBoard();
            } else {
                DropSomething();
            }
        }
        std::cout << "bot " << bot << ": " << games - 1 << " games, " << tally.drops << " drops, "
                  << tally.clears << " clears, " << EventCount("game_over") << " game overs, "
                  << EventCount("game_revive") << " revives, " << tally.restarts << " restarts, "
                  << tally.pauses << " pause taps\n";
    }

    std::mt19937 random;
    Expected game;
    Tally tally;
    size_t gameOversBefore = 0;
    size_t revivesBefore = 0;
    size_t offersBefore = 0;
    size_t panelsBefore = 0;
    std::vector<double> offers;
    std::vector<double> panels;
    std::function<void(bool)> answer;
    engine::Vec2 finger;
    int bot = 0;
    int games = 0;
};

TEST_F(SeededBotScenario, RestlessPlayersNeverSeeAnEarlierGameArrive) {
    for (int b = 1; b <= 3 && !HasFatalFailure(); ++b) {
        tally = Tally{};
        Play(b);
        Close();
    }
}

}  // namespace
}  // namespace scenario
