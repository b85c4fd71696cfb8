#pragma once

namespace Tavrin::rules {

/// How a mode pays for lines: the daily challenge 10 a line, every other mode 10 × (1 + 2 + … + n).
enum class ScoreRule { Triangular, Linear };

/// Every cell a drop fills is one point, added at once.
constexpr int PlacementPoints(int cells) {
    return cells;
}

/// Points for `lines` lines completed by one drop (a crossing counts in both its lines).
constexpr int LinePoints(int lines, ScoreRule rule) {
    if (lines <= 0) return 0;
    return rule == ScoreRule::Linear ? 10 * lines : 5 * lines * (lines + 1);
}

}  // namespace Tavrin::rules
