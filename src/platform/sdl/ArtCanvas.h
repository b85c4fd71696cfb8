#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/sdl/Palette.h"

namespace sdl::art {

inline constexpr float kPi = std::numbers::pi_v<float>;

/// A point of a picture in pixels, origin at the top-left corner, y down.
struct P {
    float x = 0.0f;
    float y = 0.0f;
};
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline float Len(P a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline P Rot(P a, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Smooth(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba Lighten(Rgba c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}
inline Rgba Darken(Rgba c, float t) {
    return Mix(c, {0, 0, 0, c.a}, t);
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}

// --- signed distances: negative inside, in pixels ---

inline float SdCircle(P p, P c, float r) {
    return Len(p - c) - r;
}
/// A box with rounded corners; `half` is half its size.
inline float SdRoundBox(P p, P c, P half, float r) {
    const P q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
    const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
/// A thick line with round ends.
inline float SdCapsule(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    const float h = Clamp01(Dot(pa, ba) / std::max(1e-6f, Dot(ba, ba)));
    return Len(pa - ba * h) - r;
}
inline float SdRing(P p, P c, float r, float halfWidth) {
    return std::abs(Len(p - c) - r) - halfWidth;
}
inline float SdEllipse(P p, P c, P radii) {
    // A cheap approximation, exact on the axes: good enough for antialiased edges of art.
    const P q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    const float k = Len(q);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}
/// Any simple polygon (convex or not), points in order.
inline float SdPolygon(P p, const std::vector<P>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * Clamp01(Dot(w, e) / std::max(1e-6f, Dot(e, e)));
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
/// A pointed leaf shape between two points, `width` across at its middle.
inline float SdLeaf(P p, P a, P b, float width) {
    const P mid = (a + b) * 0.5f;
    const float half = Len(b - a) * 0.5f;
    const P axis = (b - a) * (1.0f / std::max(1e-6f, 2.0f * half));
    const P local{Dot(p - mid, axis), Dot(p - mid, P{-axis.y, axis.x})};
    // Two circles whose lens is the leaf.
    const float w = width * 0.5f;
    const float r = (half * half + w * w) / (2.0f * w);
    const float off = r - w;
    const float d1 = Len(P{local.x, local.y - off}) - r;
    const float d2 = Len(P{local.x, local.y + off}) - r;
    return std::max(d1, d2);
}
/// The corners of a star, for SdPolygon (made once per shape, not per pixel).
inline std::vector<P> StarPolygon(P c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn - 3.14159265f / 2.0f + float(i) * 3.14159265f / float(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Cut(float a, float b) {
    return std::max(a, -b);
}
inline float Both(float a, float b) {
    return std::max(a, b);
}

/// The outward direction of a shape's edge at `p` (the distance's gradient).
template <class Sdf>
P Normal(const Sdf& sdf, P p) {
    const float e = 0.75f;
    const P g{sdf(P{p.x + e, p.y}) - sdf(P{p.x - e, p.y}), sdf(P{p.x, p.y + e}) - sdf(P{p.x, p.y - e})};
    const float l = Len(g);
    return l > 1e-6f ? g * (1.0f / l) : P{0, 0};
}

/// The lit and shaded rim that makes a flat shape look raised: top-left edges catch the light.
template <class Sdf>
Rgba Bevel(const Sdf& sdf, P p, float d, Rgba base, float width, float strength = 1.0f) {
    const float inside = -d;
    if (inside >= width) return base;
    const float f = 1.0f - Smooth(0.0f, width, inside);
    const float shade = Dot(Normal(sdf, p), P{palette::kLightX, palette::kLightY});
    return shade > 0 ? Lighten(base, 0.50f * shade * f * strength)
                     : Darken(base, 0.38f * -shade * f * strength);
}

/// A picture being drawn: straight-alpha colour per pixel, painted over with antialiased shapes.
class Canvas {
  public:
    /// Calls `fn(x, y, p, distance)` for the pixels where `sdf` < `reach`, skipping 8 × 8 tiles that the
    /// distance at their centre proves to be farther (distances change by at most one per pixel).
    template <class Sdf, class Fn>
    void Visit(Sdf&& sdf, float reach, Fn&& fn) {
        constexpr int kTile = 8;
        const float tileRadius = kTile * 0.7072f;
        for (int ty = 0; ty < h_; ty += kTile) {
            for (int tx = 0; tx < w_; tx += kTile) {
                const P centre{float(tx) + kTile * 0.5f, float(ty) + kTile * 0.5f};
                if (sdf(centre) > reach + tileRadius) continue;
                for (int y = ty; y < std::min(ty + kTile, h_); ++y) {
                    for (int x = tx; x < std::min(tx + kTile, w_); ++x) {
                        const P p{float(x) + 0.5f, float(y) + 0.5f};
                        const float d = sdf(p);
                        if (d < reach) fn(x, y, p, d);
                    }
                }
            }
        }
    }

    Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height) * 4, 0.0f) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    /// Paints `paint(p, distance)` over the pixels inside `sdf`, edges antialiased over `soft` pixels.
    template <class Sdf, class Paint>
    void Fill(Sdf&& sdf, Paint&& paint, float soft = 1.0f) {
        Visit(sdf, 0.5f * soft, [&](int x, int y, P p, float d) {
            const float cover = Clamp01(0.5f - d / soft);
            if (cover > 0.0f) Over(x, y, paint(p, d), cover);
        });
    }
    template <class Sdf>
    void FillColor(Sdf&& sdf, Rgba color, float soft = 1.0f) {
        Fill(
            sdf, [&](P, float) { return color; }, soft);
    }
    /// The one shadow style, cast by the shape `sdf` (scaled for pictures other than 128 pixels).
    template <class Sdf>
    void Shadow(Sdf&& sdf, float scale = 1.0f, float strength = 1.0f) {
        const float dy = palette::kShadowOffset * scale, blur = palette::kShadowBlur * scale;
        auto moved = [&](P p) { return sdf(P{p.x, p.y - dy}); };
        Visit(moved, blur, [&](int x, int y, P, float d) {
            const float a = (1.0f - Smooth(-blur * 0.5f, blur, d)) * palette::kShadowAlpha * strength;
            if (a > 0.0f) Over(x, y, {0.05f, 0.02f, 0.15f, 1.0f}, a);
        });
    }
    /// A soft light around (and under) the shape `sdf`, fading out over `radius` pixels.
    template <class Sdf>
    void Glow(Sdf&& sdf, float radius, Rgba color) {
        Visit(sdf, radius, [&](int x, int y, P, float d) {
            const float a = 1.0f - Smooth(0.0f, radius, d);
            if (a > 0.0f) Over(x, y, color, a * a);
        });
    }
    /// Removes what is inside `sdf` (holes).
    template <class Sdf>
    void Erase(Sdf&& sdf) {
        Visit(sdf, 0.5f, [&](int x, int y, P, float d) {
            const float cover = Clamp01(0.5f - d);
            if (cover > 0.0f) px_[Index(x, y) + 3] *= 1.0f - cover;
        });
    }

    void Over(int x, int y, Rgba c, float cover) {
        float* d = &px_[Index(x, y)];
        const float a = Clamp01(c.a * cover);
        const float outA = a + d[3] * (1.0f - a);
        if (outA <= 0.0f) return;
        for (int i = 0; i < 3; ++i) {
            const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
            d[i] = (src * a + d[i] * d[3] * (1.0f - a)) / outA;
        }
        d[3] = outA;
    }
    Rgba At(int x, int y) const {
        const float* d = &px_[Index(x, y)];
        return {d[0], d[1], d[2], d[3]};
    }
    /// Bytes R, G, B, A per pixel, rows from the top, straight alpha. Fully transparent pixels next to
    /// the picture take its colour, so that smooth scaling does not draw a dark fringe around it.
    std::vector<uint8_t> Bytes() const {
        std::vector<float> px = px_;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<float> next = px;
            for (int y = 0; y < h_; ++y) {
                for (int x = 0; x < w_; ++x) {
                    float* d = &next[Index(x, y)];
                    if (px[Index(x, y) + 3] > 0.0f) continue;
                    float r = 0, g = 0, b = 0, n = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                            const float* s = &px[Index(nx, ny)];
                            if (s[3] <= 0.0f && !(s[0] + s[1] + s[2] > 0.0f)) continue;
                            r += s[0], g += s[1], b += s[2], n += 1;
                        }
                    }
                    if (n > 0) d[0] = r / n, d[1] = g / n, d[2] = b / n;
                }
            }
            px.swap(next);
        }
        std::vector<uint8_t> out(px.size());
        for (size_t i = 0; i < px.size(); ++i) out[i] = uint8_t(std::lround(Clamp01(px[i]) * 255.0f));
        return out;
    }

  private:
    size_t Index(int x, int y) const { return (size_t(y) * size_t(w_) + size_t(x)) * 4; }
    int w_, h_;
    std::vector<float> px_;
};

}  // namespace sdl::art
