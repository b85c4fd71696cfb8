#pragma once
#include "platform/sdl/ProceduralArt.h"

namespace sdl {

/// The journey map's pictures. Theme 0 is the bare look of the coming-soon view; 1, 2 and 3 are
/// Seafaring (a rope-bound tree on a beach, wooden platforms, bunting), Jungle (a mossy tree, leaf
/// cushions, hanging vines, ferns) and Seaside (a palm-pale tree on golden sand, scallop pads, starfish).
namespace journey_art {

/// The sky behind the map (stretched over the screen).
SpriteImage Sky(int theme);
/// The foot of the tree (1080 × 1000 layout units, drawn at half size): the ground, the roots and the
/// branches to the first three level places. Its trunk meets the trunk piece's at the top edge.
SpriteImage TreeRoot(int theme);
/// A trunk piece (1080 × 1000 units) that tiles upwards: five branches to level places and five stubs
/// towards the picture slots on the other side.
SpriteImage TreeTrunk(int theme);
/// A level's water drop: frosted while still to play, bright once won.
SpriteImage Drop(bool won);
/// The soft ring of light behind the level to play (tinted by its Image).
SpriteImage NodeGlow();
/// An empty picture slot: a faint cloud.
SpriteImage PictureSlot();
/// The coming-soon picture: an hourglass on a little island.
SpriteImage ComingSoon();
/// Light rays behind a reward (white, tinted by its Image).
SpriteImage Rays();
/// The laurel over the last theme of the collection.
SpriteImage Laurel();

/// Picture `index` (0 … 6) along theme `theme`'s map; picture 0 is also the theme's own picture in its
/// dialogs. Seafaring: a sailing ship, a lighthouse, a mountain, a palm, a mushroom, a flag, a tower;
/// Jungle: a tree, a hut, a mountain, a flower, a mushroom, a flag, a temple tower; Seaside: a beach
/// umbrella, a beach hut, a mountain, a scallop shell, a mushroom, a flag, a sandcastle.
SpriteImage MapPicture(int theme, int index);

enum class BoxPose { Closed, Open, Shake, Down, IdleClose };
/// The treasure box in one of its poses.
SpriteImage TreasureBox(BoxPose pose);

}  // namespace journey_art

}  // namespace sdl
