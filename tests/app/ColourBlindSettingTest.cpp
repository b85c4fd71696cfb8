/*
 * Checks how a stored choice and a one-run override combine, by starting headless apps one after
 * another on the same temporary data folder. Opening an app ends the one before it, so a value set
 * in one run has to come back through the store to be seen in the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/App.h"
#include "engine/PreferenceStore.h"
#include "orvane/settings/SettingsProperty.h"

namespace {

// The setting is stored like the other settings and survives the run; the command line decides for one
// run without touching what is stored.
class ColourBlindSettingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavrin-colourblind-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The app is destroyed first, so it no longer uses the folder being removed.
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    Tavrin::App& Open(std::optional<bool> flag = std::nullopt) {
        // Without this the new app would be constructed while the old one was still alive on the
        // same folder.
        app_.reset();
        Tavrin::AppOptions o;
        o.headless = true;
        o.seed = 1;
        o.assetsDir = TAVRIN_SOURCE_ASSETS;
        o.dataDir = dir_.string();
        o.colourBlind = flag;
        app_ = std::make_unique<Tavrin::App>(o);
        EXPECT_TRUE(app_->Start());
        return *app_;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Tavrin::App> app_;
};

TEST_F(ColourBlindSettingTest, StoredChoiceLastsAndTheFlagDecidesOneRun) {
    EXPECT_FALSE(Open().BlockMarksShown()) << "off for a new player";
    app_->ColourBlind()->SetValue(true);
    EXPECT_TRUE(app_->BlockMarksShown()) << "switched on at once";
    EXPECT_EQ(engine::Preferences::Get().GetInt(Tavrin::App::kColourBlindKey, 0), 1);

    EXPECT_TRUE(Open().BlockMarksShown()) << "the stored choice";
    EXPECT_FALSE(Open(false).BlockMarksShown()) << "the flag for this run";
    EXPECT_TRUE(app_->ColourBlind()->value()) << "the stored choice is kept";
    EXPECT_TRUE(Open().BlockMarksShown());
    app_->ColourBlind()->SetValue(false);
    // The stored choice is off now, so the flag is tested in the other direction too.
    EXPECT_TRUE(Open(true).BlockMarksShown());
    EXPECT_FALSE(Open().BlockMarksShown());
}

}  // namespace
