// The pictures made on a thread of their own: they change hands once, a failing or slow worker neither
// hangs nor crashes the window, a drawing stops when asked, and the sprites take a received picture as it
// is, uploading the rest a slice at a time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/sdl/ArtCache.h"
#include "platform/sdl/ArtLoader.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/SpriteAtlas.h"

namespace {

using namespace std::chrono_literals;
using sdl::ArtCache;
using sdl::ArtLoader;

/// A picture of `side` × `side` pixels in one colour, unlike anything the game draws.
sdl::SpriteImage Plain(int side) {
    sdl::SpriteImage image;
    image.width = image.height = side;
    // Four bytes a pixel, alpha included, all 200: a side of 2 gives 16 bytes.
    image.rgba.assign(size_t(side) * size_t(side) * 4, 200);
    return image;
}

// An unknown name gives the number of names, one past the last slot of a picture list, so pass
// only names the game draws.
size_t IndexOf(const std::string& name) {
    const auto& names = sdl::ProceduralArt::Names();
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(BackgroundArt, ThePicturesChangeHandsOnceAndAFailingWorkerSaysWhy) {
    const struct {
        const char* name;
        ArtLoader::Work work;
        const char* failure;
    } cases[] = {
        {"pictures",
         [](std::stop_token, bool& fromCache) {
             // The worker reports through this reference, and the value must arrive in the result
             // next to the pictures.
             fromCache = true;
             // Only the middle one of three slots is filled, so the size checked below counts
             // slots, not drawn pictures.
             ArtCache::Pictures pictures(3);
             pictures[1] = Plain(2);
             return pictures;
         },
         ""},
        {"an exception",
         [](std::stop_token, bool&) -> ArtCache::Pictures { throw std::runtime_error("disk gone"); },
         "disk gone"},
        {"something else thrown", [](std::stop_token, bool&) -> ArtCache::Pictures { throw 7; },
         "an unknown failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArtLoader loader(c.work);
        // Take has to deliver a result even when the work threw. An exception leaving a thread's
        // function would end the whole program, so the loader must turn it into the failure text.
        auto result = loader.Take(10s);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->failure, c.failure);
        // The first character of the failure text tells the cases apart: it is zero only for the
        // worker that succeeds, which gives 3 pictures and a true flag; the two that throw give 0
        // and false.
        EXPECT_EQ(result->pictures.size(), *c.failure ? 0u : 3u);
        EXPECT_EQ(result->fromCache, !*c.failure);
        EXPECT_TRUE(loader.Taken());
        EXPECT_FALSE(loader.Take(0ms).has_value()) << "taken once";
    }
}

TEST(BackgroundArt, ASlowWorkerIsNotWaitedForAndIsStoppedWhenTheWindowGoes) {
    // Declared outside the block so that it outlives the loader, and atomic because the worker's
    // thread writes it while the test's thread reads it.
    std::atomic<bool> stopped{false};
    {
        // This worker ends only when asked to stop, so a loader that waited for it without asking
        // would hang here.
        ArtLoader loader([&stopped](std::stop_token stop, bool&) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
            stopped = true;
            return ArtCache::Pictures{};
        });
        EXPECT_FALSE(loader.Take(0ms).has_value());
        EXPECT_FALSE(loader.Take(20ms).has_value());
        // A Take that ran out of time does not use up the one handover.
        EXPECT_FALSE(loader.Taken());
    }
    EXPECT_TRUE(stopped) << "the loader asked its worker to stop, then waited for it";
}

TEST(BackgroundArt, ADrawingAskedToStopKeepsNothing) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tavrin_art_stop_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const ArtCache cache(folder.string());
    std::stop_source stop;
    // Stopping before the drawing begins keeps the outcome independent of how fast the machine
    // draws.
    stop.request_stop();
    bool fromCache = true;
    const ArtCache::Pictures pictures = cache.LoadOrDraw(&fromCache, stop.get_token());
    EXPECT_FALSE(fromCache);
    // Holds for a list of empty slots as well as for an empty list; what matters is that no
    // picture was finished.
    EXPECT_TRUE(std::none_of(pictures.begin(), pictures.end(), [](const auto& p) { return p.has_value(); }));
    EXPECT_FALSE(std::filesystem::exists(cache.Path())) << "an unfinished drawing is not stored";
    std::filesystem::remove_all(folder);
}

TEST(BackgroundArt, ReceivedPicturesAreUploadedAsTheyAreWhenAskedForOrASliceAtATime) {
    // Rendering into a surface in memory needs neither a window nor a graphics card.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner block destroys the atlas while its renderer still exists, since textures must
        // not be used once their renderer is gone.
        sdl::SpriteAtlas atlas(renderer);
        ArtCache::Pictures pictures(sdl::ProceduralArt::Names().size());
        // The sides 2 and 3 differ from each other and from the 128 of a drawn block, so a
        // sprite's width tells where it came from.
        pictures[IndexOf("block_1")] = Plain(2);
        pictures[IndexOf("bar_bg")] = Plain(3);
        atlas.Receive(std::move(pictures));
        EXPECT_TRUE(atlas.Uploading());

        // Asked for before any slice was uploaded, so Find has to serve a waiting picture out of
        // turn.
        const sdl::Sprite* block = atlas.Find("block_1");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->width, 2) << "the received picture, not one drawn on the spot";
        const sdl::Sprite* notReceived = atlas.Find("block_2");
        ASSERT_NE(notReceived, nullptr);
        EXPECT_EQ(notReceived->width, 128) << "drawn on the spot";

        EXPECT_FALSE(atlas.UploadSome(0ms)) << "a slice of no time still makes one step, not all";
        // UploadSome answers true once nothing is left, which ends the loop.
        while (!atlas.UploadSome(1ms)) {
        }
        EXPECT_FALSE(atlas.Uploading());
        EXPECT_EQ(atlas.Find("bar_bg")->width, 3);
        // The five are block_1 and bar_bg as received, block_2 drawn on request, and the two
        // titles.
        EXPECT_EQ(atlas.Count(), 5u) << "and the two titles, their bare ribbons without a word font";
    }
    // The software renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
