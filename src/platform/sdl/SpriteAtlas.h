#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/sdl/ArtCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

/// A picture on the graphics side.
struct Sprite {
    SDL_Texture* texture = nullptr;
    /// The same shape in plain white (for light effects drawn through it); made on first use.
    SDL_Texture* silhouette = nullptr;
    int width = 0;
    int height = 0;
    /// Left, bottom, right, top, in pixels (see SpriteImage).
    int border[4] = {0, 0, 0, 0};
    float borderUnitsPerPixel = 1.0f;
    bool maskOnly = false;
    /// Every pixel fully covers what lies below: drawn at full alpha it needs no blending.
    bool opaque = false;
    /// Tells textures apart in the frame signature, even when SDL reuses a freed texture's address.
    uint64_t id = 0;

    bool Sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

/// The game's pictures as textures, keyed by sprite name. The pictures drawn on the processor's cores or
/// read from the art cache are received at start-up and uploaded a slice at a time; a picture asked for
/// before its turn is uploaded at once, drawn on the spot when it has not been received. A name that no
/// picture has is logged once and answers null, and the caller draws a plain box instead.
class SpriteAtlas {
  public:
    explicit SpriteAtlas(SDL_Renderer* renderer);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    /// Takes the pictures of ProceduralArt::Names() (as ArtCache gives them) to upload, and the word and
    /// title pictures to draw.
    void Receive(ArtCache::Pictures pictures);
    /// Uploads received pictures, then draws the word and title pictures, until `budget` is spent (one
    /// at least); true once nothing received waits.
    bool UploadSome(std::chrono::steady_clock::duration budget);
    /// Received pictures wait for UploadSome.
    bool Uploading() const { return nextStep_ != SIZE_MAX; }
    /// Receives the pictures and uploads everything at once.
    void Preload(ArtCache::Pictures pictures);
    /// The picture of a name; with the block marks on, a colour block's name finds its marked picture.
    const Sprite* Find(std::string_view name);
    /// The colour-blind marks on the colour blocks, from now on.
    void SetBlockMarks(bool on) { blockMarks_ = on; }
    bool BlockMarks() const { return blockMarks_; }
    /// The white silhouette of a sprite (made on first use); null when it has none.
    SDL_Texture* Silhouette(const Sprite& sprite);
    size_t Count() const { return sprites_.size(); }

    static uint64_t NextTextureId();
    /// The (bold) font the word pictures ("word_good" …) and the titles are set in; without one the
    /// words are not drawn.
    void SetWordFont(std::string path) { wordFont_ = std::move(path); }
    /// The pictures of words shown as art, with the text each one shows.
    static const std::map<std::string, std::string, std::less<>>& Words();
    /// A title picture: its words set on one of the ribbons of ProceduralArt.
    struct Title {
        std::string text;
        std::string ribbon;
    };
    /// The title pictures ("title_gameover" …). Without the word font they show the bare ribbon.
    static const std::map<std::string, Title, std::less<>>& Titles();

  private:
    Sprite* Upload(const std::string& name, const struct SpriteImage& image);
    std::optional<struct SpriteImage> DrawWord(std::string_view name) const;
    /// `ribbon`: the title's ribbon when it is at hand, else it is drawn.
    std::optional<struct SpriteImage> DrawTitle(std::string_view name,
                                                std::optional<SpriteImage> ribbon = std::nullopt) const;
    /// A word or a title picture; nullopt for other names.
    std::optional<struct SpriteImage> DrawText(std::string_view name) const;

    /// The received picture of `name` uploaded; null when none was received.
    const Sprite* UploadReceived(std::string_view name);
    /// One step of UploadSome: the picture, word or title of turn `step`; false past the last one.
    bool UploadStep(size_t step);

    SDL_Renderer* renderer_;
    ArtCache::Pictures received_;
    /// The next step of UploadSome; none waits when it is past the end.
    size_t nextStep_ = SIZE_MAX;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<const Sprite*, std::string> names_;
    std::set<std::string, std::less<>> missing_;
    std::string wordFont_;
    bool blockMarks_ = false;
};

}  // namespace sdl
