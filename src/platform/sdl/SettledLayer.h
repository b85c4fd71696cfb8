#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace sdl {

/// Chooses which draw commands of a frame are drawn from a picture of them kept from earlier frames,
/// so that most of a busy frame (the backdrop, the board frame, the empty cells, the blocks and texts
/// that stand still) is one copy and only what moves is drawn anew.
///
/// A command is "settled" once it has been drawn exactly alike (same `key`) in `kSettleFrames` frames in
/// a row. The kept picture holds settled commands only, each drawn below every command that is not in
/// it: a command goes in only if no earlier command left out covers any of its pixels, so drawing the
/// kept ones first gives the very same pixels as drawing all of them in order. The picture is drawn
/// anew when one of its commands changes or goes (a new layout, theme, skin or window size changes
/// them all), or when more commands have settled.
class SettledLayer {
  public:
    static constexpr int kSettleFrames = 8;

    /// A command's pixels: x0, y0 inclusive, x1, y1 exclusive.
    struct Bounds {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    /// One draw command, bottom first: `key` tells apart everything it draws.
    struct Piece {
        uint64_t key = 0;
        Bounds bounds;
    };

    /// Looks at this frame's commands; afterwards Kept(i) says whether command i comes from the kept
    /// picture, and Redraw() whether that picture must be drawn (from the kept commands) first.
    void Plan(std::span<const Piece> pieces);
    bool Kept(size_t i) const { return i < kept_.size() && kept_[i]; }
    bool Redraw() const { return redraw_; }
    size_t KeptCount() const { return layer_.size(); }
    /// The kept picture will be drawn anew on the next frame (its pixels were lost).
    void Forget();

  private:
    /// The command keys of this frame, made unique by how often the same key came before.
    std::vector<uint64_t> UniqueKeys(std::span<const Piece> pieces) const;

    std::unordered_map<uint64_t, int> age_;
    std::vector<uint64_t> layer_;
    std::vector<bool> kept_;
    bool redraw_ = false;
};

}  // namespace sdl
