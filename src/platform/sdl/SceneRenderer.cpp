/*
 * Turns the node tree into a flat list of draw commands and then plays that list on an SDL
 * renderer. Build walks the tree from the root, handing position, size, alpha, tint and clip down
 * in a Frame, and the Emit methods turn components into rectangles (Quad) or triangle fans
 * (Polygon). Submit draws what the last Build left in the command, vertex, index and clip lists,
 * so Build has to come first. Two caches can spare Submit work: pre-scaled copies of pictures, and
 * one kept picture of the commands that have settled. Node space has y upwards and pixels have y
 * downwards; the root map does the flip.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Node.h"
#include "engine/ParticleEffect.h"
#include "engine/RectMask.h"
#include "engine/Screen.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/RichText.h"

namespace sdl {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// Applies `in` first and this map second, which is why Walk writes parent.Then(local). With this
// map {2, 0, 0, -2, 100, 100} and `in` a plain shift by (10, 5), tx = 2·10 + 100 = 120 and ty =
// -2·5 + 100 = 90.
Affine Affine::Then(const Affine& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}
// The length of the mapped x unit vector, so it stays positive and unchanged when the node is
// turned or mirrored. EmitText relies on this to convert between layout units and pixels.
float Affine::ScaleX() const {
    return std::sqrt(a * a + b * b);
}
float Affine::ScaleY() const {
    return std::sqrt(c * c + d * d);
}

namespace {

// 1/512 times 255 is 0.498, which Channel rounds to 0: a colour at or below this alpha would be
// drawn fully transparent.
constexpr float kMinAlpha = 1.0f / 512.0f;
constexpr uint64_t kFnvOffset = 1469598103934665603ull;

// The clamp comes before the conversion because a value such as 1.2 would otherwise become 306 and
// not fit in a byte. 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
Color Times(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// Scales, then rotates, then moves. An angle of exactly zero gives exact ones and zeros, which
// keeps b and c at zero so that Quad can take its axis-aligned route; a full turn of 360 goes
// through the sine and can leave a tiny remainder.
Affine LocalMap(Vec2 position, float degrees, Vec2 scale) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = degrees == 0.0f ? 1.0f : std::cos(r), sn = degrees == 0.0f ? 0.0f : std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

// No overlap comes back as a zero rectangle, so Walk recognises an empty clip by its size, and a
// clip nested in an empty one is empty too.
SDL_Rect Intersect(const SDL_Rect& x, const SDL_Rect& y) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&x, &y, &out)) return {0, 0, 0, 0};
    return out;
}

// The tolerance absorbs float error from dividing a border by the texture size and multiplying it
// back, as in 12 / 40 · 40.
bool IsIntegral(float v) {
    return std::abs(v - std::round(v)) < 0.01f;
}

// The box's point that `s`, `t` (0…1, y up) names.
Vec2 BoxAt(const Rect& box, float s, float t) {
    return {box.min.x + s * box.size.x, box.min.y + t * box.size.y};
}

// Sutherland–Hodgman against one side of a line across the box: keeps the points where
// `sign` × (projection − `edge`) ≥ 0.
std::vector<std::pair<float, float>> ClipSide(const std::vector<std::pair<float, float>>& in, float dx,
                                              float dy, float edge, float sign) {
    std::vector<std::pair<float, float>> out;
    auto side = [&](const std::pair<float, float>& p) {
        return sign * (p.first * dx + p.second * dy - edge);
    };
    // An empty polygon skips the loop, so the modulo never divides by zero. This matters because
    // EmitScanLight feeds the result of one clip straight into another.
    for (size_t i = 0; i < in.size(); ++i) {
        const auto& cur = in[i];
        const auto& prev = in[(i + in.size() - 1) % in.size()];
        const float sc = side(cur), sp = side(prev);
        // The edge from `prev` to `cur` crosses the line, so the crossing point is added before
        // `cur` to keep the points in order. With sp = -1 and sc = 3, t = -1 / -4 = 0.25, a
        // quarter of the way along. One side is negative and the other is not, so the divisor
        // can't be zero.
        if ((sc >= 0) != (sp >= 0)) {
            const float t = sp / (sp - sc);
            out.push_back(
                {prev.first + (cur.first - prev.first) * t, prev.second + (cur.second - prev.second) * t});
        }
        if (sc >= 0) out.push_back(cur);
    }
    return out;
}

// The fill shapes of a filled image, as convex polygons of box points.
std::vector<std::vector<std::pair<float, float>>> FillShapes(const engine::Image& image) {
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return {};
    using Poly = std::vector<std::pair<float, float>>;
    if (f >= 1.0f) return {Poly{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // Origin 1 fills from the right and other values from the left. An amount of 0.25 from
            // the right gives x0 = 0.75 and a band from 0.75 to 1.
            const float x0 = image.fillOrigin == 1 ? 1.0f - f : 0.0f;
            return {Poly{{x0, 0}, {x0 + f, 0}, {x0 + f, 1}, {x0, 1}}};
        }
        case engine::FillMethod::Vertical: {
            const float y0 = image.fillOrigin == 1 ? 1.0f - f : 0.0f;
            return {Poly{{0, y0}, {1, y0}, {1, y0 + f}, {0, y0 + f}}};
        }
        case engine::FillMethod::Radial360: {
            // Fan triangles from the centre to the box's edge, split at every eighth of a turn so that
            // each piece of edge between two points is straight.
            constexpr float kEighth = std::numbers::pi_v<float> / 4.0f;
            // With y up these are the bottom, right, top and left of the box, for origins 0 to 3;
            // other origins are clamped into that range.
            const float starts[4] = {-std::numbers::pi_v<float> / 2, 0.0f, std::numbers::pi_v<float> / 2,
                                     std::numbers::pi_v<float>};
            const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            // Angles grow counter-clockwise because y points up, so a clockwise fill needs a
            // negative sweep.
            const float sweep = f * 2.0f * std::numbers::pi_v<float> * (image.fillClockwise ? -1.0f : 1.0f);
            auto edgePoint = [](float angle) {
                const float cs = std::cos(angle), sn = std::sin(angle);
                // Stretches the ray until its larger component reaches 0.5, the box's edge. At an
                // eighth of a turn both components are 0.707, so k is 0.707 and the point is the
                // corner (1, 1). The larger component never falls below about 0.7, so the division
                // is well defined.
                const float k = 0.5f / std::max(std::abs(cs), std::abs(sn));
                return std::make_pair(0.5f + cs * k, 0.5f + sn * k);
            };
            std::vector<float> angles{start};
            const float end = start + sweep;
            const float step = sweep > 0 ? kEighth : -kEighth;
            // The first multiple of an eighth strictly past the start, in the direction of travel.
            // A start at the top is two eighths, so the next is three going counter-clockwise and
            // one going clockwise; the start itself is not repeated.
            float next = sweep > 0 ? std::floor(start / kEighth + 1.0f) * kEighth
                                   : std::ceil(start / kEighth - 1.0f) * kEighth;
            // The small slack keeps a split that coincides with the end from adding a sliver. A
            // clockwise quarter from the top splits once, at one eighth, and ends at angle zero,
            // giving two triangles.
            while ((sweep > 0 && next < end - 1e-5f) || (sweep < 0 && next > end + 1e-5f)) {
                angles.push_back(next);
                next += step;
            }
            angles.push_back(end);
            std::vector<Poly> pieces;
            for (size_t i = 1; i < angles.size(); ++i) {
                pieces.push_back(Poly{{0.5f, 0.5f}, edgePoint(angles[i - 1]), edgePoint(angles[i])});
            }
            return pieces;
        }
    }
    return {};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontPath,
                             const std::function<TextRenderer::SystemFonts()>& systemFonts)
    : renderer_(renderer),
      sprites_(std::make_unique<SpriteAtlas>(renderer)),
      texts_(std::make_unique<TextRenderer>(renderer, std::move(fontPath), systemFonts)) {
    // Done in the body because it needs both members to exist: the atlas gets its word font from
    // the text renderer.
    sprites_->SetWordFont(texts_->FontPath(true));
    SDL_RendererInfo info{};
    // The software driver scales and blends on the CPU, where repeated work costs the most, so
    // both caches start switched on there. They draw into textures, hence the test for target
    // support.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string(info.name) == "software" &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        cacheScaled_ = true;
        keepSettled_ = true;
    }
}

// The plan is forgotten on each switch because PrepareSettled does not run while the layer is off,
// and an old plan would describe commands from an earlier frame.
void SceneRenderer::SetSettledLayer(bool on) {
    keepSettled_ = on;
    settled_.Forget();
}

// The renderer is not owned and has to outlive this object: SDL frees a renderer's textures along
// with it, and these would then be destroyed a second time.
SceneRenderer::~SceneRenderer() {
    if (settledPicture_) SDL_DestroyTexture(settledPicture_);
    for (auto& [key, entry] : scaled_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

namespace {
// At most this many pixels of pre-scaled copies (64 MB).
constexpr size_t kScaledBudget = size_t(16) << 20;
// A size must be asked for in this many frames before a copy is made: a picture being tweened through
// sizes gets none.
constexpr int kScaledUsesFirst = 2;
// Counted in calls of Submit, so at 60 a second a copy goes after five seconds without use.
constexpr uint64_t kScaledKeepFrames = 300;
}  // namespace

// Returns null until a copy is worth making or when one can't be made, and DrawCmd then scales the
// original. The returned texture stays owned by `scaled_`.
SDL_Texture* SceneRenderer::ScaledCopy(const Cmd& cmd, int w, int h) {
    const auto key = std::make_tuple(cmd.textureId, w, h);
    ScaledEntry& entry = scaled_[key];
    // Several draws of one picture at one size within a frame count as a single use. The frames
    // that count need not be consecutive, since the tally lives as long as the entry.
    if (entry.lastUsed != submits_) ++entry.uses;
    entry.lastUsed = submits_;
    if (entry.texture || entry.uses < kScaledUsesFirst) return entry.texture;
    // Nothing is evicted to make room here. The entry remains, so a later frame tries again once
    // DropUnusedCopies has given pixels back.
    if (scaledPixels_ + size_t(w) * size_t(h) > kScaledBudget) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The copy has to hold the picture's own pixels and alpha, so blending and modulation are
    // neutral here. DrawCmd applies the command's colour to the copy later; leaving an old tint on
    // the source would bake that tint in as well.
    SDL_SetTextureBlendMode(cmd.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(cmd.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(cmd.texture, 255);
    SDL_RenderCopy(renderer_, cmd.texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    entry.texture = copy;
    scaledPixels_ += size_t(w) * size_t(h);
    return copy;
}

void SceneRenderer::DropUnusedCopies() {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // Entries that never got a texture expire too, and their tally of uses goes with them.
        if (submits_ - it->second.lastUsed > kScaledKeepFrames) {
            if (it->second.texture) {
                int w = 0, h = 0;
                // The size is read from the texture, so the budget gets back exactly what
                // ScaledCopy charged for it.
                SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
                scaledPixels_ -= size_t(w) * size_t(h);
                SDL_DestroyTexture(it->second.texture);
            }
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

// Folds raw bytes into the frame's signature, where order matters. A struct passed here must have
// no padding, since padding bytes could differ between equal frames; hash such a type field by
// field.
void SceneRenderer::HashBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        signature_ ^= p[i];
        signature_ *= 1099511628211ull;
    }
}

// Frames and commands hold the returned index and not a pointer, because the vector may move its
// storage as it grows. Earlier entries are never changed, as commands already made still refer to
// them.
int SceneRenderer::PushClip(const SDL_Rect& rect) {
    clips_.push_back(rect);
    HashBytes(&rect, sizeof rect);
    return int(clips_.size()) - 1;
}

// Only fills the lists and the signature; drawing waits for Submit. Everything kept from the
// previous call is reset first, so indices into the old lists mean nothing afterwards.
void SceneRenderer::Build(engine::World& world) {
    cmds_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    signature_ = kFnvOffset;
    animating_ = false;
    stats_ = {};

    const engine::Screen& screen = world.Input().GetScreen();
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    const float scale = screen.ScaleFactor();
    const float w = float(screen.Width()), h = float(screen.Height());
    // The output size is part of the signature, so a resized window counts as a change even if the
    // commands happen to match.
    HashBytes(&outputWidth_, sizeof outputWidth_);
    HashBytes(&outputHeight_, sizeof outputHeight_);

    const Rect canvas = screen.CanvasRectOnScreen();
    const int left = int(std::floor(canvas.min.x)), right = int(std::ceil(canvas.min.x + canvas.size.x));
    // The screen rectangle has y up and SDL has y down, so the top comes from the upper edge. With
    // h = 1000, a canvas from y = 100 and 850 high has its top at 1000 - 950 = 50 and its bottom
    // at 900. Rounding goes outwards so that partly covered pixels stay inside.
    const int top = int(std::floor(h - (canvas.min.y + canvas.size.y))),
              bottom = int(std::ceil(h - canvas.min.y));
    // This has to be the first clip pushed: the backdrop refers to it as clip 0.
    PushClip(Intersect({left, top, right - left, bottom - top}, {0, 0, outputWidth_, outputHeight_}));

    Frame root;
    // Puts the canvas origin in the middle of the screen and flips y. At scale 2 on an 800 × 600
    // screen, the point (10, 20) lands on pixel (420, 260).
    root.toPixels = {scale, 0, 0, -scale, w * 0.5f, h * 0.5f};
    root.size = world.CanvasSize();
    root.pivot = world.Root().Layout().pivot;

    if (!backdrop_.empty()) {
        if (const Sprite* s = sprites_->Find(backdrop_)) {
            Paint p;
            p.texture = s->texture;
            p.textureId = s->id;
            p.texWidth = s->width;
            p.texHeight = s->height;
            p.opaque = s->opaque;
            p.color = Color::White();
            // Added before the walk, so the backdrop lies under every node. It is stretched over
            // the whole canvas without keeping its proportions.
            Quad(p, root.toPixels, {-root.size * 0.5f, root.size}, {0, 0, 1, 1}, 0);
        }
    }
    Walk(world.Root(), root, true);
    texts_->EndFrame();
}

// Goes depth first, a parent before its children and siblings in order, so later nodes are drawn
// on top. An inactive or dying node takes its whole subtree with it.
void SceneRenderer::Walk(const engine::Node& node, const Frame& parent, bool isRoot) {
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    ++stats_.nodes;
    // A copy, so what this node changes reaches its own children but not its siblings.
    Frame f = parent;
    const engine::Transform& t = node.Layout();
    if (!isRoot) {
        // The same layout rules as Node::LocalPosition and Node::Size, carried down the walk instead of
        // recomputed up the chain for every node.
        const Vec2 parentMin = -parent.pivot.Scale(parent.size);
        const Vec2 anchorRef = t.anchorMin + (t.anchorMax - t.anchorMin).Scale(t.pivot);
        const Vec2 position = parentMin + anchorRef.Scale(parent.size) + t.anchoredPosition;
        f.size = (t.anchorMax - t.anchorMin).Scale(parent.size) + t.sizeDelta;
        f.toPixels = parent.toPixels.Then(LocalMap(position, t.localRotation, t.localScale));
    }
    f.pivot = t.pivot;
    // The node's own map has its origin at the pivot, so the box starts at a negative offset
    // unless the pivot is at its lower left corner.
    const Rect box{-t.pivot.Scale(f.size), f.size};

    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    const engine::ParticleEffect* effect = nullptr;
    const engine::SkeletonAnimation* skeleton = nullptr;
    // Groups, buttons and masks change the frame for the node and everything below it, while of
    // each drawable kind the first enabled one counts. Drawing waits until the loop ends so that a
    // mask or group later in the list still applies to this node.
    for (const auto& component : node.Components()) {
        if (!component->Enabled()) continue;
        const engine::Component* c = component.get();
        if (auto* group = dynamic_cast<const engine::CanvasGroup*>(c)) {
            // Ignoring parent groups drops all alpha gathered so far, including that of an earlier
            // group on the same node.
            f.alpha = group->ignoreParentGroups ? group->alpha : f.alpha * group->alpha;
        } else if (auto* button = dynamic_cast<const engine::Button*>(c)) {
            // Replaces the inherited tint and does not multiply with it, so inside nested buttons
            // the innermost one decides.
            f.tint = button->Tint();
        } else if (dynamic_cast<const engine::RectMask*>(c)) {
            // SDL can clip to upright rectangles only, so a rotated mask clips to the bounding box
            // of its four mapped corners, which is larger than the mask itself.
            const Vec2 corners[4] = {
                f.toPixels.Apply(box.min), f.toPixels.Apply(box.min + Vec2{box.size.x, 0}),
                f.toPixels.Apply(box.min + Vec2{0, box.size.y}), f.toPixels.Apply(box.Max())};
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const Vec2& v : corners) {
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
                y1 = std::max(y1, v.y);
            }
            // Rounds outwards: a span from 10.4 to 20.2 becomes x = 10 with a width of 21 - 10 =
            // 11.
            const SDL_Rect r{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1) - std::floor(x0)),
                             int(std::ceil(y1) - std::floor(y0))};
            f.clip = PushClip(Intersect(clips_[size_t(parent.clip)], r));
        } else if (auto* i = dynamic_cast<const engine::Image*>(c)) {
            if (!image) image = i;
        } else if (auto* tx = dynamic_cast<const engine::Text*>(c)) {
            if (!text) text = tx;
        } else if (auto* e = dynamic_cast<const engine::ParticleEffect*>(c)) {
            if (!effect) effect = e;
        } else if (auto* sk = dynamic_cast<const engine::SkeletonAnimation*>(c)) {
            if (!skeleton) skeleton = sk;
        } else if (auto* animator = dynamic_cast<const engine::Animator*>(c)) {
            const std::string& state = animator->CurrentStateName();
            for (const auto& s : animator->states) {
                // A looping state doesn't count, as it has no end and would keep the flag set for
                // good.
                if (s.name == state && !s.loop && animator->CurrentNormalizedTime() < 1.0f) animating_ = true;
            }
        }
    }
    // Nothing under an invisible group or an empty clip can show.
    if (f.alpha <= kMinAlpha || clips_[size_t(f.clip)].w <= 0 || clips_[size_t(f.clip)].h <= 0) return;
    // The order within a node is fixed, whatever the order of its components: picture, figure,
    // words, particles. Children come after and cover them.
    if (image) EmitImage(*image, f, box);
    if (skeleton) EmitSkeleton(*skeleton, f, box);
    if (text) EmitText(*text, f, box);
    if (effect) EmitParticles(node, *effect, f);
    for (const auto& child : node.Children()) Walk(*child, f, false);
}

void SceneRenderer::EmitSprite(const Sprite* sprite, const Paint& paint, const Frame& f, const Rect& box) {
    const Rect local = box;
    if (!sprite || !sprite->Sliced()) {
        Quad(paint, f.toPixels, local, {0, 0, 1, 1}, f.clip);
        return;
    }
    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    const float k = sprite->borderUnitsPerPixel;
    // Borders are stored as left, bottom, right, top, and are converted from picture pixels to
    // layout units here.
    float l = sprite->border[0] * k, b = sprite->border[1] * k, r = sprite->border[2] * k,
          t = sprite->border[3] * k;
    // In a box too narrow for both borders they shrink in proportion: 30 and 10 in a width of 20
    // become 15 and 5. The middle column is then left without width and is skipped below.
    if (l + r > local.size.x && l + r > 0) {
        const float s = local.size.x / (l + r);
        l *= s, r *= s;
    }
    if (b + t > local.size.y && b + t > 0) {
        const float s = local.size.y / (b + t);
        b *= s, t *= s;
    }
    const float W = float(sprite->width), H = float(sprite->height);
    const float xs[4] = {local.min.x, local.min.x + l, local.Max().x - r, local.Max().x};
    const float ys[4] = {local.min.y, local.min.y + b, local.Max().y - t, local.Max().y};
    const float us[4] = {0, sprite->border[0] / W, 1 - sprite->border[2] / W, 1};
    // Runs downwards because texture rows start at the top while `ys` starts at the bottom. A
    // bottom border of 10 in a picture 50 high gives 1 - 0.2 = 0.8 for the second value.
    const float vs[4] = {1, 1 - sprite->border[1] / H, sprite->border[3] / H, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // The SDL_FRect for uv carries two corners, not a corner and a size: its w and h are
            // the right u and the bottom v. Quad and Polygon both read it that way.
            Quad(paint, f.toPixels, {{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}},
                 {us[i], vs[j + 1], us[i + 1], vs[j]}, f.clip);
        }
    }
}

void SceneRenderer::EmitImage(const engine::Image& image, const Frame& f, const Rect& box) {
    ++stats_.images;
    const Color color = Times(image.color, f.tint);
    const float alpha = color.a * f.alpha;
    // Rejecting a zero size here also protects the division by the height in the aspect test
    // below.
    if (alpha <= kMinAlpha || box.size.x == 0 || box.size.y == 0) return;
    const Sprite* sprite = image.sprite.empty() ? nullptr : sprites_->Find(image.sprite);

    Rect local = box;
    if (image.preserveAspect && sprite && sprite->height > 0) {
        const float aspect = float(sprite->width) / float(sprite->height);
        // A box of 200 × 100 with a square picture has ratio 2 against 1, so the width drops to
        // 100 and the left edge moves in by 50. The picture fits inside the box and stays centred.
        if (local.size.x / local.size.y > aspect) {
            const float w = local.size.y * aspect;
            local.min.x += (local.size.x - w) * 0.5f, local.size.x = w;
        } else {
            const float h = local.size.x / aspect;
            local.min.y += (local.size.y - h) * 0.5f, local.size.y = h;
        }
    }

    const bool sweep =
        image.material && (image.material->shader == "ScanLight" || image.material->HasProperty("_Progress"));
    Paint p;
    if (sprite) {
        p.texture = sprite->texture;
        p.textureId = sprite->id;
        p.texWidth = sprite->width;
        p.texHeight = sprite->height;
        p.opaque = sprite->opaque;
    }
    p.color = {color.r, color.g, color.b, alpha};

    if (!sprite || !sprite->maskOnly) {
        // A partial fill cuts the whole stretched picture and ignores borders; a full one goes
        // through EmitSprite, where borders apply.
        if (image.filled && image.fillAmount < 1.0f) {
            for (const auto& shape : FillShapes(image)) {
                std::vector<BoxPoint> pts;
                for (const auto& [s, t] : shape) pts.push_back({s, t, 1.0f});
                Polygon(p, f.toPixels, local, {0, 0, 1, 1}, pts, f.clip);
            }
        } else {
            EmitSprite(sprite, p, f, local);
        }
    }
    if (sweep) EmitScanLight(sprite, image, f, local);
}

void SceneRenderer::EmitScanLight(const Sprite* sprite, const engine::Image& image, const Frame& f,
                                  const Rect& box) {
    const engine::Material& m = *image.material;
    const float progress = m.GetFloat("_Progress");
    // At either end of the sweep there is nothing to draw, and `animating_` is left alone so that
    // a finished sweep doesn't count as movement.
    if (progress <= 0.0f || progress >= 1.0f) return;
    animating_ = true;
    // The lower limit also keeps the two halves from having zero width, which would divide by zero
    // when the light is worked out below.
    const float width = std::clamp(m.GetFloat("_Width", 0.5f), 0.05f, 2.0f);
    const float angle = m.GetFloat("_Angle", std::numbers::pi_v<float> / 4.0f);
    Color light = Color::White();
    if (auto it = m.colors.find("_Color"); it != m.colors.end()) light = it->second;
    const float dx = std::cos(angle), dy = std::sin(angle);
    float lo = 1e9f, hi = -1e9f;
    for (auto [s, t] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}}) {
        lo = std::min(lo, s * dx + t * dy), hi = std::max(hi, s * dx + t * dy);
    }
    // The centre travels from half a width before the nearest corner to half a width past the
    // farthest, so the band enters and leaves completely. At 45 degrees lo is 0 and hi is 1.414;
    // with width 0.5 and progress 0.5 the centre is -0.25 + 1.914 · 0.5 = 0.707, the middle of the
    // box.
    const float centre = lo - width * 0.5f + (hi - lo + width) * progress;

    Paint p;
    if (sprite) {
        p.texture = sprites_->Silhouette(*sprite);
        // The silhouette needs an id different from its sprite's, or the signature could not tell
        // the two textures apart.
        p.textureId = sprite->id ^ 0x5CA9ull;
        p.texWidth = sprite->width;
        p.texHeight = sprite->height;
    }
    p.color = {light.r, light.g, light.b, 1.0f};
    p.blend = SDL_BLENDMODE_ADD;
    const float strength = light.a * f.alpha * 0.85f;
    const std::vector<std::pair<float, float>> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two halves: brightening towards the centre line, then fading; light is linear in between.
    for (int half = 0; half < 2; ++half) {
        const float from = half == 0 ? centre - width * 0.5f : centre;
        const float to = half == 0 ? centre : centre + width * 0.5f;
        auto poly = ClipSide(ClipSide(square, dx, dy, from, 1.0f), dx, dy, to, -1.0f);
        // This half of the band lies outside the box at the moment.
        if (poly.size() < 3) continue;
        std::vector<BoxPoint> pts;
        for (auto [s, t] : poly) {
            // Runs from 0 to 1 across the half, so the light is full where the halves meet and
            // zero at the outer edges.
            const float along = (s * dx + t * dy - from) / (to - from);
            pts.push_back({s, t, strength * (half == 0 ? along : 1.0f - along)});
        }
        Polygon(p, f.toPixels, box, {0, 0, 1, 1}, pts, f.clip);
    }
}

void SceneRenderer::EmitText(const engine::Text& text, const Frame& f, const Rect& box) {
    ++stats_.texts;
    const Color color = Times(text.color, f.tint);
    const float alpha = color.a * f.alpha;
    if (alpha <= kMinAlpha || text.text.empty() || !texts_->Ready()) return;
    const float sx = f.toPixels.ScaleX(), sy = f.toPixels.ScaleY();
    if (sx <= 0.01f || sy <= 0.01f) return;
    const std::vector<TextRun> runs = ParseRichText(text.text);
    std::string plain;
    for (const TextRun& run : runs) plain += run.text;
    if (plain.empty()) return;
    const bool multiline = plain.find('\n') != std::string::npos;
    // Coloured pieces are drawn side by side on one line.
    const bool rich = !multiline && (runs.size() > 1 || runs.front().color);
    // Lettering is rendered at its final pixel size so that it needs no scaling when drawn. A font
    // size of 30 at scale 1.5 gives 45, and shrinking to fit then stops at 15.
    int size = std::max(4, int(std::lround(text.fontSize * sy)));
    const int minSize = std::max(4, int(float(size) * 0.35f));
    const float boxW = box.size.x * sx, boxH = box.size.y * sy;
    int w = 0, h = 0;
    if (!texts_->Measure(plain, size, text.bold, w, h)) return;
    // Before any shrinking to fit: what the words need, so a layout can give them that room.
    text.drawnWidth = float(w) / sx;
    text.drawnText = plain;
    // Shrinks in proportion to the overflow: size 40 needing 200 pixels in a box of 150 becomes
    // 30. The words are measured again because the height test below needs the new height.
    if (text.bestFit && !multiline && boxW > 1 && float(w) > boxW) {
        size = std::max(minSize, int(float(size) * boxW / float(w)));
        texts_->Measure(plain, size, text.bold, w, h);
    }
    if (text.bestFit && boxH > 1 && float(h) > boxH) {
        size = std::max(minSize, int(float(size) * boxH / float(h)));
        texts_->Measure(plain, size, text.bold, w, h);
    }
    // Zero means no wrapping. Words that are still too wide after shrinking to the smallest size
    // wrap at the box's width, but a rich line never does.
    const int wrap = !rich && (multiline || (boxW > 1 && float(w) > boxW)) ? std::max(1, int(boxW)) : 0;

    // `drop` moves the picture down by that many pixels (a shadow); `offset` (pixels) and `lineWidth`
    // place a piece of a rich line, a plain text being one piece.
    auto place = [&](const TextTexture& t, float grow, const Color& c, float drop = 0.0f, float offset = 0.0f,
                     float lineWidth = -1.0f) {
        // `grow` is the outline's margin on each side of the texture. It is left out of the
        // aligned size and added back when the quad is placed, so the outlined and the plain
        // pictures put their letters in the same spot.
        const float lw = (lineWidth >= 0.0f ? lineWidth : float(t.width) - 2 * grow) / sx;
        const float lh = (float(t.height) - 2 * grow) / sy;
        float x = box.min.x + (box.size.x - lw) * 0.5f;
        if (text.align == engine::TextAlign::Left) x = box.min.x;
        if (text.align == engine::TextAlign::Right) x = box.Max().x - lw;
        x += offset / sx;
        // Layout y points up, so moving the picture down means subtracting.
        const float y = box.min.y + (box.size.y - lh) * 0.5f - drop / sy;
        Paint p;
        p.texture = t.texture;
        p.textureId = t.id;
        p.texWidth = t.width;
        p.texHeight = t.height;
        p.color = c;
        p.snap = true;
        Quad(p, f.toPixels, {{x - grow / sx, y - grow / sy}, {float(t.width) / sx, float(t.height) / sy}},
             {0, 0, 1, 1}, f.clip);
    };
    if (rich) {
        // Coloured pieces carry neither outline nor shadow.
        float offset = 0.0f;
        for (const TextRun& run : runs) {
            int rw = 0, rh = 0;
            if (!texts_->Measure(run.text, size, text.bold, rw, rh)) continue;
            // A run's colour replaces the Text's colour, alpha included, but the button tint still
            // applies.
            const Color c = run.color ? Times(*run.color, f.tint) : color;
            if (const TextTexture* t = texts_->Render(run.text, size, text.bold, 0, 0, text.align))
                place(*t, 0.0f, {c.r, c.g, c.b, c.a * f.alpha}, 0.0f, offset, float(w));
            // Moves on by the measured width even when the piece yielded no texture, so the pieces
            // after it keep their places. Passing the whole line's width to `place` makes them all
            // share one starting edge.
            offset += float(rw);
        }
        return;
    }
    // Seven hundredths of the size and at least one pixel: size 40 gives 2.8, rounded to 3.
    const int thickness = text.outline.a > 0.0f ? std::max(1, int(std::lround(float(size) * 0.07f))) : 0;
    if (text.shadow.a > 0.0f) {
        // The lettering's whole shape (with its outline) once more, lower down and dark.
        if (const TextTexture* s = texts_->Render(text.text, size, text.bold, thickness, wrap, text.align)) {
            const float drop = std::max(1.0f, std::round(float(size) * 0.1f));
            place(*s, float(thickness),
                  {text.shadow.r, text.shadow.g, text.shadow.b, text.shadow.a * f.alpha}, drop);
        }
    }
    // Comes after the shadow and before the letters, so it covers the one and lies under the
    // other.
    if (thickness > 0) {
        if (const TextTexture* o = texts_->Render(text.text, size, text.bold, thickness, wrap, text.align)) {
            place(*o, float(thickness),
                  {text.outline.r, text.outline.g, text.outline.b, text.outline.a * f.alpha});
        }
    }
    if (const TextTexture* t = texts_->Render(text.text, size, text.bold, 0, wrap, text.align)) {
        place(*t, 0.0f, {color.r, color.g, color.b, alpha});
    }
}

void SceneRenderer::EmitParticles(const engine::Node& node, const engine::ParticleEffect& effect,
                                  const Frame& f) {
    if (!effect.IsPlaying()) return;
    animating_ = true;
    uint64_t nodeHash = kFnvOffset;
    // Going through uint8_t stops bytes above 127 from being sign-extended. The path and play
    // count make the seed, so it holds still while one play runs and only the elapsed time moves
    // the particles.
    for (char ch : node.Path()) nodeHash = (nodeHash ^ uint64_t(uint8_t(ch))) * 1099511628211ull;
    SimulateParticles(effect, ParticleSeed(nodeHash, effect.PlayCount()), effect.Elapsed(), particles_);
    const Sprite* sprite = sprites_->Find(effect.sprite.empty() ? "fx_dot" : effect.sprite);
    Paint p;
    if (sprite) {
        p.texture = sprite->texture;
        p.textureId = sprite->id;
        p.texWidth = sprite->width;
        p.texHeight = sprite->height;
    }
    for (const Particle& particle : particles_) {
        const Color c = Times(particle.color, f.tint);
        if (c.a * f.alpha <= kMinAlpha || particle.size <= 0) continue;
        ++stats_.particles;
        p.color = {c.r, c.g, c.b, c.a * f.alpha};
        // Particles live in the node's space, so they follow its movement, scale and rotation.
        // Each quad is centred on its particle and turns about that centre.
        const Affine m = f.toPixels.Then(LocalMap(particle.position, particle.rotation, {1, 1}));
        const float half = particle.size * 0.5f;
        Quad(p, m, {{-half, -half}, {particle.size, particle.size}}, {0, 0, 1, 1}, f.clip);
    }
}

void SceneRenderer::EmitSkeleton(const engine::SkeletonAnimation& skeleton, const Frame& f, const Rect& box) {
    const std::string animation = skeleton.CurrentAnimationName();
    if (!animation.empty()) {
        const auto duration = skeleton.Duration(animation);
        // A single-shot animation counts until its end, and so does anything waiting in the queue.
        // A loop with nothing queued does not.
        if ((!skeleton.IsLooping() && duration && skeleton.TrackTime() < *duration) ||
            skeleton.QueuedCount() > 0) {
            animating_ = true;
        }
    }
    if (skeleton.skeletonData.empty()) return;
    // A figure shows its picture, or the picture of its current animation when there is one
    // ("box" playing "Open" shows "box_open").
    std::string lower = animation;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& ch : lower) ch = char(std::tolower(uint8_t(ch)));
    const Sprite* sprite = nullptr;
    if (!lower.empty() && ProceduralArt::Has(skeleton.skeletonData + "_" + lower))
        sprite = sprites_->Find(skeleton.skeletonData + "_" + lower);
    if (!sprite) sprite = sprites_->Find(skeleton.skeletonData);
    if (!sprite) return;
    Paint p;
    p.texture = sprite->texture;
    p.textureId = sprite->id;
    p.texWidth = sprite->width;
    p.texHeight = sprite->height;
    p.color = Times(Color::White(), f.tint);
    p.color.a *= f.alpha;
    Rect local = box;
    const float aspect = float(sprite->width) / float(std::max(1, sprite->height));
    // Fits the figure into the box and centres it, as EmitImage does, but a box without height
    // takes the second branch: 100 × 0 with aspect 2 gives a figure 50 high, centred on the flat
    // box.
    if (local.size.y > 0 && local.size.x / local.size.y > aspect) {
        const float w = local.size.y * aspect;
        local.min.x += (local.size.x - w) * 0.5f, local.size.x = w;
    } else if (local.size.x > 0) {
        const float h = local.size.x / aspect;
        local.min.y += (local.size.y - h) * 0.5f, local.size.y = h;
    }
    Quad(p, f.toPixels, local, {0, 0, 1, 1}, f.clip);
}

// Upright quads become rectangle commands, which can use scaled copies. Rotated or mirrored ones
// go to Polygon as triangles.
void SceneRenderer::Quad(const Paint& p, const Affine& m, const Rect& local, SDL_FRect uv, int clip) {
    const bool axisAligned = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0;
    if (axisAligned) {
        // Edges on whole pixels: the pieces of a stretched panel then meet without a gap or a doubly
        // blended seam, and text stays sharp.
        const float x0 = std::round(m.a * local.min.x + m.tx), x1 = std::round(m.a * local.Max().x + m.tx);
        const float y0 = std::round(m.d * local.Max().y + m.ty), y1 = std::round(m.d * local.min.y + m.ty);
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (p.snap) {
            // Text keeps its rendered size exactly; only its corner moves onto a pixel.
            dst.x = std::round(m.a * local.min.x + m.tx), dst.y = std::round(m.d * local.Max().y + m.ty);
            dst.w = m.a * local.size.x, dst.h = -m.d * local.size.y;
        }
        // Quads wholly outside their clip, or rounded down to nothing, are dropped before they
        // reach the command list or the signature.
        const SDL_Rect& c = clips_[size_t(clip)];
        if (dst.x >= float(c.x + c.w) || dst.y >= float(c.y + c.h) || dst.x + dst.w <= float(c.x) ||
            dst.y + dst.h <= float(c.y) || dst.w <= 0 || dst.h <= 0) {
            return;
        }
        const float sx = uv.x * float(p.texWidth), sy = uv.y * float(p.texHeight);
        const float sw = (uv.w - uv.x) * float(p.texWidth), sh = (uv.h - uv.y) * float(p.texHeight);
        // A rectangle command's source is in whole pixels, so a fractional one has to go through
        // Polygon with its float coordinates. Without a texture the source doesn't matter.
        if (!p.texture || (IsIntegral(sx) && IsIntegral(sy) && IsIntegral(sw) && IsIntegral(sh))) {
            Cmd cmd;
            cmd.texture = p.texture;
            cmd.clip = clip;
            cmd.dst = dst;
            cmd.src = {int(std::lround(sx)), int(std::lround(sy)), int(std::lround(sw)),
                       int(std::lround(sh))};
            cmd.color = ToSdl(p.color);
            // A picture that covers all it is drawn over, at full alpha, is copied: blending it would
            // give the same pixels at a higher price.
            const bool covers = p.texture && p.opaque && cmd.color.a == 255;
            cmd.blend = covers && p.blend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : p.blend;
            cmd.textureId = p.textureId;
            cmd.texWidth = p.texWidth;
            cmd.texHeight = p.texHeight;
            cmds_.push_back(cmd);
            // The colour is hashed after conversion to bytes, so a fade too small to change a byte
            // leaves the signature as it was.
            HashBytes(&p.textureId, sizeof p.textureId);
            HashBytes(&cmd.dst, sizeof cmd.dst);
            HashBytes(&cmd.src, sizeof cmd.src);
            HashBytes(&cmd.color, sizeof cmd.color);
            HashBytes(&cmd.blend, sizeof cmd.blend);
            return;
        }
    }
    const std::vector<BoxPoint> corners{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    Polygon(p, m, local, uv, corners, clip);
}

void SceneRenderer::Polygon(const Paint& p, const Affine& m, const Rect& local, SDL_FRect uv,
                            const std::vector<BoxPoint>& points, int clip) {
    if (points.size() < 3) return;
    SDL_Vertex v[16];
    std::vector<SDL_Vertex> many;
    // Up to 16 points use the array on the stack; a larger polygon allocates.
    SDL_Vertex* out = points.size() <= 16 ? v : (many.resize(points.size()), many.data());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        const BoxPoint& q = points[i];
        const Vec2 px = m.Apply(BoxAt(local, q.s, q.t));
        Color c = p.color;
        c.a *= q.light;
        out[i].position = {px.x, px.y};
        out[i].color = ToSdl(c);
        // `t` points up and v points down, so t = 1 takes the top v and t = 0 the bottom one.
        out[i].tex_coord = {uv.x + q.s * (uv.w - uv.x), uv.y + (1.0f - q.t) * (uv.h - uv.y)};
        x0 = std::min(x0, px.x), y0 = std::min(y0, px.y), x1 = std::max(x1, px.x), y1 = std::max(y1, px.y);
    }
    const SDL_Rect& c = clips_[size_t(clip)];
    if (x0 >= float(c.x + c.w) || y0 >= float(c.y + c.h) || x1 <= float(c.x) || y1 <= float(c.y)) return;
    HashBytes(&p.textureId, sizeof p.textureId);
    PushGeometry(p, clip, out, int(points.size()));
}

void SceneRenderer::PushGeometry(const Paint& p, int clip, const SDL_Vertex* v, int count) {
    // Only the last command may be extended. Joining an earlier one would draw these triangles
    // beneath whatever was added in between.
    const bool extend = !cmds_.empty() && cmds_.back().geometry && cmds_.back().texture == p.texture &&
                        cmds_.back().blend == p.blend && cmds_.back().clip == clip;
    if (!extend) {
        Cmd cmd;
        cmd.geometry = true;
        cmd.texture = p.texture;
        cmd.blend = p.blend;
        cmd.clip = clip;
        cmd.firstVertex = int(vertices_.size());
        cmd.firstIndex = int(indices_.size());
        cmds_.push_back(cmd);
    }
    Cmd& cmd = cmds_.back();
    // DrawCmd passes SDL a pointer to the command's first vertex, so indices count from there and
    // not from the start of `vertices_`.
    const int base = int(vertices_.size()) - cmd.firstVertex;
    vertices_.insert(vertices_.end(), v, v + count);
    // A fan around the first point, which needs a convex polygon of at least three points. Four
    // points give 0 1 2 and 0 2 3, six indices.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    cmd.vertexCount += count;
    cmd.indexCount += (count - 2) * 3;
    HashBytes(v, sizeof(SDL_Vertex) * size_t(count));
    HashBytes(&p.blend, sizeof p.blend);
}

// `copies` runs parallel to the commands. Textures are shared between commands, so blend mode and
// modulation are set anew before each draw.
void SceneRenderer::DrawCmd(size_t i, const std::vector<SDL_Texture*>& copies) {
    const Cmd& cmd = cmds_[i];
    ++stats_.drawCalls;
    if (cmd.geometry) {
        if (cmd.texture)
            SDL_SetTextureBlendMode(cmd.texture, cmd.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer_, cmd.blend);
        SDL_RenderGeometry(renderer_, cmd.texture, &vertices_[size_t(cmd.firstVertex)], cmd.vertexCount,
                           &indices_[size_t(cmd.firstIndex)], cmd.indexCount);
    } else if (SDL_Texture* copy = copies[i]) {
        SDL_SetTextureBlendMode(copy, cmd.blend);
        SDL_SetTextureColorMod(copy, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(copy, cmd.color.a);
        // Draws the whole copy, which works because Submit asks for copies only where the command
        // shows the whole picture.
        SDL_RenderCopyF(renderer_, copy, nullptr, &cmd.dst);
    } else if (cmd.texture) {
        SDL_SetTextureBlendMode(cmd.texture, cmd.blend);
        SDL_SetTextureColorMod(cmd.texture, cmd.color.r, cmd.color.g, cmd.color.b);
        SDL_SetTextureAlphaMod(cmd.texture, cmd.color.a);
        SDL_RenderCopyF(renderer_, cmd.texture, &cmd.src, &cmd.dst);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, cmd.blend);
        SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a);
        SDL_RenderFillRectF(renderer_, &cmd.dst);
    }
}

// Returns true when the kept picture holds the settled commands and Submit can start from it,
// false when everything has to be drawn directly.
bool SceneRenderer::PrepareSettled(const std::vector<SDL_Texture*>& copies) {
    int w = 0, h = 0;
    if (settledPicture_) SDL_QueryTexture(settledPicture_, nullptr, nullptr, &w, &h);
    if (!settledPicture_ || w != outputWidth_ || h != outputHeight_) {
        if (settledPicture_) SDL_DestroyTexture(settledPicture_);
        // The output's own pixel format: blending into the picture then gives the output's very pixels.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        settledPicture_ =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
        // The new texture has none of the old content, so the plan has to start over.
        settled_.Forget();
        if (!settledPicture_) return false;
    }
    pieces_.clear();
    for (size_t i = 0; i < cmds_.size(); ++i) {
        const Cmd& cmd = cmds_[i];
        const SDL_Rect& c = clips_[size_t(cmd.clip)];
        uint64_t key = kFnvOffset;
        auto mix = [&key](const void* data, size_t size) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (size_t k = 0; k < size; ++k) key = (key ^ p[k]) * 1099511628211ull;
        };
        const bool copied = copies[i] != nullptr;
        mix(&cmd.geometry, sizeof cmd.geometry);
        mix(&cmd.textureId, sizeof cmd.textureId);
        mix(&cmd.blend, sizeof cmd.blend);
        // Hashes the clip's rectangle and not its index, which can shift when another mask comes
        // or goes.
        mix(&c, sizeof c);
        // Going over from scaling to a ready copy can change pixels slightly, so it counts as a
        // change.
        mix(&copied, sizeof copied);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (cmd.geometry) {
            const SDL_Vertex* v = &vertices_[size_t(cmd.firstVertex)];
            mix(v, sizeof(SDL_Vertex) * size_t(cmd.vertexCount));
            // Indices are relative to the command's first vertex, so the same shape gets the same
            // key wherever it sits in the buffers.
            mix(&indices_[size_t(cmd.firstIndex)], sizeof(int) * size_t(cmd.indexCount));
            x0 = y0 = 1e9f, x1 = y1 = -1e9f;
            for (int k = 0; k < cmd.vertexCount; ++k) {
                x0 = std::min(x0, v[k].position.x), y0 = std::min(y0, v[k].position.y);
                x1 = std::max(x1, v[k].position.x), y1 = std::max(y1, v[k].position.y);
            }
        } else {
            mix(&cmd.dst, sizeof cmd.dst);
            mix(&cmd.src, sizeof cmd.src);
            mix(&cmd.color, sizeof cmd.color);
            x0 = cmd.dst.x, y0 = cmd.dst.y, x1 = cmd.dst.x + cmd.dst.w, y1 = cmd.dst.y + cmd.dst.h;
        }
        // A pixel of margin: edges of a scaled picture may touch the pixel beside them.
        SettledLayer::Bounds b{std::max(c.x, int(std::floor(x0)) - 1), std::max(c.y, int(std::floor(y0)) - 1),
                               std::min(c.x + c.w, int(std::ceil(x1)) + 1),
                               std::min(c.y + c.h, int(std::ceil(y1)) + 1)};
        pieces_.push_back({key, b});
    }
    settled_.Plan(pieces_);
    if (settled_.KeptCount() == 0) return false;
    // Nothing that was kept has changed, so the picture is used as it stands.
    if (!settled_.Redraw()) return true;
    ++settledRedraws_;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, settledPicture_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    ClearToLetterbox();
    DrawCommands(copies, Commands::Settled);
    SDL_SetRenderTarget(renderer_, previous);
    return true;
}

void SceneRenderer::ClearToLetterbox() {
    const Rgba band = palette::kLetterbox;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(band.r), Channel(band.g), Channel(band.b), 255);
    SDL_RenderClear(renderer_);
}

void SceneRenderer::DrawCommands(const std::vector<SDL_Texture*>& copies, Commands which) {
    int clip = -1;
    for (size_t i = 0; i < cmds_.size(); ++i) {
        // For All the plan isn't consulted, since with the layer off it need not match the current
        // commands.
        if (which != Commands::All && settled_.Kept(i) != (which == Commands::Settled)) continue;
        const Cmd& cmd = cmds_[i];
        if (cmd.clip != clip) {
            clip = cmd.clip;
            SDL_RenderSetClipRect(renderer_, &clips_[size_t(clip)]);
        }
        DrawCmd(i, copies);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::Submit() {
    ++submits_;
    // Copies are made before drawing starts: switching render targets mid-frame would lose the clip.
    std::vector<SDL_Texture*> copies(cmds_.size(), nullptr);
    if (cacheScaled_) {
        for (size_t i = 0; i < cmds_.size(); ++i) {
            const Cmd& cmd = cmds_[i];
            if (cmd.geometry || !cmd.texture || cmd.src.x != 0 || cmd.src.y != 0 ||
                cmd.src.w != cmd.texWidth || cmd.src.h != cmd.texHeight) {
                continue;
            }
            const int w = int(cmd.dst.w), h = int(cmd.dst.h);
            if (float(w) != cmd.dst.w || float(h) != cmd.dst.h || w <= 0 || h <= 0) continue;
            if (std::abs(w - cmd.texWidth) <= 1 && std::abs(h - cmd.texHeight) <= 1) continue;
            copies[i] = ScaledCopy(cmd, w, h);
        }
        // Runs after the requests above have refreshed their entries, so no copy in `copies` is
        // destroyed before it is drawn.
        DropUnusedCopies();
    }
    const bool fromPicture = keepSettled_ && PrepareSettled(copies);
    // Reset here because redrawing the kept picture also goes through DrawCmd; the count covers
    // only what is drawn to the output.
    stats_.drawCalls = 0;
    stats_.vertices = vertices_.size();
    stats_.settledCommands = fromPicture ? settled_.KeptCount() : 0;
    stats_.settledRedraws = settledRedraws_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (fromPicture) {
        // The kept picture covers the whole output, letter-box bands included.
        SDL_SetTextureBlendMode(settledPicture_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, settledPicture_, nullptr, nullptr);
    } else {
        ClearToLetterbox();
    }
    DrawCommands(copies, fromPicture ? Commands::Moving : Commands::All);
}

}  // namespace sdl
