// Drawn pixel by pixel at start-up: debug builds optimise this file too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif
#include "platform/sdl/JourneyArt.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/Palette.h"

namespace sdl::journey_art {

namespace {

using namespace art;
using Shape = std::function<float(P)>;

constexpr Rgba kWhite{1, 1, 1, 1};
// A tree piece is 1080 × 1000 layout units, drawn at half size.
constexpr int kPieceWidth = 540;
constexpr int kPieceHeight = 500;
// A tree piece's width against the 128-pixel pictures below, about 4.2. The large shapes of the
// pieces pass half of it, about 2.1, to Shadow, while small ones such as leaves pass 0.5.
constexpr float kPieceScale = kPieceWidth / 128.0f;

SpriteImage Finish(const Canvas& k) {
    SpriteImage s;
    s.width = k.Width();
    s.height = k.Height();
    s.rgba = k.Bytes();
    return s;
}

/// A place of a piece in its layout units (x from the middle, y up from the bottom) as a pixel.
P Px(float x, float y) {
    // Halves the units and turns y over, since pixel rows count downwards. The place (170, 160)
    // becomes 270 + 85 = 355 across and 500 − 80 = 420 down.
    return {kPieceWidth / 2.0f + x * 0.5f, kPieceHeight - y * 0.5f};
}

// The colours the sky and the tree pieces of one theme have in common. TreeTrunk and TreeRoot both
// take their bark and leaves from here, so that the pieces match where they meet.
struct Look {
    Rgba skyTop, skyBottom;
    Rgba bark;
    Rgba leaf;
    Rgba ground;
    Rgba groundTop;
};

// A number without a case gets the look of theme 0. The drawing functions also test the theme
// themselves, some for 0 and some for 1 to 3, so a new theme needs a case here and a look at each
// of those tests.
Look LookOf(int theme) {
    switch (theme) {
        case 1:  // Seafaring: driftwood, sea greens, a sandy island in the sea
            return {Hex(0x7FD3F7), Hex(0x2C8FC9), Hex(0x8B5E3C), Hex(0x4DBF7A), Hex(0xE8C98A), Hex(0xF6E2AE)};
        case 2:  // Jungle: dark bark, lush greens, mossy ground
            return {Hex(0xA8E6A1), Hex(0x2E8B57), Hex(0x6B4A2E), Hex(0x3FAF3F), Hex(0x5C4030), Hex(0x58B948)};
        case 3:  // Seaside: pale wood, sunset sky, golden sand
            return {Hex(0xFFD9A8), Hex(0xF08A6C), Hex(0xB88A5A), Hex(0x7FCB5C), Hex(0xF2C46B), Hex(0xFFE3A0)};
        default:  // no theme: the game's dusk, a bare grey-green tree
            return {palette::kBackgroundTop, palette::kBackgroundBottom,
                    Hex(0x6E5A66),           Hex(0x6F9A82),
                    Hex(0x4A4272),           Hex(0x6E8F86)};
    }
}

/// The trunk's middle at pixel row y: a gentle sway that starts and ends in the middle, so pieces tile.
float TrunkX(float y) {
    // One full sine wave a piece: the middle is at 270 in rows 0 and 500, at 284 in row 125 and at
    // 256 in row 375. The slope is the same at both ends as well, so stacked pieces join without a
    // kink.
    return kPieceWidth / 2.0f + 14.0f * std::sin(2.0f * kPi * y / kPieceHeight);
}

/// Paints bark over `trunk` (half-width `half(y)` round TrunkX): rounded shading and grooves.
void PaintBark(Canvas& k, const Shape& trunk, const std::function<float(float)>& half, Rgba bark) {
    k.Shadow(trunk, kPieceScale * 0.5f, 0.7f);
    k.Fill(trunk, [&](P p, float d) {
        // Runs from −1 at the left edge of the trunk over 0 in its middle to 1 at the right edge.
        // The lower bound of 1 keeps a half-width of zero from dividing. The light comes from the
        // left: that edge is lightened by 0.18, the right one darkened by 0.32, and both fade to
        // the plain bark in the middle.
        const float across = (p.x - TrunkX(p.y)) / std::max(1.0f, half(p.y));
        const Rgba base = across < 0 ? Lighten(bark, 0.18f * -across) : Darken(bark, 0.32f * across);
        return Bevel(trunk, p, d, base, 5.0f, 0.6f);
    });
    for (int g = 0; g < 4; ++g) {
        // The grooves stand at −0.6, −0.2, 0.2 and 0.6 of the half-width, so they spread apart
        // where the trunk widens. At a half-width of 30 that is 18 and 6 pixels from the middle.
        const float at = -0.6f + 0.4f * float(g);
        k.FillColor(
            [&, at, g](P p) {
                // Seven waves a piece, so that the grooves run on across the pieces' seams.
                const float x = TrunkX(p.y) + at * half(p.y) +
                                3.0f * std::sin(2.0f * kPi * 7.0f * p.y / kPieceHeight + float(g) * 2.1f);
                return Both(std::abs(p.x - x) - 1.1f, trunk(p) + 4.0f);
            },
            WithAlpha(Darken(bark, 0.45f), 0.55f));
    }
}

/// A branch from the trunk out to `to`, thinning as it goes, sagging a little.
Shape Branch(P to) {
    // Rows count downwards, so a branch leaves the trunk 26 pixels below its end and rises to it.
    // The joint in the middle is pushed 8 pixels down for the sag, and the radius drops there from
    // 12 to 8. For an end at (355, 454) the branch starts at about (266, 480) and bends at about
    // (311, 475).
    const P from{TrunkX(to.y + 26.0f), to.y + 26.0f};
    const P mid{(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f + 8.0f};
    return [=](P p) { return Union(SdCapsule(p, from, mid, 12.0f), SdCapsule(p, mid, to, 8.0f)); };
}

// A leaf from its base a to its tip b: shadow, bevelled blade, then a darker vein. The vein runs
// the whole way from a to b but is clipped 2 pixels inside the outline, so it ends before the
// edge.
void PaintLeaf(Canvas& k, P a, P b, float width, Rgba c) {
    const Shape leaf = [=](P p) { return SdLeaf(p, a, b, width); };
    k.Shadow(leaf, 0.5f, 0.6f);
    k.Fill(leaf, [&](P p, float d) { return Bevel(leaf, p, d, c, 4.0f, 0.7f); });
    k.FillColor([=](P p) { return Both(SdCapsule(p, a, b, 0.8f), leaf(p) + 2.0f); },
                WithAlpha(Darken(c, 0.35f), 0.7f));
}

/// The cushion a level node sits on, centred under it.
void PaintPad(Canvas& k, int theme, P c, const Look& look) {
    switch (theme) {
        case 1: {  // a round plank platform bound with rope
            const Shape deck = [=](P p) { return SdEllipse(p, c, {58, 20}); };
            k.Shadow(deck, kPieceScale * 0.5f, 0.8f);
            k.Fill(deck, [&](P p, float d) { return Bevel(deck, p, d, Hex(0xC08A55), 4.0f); });
            // Five seams 20 pixels apart, from 40 left of the centre to 40 right of it, on a deck
            // that reaches 58 to either side. They stop 2 pixels inside its edge, and the rope
            // drawn next covers their ends.
            for (int i = -2; i <= 2; ++i)
                k.FillColor(
                    [=](P p) {
                        return Both(std::abs(p.x - (c.x + 20.0f * float(i))) - 0.9f, deck(p) + 2.0f);
                    },
                    WithAlpha(Hex(0x6E4424), 0.7f));
            // The absolute value turns the deck's outline into a band: about 3 pixels inside the
            // edge and 1.6 to either side of that line.
            k.FillColor([=](P p) { return std::abs(deck(p) + 3.0f) - 1.6f; }, palette::kRope);
            break;
        }
        case 3: {  // a scallop shell, ridges fanning out
            const Shape shell = [=](P p) { return SdEllipse(p, c, {56, 21}); };
            k.Shadow(shell, kPieceScale * 0.5f, 0.8f);
            k.Fill(shell, [&](P p, float d) {
                // The ridges fan out from a point 30 pixels below the pad's centre. The shell
                // reaches down only 21, so that point lies outside it and the ridges do not run
                // together in view. Angles there stay between −π and 0, clear of the jump in
                // atan2. Neighbouring ridges are 2π / 22 apart, about 16 degrees.
                const float a = std::atan2(p.y - (c.y + 30.0f), p.x - c.x);
                const float ridge = 0.5f + 0.5f * std::cos(a * 22.0f);
                return Bevel(shell, p, d, Mix(Hex(0xFFD2C2), Hex(0xF29E8E), ridge * 0.6f), 4.0f);
            });
            break;
        }
        default: {  // a cushion of leaves
            const Rgba leaf = theme == 0 ? look.leaf : Darken(look.leaf, 0.05f);
            for (int i = 0; i < 5; ++i) {
                // Five leaves share a base 6 pixels below the centre. Their tips go from about
                // (−60, 0) on the left through (0, 12) in the middle to (60, 0) on the right, and
                // later leaves lie over earlier ones.
                const float a = kPi * (0.08f + 0.21f * float(i));
                const P tip = c + P{std::cos(a) * -62.0f, std::sin(a) * 16.0f - 4.0f};
                PaintLeaf(k, c + P{0, 6}, tip, 26.0f, i % 2 ? leaf : Lighten(leaf, 0.12f));
            }
            break;
        }
    }
}

/// What hangs from a branch: bunting, a vine, a starfish.
void PaintHanging(Canvas& k, int theme, P from, P to, int index) {
    // Ten pixels below the middle of the line between the ends, where the vine and the starfish
    // hang; the sagging branch runs close by. The bunting works out its own points instead.
    const P mid{(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f + 10.0f};
    switch (theme) {
        case 1: {  // bunting on a rope sagging below the branch
            const P a = from + P{0, 14}, b = to + P{0, 18};
            // Kept inside the piece: what crossed its edge would be cut off there.
            const P low{(a.x + b.x) / 2.0f, std::min(std::max(a.y, b.y) + 22.0f, kPieceHeight - 24.0f)};
            // The lowest point of the rope is 22 pixels under its lower end, but not below row
            // 476, which leaves room for the 16-pixel flag hanging there. On the lowest place of
            // TreeTrunk the trunk end is at row 494, so the sum of 516 is cut to 476.
            k.FillColor([=](P p) { return Union(SdCapsule(p, a, low, 1.3f), SdCapsule(p, low, b, 1.3f)); },
                        palette::kRope);
            const Rgba flags[3] = {palette::kRed, kWhite, palette::kBlue};
            for (int f = 0; f < 3; ++f) {
                const float t = 0.25f + 0.25f * float(f);
                // The three flags hang halfway down the first stretch of rope, at its lowest point
                // and halfway up the second. At t = 0.5 the second formula applies with a factor
                // of 0 and gives exactly the lowest point.
                const P top = t < 0.5f ? a + (low - a) * (t * 2.0f) : low + (b - low) * ((t - 0.5f) * 2.0f);
                const std::vector<P> tri{top + P{-8, 0}, top + P{8, 0}, top + P{0, 16}};
                const Shape flag = [tri](P p) { return SdPolygon(p, tri); };
                // Adding the branch's index shifts the order of the colours, so neighbouring
                // branches start with different ones.
                k.Fill(flag, [&](P p, float d) { return Bevel(flag, p, d, flags[(f + index) % 3], 2.0f); });
            }
            break;
        }
        case 2: {  // a vine with a few leaves
            // Lengths of 44, 54 and 64 pixels take turns along the branches.
            const float length = 44.0f + 10.0f * float(index % 3);
            for (int s = 0; s < 6; ++s) {
                // The wavy vine is made of six straight pieces. One ends at the parameter where
                // the next begins, so their round ends join without a gap.
                const float t0 = float(s) / 6.0f, t1 = float(s + 1) / 6.0f;
                const P a = mid + P{5.0f * std::sin(t0 * 6.0f), t0 * length};
                const P b = mid + P{5.0f * std::sin(t1 * 6.0f), t1 * length};
                k.FillColor([=](P p) { return SdCapsule(p, a, b, 2.2f); }, palette::kVine);
            }
            for (int l = 1; l <= 3; ++l) {
                const P at =
                    mid + P{5.0f * std::sin(float(l) / 3.0f * 6.0f), float(l) / 3.0f * length - 6.0f};
                // The leaves sit at one, two and three thirds of the same curve, 6 pixels up, and
                // change sides: right, left, right. If the curve of the vine changes, their
                // formula has to change with it.
                const float side = l % 2 ? 1.0f : -1.0f;
                PaintLeaf(k, at, at + P{13.0f * side, 6.0f}, 9.0f, Lighten(palette::kVine, 0.15f));
            }
            break;
        }
        case 3: {  // a starfish resting on the branch
            // Turned by 0.3 radians more on each further branch, so that the starfish do not all
            // lie alike.
            const auto star = StarPolygon(mid + P{0, -2}, 14, 6, 5, 0.3f * float(index));
            const Shape s = [star](P p) { return SdPolygon(p, star) - 2.0f; };
            k.Shadow(s, 0.5f, 0.6f);
            k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, Hex(0xFF8A4C), 4.0f); });
            break;
        }
        default:
            break;
    }
}

/// The branches to the level places and the stubs towards the picture slots, with their pads and what
/// hangs from them. `places` in layout units; each slot sits on the other side of the trunk.
void PaintBranches(Canvas& k, int theme, const Look& look, const std::vector<P>& places, bool withSlots) {
    for (size_t i = 0; i < places.size(); ++i) {
        // For one place the order is stub, branch, hanging things, pad. The pad comes last because
        // it has to cover the end of the branch and of the bunting's rope.
        const P place = Px(places[i].x, places[i].y);
        if (withSlots) {
            // A short stub and a leaf reaching for the picture beside this place.
            const float side = places[i].x > 0 ? -1.0f : 1.0f;
            // On the far side of the trunk from the level place. For the place (170, 160) the stub
            // ends at the layout point (−230, 100), which is pixel (155, 450).
            const P stub = Px(side * 230.0f, places[i].y - 60.0f);
            const Shape s = Branch(stub);
            k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, look.bark, 4.0f, 0.6f); });
            PaintLeaf(k, stub, stub + P{side * 22.0f, -14.0f}, 14.0f, look.leaf);
        }
        // The given place is the middle of the level node. The pad lies 34 pixels, or 68 layout
        // units, below it, and the branch is drawn to the pad rather than to the node.
        const P pad = place + P{0, 34};
        const Shape branch = Branch(pad);
        k.Shadow(branch, kPieceScale * 0.5f, 0.6f);
        k.Fill(branch, [&](P p, float d) { return Bevel(branch, p, d, look.bark, 5.0f, 0.6f); });
        // The start point repeats the one Branch works out, 26 pixels below the pad on the trunk's
        // middle line. The two have to change together, or the bunting comes off its branch.
        PaintHanging(k, theme, P{TrunkX(pad.y + 26.0f), pad.y + 26.0f}, pad, int(i));
        PaintPad(k, theme, pad, look);
    }
}

// The places of the level nodes (layout units), as the tree templates put them.
const std::vector<P> kRootPlaces{{-160, 560}, {150, 760}, {-110, 960}};
// The heights are 200 units apart, and so they stay from piece to piece: 960 on one piece is
// followed by 1160, which is 160 on the next. The sign of x picks the side of the trunk for the
// branch and, opposite to it, for the stub.
const std::vector<P> kTrunkPlaces{{170, 160}, {-150, 360}, {130, 560}, {-170, 760}, {150, 960}};

/// Soft round puffs, for clouds and foliage.
Shape Puffs(const std::vector<P>& centres, float r) {
    // The radii go round r, 0.88 r and 0.76 r, so that a cloud looks uneven. The huge first
    // distance means that an empty list covers nothing. The centres are copied, as the returned
    // function outlives the call.
    return [=](P p) {
        float d = 1e9f;
        for (size_t i = 0; i < centres.size(); ++i)
            d = Union(d, SdCircle(p, centres[i], r * (1.0f - 0.12f * float(i % 3))));
        return d;
    };
}

}  // namespace

SpriteImage Sky(int theme) {
    const Look look = LookOf(theme);
    Canvas k(270, 480);
    // The constant distance puts every pixel deep inside the shape, so the gradient fills the
    // whole canvas with no edge.
    k.Fill([](P) { return -1e6f; },
           [&](P p, float) { return Mix(look.skyTop, look.skyBottom, Smooth(0.0f, 480.0f, p.y)); });
    if (theme == 3)
        k.Glow([](P p) { return SdCircle(p, {200, 330}, 34); }, 60.0f, WithAlpha(Hex(0xFFF1C0), 0.8f));
    if (theme == 3)
        k.FillColor([](P p) { return SdCircle(p, {200, 330}, 34); }, WithAlpha(Hex(0xFFF6D8), 0.9f));
    // Far clouds (or, without a theme, faint stars).
    if (theme == 0) {
        // The stars are scattered by arithmetic instead of chance, so the picture is the same each
        // time it is drawn. The factors share no divisor with 270 and 480, which gives the 40
        // stars different columns and different rows: the first are at (0, 17) and (97, 78). Their
        // opacity steps from 0.35 to 0.65.
        for (int i = 0; i < 40; ++i) {
            const P at{float((i * 97) % 270), float((i * 61 + 17) % 480)};
            k.FillColor([at](P p) { return SdCircle(p, at, 1.2f); },
                        WithAlpha(kWhite, 0.35f + 0.1f * float(i % 4)));
        }
    } else {
        const float alpha = theme == 2 ? 0.18f : 0.35f;
        for (const P c : {P{60, 70}, P{210, 170}, P{90, 300}, P{230, 420}}) {
            // Four overlapping puffs with radii of about 18, 16, 14 and 18 make one cloud; the
            // wide edge of 6 blurs it into the sky.
            const Shape cloud = Puffs({c, c + P{22, -8}, c + P{44, 2}, c + P{20, 8}}, 18.0f);
            k.FillColor(cloud, WithAlpha(kWhite, alpha), 6.0f);
        }
    }
    return Finish(k);
}

SpriteImage TreeTrunk(int theme) {
    const Look look = LookOf(theme);
    Canvas k(kPieceWidth, kPieceHeight);
    // The shading in PaintBark needs the half-width that the outline below uses. If the two 30s
    // differ, the light and dark sides no longer end at the trunk's edge.
    const auto half = [](float) { return 30.0f; };
    // The outline has no top or bottom: the trunk runs off the canvas at both ends and goes on in
    // the next piece.
    const Shape trunk = [](P p) { return std::abs(p.x - TrunkX(p.y)) - 30.0f; };
    PaintBark(k, trunk, half, look.bark);
    PaintBranches(k, theme, look, kTrunkPlaces, true);
    // Leafy tufts where the trunk forks.
    for (int i = 0; i < 4; ++i) {
        const float y = 60.0f + 120.0f * float(i);
        const float side = i % 2 ? 1.0f : -1.0f;
        // The base of a tuft is 26 pixels from the trunk's middle, 4 inside its edge, so the
        // leaves grow out of the bark. The tufts stand in rows 60, 180, 300 and 420, the first on
        // the left and then on alternate sides.
        const P at{TrunkX(y) + side * 26.0f, y};
        PaintLeaf(k, at, at + P{side * 34.0f, -18.0f}, 16.0f, look.leaf);
        PaintLeaf(k, at, at + P{side * 26.0f, 12.0f}, 12.0f, Lighten(look.leaf, 0.1f));
    }
    return Finish(k);
}

SpriteImage TreeRoot(int theme) {
    // The root is painted from back to front: sea, ground, trunk, roots, what lies on the ground,
    // and at last the branches with their pads. Moving a step changes what covers what.
    const Look look = LookOf(theme);
    Canvas k(kPieceWidth, kPieceHeight);
    // The sea round the island, for the two themes by the water.
    if (theme == 1 || theme == 3) {
        const Rgba sea = theme == 1 ? Hex(0x2F9FD8) : Hex(0x4FC3D9);
        // Negative, and so inside, from row 452 down to the canvas's bottom. The colour darkens
        // over those 48 rows.
        const Shape water = [](P p) { return 452.0f - p.y; };
        k.Fill(water, [&](P p, float) {
            return Mix(Lighten(sea, 0.2f), Darken(sea, 0.2f), Clamp01((p.y - 452.0f) / 48.0f));
        });
        for (int w = 0; w < 3; ++w) {
            // Three thin waves round rows 466, 478 and 490. Each swings by 3 pixels and starts at
            // another phase, so they do not run parallel.
            const float y = 466.0f + 12.0f * float(w);
            k.FillColor(
                [y, w](P p) { return std::abs(p.y - y - 3.0f * std::sin(p.x / 14.0f + float(w))) - 1.0f; },
                WithAlpha(kWhite, 0.45f));
        }
    }
    // The ground: a mound with a lighter top.
    const Shape ground = [](P p) { return SdEllipse(p, {270, 600}, {330, 190}); };
    k.Shadow(ground, kPieceScale * 0.5f, 0.8f);
    k.Fill(ground, [&](P p, float d) {
        // The ellipse is centred 100 pixels below the canvas, so only its cap shows. The crest is
        // at 600 − 190 = 410, where the light colour starts to give way; from row 470 on it is the
        // plain ground.
        const Rgba base = Mix(look.groundTop, look.ground, Smooth(410.0f, 470.0f, p.y));
        return Bevel(ground, p, d, base, 8.0f, 0.6f);
    });
    // The trunk widens into its roots.
    const auto half = [](float y) { return 30.0f + std::max(0.0f, y - 300.0f) * 0.28f; };
    // The trunk is cut off at row 430, which is 20 rows below the mound's crest. The roots drawn
    // next reach over that cut.
    const Shape trunk = [half](P p) { return Both(std::abs(p.x - TrunkX(p.y)) - half(p.y), p.y - 430.0f); };
    PaintBark(k, trunk, half, look.bark);
    for (const P root : {P{170, 452}, P{372, 458}, P{232, 470}, P{318, 474}}) {
        // The roots share one start on the trunk's middle line, above the cut, and lie on top of
        // both the bark and the ground.
        const Shape r = [root](P p) { return SdCapsule(p, {TrunkX(415.0f), 415.0f}, root, 9.0f); };
        k.Fill(r, [&](P p, float d) { return Bevel(r, p, d, Darken(look.bark, 0.08f), 4.0f, 0.6f); });
    }
    // What grows or lies on the ground.
    switch (theme) {
        case 1:
        case 3:
            for (const P at : {P{110, 440}, P{430, 446}, P{390, 480}}) {
                const auto star = StarPolygon(at, 11, 5, 5, at.x * 0.01f);
                const Shape s = [star](P p) { return SdPolygon(p, star) - 1.5f; };
                k.Fill(s, [&](P p, float d) {
                    return Bevel(s, p, d, theme == 1 ? Hex(0xF0506E) : Hex(0xFF8A4C), 3.0f);
                });
            }
            break;
        default:
            for (const P at : {P{120, 440}, P{420, 444}, P{350, 470}, P{180, 476}}) {
                for (int f = 0; f < 3; ++f) {
                    // Straight up is −π/2 because rows count downwards. The three blades of a tuft
                    // lean 0.55 radians left, not at all, and 0.55 right.
                    const float a = -kPi / 2.0f + (float(f) - 1.0f) * 0.55f;
                    PaintLeaf(k, at, at + P{std::cos(a) * 34.0f, std::sin(a) * 30.0f}, 11.0f, look.leaf);
                }
            }
            break;
    }
    // The root piece has no picture slots, hence no stubs.
    PaintBranches(k, theme, look, kRootPlaces, false);
    return Finish(k);
}

SpriteImage Drop(bool won) {
    Canvas k(128, 128);
    const Shape drop = [](P p) {
        // The triangle's lower corners at 26 and 102 lie just inside the circle, which spans about
        // 24 to 104 in that row. The outline therefore passes from tip to belly without a notch.
        // Taking 1 away rounds the tip.
        return Union(SdCircle(p, {64, 76}, 42), SdPolygon(p, {{64, 8}, {102, 62}, {26, 62}})) - 1.0f;
    };
    // Painted before the drop so that the light lies behind it.
    if (won) k.Glow(drop, 8.0f, WithAlpha(palette::kGold, 0.6f));
    k.Shadow(drop);
    const Rgba top = won ? Hex(0x7FD0FF) : Hex(0xDCEBF8);
    const Rgba bottom = won ? Hex(0x1F78D8) : Hex(0x9CB4CE);
    k.Fill(drop, [&](P p, float d) {
        return Bevel(drop, p, d, Mix(top, bottom, Clamp01((p.y - 10.0f) / 110.0f)), 9.0f);
    });
    // The rim: gold once won, a frosted line before.
    k.FillColor([&](P p) { return std::abs(drop(p) + 2.5f) - 1.6f; },
                won ? palette::kGold : WithAlpha(kWhite, 0.6f));
    // The glint of light on the glass.
    k.FillColor(
        [](P p) {
            return SdEllipse(p, {46, 62}, {9, 15});
        },
        WithAlpha(kWhite, won ? 0.55f : 0.4f), 3.0f);
    k.FillColor([](P p) { return SdCircle(p, {50, 88}, 4); }, WithAlpha(kWhite, 0.45f), 2.0f);
    if (won) {
        // In this row the drop is narrow and ends near column 80, so the sparkle stands free
        // beside its tip.
        const auto star = StarPolygon({98, 30}, 15, 6, 4);
        k.FillColor([star](P p) { return SdPolygon(p, star); }, kWhite);
    }
    return Finish(k);
}

SpriteImage NodeGlow() {
    Canvas k(128, 128);
    // There is no shape on top, just the light round a ring. Its radius, thickness and reach add
    // up to 34 + 4 + 26 = 64, half the canvas, so a wider glow would need a smaller ring.
    k.Glow([](P p) { return SdRing(p, {64, 64}, 34, 4); }, 26.0f, WithAlpha(kWhite, 0.95f));
    return Finish(k);
}

SpriteImage PictureSlot() {
    Canvas k(128, 128);
    const Shape cloud = Puffs({{44, 72}, {64, 58}, {86, 70}, {66, 80}}, 22.0f);
    k.FillColor(cloud, WithAlpha(kWhite, 0.18f), 3.0f);
    k.FillColor(
        [&](P p) {
            // Nine dashes round the cloud. The factor has to be a whole number, so that the
            // pattern meets itself where atan2 jumps from π to −π. A dash is drawn where the sine
            // is below 0.2, a little over half of the way round.
            const float along = std::atan2(p.y - 70.0f, p.x - 64.0f) * 9.0f;
            return Both(std::abs(cloud(p) + 3.0f) - 1.4f, std::sin(along) - 0.2f);
        },
        WithAlpha(kWhite, 0.4f));
    return Finish(k);
}

SpriteImage ComingSoon() {
    Canvas k(128, 128);
    const Shape island = [](P p) { return SdEllipse(p, {64, 108}, {48, 12}); };
    k.Shadow(island);
    k.Fill(island, [&](P p, float d) { return Bevel(island, p, d, Hex(0x6E8F86), 5.0f); });
    const Shape glass = [](P p) {
        // The two bulbs touch in the single point (64, 62). Growing them by 3 pixels opens that
        // point into a neck and rounds the corners.
        return Union(SdPolygon(p, {{40, 26}, {88, 26}, {64, 62}}),
                     SdPolygon(p, {{64, 62}, {88, 98}, {40, 98}})) -
               3.0f;
    };
    k.Fill(glass, [&](P p, float d) { return Bevel(glass, p, d, WithAlpha(Hex(0xCFEAFF), 0.75f), 4.0f); });
    // Sand: most of it still above, a little heap below and a thin stream between.
    k.FillColor(
        [](P p) {
            // The second condition cuts the sand off above row 40, which gives it a level surface
            // with empty glass over it.
            return Both(SdPolygon(p, {{46, 34}, {82, 34}, {64, 58}}) - 1.0f, 40.0f - p.y);
        },
        palette::kGold);
    k.FillColor([](P p) { return SdPolygon(p, {{50, 96}, {78, 96}, {64, 84}}) - 1.0f; }, palette::kGold);
    k.FillColor([](P p) { return SdCapsule(p, {64, 60}, {64, 86}, 1.2f); }, palette::kGold);
    // The bars come after the glass and the sand so that they close both ends of the glass; the
    // posts then go over the bars.
    for (float y : {22.0f, 102.0f}) {
        const Shape bar = [y](P p) { return SdRoundBox(p, {64, y}, {32, 6}, 4); };
        k.Shadow(bar, 0.6f);
        k.Fill(bar, [&](P p, float d) { return Bevel(bar, p, d, Hex(0x9A6A44), 3.0f); });
    }
    for (float x : {36.0f, 92.0f})
        k.FillColor([x](P p) { return SdCapsule(p, {x, 24}, {x, 100}, 2.5f); }, Hex(0x8A5A3C));
    return Finish(k);
}

SpriteImage Rays() {
    Canvas k(256, 256);
    k.Fill(
        [](P p) {
            return SdCircle(p, {128, 128}, 128);
        },
        [](P p, float) {
            const P v = p - P{128, 128};
            const float r = Len(v) / 128.0f;
            // Turns the angle into a count from 0 to 14, one unit for each ray.
            const float a = (std::atan2(v.y, v.x) + kPi) / (2.0f * kPi) * 14.0f;
            // The inner term is the distance to the nearest whole number, 0 between two rays and
            // 0.5 in the middle of one. A ray is full from 0.3 to 0.7 of its unit and gone below
            // 0.15 and above 0.85. The jump of atan2 falls on a whole number, in a gap, and cannot
            // be seen.
            const float wedge = Smooth(0.15f, 0.3f, 0.5f - std::abs(a - std::floor(a) - 0.5f));
            // The power fades the rays to nothing at the rim, so the disc shows no edge. The last
            // Smooth hides the centre, from about 3 to 26 pixels out, where the wedges would crowd
            // together.
            return WithAlpha(kWhite,
                             wedge * std::pow(Clamp01(1.0f - r), 1.3f) * Smooth(0.02f, 0.2f, r) * 0.9f);
        });
    return Finish(k);
}

SpriteImage Laurel() {
    Canvas k(256, 128);
    const P centre{128, 14};
    constexpr float kRadius = 100.0f;
    for (int side = -1; side <= 1; side += 2) {
        const float s = float(side);
        // A branch curving up from the bottom middle, leaves along it pointing up and out.
        k.FillColor(
            [&](P p) {
                // For the left branch the pixel is mirrored over the middle, so one test made for
                // the right side serves both.
                const P q{centre.x + (p.x - centre.x) * s, p.y};
                // With x given first, the angle is 0 straight down from the centre and grows
                // outwards and up. The stem is the part of the ring between 0.05 and 1.35 radians.
                const float a = std::atan2(q.x - centre.x, q.y - centre.y);
                return Both(SdRing(p, centre, kRadius, 2.5f), Both(-a + 0.05f, a - 1.35f));
            },
            Darken(palette::kGold, 0.25f));
        for (int i = 0; i < 7; ++i) {
            const float a = 0.14f + 0.18f * float(i);
            const P at = centre + P{s * std::sin(a) * kRadius, std::cos(a) * kRadius};
            // Two unit vectors at the leaf's base: this one follows the stem upwards, the next
            // points away from the centre. A pair of leaves goes 20 pixels along the first and 12
            // to either side along the second; the inner one is lighter.
            const P along{s * std::cos(a), -std::sin(a)};
            const P out{s * std::sin(a), std::cos(a)};
            for (float lean : {-1.0f, 1.0f}) {
                const P tip = at + along * 20.0f + out * (lean * 12.0f);
                const Shape leaf = [=](P p) { return SdLeaf(p, at, tip, 11.0f); };
                k.Shadow(leaf, 0.5f, 0.6f);
                k.Fill(leaf, [&](P p, float d) {
                    return Bevel(leaf, p, d, lean < 0 ? Lighten(palette::kGold, 0.1f) : palette::kGold, 3.0f);
                });
            }
        }
    }
    // Drawn last, over the small gap where the two stems start at the bottom.
    const auto star = StarPolygon({128, 104}, 16, 7, 5);
    const Shape s = [star](P p) { return SdPolygon(p, star) - 1.0f; };
    k.Shadow(s, 0.6f);
    k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, palette::kGold, 3.0f); });
    return Finish(k);
}

SpriteImage MapPicture(int theme, int index) {
    Canvas k(128, 128);
    // Keeps the index within the three theme colours whatever the theme: 0 and 1 take the first, 3
    // the third, 4 the first again.
    const Rgba ground = palette::kThemes[(std::max(1, theme) - 1) % 3];
    const Shape island = [](P p) { return SdEllipse(p, {64, 102}, {54, 18}); };
    k.Shadow(island);
    k.Fill(island, [&](P p, float d) { return Bevel(island, p, d, Darken(ground, 0.05f), 6.0f); });
    const Rgba wood = Hex(0x8A5A3C), roof = palette::kRed, wall = palette::kPanel, stone = palette::kGrey;
    const Rgba sand = Hex(0xF2C46B);
    auto paint = [&](const Shape& s, Rgba c) {
        k.Shadow(s, 0.5f);
        k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, c, 5.0f); });
    };
    // Seven motifs repeat, so index 8 draws motif 1. Themes 1 and 3 replace three motifs each with
    // pictures of their own; the rest come from the switch at the end, where the theme changes a
    // few colours at most. A negative remainder ends in its default, the tower.
    const int motif = index % 7;
    if (theme == 1 && motif == 0) {  // a sailing ship on the waves
        paint([](P p) { return SdCapsule(p, {64, 30}, {64, 84}, 2.5f); }, wood);
        paint([](P p) { return SdPolygon(p, {{68, 30}, {68, 76}, {100, 72}}); }, kWhite);
        paint([](P p) { return SdPolygon(p, {{60, 38}, {60, 76}, {34, 72}}); }, Hex(0xF6E2AE));
        paint([](P p) { return SdPolygon(p, {{66, 22}, {82, 27}, {66, 32}}); }, roof);
        // The hull comes after the mast and sails because it has to hide the foot of the mast,
        // which reaches down to row 84.
        paint([](P p) { return SdPolygon(p, {{20, 80}, {108, 80}, {94, 98}, {34, 98}}); }, wood);
        k.FillColor(
            [](P p) {
                return Both(std::abs(p.y - 88.0f) - 1.2f,
                            SdPolygon(p, {{24, 82}, {104, 82}, {92, 96}, {36, 96}}));
            },
            palette::kGold);
    } else if (theme == 1 && motif == 1) {  // a lighthouse, its lamp lit
        k.Glow([](P p) { return SdRoundBox(p, {64, 32}, {9, 6}, 3); }, 20.0f, WithAlpha(Hex(0xFFF0A0), 0.9f));
        const Shape tower = [](P p) { return SdPolygon(p, {{50, 98}, {78, 98}, {71, 40}, {57, 40}}); };
        k.Shadow(tower, 0.5f);
        k.Fill(tower, [&](P p, float d) {
            // Bands of 12 rows counted from the tower's top at 40: white to 52, red to 64, and so
            // on. Edge pixels above row 40 give −1, whose remainder is −1 and not 1, so they stay
            // white.
            const bool band = int(std::floor((p.y - 40.0f) / 12.0f)) % 2 == 1;
            return Bevel(tower, p, d, band ? roof : kWhite, 4.0f);
        });
        paint([](P p) { return SdRoundBox(p, {64, 33}, {10, 7}, 2); }, palette::kGold);
        paint([](P p) { return SdPolygon(p, {{50, 27}, {78, 27}, {64, 13}}); }, roof);
    } else if (theme == 1 && motif == 3) {  // a palm with coconuts
        for (int i = 0; i < 5; ++i) {
            const float t0 = float(i) / 5.0f, t1 = float(i + 1) / 5.0f;
            // The height grows evenly while the sideways shift grows with the square, so the trunk
            // bends more and more towards its top. The last piece ends at (70, 44), the point the
            // fronds start from.
            const P a{58.0f + 12.0f * t0 * t0, 96.0f - 52.0f * t0},
                b{58.0f + 12.0f * t1 * t1, 96.0f - 52.0f * t1};
            paint([=](P p) { return SdCapsule(p, a, b, 5.5f - float(i) * 0.5f); },
                  Lighten(wood, 0.08f * float(i % 2)));
        }
        const P top{70, 44};
        for (int l = 0; l < 6; ++l) {
            // Six angles from left over the top to right. The 10 added to the height makes the
            // outer fronds droop below the crown: the first tip is at (32, 54).
            const float a = -kPi + float(l) * kPi / 5.0f;
            const P tip = top + P{std::cos(a) * 38.0f, std::sin(a) * 18.0f + 10.0f};
            paint([=](P p) { return SdLeaf(p, top, tip, 12.0f); },
                  Darken(palette::kLeaf, 0.05f * float(l % 2)));
        }
        for (const P c : {P{66, 50}, P{75, 51}}) paint([c](P p) { return SdCircle(p, c, 5); }, Hex(0x6B4A2E));
    } else if (theme == 3 && motif == 0) {  // a striped beach umbrella
        paint([](P p) { return SdCapsule(p, {64, 44}, {70, 100}, 2.5f); }, wall);
        const Shape canopy = [](P p) { return Both(SdCircle(p, {64, 58}, 42), p.y - 58.0f); };
        k.Shadow(canopy, 0.5f);
        k.Fill(canopy, [&](P p, float d) {
            const float a = std::atan2(p.y - 58.0f, p.x - 64.0f);
            // Above row 58 the angle plus π runs from 0 to π, which makes six stripes of 30
            // degrees, the leftmost one red.
            const bool stripe = int(std::floor((a + kPi) / (kPi / 6.0f))) % 2 == 0;
            return Bevel(canopy, p, d, stripe ? roof : kWhite, 5.0f);
        });
        paint([](P p) { return SdCircle(p, {64, 16}, 3.5f); }, palette::kGold);
    } else if (theme == 3 && motif == 3) {  // a scallop shell
        const Shape shell = [](P p) {
            // A fan cut from a disc: what lies above row 92, without a small disc round the hinge.
            // The box painted at the end covers that hole.
            return Both(SdCircle(p, {64, 96}, 48), Both(p.y - 92.0f, -SdCircle(p, {64, 96}, 8)));
        };
        k.Shadow(shell, 0.5f);
        k.Fill(shell, [&](P p, float d) {
            const float a = std::atan2(p.y - 96.0f, p.x - 64.0f);
            const float ridge = 0.5f + 0.5f * std::cos(a * 18.0f);
            return Bevel(shell, p, d, Mix(Hex(0xFFD2C2), Hex(0xF29E8E), ridge * 0.7f), 5.0f);
        });
        paint([](P p) { return SdRoundBox(p, {64, 94}, {12, 6}, 3); }, Hex(0xF29E8E));
    } else if (theme == 3 && motif == 6) {  // a sandcastle with its flag
        paint([](P p) { return SdCapsule(p, {64, 16}, {64, 40}, 1.5f); }, wood);
        paint([](P p) { return SdPolygon(p, {{65, 16}, {80, 21}, {65, 26}}); }, roof);
        const Shape castle = [](P p) {
            float d = SdRoundBox(p, {64, 80}, {36, 18}, 3);
            d = Union(d, SdRoundBox(p, {64, 56}, {14, 18}, 2));
            for (float x : {30.0f, 98.0f}) d = Union(d, SdRoundBox(p, {x, 68}, {9, 28}, 2));
            // The cuts follow the unions, since a block added later could fill them again. These
            // notches sit 6 pixels to either side of the middles of the outer towers at 30 and 98.
            for (float x : {24.0f, 36.0f, 92.0f, 104.0f}) d = Cut(d, SdRoundBox(p, {x, 40}, {3, 3}, 1));
            for (float x : {56.0f, 72.0f}) d = Cut(d, SdRoundBox(p, {x, 38}, {3, 3}, 1));
            return Cut(d, SdRoundBox(p, {64, 90}, {7, 9}, 6));
        };
        paint(castle, sand);
    } else {
        switch (motif) {
            case 0:  // a tree
                paint([](P p) { return SdRoundBox(p, {64, 84}, {7, 16}, 3); }, wood);
                paint(
                    [](P p) {
                        return Union(SdCircle(p, {64, 52}, 26),
                                     Union(SdCircle(p, {46, 64}, 18), SdCircle(p, {82, 64}, 18)));
                    },
                    Darken(palette::kLeaf, 0.1f));
                break;
            case 1:  // a hut (on the beach, a striped beach hut)
                paint(
                    [](P p) {
                        return SdRoundBox(p, {64, 80}, {28, 20}, 3);
                    },
                    theme == 3 ? Hex(0x7FC8E8) : wall);
                paint(
                    [](P p) {
                        return SdPolygon(p, {{30, 64}, {64, 34}, {98, 64}});
                    },
                    theme == 2 ? Hex(0xC8A050) : roof);
                paint([](P p) { return SdRoundBox(p, {64, 88}, {7, 12}, 2); }, wood);
                break;
            case 2:  // a mountain
                paint([](P p) { return SdPolygon(p, {{18, 100}, {56, 30}, {94, 100}}); }, stone);
                paint(
                    [](P p) {
                        return SdPolygon(p, {{56, 100}, {84, 50}, {112, 100}});
                    },
                    Darken(stone, 0.15f));
                paint([](P p) { return SdPolygon(p, {{45, 50}, {56, 30}, {67, 50}, {56, 46}}); }, kWhite);
                break;
            case 3:  // a flower
                paint([](P p) { return SdCapsule(p, {64, 96}, {64, 64}, 3); }, Darken(palette::kLeaf, 0.2f));
                paint(
                    [](P p) {
                        float d = 1e9f;
                        // Five petals on a circle of 12 pixels. Their radius of 9.5 leaves a small
                        // hole in the middle, which the golden disc covers.
                        for (int i = 0; i < 5; ++i)
                            d = Union(d,
                                      SdCircle(p, P{64, 52} + Rot(P{0, -12}, float(i) * 2 * kPi / 5), 9.5f));
                        return d;
                    },
                    palette::kBlocks[8]);
                paint([](P p) { return SdCircle(p, {64, 52}, 7); }, palette::kGold);
                break;
            case 4:  // a mushroom
                paint([](P p) { return SdRoundBox(p, {64, 86}, {10, 14}, 4); }, wall);
                // A disc cut flat at row 72, exactly where the stem painted before it begins.
                paint([](P p) { return Both(SdCircle(p, {64, 74}, 34), p.y - 72); }, roof);
                for (const P c : {P{52, 58}, P{72, 52}, P{80, 66}})
                    k.FillColor([c](P p) { return SdCircle(p, c, 4); }, kWhite);
                break;
            case 5:  // a flag
                paint([](P p) { return SdCapsule(p, {50, 100}, {50, 28}, 3); }, wood);
                paint([](P p) { return SdPolygon(p, {{52, 30}, {96, 42}, {52, 56}}); }, palette::kGold);
                break;
            default:  // a tower (in the jungle, an old temple's)
                paint(
                    [](P p) {
                        return SdRoundBox(p, {64, 74}, {18, 28}, 3);
                    },
                    theme == 2 ? Hex(0xA89A7A) : stone);
                paint(
                    [](P p) {
                        return SdPolygon(p, {{40, 48}, {64, 18}, {88, 48}});
                    },
                    theme == 2 ? Darken(palette::kLeaf, 0.2f) : palette::kBlue);
                paint([](P p) { return SdRoundBox(p, {64, 70}, {5, 8}, 2); }, Darken(stone, 0.5f));
                break;
        }
    }
    return Finish(k);
}

SpriteImage TreasureBox(BoxPose pose) {
    // Drawn at 256 pixels (the box dialog shows it large) from shapes laid out on a 128 grid, a little
    // smaller than the picture so that the open lid and the shaking stay inside it.
    constexpr float kGrid = 0.5f / 0.86f;
    Canvas k(256, 256);
    const bool open = pose == BoxPose::Open;
    const float turn = pose == BoxPose::Shake ? -0.2f : 0.0f;
    const float squash = pose == BoxPose::Down ? 0.86f : 1.0f;
    // Every pose is the same chest turned or pressed: shapes are drawn in the chest's own frame.
    auto local = [=](P p) {
        // Takes a canvas pixel back to the chest's own grid, undoing the pose. The canvas's middle
        // becomes (64, 70), and 128 grid units cover about 220 pixels. The turn and the press both
        // work about (64, 108) near the bottom, so the foot stays in place while the lid moves
        // most.
        P q = P{(p.x - 128.0f) * kGrid + 64.0f, (p.y - 128.0f) * kGrid + 70.0f};
        q = Rot(q - P{64, 108}, -turn);
        q.y /= squash;
        return q + P{64, 108};
    };
    constexpr float kToPixels = 1.0f / kGrid;
    const Rgba wood = Hex(0xB0643A);
    // Shapes measured on the grid give distances in grid units; kToPixels, about 1.72, turns them
    // into pixels, which the bevels and edges count in. Squash makes up for the stretched y in
    // local, so that a pressed chest does not report distances that are too long.
    const Shape body = [=](P p) { return SdRoundBox(local(p), {64, 84}, {46, 28}, 8) * squash * kToPixels; };
    const Shape lid = [=](P p) {
        const P q = local(p);
        if (!open) return SdRoundBox(q, {64, 50}, {48, 16}, 12) * squash * kToPixels;
        // Thrown back on its hinges: the lid stands up behind the box, its inside towards us.
        return (SdPolygon(q, {{20, 58}, {108, 58}, {100, 22}, {28, 22}}) - 3.0f) * kToPixels;
    };
    if (open)
        k.Glow(
            [=](P p) {
                return SdRoundBox(local(p), {64, 58}, {40, 8}, 6) * kToPixels;
            },
            60.0f, WithAlpha(Hex(0xFFF0A0), 0.9f));
    // One shadow for both parts together, so that neither casts one on the other.
    k.Shadow(Shape([&](P p) { return Union(body(p), lid(p)); }), 2.0f);
    // An open lid stands behind the body and goes on before it. A closed one is drawn after the
    // body, because it overlaps the body's upper 10 grid rows.
    if (open) k.Fill(lid, [&](P p, float d) { return Bevel(lid, p, d, Darken(wood, 0.3f), 12.0f); });
    k.Fill(body, [&](P p, float d) { return Bevel(body, p, d, wood, 12.0f); });
    // Planks across the body.
    k.FillColor([&](P p) { return Both(std::abs(local(p).y - 88.0f) - 0.8f, body(p) + 6.0f); },
                WithAlpha(Darken(wood, 0.4f), 0.6f));
    if (!open) k.Fill(lid, [&](P p, float d) { return Bevel(lid, p, d, Lighten(wood, 0.1f), 12.0f); });
    if (open) {
        // The gold inside, where the light comes from.
        const Shape inside = [=](P p) { return SdRoundBox(local(p), {64, 57}, {43, 9}, 5) * kToPixels; };
        k.Fill(inside, [&](P p, float) {
            return Mix(Hex(0xFFF6C8), palette::kGold, Clamp01((p.y - 100.0f) / 30.0f));
        });
    }
    for (float x : {40.0f, 88.0f}) {
        const Shape band = [&, x](P p) {
            // On a closed chest the bands run over lid and body. On an open one they start at grid
            // row 66, where the gold inside ends (57 + 9), and leave the opening free.
            return Both((std::abs(local(p).x - x) - 5) * kToPixels,
                        open ? Both(body(p), (66.0f - local(p).y) * kToPixels) : Union(body(p), lid(p)));
        };
        k.Fill(band, [&](P p, float d) { return Bevel(band, p, d, palette::kGold, 4.0f); });
    }
    const Shape lock = [=](P p) { return SdRoundBox(local(p), {64, 70}, {10, 12}, 3) * kToPixels; };
    k.Fill(lock, [&](P p, float d) { return Bevel(lock, p, d, palette::kGold, 6.0f); });
    k.FillColor(
        [=](P p) {
            return Union(SdCircle(local(p), {64, 67}, 2.6f), SdCapsule(local(p), {64, 67}, {64, 74}, 1.2f)) *
                   kToPixels;
        },
        Darken(palette::kGold, 0.55f));
    switch (pose) {
        case BoxPose::Shake:  // little strokes of motion on both sides
            for (int side = -1; side <= 1; side += 2)
                for (int i = 0; i < 2; ++i) {
                    // These strokes are placed in canvas pixels, not through local, so they stay
                    // upright while the chest is turned. They stand at 24 and 10 on the left, 232
                    // and 246 on the right.
                    const float x = 128.0f + float(side) * (104.0f + 14.0f * float(i));
                    k.FillColor(
                        [=](P p) {
                            return SdCapsule(p, {x, 100.0f + 16.0f * float(i)},
                                             {x, 150.0f + 16.0f * float(i)}, 4.5f);
                        },
                        WithAlpha(kWhite, 0.85f));
                }
            break;
        case BoxPose::Down:  // the air it falls through
            // The lines end at row 50, above the pressed lid, whose top is near row 84.
            for (float x : {88.0f, 128.0f, 168.0f})
                k.FillColor(
                    [x](P p) {
                        return SdCapsule(p, {x, 14}, {x, 50}, 4.5f);
                    },
                    WithAlpha(kWhite, 0.7f));
            break;
        case BoxPose::IdleClose:  // a glint promising what is inside
            for (const P at : {P{44, 90}, P{214, 70}}) {
                const auto star = StarPolygon(at, 22, 7, 4);
                k.FillColor([star](P p) { return SdPolygon(p, star); }, kWhite);
            }
            break;
        default:
            break;
    }
    return Finish(k);
}

}  // namespace sdl::journey_art
