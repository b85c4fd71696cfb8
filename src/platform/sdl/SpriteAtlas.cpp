/*
 * Turns picture names into SDL textures, ahead of need or at the first request. Receive takes
 * finished pictures in the order of ProceduralArt::Names(), and UploadSome works through them,
 * then through the words and titles, keeping its place in nextStep_ between calls. Find answers
 * from sprites_ and otherwise makes the picture on the spot: from the received list, by procedural
 * drawing, or by setting text with SDL_ttf. Both paths end in Upload, which fills sprites_ and
 * names_; names_ lets Silhouette get from a sprite back to its name.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/ProceduralArt.h"

namespace sdl {

// Counting starts at 1, so 0 is never given out, and an id does not come back, whereas SDL may
// reuse a freed texture's address. The counter has no lock: call it from one thread.
uint64_t SpriteAtlas::NextTextureId() {
    static uint64_t next = 1;
    return next++;
}

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer is borrowed and must outlive the atlas: SDL_DestroyRenderer frees its textures
// itself, and these calls would then touch freed ones.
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
        // Packs the bytes R, G, B, A into one number with alpha on top: 10 20 30 FF (hex) becomes
        // 0xFF102030. SDL defines ARGB8888 on the number, so this holds for either byte order.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

// Callers here first check that `name` is not in sprites_ yet. The address of the stored sprite is
// both the answer and its key in names_, so entries must stay where they are while others are
// added.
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
    s.opaque = !image.rgba.empty();
    // Looks at the alpha bytes alone and stops at the first that is not 255; a picture without
    // pixels does not count as opaque.
    for (size_t i = 3; i < image.rgba.size() && s.opaque; i += 4) s.opaque = image.rgba[i] == 255;
    s.id = NextTextureId();
    auto [it, inserted] = sprites_.insert_or_assign(name, s);
    names_[&it->second] = name;
    return &it->second;
}

const std::map<std::string, std::string, std::less<>>& SpriteAtlas::Words() {
    // UploadStep finds an entry by its position, so it relies on the sorted, unchanging order of
    // this map.
    static const std::map<std::string, std::string, std::less<>> words = {
        {"word_good", "Good!"}, {"word_cool", "Cool!"}, {"word_excellent", "Excellent!"}, {"logo", "Tavrin"}};
    return words;
}

const std::map<std::string, SpriteAtlas::Title, std::less<>>& SpriteAtlas::Titles() {
    static const std::map<std::string, Title, std::less<>> titles = {
        {"title_gameover", {"Game Over", "ribbon_red"}},
        {"title_congratulations", {"Congratulations!", "ribbon_gold"}}};
    return titles;
}

namespace {

/// How a piece of lettering is coloured: a top-to-bottom gradient inside a dark outline.
struct Look {
    Rgba top, bottom, outline;
};
Look LookOf(std::string_view name) {
    if (name == "word_cool") return {Hex(0x9FF3FF), Hex(0x3D9BE9), palette::kLetteringInk};
    if (name == "word_excellent") return {Hex(0xFFC2F0), Hex(0xB85CF0), palette::kLetteringInk};
    if (name == "title_gameover") return {Hex(0xFFFFFF), Hex(0xFFD9E0), Hex(0x7A1E33)};
    if (name == "logo") return {Hex(0xFFF6C9), Hex(0xFFB43A), Hex(0x2A1B5C)};
    if (name == "title_congratulations") return {Hex(0xFFFFFF), Hex(0xFFF0C4), Hex(0x8A4A10)};
    // Any name not listed above, word_good among them, gets this look.
    return {Hex(0xFFF27A), Hex(0xFF9A2E), palette::kLetteringInk};
}
uint8_t Byte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

/// Straight-alpha "over" of one colour onto a float RGBA picture.
void Over(float* d, Rgba c, float a) {
    // Leaving early also keeps the divisions sound: past this line outA is at least `a`, so above
    // zero.
    if (a <= 0) return;
    // White at 0.5 over opaque black gives outA 1 and colour 0.5. Over an empty pixel the colour
    // stays whole and only alpha becomes 0.5, so soft edges do not darken.
    const float outA = a + d[3] * (1 - a);
    d[0] = (c.r * a + d[0] * d[3] * (1 - a)) / outA;
    d[1] = (c.g * a + d[1] * d[3] * (1 - a)) / outA;
    d[2] = (c.b * a + d[2] * d[3] * (1 - a)) / outA;
    d[3] = outA;
}

/// `text` set in the font at `size` pixels: the shared shadow, the outline `outline` pixels thick, then
/// the letters in the look's gradient. The picture is just as big as the letters need.
std::optional<SpriteImage> Lettering(const std::string& fontPath, const std::string& text, int size,
                                     int outline, int shadow, const Look& look) {
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
    if (!font) return std::nullopt;
    const SDL_Color white{255, 255, 255, 255};
    TTF_SetFontOutline(font, outline);
    SDL_Surface* outlined = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    // The outline setting stays with the font, so it is put back to 0 before the plain letters are
    // set.
    TTF_SetFontOutline(font, 0);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    TTF_CloseFont(font);
    std::optional<SpriteImage> out;
    SDL_Surface* o = outlined ? SDL_ConvertSurfaceFormat(outlined, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* f = fill ? SDL_ConvertSurfaceFormat(fill, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (o && f) {
        SpriteImage img;
        img.width = o->w;
        // The extra rows at the bottom make room for the shadow, which is the outlined shape moved
        // down.
        img.height = o->h + shadow;
        std::vector<float> px(size_t(img.width) * size_t(img.height) * 4, 0.0f);
        auto over = [&](int x, int y, Rgba c, float a) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
            Over(&px[(size_t(y) * size_t(img.width) + size_t(x)) * 4], c, a);
        };
        auto alphaAt = [](SDL_Surface* s, int x, int y) {
            // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes. RGBA32 means
            // bytes in the order R, G, B, A, which puts alpha at offset 3.
            return float(static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]) / 255.0f;
        };
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x)
                over(x, y + shadow, {0.05f, 0.02f, 0.15f, 1}, alphaAt(o, x, y) * palette::kShadowAlpha);
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x) over(x, y, look.outline, alphaAt(o, x, y));
        for (int y = 0; y < f->h; ++y) {
            // Runs from 0 in the top row to 1 in the bottom one; the max avoids dividing by zero
            // for a fill one row high.
            const float t = float(y) / float(std::max(1, f->h - 1));
            Rgba c{look.top.r + (look.bottom.r - look.top.r) * t,
                   look.top.g + (look.bottom.g - look.top.g) * t,
                   look.top.b + (look.bottom.b - look.top.b) * t, 1};
            // The upper part is moved a quarter of the way to white, a gloss with a hard lower
            // edge: a channel of 0.4 becomes 0.55.
            if (t < 0.45f) c = {c.r + (1 - c.r) * 0.25f, c.g + (1 - c.g) * 0.25f, c.b + (1 - c.b) * 0.25f, 1};
            // The outlined setting is larger by `outline` on each side, so the plain letters are
            // moved in by that much to sit in its middle.
            for (int x = 0; x < f->w; ++x) over(x + outline, y + outline, c, alphaAt(f, x, y));
        }
        img.rgba.resize(px.size());
        for (size_t i = 0; i < px.size(); ++i) img.rgba[i] = Byte(px[i]);
        out = std::move(img);
    }
    if (o) SDL_FreeSurface(o);
    if (f) SDL_FreeSurface(f);
    if (outlined) SDL_FreeSurface(outlined);
    if (fill) SDL_FreeSurface(fill);
    return out;
}

/// The box around the pixels of `image` that show at all; width 0 when none do.
ProceduralArt::Box Inked(const SpriteImage& image) {
    // Starts as an inside-out box, so the first visible pixel sets all four sides and x1 stays -1
    // if there is none. Ink in columns 4 to 9 gives x 4 and width 6.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? ProceduralArt::Box{} : ProceduralArt::Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::optional<SpriteImage> SpriteAtlas::DrawWord(std::string_view name) const {
    auto word = Words().find(name);
    if (word == Words().end() || wordFont_.empty()) return std::nullopt;
    return Lettering(wordFont_, word->second, 96, 9, 6, LookOf(name));
}

std::optional<SpriteImage> SpriteAtlas::DrawTitle(std::string_view name,
                                                  std::optional<SpriteImage> ribbon) const {
    auto title = Titles().find(name);
    if (title == Titles().end()) return std::nullopt;
    // A caller that has the ribbon at hand passes it in and saves this drawing.
    if (!ribbon) ribbon = ProceduralArt::Draw(title->second.ribbon);
    // Without a font the bare ribbon still says where the title is.
    if (!ribbon || wordFont_.empty()) return ribbon;
    const ProceduralArt::Box box = ProceduralArt::RibbonTextBox();
    // Set the words as large as the band allows: long titles come out smaller, never past the band.
    int size = 84;
    std::optional<SpriteImage> words;
    ProceduralArt::Box inked;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The outline shrinks with the letters but not below 3 pixels: size 84 gets 7, size 41
        // gets 3.
        words = Lettering(wordFont_, title->second.text, size, std::max(3, size / 11), 5, LookOf(name));
        if (!words) return ribbon;
        inked = Inked(*words);
        if (inked.width <= box.width && inked.height <= box.height) break;
        const float fit = std::min(float(box.width) / float(std::max(1, inked.width)),
                                   float(box.height) / float(std::max(1, inked.height)));
        // Ink 1200 wide for a box of 600 gives fit 0.5 and size 41 (84 * 0.5 * 0.98, rounded
        // down). The 2% margin is there because glyphs do not scale exactly with the size.
        size = std::max(12, int(std::floor(float(size) * fit * 0.98f)));
    }
    // Centres the ink, not the whole picture with its empty margin. With box x 100 and width 600,
    // ink x 4 and width 500, dx is 146: the ink starts at 150, with 50 free on both sides.
    const int dx = box.x + (box.width - inked.width) / 2 - inked.x;
    const int dy = box.y + (box.height - inked.height) / 2 - inked.y;
    for (int y = 0; y < words->height; ++y) {
        for (int x = 0; x < words->width; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= ribbon->width || ty >= ribbon->height) continue;
            const uint8_t* s = &words->rgba[(size_t(y) * size_t(words->width) + size_t(x)) * 4];
            if (s[3] == 0) continue;
            uint8_t* d = &ribbon->rgba[(size_t(ty) * size_t(ribbon->width) + size_t(tx)) * 4];
            float px[4] = {d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
            Over(px, {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, 1}, s[3] / 255.0f);
            for (int i = 0; i < 4; ++i) d[i] = Byte(px[i]);
        }
    }
    return ribbon;
}

std::optional<SpriteImage> SpriteAtlas::DrawText(std::string_view name) const {
    if (auto word = DrawWord(name)) return word;
    return DrawTitle(name);
}

void SpriteAtlas::Receive(ArtCache::Pictures pictures) {
    // Starting again at step 0 is cheap for what is already uploaded, because UploadStep skips
    // names found in sprites_.
    received_ = std::move(pictures);
    nextStep_ = 0;
}

// Steps number the names first, then words, then titles, both in map order: with N names, step N
// is "logo" and step N + 4 is "title_congratulations". False means past the end; a skipped or
// failed picture still answers true, so one failure does not stop the rest.
bool SpriteAtlas::UploadStep(size_t step) {
    const auto& names = ProceduralArt::Names();
    if (step < names.size()) {
        if (!sprites_.count(names[step])) UploadReceived(names[step]);
        return true;
    }
    step -= names.size();
    if (step < Words().size()) {
        const auto& name = std::next(Words().begin(), static_cast<std::ptrdiff_t>(step))->first;
        if (!sprites_.count(name))
            if (auto image = DrawWord(name)) Upload(name, *image);
        return true;
    }
    step -= Words().size();
    if (step < Titles().size()) {
        const auto& [name, title] = *std::next(Titles().begin(), static_cast<std::ptrdiff_t>(step));
        if (sprites_.count(name)) return true;
        // The ribbons are among the pictures at hand.
        std::optional<SpriteImage> ribbon;
        const auto at = std::find(names.begin(), names.end(), title.ribbon);
        if (at != names.end() && static_cast<size_t>(at - names.begin()) < received_.size())
            ribbon = received_[static_cast<size_t>(at - names.begin())];
        if (auto image = DrawTitle(name, std::move(ribbon))) Upload(name, *image);
        return true;
    }
    return false;
}

// SIZE_MAX in nextStep_ marks the work as done until the next Receive. The budget is checked after
// a step, so even a zero budget makes progress, and a call can overrun by one step.
bool SpriteAtlas::UploadSome(std::chrono::steady_clock::duration budget) {
    if (nextStep_ == SIZE_MAX) return true;
    // Textures belong to the renderer's thread: they are made here.
    const auto start = std::chrono::steady_clock::now();
    do {
        if (!UploadStep(nextStep_)) {
            nextStep_ = SIZE_MAX;
            // Swapping with an empty list gives the pixel memory back, which clear() need not do.
            ArtCache::Pictures().swap(received_);
            return true;
        }
        ++nextStep_;
    } while (std::chrono::steady_clock::now() - start < budget);
    return false;
}

void SpriteAtlas::Preload(ArtCache::Pictures pictures) {
    Receive(std::move(pictures));
    UploadSome(std::chrono::steady_clock::duration::max());
}

const Sprite* SpriteAtlas::UploadReceived(std::string_view name) {
    const auto& names = ProceduralArt::Names();
    const auto at = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    // An unknown name gives the index names.size(), which this test refuses as long as received_
    // is no longer than the name list.
    if (at >= received_.size() || !received_[at]) return nullptr;
    return Upload(names[at], *received_[at]);
}

// Sources are tried from cheapest to dearest. A picture still waiting in received_ is uploaded at
// once, and UploadStep later passes over it.
const Sprite* SpriteAtlas::Find(std::string_view name) {
    if (blockMarks_) {
        // A marked name is no colour block's name, so this asks once.
        if (const std::string marked = ProceduralArt::MarkedName(name); !marked.empty()) return Find(marked);
    }
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (missing_.count(name)) return nullptr;
    if (const Sprite* received = UploadReceived(name)) return received;
    if (auto image = ProceduralArt::Draw(name)) return Upload(std::string(name), *image);
    if (auto text = DrawText(name)) return Upload(std::string(name), *text);
    // Remembering the name keeps later calls from trying every source again and from repeating the
    // warning.
    missing_.insert(std::string(name));
    engine::Log::Warning("[Sprites] no picture named '" + std::string(name) + "'; drawing a plain box");
    return nullptr;
}

// Made at the first request and kept with the sprite. `sprite` must be the very object Find
// returned, since names_ looks it up by address; a copy without a silhouette gets null.
SDL_Texture* SpriteAtlas::Silhouette(const Sprite& sprite) {
    if (sprite.silhouette) return sprite.silhouette;
    auto it = names_.find(&sprite);
    if (it == names_.end()) return nullptr;
    // The atlas keeps no pixels after upload, so the picture is drawn again; its colours turn
    // white and its alpha, the shape, stays.
    auto image = ProceduralArt::Draw(it->second);
    if (!image) image = DrawText(it->second);
    if (!image) return nullptr;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4)
        image->rgba[i] = image->rgba[i + 1] = image->rgba[i + 2] = 255;
    Sprite& stored = sprites_.find(it->second)->second;
    stored.silhouette = MakeTexture(renderer_, image->width, image->height, image->rgba.data());
    return stored.silhouette;
}

}  // namespace sdl
