#pragma once
// Runs a suite on every preference-store back-end (memory and SQLite file), because stored formats and
// read rules must hold on the store the game really ships with, not only on the test double.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"

namespace testing_support {

/// Forwards to a real store and counts the writes and flushes that reach it.
class CountingStore : public engine::PreferenceStore {
  public:
    explicit CountingStore(std::unique_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}

    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return inner_->GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override {
        return inner_->GetFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return inner_->GetString(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { ++writes, inner_->SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { ++writes, inner_->SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        ++writes, inner_->SetString(key, value);
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    void DeleteKey(const std::string& key) override { ++writes, inner_->DeleteKey(key); }
    void DeleteAll() override { ++writes, inner_->DeleteAll(); }
    void Flush() override { ++flushes, inner_->Flush(); }

    int writes = 0;
    int flushes = 0;

  private:
    std::unique_ptr<engine::PreferenceStore> inner_;
};

struct StoreBackend {
    std::string name;
    /// Opens the store kept in `file`; a store in memory ignores it.
    std::function<std::unique_ptr<engine::PreferenceStore>(const std::string& file)> open;
    /// Whether a second store opened on the same file sees what was flushed.
    bool durable = false;
};

inline std::vector<StoreBackend> StoreBackends() {
    return {
        {"Memory", [](const std::string&) { return std::make_unique<engine::MemoryPreferenceStore>(); },
         false},
        {"Sqlite", [](const std::string& file) { return engine::SqlitePreferenceStore::Open(file); }, true},
    };
}

inline void PrintTo(const StoreBackend& backend, std::ostream* os) {
    *os << backend.name;
}

inline std::string BackendName(const ::testing::TestParamInfo<StoreBackend>& info) {
    return info.param.name;
}

/// Installs a fresh store of the back-end under test for each test, wrapped in a CountingStore, and
/// captures the log.
class StoreBackendTest : public ::testing::TestWithParam<StoreBackend> {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("tavrin-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "preferences.db").string();

        log = std::make_shared<engine::CaptureLogSink>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(log);

        auto counting = std::make_unique<CountingStore>(GetParam().open(file));
        store = counting.get();
        engine::Preferences::Install(std::move(counting));
        log->Clear();
    }

    void TearDown() override {
        engine::Preferences::Install(nullptr);
        engine::Log::ClearSinks();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// What a restart after a crash right now would find: a second store on the same file. Null for a
    /// back-end that keeps nothing on disk.
    std::unique_ptr<engine::PreferenceStore> OpenDurableView() const {
        return GetParam().durable ? GetParam().open(file) : nullptr;
    }

    std::filesystem::path dir;
    std::string file;
    std::shared_ptr<engine::CaptureLogSink> log;
    CountingStore* store = nullptr;
};

}  // namespace testing_support
