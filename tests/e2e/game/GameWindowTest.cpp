// The real game in the real window: a scripted classic game played to its end under Xvfb shows the
// revive offer, then the game-over screen; the screenshots of the run are kept in the build folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

bool Contains(const nlohmann::json& list, const std::string& name) {
    for (const auto& item : list)
        if (item == name) return true;
    return false;
}

// PNG: 8-byte signature, then the IHDR chunk with width and height as big-endian 32-bit numbers.
std::pair<int, int> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

}  // namespace

TEST(GameWindow, AGamePlayedToItsEndOffersTheReviveThenShowsTheFinalScore) {
    const fs::path out = fs::path(TAVRIN_BINARY_DIR) / "e2e-screenshots" / "game";
    fs::remove_all(out);
    fs::create_directories(out / "data");
    {
        // A returning player: the first-play guide is done, so the game opens on classic play.
        auto store = engine::SqlitePreferenceStore::Open((out / "data" / "preferences.db").string());
        store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        store->Flush();
    }
    const std::string command = "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 7 " +
                                "--now '2026-03-02 10:00:00' --data-dir data --script '" TAVRIN_SOURCE_DIR
                                "/tests/e2e/scripts/revive_gameover.txt' > run.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (out / "run.log");

    const auto offer = ReadJson(out / "revive_offer.json");
    ASSERT_TRUE(offer.is_object());
    EXPECT_TRUE(Contains(offer["game"]["panels"], "UIDlgRevive"));
    const auto over = ReadJson(out / "game_over.json");
    ASSERT_TRUE(over.is_object());
    EXPECT_TRUE(Contains(over["game"]["panels"], "UIGameOver"));
    EXPECT_EQ(over["game"]["score"], 46);
    for (const char* shot : {"revive_offer.png", "revive_countdown.png", "game_over.png"}) {
        ASSERT_TRUE(fs::exists(out / shot)) << shot;
        EXPECT_EQ(PngSize(out / shot), std::make_pair(540, 960)) << shot;
    }
}
