/*
 * Compares the engine's easing curves with reference formulas worked out in double precision. The
 * kCurves table ties each name and Ease value to its formula, and the three tests walk it for
 * values along the curve, for exact ends and clamping, and for turning names into values and back.
 * A new curve needs a row in the table, or the count check stops the build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Ease.h"

using engine::Ease;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double c1 = 1.70158;
constexpr double c2 = c1 * 1.525;
// One more than c1, so that InBack ends at c3 - c1 = 1.
constexpr double c3 = c1 + 1;
// One full turn of the sine per 3 units of its argument: with 10 * x inside, the wave repeats
// every 0.3 of progress.
constexpr double c4 = 2 * kPi / 3;
// With 20 * x inside, the wave repeats every 4.5 / 20 = 0.225 of progress.
constexpr double c5 = 2 * kPi / 4.5;

// Four parabolas that meet at height 1. As n1 is d1 squared, the first reaches 1 at x = 1 / d1,
// where the second gives 0.25 + 0.75 = 1 too. At x = 0.5 the second piece applies and gives
// 0.015625 + 0.75 = 0.765625.
double BounceOut(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
    if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
    return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

// The formula is a plain function pointer, so lambdas in the table must not capture.
struct Curve {
    const char* name;
    Ease ease;
    double (*f)(double);
};

// The closed forms as they are usually published, one per curve and direction.
const Curve kCurves[] = {
    {"Linear", Ease::Linear, [](double x) { return x; }},
    {"InSine", Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {"OutSine", Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
    {"InOutSine", Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {"InQuad", Ease::InQuad, [](double x) { return x * x; }},
    {"OutQuad", Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {"InOutQuad", Ease::InOutQuad,
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {"InCubic", Ease::InCubic, [](double x) { return x * x * x; }},
    {"OutCubic", Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {"InOutCubic", Ease::InOutCubic,
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {"InQuart", Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {"OutQuart", Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {"InOutQuart", Ease::InOutQuart,
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {"InQuint", Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {"OutQuint", Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {"InOutQuint", Ease::InOutQuint,
     [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {"InExpo", Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {"OutExpo", Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {"InOutExpo", Ease::InOutExpo,
     [](double x) {
         // Without this the ends would miss slightly: at 0 the formula gives 2^-10 / 2, about
         // 0.0005.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {"InCirc", Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {"OutCirc", Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
    {"InOutCirc", Ease::InOutCirc,
     [](double x) {
         // Splitting at 0.5 keeps the values under both roots from going negative, and both halves
         // give 0.5 at the join.
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {"InBack", Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {"OutBack", Ease::OutBack,
     [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {"InOutBack", Ease::InOutBack,
     [](double x) {
         // The result leaves the range 0 to 1: at x = 0.25 it is about -0.0997.
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {"InElastic", Ease::InElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {"OutElastic", Ease::OutElastic,
     [](double x) {
         // The formula alone would end at about 1.0005 rather than 1.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {"InOutElastic", Ease::InOutElastic,
     [](double x) {
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {"InBounce", Ease::InBounce, [](double x) { return 1 - BounceOut(1 - x); }},
    {"OutBounce", Ease::OutBounce, BounceOut},
    {"InOutBounce", Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - BounceOut(1 - 2 * x)) / 2 : (1 + BounceOut(2 * x - 1)) / 2; }},
};

}  // namespace

TEST(EaseTest, EveryCurveFollowsItsClosedForm) {
    static_assert(std::size(kCurves) == engine::kEaseCount);
    for (const Curve& c : kCurves) {
        // The quarter points plus a few off-grid ones that fall inside every piece of the bounce.
        for (double t : {0.0, 0.1, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 0.97, 1.0}) {
            // The engine receives t rounded to float while the reference keeps the double, so the
            // tolerance has to absorb that rounding as well as the engine's own.
            EXPECT_NEAR(engine::Evaluate(c.ease, static_cast<float>(t)), c.f(t), 2e-6)
                << c.name << " at " << t;
        }
    }
}

TEST(EaseTest, EndsAreExactAndProgressOutsideTheRangeIsClamped) {
    for (const Curve& c : kCurves) {
        EXPECT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f) << c.name;
        EXPECT_EQ(engine::Evaluate(c.ease, -0.5f), 0.0f) << c.name;
        EXPECT_EQ(engine::Evaluate(c.ease, 1.5f), 1.0f) << c.name;
        // NaN compares false with both bounds, so an ordinary range test would not catch it; the
        // curves must still give 0.
        EXPECT_EQ(engine::Evaluate(c.ease, std::nanf("")), 0.0f) << c.name;
    }
}

TEST(EaseTest, NamesRoundTripAndAreReadWithoutRegardToCase) {
    for (const Curve& c : kCurves) {
        EXPECT_STREQ(engine::EaseName(c.ease), c.name);
        EXPECT_EQ(engine::EaseFromName(c.name), c.ease) << c.name;
        std::string lower = c.name, upper = c.name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(engine::EaseFromName(lower), c.ease) << lower;
        EXPECT_EQ(engine::EaseFromName(upper), c.ease) << upper;
    }
    // Only whole names count: a prefix, a doubled letter, a qualifier or a leading space is
    // refused.
    for (const char* bad : {"", "Out", "OutQuadd", "Quad", "Ease.OutQuad", " OutQuad", "InOutFlash"}) {
        EXPECT_FALSE(engine::EaseFromName(bad).has_value()) << '"' << bad << '"';
    }
}
