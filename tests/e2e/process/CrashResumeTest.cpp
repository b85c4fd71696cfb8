// The real program killed (SIGKILL) at random moments of a scripted classic game, again and again on one
// data folder: after each kill the store opens as it was, nothing is kept aside as damaged, and the game
// resumes exactly as it stood after one of the drops the killed run completed.
//
// TAVRIN_CRASH_KILLS sets the number of kills (a short run by default; see README for the long one) and
// TAVRIN_CRASH_SEED the random source of the kill moments.
#include <gtest/gtest.h>

#include <random>

#include "ProcessRun.h"
#include "engine/SqlitePreferenceStore.h"

namespace {

using namespace process_test;

constexpr int kDropsPerRun = 30;

std::string PlayScript() {
    std::string script = "wait 1.5\ndump\n";
    for (int i = 0; i < kDropsPerRun; ++i) script += "drop-any\nwait 1.3\ndump\n";
    return script + "quit\n";
}

bool HasDamagedCopy(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(CrashResume, AKilledGameResumesAfterACompletedDropAndKeepsItsBestScore) {
    const fs::path folder = fs::path(TAVRIN_BINARY_DIR) / "crash-resume";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    {
        // A returning player: the game opens on classic play.
        auto store = engine::SqlitePreferenceStore::Open((folder / "data" / "preferences.db").string());
        store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        store->Flush();
    }
    WriteFile(folder / "play.txt", PlayScript());
    WriteFile(folder / "look.txt", "wait 1.5\ndump\nquit\n");

    const int kills = EnvInt("TAVRIN_CRASH_KILLS", 8);
    std::mt19937 random(static_cast<unsigned>(EnvInt("TAVRIN_CRASH_SEED", 20261226)));
    int bestSeen = 0;
    int killedMidRun = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", folder " + folder.string());
        // The run that is killed, and the same run played to its end from a copy of the same folder:
        // with fixed seeds both play the same game, so the second one shows every state the first passed.
        fs::remove_all(folder / "before");
        fs::copy(folder / "data", folder / "before", fs::copy_options::recursive);

        fs::remove_all(folder / "reference");
        fs::create_directories(folder / "reference");
        fs::copy(folder / "before", folder / "reference" / "data", fs::copy_options::recursive);
        GameRun reference(folder / "reference", folder / "play.txt", "run");
        ASSERT_TRUE(reference.Spawned());
        const int referenceStatus = reference.Wait();
        ASSERT_TRUE(WIFEXITED(referenceStatus) && WEXITSTATUS(referenceStatus) == 0);
        const std::vector<json> states = ReadDumps(folder / "reference" / "run.out");
        ASSERT_EQ(states.size(), size_t(kDropsPerRun + 1));

        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(reference.Took());
        std::uniform_int_distribution<long> moment(0, took.count());
        GameRun killed(folder, folder / "play.txt", "killed");
        ASSERT_TRUE(killed.Spawned());
        killedMidRun += killed.KillAfter(std::chrono::microseconds(moment(random))) ? 1 : 0;
        const size_t completed = ReadDumps(folder / "killed.out").size();

        EXPECT_FALSE(HasDamagedCopy(folder / "data"));
        GameRun look(folder, folder / "look.txt", "look");
        ASSERT_TRUE(look.Spawned());
        const int lookStatus = look.Wait();
        ASSERT_TRUE(WIFEXITED(lookStatus) && WEXITSTATUS(lookStatus) == 0) << ReadFile(folder / "look.err");
        const std::vector<json> looked = ReadDumps(folder / "look.out");
        ASSERT_EQ(looked.size(), 1u);
        for (const json& line : looked[0]["log"])
            EXPECT_EQ(line.get<std::string>().find("[Preferences]"), std::string::npos) << line;
        EXPECT_FALSE(HasDamagedCopy(folder / "data"));

        // Each drop is saved before its dump is printed, so the game resumes at the last printed dump or
        // at the drop after it (saved, but killed before its dump).
        const size_t first = completed > 0 ? completed - 1 : 0;
        const size_t last = std::min(states.size() - 1, completed);
        const json resumed = Resumable(looked[0]);
        bool matched = false;
        // A dead board is not saved: a game killed while it was over resumes at the last drop played.
        size_t lastPlayed = last;
        while (lastPlayed > 0 && GameIsOver(states[lastPlayed])) --lastPlayed;
        matched = Resumable(states[lastPlayed]) == resumed;
        for (size_t i = first; i <= last && !matched; ++i) {
            matched = Resumable(states[i]) == resumed ||
                      (IsFreshGame(looked[0]) && (IsFreshGame(states[i]) || GameIsOver(states[i])));
        }
        EXPECT_TRUE(matched) << "resumed " << resumed.dump() << " after " << completed << " dumps";

        const int best = looked[0]["game"]["bestScore"].get<int>();
        EXPECT_GE(best, bestSeen);
        bestSeen = std::max(bestSeen, best);
        if (HasFailure()) break;
    }
    RecordProperty("killed_mid_run", killedMidRun);
}

// A headless run told to stop by SIGTERM or SIGINT ends as "quit" would: saved, exit code 0.
TEST(StopSignals, EndAHeadlessRunLikeQuit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const fs::path folder = fs::path(TAVRIN_BINARY_DIR) / "stop-signals";
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        {
            auto store = engine::SqlitePreferenceStore::Open((folder / "data" / "preferences.db").string());
            store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
        }
        WriteFile(folder / "play.txt",
                  "wait 1.5\ndrop-any\nwait 1.3\ndrop-any\nwait 1.3\ndump\nwait 100000\n");
        WriteFile(folder / "look.txt", "wait 1.5\ndump\nquit\n");
        GameRun run(folder, folder / "play.txt", "run");
        ASSERT_TRUE(run.Spawned());
        for (int i = 0; i < 20000 && ReadDumps(folder / "run.out").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<json> played = ReadDumps(folder / "run.out");
        ASSERT_EQ(played.size(), 1u);
        run.Signal(signal);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);

        GameRun look(folder, folder / "look.txt", "look");
        ASSERT_TRUE(look.Spawned());
        look.Wait();
        const std::vector<json> looked = ReadDumps(folder / "look.out");
        ASSERT_EQ(looked.size(), 1u);
        EXPECT_EQ(Resumable(looked[0]), Resumable(played[0]));
        EXPECT_EQ(looked[0]["game"]["bestScore"], played[0]["game"]["bestScore"]);
    }
}
