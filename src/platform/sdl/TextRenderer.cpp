/*
 * Draws strings as white textures with SDL2_ttf and keeps the results for reuse. The constructor
 * settles the font paths, then Font opens a font for a size and weight when Measure or Render
 * first needs it. Both look in their own map first and stamp what they use with the frame counter,
 * which EndFrame advances before dropping entries left unused too long. An empty regular path is
 * the shared sign that no text can be drawn.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>

#include "engine/Log.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SpriteAtlas.h"

namespace sdl {

namespace {
// Frames a text may go undrawn before its texture is dropped.
constexpr uint64_t kKeepFrames = 180;
// Rounded, friendly faces first, then the common system sans fonts.
constexpr const char* kFamilies =
    "Nunito,Fredoka,Baloo 2,Varela Round,Comfortaa,Ubuntu,Noto Sans,DejaVu Sans,sans-serif";

// Tests only that the file opens. A readable file that is no font passes here and fails later in
// Font.
bool Readable(const std::string& path) {
    return !path.empty() && std::ifstream(path).good();
}
}  // namespace

TextRenderer::SystemFonts TextRenderer::FindSystemFonts() {
    // A configuration of our own, freed when done: fontconfig's global one is never released.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    auto match = [config](const char* weight) {
        std::string result;
        // The weight goes after the family list, giving for example
        // "Nunito,…,sans-serif:weight=bold".
        const std::string pattern = std::string(kFamilies) + weight;
        if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
            FcConfigSubstitute(config, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult res = FcResultNoMatch;
            if (FcPattern* found = FcFontMatch(config, pat, &res)) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
                    // The string belongs to the found pattern, so it is copied before that pattern
                    // is destroyed.
                    result = reinterpret_cast<const char*>(file);
                }
                FcPatternDestroy(found);
            }
            FcPatternDestroy(pat);
        }
        return result;
    };
    SystemFonts fonts{match(":weight=regular"), match(":weight=bold")};
    FcConfigDestroy(config);
    return fonts;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontPath,
                           const std::function<SystemFonts()>& systemFonts)
    : renderer_(renderer) {
    std::string error;
    // Returning here leaves both paths empty, so Ready() is false and Font answers null.
    if (!StartLibraries(&error)) {
        engine::Log::Error("[Window] text cannot be drawn: " + error);
        return;
    }
    std::string chosen = std::move(fontPath);
    if (chosen.empty()) {
        if (const char* env = std::getenv("TAVRIN_FONT"); env && *env) chosen = env;
    }
    if (!chosen.empty()) {
        if (Readable(chosen)) {
            // One given file serves both weights, so bold is made by SDL_ttf's style.
            regularPath_ = boldPath_ = chosen;
            syntheticBold_ = true;
        } else {
            engine::Log::Warning("[Window] cannot read the font '" + chosen + "'; using the system font");
        }
    }
    // Also reached when a font was given but could not be read.
    if (regularPath_.empty()) {
        SystemFonts fonts = systemFonts ? systemFonts() : FindSystemFonts();
        regularPath_ = std::move(fonts.regular);
        boldPath_ = std::move(fonts.bold);
        // Fontconfig answers with the nearest match, so both weights may name the same file; the
        // bold look is then synthesised.
        if (boldPath_.empty() || boldPath_ == regularPath_) {
            boldPath_ = regularPath_;
            syntheticBold_ = true;
        }
    }
    if (!Readable(regularPath_)) {
        engine::Log::Error(
            "[Window] no font found (install a sans-serif font or set TAVRIN_FONT); texts are not drawn");
        regularPath_.clear();
        boldPath_.clear();
    }
}

TextRenderer::~TextRenderer() {
    // The renderer must still exist at this point, since destroying it frees its textures too.
    for (auto& [key, t] : cache_) SDL_DestroyTexture(t.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    if (!Ready()) return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (!font) {
        engine::Log::Error(std::string("[Window] cannot open the font: ") + TTF_GetError());
        // Makes Ready() false, so later calls stop at the first check and the error is not logged
        // for each text.
        regularPath_.clear();
        return nullptr;
    }
    // Set once on opening: fonts are kept by size and weight, so the regular ones never get this
    // style.
    if (bold && syntheticBold_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

bool TextRenderer::Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height) {
    auto key = std::make_tuple(text, pixelSize, bold);
    if (auto it = measured_.find(key); it != measured_.end()) {
        it->second.lastUsed = frame_;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return false;
    // The outline is a setting of the shared font and would change the measured size.
    TTF_SetFontOutline(font, 0);
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return false;
    measured_.emplace(std::move(key), Measured{width, height, frame_});
    return true;
}

const TextTexture* TextRenderer::Render(const std::string& text, int pixelSize, bool bold, int outline,
                                        int wrapWidth, engine::TextAlign align) {
    // Holds what changes the pixels. Colour is absent because the texture is white and tinted when
    // drawn.
    const Key key{text, pixelSize, bold, outline, wrapWidth, int(align)};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TTF_SetFontOutline(font, outline);
    TTF_SetFontWrappedAlign(font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, uint32_t(wrapWidth))
                      : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    // Put back before any return, as the same font is used for later texts.
    TTF_SetFontOutline(font, 0);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture t;
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    t.texture = texture;
    t.id = SpriteAtlas::NextTextureId();
    t.lastUsed = frame_;
    // Map entries stay in place when others are added, so the pointer holds until EndFrame drops
    // this text.
    return &cache_.emplace(key, t).first->second;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A text last used in frame 100 survives while the counter is at most 280 and goes when it
        // reaches 281.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(measured_,
                  [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
}

}  // namespace sdl
