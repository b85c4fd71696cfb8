#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Tavrin {

/// Obstacle kinds. All follow the same rules; they differ only in pictures and effects, and Bubble in
/// being drawn on the separate bubble layer.
enum class ThemeType : int32_t {
    Ice = 0,
    Timbo = 1,
    Chain = 2,
    Bubble = 3,
    Net = 4,
    Leaf = 5,
    /// Number of kinds.
    Count = 6,
};

/// The names the theme configuration shows for the kinds, in kind order.
inline constexpr std::array<std::string_view, 6> kThemeDisplayNames{"冰冻", "树藤", "锁链",
                                                                    "气泡", "网子", "叶子"};

/// The target item under which removing the last layer of an obstacle of this kind is counted.
constexpr int ThemeTargetItemId(int iceTheme) {
    return iceTheme + 1;
}

/// An obstacle code is kind × 10 + layers (1 … 9); a ones digit of 0 or a value ≤ 0 is no obstacle.
constexpr int IceCodeLayers(int iceData) {
    return iceData <= 0 ? 0 : iceData % 10;
}
constexpr int IceCodeTheme(int iceData) {
    return iceData <= 0 ? 0 : iceData / 10;
}
constexpr int MakeIceCode(int iceTheme, int iceLevel) {
    return iceLevel <= 0 ? 0 : iceTheme * 10 + iceLevel;
}

}  // namespace Tavrin
