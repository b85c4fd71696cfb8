#pragma once

namespace Tavrin {

/// Makes the board's component types known to templates ("Block", "ShapeInfo", "BubbleManager",
/// "BlockBoardManager", "BlockGameManager", "BlockScoreManager", "BlockEffectManager", "FlyItems").
/// Safe to call any number of times; the board calls it itself before it builds cells or shapes.
void RegisterBoardComponents();

}  // namespace Tavrin
