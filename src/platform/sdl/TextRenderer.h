#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sdl {

/// A line (or lines) of text as a white texture, coloured when drawn.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    uint64_t id = 0;
    uint64_t lastUsed = 0;
};

/// Text with SDL2_ttf. The font file is, in this order: the one given, the environment variable
/// TAVRIN_FONT, then the system's sans-serif font found through fontconfig. Rendered texts are kept
/// while they are drawn and dropped after a few seconds unseen.
class TextRenderer {
  public:
    /// The system fonts fontconfig picks ("" where there is none).
    struct SystemFonts {
        std::string regular;
        std::string bold;
    };
    static SystemFonts FindSystemFonts();

    /// `systemFonts` is asked when the system's fonts are needed (the window looks them up while SDL
    /// starts); empty: FindSystemFonts.
    TextRenderer(SDL_Renderer* renderer, std::string fontPath = {},
                 const std::function<SystemFonts()>& systemFonts = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The fonts in use ("" when text cannot be drawn; that was logged).
    const std::string& FontPath(bool bold) const { return bold ? boldPath_ : regularPath_; }
    bool Ready() const { return !regularPath_.empty(); }

    /// Width and height in pixels of one line at `pixelSize`. Kept like the drawn texts: a frame that
    /// lays out the same words again does not ask the font.
    bool Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height);
    /// The text drawn in white; `wrapWidth` > 0 breaks lines at that many pixels, `outline` > 0 draws
    /// only an outline of that thickness. Null when it can't be drawn.
    const TextTexture* Render(const std::string& text, int pixelSize, bool bold, int outline, int wrapWidth,
                              engine::TextAlign align);
    /// Drops the texts not drawn for a while; call once per drawn frame.
    void EndFrame();
    size_t CachedCount() const { return cache_.size(); }

  private:
    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    std::string regularPath_;
    std::string boldPath_;
    bool syntheticBold_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    using Key = std::tuple<std::string, int, bool, int, int, int>;
    std::map<Key, TextTexture> cache_;
    struct Measured {
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, bool>, Measured> measured_;
    uint64_t frame_ = 0;
};

}  // namespace sdl
