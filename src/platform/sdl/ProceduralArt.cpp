// The pictures are computed pixel by pixel at start-up; unoptimised, that alone takes seconds, so debug
// builds optimise this file too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif
#include "platform/sdl/ProceduralArt.h"

#include <functional>
#include <map>

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/BlockMarks.h"
#include "platform/sdl/JourneyArt.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/TrophyArt.h"

namespace sdl {

namespace {

using namespace art;
using Shape = std::function<float(P)>;

// The palette gives its shadow in pixels of a picture this size, so drawings on a larger or
// smaller canvas pass a scale along with it.
constexpr int kSquare = 128;
constexpr float kMid = kSquare / 2.0f;
constexpr Rgba kWhite{1, 1, 1, 1};

// Copies the canvas into a sprite and gives its four slice borders the same width. With the
// default of 0 the picture has no fixed corners; Pill sets two of the borders itself afterwards.
SpriteImage Finish(const Canvas& k, int sliceBorder = 0) {
    SpriteImage s;
    s.width = k.Width();
    s.height = k.Height();
    s.rgba = k.Bytes();
    for (int& b : s.border) b = sliceBorder;
    return s;
}

// The outline shared by blocks, cells and frames: a rounded square `margin` pixels inside a
// picture of edge `size`. The radius shrinks by half the margin: 128 pixels and margin 5 give
// 26.24 - 2.5 = 23.74. The lambda holds copies, so the shape may outlive this call.
Shape CellBody(float margin, float size = kSquare) {
    const float r = palette::kCornerShare * size - margin * 0.5f;
    return [=](P p) {
        return SdRoundBox(p, {size / 2, size / 2}, {size / 2 - margin, size / 2 - margin}, r);
    };
}

/// The bevelled block: a raised rounded square with a gloss on its upper half.
void PaintBlock(Canvas& k, Rgba c, float margin = 5.0f) {
    const float s = float(k.Width());
    const Shape body = CellBody(margin, s);
    // Rim, bevel and shadow follow the canvas: a 64-pixel block gets scale 0.5 and a bevel of 5
    // pixels. The margin is not scaled, so callers with small canvases pass a smaller one.
    const float scale = s / kSquare;
    k.Shadow(body, scale, 0.8f);
    k.Fill(body, [&](P p, float d) {
        const Rgba base = Mix(Lighten(c, 0.12f), Darken(c, 0.14f), p.y / s);
        return Bevel(body, p, d, base, 10.0f * scale);
    });
    // A darker rim keeps neighbouring blocks of one colour apart.
    k.FillColor(
        [&](P p) {
            const float d = body(p);
            // Distances are negative inside a shape, so this keeps the points that are inside the
            // body but less than 1.6 pixels (times the scale) from its edge.
            return Both(d, -(d + 1.6f * scale));
        },
        WithAlpha(Darken(c, 0.45f), 0.55f));
    // The gloss runs from 16% to 48% of the height, 20 to 61 pixels on a 128-pixel block. Its
    // alpha falls from 0.34 at the top to 0 at the bottom, so it has no visible lower edge.
    const float top = s * 0.16f, bottom = s * 0.48f;
    k.Fill(
        [&](P p) {
            return SdRoundBox(p, {s * 0.5f, (top + bottom) / 2}, {s * 0.30f, (bottom - top) / 2}, s * 0.13f);
        },
        [&](P p, float) { return WithAlpha(kWhite, 0.34f * (1.0f - Clamp01((p.y - top) / (bottom - top)))); },
        2.0f * scale);
    k.FillColor(
        [&](P p) {
            return SdCircle(p, {s * 0.25f, s * 0.24f}, s * 0.045f);
        },
        WithAlpha(kWhite, 0.9f), 1.5f);
}

SpriteImage Block(Rgba c) {
    Canvas k(kSquare, kSquare);
    PaintBlock(k, c);
    return Finish(k);
}

/// A colour block with its colour-blind mark.
SpriteImage MarkedBlock(int id) {
    Canvas k(kSquare, kSquare);
    // Block ids count from 1 and the table from 0, so `id` must be 1 … 10.
    const Rgba c = palette::kBlocks[id - 1];
    PaintBlock(k, c);
    block_marks::Paint(k, id, c);
    return Finish(k);
}

SpriteImage EmptyCell() {
    Canvas k(kSquare, kSquare);
    const Shape body = CellBody(5.0f);
    k.Fill(body, [&](P p, float d) {
        // Sunk into the board: the light catches the lower-right inner walls instead.
        const float inside = -d;
        // The shading is full at the wall and has faded out 9 pixels further in, which leaves the
        // floor of the cell in the plain colour.
        const float f = 1.0f - Smooth(0.0f, 9.0f, inside);
        const float shade = Dot(Normal(body, p), P{palette::kLightX, palette::kLightY});
        const Rgba base = palette::kCell;
        // Walls that face the light are darkened and the opposite ones lightened, the reverse of a
        // raised block. The dark side is the stronger one: 0.45 at the edge against 0.16.
        return shade > 0 ? Darken(base, 0.45f * shade * f) : Lighten(base, 0.16f * -shade * f);
    });
    return Finish(k);
}

// A panel that stretches by its corners. The body spans 10 … 118 across and 10 … 114 down; with
// its radius of 24 the curves end 34 pixels from the left and right edges and 38 from the bottom.
// With the lip it is 42 at the bottom, still within the slice border of 48, so stretching the
// middle does not bend them.
SpriteImage SlicedPanel(Rgba c, float alpha, bool rim, bool lip) {
    Canvas k(kSquare, kSquare);
    const Shape body = [](P p) { return SdRoundBox(p, {kMid, kMid - 2}, {kMid - 10, kMid - 12}, 24.0f); };
    k.Shadow(body);
    if (lip) {
        // The lip is the body's shape moved down by 4 pixels. It has to be drawn before the body,
        // which covers it but for the strip along the bottom.
        k.FillColor(
            [](P p) {
                return SdRoundBox(p, {kMid, kMid + 2}, {kMid - 10, kMid - 12}, 24.0f);
            },
            WithAlpha(Darken(c, 0.22f), alpha));
    }
    k.Fill(body, [&](P p, float d) {
        const Rgba base = Mix(Lighten(c, 0.06f), Darken(c, 0.04f), p.y / kSquare);
        return WithAlpha(Bevel(body, p, d, base, 6.0f, 0.6f), alpha);
    });
    if (rim) {
        k.FillColor(
            [&](P p) {
                // Turns the filled shape into a line: the points whose distance to the edge lies
                // between 3 and 5 pixels, on the inside.
                const float d = body(p) + 4.0f;
                return std::abs(d) - 1.0f;
            },
            WithAlpha(kWhite, 0.18f));
    }
    return Finish(k, 48);
}

// A face over a darker lip, both 108 wide. The face ends at y = 110 and the lip at 116, so 6
// pixels of lip show below and give the button its thickness. The shadow is cast by the lip, the
// lower of the two. The curves stay inside the slice border of 48.
SpriteImage Button(Rgba c) {
    Canvas k(kSquare, kSquare);
    const Shape lip = [](P p) { return SdRoundBox(p, {kMid, kMid + 2}, {kMid - 10, kMid - 14}, 24.0f); };
    const Shape face = [](P p) { return SdRoundBox(p, {kMid, kMid - 3}, {kMid - 10, kMid - 15}, 24.0f); };
    k.Shadow(lip);
    k.FillColor(lip, Darken(c, 0.28f));
    k.Fill(face, [&](P p, float d) {
        const Rgba base = Mix(Lighten(c, 0.18f), c, Clamp01((p.y - 20) / 80));
        return Bevel(face, p, d, base, 6.0f, 0.7f);
    });
    k.Fill(
        [](P p) {
            // The gloss covers y = 26 … 46, and the fade below runs over the same 20 pixels; move
            // one and the other has to follow.
            return SdRoundBox(p, {kMid, 36}, {kMid - 22, 10}, 10.0f);
        },
        [](P p, float) { return WithAlpha(kWhite, 0.32f * (1.0f - Clamp01((p.y - 26) / 20))); }, 2.0f);
    return Finish(k, 48);
}

// The round version of Button, without slice borders, as a circle cannot be stretched by its
// corners. The lip reaches down to 67 + 50 = 117; the shadow's offset of 4 and blur of 7 bring
// that to 128, the very edge of the picture. A larger radius would have its shadow cut.
SpriteImage RoundButton(Rgba c) {
    Canvas k(kSquare, kSquare);
    // Sized so that the lip's shadow (offset and blur) still ends inside the picture.
    const Shape lip = [](P p) { return SdCircle(p, {kMid, kMid + 3}, 50); };
    const Shape face = [](P p) { return SdCircle(p, {kMid, kMid - 2}, 50); };
    k.Shadow(lip);
    k.FillColor(lip, Darken(c, 0.28f));
    k.Fill(face, [&](P p, float d) {
        return Bevel(face, p, d, Mix(Lighten(c, 0.18f), c, p.y / kSquare), 7.0f, 0.7f);
    });
    k.Fill(
        [](P p) {
            return SdEllipse(p, {kMid, 36}, {30, 14});
        },
        [](P p, float) { return WithAlpha(kWhite, 0.35f * (1.0f - Clamp01((p.y - 22) / 28))); }, 2.0f);
    return Finish(k);
}

// A bar with fully round ends: the radius equals half the body's height, for instance 46 for h =
// 96. `alpha` applies to the body and not to the gloss.
SpriteImage Pill(int w, int h, Rgba c, float alpha, bool gloss, int sliceBorder) {
    Canvas k(w, h);
    const float r = h / 2.0f - 2.0f;
    const Shape body = [=](P p) {
        return SdRoundBox(p, {w / 2.0f, h / 2.0f}, {w / 2.0f - 2, h / 2.0f - 2}, r);
    };
    k.Fill(body, [&](P p, float d) {
        const Rgba base = Mix(Lighten(c, 0.15f), Darken(c, 0.1f), p.y / float(h));
        return WithAlpha(Bevel(body, p, d, base, h * 0.18f, 0.6f), alpha);
    });
    if (gloss) {
        k.FillColor(
            [=](P p) {
                // The gloss ends one radius before either end of the picture, where the outline
                // begins to curve. For the 512 × 40 bar the radius is 18 and the gloss is 476
                // wide.
                return SdRoundBox(p, {w / 2.0f, h * 0.32f}, {w / 2.0f - r, h * 0.1f}, h * 0.1f);
            },
            WithAlpha(kWhite, 0.35f), 1.5f);
    }
    SpriteImage s = Finish(k);
    // Two of the four borders are set and the other two stay 0. At a height of 96, borders of 48
    // on all sides would leave no middle row to stretch.
    if (sliceBorder > 0) s.border[0] = s.border[2] = sliceBorder;
    return s;
}

// A sunk track with a raised knob on it. The knob's centre is 48 pixels from the left or the right
// end, so the two states mirror each other, and its radius of 30 leaves some track visible around
// it.
SpriteImage Toggle(bool on) {
    Canvas k(192, 96);
    const Rgba c = on ? palette::kGreen : palette::kGrey;
    const Shape track = [](P p) { return SdRoundBox(p, {96, 48}, {88, 36}, 36); };
    k.Fill(track, [&](P p, float d) {
        const float inside = -d;
        const float f = 1.0f - Smooth(0.0f, 8.0f, inside);
        const float shade = Dot(Normal(track, p), P{palette::kLightX, palette::kLightY});
        // Just the side facing the light is darkened; the far side keeps the flat colour, unlike
        // in EmptyCell, where it is lightened.
        return shade > 0 ? Darken(c, 0.35f * shade * f) : c;
    });
    const P knob{on ? 144.0f : 48.0f, 46.0f};
    const Shape k1 = [=](P p) { return SdCircle(p, knob, 30); };
    k.Shadow(k1, 0.6f);
    k.Fill(k1, [&](P p, float d) { return Bevel(k1, p, d, kWhite, 6.0f, 0.5f); });
    return Finish(k);
}

SpriteImage Gradient(Rgba top, Rgba bottom) {
    Canvas k(16, 256);
    // The constant distance puts every pixel deep inside the shape, so the colour function fills
    // the whole canvas. The colour depends on y alone, which is why 16 pixels of width are enough.
    k.Fill([](P) { return -1e6f; }, [&](P p, float) { return Mix(top, bottom, Smooth(0.0f, 256.0f, p.y)); });
    return Finish(k);
}

// --- effects ---

SpriteImage SoftDot(int size, float sharpness) {
    // A white dot whose alpha falls from the middle to the rim by a power. At half the radius a
    // sharpness of 1.6 leaves 0.33 and one of 2.4 leaves 0.19, so a higher value gathers the light
    // in the middle.
    Canvas k(size, size);
    const float c = size / 2.0f;
    k.Fill(
        [&](P p) {
            return SdCircle(p, {c, c}, c);
        },
        [&](P p, float) {
            const float t = Len(p - P{c, c}) / c;
            // The clamp comes before the power: just outside the circle 1 - t is negative, and a
            // negative base with a fractional exponent gives NaN.
            return WithAlpha(kWhite, std::pow(Clamp01(1.0f - t), sharpness));
        });
    return Finish(k);
}

SpriteImage Sparkle() {
    Canvas k(64, 64);
    k.Glow([](P p) { return SdCircle(p, {32, 32}, 4); }, 20.0f, WithAlpha(kWhite, 0.6f));
    // Outer radius 30 against inner radius 5 with four points gives thin rays; the glow drawn
    // before it stays behind them.
    k.FillColor([](P p) { return SdPolygon(p, StarPolygon({32, 32}, 30, 5, 4)); }, kWhite);
    return Finish(k);
}

SpriteImage StarParticle() {
    Canvas k(64, 64);
    const auto star = StarPolygon({32, 34}, 28, 12, 5);
    k.FillColor([&](P p) { return SdPolygon(p, star); }, kWhite);
    return Finish(k);
}

SpriteImage SquareBit() {
    Canvas k(32, 32);
    // On 32 pixels PaintBlock works at scale 0.25, with a bevel of 2.5 pixels. The margin is given
    // in real pixels, hence 2 in place of the usual 5.
    PaintBlock(k, {0.92f, 0.92f, 0.92f, 1}, 2.0f);
    return Finish(k);
}

SpriteImage Shard() {
    Canvas k(48, 48);
    const std::vector<P> tri{{8, 40}, {24, 4}, {42, 30}};
    const Shape s = [&](P p) { return SdPolygon(p, tri); };
    k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, WithAlpha(kWhite, 0.9f), 5.0f); });
    return Finish(k);
}

SpriteImage Ring() {
    Canvas k(kSquare, kSquare);
    k.Fill(
        [](P p) {
            return SdRing(p, {kMid, kMid}, 52, 7);
        },
        [](P p, float) {
            // `t` is the distance from the middle line of the ring in units of 7 pixels. The alpha
            // falls with its square: 1 on the line, 0.75 at 3.5 pixels, 0 at 7.
            const float t = std::abs(Len(p - P{kMid, kMid}) - 52) / 7;
            return WithAlpha(kWhite, 1.0f - t * t);
        });
    return Finish(k);
}

SpriteImage LeafBit() {
    Canvas k(48, 48);
    const Shape s = [](P p) { return SdLeaf(p, {6, 42}, {42, 6}, 18); };
    k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, kWhite, 4.0f); });
    return Finish(k);
}

SpriteImage ScanMask() {
    Canvas k(kSquare, kSquare);
    // The same outline as a block of default margin, so the mask lines up with the blocks it is
    // laid over.
    k.FillColor(CellBody(5.0f), kWhite);
    SpriteImage s = Finish(k);
    s.maskOnly = true;
    return s;
}

SpriteImage HintFrame() {
    Canvas k(kSquare, kSquare);
    // Taking the absolute distance and subtracting 3.5 makes a 7-pixel band along the outline, 3.5
    // pixels to either side of it. The other frames are made the same way with their own widths.
    const Shape edge = [](P p) { return std::abs(CellBody(7.0f)(p)) - 3.5f; };
    k.Glow(edge, 7.0f, WithAlpha(Hex(0xFFF4B0), 0.9f));
    k.FillColor(edge, kWhite);
    return Finish(k);
}

/// The keyboard's board cursor: a thick bright frame with corner ticks, unlike the guide's soft hint.
SpriteImage KeyCursor() {
    Canvas k(kSquare, kSquare);
    const Shape edge = [](P p) { return std::abs(CellBody(4.0f)(p)) - 4.5f; };
    k.Glow(edge, 6.0f, WithAlpha(palette::kGold, 0.85f));
    k.FillColor(edge, kWhite);
    const Shape inner = [](P p) { return std::abs(CellBody(13.0f)(p)) - 1.5f; };
    k.FillColor(inner, WithAlpha(palette::kInk, 0.6f));
    return Finish(k);
}

/// The keyboard focus around a button; it stretches by its corners over buttons of any size.
SpriteImage FocusRing() {
    Canvas k(kSquare, kSquare);
    const Shape edge = [](P p) {
        // The band's outer corner starts 6 pixels from the picture's edge and has a radius of 34,
        // so it ends at 40. That is inside the slice border of 44, and the corners keep their
        // shape on wide buttons.
        return std::abs(SdRoundBox(p, {kMid, kMid}, {kMid - 10, kMid - 10}, 30.0f)) - 4.0f;
    };
    k.Glow(edge, 7.0f, WithAlpha(palette::kGold, 0.9f));
    k.FillColor(edge, kWhite);
    return Finish(k, 44);
}

/// The game's icon at `size` pixels: a little board of five blocks on the night-purple tile.
SpriteImage AppIcon(int size) {
    // All measures are shares of the edge, so one drawing serves the atlas picture and the sizes
    // asked for through DrawAppIcon.
    Canvas k(size, size);
    const float s = float(size);
    const Shape tile = [s](P p) {
        return SdRoundBox(p, {s * 0.5f, s * 0.5f}, {s * 0.46f, s * 0.46f}, s * 0.2f);
    };
    k.Fill(tile, [&](P p, float d) {
        const Rgba base = Mix(palette::kBackgroundTop, palette::kBackgroundBottom, p.y / s);
        return Bevel(tile, p, d, base, s * 0.03f, 0.5f);
    });
    // Blocks in three colours on a 3 × 3 grid; the empty spots show sunk cells.
    const char* layout[3] = {"11.", "2.3", "233"};
    // At 128 pixels a cell is 33 wide and the grid starts at 64 - 49.5 = 14.5. The floor of 4
    // keeps a drawable canvas for very small icons.
    const int cell = std::max(4, int(s * 0.26f));
    const float origin = s * 0.5f - 1.5f * float(cell);
    // The digits in the layout pick from this list, counting from 1: '3' is the sky blue of block
    // 6.
    const Rgba colours[3] = {palette::kBlocks[0], palette::kBlocks[2], palette::kBlocks[5]};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Each cell gets a canvas of its own because PaintBlock fills the canvas it is given;
            // the result is then copied onto the tile.
            Canvas piece(cell, cell);
            if (layout[r][c] == '.')
                piece.FillColor(CellBody(float(cell) * 0.06f, float(cell)), WithAlpha(palette::kCell, 0.9f));
            else
                PaintBlock(piece, colours[layout[r][c] - '1'], float(cell) * 0.03f);
            // The origin is cut to a whole pixel before the cells are added, so neighbours keep
            // the same distance: 14, 47 and 80 at 128 pixels. Rounding each position by itself
            // could leave uneven gaps.
            const int x0 = int(origin) + c * cell, y0 = int(origin) + r * cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) k.Over(x0 + x, y0 + y, piece.At(x, y), 1.0f);
        }
    return Finish(k);
}

// --- obstacles: one look per number of layers left ---

void Pips(Canvas& k, int layers) {
    // Up to three layers the obstacle's own drawing shows the number. From four on it is counted
    // in dots, from right to left. Nine dots, the most the makers ask for, reach from x = 112 to
    // 20; many more would run off the picture.
    if (layers < 4) return;
    for (int i = 0; i < layers; ++i) {
        const P c{112.0f - float(i) * 11.5f, 113.0f};
        k.FillColor([&](P p) { return SdCircle(p, c, 5.5f); }, WithAlpha(Hex(0x1B1646), 0.7f));
        k.FillColor([&](P p) { return SdCircle(p, c, 3.8f); }, kWhite);
    }
}

// The distance to a line through the points, as the nearest of its thick segments. With fewer than
// two points there is no segment and the huge start value remains, so nothing is drawn.
float Polyline(P p, const std::vector<P>& pts, float r) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdCapsule(p, pts[i - 1], pts[i], r));
    return d;
}

SpriteImage Ice(int layers) {
    Canvas k(kSquare, kSquare);
    const Shape body = CellBody(5.0f);
    // Thickness stops growing at 5 layers: the alpha goes from 0.44 with one layer to 0.76 with
    // five or more, and Pips tells the higher numbers apart.
    const int thick = std::min(layers, 5);
    const float alpha = 0.36f + 0.08f * float(thick);
    k.Fill(body, [&](P p, float d) {
        const float t = Clamp01((p.x + p.y) / (2.0f * kSquare));
        const Rgba base = WithAlpha(Mix(Lighten(palette::kIce, 0.55f), palette::kIce, t), alpha);
        return Bevel(body, p, d, base, 8.0f + float(thick), 0.8f);
    });
    // A bright line centred 2 pixels inside the edge, 3.4 pixels wide for one layer and 7.4 for
    // five.
    k.FillColor([&](P p) { return std::abs(body(p) + 2.0f) - (1.2f + 0.5f * float(thick)); },
                WithAlpha(kWhite, 0.8f));
    if (layers >= 2) {
        k.FillColor([&](P p) { return std::abs(CellBody(16.0f)(p)) - 1.2f; }, WithAlpha(kWhite, 0.4f));
    }
    k.FillColor([](P p) { return SdCapsule(p, {28, 62}, {62, 28}, 3.2f); }, WithAlpha(kWhite, 0.55f), 1.5f);
    k.FillColor([](P p) { return SdCapsule(p, {34, 80}, {80, 34}, 2.0f); }, WithAlpha(kWhite, 0.4f), 1.5f);
    // The fewer layers are left, the more the ice has cracked.
    static const std::vector<std::vector<P>> cracks = {
        {{64, 64}, {78, 52}, {86, 30}, {96, 14}},   {{64, 64}, {50, 70}, {30, 68}, {12, 80}},
        {{64, 64}, {70, 82}, {62, 100}, {68, 116}}, {{64, 64}, {84, 74}, {100, 70}, {116, 84}},
        {{64, 64}, {54, 48}, {40, 40}, {30, 18}},
    };
    // The cracks are taken from the front of the list, so those already shown stay where they are
    // when another layer breaks and new ones join them: 1, then 3, then 5. The last number must
    // not exceed the length of the list.
    const int crackCount = layers == 1 ? 5 : layers == 2 ? 3 : layers == 3 ? 1 : 0;
    for (int i = 0; i < crackCount; ++i) {
        const auto& line = cracks[size_t(i)];
        // A wide dark stroke first and a thin white one over it, so the crack shows on both light
        // and dark blocks.
        k.FillColor([&](P p) { return Polyline(p, line, 2.2f); },
                    WithAlpha(Darken(palette::kIce, 0.45f), 0.55f));
        k.FillColor([&](P p) { return Polyline(p, line, 0.9f); }, WithAlpha(kWhite, 0.95f));
    }
    Pips(k, layers);
    return Finish(k);
}

// A line from a to b bent into one and a half waves, as 17 points. Each is moved sideways along
// the normal by a sine; unless the sine of `phase` is 0, the first and last points are moved off a
// and b too. The lower bound on the length avoids a division by zero when a equals b.
std::vector<P> Wavy(P a, P b, float amplitude, float phase) {
    std::vector<P> pts;
    const P dir = b - a;
    const P n = P{-dir.y, dir.x} * (1.0f / std::max(1e-6f, Len(dir)));
    for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16.0f;
        pts.push_back(a + dir * t + n * (amplitude * std::sin(t * kPi * 3.0f + phase)));
    }
    return pts;
}

SpriteImage Timbo(int layers) {
    Canvas k(kSquare, kSquare);
    // From three layers on the cell behind the vines darkens as well: alpha 0.36 for three, 0.6
    // for five and more.
    if (layers >= 3)
        k.FillColor(CellBody(5.0f),
                    WithAlpha(Darken(palette::kVine, 0.3f), 0.12f * float(std::min(layers, 5))));
    const std::vector<std::pair<P, P>> strands = {
        {{6, 10}, {122, 118}}, {{122, 10}, {6, 118}}, {{2, 64}, {126, 60}}, {{64, 2}, {60, 126}}};
    // One strand per layer, up to the four in the list. The first strands stay the same for any
    // number, so losing a layer takes away the strand drawn last.
    const int count = std::min(layers, 4);
    for (int i = 0; i < count; ++i) {
        const auto pts = Wavy(strands[size_t(i)].first, strands[size_t(i)].second, 7.0f, float(i) * 1.7f);
        const Shape vine = [&](P p) { return Polyline(p, pts, 5.5f); };
        k.Shadow(vine, 0.5f, 0.8f);
        k.Fill(vine, [&](P p, float d) { return Bevel(vine, p, d, palette::kVine, 4.0f); });
        // Leaves grow at points 3, 8 and 13 of the 17. Starting above 0 matters, since the
        // direction of the vine is taken from the point before.
        for (size_t j = 3; j < pts.size(); j += 5) {
            const P at = pts[j];
            const P dir = pts[j] - pts[j - 1];
            // The normal of the vine, scaled to 18 pixels: the length of the leaf, which stands at
            // a right angle to its strand.
            const P side = P{-dir.y, dir.x} * (18.0f / std::max(1e-6f, Len(dir)));
            const Shape leaf = [&](P p) { return SdLeaf(p, at, at + side, 11.0f); };
            k.Fill(leaf,
                   [&](P p, float d) { return Bevel(leaf, p, d, Lighten(palette::kVine, 0.25f), 3.0f); });
        }
    }
    Pips(k, layers);
    return Finish(k);
}

// Draws a chain from a to b. The distance is divided into steps of about 17 pixels: 120 pixels
// give 7 steps of 17.1, with a link at both ends and so 8 links. The ends must be at least 17
// pixels apart, or there would be no step to divide by; the lines in Chain are 108 pixels and
// more.
void ChainAlong(Canvas& k, P a, P b) {
    const P dir = b - a;
    const float len = Len(dir);
    const P u = dir * (1.0f / len);
    const float angle = std::atan2(u.y, u.x);
    const int links = int(len / 17.0f);
    const Shape chain = [&](P p) {
        // Turns the pixel into the chain's own frame, with a at the origin and b on the positive x
        // axis, so the links can be laid out along x for any direction.
        const P q = Rot(p - a, -angle);
        float d = 1e9f;
        for (int i = 0; i <= links; ++i) {
            const float x = float(i) * len / float(links);
            // Even links are seen from the front, as open ovals; odd ones from the side, as bars
            // of 16 pixels between their end points. The bars overlap the ovals, which joins them
            // into a chain.
            if (i % 2 == 0)
                d = std::min(d, std::abs(SdEllipse(q, {x, 0}, {12, 8})) - 3.2f);
            else
                d = std::min(d, SdCapsule(q, {x - 8, 0}, {x + 8, 0}, 3.4f));
        }
        return d;
    };
    k.Shadow(chain, 0.5f, 0.9f);
    k.Fill(chain, [&](P p, float d) { return Bevel(chain, p, d, palette::kSteel, 3.0f, 1.2f); });
}

SpriteImage Chain(int layers) {
    Canvas k(kSquare, kSquare);
    const std::vector<std::pair<P, P>> lines = {
        {{4, 64}, {124, 64}}, {{10, 10}, {118, 118}}, {{118, 10}, {10, 118}}, {{64, 4}, {64, 124}}};
    // One layer is a single level chain without a lock. Two are the crossed diagonals with a lock,
    // the third adds the level chain and the fourth the upright one. The lock comes after the
    // chains so that it lies over their crossing.
    if (layers == 1)
        ChainAlong(k, lines[0].first, lines[0].second);
    else {
        ChainAlong(k, lines[1].first, lines[1].second);
        ChainAlong(k, lines[2].first, lines[2].second);
        if (layers >= 3) ChainAlong(k, lines[0].first, lines[0].second);
        if (layers >= 4) ChainAlong(k, lines[3].first, lines[3].second);
        // Keeps the part of the ring above y = 64. The lock's body starts at y = 60 and is drawn
        // later, so it hides the cut ends.
        const Shape shackle = [](P p) { return Both(SdRing(p, {64, 60}, 11, 3.2f), p.y - 64); };
        const Shape lockBody = [](P p) { return SdRoundBox(p, {64, 74}, {17, 14}, 4); };
        k.Fill(shackle, [&](P p, float d) { return Bevel(shackle, p, d, palette::kSteel, 2.0f); });
        k.Shadow(lockBody, 0.5f);
        k.Fill(lockBody, [&](P p, float d) { return Bevel(lockBody, p, d, palette::kGold, 4.0f); });
        k.FillColor(
            [](P p) {
                return Union(SdCircle(p, {64, 71}, 3.5f), SdCapsule(p, {64, 71}, {64, 80}, 1.6f));
            },
            Darken(palette::kGold, 0.6f));
    }
    Pips(k, layers);
    return Finish(k);
}

SpriteImage Bubble(int layers) {
    Canvas k(kSquare, kSquare);
    const P c{kMid, kMid};
    // The film gets denser with the layers, from 0.15 to 0.35 at five, and stays there for more.
    const float fillAlpha = 0.10f + 0.05f * float(std::min(layers, 5));
    k.Fill([&](P p) { return SdCircle(p, c, 58); },
           [&](P p, float) {
               const P v = p - c;
               const float t = Len(v) / 58.0f;
               const float angle = std::atan2(v.y, v.x);
               // Pink grows towards the right side and, in the next step, yellow towards the upper
               // left, as y points down and the sine is negative above the middle. The negative
               // halves are clamped to 0, so the rest keeps the bubble's blue.
               Rgba tint = Mix(palette::kBubble, Hex(0xFFB3E6), 0.35f * std::max(0.0f, std::cos(angle)));
               tint = Mix(tint, Hex(0xFFF3A0), 0.25f * std::max(0.0f, -std::sin(angle + 0.6f)));
               // The cube keeps the middle clear and thickens the rim: with one layer the alpha is
               // 0.15 in the centre, about 0.21 at half the radius and 0.60 at the edge.
               return WithAlpha(tint, fillAlpha + 0.45f * t * t * t);
           });
    k.FillColor([&](P p) { return SdRing(p, c, 57, 1.6f); }, WithAlpha(kWhite, 0.85f));
    if (layers >= 2) k.FillColor([&](P p) { return SdRing(p, c, 46, 1.4f); }, WithAlpha(kWhite, 0.55f));
    if (layers >= 3) k.FillColor([&](P p) { return SdRing(p, c, 35, 1.2f); }, WithAlpha(kWhite, 0.45f));
    k.Fill(
        [](P p) {
            return SdEllipse(p, {42, 38}, {17, 10});
        },
        [](P p, float) { return WithAlpha(kWhite, 0.85f - 0.4f * Clamp01((p.y - 28) / 20)); }, 2.0f);
    k.FillColor([](P p) { return SdCircle(p, {84, 92}, 5); }, WithAlpha(kWhite, 0.45f), 1.5f);
    Pips(k, layers);
    return Finish(k);
}

SpriteImage Net(int layers) {
    Canvas k(kSquare, kSquare);
    const Shape body = CellBody(6.0f);
    // More layers mean a tighter net of thicker rope: one layer gives a mesh of 42.7 pixels, six
    // give 16. Beyond six the mesh stays as it is.
    const float spacing = float(kSquare) / float(2 + std::min(layers, 6));
    const float width = 1.6f + 0.3f * float(std::min(layers, 6));
    const float s2 = 0.70710678f;
    // Turns the picture by 45 degrees and measures the distance to the nearest rope in both
    // directions. Rounding finds that rope: with a mesh of 32 and u = 40 it is the one at 32, 8
    // pixels away.
    auto lines = [&](P p, float w) {
        const float u = (p.x + p.y) * s2, v = (p.x - p.y) * s2;
        const float du = std::abs(u - spacing * std::round(u / spacing));
        const float dv = std::abs(v - spacing * std::round(v / spacing));
        return std::min(du, dv) - w;
    };
    // The same folding in both directions at once gives the offset from the nearest crossing, so
    // one circle stands for every knot.
    auto knots = [&](P p, float r) {
        const float u = (p.x + p.y) * s2, v = (p.x - p.y) * s2;
        const P q{u - spacing * std::round(u / spacing), v - spacing * std::round(v / spacing)};
        return Len(q) - r;
    };
    // Dark and wider first, then the ropes, then the knots: the dark pass is left as an outline
    // around both. Cutting with the body keeps the net inside the rounded cell.
    k.FillColor([&](P p) { return Both(Union(lines(p, width + 1.3f), knots(p, width + 3.0f)), body(p)); },
                WithAlpha(Darken(palette::kRope, 0.55f), 0.8f));
    k.FillColor([&](P p) { return Both(lines(p, width), body(p)); }, palette::kRope);
    k.FillColor([&](P p) { return Both(knots(p, width + 1.6f), body(p)); }, Lighten(palette::kRope, 0.3f));
    k.FillColor([&](P p) { return std::abs(body(p) + 2.5f) - 2.5f; },
                WithAlpha(Darken(palette::kRope, 0.25f), 0.95f));
    Pips(k, layers);
    return Finish(k);
}

SpriteImage Leaf(int layers) {
    Canvas k(kSquare, kSquare);
    struct L {
        P a, b;
        float w;
        // Above 0 the leaf is lightened by this share, below 0 darkened.
        float tone;
    };
    const std::vector<L> leaves = {{{10, 118}, {104, 24}, 54, 0.0f},
                                   {{120, 114}, {30, 18}, 46, 0.12f},
                                   {{64, 6}, {60, 116}, 40, -0.1f},
                                   {{4, 40}, {124, 80}, 36, 0.2f}};
    // One leaf per layer up to four. Later leaves lie on top of earlier ones, so removing a layer
    // takes the topmost leaf and uncovers the one below.
    const int count = std::min(layers, 4);
    for (int i = 0; i < count; ++i) {
        const L& l = leaves[size_t(i)];
        const Shape s = [&](P p) { return SdLeaf(p, l.a, l.b, l.w); };
        const Rgba base = l.tone >= 0 ? Lighten(palette::kLeaf, l.tone) : Darken(palette::kLeaf, -l.tone);
        k.Shadow(s, 0.6f);
        k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, base, 6.0f); });
        const P mid = (l.a + l.b) * 0.5f;
        const P along = (l.b - l.a) * (1.0f / Len(l.b - l.a));
        const P side{-along.y, along.x};
        const Rgba vein = WithAlpha(Darken(base, 0.35f), 0.8f);
        // The middle vein stops 8 pixels short of both tips. It is cut with the leaf's own shape,
        // as are the side veins, so none of them sticks out where the leaf is narrow.
        k.FillColor([&](P p) { return Both(SdCapsule(p, l.a + along * 8, l.b - along * 8, 1.4f), s(p)); },
                    vein);
        // Five starting points from 28 pixels before the middle to 28 after it, with a vein to
        // either side. Their ends lie 10 pixels further along, so the veins lean towards `b`.
        for (int j = -2; j <= 2; ++j) {
            const P from = mid + along * (float(j) * 14.0f);
            for (float sgn : {-1.0f, 1.0f}) {
                const P to = from + along * 10.0f + side * (sgn * l.w * 0.35f);
                k.FillColor([&](P p) { return Both(SdCapsule(p, from, to, 1.0f), s(p)); }, vein);
            }
        }
    }
    Pips(k, layers);
    return Finish(k);
}

// --- item icons: coloured, with the shared shadow ---

SpriteImage ItemIcon(const Shape& shape, Rgba c, float bevel = 7.0f) {
    // The common look of the item icons, from back to front: shadow, a near-white shape 3 pixels
    // larger, then the coloured shape. The larger one shows as an outline that parts the icon from
    // the block under it.
    Canvas k(kSquare, kSquare);
    k.Shadow(shape);
    // Subtracting from a distance grows the shape by that many pixels on every side; adding
    // shrinks it, as StarItem does.
    k.FillColor([&](P p) { return shape(p) - 3.0f; }, WithAlpha(kWhite, 0.95f));
    k.Fill(shape, [&](P p, float d) {
        return Bevel(shape, p, d, Mix(Lighten(c, 0.2f), Darken(c, 0.12f), p.y / kSquare), bevel);
    });
    return Finish(k);
}

SpriteImage Gem() {
    const std::vector<P> gem{{36, 30}, {92, 30}, {112, 54}, {64, 108}, {16, 54}};
    const Rgba c = Hex(0x46B8FF);
    Canvas k(kSquare, kSquare);
    const Shape body = [&](P p) { return SdPolygon(p, gem); };
    k.Shadow(body);
    k.FillColor([&](P p) { return body(p) - 3.0f; }, WithAlpha(kWhite, 0.95f));
    k.Fill(body, [&](P p, float d) {
        return Bevel(body, p, d, Mix(Lighten(c, 0.2f), Darken(c, 0.2f), p.y / kSquare), 5.0f);
    });
    // Facets: a lighter crown and a darker right half of the pavilion.
    k.FillColor(
        [&](P p) {
            return Both(SdPolygon(p, {{36, 30}, {92, 30}, {80, 54}, {48, 54}}), body(p));
        },
        WithAlpha(kWhite, 0.35f));
    k.FillColor(
        [&](P p) {
            return Both(SdPolygon(p, {{64, 54}, {112, 54}, {64, 108}}), body(p));
        },
        WithAlpha(Darken(c, 0.5f), 0.3f));
    // The line at y = 54, where the crown meets the lower part; the two facets above end on the
    // same height.
    k.FillColor(
        [&](P p) {
            return Both(SdCapsule(p, {16, 54}, {112, 54}, 1.0f), body(p));
        },
        WithAlpha(kWhite, 0.6f));
    return Finish(k);
}

SpriteImage Coin() {
    Canvas k(kSquare, kSquare);
    const Shape body = [](P p) { return SdCircle(p, {kMid, kMid}, 46); };
    k.Shadow(body);
    k.FillColor([&](P p) { return body(p) - 3; }, kWhite);
    k.Fill(body, [&](P p, float d) { return Bevel(body, p, d, palette::kGold, 9.0f); });
    k.FillColor([](P p) { return SdRing(p, {kMid, kMid}, 34, 2); }, Darken(palette::kGold, 0.25f));
    const auto star = StarPolygon({kMid, kMid + 2}, 22, 9, 5);
    k.FillColor([&](P p) { return SdPolygon(p, star); }, Lighten(palette::kGold, 0.45f));
    return Finish(k);
}

SpriteImage Clover() {
    const Shape shape = [](P p) {
        float d = SdCapsule(p, {64, 70}, {80, 116}, 5);
        // Four circles a quarter turn apart, started at 45 degrees. They sit on the diagonals,
        // which leaves the gap at the bottom free for the stem.
        for (int i = 0; i < 4; ++i) {
            const P c = P{kMid, 60} + Rot(P{0, -22}, float(i) * kPi / 2.0f + kPi / 4.0f);
            d = Union(d, SdCircle(p, c, 20));
        }
        return d;
    };
    return ItemIcon(shape, Hex(0x3CCB5A));
}

SpriteImage Heart() {
    const Shape shape = [](P p) {
        // Two circles for the lobes and a triangle for the point. The triangle starts at y = 60,
        // inside the circles, so no seam shows between them.
        return Union(Union(SdCircle(p, {44, 50}, 26), SdCircle(p, {84, 50}, 26)),
                     SdPolygon(p, {{20, 60}, {108, 60}, {64, 108}}));
    };
    return ItemIcon(shape, Hex(0xFF4F7B));
}

SpriteImage Moon() {
    const Shape shape = [](P p) { return Cut(SdCircle(p, {60, 64}, 46), SdCircle(p, {84, 50}, 38)); };
    return ItemIcon(shape, Hex(0xFFD84A));
}

SpriteImage Flower() {
    const Shape petals = [](P p) {
        float d = 1e9f;
        for (int i = 0; i < 5; ++i)
            d = Union(d, SdCircle(p, P{kMid, kMid} + Rot(P{0, -28}, float(i) * 2 * kPi / 5), 21));
        return d;
    };
    SpriteImage s = ItemIcon(petals, Hex(0xFF7FC8));
    return s;
}

SpriteImage StarItem() {
    const auto star = StarPolygon({kMid, 68}, 54, 24, 5);
    // The star is built once, outside the shape, since the shape is evaluated for every pixel.
    // Capturing it by reference works because ItemIcon has finished drawing before it returns.
    return ItemIcon([&](P p) { return SdPolygon(p, star) + 2.0f; }, palette::kGold);
}

SpriteImage CrownItem() {
    const std::vector<P> crown{{20, 96}, {14, 36}, {42, 62}, {64, 24}, {86, 62}, {114, 36}, {108, 96}};
    // The outset of 3 pixels also rounds the crown's sharp corners.
    return ItemIcon([&](P p) { return SdPolygon(p, crown) - 3.0f; }, palette::kGold);
}

// --- UI glyphs: white, coloured by the Image colour, with the shared shadow ---

SpriteImage Glyph(const Shape& shape) {
    Canvas k(kSquare, kSquare);
    k.Shadow(shape, 1.0f, 0.9f);
    k.FillColor(shape, kWhite);
    return Finish(k);
}

float Speaker(P p) {
    return Union(SdRoundBox(p, {36, 64}, {10, 14}, 3),
                 SdPolygon(p, {{40, 52}, {66, 30}, {66, 98}, {40, 76}}));
}

float Wave(P p, float r) {
    // Keeps the part of the ring in a wedge opening to the right from (66, 64), about 48 degrees
    // up and down. Waves of different radius share the wedge and so line up.
    return Both(SdRing(p, {66, 64}, r, 5), std::abs(p.y - 64) - (p.x - 66) * 1.1f);
}

float NoteShape(P p) {
    float d = Union(SdEllipse(p, {44, 94}, {15, 11}), SdEllipse(p, {90, 86}, {15, 11}));
    d = Union(d, SdCapsule(p, {57, 94}, {57, 34}, 4.5f));
    d = Union(d, SdCapsule(p, {103, 86}, {103, 26}, 4.5f));
    d = Union(d, SdPolygon(p, {{53, 30}, {107, 20}, {107, 36}, {53, 46}}));
    return d;
}

float Slash(P p) {
    return SdCapsule(p, {24, 24}, {104, 104}, 6);
}

// `gapStart` and `gapEnd` are angles in radians with y pointing down, so -1.9 … -1.0 is a gap near
// the top. With `both` a second gap and head are added half a turn further on.
float Arrowed(P p, float gapStart, float gapEnd, bool both) {
    // A circle of arrows: a ring with a gap and a head at the end of each arc.
    const P c{64, 66};
    const P v = p - c;
    float angle = std::atan2(v.y, v.x);
    // The angle from atan2 lies between -pi and pi, while the second gap may reach beyond that.
    // Raising it by whole turns until it is at or past `from` makes one comparison enough: for the
    // gap 1.24 … 2.04 an angle of -3 becomes 3.28 and is outside.
    auto inGap = [&](float from, float to) {
        float a = angle;
        while (a < from) a += 2 * kPi;
        return a <= to;
    };
    float d = SdRing(p, c, 34, 7.5f);
    // A positive distance of at least 8 puts the pixel outside the ring, which cuts the gap out.
    if (inGap(gapStart, gapEnd) || (both && inGap(gapStart + kPi, gapEnd + kPi))) d = std::max(d, 8.0f);
    // A triangle whose base, 36 pixels wide, straddles the ring at the angle `at` and whose point
    // runs 20 pixels along the tangent. At radius 34 that is about 0.59 radians, so it stays short
    // of the far end of the gaps used here, 0.8 and 0.9 wide.
    auto head = [&](float at, float sgn) {
        const P tip = c + Rot(P{34, 0}, at);
        const P tangent = Rot(P{0, sgn}, at);
        const P out = Rot(P{1, 0}, at);
        return SdPolygon(p, {tip + out * 18.0f, tip + tangent * 20.0f, tip - out * 18.0f});
    };
    d = Union(d, head(gapStart, 1.0f));
    if (both) d = Union(d, head(gapStart + kPi, 1.0f));
    return d;
}

float Gear(P p) {
    const P c{kMid, kMid};
    float d = SdCircle(p, c, 34);
    for (int i = 0; i < 8; ++i) {
        // Turns the pixel back by i eighths of a turn and tests it against one tooth above the
        // centre, rather than turning the tooth. The teeth start 30 pixels out, inside the disc of
        // 34, so they are joined to it.
        const P q = Rot(p - c, -float(i) * kPi / 4.0f);
        d = Union(d, SdRoundBox(q, {0, -40}, {8, 10}, 3));
    }
    return Cut(d, SdCircle(p, c, 14));
}

float Cup(P p) {
    float bowl = Union(SdRoundBox(p, {64, 38}, {32, 14}, 4), SdCircle(p, {64, 46}, 30));
    // Cuts the bowl flat at y = 24; the circle alone would bulge up to y = 16 above the rim.
    bowl = Both(bowl, 24 - p.y);
    // Of the handle's ring the part left of x = 38 is kept, so it does not show through as part of
    // the bowl's outline. The right handle is the mirror image about x = 64.
    float d = Union(bowl, Both(SdRing(p, {30, 46}, 14, 4.5f), p.x - 38));
    d = Union(d, Both(SdRing(p, {98, 46}, 14, 4.5f), 90 - p.x));
    d = Union(d, SdCapsule(p, {64, 74}, {64, 94}, 7));
    d = Union(d, SdRoundBox(p, {64, 104}, {28, 8}, 4));
    return d;
}

/// A day cell of the calendar: a raised tile, or a flat sunk one for days still to come.
SpriteImage CalendarDay(bool enabled) {
    Canvas k(kSquare, kSquare);
    const Shape tile = [](P p) { return SdRoundBox(p, {kMid, kMid}, {kMid - 6, kMid - 6}, 28.0f); };
    if (!enabled) {
        k.FillColor(tile, WithAlpha(Darken(palette::kCell, 0.2f), 0.75f));
        return Finish(k);
    }
    k.Shadow(tile, 1.0f, 0.6f);
    const Rgba base = Lighten(palette::kCell, 0.16f);
    k.Fill(tile, [&](P p, float d) {
        return Bevel(tile, p, d, Mix(Lighten(base, 0.1f), Darken(base, 0.1f), p.y / kSquare), 8.0f, 0.7f);
    });
    return Finish(k);
}

/// The selection: a gold frame with a soft glow round the tile.
SpriteImage CalendarSelected() {
    Canvas k(kSquare, kSquare);
    const Shape frame = [](P p) {
        // The band lies 4 … 14 pixels from the picture's edge and so covers the tile's own edge at
        // 6.
        return std::abs(SdRoundBox(p, {kMid, kMid}, {kMid - 9, kMid - 9}, 26.0f)) - 5.0f;
    };
    k.Glow(frame, 8.0f, WithAlpha(palette::kGold, 0.55f));
    k.Fill(frame, [&](P p, float d) { return Bevel(frame, p, d, palette::kGold, 3.0f); });
    return Finish(k);
}

/// A won day: a gold seal with a white tick.
SpriteImage CalendarFinished() {
    Canvas k(kSquare, kSquare);
    // Sixteen points with radii of 54 and 46 make the toothed edge of a seal.
    const std::vector<P> seal = StarPolygon({kMid, kMid}, 54, 46, 16);
    const Shape body = [&](P p) { return SdPolygon(p, seal); };
    k.Shadow(body);
    k.Fill(body, [&](P p, float d) {
        return Bevel(body, p, d,
                     Mix(Lighten(palette::kGold, 0.2f), Darken(palette::kGold, 0.15f), p.y / kSquare), 7.0f);
    });
    k.FillColor([](P p) { return SdCircle(p, {kMid, kMid}, 36); }, Darken(palette::kGold, 0.12f));
    const Shape tick = [](P p) {
        // Both strokes share the point (58, 82), where their round ends form the corner of the
        // tick.
        return Union(SdCapsule(p, {42, 66}, {58, 82}, 7), SdCapsule(p, {58, 82}, {88, 48}, 7));
    };
    k.Shadow(tick, 0.6f, 0.7f);
    k.FillColor(tick, kWhite);
    return Finish(k);
}

/// Today: a pink halo behind the day's tile.
SpriteImage CalendarToday() {
    Canvas k(kSquare, kSquare);
    const Shape ring = [](P p) { return std::abs(SdCircle(p, {kMid, kMid}, 50)) - 5.0f; };
    k.Glow(ring, 10.0f, WithAlpha(Hex(0xFF8AD8), 0.6f));
    k.FillColor(ring, Hex(0xFF8AD8));
    return Finish(k);
}

SpriteImage TrophyLocked() {
    Canvas k(kSquare, kSquare);
    const Shape cup = [](P p) { return Cup(p); };
    k.FillColor(cup, WithAlpha(palette::kPanelDark, 0.9f));
    // A faint line centred 2 pixels inside the outline, which keeps the dark cup visible on dark
    // panels.
    k.FillColor([&](P p) { return std::abs(cup(p) + 2) - 1.2f; }, WithAlpha(kWhite, 0.25f));
    return Finish(k);
}

SpriteImage BadgeFrame() {
    Canvas k(kSquare, kSquare);
    std::vector<P> hex;
    // A hexagon standing on a corner: the first point is 56 above the centre and the others follow
    // in steps of 60 degrees.
    for (int i = 0; i < 6; ++i) hex.push_back(P{kMid, kMid} + Rot(P{0, -56}, float(i) * kPi / 3));
    const Shape s = [&](P p) { return SdPolygon(p, hex) + 2; };
    k.Shadow(s);
    k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, palette::kPurple, 9.0f); });
    k.FillColor([&](P p) { return std::abs(s(p) + 10) - 2; }, WithAlpha(kWhite, 0.5f));
    return Finish(k);
}

// The clock leaves room around its face for the whole of its shadow (offset and blur, twice the
// 128-pixel size here), so the picture's edge never cuts it off.
constexpr float kClockFace = 104.0f;
constexpr float kClockGroove = 91.0f;

SpriteImage ClockRing() {
    Canvas k(256, 256);
    // The same centre, radius and canvas size as the groove in ClockFace, so the ring fits when
    // the two pictures are laid over each other. Its width is one less than the groove's, which
    // leaves a dark edge around it.
    const Shape ring = [](P p) { return SdRing(p, {128, 128}, kClockGroove, 12); };
    k.Fill(ring, [&](P p, float d) { return Bevel(ring, p, d, palette::kGold, 7.0f); });
    return Finish(k);
}

SpriteImage ClockFace() {
    Canvas k(256, 256);
    const Shape face = [](P p) { return SdCircle(p, {128, 128}, kClockFace); };
    // At scale 2 the shadow reaches 2 × (4 + 7) = 22 pixels further than the face: 104 + 22 = 126
    // of the 128 available.
    k.Shadow(face, 2.0f);
    k.Fill(face, [&](P p, float d) { return Bevel(face, p, d, palette::kPanelDark, 9.0f); });
    const Shape groove = [](P p) { return SdRing(p, {128, 128}, kClockGroove, 13); };
    k.FillColor(groove, Darken(palette::kPanelDark, 0.35f));
    return Finish(k);
}

// --- journey: badges and the pictures along a theme's map ---

Shape ItemShape(int which, P c, float r) {
    // The badge glyphs, fitted in a circle of radius `r` around `c` (drawn in a 128 box, then moved):
    // star, heart, moon, flower, crown, gem, anchor, leaf, sun.
    const float k = r / 54.0f;
    // Maps a pixel of the target picture back into the 128 box in which the glyphs are drawn. With
    // r = 30 a point 30 to the right of `c` lands 54 to the right of the middle, at x = 118.
    auto to = [=](P p) { return P{(p.x - c.x) / k + kMid, (p.y - c.y) / k + kMid}; };
    // The shapes below are returned and used later, so they capture by copy. Each multiplies its
    // distance by `k`, which turns box pixels back into picture pixels; without that, edges,
    // bevels and shadows would come out in the wrong width.
    switch (which % 9) {
        case 0:
            return [=](P p) { return SdPolygon(to(p), StarPolygon({kMid, 68}, 54, 24, 5)) * k; };
        case 1:
            return [=](P p) {
                const P q = to(p);
                return Union(Union(SdCircle(q, {44, 50}, 26), SdCircle(q, {84, 50}, 26)),
                             SdPolygon(q, {{20, 60}, {108, 60}, {64, 108}})) *
                       k;
            };
        case 2:
            return [=](P p) {
                const P q = to(p);
                return Cut(SdCircle(q, {60, 64}, 46), SdCircle(q, {84, 50}, 38)) * k;
            };
        case 3:
            return [=](P p) {
                const P q = to(p);
                float d = 1e9f;
                for (int i = 0; i < 5; ++i)
                    d = Union(d, SdCircle(q, P{kMid, kMid} + Rot(P{0, -28}, float(i) * 2 * kPi / 5), 21));
                return d * k;
            };
        case 4:
            return [=](P p) {
                return SdPolygon(to(p),
                                 {{20, 96}, {14, 36}, {42, 62}, {64, 24}, {86, 62}, {114, 36}, {108, 96}}) *
                       k;
            };
        case 5:
            return [=](P p) {
                return SdPolygon(to(p), {{36, 30}, {92, 30}, {112, 54}, {64, 108}, {16, 54}}) * k;
            };
        case 6:
            return [=](P p) {
                const P q = to(p);
                float d = SdRing(q, {64, 24}, 10, 5);
                d = Union(d, SdCapsule(q, {64, 34}, {64, 104}, 7));
                d = Union(d, SdCapsule(q, {42, 48}, {86, 48}, 6));
                d = Union(d, Both(SdRing(q, {64, 62}, 42, 6.5f), q.y - 78));
                d = Union(d, SdPolygon(q, {{10, 66}, {32, 80}, {16, 92}}));
                return Union(d, SdPolygon(q, {{118, 66}, {96, 80}, {112, 92}})) * k;
            };
        case 7:
            return [=](P p) {
                const P q = to(p);
                return Union(SdLeaf(q, {26, 104}, {104, 24}, 50), SdCapsule(q, {18, 112}, {40, 90}, 5)) * k;
            };
        default:
            return [=](P p) {
                const P q = to(p);
                float d = SdCircle(q, {kMid, kMid}, 28);
                // Eight rays from 40 to 54 pixels out. With their round ends of 6 they start at
                // 34, which leaves a gap of 6 around the disc of 28.
                for (int i = 0; i < 8; ++i) {
                    const P dir = Rot(P{0, -1}, float(i) * kPi / 4);
                    d = Union(d, SdCapsule(q, P{kMid, kMid} + dir * 40.0f, P{kMid, kMid} + dir * 54.0f, 6));
                }
                return d * k;
            };
    }
}

SpriteImage ThemeBadgeFrame(int theme) {
    Canvas k(kSquare, kSquare);
    std::vector<P> hex;
    for (int i = 0; i < 6; ++i) hex.push_back(P{kMid, kMid} + Rot(P{0, -56}, float(i) * kPi / 3));
    const Shape s = [&](P p) { return SdPolygon(p, hex) + 2; };
    // Themes count from 1, and a fourth would start again with the first colour. Theme 0 has no
    // badge: it would give the index -1.
    const Rgba c = palette::kThemes[(theme - 1) % 3];
    k.Shadow(s);
    k.Fill(s, [&](P p, float d) { return Bevel(s, p, d, Darken(c, 0.1f), 9.0f); });
    k.FillColor([&](P p) { return std::abs(s(p) + 10) - 2; }, WithAlpha(kWhite, 0.5f));
    return Finish(k);
}

SpriteImage ThemeBadge(int theme, int number) {
    Canvas k(kSquare, kSquare);
    const Rgba c = palette::kThemes[(theme - 1) % 3];
    const Shape medal = [](P p) { return SdCircle(p, {kMid, kMid}, 52); };
    k.Shadow(medal);
    k.Fill(medal,
           [&](P p, float d) { return Bevel(medal, p, d, Mix(Lighten(c, 0.25f), c, p.y / kSquare), 8.0f); });
    k.FillColor([](P p) { return SdRing(p, {kMid, kMid}, 42, 2); }, WithAlpha(kWhite, 0.55f));
    // Numbers 1 … 9 become the glyphs 0 … 8. A radius of 30 keeps the glyph clear of the white
    // ring at 42.
    const Shape glyph = ItemShape(number - 1, {kMid, kMid + 2}, 30);
    k.Shadow(glyph, 0.6f);
    k.Fill(glyph, [&](P p, float d) { return Bevel(glyph, p, d, palette::kGold, 4.0f); });
    return Finish(k);
}

SpriteImage GuideHand() {
    Canvas k(kSquare, kSquare);
    // Palm, pointing finger, two bent fingers and thumb as one shape. As they are joined before
    // drawing, the dark outline runs around the whole hand and not between the fingers. The
    // fingertip is at (56, 6).
    const Shape hand = [](P p) {
        float d = SdRoundBox(p, {66, 88}, {26, 24}, 12);
        d = Union(d, SdCapsule(p, {56, 72}, {56, 16}, 10));
        d = Union(d, SdCircle(p, {74, 66}, 10));
        d = Union(d, SdCircle(p, {88, 72}, 9));
        return Union(d, SdCapsule(p, {44, 90}, {30, 70}, 8.5f));
    };
    k.Shadow(hand);
    k.FillColor([&](P p) { return hand(p) - 2.5f; }, palette::kInk);
    k.Fill(hand, [&](P p, float d) { return Bevel(hand, p, d, kWhite, 6.0f, 0.6f); });
    k.FillColor([](P p) { return SdCapsule(p, {56, 26}, {56, 34}, 3); }, WithAlpha(palette::kInk, 0.25f));
    return Finish(k);
}

/// The round disc of a prop button. Switched on, it lights up: a paler face, a gold rim and a warm halo,
/// at the same size so the button doesn't jump when it changes.
void PropDisc(Canvas& k, Rgba c, bool on) {
    // Room all round for the halo and the shadow, which the picture's edge would otherwise cut.
    const Shape disc = [](P p) { return SdCircle(p, {kMid, kMid}, 50); };
    // The halo is drawn first so that the disc and its shadow cover its inner part. It reaches 60
    // pixels from the centre and the shadow 61, both short of the edge at 64.
    if (on) k.Glow(disc, 10.0f, WithAlpha(Lighten(palette::kGold, 0.3f), 0.85f));
    k.Shadow(disc);
    const Rgba face = on ? Lighten(c, 0.12f) : c;
    k.Fill(disc, [&](P p, float d) {
        return Bevel(disc, p, d, Mix(Lighten(face, 0.2f), face, p.y / kSquare), 8.0f);
    });
    if (on) {
        const Shape rim = [](P p) { return SdRing(p, {kMid, kMid}, 46, 3.5f); };
        k.Fill(rim, [&](P p, float d) { return Bevel(rim, p, d, palette::kGold, 2.5f); });
    }
}

SpriteImage PropBadge(const Shape& glyph, Rgba c, bool on = false) {
    Canvas k(kSquare, kSquare);
    PropDisc(k, c, on);
    // Shrinks the glyph to 72% around the middle by enlarging the coordinates it is asked about.
    // The distance is scaled back by the same factor, so that the shadow and the edge keep their
    // proper width.
    const Shape small = [&](P p) {
        return glyph(P{(p.x - kMid) / 0.72f + kMid, (p.y - kMid) / 0.72f + kMid}) * 0.72f;
    };
    k.Shadow(small, 0.6f);
    k.FillColor(small, kWhite);
    return Finish(k);
}

SpriteImage PropOneBlock(bool on) {
    Canvas k(kSquare, kSquare);
    PropDisc(k, palette::kPurple, on);
    Canvas block(64, 64);
    PaintBlock(block, palette::kGold, 3.0f);
    // Lays the 64-pixel block at x = 32, which centres it, and at y = 34, 2 pixels below the
    // middle.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) k.Over(x + 32, y + 34, block.At(x, y), 1.0f);
    const auto star = StarPolygon({90, 34}, 16, 6, 4);
    k.FillColor([&](P p) { return SdPolygon(p, star); }, kWhite);
    return Finish(k);
}

// --- title ribbons: a raised band with its two ends folded behind; the atlas sets the words on it ---

constexpr int kRibbonWidth = 800;
constexpr int kRibbonHeight = 220;
// The band is 600 × 116 pixels inside the 800 × 220 picture. RibbonTextBox is worked out from the
// same four numbers, so the words move with the band.
constexpr float kRibbonTop = 42, kRibbonBottom = 158, kRibbonLeft = 100, kRibbonRight = 700;

SpriteImage Ribbon(Rgba c, Rgba back, bool stars) {
    Canvas k(kRibbonWidth, kRibbonHeight);
    // The band's corners take the shared radius at the scale of a 128-pixel picture.
    const float scale = float(kRibbonHeight) / kSquare;
    const float radius = 24.0f;
    const P centre{kRibbonWidth / 2.0f, (kRibbonTop + kRibbonBottom) / 2};
    const P half{(kRibbonRight - kRibbonLeft) / 2, (kRibbonBottom - kRibbonTop) / 2};
    const Shape band = [=](P p) { return SdRoundBox(p, centre, half, radius); };
    // Each end hangs 22 pixels lower than the band, with a notch cut into its outer edge.
    auto tail = [](float inner, float outer) {
        // The tip of the notch, 62% of the way to the outer edge and midway between 78 and 180 in
        // height. The formula works in both directions: from 140 to 26 it gives about 69, from 660
        // to 774 about 731.
        const float notch = inner + (outer - inner) * 0.62f;
        return std::vector<P>{{inner, 78}, {outer, 78}, {notch, 129}, {outer, 180}, {inner, 180}};
    };
    const std::vector<P> leftTail = tail(kRibbonLeft + 40, 26), rightTail = tail(kRibbonRight - 40, 774);
    const Shape tails = [&](P p) { return Union(SdPolygon(p, leftTail), SdPolygon(p, rightTail)) - 4; };
    // Where an end folds under the band it shows its dark back.
    const std::vector<P> leftFold{{kRibbonLeft + 6, kRibbonBottom - 10},
                                  {kRibbonLeft + 40, kRibbonBottom - 10},
                                  {kRibbonLeft + 40, 184}};
    // The folds start 10 pixels above the band's lower edge and end on the tail's inner edge. The
    // band, drawn later, covers that overlap, so no gap can open between them.
    const std::vector<P> rightFold{{kRibbonRight - 6, kRibbonBottom - 10},
                                   {kRibbonRight - 40, kRibbonBottom - 10},
                                   {kRibbonRight - 40, 184}};
    const Shape folds = [&](P p) { return Union(SdPolygon(p, leftFold), SdPolygon(p, rightFold)) - 1; };

    // One shadow for the joined shape: separate ones would darken each other where the parts
    // overlap.
    k.Shadow([&](P p) { return Union(band(p), Union(tails(p), folds(p))); }, scale);
    // The order makes the folding: tails at the back, folds over them, the band over both.
    k.Fill(tails, [&](P p, float d) { return Bevel(tails, p, d, back, 7.0f, 0.7f); });
    k.FillColor(folds, Darken(back, 0.45f));
    k.Fill(band, [&](P p, float d) {
        const Rgba base =
            Mix(Lighten(c, 0.2f), c, Clamp01((p.y - kRibbonTop) / (kRibbonBottom - kRibbonTop)));
        return Bevel(band, p, d, base, 10.0f, 0.8f);
    });
    // The stitched hem a little inside the band's edge.
    k.FillColor(
        [&](P p) {
            const float d = std::abs(band(p) + 9.0f) - 1.4f;
            // Dashes along the hem: every 14 pixels of its length, measured roughly along x and y.
            const float along = std::fmod(p.x + p.y, 14.0f);
            // Keeps the first 8 of every 14 pixels, which leaves gaps of 6. Along a level edge y
            // is constant and the dashes simply follow x.
            return Both(d, along - 8.0f);
        },
        WithAlpha(kWhite, 0.45f));
    k.Fill(
        [&](P p) {
            // The highlight spans y = 52 … 72, and the fade below starts at 52 and runs over the
            // same 20 pixels.
            return SdRoundBox(p, {centre.x, kRibbonTop + 20}, {half.x - 26, 10}, 10.0f);
        },
        [&](P p, float) { return WithAlpha(kWhite, 0.30f * (1.0f - Clamp01((p.y - kRibbonTop - 10) / 20))); },
        2.0f);
    if (stars) {
        struct Spark {
            P at;
            float size;
        };
        for (const Spark s : {Spark{{kRibbonLeft + 10, 36}, 26}, Spark{{kRibbonRight - 14, 30}, 20},
                              Spark{{kRibbonRight + 22, 64}, 12}, Spark{{kRibbonLeft - 20, 70}, 10}}) {
            // The inner radius is a fixed share of the outer one, so the large and small stars
            // have the same form.
            const auto star = StarPolygon(s.at, s.size, s.size * 0.45f, 5);
            const Shape shape = [&](P p) { return SdPolygon(p, star); };
            k.Shadow(shape, 0.6f);
            k.Fill(shape, [&](P p, float d) { return Bevel(shape, p, d, kWhite, 3.0f, 0.6f); });
        }
    }
    return Finish(k);
}

using Maker = std::function<SpriteImage()>;

// The table behind Names, Has and Draw. It is built on first use and not changed afterwards. It
// holds functions and no pictures, so a picture costs nothing until it is drawn. The transparent
// comparison lets a string_view be looked up without making a string.
const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers = [] {
        std::map<std::string, Maker, std::less<>> m;
        for (int i = 1; i <= 10; ++i) {
            // The makers are called long after this loop has ended, so they take the index by
            // copy; a reference would dangle. The same holds for the loops below.
            m["block_" + std::to_string(i)] = [i] { return Block(palette::kBlocks[i - 1]); };
            // MarkedName builds the same names from a plain block name, so the ids covered here
            // and there must agree.
            m["block_" + std::to_string(i) + std::string(ProceduralArt::kMarkedSuffix)] = [i] {
                return MarkedBlock(i);
            };
        }
        // Several names may share one maker; each is then drawn separately when asked for.
        m["cell_board"] = EmptyCell;
        m["cell_empty"] = EmptyCell;
        m["cell_dead"] = [] { return Block(palette::kDead); };
        m["cell_guide"] = HintFrame;
        m["cell_hint"] = HintFrame;
        m["key_cursor"] = KeyCursor;
        m["app_icon"] = [] { return AppIcon(kSquare); };
        m["focus_ring"] = FocusRing;
        m["board_bg"] = [] { return SlicedPanel(palette::kBoard, 0.94f, true, false); };
        m["board_frame"] = [] { return SlicedPanel(palette::kBoard, 0.94f, true, false); };
        m["panel"] = [] { return SlicedPanel(palette::kPanel, 1.0f, false, true); };
        m["panel_dark"] = [] { return SlicedPanel(palette::kPanelDark, 0.92f, true, false); };
        // White at 7%: the slot is a slight lightening of whatever lies behind it.
        m["slot_bg"] = [] { return SlicedPanel({1, 1, 1, 1}, 0.07f, false, false); };
        m["toast_bg"] = [] { return Pill(128, 96, Darken(palette::kPanelDark, 0.35f), 0.88f, false, 48); };
        m["guide_hand"] = GuideHand;
        m["topbar_bg"] = [] { return Pill(128, 96, palette::kPanelDark, 0.85f, false, 48); };
        m["bar_bg"] = [] { return Pill(128, 40, Darken(palette::kPanelDark, 0.3f), 0.95f, false, 20); };
        m["bar_fill"] = [] { return Pill(512, 40, palette::kGold, 1.0f, true, 0); };
        m["bg_game"] = [] { return Gradient(palette::kBackgroundTop, palette::kBackgroundBottom); };
        m["game_bg"] = [] { return Gradient(palette::kBackgroundTop, palette::kBackgroundBottom); };
        m["btn_green"] = [] { return Button(palette::kGreen); };
        m["btn_blue"] = [] { return Button(palette::kBlue); };
        m["btn_orange"] = [] { return Button(palette::kOrange); };
        m["btn_red"] = [] { return Button(palette::kRed); };
        m["btn_purple"] = [] { return Button(palette::kPurple); };
        m["btn_grey"] = [] { return Button(palette::kGrey); };
        m["btn_round"] = [] { return RoundButton(palette::kPurple); };
        m["btn_round_green"] = [] { return RoundButton(palette::kGreen); };
        m["toggle_on"] = [] { return Toggle(true); };
        m["toggle_off"] = [] { return Toggle(false); };
        m["clock_face"] = ClockFace;
        m["clock_ring"] = ClockRing;
        m["badge_bg"] = BadgeFrame;
        {
            using journey_art::BoxPose;
            // Makes a maker for one pose; the pose is copied into it.
            const auto box = [](BoxPose pose) { return [pose] { return journey_art::TreasureBox(pose); }; };
            m["box"] = box(BoxPose::Closed);
            m["box_closed"] = box(BoxPose::Closed);
            m["box_open"] = box(BoxPose::Open);
            m["box_opened"] = box(BoxPose::Open);
            m["box_shake"] = box(BoxPose::Shake);
            m["box_down"] = box(BoxPose::Down);
            // The name has a space in it and has to be asked for in exactly this form.
            m["box_idle close"] = box(BoxPose::IdleClose);
        }
        // Theme 0 takes part here because the bare view needs a sky and a tree too. Its badges and
        // map pictures do not exist; that loop further down starts at 1.
        for (int t = 0; t <= 3; ++t) {
            const std::string n = std::to_string(t);
            m["journey_bg_" + n] = [t] { return journey_art::Sky(t); };
            m["journey_root_" + n] = [t] { return journey_art::TreeRoot(t); };
            m["journey_trunk_" + n] = [t] { return journey_art::TreeTrunk(t); };
        }
        m["journey_drop"] = [] { return journey_art::Drop(false); };
        m["journey_drop_done"] = [] { return journey_art::Drop(true); };
        m["journey_glow"] = journey_art::NodeGlow;
        m["journey_slot"] = journey_art::PictureSlot;
        m["journey_coming_soon"] = journey_art::ComingSoon;
        m["journey_rays"] = journey_art::Rays;
        m["journey_laurel"] = journey_art::Laurel;
        for (int i = 1; i <= 12; ++i)
            m["trophy_" + std::to_string(i)] = [i] { return MonthTrophy(i, false); };
        m["trophy_locked"] = TrophyLocked;
        m["cal_day"] = [] { return CalendarDay(true); };
        m["cal_day_disabled"] = [] { return CalendarDay(false); };
        m["cal_selected"] = CalendarSelected;
        m["cal_finished"] = CalendarFinished;
        m["cal_today"] = CalendarToday;
        for (int i = 1; i <= 12; ++i) {
            const std::string n = std::to_string(i);
            // The flag is what separates the two sets of twelve cups; the month is the same in
            // both.
            m["trophy2024_" + n] = [i] { return MonthTrophy(i, true); };
            // Trophy figures show their month's cup.
            m["TrophySkeleton_" + n] = [i] { return MonthTrophy(i, false); };
            m["TrophySkeleton2024_" + n] = [i] { return MonthTrophy(i, true); };
        }
        for (int t = 1; t <= 3; ++t) {
            m["badge_bg_" + std::to_string(t)] = [t] { return ThemeBadgeFrame(t); };
            for (int n = 1; n <= 9; ++n)
                m["badge_" + std::to_string(t) + "_" + std::to_string(n)] = [t, n] {
                    return ThemeBadge(t, n);
                };
            // Picture indexes start at 0, unlike themes and badges: seven pictures for each of the
            // three themes.
            for (int i = 0; i <= 6; ++i)
                m["journey_" + std::to_string(t) + "_map_" + std::to_string(i)] = [t, i] {
                    return journey_art::MapPicture(t, i);
                };
        }

        // The number in the name is the count of layers left. Nine is also the most for which Pips
        // has been laid out.
        for (int n = 1; n <= 9; ++n) {
            const std::string s = std::to_string(n);
            m["ice_" + s] = [n] { return Ice(n); };
            m["timbo_" + s] = [n] { return Timbo(n); };
            m["chain_" + s] = [n] { return Chain(n); };
            m["bubble_" + s] = [n] { return Bubble(n); };
            m["net_" + s] = [n] { return Net(n); };
            m["leaf_" + s] = [n] { return Leaf(n); };
        }

        m["item_gem"] = Gem;
        m["item_star"] = StarItem;
        m["item_heart"] = Heart;
        m["item_coin"] = Coin;
        m["item_clover"] = Clover;
        m["item_crown"] = CrownItem;
        m["item_moon"] = Moon;
        m["item_flower"] = Flower;
        // The block catalogue's item blocks 11 … 16: a light block and one icon each.
        const Maker icons[6] = {Gem, StarItem, Heart, Coin, Clover, CrownItem};
        for (int id = 11; id <= 16; ++id) {
            m["block_item_" + std::to_string(id)] = [] { return Block(palette::kItemBlock); };
            // The list starts with id 11, so item_11 is the gem and item_16 the crown. The
            // function is copied into the table, and the local list may go.
            m["item_" + std::to_string(id)] = icons[id - 11];
        }

        m["fx_dot"] = [] { return SoftDot(64, 1.6f); };
        m["fx_glow"] = [] { return SoftDot(128, 2.4f); };
        m["fx_spark"] = Sparkle;
        m["fx_star"] = StarParticle;
        m["fx_square"] = SquareBit;
        m["fx_shard"] = Shard;
        m["fx_ring"] = Ring;
        m["fx_leafbit"] = LeafBit;
        m["fx_scanlight"] = ScanMask;
        m["cell_scanlight"] = ScanMask;

        m["icon_pause"] = [] {
            return Glyph([](P p) {
                return Union(SdRoundBox(p, {46, 64}, {10, 34}, 5), SdRoundBox(p, {82, 64}, {10, 34}, 5));
            });
        };
        m["icon_play"] = [] {
            // The outset of 4 pixels rounds the triangle's corners.
            return Glyph([](P p) { return SdPolygon(p, {{42, 26}, {100, 64}, {42, 102}}) - 4; });
        };
        m["icon_sound_on"] = [] {
            return Glyph([](P p) { return Union(Speaker(p), Union(Wave(p, 18), Wave(p, 34))); });
        };
        m["icon_sound_off"] = [] {
            return Glyph([](P p) {
                return Union(Speaker(p), Union(SdCapsule(p, {80, 48}, {108, 80}, 5),
                                               SdCapsule(p, {108, 48}, {80, 80}, 5)));
            });
        };
        m["icon_music_on"] = [] { return Glyph(NoteShape); };
        m["icon_vibrate"] = [] {
            return Glyph([](P p) {
                // A phone outline between two pairs of short shake marks.
                const float phone =
                    Both(SdRoundBox(p, {64, 64}, {22, 38}, 8), -SdRoundBox(p, {64, 64}, {12, 28}, 3));
                const float left =
                    Union(SdRoundBox(p, {28, 64}, {4, 18}, 3), SdRoundBox(p, {14, 64}, {4, 11}, 3));
                const float right =
                    Union(SdRoundBox(p, {100, 64}, {4, 18}, 3), SdRoundBox(p, {114, 64}, {4, 11}, 3));
                return Union(phone, Union(left, right));
            });
        };
        m["icon_music_off"] = [] {
            // The note is cut by a slash 6 pixels wider on each side, then the slash itself is
            // added. The gap that remains keeps the two apart, as both are white.
            return Glyph([](P p) { return Union(Cut(NoteShape(p), Slash(p) - 6), Slash(p)); });
        };
        m["icon_home"] = [] {
            return Glyph([](P p) {
                const float house =
                    SdPolygon(p, {{64, 20}, {114, 62}, {100, 62}, {100, 106}, {28, 106}, {28, 62}, {14, 62}});
                // The door reaches down to y = 108, which is also the bottom of the house after
                // its outset of 2, so it is open at the floor.
                return Cut(house - 2, SdRoundBox(p, {64, 92}, {11, 16}, 4));
            });
        };
        // One gap of 0.9 radians and one arrow; icon_rotate has two gaps of 0.8 and two arrows.
        m["icon_restart"] = [] { return Glyph([](P p) { return Arrowed(p, -1.9f, -1.0f, false); }); };
        m["icon_rotate"] = [] { return Glyph([](P p) { return Arrowed(p, -1.9f, -1.1f, true); }); };
        m["icon_close"] = [] {
            return Glyph([](P p) {
                return Union(SdCapsule(p, {36, 36}, {92, 92}, 10), SdCapsule(p, {92, 36}, {36, 92}, 10));
            });
        };
        m["icon_settings"] = [] { return Glyph(Gear); };
        m["prop_rotate"] = [] {
            return PropBadge([](P p) { return Arrowed(p, -1.9f, -1.1f, true); }, palette::kBlue);
        };
        m["prop_rotate_on"] = [] {
            return PropBadge([](P p) { return Arrowed(p, -1.9f, -1.1f, true); }, palette::kBlue, true);
        };
        m["prop_oneblock"] = [] { return PropOneBlock(false); };
        m["prop_oneblock_on"] = [] { return PropOneBlock(true); };
        m["ribbon_red"] = [] { return Ribbon(palette::kRed, Darken(palette::kRed, 0.22f), false); };
        // Gold darkened alone turns olive: its folded ends lean to orange instead.
        m["ribbon_gold"] = [] {
            return Ribbon(palette::kGold, Darken(Mix(palette::kGold, palette::kOrange, 0.6f), 0.1f), true);
        };
        m["icon_single"] = [] {
            Canvas k(kSquare, kSquare);
            Canvas block(72, 72);
            PaintBlock(block, palette::kGold, 3.0f);
            // The 72-pixel block is laid at 28, which centres it in 128. This icon is gold in
            // itself, unlike the white glyphs around it.
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 72; ++x) k.Over(x + 28, y + 28, block.At(x, y), 1.0f);
            const auto star = StarPolygon({98, 30}, 20, 8, 4);
            k.FillColor([&](P p) { return SdPolygon(p, star); }, kWhite);
            return Finish(k);
        };
        m["icon_video"] = [] {
            return Glyph([](P p) {
                return Union(SdRoundBox(p, {52, 64}, {32, 26}, 8),
                             SdPolygon(p, {{84, 64}, {114, 42}, {114, 86}}));
            });
        };
        m["icon_crown"] = [] {
            return Glyph([](P p) {
                return SdPolygon(p,
                                 {{20, 96}, {14, 36}, {42, 62}, {64, 24}, {86, 62}, {114, 36}, {108, 96}}) -
                       2;
            });
        };
        m["icon_star"] = [] {
            // The star is built once per picture and copied into the shape, which is evaluated for
            // every pixel.
            const auto star = StarPolygon({kMid, 68}, 54, 24, 5);
            return Glyph([star](P p) { return SdPolygon(p, star); });
        };
        m["icon_trophy"] = [] { return Glyph(Cup); };
        m["icon_calendar"] = [] {
            return Glyph([](P p) {
                float d = SdRoundBox(p, {64, 70}, {44, 40}, 8);
                // Cuts six day squares out of the sheet, at x = 40, 64 and 88 and y = 70 and 90.
                // The line under the header follows, and the binding rings are added last so that
                // no cut touches them.
                for (int r = 0; r < 2; ++r)
                    for (int c = 0; c < 3; ++c)
                        d = Cut(d, SdRoundBox(p, {40.0f + 24.0f * float(c), 70.0f + 20.0f * float(r)}, {7, 6},
                                              2));
                d = Cut(d, SdRoundBox(p, {64, 44}, {44, 2}, 1));
                return Union(d,
                             Union(SdCapsule(p, {44, 22}, {44, 38}, 5), SdCapsule(p, {84, 22}, {84, 38}, 5)));
            });
        };
        m["icon_map"] = [] {
            return Glyph([](P p) {
                const float map = SdPolygon(
                    p, {{14, 30}, {46, 20}, {82, 32}, {114, 22}, {114, 98}, {82, 108}, {46, 96}, {14, 106}});
                // The two fold lines are at x = 46 and 82, where the outline changes direction.
                return Cut(Cut(map, SdCapsule(p, {46, 24}, {46, 92}, 1.5f)),
                           SdCapsule(p, {82, 36}, {82, 104}, 1.5f));
            });
        };
        m["icon_lock"] = [] {
            return Glyph([](P p) {
                const float body = SdRoundBox(p, {64, 80}, {34, 28}, 8);
                // The bow is kept above y = 60. The body starts at y = 52, so the cut ends
                // disappear in it.
                const float shackle = Both(SdRing(p, {64, 52}, 22, 7), p.y - 60);
                // The keyhole is cut from the body before the bow is added, so it cannot bite into
                // the bow.
                return Union(Cut(body, Union(SdCircle(p, {64, 76}, 7), SdCapsule(p, {64, 76}, {64, 94}, 3))),
                             shackle);
            });
        };
        m["icon_check"] = [] {
            return Glyph([](P p) {
                return Union(SdCapsule(p, {28, 66}, {54, 92}, 10), SdCapsule(p, {54, 92}, {102, 38}, 10));
            });
        };
        m["icon_share"] = [] {
            return Glyph([](P p) {
                float d = Union(SdCircle(p, {92, 30}, 16),
                                Union(SdCircle(p, {36, 64}, 16), SdCircle(p, {92, 98}, 16)));
                return Union(d,
                             Union(SdCapsule(p, {36, 64}, {92, 30}, 5), SdCapsule(p, {36, 64}, {92, 98}, 5)));
            });
        };
        m["icon_back"] = [] {
            return Glyph([](P p) {
                return Union(SdCapsule(p, {30, 64}, {100, 64}, 9),
                             Union(SdCapsule(p, {30, 64}, {60, 34}, 9), SdCapsule(p, {30, 64}, {60, 94}, 9)));
            });
        };
        m["icon_plus"] = [] {
            return Glyph([](P p) {
                return Union(SdCapsule(p, {64, 26}, {64, 102}, 11), SdCapsule(p, {26, 64}, {102, 64}, 11));
            });
        };
        return m;
    }();
    return makers;
}

}  // namespace

// The names in the order of the map, sorted by text: block_10 comes before block_2. The list is
// made once and stays valid for the rest of the run.
const std::vector<std::string>& ProceduralArt::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : Makers()) out.push_back(name);
        return out;
    }();
    return names;
}

SpriteImage ProceduralArt::DrawAppIcon(int size) {
    // Sizes below 16, zero and negative ones included, are drawn at 16, where a cell of the little
    // board is 4 pixels.
    return AppIcon(std::max(16, size));
}

// The marked name for one of the plain colour blocks and "" for anything else. "block_7" and
// "block_10" pass; "block_07", "block_11" and "block_item_11" do not.
std::string ProceduralArt::MarkedName(std::string_view name) {
    constexpr std::string_view prefix = "block_";
    if (!name.starts_with(prefix)) return "";
    const std::string_view digits = name.substr(prefix.size());
    // Two digits at most, so the number cannot overflow, and no leading zero, as such a name is
    // not in the table.
    if (digits.empty() || digits.size() > 2 || digits.front() == '0') return "";
    int id = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return "";
        id = id * 10 + (ch - '0');
    }
    if (id < 1 || id > block_marks::kCount) return "";
    return std::string(name) + std::string(kMarkedSuffix);
}

bool ProceduralArt::Has(std::string_view name) {
    return Makers().count(name) > 0;
}

// With the band's numbers this is x = 130, y = 54, 540 wide and 92 high. The hem's stitches end
// about 10 pixels inside the band, so the 12 pixels above and below just clear them.
ProceduralArt::Box ProceduralArt::RibbonTextBox() {
    // Inside the band, clear of the hem.
    return {int(kRibbonLeft) + 30, int(kRibbonTop) + 12, int(kRibbonRight - kRibbonLeft) - 60,
            int(kRibbonBottom - kRibbonTop) - 24};
}

// Draws the picture afresh on every call and keeps no copy, so callers that need it again should
// hold on to the result. An unknown name gives nullopt.
std::optional<SpriteImage> ProceduralArt::Draw(std::string_view name) {
    auto it = Makers().find(name);
    if (it == Makers().end()) return std::nullopt;
    return it->second();
}

}  // namespace sdl
