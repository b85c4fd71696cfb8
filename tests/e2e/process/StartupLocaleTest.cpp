// In a country where the privacy rule applies, the services start only once the acceptance is stored;
// the app stores it when its first scene starts, so analytics, remote configuration and sign-in start
// in every locale.
#include <gtest/gtest.h>

#include "ProcessRun.h"

namespace {

using namespace process_test;

bool Has(const json& log, const std::string& part) {
    for (const json& line : log)
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

TEST(StartupLocale, TheServicesStartInEveryLocale) {
    for (const char* locale : {"en_GB.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        const fs::path folder = fs::path(TAVRIN_BINARY_DIR) / "startup-locale";
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        WriteFile(folder / "look.txt", "wait 3\ndump\nquit\n");
        GameRun run(folder, folder / "look.txt", "run",
                    {std::string("LANG=") + locale, "LC_ALL=", "LC_MESSAGES="});
        ASSERT_TRUE(run.Spawned());
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(folder / "run.err");
        const std::vector<json> dumps = ReadDumps(folder / "run.out");
        ASSERT_EQ(dumps.size(), 1u);
        const json& log = dumps[0]["log"];
        EXPECT_TRUE(Has(log, "[Toolkits][Dispatcher] 2. Initialize Analytics Toolkits"));
        EXPECT_TRUE(Has(log, "[Toolkits][Dispatcher] 4. Initialize Services Toolkits"));
        EXPECT_TRUE(Has(log, "[RemoteConfig]")) << "the remote configuration was asked for";
        EXPECT_FALSE(dumps[0]["analytics"].empty()) << "analytics are written";
    }
}

}  // namespace
