// Replacing a file through a temporary beside it: the new bytes land whole, nothing is left beside the
// file, and a failure leaves the old file as it was.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/FileReplace.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tavrin_replace_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileReplaceTest, TheNewBytesReplaceTheOldWholeAndNothingIsLeftBeside) {
    const fs::path file = dir / "record.json";
    std::string error;
    ASSERT_TRUE(engine::ReplaceFile(file.string(), std::string("first\0with a zero", 17), error)) << error;
    EXPECT_EQ(ReadAll(file), std::string("first\0with a zero", 17));
    ASSERT_TRUE(engine::ReplaceFile(file.string(), "second", error)) << error;
    EXPECT_EQ(ReadAll(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileReplaceTest, AFailedReplaceSaysWhyAndLeavesTheOldFile) {
    // A folder where the file should go: the rename fails after the temporary was written.
    const fs::path taken = dir / "taken";
    fs::create_directories(taken / "inside");
    std::string error;
    EXPECT_FALSE(engine::ReplaceFile(taken.string(), "bytes", error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_FALSE(fs::exists(dir / "taken.tmp")) << "the temporary is removed";

    // A folder that does not exist: nothing can be opened.
    EXPECT_FALSE(engine::ReplaceFile((dir / "missing" / "file").string(), "bytes", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
