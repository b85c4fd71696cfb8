/*
 * Tests configuration objects that load themselves from a JSON file on first access and fall back
 * to their defaults with a warning. A sample type reads records from a temporary resource root.
 * Because the instance is static, it has to be unloaded before another file can take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/ScriptableSingleton.h"
#include "support/TestWorld.h"

namespace {

class SampleConfig : public Tavrin::ScriptableSingleton<SampleConfig> {
public:
    int speed = 3;
    int enabledCount = 0;
    // Returning false rejects the record, which leads to the warning and the defaults. An object
    // without speed is accepted and keeps the current value.
    bool FromJson(const nlohmann::json& j) {
        if (!j.is_object()) return false;
        speed = j.value("speed", speed);
        return true;
    }

protected:
    void HandleOnEnable() override { ++enabledCount; }
};

}  // namespace

class ScriptableSingletonTest : public testing_support::WorldTest {
protected:
    std::filesystem::path root;
    void SetUp() override {
        WorldTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("tavrin-ss-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "config");
        engine::Resources::SetRoot(root.string());
        // Drops an instance left from earlier, so that the first access in the test reads from the
        // new root.
        SampleConfig::Unload();
    }
    void TearDown() override {
        SampleConfig::Unload();
        engine::Resources::Reset();
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }
};

TEST_F(ScriptableSingletonTest, LoadsItsRecordByTheShortClassName) {
    std::ofstream(root / "config" / "SampleConfig.json") << R"({"speed": 9})";
    EXPECT_EQ(SampleConfig::FileName(), "SampleConfig");
    EXPECT_EQ(SampleConfig::Instance().speed, 9);
    // The enable hook runs once per load, not once per access.
    EXPECT_EQ(SampleConfig::Instance().enabledCount, 1);
}

TEST_F(ScriptableSingletonTest, MissingOrForeignResourceWarnsOnceAndKeepsDefaults) {
    // A file is written only when content has characters, so the first round meets a missing file
    // and the second an array that FromJson refuses. The order matters, since the file stays in
    // place once written.
    for (const char* content : {"", "[1, 2]"}) {
        SampleConfig::Unload();
        log->Clear();
        if (*content) std::ofstream(root / "config" / "SampleConfig.json") << content;
        EXPECT_EQ(SampleConfig::Instance().speed, 3);
        // The second access must reuse the defaults without another load, or the warning count
        // would be 2.
        EXPECT_EQ(SampleConfig::Instance().speed, 3);
        EXPECT_EQ(log->Count("No instance of SampleConfig found, using default values"), 1u) << content;
    }
}
