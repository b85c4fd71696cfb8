#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// The standard ease curves. Apart from Linear, each curve comes in the three directions In, Out and
/// InOut, in that order, so that a value's curve and direction can be read off its position.
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// What a tween uses when it is given no ease: the game's tweens were tuned against this default.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased progress for linear progress `t`. `t` is clamped to 0 … 1 and the ends are exact (every curve
/// answers 0 at 0 and 1 at 1); in between Back and Elastic overshoot, as they should.
float Evaluate(Ease ease, float t);

/// "Linear", "OutQuad", "InOutBack", … compared without regard to case; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
/// The curve's name as EaseFromName reads it ("OutQuad").
const char* EaseName(Ease ease);

}  // namespace engine
