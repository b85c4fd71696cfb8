/*
 * Gives each test a world on virtual time, with its log captured, its preferences in memory and
 * its random numbers seeded, and moves that world on tick by tick.
 */
#include "support/TestWorld.h"

#include <algorithm>

#include "engine/Random.h"
#include "platform/headless/HeadlessAudio.h"

namespace testing_support {

void WorldTest::SetUp() {
    log = std::make_shared<engine::CaptureLogSink>();
    engine::Log::ClearSinks();
    engine::Log::AddSink(log);
    auto memory = std::make_unique<engine::MemoryPreferenceStore>();
    // Taken before the move, which hands ownership to Preferences.
    store = memory.get();
    engine::Preferences::Install(std::move(memory));
    engine::Random::Seed(12345);
    headless::HeadlessAudio::Install();
    world = std::make_unique<engine::World>();
}

void WorldTest::TearDown() {
    // The world goes first, so that anything it logs while closing is still captured.
    world.reset();
    engine::Log::ClearSinks();
}

void WorldTest::Advance(double seconds, double frame) {
    // Count in whole frames first so that rounding never adds a stray frame.
    const double frames = seconds / frame;
    // The small addition keeps a frame that rounding would lose: 2.9999999999 frames count as 3.
    long whole = static_cast<long>(frames + 1e-9);
    double rest = seconds - double(whole) * frame;
    if (rest < 1e-9) rest = 0.0;
    for (long i = 0; i < whole; ++i) world->Tick(frame);
    if (rest > 0.0) world->Tick(rest);
}

void WorldTest::Frames(int count, double frame) {
    for (int i = 0; i < count; ++i) world->Tick(frame);
}

}  // namespace testing_support
