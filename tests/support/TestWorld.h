#pragma once
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RunScope.h"
#include "engine/World.h"

namespace testing_support {

/// A fresh world with virtual time, an in-memory store and a log capture for each test, in a run of its
/// own (fresh services, records and switches; RunScope).
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Advances exactly `seconds` in frames of `frame` seconds (the last one shorter when needed).
    void Advance(double seconds, double frame = 1.0 / 60.0);
    void Frames(int count, double frame = 1.0 / 60.0);

    /// Made before everything else of the test and gone after it; a test that plays a restart of the
    /// game emplaces a new one.
    std::optional<engine::RunScope> runScope{std::in_place};
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::CaptureLogSink> log;
    engine::MemoryPreferenceStore* store = nullptr;
};

}  // namespace testing_support
