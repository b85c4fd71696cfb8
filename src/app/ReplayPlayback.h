#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayFormat.h"
#include "game/board/PlayRecorder.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class App;
class BlockGameManager;

/// Plays a recorded game back on an app that has not started yet and goes from its loading screen
/// straight into classic play (AppOptions::skipHome): the game starts from the random state
/// and the player's counters it began with (and the saved game it went on from), every frame lasts as
/// long as it did, and every player action happens again in its frame and phase through the play
/// screen's own calls.
class ReplayPlayback : public IPlayRecorder {
  public:
    /// Frames played after the game's end (or its last action), so that everything of it has settled.
    static constexpr int kSettleFrames = 120;

    ReplayPlayback(App& app, replay::Recording recording);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    struct Outcome {
        /// 0: played back to the score of its end; 1: it ended on another score, or never started;
        /// 3: the recording is damaged, cut, or cannot be played back here.
        int exitCode = 0;
        /// What a watcher must know (version, damage, score), one line each.
        std::vector<std::string> notes;
        /// The app started and the recording was played (as far as it went).
        bool played = false;
    };

    /// Starts the app and plays the recording through; the app is left where playback ended.
    Outcome Run();

    // --- frame by frame (the window) ---
    /// Starts the app and plays up to the recorded game's start. False when it cannot be played back
    /// here; Result() says why.
    bool Begin();
    /// Plays one frame; false once the recording has played out and settled.
    bool PlayFrame();
    /// How long the next frame lasts, as recorded.
    double NextFrameLength() const;
    /// How many of the recording's actions have happened.
    size_t ActionsPlayed() const { return nextAction_; }
    /// Frames played since the recorded game's start, and how many it has until its end settles.
    uint64_t FramesPlayed() const;
    uint64_t FramesInAll() const;
    /// The outcome so far (whole once PlayFrame answered false).
    Outcome Result() const;

    void GameStarting(bool restart) override;
    void GameEnded(int score) override;

  private:
    /// The app's in-game screens with the revive answer taken from the recording, not from a dialog.
    class RecordedRevives final : public IInGameScreens {
      public:
        RecordedRevives(IInGameScreens& screens, std::function<void(bool)>& pending)
            : screens_(screens), pending_(pending) {}
        void OfferRevive(std::function<void(bool revived)> onClose) override {
            pending_ = std::move(onClose);
        }
        void ShowGameOverPanel(double delay) override { screens_.ShowGameOverPanel(delay); }
        bool IsFullPanelOpen() const override { return screens_.IsFullPanelOpen(); }

      private:
        IInGameScreens& screens_;
        std::function<void(bool)>& pending_;
    };

    /// The app's first classic game is on screen: the recorded mode's game starts from there.
    void StartRecordedMode();
    void StepFrame();
    void Apply(const replay::Action& action);
    /// The frame (counted from the recorded game's start) the world is in now.
    uint64_t Frame() const;
    uint64_t LastFrame() const;

    App& app_;
    replay::Recording recording_;
    Outcome begun_;
    bool started_ = false;
    bool bootGameSeen_ = false;
    bool modeStartAsked_ = false;
    uint64_t startFrame_ = 0;
    size_t nextAction_ = 0;
    size_t run_ = 0;
    engine::Random::Snapshot nextRestart_;
    std::function<void(bool)> pendingRevive_;
    std::unique_ptr<RecordedRevives> revives_;
    std::optional<int> endScore_;
    std::string stateProblem_;
    /// What was wrong with the mode's records as its start was asked for.
    std::string modeProblem_;
};

}  // namespace Tavrin
