#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayFormat.h"
#include "game/board/PlayRecorder.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class App;
class BlockGameManager;

/// Plays a recorded classic game back on an app that has not started yet: every start of a game takes
/// the random state the recording began from, and every player action happens again at its frame
/// through the play controller's own calls.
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
    /// Between frames of the playback (the window shows them, the headless driver leaves it unset).
    std::function<void()> afterFrame;

    void GameStarting(bool restart, bool resumed) override;
    void ShapePicked(int) override {}
    void ShapeDropped(int, int, int) override {}
    void ShapeReturned(int) override {}
    void ReviveAnswered(bool) override {}
    void GameEnded(int) override {}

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

    void StepFrame();
    /// Steps until the frame before `frame` (counted from the game's start) has run.
    void StepUntil(uint64_t frame);
    void Apply(size_t index, BlockGameManager& game);

    App& app_;
    replay::Recording recording_;
    bool started_ = false;
    uint64_t startFrame_ = 0;
    engine::Random::Snapshot nextRestart_;
    std::function<void(bool)> pendingRevive_;
    std::unique_ptr<RecordedRevives> revives_;
};

}  // namespace Tavrin
