// The real window under a display (Xvfb in CI): scripted moves go in as SDL events, the window's own
// pictures come out as screenshots, and the pixels are checked. The screenshots stay in the build
// folder (e2e-screenshots/) for looking at later.
//
// Without a display every test is skipped and the program exits with 77, which CTest reports as skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/window/ShrinkWindow.h"
#include "engine/AudioOutput.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "platform/sdl/Palette.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "sdl_demo/DemoScene.h"

#ifndef TAVRIN_BINARY_DIR
// Without a build folder from the build system, the screenshots go under the folder the program is
// started in.
#define TAVRIN_BINARY_DIR "."
#endif

namespace {

using engine::Vec2;
namespace demo = sdl::demo;

// create_directories accepts a folder that is already there, so this can run before each
// screenshot.
std::string ScreenshotDir() {
    const std::string dir = std::string(TAVRIN_BINARY_DIR) + "/e2e-screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// Channels from 0 to 255 held as int, so that sums and differences of them neither wrap nor lose
// their sign.
struct Rgb8 {
    int r, g, b;
};

/// A picture read back from a saved screenshot.
struct Shot {
    // Pixels lie row by row from the top left, one ARGB value each, with no padding between rows.
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Rgb8 At(int x, int y) const {
        // A point outside the picture reads the nearest edge pixel, so a square averaged at the
        // border stays within the buffer.
        const uint32_t v = px[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
        // The alpha byte at the top is dropped: 0xFF35B8A6 gives 53, 184, 166.
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
    /// The average over a small square, which evens out highlights and edges.
    Rgb8 Around(int x, int y, int r = 3) const {
        // With r = 3 this averages 49 pixels, with r = 2 it is 25. The division rounds down, which
        // costs less than one step per channel.
        int n = 0, sr = 0, sg = 0, sb = 0;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const Rgb8 p = At(x + dx, y + dy);
                sr += p.r, sg += p.g, sb += p.b, ++n;
            }
        }
        return {sr / n, sg / n, sb / n};
    }
    // Counts nearly white pixels, which is how the score's lettering is found. x1 and y1 are not
    // included.
    int CountBright(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb8 p = At(x, y);
                n += (p.r > 220 && p.g > 220 && p.b > 220) ? 1 : 0;
            }
        }
        return n;
    }
};

// The sum of the three channel differences, from 0 to 765. (53, 184, 166) against (60, 180, 150)
// is 7 + 4 + 16 = 27, well inside the 70 the cell checks allow.
int Distance(const Rgb8& a, const Rgb8& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// The fraction is cut off, so 0.5 gives 127. The tests compare with a tolerance and do not depend
// on that last step.
Rgb8 Of(const sdl::Rgba& c) {
    return {int(c.r * 255), int(c.g * 255), int(c.b * 255)};
}

// Each test gets its own window, world and demo scene. Input goes through SDL's event queue and is
// handled when Frames() runs the loop; results are read from screenshots, the counters, or the
// demo's score.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Added before the platform opens, so that what is logged while opening is captured too.
        engine::Log::AddSink(log_);
        sdl::WindowOptions options;
        options.title = "Tavrin e2e";
        // The software renderer draws the same pixels on every machine.
        options.renderDriver = "software";
        options.vsync = false;
        options.maxIdleSleep = 0.01;
        std::string error;
        platform_ = sdl::SdlPlatform::Open(options, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // platform_ without checking it.
        ASSERT_TRUE(platform_) << error;
        demo::Build(world_.SceneRoot(), {.scanLight = false});
        // The hook ignores the time the loop hands it. Frame counts therefore stand for game time:
        // Frames(60) is one second.
        platform_->Attach(world_);
        // Game time moves a fixed 1/60 s per frame however fast the machine is.
        hooks_.step = [this](double) { world_.Tick(1.0 / 60.0); };
        hooks_.back = [this] { ++backPresses_; };
        hooks_.quit = [this] { quitAsked_ = true; };
        Frames(3);
    }
    void TearDown() override {
        // The platform closes while the sink is still listening and while the world it was
        // attached to still exists.
        platform_.reset();
        engine::Log::RemoveSink(log_);
    }

    /// Runs frames of the real loop; false when the loop ended.
    bool Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Stops at the first frame that ends the loop; the frames left over are not run.
            if (!platform_->RunFrame(world_, hooks_)) return false;
        }
        return true;
    }

    /// A canvas point in the window's coordinates (points, top-left origin), as SDL reports the mouse.
    std::pair<int, int> WindowPoint(Vec2 canvas) const {
        // The cast only gets at Input() from a const method; the screen is read, not changed.
        const engine::Screen& screen = const_cast<engine::World&>(world_).Input().GetScreen();
        const Vec2 px = screen.CanvasToScreen(canvas);
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(platform_->Renderer(), &w, &h);
        SDL_GetWindowSize(platform_->Window(), &ww, &wh);
        // Screen pixels count upwards from the bottom and the mouse in points down from the top.
        // With 1080x1920 pixels on a 540x960 window, pixel (540, 480) becomes x 270 and y (1920 -
        // 480) / 2 = 720.
        return {int(std::lround(px.x * float(ww) / float(w))),
                int(std::lround((float(h) - px.y) * float(wh) / float(h)))};
    }
    std::pair<int, int> Pixel(Vec2 canvas) const {
        const engine::Screen& screen = const_cast<engine::World&>(world_).Input().GetScreen();
        const Vec2 px = screen.CanvasToScreen(canvas);
        // The same point for looking into a screenshot: y is turned over, but nothing is scaled,
        // since screenshots are in pixels and not in points.
        return {int(std::lround(px.x)), int(std::lround(float(screen.Height()) - px.y))};
    }

    void PushMouse(Uint32 type, Vec2 canvas) {
        auto [x, y] = WindowPoint(canvas);
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(platform_->Window());
            // The held button must be in the state, because a motion without it is taken as
            // hovering and would not drag.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(platform_->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue. Nothing happens until the next frame, so a push
        // needs a Frames() call after it.
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(platform_->Window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    /// Presses at `from`, moves in steps (a frame each) and lets go at `to`.
    void Drag(Vec2 from, Vec2 to, int steps = 12) {
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        Frames(2);
        for (int i = 1; i <= steps; ++i) {
            // With 12 steps the first move covers a twelfth of the way and the last one reaches
            // `to`, so the shape is already there, a frame long, before the button is let go.
            PushMouse(SDL_MOUSEMOTION, from + (to - from) * (float(i) / float(steps)));
            Frames(1);
        }
        PushMouse(SDL_MOUSEBUTTONUP, to);
        Frames(2);
    }

    Shot Screenshot(const std::string& name) {
        const std::string path = ScreenshotDir() + "/" + name;
        // Not a fatal check: if saving fails, the test goes on and tries to read the file anyway.
        EXPECT_TRUE(platform_->Screenshot(world_, path)) << path;
        Shot shot;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            ADD_FAILURE() << "cannot read back " << path << ": " << IMG_GetError();
            // The caller gets an empty picture with width and height 0, and the test is already
            // marked as failed.
            return shot;
        }
        // The format of a loaded file depends on the file; At() takes its channels from ARGB8888
        // alone.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        shot.w = s->w;
        shot.h = s->h;
        shot.px.resize(size_t(s->w) * size_t(s->h));
        for (int y = 0; y < s->h; ++y) {
            // Copied row by row, because a surface's pitch may be larger than four bytes per pixel
            // times the width.
            std::memcpy(&shot.px[size_t(y) * size_t(s->w)], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                        size_t(s->w) * 4);
        }
        SDL_FreeSurface(s);
        return shot;
    }

    /// Whether the cell shows a block of that colour (or, for 0, the empty square).
    void ExpectCell(const Shot& shot, int row, int col, int id, const std::string& when) {
        // A little below the centre: clear of the gloss on the block's upper half.
        auto [x, y] = Pixel(demo::CellCentre(row, col) + Vec2{0, -20});
        const Rgb8 got = shot.Around(x, y);
        // Block ids start at 1 and the palette at index 0, so block 1 has colour kBlocks[0].
        const Rgb8 want = id > 0 ? Of(sdl::palette::kBlocks[id - 1]) : Of(sdl::palette::kCell);
        EXPECT_LT(Distance(got, want), 70) << when << ": cell " << row << "," << col << " should be "
                                           << (id ? "block " + std::to_string(id) : std::string("empty"))
                                           << ", got " << got.r << "," << got.g << "," << got.b;
    }
    int ScoreBrightness(const Shot& shot) {
        // A box 500 by 140 canvas units around the score. Canvas y grows upwards, so +70 is the
        // top edge and becomes the smaller pixel row, as CountBright needs.
        auto [x0, y0] = Pixel(demo::kScoreCentre + Vec2{-250, 70});
        auto [x1, y1] = Pixel(demo::kScoreCentre + Vec2{250, -70});
        return shot.CountBright(x0, y0, x1, y1);
    }

    std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
    engine::World world_;
    std::unique_ptr<sdl::SdlPlatform> platform_;
    sdl::LoopHooks hooks_;
    // Counted and not just flagged, so a test can tell one Back from two.
    int backPresses_ = 0;
    bool quitAsked_ = false;
};

TEST_F(WindowTest, BoardSlotsAndScoreAreOnScreen) {
    const Shot shot = Screenshot("e2e-start.png");
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);
    for (int r = 0; r < demo::kBoardSize; ++r) {
        for (int c = 0; c < demo::kBoardSize; ++c) {
            // Obstacle cells are left out, as ExpectCell knows only block colours and the empty
            // square.
            if (!demo::StartingObstacle(r, c))
                ExpectCell(shot, r, c, demo::StartingCell(r, c), "at the start");
        }
    }
    for (int slot = 0; slot < 3; ++slot) {
        // Sampled just below the anchor and over 5 by 5 pixels only, a smaller square than the
        // board cells get.
        auto [x, y] = Pixel(demo::ShapeAnchor(slot) + Vec2{0, -10});
        EXPECT_LT(
            Distance(shot.Around(x, y, 2), Of(sdl::palette::kBlocks[demo::StartingShapeColor(slot) - 1])), 70)
            << "slot " << slot << " shows its shape";
    }
    EXPECT_GT(ScoreBrightness(shot), 100) << "the score \"0\" is drawn";
}

TEST_F(WindowTest, DroppedShapeClearsTheBottomRowAndScores) {
    // Measured before the drop, because the score check at the end is relative: the longer number
    // must add more than 50 bright pixels.
    const int scoreBefore = ScoreBrightness(Screenshot("e2e-before-drop.png"));
    Drag(demo::ShapeAnchor(0), demo::PointerForDrop(0, 7, 0));
    // The clear fades out and the score counts up over half a second.
    Frames(60);
    const Shot shot = Screenshot("e2e-after-drop.png");
    // Row 7 was filled and cleared, so its cells must all be empty, while the block at row 5,
    // column 0 stays.
    for (int c = 0; c < demo::kBoardSize; ++c) ExpectCell(shot, 7, c, 0, "after the drop");
    ExpectCell(shot, 5, 0, 1, "after the drop");
    auto [x, y] = Pixel(demo::ShapeAnchor(0) + Vec2{0, -10});
    // The opposite of the check at the start: the slot's place must now be far from the shape's
    // colour, by more than 100.
    EXPECT_GT(Distance(shot.Around(x, y, 2), Of(sdl::palette::kBlocks[demo::StartingShapeColor(0) - 1])), 100)
        << "slot 0 is empty";
    // 3 points besides the line's own: with the 83 named in the message below, the line counts 80.
    EXPECT_EQ(demo::Score(world_), 3 + demo::kLinePoints);
    EXPECT_GT(ScoreBrightness(shot), scoreBefore + 50) << "\"83\" covers more of the score box than \"0\"";
}

TEST_F(WindowTest, ShapeDroppedOffTheBoardGoesBack) {
    // 1200 canvas units below a valid drop point takes the pointer off the board. The 30 frames
    // after it give the shape half a second to travel back.
    Drag(demo::ShapeAnchor(2), demo::PointerForDrop(2, 7, 0) + Vec2{0, -1200});
    Frames(30);
    const Shot shot = Screenshot("e2e-returned.png");
    auto [x, y] = Pixel(demo::ShapeAnchor(2) + Vec2{0, -10});
    EXPECT_LT(Distance(shot.Around(x, y, 2), Of(sdl::palette::kBlocks[demo::StartingShapeColor(2) - 1])), 70);
    EXPECT_EQ(demo::Score(world_), 0);
}

TEST_F(WindowTest, PressedButtonDarkensUntilReleased) {
    const Vec2 restart{250, -860};
    // Away from the middle of the button, where its face is compared with itself in three states.
    auto [x, y] = Pixel(restart + Vec2{-120, -30});
    const Rgb8 before = Screenshot("e2e-button.png").Around(x, y);
    PushMouse(SDL_MOUSEBUTTONDOWN, restart);
    Frames(2);
    const Rgb8 held = Screenshot("e2e-button-pressed.png").Around(x, y);
    PushMouse(SDL_MOUSEBUTTONUP, restart);
    Frames(2);
    const Rgb8 after = Screenshot("e2e-button-released.png").Around(x, y);
    // The three channels together must fall by more than 60, about 20 each. After the release they
    // may differ by less than 6 in total.
    EXPECT_LT(held.r + held.g + held.b, before.r + before.g + before.b - 60);
    EXPECT_LT(Distance(after, before), 6);
}

TEST_F(WindowTest, KeyboardShortcuts) {
    // Back only calls its hook and the loop goes on. Ctrl+Q has to come last, since it ends the
    // loop.
    PushKey(SDLK_ESCAPE);
    Frames(1);
    EXPECT_EQ(backPresses_, 1);
    PushKey(SDLK_q, KMOD_LCTRL);
    EXPECT_FALSE(Frames(1)) << "Ctrl+Q ends the loop";
    EXPECT_TRUE(quitAsked_);
}

TEST_F(WindowTest, ResizedWindowLetterboxesTheCanvas) {
    SDL_SetWindowSize(platform_->Window(), 900, 700);
    Frames(5);
    const Shot shot = Screenshot("e2e-wide.png");
    ASSERT_EQ(shot.w, 900);
    EXPECT_EQ(world_.Input().GetScreen().Width(), 900);
    // A 1080x1920 canvas in 900x700 is scaled by 700 / 1920 to about 394 pixels wide, which leaves
    // some 253 on each side. x 20 lies well inside the left band.
    EXPECT_LT(Distance(shot.Around(20, 350), Of(sdl::palette::kLetterbox)), 12) << "a band beside the canvas";
    ExpectCell(shot, 7, 7, demo::StartingCell(7, 7), "in the wide window");
}

TEST_F(WindowTest, AWindowMadeSmallerThanTheMinimumGrowsBackToIt) {
    // SDL keeps its own calls to the minimum; the window system (here Xvfb without a window manager)
    // does not, so the window is shrunk behind SDL's back.
    if (!ShrinkBehindSdl(platform_->Window(), 200, 300)) GTEST_SKIP() << "cannot resize this window directly";
    // The new size comes back from the window system in its own time, so real time has to pass as
    // well as frames: at least 150 ms over the 30 rounds.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(platform_->Window(), &w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    const Shot shot = Screenshot("e2e-minimum.png");
    EXPECT_EQ(shot.w, 360);
    EXPECT_EQ(shot.h, 640);
}

TEST_F(WindowTest, NothingMovingMeansNothingRedrawn) {
    // Lets what is left of the start settle, so the counters are read from a picture at rest.
    Frames(10);
    const auto before = platform_->Stats();
    Frames(20);
    const auto after = platform_->Stats();
    EXPECT_EQ(after.framesDrawn, before.framesDrawn) << "an unchanged picture is not drawn again";
    // 15 of the 20 frames, which leaves room for a few that do not sleep.
    EXPECT_GE(after.idleSleeps - before.idleSleeps, 15u);

    // A press starts the lift tween: frames are drawn again at once.
    PushMouse(SDL_MOUSEBUTTONDOWN, demo::ShapeAnchor(1));
    Frames(3);
    EXPECT_GT(platform_->Stats().framesDrawn, after.framesDrawn);
    PushMouse(SDL_MOUSEBUTTONUP, demo::ShapeAnchor(1));
    Frames(2);
}

// What stands still comes from a kept picture of it: the window shows the very pixels it shows when every
// picture is drawn anew, frame after frame of a line clear.
TEST_F(WindowTest, AClearDrawnFromTheKeptPictureOfWhatStandsStillHasTheSamePixels) {
    SDL_Renderer* renderer = platform_->Renderer();
    // Both scene renderers draw through the window's own SDL renderer, so they differ only in
    // whether the settled layer is used.
    sdl::SceneRenderer everything(renderer);
    everything.SetSettledLayer(false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    auto draw = [&](sdl::SceneRenderer& scene) {
        scene.Draw(world_);
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        // Read back straight after the draw and without presenting it, since the next draw goes
        // over the same target.
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
        return pixels;
    };
    size_t mostKept = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Twelve still frames come first so that a picture can be kept; the clear then changes it
        // while the comparison goes on.
        if (frame == 12) demo::ClearBottomRow(world_);
        // One tick for both draws, so they show the same moment.
        world_.Tick(1.0 / 60.0);
        const auto kept = draw(platform_->Scene());
        // The highest count of the run is kept, because cells and blocks may drop out of the
        // picture while the clear plays.
        mostKept = std::max(mostKept, platform_->Scene().Stats().settledCommands);
        ASSERT_TRUE(kept == draw(everything)) << "frame " << frame;
    }
    EXPECT_GT(mostKept, 100u) << "the backdrop, the board, its cells and blocks, the slots";
}

TEST_F(WindowTest, MixerPlaysTheGeneratedSounds) {
#ifdef TAVRIN_SOURCE_ASSETS
    engine::Resources::SetRoot(TAVRIN_SOURCE_ASSETS);
#endif
    std::string error;
    auto audio = sdl::SdlMixerAudio::Open(error);
    if (!audio) GTEST_SKIP() << "no audio device: " << error;
    EXPECT_GT(audio->PlayEffect("btnClick"), 0);
    EXPECT_GT(audio->PlayEffect("clear1"), 0) << "effects overlap";
    // An unknown name returns 0 where a sound that plays returns a number above it, and leaves one
    // line in the log that the fixture captures.
    EXPECT_EQ(audio->PlayEffect("no_such_sound"), 0);
    EXPECT_EQ(log_->Count("[Audio] no sound named 'no_such_sound'"), 1u);
    audio->PlayMusic("bgm", 0.5f, true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->PauseMusic();
    // Paused music counts as paused and not as playing; resuming must turn both around without
    // naming the piece again.
    EXPECT_TRUE(audio->IsMusicPaused());
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->ResumeMusic();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicName(), "bgm");
    audio->StopAll();
    EXPECT_FALSE(audio->IsMusicPlaying());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Asked before any test runs, so that no window is opened without a display. An empty reason
    // means there is one.
    const std::string why = sdl::SdlPlatform::NoDisplayReason();
    if (!why.empty()) {
        std::printf("e2e: skipped, %s\n", why.c_str());
        return 77;
    }
    return RUN_ALL_TESTS();
}
