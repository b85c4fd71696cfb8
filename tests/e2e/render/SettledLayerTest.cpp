// What stands still is drawn from a kept picture of it: which commands go in, when the picture is drawn
// anew, and that a frame drawn with it has exactly the pixels of the same frame drawn command by command.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SettledLayer.h"

namespace {

using sdl::SettledLayer;
using Piece = SettledLayer::Piece;

// The key stands for what a command draws and the four numbers for the box it covers, so a changed
// key at the same place means a changed picture.
Piece At(uint64_t key, int x0, int y0, int x1, int y1) {
    return {key, {x0, y0, x1, y1}};
}

/// Plans the same frame `times` times.
void PlanFrames(SettledLayer& layer, const std::vector<Piece>& frame, int times) {
    for (int i = 0; i < times; ++i) layer.Plan(frame);
}

// Being still is not enough to be kept: the kept picture is drawn first, so a command with a
// moving one beneath it has to stay out as well.
TEST(SettledLayer, ACommandGoesInOnceItHasStoodStillAndNothingLeftOutLiesUnderIt) {
    SettledLayer layer;
    // 1: a backdrop, 2: a block over it, 3: a moving burst over the block, 4: a block the burst is under.
    std::vector<Piece> frame{At(1, 0, 0, 100, 100), At(2, 10, 10, 20, 20), At(3, 15, 15, 40, 40),
                             At(4, 30, 30, 50, 50)};
    // The loop stops one frame short of kSettleFrames, so nothing may be kept yet. The burst gets
    // a new key each time and so starts its count over, while the other three stand still.
    for (int i = 1; i < SettledLayer::kSettleFrames; ++i) {
        frame[2].key = 100 + uint64_t(i);
        layer.Plan(frame);
        EXPECT_EQ(layer.KeptCount(), 0u) << "frame " << i;
        EXPECT_FALSE(layer.Redraw());
    }
    // This is plan number kSettleFrames. The burst's box, 15 to 40, overlaps both blocks: the one
    // below it (10 to 20) may be kept, the one above it (30 to 50) may not.
    frame[2].key = 200;
    layer.Plan(frame);
    EXPECT_TRUE(layer.Redraw());
    EXPECT_TRUE(layer.Kept(0));
    EXPECT_TRUE(layer.Kept(1));
    EXPECT_FALSE(layer.Kept(2)) << "it moves";
    EXPECT_FALSE(layer.Kept(3)) << "the moving burst lies under it: drawn first it would show over it";
    // Only the burst changes here, and it is not in the picture, so the picture stays valid.
    frame[2].key = 201;
    layer.Plan(frame);
    EXPECT_FALSE(layer.Redraw()) << "what is kept has not changed";
    EXPECT_EQ(layer.KeptCount(), 2u);
}

// Each case starts from three settled commands and plans one different frame. Redraw() must be
// true at once, and the count tells which of the old commands stay in the new picture.
TEST(SettledLayer, ThePictureIsDrawnAnewWhenAKeptCommandChangesGoesOrMovesInTheOrder) {
    const std::vector<Piece> settled{At(1, 0, 0, 100, 100), At(2, 10, 10, 20, 20), At(3, 50, 50, 60, 60)};
    struct Case {
        const char* what;
        std::vector<Piece> next;
        size_t keptAfter;
    };
    // In the first case the unsettled key 9 covers 10 to 20 and the third command 50 to 60, so the
    // backdrop and the third stay: 2. Swapped commands have all settled and do not overlap, so 3
    // stay, though in a new order. In the last case key 7, at 5 to 15, lies under the second
    // command and pushes it out.
    const std::vector<Case> cases{
        {"a new skin or layout: a kept command changes", {settled[0], At(9, 10, 10, 20, 20), settled[2]}, 2},
        {"a kept command goes", {settled[0], settled[2]}, 2},
        {"two kept commands swap places", {settled[0], settled[2], settled[1]}, 3},
        {"a new command drawn under a kept one",
         {settled[0], At(7, 5, 5, 15, 15), settled[1], settled[2]},
         2},
    };
    for (const Case& c : cases) {
        // A fresh layer per case, because one plan changes what the layer remembers of earlier
        // frames.
        SettledLayer layer;
        PlanFrames(layer, settled, SettledLayer::kSettleFrames);
        ASSERT_EQ(layer.KeptCount(), 3u) << c.what;
        layer.Plan(c.next);
        EXPECT_TRUE(layer.Redraw()) << c.what;
        EXPECT_EQ(layer.KeptCount(), c.keptAfter) << c.what << ": what settled before and still holds";
        // A new command on top, beside the kept ones, leaves the picture as it is.
        SettledLayer beside;
        PlanFrames(beside, settled, SettledLayer::kSettleFrames);
        std::vector<Piece> more = settled;
        // Key 8 has the same box as the second command but comes last in the order, so nothing
        // kept lies over it. It has not settled yet and is drawn on top of the picture.
        more.push_back(At(8, 10, 10, 20, 20));
        beside.Plan(more);
        EXPECT_FALSE(beside.Redraw());
        EXPECT_FALSE(beside.Kept(3));
    }
}

// Two commands may have the same key and box, as two equal backdrops do. They must be counted
// apart, or losing one of them would go unnoticed.
TEST(SettledLayer, MoreSettledCommandsAreTakenInAndTheSamePictureTwiceCountsTwice) {
    SettledLayer layer;
    std::vector<Piece> frame{At(1, 0, 0, 100, 100), At(1, 0, 0, 100, 100), At(5, 0, 0, 10, 10)};
    PlanFrames(layer, {frame[0], frame[1]}, SettledLayer::kSettleFrames);
    EXPECT_EQ(layer.KeptCount(), 2u);
    // One frame fewer than the third command needs; the single plan after it completes the count.
    PlanFrames(layer, frame, SettledLayer::kSettleFrames - 1);
    EXPECT_FALSE(layer.Kept(2));
    layer.Plan(frame);
    EXPECT_TRUE(layer.Redraw()) << "the third command has settled too";
    EXPECT_EQ(layer.KeptCount(), 3u);
    // Key 1 is still in the frame, so only the number of times it occurs tells that something
    // went.
    layer.Plan(std::vector<Piece>{frame[0], frame[2]});
    EXPECT_TRUE(layer.Redraw()) << "one of the two backdrops went";
    // The frame planned next is the one just planned, which by itself would need no redraw, so a
    // true result can come only from Forget().
    layer.Forget();
    layer.Plan(std::vector<Piece>{frame[0], frame[2]});
    EXPECT_TRUE(layer.Redraw()) << "pixels lost: drawn anew";
}

/// One world drawn by two software renderers, one keeping the settled picture, one drawing everything
/// each frame: their pixels must be the same on every frame.
class SettledFrames : public ::testing::Test {
  public:
    // The renderers are made first, then a backdrop, six cells and a block on each cell. Boxes 116
    // wide stand 120 apart, which leaves gaps of 4 canvas units.
    void SetUp() override {
        Resize(270, 480);
        auto* root = &world_.SceneRoot();
        Box(*root, "bg_game", {0, 0}, {1080, 1920});
        for (int i = 0; i < 6; ++i) Box(*root, "cell_empty", {float(i) * 120 - 300, 0}, {116, 116});
        for (int i = 0; i < 6; ++i)
            Box(*root, "block_" + std::to_string(i + 1), {float(i) * 120 - 300, 0}, {116, 116});
        auto* label = root->CreateChild("Label");
        label->SetSizeDelta({600, 120});
        label->SetAnchoredPosition({0, 500});
        text_ = label->AddComponent<engine::Text>();
        text_->text = "1280";
        text_->fontSize = 80;
        moving_ = Box(*root, "fx_dot", {-300, 0}, {150, 150});
    }
    void TearDown() override {
        for (auto& side : sides_) side.Free();
    }

    engine::Node* Box(engine::Node& parent, const std::string& sprite, engine::Vec2 pos, engine::Vec2 size) {
        engine::Node* n = parent.CreateChild(sprite);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        // The sprite's name is also the node's name, which is how a test finds a cell again with
        // FindChild.
        n->AddComponent<engine::Image>()->sprite = sprite;
        return n;
    }
    void Resize(int w, int h) {
        // A software renderer is tied to its surface, so a new size needs new ones. On the first
        // call Free() finds null pointers and does nothing.
        for (size_t i = 0; i < 2; ++i) {
            sides_[i].Free();
            sides_[i].surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            sides_[i].renderer = SDL_CreateSoftwareRenderer(sides_[i].surface);
            ASSERT_NE(sides_[i].renderer, nullptr) << SDL_GetError();
            sides_[i].scene = std::make_unique<sdl::SceneRenderer>(sides_[i].renderer);
            // Side 0 keeps the settled picture; side 1 draws everything and is the reference.
            sides_[i].scene->SetSettledLayer(i == 0);
        }
        world_.Input().GetScreen().SetSize(w, h);
        // A window wider than 1080:1920 fits by height, others by width. 270x480 gives 518400 on
        // both sides of the comparison, so it fits by width.
        world_.Input().GetScreen().SetMatchWidthOrHeight(double(w) * 1920.0 > double(h) * 1080.0 ? 1.0f
                                                                                                 : 0.0f);
    }
    /// Draws a frame on both sides; true when their pixels are the same.
    bool DrawBoth() {
        // The world does not change between the two draws, so a difference in the pixels can come
        // only from the kept picture.
        for (auto& side : sides_) side.scene->Draw(world_);
        const SDL_Surface* a = sides_[0].surface;
        const SDL_Surface* b = sides_[1].surface;
        return std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * size_t(a->h)) == 0;
    }
    const sdl::RenderStats& Kept() const { return sides_[0].scene->Stats(); }

    struct Side {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<sdl::SceneRenderer> scene;
        // The order matters: the scene renderer uses the SDL renderer, which in turn draws into
        // the surface. The pointers are cleared so that a second call does nothing.
        void Free() {
            scene.reset();
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
            renderer = nullptr, surface = nullptr;
        }
    };
    engine::World world_;
    Side sides_[2];
    engine::Node* moving_ = nullptr;
    engine::Text* text_ = nullptr;
};

TEST_F(SettledFrames, AMovingPictureOverAndUnderStillOnesShowsTheSamePixels) {
    for (int frame = 0; frame < 40; ++frame) {
        // The dot slides over the blocks and cells; every tenth frame the score changes.
        moving_->SetAnchoredPosition({-300.0f + float(frame) * 17.0f, float(frame % 7) * 9.0f});
        // The score changes on frames 9, 19, 29 and 39, to 1289, 1299, 1309 and 1319. Frame 39 is
        // the last, so the text has just changed when the counts below are read.
        if (frame % 10 == 9) text_->text = std::to_string(1280 + frame);
        ASSERT_TRUE(DrawBoth()) << "frame " << frame;
    }
    // One backdrop, six cells and six blocks stand still, 13 in all.
    EXPECT_GT(Kept().settledCommands, 10u) << "the backdrop, the cells and the blocks";
    EXPECT_LT(Kept().drawCalls, 6u) << "only the dot and the text are drawn anew";
    EXPECT_LE(Kept().settledRedraws, 10u) << "drawn anew when the score changes and once it has settled";
}

TEST_F(SettledFrames, ANewSkinOrWindowSizeDrawsThePictureAnew) {
    // Runs past the settling time, so frames drawn from the finished picture are compared too.
    // Nothing moves here, and the picture is drawn just once.
    for (int frame = 0; frame < SettledLayer::kSettleFrames + 2; ++frame) ASSERT_TRUE(DrawBoth());
    const size_t redraws = Kept().settledRedraws;
    EXPECT_EQ(redraws, 1u);
    world_.SceneRoot().FindChild("cell_empty")->GetComponent<engine::Image>()->sprite = "cell_board";
    for (int frame = 0; frame < SettledLayer::kSettleFrames + 2; ++frame) ASSERT_TRUE(DrawBoth()) << frame;
    EXPECT_GT(Kept().settledRedraws, redraws) << "a skin changed under the kept picture";
    // This makes new scene renderers, so the redraw count taken earlier no longer applies; the
    // number of kept commands shows that the picture was built again.
    Resize(360, 640);
    for (int frame = 0; frame < SettledLayer::kSettleFrames + 2; ++frame) ASSERT_TRUE(DrawBoth()) << frame;
    EXPECT_GT(Kept().settledCommands, 10u);
}

}  // namespace
