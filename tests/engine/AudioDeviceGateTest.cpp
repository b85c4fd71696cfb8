/*
 * Checks when AudioDeviceGate closes a silent device and opens it again, with a fake device that
 * counts calls and a clock that moves only when a test changes it. RestWhenQuiet is the polling
 * step: it closes the device once the quiet time is over, and otherwise returns the seconds left,
 * or nullopt when there is nothing to wait for. Take opens a resting device for a sound.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/AudioDeviceGate.h"

namespace {

using engine::AudioDeviceGate;
constexpr double kQuiet = AudioDeviceGate::kQuietBeforeRest;

class FakeDevice : public AudioDeviceGate::Device {
  public:
    bool OpenDevice() override {
        ++opens;
        if (failing) return false;
        open = true;
        return true;
    }
    void CloseDevice() override {
        ++closes;
        open = false;
    }
    bool open = true;
    bool failing = false;
    int opens = 0, closes = 0;
};

class AudioDeviceGateTest : public ::testing::Test {
  protected:
    FakeDevice device;
    double now = 100.0;
    // Declared last because members are initialised in order: the device and the clock value must
    // exist before the gate uses them.
    AudioDeviceGate gate{device, [this] { return now; }};
};

TEST_F(AudioDeviceGateTest, AQuietDeviceRestsAfterTheQuietTimeAndTheNextSoundTakesItBack) {
    EXPECT_EQ(gate.RestWhenQuiet(), std::optional<double>(kQuiet));
    now += kQuiet - 0.01;
    EXPECT_NEAR(*gate.RestWhenQuiet(), 0.01, 1e-9);
    EXPECT_TRUE(device.open);
    now += 0.01;
    EXPECT_EQ(gate.RestWhenQuiet(), std::nullopt) << "resting: only a sound changes anything";
    EXPECT_FALSE(device.open);
    EXPECT_EQ(device.closes, 1);

    EXPECT_TRUE(gate.Take());
    EXPECT_TRUE(device.open);
    EXPECT_TRUE(gate.Take());
    EXPECT_EQ(device.opens, 1) << "an open device is not opened again";
}

TEST_F(AudioDeviceGateTest, AnEffectKeepsTheDeviceUntilItHasEndedAndBeenQuietSince) {
    gate.Take();
    gate.EffectStarted(0.75);
    now += 0.5;
    gate.EffectStarted(0.1);  // shorter, ends earlier: the longer one counts
    EXPECT_NEAR(*gate.RestWhenQuiet(), 0.25 + kQuiet, 1e-9);
    now += 0.25 + kQuiet;
    EXPECT_EQ(gate.RestWhenQuiet(), std::nullopt);
    EXPECT_FALSE(device.open);
}

TEST_F(AudioDeviceGateTest, PlayingMusicHoldsTheDeviceAndPausingItStartsTheQuiet) {
    gate.Take();
    gate.MusicPlaying(true);
    now += 600.0;
    // Here nullopt comes with an open device: playing music sets no deadline at all.
    EXPECT_EQ(gate.RestWhenQuiet(), std::nullopt);
    EXPECT_TRUE(device.open);
    gate.MusicPlaying(false);
    EXPECT_NEAR(*gate.RestWhenQuiet(), kQuiet, 1e-9);
    now += kQuiet;
    gate.RestWhenQuiet();
    EXPECT_FALSE(device.open);
}

TEST_F(AudioDeviceGateTest, ADeviceThatCannotOpenPlaysNothingAndIsTriedAgainAtTheNextSound) {
    now += kQuiet;
    gate.RestWhenQuiet();
    device.failing = true;
    EXPECT_FALSE(gate.Take());
    EXPECT_FALSE(gate.Open());
    EXPECT_EQ(gate.RestWhenQuiet(), std::nullopt);
    device.failing = false;
    EXPECT_TRUE(gate.Take());
    // The failed Take and the successful one make two. Open and RestWhenQuiet made no attempt of
    // their own.
    EXPECT_EQ(device.opens, 2);
    EXPECT_EQ(gate.RestWhenQuiet(), std::optional<double>(kQuiet)) << "the quiet starts at the opening";
}

}  // namespace
