// The node-tree renderer drawing into an offscreen software surface: what lands on which pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleEffect.h"
#include "engine/RectMask.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/ParticleField.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SpriteAtlas.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Builds small node trees, draws them into a surface in memory and reads the pixels back. The
// fixture owns the world, the surface, the SDL renderer and the scene renderer; a test adds nodes,
// calls Draw after each change, then measures with Pixel, PixelAt or Extent. Expected places come
// from the layout's own rectangles, which ExpectedPixels turns into surface pixels. Canvas and
// screen heights count upwards and surface rows downwards, so the helpers flip y. Two tests need
// no pixels: one calls the particle simulation directly, the other compares signatures after
// Build.
struct Rgb8 {
    int r, g, b;
};

// The world lives as long as the fixture, while Resize replaces the surface and both renderers.
// The helpers are public because the layout cases call them from lambdas that receive the fixture
// as a RenderTest reference.
class RenderTest : public ::testing::Test {
  public:
    // Half of the 1080 by 1920 canvas each way, so a box of 400 by 200 units covers 200 by 100
    // pixels.
    void SetUp() override { Resize(540, 960); }
    void TearDown() override {
        // The scene was made with the renderer, and the renderer draws into the surface, so they
        // are released in the reverse order of their making.
        scene_.reset();
        // TearDown also runs when an assertion in SetUp has failed, so the renderer or the surface
        // may still be null.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        // The log is shared by the whole program; a sink left in it would go on collecting
        // messages from later tests.
        engine::Log::RemoveSink(log_);
    }

    void Resize(int w, int h) {
        // The same release order as in TearDown. On the first call there is nothing to release
        // yet.
        scene_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        // Pixel decodes this exact format, 32 bits with red in bits 16 to 23, so the two must
        // change together.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        scene_ = std::make_unique<sdl::SceneRenderer>(renderer_);
        scene_->SetBackdrop("");
        engine::Screen& screen = world_.Input().GetScreen();
        // Must equal the surface's size, since the helpers use the screen's coordinates as pixels.
        screen.SetSize(w, h);
        // Fits the canvas by height (1) when the window is wider than 1080:1920, otherwise by
        // width (0). For 960 by 960, 1843200 > 1036800 gives 1; for 540 by 960 both products are
        // 1036800, which gives 0.
        screen.SetMatchWidthOrHeight(double(w) * 1920.0 > double(h) * 1080.0 ? 1.0f : 0.0f);
    }

    // The image gets no sprite, so it is drawn as a flat box in its colour. The default white is
    // what Bright looks for.
    Node* Plain(Node& parent, Vec2 pos, Vec2 size, Color color = Color::White()) {
        Node* n = parent.CreateChild("Box");
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        auto* image = n->AddComponent<engine::Image>();
        image->color = color;
        return n;
    }

    // The pixel helpers see the last picture drawn, so a change to a node shows up in them after
    // the next call.
    void Draw() { scene_->Draw(world_); }

    Rgb8 Pixel(int x, int y) const {
        // The pitch is a row's length in bytes and may exceed four times the width, so rows are
        // stepped in bytes before the pointer is read as 32-bit pixels. The caller keeps x and y
        // inside the surface.
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
    /// A canvas point as a pixel of the surface (top-left origin).
    std::pair<int, int> At(Vec2 canvas) const {
        const Vec2 s = world_.Input().GetScreen().CanvasToScreen(canvas);
        // Turns the upward y into a row counted from the top. At 540 by 960 the canvas point (100,
        // 200) is (320, 580) on the screen, thus pixel (320, 380).
        return {int(std::floor(s.x)), int(std::floor(float(surface_->h) - s.y))};
    }
    Rgb8 PixelAt(Vec2 canvas) const {
        auto [x, y] = At(canvas);
        return Pixel(x, y);
    }
    // A threshold below 255, so white that is slightly dimmed still counts.
    static bool Bright(const Rgb8& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    /// The bounding box (in pixels, top-left origin) of the pixels that pass `keep`.
    SDL_Rect Extent(const std::function<bool(const Rgb8&)>& keep) const {
        // Starts inside out, so the first matching pixel sets all four edges. If nothing matches,
        // x1 stays at -1 and the result is an empty rectangle.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                // Calls the test exactly once per pixel, row by row from the top left. The ribbon
                // test counts along with these calls, so neither the order nor the number may
                // change.
                if (!keep(Pixel(x, y))) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        // Both edges are included, hence the + 1: columns 10 to 19 make a width of 10.
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    SDL_Rect ExpectedPixels(const engine::Rect& canvasRect) const {
        const engine::Screen& s = world_.Input().GetScreen();
        const Vec2 lo = s.CanvasToScreen(canvasRect.min), hi = s.CanvasToScreen(canvasRect.Max());
        // The top row comes from the rectangle's upper edge. The canvas box from (-100, -50),
        // sized 200 by 100, has screen corners (220, 455) and (320, 505) at 540 by 960, so it
        // becomes x 220, y 960 - 505 = 455, 100 wide and 50 high.
        return {int(std::lround(lo.x)), int(std::lround(float(surface_->h) - hi.y)),
                int(std::lround(hi.x - lo.x)), int(std::lround(hi.y - lo.y))};
    }

    // Mutable so that the const helpers can reach the screen through Input().
    mutable engine::World world_;
    // Added while the fixture is constructed, before SetUp, so messages from making the scene are
    // captured too.
    std::shared_ptr<engine::CaptureLogSink> log_ = [] {
        auto sink = std::make_shared<engine::CaptureLogSink>();
        engine::Log::AddSink(sink);
        return sink;
    }();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene_;
};

// The slack is in pixels and applies to each of the four numbers separately. A miss does not stop
// the test, so one run shows all that are off.
void ExpectNear(const SDL_Rect& got, const SDL_Rect& want, int slack, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, slack) << what;
    EXPECT_NEAR(got.y, want.y, slack) << what;
    EXPECT_NEAR(got.w, want.w, slack) << what;
    EXPECT_NEAR(got.h, want.h, slack) << what;
}

TEST_F(RenderTest, BoxesLandWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        std::function<Node*(RenderTest&, Node&)> build;
    };
    // In the half-size parent the child's offset and size are halved: its centre lands at (-100 +
    // 100, 300 - 50) = (0, 250) and it is 150 units square. The stretched box adds its negative
    // size to the parent's: 600 - 100 = 500 by 400 - 60 = 340. The last box is 300 by 80 along its
    // own axes, which the parent's quarter turn makes 80 wide and 300 tall.
    const Case cases[] = {
        {"centred",
         [](RenderTest& t, Node& root) {
             return t.Plain(root, {0, 0}, {400, 200});
         }},
        {"pivot at a corner, anchored to the lower left",
         [](RenderTest& t, Node& root) {
             Node* n = t.Plain(root, {100, 150}, {300, 120});
             n->Layout().anchorMin = n->Layout().anchorMax = {0, 0};
             n->Layout().pivot = {0, 0};
             return n;
         }},
        {"inside a half-size parent",
         [](RenderTest& t, Node& root) {
             Node* parent = root.CreateChild("Parent");
             parent->SetSizeDelta({800, 800});
             parent->SetAnchoredPosition({-100, 300});
             parent->SetLocalScale(0.5f);
             return t.Plain(*parent, {200, -100}, {300, 300});
         }},
        {"turned a quarter",
         [](RenderTest& t, Node& root) {
             Node* n = t.Plain(root, {50, -200}, {500, 100});
             n->SetLocalRotation(90);
             return n;
         }},
        {"stretched with margins",
         [](RenderTest& t, Node& root) {
             Node* parent = root.CreateChild("Parent");
             parent->SetSizeDelta({600, 400});
             Node* n = t.Plain(*parent, {0, 0}, {-100, -60});
             n->Layout().anchorMin = {0, 0};
             n->Layout().anchorMax = {1, 1};
             return n;
         }},
        {"turned parent, scaled child",
         [](RenderTest& t, Node& root) {
             Node* parent = root.CreateChild("Parent");
             parent->SetSizeDelta({300, 300});
             parent->SetLocalRotation(-90);
             Node* n = t.Plain(*parent, {100, 0}, {200, 80});
             n->SetLocalScale({1.5f, 1.0f});
             return n;
         }},
    };
    for (const Case& c : cases) {
        // Extent takes in every bright pixel, so a box left from the previous case would widen the
        // measurement. The tick runs a frame without moving time on.
        for (const auto& child : world_.SceneRoot().Children()) child->Destroy();
        world_.Tick(0.0);
        Node* n = c.build(*this, world_.SceneRoot());
        Draw();
        ExpectNear(Extent(Bright), ExpectedPixels(n->WorldRect()), 2, c.name);
    }
}

TEST_F(RenderTest, FillAmountShowsTheNamedPart) {
    // A place in the box as fractions from its lower left corner: (0.75, 0.75) is in the upper
    // right quarter.
    struct Probe {
        float s, t;
        bool shown;
    };
    struct Case {
        const char* name;
        engine::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Probe> probes;
    };
    using engine::FillMethod;
    // For bars, origin 0 is left or bottom and 1 is right; for clocks, 0 is the bottom and 2 the
    // top. The 0.6 case sweeps 216 degrees clockwise from the bottom, over the left side and 36
    // degrees past the top. The probe at (0.6, 0.95) lies about 13 degrees past the top and shows;
    // the one at (0.95, 0.5) lies at 270 degrees and does not.
    const Case cases[] = {
        {"bar from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.3f,
         {{0.2f, 0.5f, true}, {0.4f, 0.5f, false}}},
        {"bar from the right",
         FillMethod::Horizontal,
         1,
         true,
         0.3f,
         {{0.8f, 0.5f, true}, {0.6f, 0.5f, false}}},
        {"bar from the bottom",
         FillMethod::Vertical,
         0,
         true,
         0.3f,
         {{0.5f, 0.2f, true}, {0.5f, 0.4f, false}}},
        {"quarter clock from the top",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{0.75f, 0.75f, true}, {0.25f, 0.75f, false}, {0.75f, 0.25f, false}, {0.25f, 0.25f, false}}},
        {"quarter anticlockwise from the top",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {{0.25f, 0.75f, true}, {0.75f, 0.75f, false}}},
        {"most of a clock from the bottom",
         FillMethod::Radial360,
         0,
         true,
         0.6f,
         {{0.25f, 0.25f, true},
          {0.25f, 0.75f, true},
          {0.6f, 0.95f, true},
          {0.95f, 0.5f, false},
          {0.75f, 0.2f, false}}},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, {{0.5f, 0.8f, false}, {0.2f, 0.2f, false}}},
        {"full", FillMethod::Radial360, 0, true, 1.0f, {{0.1f, 0.1f, true}, {0.9f, 0.9f, true}}},
    };
    // One node serves all cases: its fill fields are changed in place and it is drawn again.
    Node* n = Plain(world_.SceneRoot(), {0, 0}, {600, 600});
    auto* image = n->GetComponent<engine::Image>();
    image->filled = true;
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Draw();
        for (const Probe& p : c.probes) {
            // The box is 600 units across and centred on the origin, so fraction 0 is -300 and
            // fraction 1 is 300.
            const Vec2 at{-300 + 600 * p.s, -300 + 600 * p.t};
            EXPECT_EQ(Bright(PixelAt(at)), p.shown) << c.name << " at " << p.s << ", " << p.t;
        }
    }
}

TEST_F(RenderTest, GroupsAndButtonsChangeTheColour) {
    Node* outer = world_.SceneRoot().CreateChild("Outer");
    auto* outerGroup = outer->AddComponent<engine::CanvasGroup>();
    Node* inner = outer->CreateChild("Inner");
    auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
    Node* box = Plain(*inner, {0, 0}, {300, 300});
    struct Case {
        const char* name;
        float outer, inner;
        bool ignoreParents;
        int grey;
    };
    // The grey is 255 times the alphas multiplied down the tree: 0.5 * 0.5 gives 64. When the
    // inner group ignores its parents its own 0.5 alone counts, which gives 128.
    const Case cases[] = {{"no fade", 1, 1, false, 255},
                          {"half", 0.5f, 1, false, 128},
                          {"half of half", 0.5f, 0.5f, false, 64},
                          {"inner ignores the outer", 0.5f, 0.5f, true, 128},
                          {"outer hidden", 0.0f, 1, false, 0}};
    for (const Case& c : cases) {
        outerGroup->alpha = c.outer;
        innerGroup->alpha = c.inner;
        innerGroup->ignoreParentGroups = c.ignoreParents;
        Draw();
        const Rgb8 p = PixelAt({0, 0});
        const sdl::Rgba band = sdl::palette::kLetterbox;
        // A faded box lets the band colour behind it through, so that share is added. If the
        // band's red were 0.1, the half case would expect 128 + 25.5 * (1 - 128 / 255), about 141.
        const int expected = c.grey + int(std::lround(band.r * 255 * (1 - c.grey / 255.0)));
        EXPECT_NEAR(p.r, expected, 3) << c.name;
    }

    // A pressed button's tint reaches the pictures under it.
    outerGroup->alpha = innerGroup->alpha = 1;
    auto* button = box->AddComponent<engine::Button>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    // Pointer positions are in screen coordinates, so there is no flip to surface rows here. The
    // press is queued and handled in the tick, which therefore has to come before the drawing.
    world_.Input().QueuePointerDown(0, world_.Input().GetScreen().CanvasToScreen({0, 0}));
    world_.Tick(1.0 / 60);
    Draw();
    // White times the pressed tint of 0.5 is about 128.
    EXPECT_NEAR(PixelAt({0, 0}).g, 128, 3);
    world_.Input().QueuePointerUp(0, world_.Input().GetScreen().CanvasToScreen({0, 0}));
    world_.Tick(1.0 / 60);
    Draw();
    EXPECT_GT(PixelAt({0, 0}).g, 250);
}

TEST_F(RenderTest, RectMaskClipsItsSubtree) {
    Node* viewport = world_.SceneRoot().CreateChild("Viewport");
    viewport->SetSizeDelta({200, 200});
    viewport->AddComponent<engine::RectMask>();
    Plain(*viewport, {0, 0}, {800, 100});
    Draw();
    // The mask cuts the 800-unit width down to its own 200. The box's height of 100 is less than
    // the mask's, so it stays.
    ExpectNear(Extent(Bright), ExpectedPixels({{-100, -50}, {200, 100}}), 1, "clipped to the mask");
}

TEST_F(RenderTest, WideWindowsLetterboxTheCanvas) {
    Resize(960, 960);
    // Wider than the canvas, so what limits the drawn width is the canvas edge and not the box.
    Node* wide = Plain(world_.SceneRoot(), {0, 0}, {3000, 600});
    (void)wide;
    Draw();
    // 960 pixels of height hold the 1920-unit canvas: it is 540 pixels wide, centred.
    const SDL_Rect drawn = Extent(Bright);
    // The scale is 960 / 1920 = 0.5, so the canvas is 1080 * 0.5 = 540 pixels wide and leaves (960
    // - 540) / 2 = 210 on each side.
    EXPECT_NEAR(drawn.x, 210, 1);
    EXPECT_NEAR(drawn.w, 540, 1);
    const sdl::Rgba band = sdl::palette::kLetterbox;
    // Column 100 lies inside the left band, which ends at 210.
    const Rgb8 left = Pixel(100, 480);
    EXPECT_NEAR(left.r, int(band.r * 255), 1);
    EXPECT_NEAR(left.b, int(band.b * 255), 1);
}

TEST_F(RenderTest, ScanLightSweepsThroughItsMask) {
    Node* n = world_.SceneRoot().CreateChild("Light");
    n->SetSizeDelta({400, 400});
    auto* image = n->AddComponent<engine::Image>();
    image->sprite = "fx_scanlight";
    image->material = std::make_shared<engine::Material>();
    image->material->shader = "ScanLight";
    image->material->SetFloat("_Width", 0.4f);
    image->material->SetFloat("_Angle", 0.785f);
    // The sum of three channels, from 0 to 765; the margins below are on that scale.
    auto brightness = [&](Vec2 at) {
        const Rgb8 p = PixelAt(at);
        return p.r + p.g + p.b;
    };
    image->material->SetFloat("_Progress", 0.0f);
    Draw();
    // The centre before the sweep starts is the baseline for the later comparisons.
    const int dark = brightness({0, 0});
    // Tells about the scene last drawn, so it is read after Draw: false while the progress is 0,
    // true in mid-sweep.
    EXPECT_FALSE(scene_->Animating());

    image->material->SetFloat("_Progress", 0.5f);
    Draw();
    EXPECT_GT(brightness({0, 0}), dark + 300) << "the band crosses the centre halfway through";
    EXPECT_LT(brightness({-190, -190}), dark + 30) << "far corner not lit yet… nor any more";
    EXPECT_TRUE(scene_->Animating());

    image->material->SetFloat("_Progress", 0.15f);
    Draw();
    EXPECT_LT(brightness({0, 0}), dark + 30);
    EXPECT_GT(brightness({-150, -150}), dark + 150) << "the band starts in the lower left";
}

TEST_F(RenderTest, ParticlesBurstInTheEffectColour) {
    Node* n = world_.SceneRoot().CreateChild("Burst");
    // Activating the node starts the effect without a separate call, so its fields are set while
    // the node is off.
    n->SetActive(false);
    auto* effect = n->AddComponent<engine::ParticleEffect>();
    effect->color = {1, 0, 0, 1};
    // The same as the start colour, so particles of any age pass the red test below.
    effect->endColor = {1, 0, 0, 1};
    effect->duration = 0.5f;
    effect->lifetime = 0.5f;
    effect->count = 30;
    effect->speed = 400;
    effect->size = 40;
    n->SetActive(true);
    world_.Tick(0.1);
    Draw();
    EXPECT_TRUE(scene_->Animating());
    EXPECT_GT(scene_->Stats().particles, 20u);
    const SDL_Rect red = Extent([](const Rgb8& p) { return p.r > 150 && p.g < 80; });
    EXPECT_GT(red.w, 20) << "particles spread out from the pivot";
    // Brings the time to 0.6 seconds, past the 0.5 second duration, so nothing may be left on
    // screen.
    world_.Tick(0.5);
    Draw();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(scene_->Stats().particles, 0u);
}

// The simulation fills the given list from the effect, a seed and a time, so equal inputs must
// give equal particles. The second number in the seed tells one play of the same effect from the
// next.
TEST(ParticleField, SameSeedSameParticlesAndPlaysDiffer) {
    engine::ParticleEffect e;
    e.count = 16;
    e.duration = 0.6f;
    e.lifetime = 0.6f;
    std::vector<sdl::Particle> a, b, c;
    sdl::SimulateParticles(e, sdl::ParticleSeed(42, 1), 0.2, a);
    sdl::SimulateParticles(e, sdl::ParticleSeed(42, 1), 0.2, b);
    sdl::SimulateParticles(e, sdl::ParticleSeed(42, 2), 0.2, c);
    ASSERT_EQ(a.size(), 16u) << "a burst emits every particle at once";
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    int moved = 0;
    for (size_t i = 0; i < a.size(); ++i) moved += a[i].position == c[i].position ? 0 : 1;
    // More than 12 of the 16 must have moved, which leaves room for a few chance matches.
    EXPECT_GT(moved, 12) << "the next play scatters differently";

    // Emission over time, and a looping effect that keeps going after its first pass.
    e.duration = 2.0f;
    // Sixteen particles spread evenly over two seconds would give 16 * 0.1 / 2 = 0.8 after a tenth
    // of a second, so fewer than four are expected.
    e.lifetime = 0.5f;
    sdl::SimulateParticles(e, 7, 0.1, a);
    EXPECT_LT(a.size(), 4u);
    e.loop = true;
    // 9.3 seconds is four full passes of two seconds and 1.3 into the fifth.
    sdl::SimulateParticles(e, 7, 9.3, a);
    EXPECT_GT(a.size(), 0u);
    e.loop = false;
    // Without the loop, the last particle is emitted by 2.0 seconds and gone by 2.5. The list
    // still held particles from the call before, so a size of 0 also shows that each call starts
    // it afresh.
    sdl::SimulateParticles(e, 7, 9.3, a);
    EXPECT_EQ(a.size(), 0u);
}

TEST_F(RenderTest, SignatureFollowsWhatIsDrawn) {
    Node* n = Plain(world_.SceneRoot(), {0, 0}, {200, 200});
    Node* hidden = Plain(world_.SceneRoot(), {300, 0}, {100, 100});
    hidden->SetActive(false);
    // Build without drawing is enough to renew the signature. It must run again after a change, or
    // the old value is compared with itself.
    scene_->Build(world_);
    const uint64_t first = scene_->Signature();
    scene_->Build(world_);
    EXPECT_EQ(scene_->Signature(), first);
    // The change is made to a node that is switched off, so the signature has to stay the same.
    hidden->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
    scene_->Build(world_);
    EXPECT_EQ(scene_->Signature(), first) << "a hidden node changes nothing on screen";
    n->GetComponent<engine::Image>()->color = {0, 1, 0, 1};
    scene_->Build(world_);
    EXPECT_NE(scene_->Signature(), first);
}

TEST_F(RenderTest, UnknownSpriteIsAPlainBoxAndWarnsOnce) {
    Node* n = Plain(world_.SceneRoot(), {0, 0}, {200, 200});
    n->GetComponent<engine::Image>()->sprite = "no_such_picture";
    Draw();
    Draw();
    EXPECT_TRUE(Bright(PixelAt({0, 0})));
    // Two draws but one message. The text is compared in full, so rewording the warning means
    // changing it here too.
    EXPECT_EQ(log_->Count("[Sprites] no picture named 'no_such_picture'; drawing a plain box"), 1u);
}

TEST_F(RenderTest, TextStaysInsideItsBox) {
    if (!scene_->Texts().Ready()) GTEST_SKIP() << "no font on this machine";
    Node* n = world_.SceneRoot().CreateChild("Label");
    n->SetSizeDelta({400, 120});
    auto* text = n->AddComponent<engine::Text>();
    text->text = "88";
    text->fontSize = 100;
    Draw();
    const SDL_Rect box = ExpectedPixels(n->WorldRect());
    const SDL_Rect drawn = Extent(Bright);
    // Extent gives an empty rectangle when no text shows, so this stops the test before the
    // position checks.
    ASSERT_GT(drawn.w, 10) << "the text was drawn";
    EXPECT_GE(drawn.x, box.x);
    EXPECT_LE(drawn.x + drawn.w, box.x + box.w);
    EXPECT_NEAR(drawn.x + drawn.w / 2, box.x + box.w / 2, 3) << "centred";

    // The font size stays at 100 and just the words change, so the fit has to come from the
    // renderer.
    text->text = "A much longer line than the box could hold";
    Draw();
    const SDL_Rect fitted = Extent(Bright);
    EXPECT_GE(fitted.x, box.x - 1) << "best fit shrinks it into the box";
    EXPECT_LE(fitted.x + fitted.w, box.x + box.w + 1);
}

TEST_F(RenderTest, AColourTagPaintsItsWordsInItsColourAndTheTagsDoNotShow) {
    if (!scene_->Texts().Ready()) GTEST_SKIP() << "no font on this machine";
    Node* n = world_.SceneRoot().CreateChild("Count");
    n->SetSizeDelta({600, 120});
    auto* text = n->AddComponent<engine::Text>();
    text->text = "88/12";
    text->fontSize = 100;
    Draw();
    // The untagged text is the reference for where the coloured one must start and end.
    const SDL_Rect plain = Extent(Bright);
    text->text = "<color=#FF2020FF>88</color>/12";
    Draw();
    // The tag's colour is (255, 32, 32). Green must be under 90 here and over 200 in Bright, so no
    // pixel counts for both.
    auto red = [](const Rgb8& p) { return p.r > 200 && p.g < 90 && p.b < 90; };
    const SDL_Rect white = Extent(Bright), coloured = Extent(red);
    ASSERT_GT(coloured.w, 10) << "the count is red";
    EXPECT_LT(coloured.x + coloured.w, white.x + white.w / 2) << "on the left of the white part";
    // The red part starts where the plain text did and the white part ends where it ended, so the
    // tags take up no width.
    EXPECT_NEAR(coloured.x, plain.x, 3) << "placed as the same text without tags";
    EXPECT_NEAR(white.x + white.w, plain.x + plain.w, 3);
}

TEST_F(RenderTest, TitleWordsFitOnTheirRibbon) {
    if (!scene_->Texts().Ready()) GTEST_SKIP() << "no font on this machine";
    const auto ribbon = sdl::ProceduralArt::Draw("ribbon_red");
    ASSERT_TRUE(ribbon);
    const auto box = sdl::ProceduralArt::RibbonTextBox();
    // The node has the picture's own size, so one picture pixel is one canvas unit.
    Node* n = Plain(world_.SceneRoot(), {0, 0}, {float(ribbon->width), float(ribbon->height)});
    // Stores the pixels row by row from the top left, the same order in which Extent visits them.
    auto snapshot = [this] {
        std::vector<Rgb8> px;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) px.push_back(Pixel(x, y));
        return px;
    };
    for (const auto& [name, title] : sdl::SpriteAtlas::Titles()) {
        n->GetComponent<engine::Image>()->sprite = title.ribbon;
        Draw();
        const std::vector<Rgb8> bare = snapshot();
        n->GetComponent<engine::Image>()->sprite = name;
        Draw();
        // The words are what the title adds to its bare ribbon.
        size_t i = 0;
        const SDL_Rect letters = Extent([&](const Rgb8& p) {
            // Steps through the stored pixels in time with Extent's calls, so p and b are the same
            // place with and without the words.
            const Rgb8& b = bare[i++];
            // The three channel differences are summed; 24 or less is taken as no change.
            return std::abs(p.r - b.r) + std::abs(p.g - b.g) + std::abs(p.b - b.b) > 24;
        });
        // The picture fills the node, so its text box maps straight onto the canvas.
        const engine::Rect rect = n->WorldRect();
        const float sx = rect.size.x / float(ribbon->width), sy = rect.size.y / float(ribbon->height);
        // The text box counts down from the picture's top and the canvas counts up, so the box's
        // lower edge is the node's top minus y and height. With a top at 100, y 40 and height 80
        // it lies at 100 - 120 = -20, and its upper edge at 60.
        const engine::Rect textRect{
            {rect.min.x + float(box.x) * sx, rect.Max().y - float(box.y + box.height) * sy},
            {float(box.width) * sx, float(box.height) * sy}};
        const SDL_Rect want = ExpectedPixels(textRect);
        // Fails both when no words appear and when they are shrunk to half the box's width or
        // less.
        ASSERT_GT(letters.w, want.w / 2) << name << ": the words were drawn, and large";
        EXPECT_GE(letters.x, want.x - 1) << name;
        EXPECT_LE(letters.x + letters.w, want.x + want.w + 1) << name;
        EXPECT_GE(letters.y, want.y - 1) << name;
        EXPECT_LE(letters.y + letters.h, want.y + want.h + 1) << name;
        EXPECT_NEAR(letters.x + letters.w / 2, want.x + want.w / 2, 4) << name << ": centred";
        EXPECT_NEAR(letters.y + letters.h / 2, want.y + want.h / 2, 4) << name << ": centred";
    }
    // Covers all the titles and ribbons drawn in the loop: none may have fallen back to a plain
    // box.
    EXPECT_FALSE(log_->HasPart("no picture named"));
}

}  // namespace
