#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "game/board/PlayRecorder.h"

namespace Tavrin {

/// Records every classic game into its own file of the replays folder as the game goes: the header at
/// the start, a line per player action, flushed at once (a crash leaves a file that plays back to its
/// last action), and the final score at the end. The folder keeps the last kKeepLast games and the
/// kKeepBest best ones.
class ReplayRecorder : public IPlayRecorder {
  public:
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kExtension = ".tvr";
    static constexpr int kKeepLast = 50;
    static constexpr int kKeepBest = 10;

    /// `frame` answers the app's frame count.
    ReplayRecorder(std::string folder, std::function<uint64_t()> frame);

    void GameStarting(bool restart, bool resumed) override;
    void ShapePicked(int slot) override;
    void ShapeDropped(int slot, int row, int column) override;
    void ShapeReturned(int slot) override;
    void ReviveAnswered(bool revived) override;
    void GameEnded(int score) override;

    /// The file being written (empty between games).
    const std::string& CurrentFile() const { return path_; }
    /// Deletes the recordings that are neither among the last `keepLast` nor the `keepBest` best.
    static void Prune(const std::string& folder, int keepLast, int keepBest);

  private:
    void Write(const std::string& line);
    /// A pick, drop or back line (the kind as replay::Action::Kind).
    void WriteSlotAction(int kind, int slot, int row, int column);
    uint64_t Frame() const { return frame_() - startFrame_; }

    std::string folder_;
    std::function<uint64_t()> frame_;
    std::ofstream out_;
    std::string path_;
    uint64_t startFrame_ = 0;
};

}  // namespace Tavrin
