#include "platform/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/ProceduralArt.h"

namespace sdl {

uint64_t SpriteAtlas::NextTextureId() {
    static uint64_t next = 1;
    return next++;
}

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteAtlas::~SpriteAtlas() {
    for (auto& [name, sprite] : sprites_) {
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
        if (sprite.silhouette) SDL_DestroyTexture(sprite.silhouette);
    }
}

namespace {
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, const uint8_t* rgba) {
    // ARGB8888 is what window surfaces use: the software renderer then blends with its fast blitters.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<uint32_t> argb(size_t(w) * size_t(h));
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

Sprite* SpriteAtlas::Upload(const std::string& name, const SpriteImage& image) {
    SDL_Texture* texture = MakeTexture(renderer_, image.width, image.height, image.rgba.data());
    if (!texture) {
        engine::Log::Error("[Sprites] could not make the texture of '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    Sprite s;
    s.texture = texture;
    s.width = image.width;
    s.height = image.height;
    std::copy(std::begin(image.border), std::end(image.border), std::begin(s.border));
    s.borderUnitsPerPixel = image.borderUnitsPerPixel;
    s.maskOnly = image.maskOnly;
    s.id = NextTextureId();
    auto [it, inserted] = sprites_.insert_or_assign(name, s);
    names_[&it->second] = name;
    return &it->second;
}

const std::map<std::string, std::string, std::less<>>& SpriteAtlas::Words() {
    static const std::map<std::string, std::string, std::less<>> words = {
        {"word_good", "Good!"}, {"word_cool", "Cool!"}, {"word_excellent", "Excellent!"}};
    return words;
}

namespace {
struct WordLook {
    Rgba top, bottom;
};
WordLook LookOf(std::string_view name) {
    if (name == "word_cool") return {Hex(0x9FF3FF), Hex(0x3D9BE9)};
    if (name == "word_excellent") return {Hex(0xFFC2F0), Hex(0xB85CF0)};
    return {Hex(0xFFF27A), Hex(0xFF9A2E)};
}
uint8_t Byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::optional<SpriteImage> SpriteAtlas::DrawWord(std::string_view name) const {
    auto word = Words().find(name);
    if (word == Words().end() || wordFont_.empty()) return std::nullopt;
    TTF_Font* font = TTF_OpenFont(wordFont_.c_str(), 96);
    if (!font) return std::nullopt;
    constexpr int kOutline = 9, kShadow = 6;
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontOutline(font, kOutline);
    SDL_Surface* outline = TTF_RenderUTF8_Blended(font, word->second.c_str(), white);
    TTF_SetFontOutline(font, 0);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, word->second.c_str(), white);
    TTF_CloseFont(font);
    std::optional<SpriteImage> out;
    SDL_Surface* o = outline ? SDL_ConvertSurfaceFormat(outline, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* f = fill ? SDL_ConvertSurfaceFormat(fill, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (o && f) {
        SpriteImage img;
        img.width = o->w;
        img.height = o->h + kShadow;
        std::vector<float> px(size_t(img.width) * size_t(img.height) * 4, 0.0f);
        auto over = [&](int x, int y, Rgba c, float a) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
            float* d = &px[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            const float outA = a + d[3] * (1 - a);
            d[0] = (c.r * a + d[0] * d[3] * (1 - a)) / outA;
            d[1] = (c.g * a + d[1] * d[3] * (1 - a)) / outA;
            d[2] = (c.b * a + d[2] * d[3] * (1 - a)) / outA;
            d[3] = outA;
        };
        auto alphaAt = [](SDL_Surface* s, int x, int y) {
            return float(static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]) / 255.0f;
        };
        const WordLook look = LookOf(name);
        // The shared shadow, the dark outline, then the letters in a top-to-bottom gradient.
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x)
                over(x, y + kShadow, {0.05f, 0.02f, 0.15f, 1}, alphaAt(o, x, y) * palette::kShadowAlpha);
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x) over(x, y, palette::kInk, alphaAt(o, x, y));
        for (int y = 0; y < f->h; ++y) {
            const float t = float(y) / float(std::max(1, f->h - 1));
            Rgba c{look.top.r + (look.bottom.r - look.top.r) * t,
                   look.top.g + (look.bottom.g - look.top.g) * t,
                   look.top.b + (look.bottom.b - look.top.b) * t, 1};
            if (t < 0.45f) c = {c.r + (1 - c.r) * 0.25f, c.g + (1 - c.g) * 0.25f, c.b + (1 - c.b) * 0.25f, 1};
            for (int x = 0; x < f->w; ++x) over(x + kOutline, y + kOutline, c, alphaAt(f, x, y));
        }
        img.rgba.resize(px.size());
        for (size_t i = 0; i < px.size(); ++i) img.rgba[i] = Byte(px[i]);
        out = std::move(img);
    }
    if (o) SDL_FreeSurface(o);
    if (f) SDL_FreeSurface(f);
    if (outline) SDL_FreeSurface(outline);
    if (fill) SDL_FreeSurface(fill);
    return out;
}

double SpriteAtlas::Preload() {
    const auto start = std::chrono::steady_clock::now();
    const auto& names = ProceduralArt::Names();
    std::vector<std::optional<SpriteImage>> images(names.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < names.size(); i = next++) images[i] = ProceduralArt::Draw(names[i]);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // Textures belong to the renderer's thread: upload here.
    for (size_t i = 0; i < names.size(); ++i) {
        if (images[i] && !sprites_.count(names[i])) Upload(names[i], *images[i]);
    }
    for (const auto& [name, text] : Words()) {
        if (!sprites_.count(name)) {
            if (auto image = DrawWord(name)) Upload(name, *image);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    if (auto image = ProceduralArt::Draw(name)) return Upload(std::string(name), *image);
    if (auto word = DrawWord(name)) return Upload(std::string(name), *word);
    missing_.insert(std::string(name));
    engine::Log::Warning("[Sprites] no picture named '" + std::string(name) + "'; drawing a plain box");
    return nullptr;
}

SDL_Texture* SpriteAtlas::Silhouette(const Sprite& sprite) {
    if (sprite.silhouette) return sprite.silhouette;
    auto it = names_.find(&sprite);
    if (it == names_.end()) return nullptr;
    auto image = ProceduralArt::Draw(it->second);
    if (!image) image = DrawWord(it->second);
    if (!image) return nullptr;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        image->rgba[i] = image->rgba[i + 1] = image->rgba[i + 2] = 255;
    Sprite& stored = sprites_.find(it->second)->second;
    stored.silhouette = MakeTexture(renderer_, image->width, image->height, image->rgba.data());
    return stored.silhouette;
}

}  // namespace sdl
