// Drawn pixel by pixel like the rest of the art; debug builds optimise it too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif
#include "platform/sdl/BlockMarks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace sdl::block_marks {

namespace {

using namespace art;
using Shape = std::function<float(P)>;

// The weights add up to 1, so channels between 0 and 1 give a value in the same range, which Paint
// compares with 0.42. Pure green gives about 0.72 and counts as light, pure blue about 0.07 and
// counts as dark.
float Luminance(Rgba c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

/// The glyph of each colour, on a 128-pixel block, centred on `c` with half-size `r`.
Shape Glyph(int id, P c, float r) {
    const float stroke = r * 0.32f;
    switch (id) {
        case 1:
            return [=](P p) { return SdCircle(p, c, r * 0.62f); };
        case 2:
            return [=](P p) { return SdRoundBox(p, c, {r, stroke}, stroke * 0.5f); };
        case 3: {
            const std::vector<P> tri{
                {c.x, c.y - r}, {c.x + r * 1.02f, c.y + r * 0.78f}, {c.x - r * 1.02f, c.y + r * 0.78f}};
            // The corners are copied into the returned function, which outlives this call. Taking
            // 2 from the distance grows the triangle by two pixels and rounds its corners.
            return [=](P p) { return SdPolygon(p, tri) - 2.0f; };
        }
        case 4:
            return [=](P p) {
                return Union(SdRoundBox(p, c, {r, stroke}, 2.0f), SdRoundBox(p, c, {stroke, r}, 2.0f));
            };
        case 5: {
            const float d = r * 0.78f;
            return [=](P p) {
                return Union(SdCapsule(p, {c.x - d, c.y - d}, {c.x + d, c.y + d}, stroke),
                             SdCapsule(p, {c.x - d, c.y + d}, {c.x + d, c.y - d}, stroke));
            };
        }
        case 6:
            return [=](P p) { return SdRing(p, c, r * 0.72f, stroke * 0.85f); };
        case 7: {
            const std::vector<P> kite{
                {c.x, c.y - r * 1.1f}, {c.x + r * 0.95f, c.y}, {c.x, c.y + r * 1.1f}, {c.x - r * 0.95f, c.y}};
            return [=](P p) { return SdPolygon(p, kite); };
        }
        case 8: {
            // From the centre to the middle of either bar. Their half-height is 0.256 r, so 2 ×
            // (0.50 − 0.256) r stays open between them, about 16 pixels at r = 33.
            const float gap = r * 0.50f;
            return [=](P p) {
                return Union(SdRoundBox(p, {c.x, c.y - gap}, {r, stroke * 0.8f}, 2.0f),
                             SdRoundBox(p, {c.x, c.y + gap}, {r, stroke * 0.8f}, 2.0f));
            };
        }
        case 9:
            return [=](P p) {
                const float outer = SdRoundBox(p, c, {r * 0.85f, r * 0.85f}, 4.0f);
                // Inside the outer square, but no deeper than 1.6 strokes: at r = 33 that leaves a
                // frame about 17 pixels wide.
                return Both(outer, -(outer + stroke * 1.6f));
            };
        default: {
            const float gap = r * 0.45f;
            return [=](P p) {
                return Union(SdRoundBox(p, {c.x - gap, c.y}, {stroke * 0.8f, r}, 2.0f),
                             SdRoundBox(p, {c.x + gap, c.y}, {stroke * 0.8f, r}, 2.0f));
            };
        }
    }
}

}  // namespace

void Paint(Canvas& k, int id, Rgba colour) {
    const float s = float(k.Width());
    const float scale = s / 128.0f;
    // Ids out of range take the nearest mark: 0 draws the dot, 12 the two upright bars. The centre
    // lies a little below the middle, at 66.6 of 128 pixels.
    const Shape glyph = Glyph(std::clamp(id, 1, kCount), {s * 0.5f, s * 0.52f}, 33.0f * scale);
    const bool light = Luminance(colour) > 0.42f;
    const Rgba ink = light ? WithAlpha(Darken(colour, 0.72f), 0.92f) : Rgba{1.0f, 1.0f, 1.0f, 0.95f};
    const Rgba halo = light ? Rgba{1.0f, 1.0f, 1.0f, 0.35f} : WithAlpha(Darken(colour, 0.7f), 0.45f);
    // A soft edge of the other tone keeps the mark readable where the gloss or the bevel lies under it.
    k.FillColor([&](P p) { return glyph(p) - 3.0f * scale; }, halo, 3.0f * scale);
    // Goes on after the halo, which is the same glyph grown by 3 scaled pixels and so shows mainly
    // as a rim round the ink.
    k.FillColor(glyph, ink, 1.2f * scale);
}

}  // namespace sdl::block_marks
