// The drawn pictures kept on disk: a second start loads exactly what the first one drew, and a file that
// is damaged, cut short, stale or of another game is never used but drawn and written anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "platform/sdl/ArtCache.h"

namespace {

namespace fs = std::filesystem;
using sdl::ArtCache;

// Two slots that are both empty count as equal, so lists match only when the same pictures are
// missing from each. Sizes, pixels, mask flag, scale and the four border values are compared
// exactly, with no tolerance, because a stored picture must come back unchanged.
bool Same(const ArtCache::Pictures& a, const ArtCache::Pictures& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value()) return false;
        if (!a[i]) continue;
        const sdl::SpriteImage &x = *a[i], &y = *b[i];
        if (x.width != y.width || x.height != y.height || x.rgba != y.rgba || x.maskOnly != y.maskOnly ||
            x.borderUnitsPerPixel != y.borderUnitsPerPixel || !std::equal(x.border, x.border + 4, y.border))
            return false;
    }
    return true;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next Load opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test starts with no folder at all, so the cache has to create it when it first stores. The
// process id in the name keeps test processes running side by side out of each other's files.
class ArtCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tavrin_art_cache_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        log = std::make_shared<engine::CaptureLogSink>();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        // The log outlives the test, so the sink has to be taken out again or it would go on
        // collecting the lines of later tests.
        engine::Log::RemoveSink(log);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::shared_ptr<engine::CaptureLogSink> log;
};

TEST_F(ArtCacheTest, ASecondStartLoadsWhatTheFirstDrewAndADamagedFileIsDrawnAnew) {
    const ArtCache cache(folder.string());
    // Starts as the opposite of what is expected, so the check below passes only if LoadOrDraw
    // really wrote the flag.
    bool fromCache = true;
    const ArtCache::Pictures drawn = cache.LoadOrDraw(&fromCache);
    EXPECT_FALSE(fromCache) << "nothing was stored yet";
    ASSERT_TRUE(fs::exists(cache.Path()));
    EXPECT_EQ(fs::path(cache.Path()).filename(), "art-" + ArtCache::CurrentVersion() + ".bin");

    EXPECT_TRUE(Same(cache.LoadOrDraw(&fromCache), drawn));
    EXPECT_TRUE(fromCache) << "the second start loads the stored pictures";
    EXPECT_TRUE(log->Lines().empty());

    // One byte in the middle of a picture turned over.
    std::string bytes = ReadAll(cache.Path());
    // Inverting all eight bits is sure to change the byte whatever it held: 0x0F becomes 0xF0, for
    // example.
    bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
    WriteAll(cache.Path(), bytes);
    EXPECT_TRUE(Same(cache.LoadOrDraw(&fromCache), drawn));
    EXPECT_FALSE(fromCache) << "a damaged file is drawn anew";
    EXPECT_TRUE(log->HasPart("(damaged); drawing them anew"));
    EXPECT_TRUE(Same(cache.LoadOrDraw(&fromCache), drawn));
    EXPECT_TRUE(fromCache) << "and written anew for the next start";
}

// Every case spoils the stored file, expects Load to refuse it with the right reason, then puts
// the good bytes back and loads them. That last step shows the refusal came from the spoiled bytes
// and gives the next case a sound start.
TEST_F(ArtCacheTest, ADamagedOrForeignFileIsNeverUsed) {
    ArtCache::Pictures pictures(sdl::ProceduralArt::Names().size());
    pictures[0] = sdl::ProceduralArt::Draw(sdl::ProceduralArt::Names()[0]);
    const ArtCache cache(folder.string());
    ASSERT_TRUE(cache.Store(pictures));
    // Without this first successful Load, the refusals below could come from a file that was never
    // readable.
    ASSERT_TRUE(cache.Load());
    const std::string good = ReadAll(cache.Path());

    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    const Case cases[] = {
        {"cut short", [&] { WriteAll(cache.Path(), good.substr(0, good.size() / 2)); }, "damaged"},
        {"empty", [&] { WriteAll(cache.Path(), ""); }, "wrong size"},
        {"the checksum changed", [&] { WriteAll(cache.Path(), good.substr(0, good.size() - 1) + "x"); },
         "damaged"},
        {"a stale version under this version's name",
         [&] {
             // The file is whole and carries the right name after the rename, so only the version
             // recorded in its contents can give it away.
             ArtCache(folder.string(), "0123456789abcdef").Store(pictures);
             fs::rename(folder / "art-0123456789abcdef.bin", cache.Path());
         },
         "made by another version"},
        {"some other file", [&] { WriteAll(cache.Path(), std::string(4096, 'A')); }, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // Drops the lines of the previous case, since several cases expect the same reason.
        log->Clear();
        EXPECT_FALSE(cache.Load());
        EXPECT_TRUE(log->HasPart(std::string("(") + c.why + ")"))
            << (log->Lines().empty() ? "" : log->Lines()[0].text);
        WriteAll(cache.Path(), good);
        EXPECT_TRUE(cache.Load());
    }
}

TEST_F(ArtCacheTest, AnotherVersionIsNotReadAndItsFileGoesWhenThisOneIsWritten) {
    ArtCache::Pictures pictures(sdl::ProceduralArt::Names().size());
    // A made-up version gives this cache a file name of its own in the shared folder.
    const ArtCache old(folder.string(), "0123456789abcdef");
    ASSERT_TRUE(old.Store(pictures));
    const ArtCache cache(folder.string());
    EXPECT_FALSE(cache.Load());
    EXPECT_TRUE(log->Lines().empty()) << "a version never written is simply not there";
    ASSERT_TRUE(cache.Store(pictures));
    // Storing clears out the file of the other version, so outdated pictures do not pile up in the
    // folder.
    EXPECT_FALSE(fs::exists(old.Path()));
    EXPECT_TRUE(cache.Load());
}

// Having nowhere to store is an ordinary answer, not an exception: the path is empty and both Load
// and Store return false.
TEST_F(ArtCacheTest, WithoutAFolderNothingIsKept) {
    const ArtCache cache("");
    EXPECT_TRUE(cache.Path().empty());
    EXPECT_FALSE(cache.Load());
    EXPECT_FALSE(cache.Store({}));
}

}  // namespace
