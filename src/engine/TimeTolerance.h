#pragma once

namespace engine {

/// Frame times are sums of doubles: a moment that was asked for exactly (a timer's, a tween's end) must
/// count as reached.
inline constexpr double kMomentTolerance = 1e-7;
/// Animation and effect lengths are floats summed in doubles: an end at 1.25 s reached in frames must not
/// slip a frame.
inline constexpr double kAnimationTolerance = 1e-5;

}  // namespace engine
