#pragma once
#include <optional>

#include "engine/FrameRequest.h"
#include "engine/InputAction.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace Tavrin {

class App;
class ReplayPlayback;

/// Watching a recording in the window: the playback's frames paced by real time at 1×, 2× or 4×, paused
/// and stepped by keys (Space or Enter: pause and go on; Right: to the next action; 1, 2, 3: 1×, 2×,
/// 4×), the player's touches kept off the game, and a caption over the game saying what plays.
class ReplayViewer : public engine::IInputActionHandler {
  public:
    /// A window frame that came late plays at most this many recorded frames (the rest is dropped).
    static constexpr int kMostFramesAtOnce = 16;

    ReplayViewer(App& app, ReplayPlayback& playback);

    /// After the playback began: takes the keys and lays the caption and the touch guard over the game.
    void Attach();
    /// One window frame of `seconds` of real time.
    void Advance(double seconds);
    void OnInputAction(engine::InputAction action) override;

    void TogglePause();
    /// While paused: plays up to the next action.
    void Step();
    /// 1, 2 or 4 times the game's own speed.
    void SetSpeed(int speed);
    bool Paused() const { return paused_; }
    int Speed() const { return speed_; }
    bool Finished() const { return finished_; }
    /// Seconds of the recorded game played so far.
    double Played() const { return played_; }

    /// Pauses once this much of the recorded game has played (automation: a screenshot there).
    std::optional<double> pauseAt;

  private:
    bool PlayOneFrame();
    void ShowCaption();

    App& app_;
    ReplayPlayback& playback_;
    engine::NodeRef overlay_;
    engine::Ref<engine::Text> caption_;
    double budget_ = 0.0;
    double played_ = 0.0;
    int speed_ = 1;
    bool paused_ = false;
    bool finished_ = false;
    /// The recording's frames come from real time, not from anything due in the world.
    engine::FrameRequest playing_;
};

}  // namespace Tavrin
