#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Math.h"
#include "platform/sdl/ParticleField.h"
#include "platform/sdl/SettledLayer.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextRenderer.h"

namespace engine {
class Node;
class World;
class Image;
class Text;
class ParticleEffect;
class SkeletonAnimation;
}  // namespace engine

namespace sdl {

/// A 2-D affine map from a node's layout units to window pixels (origin top-left, y down):
/// (x, y) → (a·x + c·y + tx, b·x + d·y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This map after `inner`: first `inner`, then this.
    Affine Then(const Affine& inner) const;
    /// Pixels per layout unit along the node's own x and y axes.
    float ScaleX() const;
    float ScaleY() const;
};

struct RenderStats {
    size_t nodes = 0;
    size_t images = 0;
    size_t texts = 0;
    size_t particles = 0;
    /// Draw calls sent to SDL in the last Submit.
    size_t drawCalls = 0;
    size_t vertices = 0;
    /// Commands of the last Submit drawn from the kept picture of the settled ones, and how often that
    /// picture has been drawn anew so far.
    size_t settledCommands = 0;
    size_t settledRedraws = 0;
};

/// Draws a world's node tree with an SDL_Renderer.
///
/// Drawing order is tree order (a node's own Image, Text, particles and skeleton, then its children,
/// earlier siblings below later ones). Each node's box follows its layout (anchors, size, pivot, scale,
/// rotation, all parents included). Colours are multiplied by the alpha of the CanvasGroups above and
/// by the tint of the nearest Button above; RectMask clips its subtree to its box (the box's bounding
/// rectangle on screen); the whole canvas is clipped to where the Screen puts it, the rest of the window
/// showing the letter-box colour.
///
/// A frame is built first (Build) and then sent to the renderer (Submit), so that a frame identical to
/// the previous one (same Signature) need not be drawn at all.
class SceneRenderer {
  public:
    /// Borrows `renderer`; `fontPath` and `systemFonts` as TextRenderer takes them.
    explicit SceneRenderer(SDL_Renderer* renderer, std::string fontPath = {},
                           const std::function<TextRenderer::SystemFonts()>& systemFonts = {});
    ~SceneRenderer();
    /// Whether pictures are kept pre-scaled (on by default for the software renderer).
    void SetScaledCopies(bool on) { cacheScaled_ = on; }
    /// Whether what stands still is drawn from a kept picture of it (on by default for the software
    /// renderer).
    void SetSettledLayer(bool on);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    SpriteAtlas& Sprites() { return *sprites_; }
    TextRenderer& Texts() { return *texts_; }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// Builds the frame of `world`, whose Screen must have the renderer's output size.
    void Build(engine::World& world);
    /// Draws the built frame on the renderer's current target; presenting is the caller's.
    void Submit();
    void Draw(engine::World& world) {
        Build(world);
        Submit();
    }

    /// A hash of everything the built frame draws.
    uint64_t Signature() const { return signature_; }
    /// Something in the built frame changes by itself from frame to frame: a particle effect playing, a
    /// light sweep under way, an animator or skeleton in a non-looping animation.
    bool Animating() const { return animating_; }
    const RenderStats& Stats() const { return stats_; }

    /// The picture drawn over the whole canvas before the tree ("" for the letter-box colour only).
    void SetBackdrop(std::string sprite) { backdrop_ = std::move(sprite); }

  private:
    struct Frame {
        Affine toPixels;
        engine::Vec2 size;
        engine::Vec2 pivot;
        float alpha = 1.0f;
        engine::Color tint = engine::Color::White();
        int clip = 0;
    };
    struct Cmd {
        bool geometry = false;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int clip = 0;
        SDL_FRect dst{};
        SDL_Rect src{};
        SDL_Color color{};
        /// For the scaled-copy cache: which texture and its full size.
        uint64_t textureId = 0;
        int texWidth = 0;
        int texHeight = 0;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };
    /// A point of a picture: where in its box (0…1, y up) and how bright (for light bands).
    struct BoxPoint {
        float s, t, light;
    };
    struct Paint {
        SDL_Texture* texture = nullptr;
        uint64_t textureId = 0;
        int texWidth = 0;
        int texHeight = 0;
        engine::Color color;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        /// The picture has no see-through pixel (Sprite::opaque).
        bool opaque = false;
        bool snap = false;
    };

    void Walk(const engine::Node& node, const Frame& parent, bool isRoot);
    void EmitImage(const engine::Image& image, const Frame& f, const engine::Rect& box);
    void EmitText(const engine::Text& text, const Frame& f, const engine::Rect& box);
    void EmitParticles(const engine::Node& node, const engine::ParticleEffect& effect, const Frame& f);
    void EmitSkeleton(const engine::SkeletonAnimation& skeleton, const Frame& f, const engine::Rect& box);
    void EmitScanLight(const Sprite* sprite, const engine::Image& image, const Frame& f,
                       const engine::Rect& box);
    void EmitSprite(const Sprite* sprite, const Paint& paint, const Frame& f, const engine::Rect& box);

    /// One textured (or plain) rectangle of a node's local space; `uv` is the texture's part (x0, y0 top
    /// left … x1, y1, y down).
    void Quad(const Paint& p, const Affine& m, const engine::Rect& local, SDL_FRect uv, int clip);
    /// A convex polygon given as points of the box `local`, drawn as a fan from the first point.
    void Polygon(const Paint& p, const Affine& m, const engine::Rect& local, SDL_FRect uv,
                 const std::vector<BoxPoint>& points, int clip);
    void PushGeometry(const Paint& p, int clip, const SDL_Vertex* vertices, int count);
    int PushClip(const SDL_Rect& rect);
    /// A copy of a whole texture at exactly `w` × `h` pixels (software rendering only), or null.
    SDL_Texture* ScaledCopy(const Cmd& cmd, int w, int h);
    void DropUnusedCopies();
    /// Plans which commands come from the kept picture of the settled ones and draws it anew if needed;
    /// false when there is none this frame.
    bool PrepareSettled(const std::vector<SDL_Texture*>& copies);
    void DrawCmd(size_t i, const std::vector<SDL_Texture*>& copies);
    enum class Commands { All, Settled, Moving };
    /// Draws this frame's commands of one kind in order, switching clips as they change.
    void DrawCommands(const std::vector<SDL_Texture*>& copies, Commands which);
    void ClearToLetterbox();
    void HashBytes(const void* data, size_t size);

    SDL_Renderer* renderer_;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<TextRenderer> texts_;
    std::string backdrop_ = "bg_game";

    std::vector<Cmd> cmds_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    std::vector<Particle> particles_;
    // Software rendering scales pictures pixel by pixel on every frame; pictures drawn at one size
    // frame after frame are scaled once and kept at that size instead.
    struct ScaledEntry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
        int uses = 0;
    };
    bool cacheScaled_ = false;
    std::map<std::tuple<uint64_t, int, int>, ScaledEntry> scaled_;
    size_t scaledPixels_ = 0;
    bool keepSettled_ = false;
    SettledLayer settled_;
    std::vector<SettledLayer::Piece> pieces_;
    SDL_Texture* settledPicture_ = nullptr;
    size_t settledRedraws_ = 0;
    uint64_t submits_ = 0;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    uint64_t signature_ = 0;
    bool animating_ = false;
    RenderStats stats_;
};

}  // namespace sdl
