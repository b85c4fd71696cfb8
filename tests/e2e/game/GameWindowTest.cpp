// The real game in the real window, driven by scripts under Xvfb: a classic game played to its end
// shows the revive offer, then the game-over screen; the guide's prop hint toast sits clear of the top
// bar at the window's two sizes; a daily challenge won from the calendar comes back to the calendar and
// the trophy collection. The screenshots of the runs are kept in the build folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"

namespace {

namespace fs = std::filesystem;

// With exceptions turned off by the last argument, a missing or malformed file gives a discarded
// value. That value is no object, so the is_object() checks in the tests turn it into an ordinary
// failure.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Compares whole strings, so "UIDlg" would not match "UIDlgRevive". A null list holds nothing and
// answers false.
bool Contains(const nlohmann::json& list, const std::string& name) {
    for (const auto& item : list)
        if (item == name) return true;
    return false;
}

// PNG: 8-byte signature, then the IHDR chunk with width and height as big-endian 32-bit numbers.
std::pair<int, int> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a missing or empty file gives the size 0 × 0 and fails the comparison instead of
    // reading stray memory.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Puts four bytes together, highest first: 00 00 02 1C is 2 · 256 + 28 = 540.
    auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // byte 16 and the height at 20.
    return {be(16), be(20)};
}

/// Each screenshot the run was asked for exists at the window's 540 × 960.
void ExpectWindowShots(const fs::path& out, std::initializer_list<const char*> shots) {
    for (const char* shot : shots) {
        // A fatal assertion leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(fs::exists(out / shot)) << shot;
        EXPECT_EQ(PngSize(out / shot), std::make_pair(540, 960)) << shot;
    }
}

/// The run's log names no missing picture and no template fault.
void ExpectEveryPictureDrawn(const fs::path& out) {
    std::ifstream log(out / "run.log");
    // The log is read as one string, so that it can be searched and also printed whole when a
    // check fails.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("no picture named"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Template]"), std::string::npos) << text;
}

/// A fresh data folder whose stored first-play guide step is `guideIndex` (3: done).
fs::path FreshRun(const std::string& name, int guideIndex) {
    const fs::path out = fs::path(TAVRIN_BINARY_DIR) / "e2e-screenshots" / name;
    // Screenshots, dumps and saved data of the last run go first; otherwise an old file could
    // satisfy a check the new run never reached. The new files stay after the test, so each test
    // needs its own `name`.
    fs::remove_all(out);
    fs::create_directories(out / "data");
    auto store = engine::SqlitePreferenceStore::Open((out / "data" / "preferences.db").string());
    store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", guideIndex);
    // The game is another process and sees only what has reached the database file, so this must
    // happen before it starts.
    store->Flush();
    return out;
}

/// Plays a script of tests/e2e/scripts/ in the window; answers whether the game exited with 0.
bool PlayInWindow(const fs::path& out, const std::string& script, const std::string& extra = "") {
    // The `cd` makes relative paths such as `data` and run.log land in the run's folder. The fixed
    // seed and clock make a run repeatable, which exact scores in the tests rely on. `extra` goes
    // to the shell unquoted, so it may hold several options, and a value with spaces must bring
    // its own quotes.
    const std::string command = "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 7 " +
                                "--now '2026-03-02 10:00:00' --data-dir data --skip-home " + extra +
                                " --script '" TAVRIN_SOURCE_DIR "/tests/e2e/scripts/" + script +
                                "' > run.log 2>&1";
    const int status = std::system(command.c_str());
    // system() answers a wait status, not the exit code. WEXITSTATUS has meaning only after
    // WIFEXITED has confirmed a normal exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The December 2026 theme (Seafaring), begun on the 2nd, with the climb at `nowLevelOrder`.
Tavrin::ThemeData December2026(int nowLevelOrder) {
    using engine::DateTime;
    Tavrin::ThemeData december;
    december.themeType = 1;
    december.openDate = "DEC 2026";
    december.nowLevelOrder = nowLevelOrder;
    // Lies between beginDate and endDate, as does the clock PlayJourneyInWindow() sets, so the
    // theme counts as open and already begun.
    december.firstPlayDate = DateTime::FromParts(2026, 12, 2, 18, 0, 0);
    december.beginDate = DateTime::FromParts(2026, 12, 1, 0, 0, 0);
    december.endDate = DateTime::FromParts(2026, 12, 31, 23, 59, 59);
    return december;
}

/// A fresh data folder of a player past the guide whose journey record holds `themes` (hint seen).
fs::path JourneyPlayer(const std::string& name, const std::vector<Tavrin::ThemeData>& themes) {
    // The guide step is stored first, through a store of FreshRun()'s own; the same file is then
    // opened again for the record.
    const fs::path out = FreshRun(name, 3);
    engine::Preferences::Install(
        engine::SqlitePreferenceStore::Open((out / "data" / "preferences.db").string()));
    Tavrin::JourneyRecord record;
    record.themeDatas = themes;
    record.hinted = true;
    // Save() takes no store, so the one installed above must be in place by now.
    record.Save();
    engine::Preferences::Get().Flush();
    // Takes the store out of this test process after the flush, before the game opens the same
    // file and before another test installs its own.
    engine::Preferences::Install(nullptr);
    return out;
}

/// Plays a journey script of tests/e2e/scripts/ in the window on Christmas Eve 2026 with the December
/// theme open; answers whether the game exited with 0.
bool PlayJourneyInWindow(const fs::path& out, const std::string& script, const std::string& extra = "") {
    // Unlike PlayInWindow() this passes no --skip-home, so the script starts ahead of the home
    // scene, and it adds the remote config for the journey. `extra` again reaches the shell
    // unquoted.
    const std::string command = "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 5 " +
                                "--now '2026-12-24 10:00:00' --data-dir data " + extra +
                                " --remote-config '" TAVRIN_SOURCE_DIR
                                "/tests/e2e/scripts/journey_remote.json' --script '" TAVRIN_SOURCE_DIR
                                "/tests/e2e/scripts/" +
                                script + "' > run.log 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A rectangle with y growing upwards, in the units of the dump's "rect" entries.
struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool Overlaps(const Box& o) const {
        // Strict comparisons: boxes that merely share an edge don't overlap. A box ending at 100
        // and one starting at 100 are clear of each other.
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box BoxOf(const nlohmann::json& node) {
    const auto& r = node["rect"];
    // The dump lists left, bottom, right and top in that order, matching the members of Box.
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

}  // namespace

// Plays the guide script once per window size. The screenshot must have the window's size in
// pixels, while the dumped rectangles are held to the same bounds both times: 1080 × 1920 is twice
// 540 × 960, so the shape of the screen doesn't change.
TEST(GameWindow, TheHintToastSitsClearOfTheTopBarAtBothWindowSizes) {
    const std::string bar = "Game/TopBar/GameTopUI/";
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        // Step 1 leaves the guide unfinished, so its toast can still appear. The size in the
        // folder name keeps the two runs apart.
        const fs::path out = FreshRun("toast-" + size, 1);
        ASSERT_TRUE(PlayInWindow(out, "guide_toast.txt", "--window-size " + size))
            << "see " << (out / "run.log");
        EXPECT_EQ(PngSize(out / "guide_toast.png"), std::make_pair(width, height));

        const auto dump = ReadJson(out / "guide_toast.json");
        ASSERT_TRUE(dump.is_object());
        EXPECT_EQ(dump["game"]["props"]["active"], "Rotate");
        const auto& nodes = dump["nodes"];
        const auto& toast = nodes["Game/UIGuideToast/guideRotate"];
        ASSERT_TRUE(toast.is_object());
        ASSERT_TRUE(toast["shown"].get<bool>());
        const Box toastBox = BoxOf(toast);
        EXPECT_GT(toastBox.top - toastBox.bottom, 60.0) << "a readable pill";
        // The screen reaches from -960 to 960 in dump units, whatever the window's size in pixels.
        EXPECT_GE(toastBox.bottom, -960.0);
        EXPECT_LE(toastBox.top, 960.0) << "on screen";
        // Counts the parts really compared. Without it the loop would pass just as well if the
        // whole bar were hidden.
        int shownParts = 0;
        for (const char* part :
             {"BtnPause", "BtnHomeBig", "Classic/NowScore", "Classic/Best/Crown", "Classic/Best/BestScore"}) {
            const auto& node = nodes[bar + part];
            ASSERT_TRUE(node.is_object()) << part;
            // A hidden part still has a node in the dump, but nothing on screen for the toast to
            // cover.
            if (!node["shown"].get<bool>()) continue;
            ++shownParts;
            EXPECT_FALSE(toastBox.Overlaps(BoxOf(node))) << part;
        }
        // One of the five parts is hidden in classic play, the large home button.
        EXPECT_EQ(shownParts, 4) << "classic play: pause button, score, crown and best score";
        EXPECT_FALSE(toastBox.Overlaps(BoxOf(nodes["Game/Board"]))) << "nor the board it hints about";

        // Before the tap, the hand rests on the rotate prop, wholly on screen.
        const auto hand = ReadJson(out / "guide_hand.json")["nodes"]["Game/GameGuide/handObj"];
        ASSERT_TRUE(hand.is_object());
        EXPECT_TRUE(hand["shown"].get<bool>());
        EXPECT_GE(BoxOf(hand).bottom, -960.0) << "the hand is not cut off by the bottom edge";
    }
}

// Builds its folder and command by hand, along the lines of FreshRun() and PlayInWindow(). The
// script dumps the state at the revive offer and again at the end, and both dumps are checked for
// their panel.
TEST(GameWindow, AGamePlayedToItsEndOffersTheReviveThenShowsTheFinalScore) {
    const fs::path out = fs::path(TAVRIN_BINARY_DIR) / "e2e-screenshots" / "game";
    fs::remove_all(out);
    fs::create_directories(out / "data");
    {
        // A returning player: the first-play guide is done, so the game opens on classic play.
        auto store = engine::SqlitePreferenceStore::Open((out / "data" / "preferences.db").string());
        store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        // Written out, and the block closed, before the game starts on the same database.
        store->Flush();
    }
    const std::string command =
        "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 7 " +
        "--now '2026-03-02 10:00:00' --data-dir data --skip-home --script '" TAVRIN_SOURCE_DIR
        "/tests/e2e/scripts/revive_gameover.txt' > run.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (out / "run.log");

    const auto offer = ReadJson(out / "revive_offer.json");
    ASSERT_TRUE(offer.is_object());
    EXPECT_TRUE(Contains(offer["game"]["panels"], "UIDlgRevive"));
    const auto over = ReadJson(out / "game_over.json");
    ASSERT_TRUE(over.is_object());
    EXPECT_TRUE(Contains(over["game"]["panels"], "UIGameOver"));
    // An exact number, possible because seed, clock and script are fixed. A change to how blocks
    // are dealt or scored moves it.
    EXPECT_EQ(over["game"]["score"], 46);
    ASSERT_NO_FATAL_FAILURE(
        ExpectWindowShots(out, {"revive_offer.png", "revive_countdown.png", "game_over.png"}));
}

// Prepares a December with only its last day open, plays that day's challenge with the clock on
// the 31st, then checks the game, the calendar and the trophy collection one after the other.
TEST(GameWindow, ADailyWinPlayedFromTheCalendarSealsTheDayAndEarnsTheMonthsTrophy) {
    const fs::path out = fs::path(TAVRIN_BINARY_DIR) / "e2e-screenshots" / "daily";
    fs::remove_all(out);
    fs::create_directories(out / "data");
    {
        // A returning player who has won December up to the 30th and nine trophies of the year.
        engine::Preferences::Install(
            engine::SqlitePreferenceStore::Open((out / "data" / "preferences.db").string()));
        engine::Preferences::Get().SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        Tavrin::DailyTaskData flags;
        // The 31st stays open, so the win in the window is the one that completes the month.
        for (int d = 1; d <= 30; ++d) flags.SetDailyFinished(engine::DateTime::FromParts(2026, 12, d));
        // February, June and December are left out, so the checks below can tell an earned trophy
        // from a missing one.
        for (int m : {1, 3, 4, 5, 7, 8, 9, 10, 11})
            flags.SetMonthGetTrophy(engine::DateTime::FromParts(2026, m, 1));
        flags.Save();
        engine::Preferences::Get().Flush();
        // The flags are saved and flushed by now, so the test lets go of the store before the game
        // opens the file.
        engine::Preferences::Install(nullptr);
    }
    const std::string command =
        "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 5 " +
        "--now '2026-12-31 10:00:00' --data-dir data --skip-home --remote-config '" TAVRIN_SOURCE_DIR
        "/tests/e2e/scripts/daily_remote.json' --script '" TAVRIN_SOURCE_DIR
        "/tests/e2e/scripts/daily_win.txt' > run.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (out / "run.log");

    const auto game = ReadJson(out / "daily_game.json");
    ASSERT_TRUE(game.is_object());
    EXPECT_EQ(game["game"]["mode"], "DailyChallenge");
    // Dumped in mid-game, with the score still below the 20 or more asked for at the end.
    EXPECT_EQ(game["game"]["score"], 8);
    const auto won = ReadJson(out / "daily_won.json");
    EXPECT_EQ(won["game"]["state"], "End");
    EXPECT_GE(won["game"]["score"], 20);
    const auto calendar = ReadJson(out / "daily_calendar.json");
    EXPECT_TRUE(Contains(calendar["game"]["panels"], "UIDailyTask"));
    // The 30 stored days plus the one just won.
    EXPECT_EQ(calendar["daily"]["finishedDays"].size(), 31u);
    const auto trophies = ReadJson(out / "daily_trophies.json");
    EXPECT_TRUE(Contains(trophies["game"]["panels"], "UIOwnedTrophy"));
    // The list counts months from 0: 11 is December, newly earned, and 1 is February, which has no
    // trophy stored.
    EXPECT_EQ(trophies["daily"]["trophies"][11], true) << "December's trophy";
    EXPECT_EQ(trophies["daily"]["trophies"][1], false);
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShots(
        out, {"daily_calendar_before.png", "daily_game.png", "daily_calendar.png", "daily_trophies.png"}));
}

// Stores one finished theme and one in progress, so the map has a current climb to show and the
// collection has badges from both.
TEST(GameWindow, AReturningJourneyPlayerSeesTheClimbOnTheMapAndTheBadgesInTheCollection) {
    using engine::DateTime;
    Tavrin::ThemeData summer;
    summer.themeType = 3;
    summer.openDate = "JUN 2026";
    summer.nowLevelOrder = 21;
    summer.allFinished = true;
    summer.isEnd = true;
    // A badge id is the theme number followed by the badge's place, so 31 to 34 are the four
    // badges of theme 3.
    summer.ownedBadges = {31, 32, 33, 34};
    summer.openedBoxCount = 4;
    summer.firstPlayDate = DateTime::FromParts(2026, 6, 3, 9, 0, 0);
    summer.beginDate = DateTime::FromParts(2026, 6, 1, 0, 0, 0);
    summer.endDate = DateTime::FromParts(2026, 6, 30, 23, 59, 59);
    // Behind the climb at level 7 lie one badge and one box, which the record has to hold besides
    // the level itself.
    Tavrin::ThemeData december = December2026(7);
    december.ownedBadges = {11};
    december.openedBoxCount = 1;
    const fs::path out = JourneyPlayer("journey", {summer, december});
    ASSERT_TRUE(PlayJourneyInWindow(out, "journey_map.txt")) << "see " << (out / "run.log");

    const auto map = ReadJson(out / "journey_map.json");
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map["scene"], "Home");
    // The script ends on the journey tab, which is where the dump is taken.
    EXPECT_EQ(map["home"]["tab"], "journey");
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShots(out, {"journey_map.png", "journey_collection.png"}));
    // Every picture the map and the collection name is drawn.
    ExpectEveryPictureDrawn(out);
}

// The one run here that starts at the loading screen on an empty data folder. No guide step is
// stored; the remote config no_guide.json is passed instead. The dumps follow the script through
// loading, home, settings, game and back home.
TEST(GameWindow, FromLaunchThroughLoadingAndHomeIntoAClassicGameAndBackHome) {
    const fs::path out = fs::path(TAVRIN_BINARY_DIR) / "e2e-screenshots" / "home";
    fs::remove_all(out);
    fs::create_directories(out / "data");
    const std::string command =
        "cd '" + out.string() + "' && '" TAVRIN_BINARY_DIR "/src/tavrin' --seed 3 " +
        "--now '2026-03-05 09:00:00' --data-dir data --remote-config '" TAVRIN_SOURCE_DIR
        "/tests/scenario/scripts/no_guide.json' --script '" TAVRIN_SOURCE_DIR
        "/tests/e2e/scripts/home_to_game.txt' > run.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (out / "run.log");

    const auto loading = ReadJson(out / "loading.json");
    EXPECT_EQ(loading["scene"], "Loading");
    // Below 1, so the dump was taken while loading was still under way.
    EXPECT_LT(loading["loading"]["progress"].get<double>(), 1.0);
    const auto home = ReadJson(out / "home.json");
    EXPECT_EQ(home["scene"], "Home");
    EXPECT_EQ(home["home"]["tab"], "home");
    // Follows from the clock in the command, 5 March 2026.
    EXPECT_EQ(home["home"]["month"], "MAR");
    EXPECT_EQ(home["home"]["dailyBadge"], "Flash");
    EXPECT_EQ(ReadJson(out / "home_settings.json")["home"]["tab"], "settings");
    const auto started = ReadJson(out / "game_start.json");
    EXPECT_EQ(started["scene"], "Game");
    EXPECT_EQ(started["game"]["mode"], "Normal");
    EXPECT_EQ(started["game"]["state"], "Playing");
    const auto dropped = ReadJson(out / "game_drop.json");
    // Only asks that the drop scored something, so it holds whichever block the seed deals.
    EXPECT_GT(dropped["game"]["score"].get<int>(), 0);
    const auto back = ReadJson(out / "back_home.json");
    EXPECT_EQ(back["scene"], "Home");
    // Leaving the game returns its state to "Ready", where it was "Playing" in the earlier dump.
    EXPECT_EQ(back["game"]["state"], "Ready");
    EXPECT_EQ(back["home"]["shown"], true);
    EXPECT_EQ(back["home"]["buttons"], true);
    ASSERT_NO_FATAL_FAILURE(
        ExpectWindowShots(out, {"loading.png", "home.png", "home_daily.png", "home_journey.png",
                                "home_settings.png", "transition.png", "back_home.png"}));
}

TEST(GameWindow, AJourneyLevelWithItemTargetsShowsItsGoalThenItsCountersInTheTopBar) {
    Tavrin::ThemeData december = December2026(12);  // collect 6 of item 11 and 4 of item 12
    // Badges and boxes earned before level 12, stored so that the record fits the climb.
    december.ownedBadges = {11, 12};
    december.openedBoxCount = 2;
    const fs::path out = JourneyPlayer("journey_level", {december});
    ASSERT_TRUE(PlayJourneyInWindow(out, "journey_level.txt")) << "see " << (out / "run.log");

    const auto level = ReadJson(out / "journey_level.json");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["scene"], "Game");
    EXPECT_EQ(level["game"]["mode"], "ThemeJourney");
    EXPECT_EQ(level["game"]["state"], "Playing");
    EXPECT_EQ(level["journey"]["level"]["orderId"], 12);
    // One entry per item kind, not per piece: 6 of one and 4 of the other still make two.
    EXPECT_EQ(level["journey"]["target"]["items"].size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShots(out, {"journey_level_goal.png", "journey_level_items.png"}));
    ExpectEveryPictureDrawn(out);
}

// Level 3 is made easy enough for a short script to win. The test then compares the props held at
// the win with those held once the box is open on the map.
TEST(GameWindow, ABoxWonInTheWindowIsHandedOutOnTheMap) {
    const fs::path out = JourneyPlayer("journey-reward", {December2026(3)});
    // The game's assets, with a journey table whose level 3 (the first box) asks for a score of 6.
    const fs::path assets = out / "assets";
    fs::create_directories(assets / "data");
    // Everything but `data` is linked, not copied. canonical() gives absolute targets; a relative
    // one would be looked up from the link's own folder.
    for (const auto& entry : fs::directory_iterator(TAVRIN_BINARY_DIR "/assets"))
        if (entry.path().filename() != "data")
            fs::create_directory_symlink(fs::canonical(entry.path()), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(TAVRIN_BINARY_DIR "/assets/data")) {
        // Must not be linked: writing the changed table below would go through the link and
        // overwrite the built assets.
        if (entry.path().filename() == "TbJourney.csv") continue;
        fs::create_symlink(fs::canonical(entry.path()), assets / "data" / entry.path().filename());
    }
    {
        std::ifstream in(fs::path(TAVRIN_BINARY_DIR "/assets/data/TbJourney.csv"));
        std::ofstream table(assets / "data" / "TbJourney.csv");
        // rfind() with position 0 matches only at the start of a line, so a row such as "13,1,…"
        // is left alone. The new row reads as reward type 2 with box 1 and target type 1 with a
        // score of 6; its last column stays empty.
        for (std::string line; std::getline(in, line);)
            table << (line.rfind("3,1,3,103,", 0) == 0 ? std::string("3,1,3,103,2,1,1,6,") : line) << "\n";
    }
    // The assets path is relative, which works because the command changes into `out` first.
    ASSERT_TRUE(PlayJourneyInWindow(out, "journey_reward.txt", "--assets assets"))
        << "see " << (out / "run.log");

    const auto won = ReadJson(out / "journey_won.json");
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won["game"]["mode"], "ThemeJourney");
    EXPECT_EQ(won["game"]["state"], "End");
    const auto reward = ReadJson(out / "journey_reward.json");
    EXPECT_EQ(reward["scene"], "Home");
    EXPECT_TRUE(Contains(reward["game"]["panels"], "DlgOpenBox"));
    // Opening box 1 adds one rotate prop. Measured against the count at the win, so props used or
    // gained during the level don't matter.
    EXPECT_EQ(reward["game"]["props"]["rotate"], won["game"]["props"]["rotate"].get<int>() + 1);
    ASSERT_NO_FATAL_FAILURE(ExpectWindowShots(out, {"journey_box.png", "journey_box_open.png"}));
}
