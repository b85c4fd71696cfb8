// Every test program keeps away from the player's data folder: an app that a test assembles without a
// data folder of its own, or a program a test starts, writes into a scratch folder of this process
// (removed at the end), never into the home folder's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchDataHome : public testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("tavrin-test-data-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(folder_, ignored);
        ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        // The window's drawn pictures are kept here too, not in the player's cache folder.
        ::setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

  private:
    std::filesystem::path folder_;
};

[[maybe_unused]] testing::Environment* const kScratchDataHome =
    testing::AddGlobalTestEnvironment(new ScratchDataHome);

}  // namespace
