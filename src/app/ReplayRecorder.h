#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/ReplayFormat.h"
#include "game/board/PlayRecorder.h"

namespace engine {
class World;
}

namespace Tavrin {

namespace replay {
struct ModeEntry;
}

/// Records every classic game, daily game and journey level into its own file of the replays folder as
/// the game goes: the header at the start, a line per player action, flushed at once (a crash leaves a
/// file that plays back to its last action), and the final score at the end. The lengths of the frames
/// go along with the actions, so that a playback ticks exactly as the game did. The folder keeps the
/// last kKeepLast games and the kKeepBest best ones.
class ReplayRecorder : public IPlayRecorder {
  public:
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kExtension = ".tvr";
    static constexpr int kKeepLast = 50;
    static constexpr int kKeepBest = 10;

    ReplayRecorder(std::string folder, const engine::World& world);

    /// Before every frame the app steps, with its length.
    void FrameStarting(double seconds);

    void GameStarting(bool restart) override;
    void ShapePicked(int slot) override;
    void PreviewMoved(int row, int column) override;
    void ShapeDropped(int slot, int row, int column) override;
    void ShapeReturned(int slot) override;
    void ShapeTurned(int slot) override;
    void PropSwitched(Prop prop, bool on) override;
    void PropGranted(Prop prop) override;
    void PauseSwitched(bool paused) override;
    void ReviveAnswered(bool revived) override;
    void GameEnded(int score) override;

    /// The file being written (empty between games).
    const std::string& CurrentFile() const { return path_; }
    /// The file of the last game that ended (empty when none has ended yet).
    const std::string& LastEndedFile() const { return lastEnded_; }
    /// Deletes the recordings that are neither among the last `keepLast` nor the `keepBest` best.
    static void Prune(const std::string& folder, int keepLast, int keepBest);

  private:
    void Open(const replay::ModeEntry& mode, bool resumed);
    void Write(replay::Action action);
    /// The frame lengths not written yet go out first, so that every line stands on its frames.
    void WriteLine(const std::string& line);
    uint64_t Frame() const;

    std::string folder_;
    const engine::World& world_;
    std::ofstream out_;
    std::string path_;
    std::string lastEnded_;
    uint64_t startFrame_ = 0;
    std::vector<replay::FrameRun> unwritten_;
    /// The player as the run began (the recorder is made when the app starts).
    std::string runStart_;
};

}  // namespace Tavrin
