/*
 * Turns linear progress into eased progress through a table of function pointers, picked by curve
 * and direction. Evaluate settles the ends itself and hands the table only values strictly between
 * 0 and 1. The enum's order ties everything together: the rows of kCurves and the entries of
 * kNames must follow it, with Linear, at 0, left out of kCurves.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using EaseFn = float (*)(float);
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Curves whose Out and InOut are mirror images of In get them from these two; the rest (Back and Elastic,
// whose InOut overshoot and period differ, and Bounce, which is defined from its Out) are written out.
template <EaseFn In>
float MirrorOut(float t) {
    // Runs In backwards and upside down: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    return 1.0f - In(1.0f - t);
}
template <EaseFn In>
float MirrorInOut(float t) {
    // Squeezes In into the first half and its mirror image into the second: InOutQuad at 0.75 is 1
    // - 0.25 * 0.5 = 0.875.
    return t < 0.5f ? In(2.0f * t) * 0.5f : 1.0f - In(2.0f - 2.0f * t) * 0.5f;
}

float SineIn(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float SineOut(float t) {
    return std::sin(t * kPi * 0.5f);
}

template <int N>
float PowerIn(float t) {
    float r = t;
    for (int i = 1; i < N; ++i) r *= t;
    return r;
}

float ExpoIn(float t) {
    // The formula alone would start at 2^-10, about 0.001, instead of 0.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}

float CircIn(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}

float BackIn(float t) {
    // Negative while t is below 1.70158 / 2.70158, about 0.63: the curve pulls back before it
    // moves forward.
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}
float BackInOut(float t) {
    constexpr float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((s + 1.0f) * u - s);
    }
    // u runs from -1 to 0 here. At -1 the result is 0.5 * (-1 + 2) = 0.5, just where the first
    // half ends.
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

// Period 0.3 (0.45 for InOut), amplitude 1.
float ElasticIn(float t) {
    // The ends are pinned because the decaying wave is still slightly off 0 at the start.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float ElasticInOut(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
    return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave
                    : 0.5f * std::exp2(-20.0f * t + 10.0f) * wave + 1.0f;
}

float BounceOut(float t) {
    // n is d squared, so the first arc reaches 1 at t = 1/d. Each later arc is the same parabola
    // moved to its own low point: 0.75, then 0.9375, then 0.984375.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float BounceIn(float t) {
    return 1.0f - BounceOut(1.0f - t);
}
float BounceInOut(float t) {
    return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t)) : 0.5f * (1.0f + BounceOut(2.0f * t - 1.0f));
}

// One row per curve, in the order of the enum; columns In, Out, InOut.
constexpr std::array<std::array<EaseFn, 3>, 10> kCurves{{
    {SineIn, SineOut, MirrorInOut<SineIn>},
    {PowerIn<2>, MirrorOut<PowerIn<2>>, MirrorInOut<PowerIn<2>>},
    {PowerIn<3>, MirrorOut<PowerIn<3>>, MirrorInOut<PowerIn<3>>},
    {PowerIn<4>, MirrorOut<PowerIn<4>>, MirrorInOut<PowerIn<4>>},
    {PowerIn<5>, MirrorOut<PowerIn<5>>, MirrorInOut<PowerIn<5>>},
    {ExpoIn, MirrorOut<ExpoIn>, MirrorInOut<ExpoIn>},
    {CircIn, MirrorOut<CircIn>, MirrorInOut<CircIn>},
    {BackIn, MirrorOut<BackIn>, BackInOut},
    {ElasticIn, MirrorOut<ElasticIn>, ElasticInOut},
    {BounceIn, BounceOut, BounceInOut},
}};
// Three directions per row plus Linear. This catches a missing row, but not rows in the wrong
// order.
static_assert(kCurves.size() * 3 + 1 == kEaseCount);

// Indexed by the enum value itself, Linear included. A name left out still compiles: it shifts the
// later names and leaves a null at the end.
constexpr std::array<const char*, kEaseCount> kNames{
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    const int index = static_cast<int>(ease);
    if (index <= 0 || index >= kEaseCount) return t;
    // OutCubic is 8, so row 7 / 3 = 2 (cubic) and column 7 % 3 = 1 (Out).
    return kCurves[(index - 1) / 3][(index - 1) % 3](t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

const char* EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    // A value outside the enum is named "Linear", in step with Evaluate, which returns t for it.
    return index >= 0 && index < kEaseCount ? kNames[index] : "Linear";
}

}  // namespace engine
