// Pictures of the colour-blind marks as the window draws them, at the board's block size and at the
// slots' (docs/screenshots/ keeps copies): written to screenshots/ in the test's working folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlLibraries.h"

namespace {

using engine::Node;
using engine::Vec2;

// The play screen's sizes in canvas units: a board cell, and a block of a shape resting in its slot.
constexpr float kBoardCell = 116.0f;
constexpr float kSlotCell = 56.0f * 0.9f;

// A game in its middle: digits are colour blocks (0 = 10), dots empty cells.
const std::vector<std::string> kBoard = {"11..5566", "1...5.66", "2233.777", "22.3.7..",
                                         "8..99.00", "88.9..0.", "4444.123", "....6789"};

class MarksScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::StartLibraries());
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        scene_ = std::make_unique<sdl::SceneRenderer>(renderer_);
        scene_->SetBackdrop("bg_game");
        world_.Input().GetScreen().SetSize(540, 960);
        std::filesystem::create_directories("screenshots");
    }
    void TearDown() override {
        scene_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    Node* Picture(Node& parent, const std::string& sprite, Vec2 pos, float side) {
        Node* n = parent.CreateChild(sprite);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta({side, side});
        n->AddComponent<engine::Image>()->sprite = sprite;
        return n;
    }
    /// Draws the world with the marks on or off and keeps the canvas box `box` as a PNG.
    void Shoot(const engine::Rect& box, bool marks, const std::string& file) {
        scene_->Sprites().SetBlockMarks(marks);
        scene_->Draw(world_);
        const engine::Screen& screen = world_.Input().GetScreen();
        const Vec2 lo = screen.CanvasToScreen(box.min), hi = screen.CanvasToScreen(box.Max());
        SDL_Rect r{int(lo.x), int(960 - hi.y), int(hi.x - lo.x), int(hi.y - lo.y)};
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch), 0);
        EXPECT_EQ(IMG_SavePNG(shot, ("screenshots/" + file).c_str()), 0) << IMG_GetError();
        pixels_.assign(static_cast<uint8_t*>(shot->pixels),
                       static_cast<uint8_t*>(shot->pixels) + size_t(shot->pitch) * size_t(shot->h));
        SDL_FreeSurface(shot);
    }

    engine::World world_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene_;
    std::vector<uint8_t> pixels_;
};

TEST_F(MarksScreenshot, TheBoardAndTheSlotsWithMarks) {
    Node& root = world_.SceneRoot();
    Node* board = root.CreateChild("Board");
    board->SetAnchoredPosition({0, 260});
    Node* frame = Picture(*board, "board_bg", {0, 0}, 0);
    frame->SetSizeDelta({8 * kBoardCell + 40, 8 * kBoardCell + 40});
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const Vec2 at{(float(c) - 3.5f) * kBoardCell, (3.5f - float(r)) * kBoardCell};
            Picture(*board, "cell_board", at, kBoardCell);
            const char ch = kBoard[size_t(r)][size_t(c)];
            if (ch != '.')
                Picture(*board, "block_" + std::to_string(ch == '0' ? 10 : ch - '0'), at, kBoardCell);
        }
    // The ten colours as blocks resting in a slot.
    Node* slots = root.CreateChild("Slots");
    slots->SetAnchoredPosition({0, -560});
    for (int i = 0; i < 10; ++i)
        Picture(*slots, "block_" + std::to_string(i + 1), {(float(i) - 4.5f) * (kSlotCell + 12), 0},
                kSlotCell);

    const float half = 4 * kBoardCell + 20;
    const engine::Rect boardBox{{-half, 260 - half}, {2 * half, 2 * half}};
    const engine::Rect slotBox{{-10 * (kSlotCell + 12) / 2 - 16, -560 - kSlotCell / 2 - 16},
                               {10 * (kSlotCell + 12) + 32, kSlotCell + 32}};
    Shoot(boardBox, false, "board-plain.png");
    const std::vector<uint8_t> plain = pixels_;
    Shoot(boardBox, true, "board-marks.png");
    EXPECT_NE(pixels_, plain) << "the marks change the board's picture";
    Shoot(slotBox, true, "slots-marks.png");
    EXPECT_TRUE(std::filesystem::exists("screenshots/slots-marks.png"));
}

}  // namespace
