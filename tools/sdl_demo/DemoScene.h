#pragma once
#include "engine/Math.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace sdl::demo {

/// A small playable board that exercises everything the window draws (blocks, obstacles, texts,
/// buttons, bars, a radial clock, particles, the light sweep) without the game: the window's demo, its
/// end-to-end test and its benchmark use it. Drag a shape from a slot onto the board; full rows and
/// columns clear with a burst and score 80 points each, plus one point per placed block.
struct DemoOptions {
    /// A light sweep over the blocks every few seconds.
    bool scanLight = true;
    /// Every cell starts filled (the benchmark's busy screen) instead of the playable layout.
    bool fullBoard = false;
};

inline constexpr float kCell = 116.0f;
inline constexpr int kBoardSize = 8;
/// Where the board's centre is on the canvas.
inline constexpr engine::Vec2 kBoardCentre{0.0f, 110.0f};
inline constexpr float kSlotY = -620.0f;
inline constexpr float kSlotSpacing = 330.0f;
/// How big shapes are in their slots, against their size on the board.
inline constexpr float kSlotScale = 0.6f;
inline constexpr engine::Vec2 kScoreCentre{0.0f, 800.0f};
/// Points for one full line.
inline constexpr int kLinePoints = 80;

/// Canvas position of a cell's centre (row 0 at the top).
engine::Vec2 CellCentre(int row, int col);
/// Canvas position of a slot's centre (0 … 2, left to right).
engine::Vec2 SlotCentre(int slot);
/// The colour block (1 … 10) a cell of the playable layout starts with; 0 for empty.
int StartingCell(int row, int col);
/// Whether the playable layout puts an obstacle on that cell.
bool StartingObstacle(int row, int col);
/// The first shape of each slot: its cells as (row, col) offsets and its colour block. Slot 0 holds three
/// blocks in a row that complete the bottom row when dropped on its first cell.
int StartingShapeColor(int slot);
/// Canvas position of the first cell of the shape in `slot`.
engine::Vec2 ShapeAnchor(int slot);
/// Where a pointer must let go of the starting shape of `slot` for its first cell to land on (row, col):
/// a held shape rides above the pointer.
engine::Vec2 PointerForDrop(int slot, int row, int col);
/// How far above the pointer a held shape rides.
inline constexpr engine::Vec2 kLift{0.0f, 240.0f};
engine::Color BlockColor(int id);

/// Builds the demo under `parent` (normally the world's scene root).
void Build(engine::Node& parent, const DemoOptions& options = {});
/// The score the demo shows once its count-up is over; -1 when there is no demo in the world.
int Score(engine::World& world);
/// Starts a line clear on the bottom row now (the benchmark's "line clear in progress").
void ClearBottomRow(engine::World& world);

}  // namespace sdl::demo
