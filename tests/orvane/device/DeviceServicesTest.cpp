/*
 * Exercises the device services through the backends registered in DeviceBackends, with fakes that
 * record what reaches them. Most tests use the fixture's store, log and world, while address
 * checks and the identifier are tested as plain functions. Addresses pass through checking and
 * escaping before they reach an opener, and one test starts a real child process to see what
 * arguments arrive. Screenshots are followed from the file name through the capture to the path
 * handed to the callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/DataDirectory.h"
#include "engine/Text.h"
#include "orvane/device/DeviceBackends.h"
#include "orvane/device/DeviceIdentity.h"
#include "orvane/device/ScreenToastService.h"
#include "orvane/device/Screenshot.h"
#include "orvane/device/SystemOpener.h"
#include "orvane/device/VibrateManager.h"
#include "orvane/platform/ToolkitTest.h"
#include "orvane/platform/Utils.h"

namespace device_test {
namespace {

namespace fs = std::filesystem;
using namespace Tavrin;

class FakeHaptics final : public IHaptics {
  public:
    void Play(HapticPreset p) override { played.push_back(p); }
    std::vector<HapticPreset> played;
};

// Accepts whatever it is given, so a false from SystemOpener::OpenURL must come from the check
// made before the opener is reached.
class FakeOpener final : public IUrlOpener {
  public:
    bool Open(const std::string& uri) override {
        opened.push_back(uri);
        return true;
    }
    std::vector<std::string> opened;
};

class DeviceTest : public toolkit_test::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Installed after the base set-up and kept in the fixture, so tests can read what was
        // played through the same object that the backend holds.
        haptics = std::make_shared<FakeHaptics>();
        DeviceBackends::SetHaptics(haptics);
    }
    void TearDown() override {
        // The data folder is static state that the screenshot tests point at their temporary
        // folder; it is reset here so that the setting does not carry into the next test.
        engine::DataDirectory::Set("");
        ToolkitTest::TearDown();
    }
    std::shared_ptr<FakeHaptics> haptics;
};

// --- vibration ---

TEST_F(DeviceTest, FirstReadWithNothingStoredIsOn) {
    EXPECT_TRUE(VibrateManager::Enabled());
    // Reading the default must not write it, so the key stays absent until somebody sets the
    // switch.
    EXPECT_FALSE(store->HasKey("isVivrateOn"));
}

TEST_F(DeviceTest, ClearVibrationFollowsTheLineCount) {
    // One, two and three lines have a preset each, four or more share the soft one (4 and 9 give
    // the same), and zero or a negative count plays nothing.
    const std::vector<std::pair<int, std::vector<HapticPreset>>> cases = {{1, {HapticPreset::LightImpact}},
                                                                          {2, {HapticPreset::MediumImpact}},
                                                                          {3, {HapticPreset::HeavyImpact}},
                                                                          {4, {HapticPreset::SoftImpact}},
                                                                          {9, {HapticPreset::SoftImpact}},
                                                                          {0, {}},
                                                                          {-2, {}}};
    for (const auto& [lines, expected] : cases) {
        // The fake accumulates, so without clearing it the second case would see the preset of the
        // first as well.
        haptics->played.clear();
        VibrateManager::DoClearVibrate(lines);
        EXPECT_EQ(haptics->played, expected) << lines;
    }
}

TEST_F(DeviceTest, VibrationOffDoesNothing) {
    VibrateManager::SetEnabled(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt("isVivrateOn", -1), 0);
    VibrateManager::DoClearVibrate(3);
    EXPECT_TRUE(haptics->played.empty());
}

TEST_F(DeviceTest, StoredSwitchIsReadOnceAndCached) {
    store->SetInt("isVivrateOn", 0);
    // This read fills the cache, so it has to come before the store is changed behind the
    // manager's back.
    EXPECT_FALSE(VibrateManager::Enabled());
    store->SetInt("isVivrateOn", 1);  // somebody else writes the store: the cache stands
    EXPECT_FALSE(VibrateManager::Enabled());
    // Setting through the manager replaces the cached value too; otherwise the clear below would
    // still be silent.
    VibrateManager::SetEnabled(true);
    VibrateManager::DoClearVibrate(1);
    EXPECT_EQ(haptics->played, std::vector<HapticPreset>{HapticPreset::LightImpact});
}

TEST_F(DeviceTest, DesktopHapticsAndVibratorLogTheirCalls) {
    // With no haptics installed the call must still work and leave a log line instead of a
    // vibration.
    DeviceBackends::SetHaptics(nullptr);
    VibrateManager::DoClearVibrate(2);
    EXPECT_TRUE(log->Has("[Haptics] MediumImpact"));
    Vibration::Vibrate(200);
    EXPECT_TRUE(log->Has("[Vibration] Vibrate 200 ms"));
}

// --- toasts ---

TEST_F(DeviceTest, BothToastDoorsReachTheOneToastService) {
    // The two functions live in different namespaces; the single recorded list proves they share a
    // service and keep the call order.
    Orvane::Toolkits::Utils::ShowToast("No Ad");
    Tavrin::Toast::ShowToast("FCM Token Copy");
    EXPECT_EQ(toast->shown, (std::vector<std::string>{"No Ad", "FCM Token Copy"}));
}

TEST_F(DeviceTest, ScreenToastShowsForTwoSecondsAndGivesWayToTheNext) {
    ScreenToastService screen;
    screen.ShowToast("No Ad");
    EXPECT_TRUE(log->Has("[Toast] No Ad"));
    engine::Node* first = screen.Current();
    ASSERT_NE(first, nullptr);
    // The toast hangs under the persistent root and not under the scene, so a scene change does
    // not take it away.
    EXPECT_EQ(first->Parent(), &world->PersistentRoot());
    EXPECT_EQ(first->FindChild("Text")->GetComponent<engine::Text>()->text, "No Ad");
    // The first toast is one second old when the second replaces it. The steps of 0.125 s add up
    // exactly in binary, so no rounding shifts the moments tested.
    Advance(1.0, 0.125);
    screen.ShowToast("Again");
    Advance(0.125, 0.125);
    ASSERT_NE(screen.Current(), nullptr);
    EXPECT_EQ(screen.Current()->FindChild("Text")->GetComponent<engine::Text>()->text, "Again");
    // The lookup by name would find the older node if it were still there ahead of the new one.
    EXPECT_EQ(world->PersistentRoot().FindChild("[Toast]"), screen.Current());
    // Together with the step above, the second toast has now had 2.125 s, counted from its own
    // start and not from the first one's.
    Advance(2.0, 0.125);
    EXPECT_EQ(screen.Current(), nullptr);
}

// --- the system opener ---

TEST(SystemOpenerTest, AddressesAreEscapedAsAbsoluteUris) {
    // Characters not allowed in a URI become percent codes, byte by byte for UTF-8, so one
    // accented letter gives two codes. A valid code such as %41 is left as it is, while a percent
    // sign without two hex digits after it becomes %25. Escaping twice therefore changes nothing
    // more in these cases.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://www.tavrin.example/privacy-policy.html", "https://www.tavrin.example/privacy-policy.html"},
        {"https://x.example/a b\"c<d>", "https://x.example/a%20b%22c%3Cd%3E"},
        {"https://x.example/?q=1&r=%41", "https://x.example/?q=1&r=%41"},
        {"https://x.example/100%", "https://x.example/100%25"},
        {"https://x.example/caf\xc3\xa9", "https://x.example/caf%C3%A9"},
        {"https://x.example/\n", "https://x.example/%0A"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(SystemOpener::EscapeUri(in), out) << in;
}

TEST(SystemOpenerTest, OnlyWebMailAndStoreAddressesAreOpened) {
    // Opening is decided by a short list of schemes, compared without regard to case. Text without
    // a scheme is refused, which also stops a leading dash from reaching a command as an option,
    // and a scheme may not start with a digit.
    const std::vector<std::pair<std::string, bool>> cases = {{"https://x.example", true},
                                                             {"HTTP://x.example", true},
                                                             {"mailto:a@b.example", true},
                                                             {"market://details?id=com.orvane.tavrin", true},
                                                             {"file:///etc/passwd", false},
                                                             {"javascript:alert(1)", false},
                                                             {"--help", false},
                                                             {"/usr/bin/xterm", false},
                                                             {"", false},
                                                             {"1http://x.example", false}};
    for (const auto& [url, ok] : cases) EXPECT_EQ(SystemOpener::CheckedUri(url).has_value(), ok) << url;
}

TEST(SystemOpenerTest, MailAddressGetsTheProductNameAsSubject) {
    EXPECT_EQ(SystemOpener::MailUri("support@tavrin.example", "Tavrin"),
              "mailto:support@tavrin.example?subject=Tavrin");
    // An unescaped & or ? in the subject would be read as part of the address syntax and cut the
    // subject short; the @ of the recipient has to stay readable.
    EXPECT_EQ(SystemOpener::MailUri("a b@x.example", "Tavrin & Co?"),
              "mailto:a%20b@x.example?subject=Tavrin%20%26%20Co%3F");
}

TEST_F(DeviceTest, OpenerGetsTheCheckedAddressOnly) {
    auto opener = std::make_shared<FakeOpener>();
    DeviceBackends::SetUrlOpener(opener);
    EXPECT_TRUE(SystemOpener::OpenURL("https://x.example/a b"));
    EXPECT_FALSE(SystemOpener::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(SystemOpener::OpenMail("support@tavrin.example", "Tavrin"));
    // The refused address is missing from the list, and the first one arrives already escaped.
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://x.example/a%20b",
                                                        "mailto:support@tavrin.example?subject=Tavrin"}));
    EXPECT_TRUE(log->HasPart("[SystemOpener] Refused to open"));
}

/// A stand-in "xdg-open" first on the search path writes its arguments to a file; a shell would have run
/// the command hidden in the address.
TEST_F(DeviceTest, SystemOpenerIsStartedWithoutAShell) {
    const fs::path dir = TempDir();
    const fs::path out = dir / "args.txt";
    const fs::path pwned = dir / "pwned";
    {
        std::ofstream script(dir / "xdg-open");
        // Writes the argument count and the first argument to a temporary name, then renames it.
        // The wait below looks only for the final name, so it can never read a half-written file.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$TAVRIN_TEST_OUT.tmp\"\nmv "
                  "\"$TAVRIN_TEST_OUT.tmp\" "
                  "\"$TAVRIN_TEST_OUT\"\n";
    }
    // Without the execute permission the search along PATH would pass over the script.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string before PATH is changed, because the pointer from getenv may not survive
    // setenv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    ::setenv("TAVRIN_TEST_OUT", out.c_str(), 1);

    XdgOpenUrlOpener opener;
    // Holds both a command substitution and a semicolon, so a shell would create the marker file
    // by either route, and the spaces would split an unquoted address into several arguments.
    const std::string url = "https://x.example/?q=$(touch " + pwned.string() + ");touch " + pwned.string();
    // The result is kept and asserted only after PATH is restored, since a failed assertion leaves
    // the function at once.
    const bool started = opener.Open(url);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);

    // Open returns without waiting for the script to finish, so the test polls, giving up after
    // five seconds on a clock that system time changes cannot move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    // One argument, equal to the whole address, shows that it was passed on unsplit and
    // unexpanded.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(pwned));
}

// --- screenshots ---

class FakeCapture final : public IScreenCapture {
  public:
    // Answers before it returns, so tests can check the path straight after StartShot. The file is
    // really written on success, because DisplayScreenshot is expected to tell existing files from
    // missing ones.
    void CaptureToPng(const std::string& path, std::function<void(bool)> done) override {
        paths.push_back(path);
        if (ok) std::ofstream(path) << "png";
        done(ok);
    }
    std::optional<std::string> LoadPicture(const std::string& path) override { return "shot:" + path; }
    bool ok = true;
    std::vector<std::string> paths;
};

TEST_F(DeviceTest, ScreenshotIsNamedAfterTheLocalTimeInTheDataFolder) {
    // Single-digit months, days and times are padded to two digits, and colons are avoided in the
    // time.
    EXPECT_EQ(Screenshot::FileName(engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9)),
              "Screenshot_2024-03-05_14-07-09.png");
    engine::DataDirectory::Set(TempDir());
    auto capture = std::make_shared<FakeCapture>();
    DeviceBackends::SetScreenCapture(capture);
    // A starting value that no shot can produce, so a callback that never ran differs from one
    // that reported failure.
    std::string path = "unset";
    Screenshot::StartShot([&](const std::string& p) { path = p; });
    EXPECT_EQ(path, TempDir() + "/Screenshot_2024-04-10_10-00-00.png");
    EXPECT_EQ(Screenshot::DisplayScreenshot(path), "shot:" + path);
    // The fake would return a picture for any path, so the empty result comes from a check made
    // before it is asked.
    EXPECT_EQ(Screenshot::DisplayScreenshot(TempDir() + "/missing.png"), std::nullopt);

    // A failed capture still runs the callback, with an empty path in place of the file name.
    capture->ok = false;
    Screenshot::StartShot([&](const std::string& p) { path = p; });
    EXPECT_EQ(path, "");
}

TEST_F(DeviceTest, HeadlessHasNoScreenToCapture) {
    engine::DataDirectory::Set(TempDir());
    std::string path = "unset";
    Screenshot::StartShot([&](const std::string& p) { path = p; });
    // One frame is allowed for the answer, which need not come within the call.
    Frames(1);
    EXPECT_EQ(path, "");
    EXPECT_TRUE(log->Has("[Screenshot] There is no screen to capture."));
}

// --- the device identifier ---

TEST(DeviceIdentityTest, DerivedIdIsStableAndDoesNotShowTheMachineId) {
    const std::string a = DeviceIdentity::FromMachineId("4f1c0b7de0c94a1b8f2e3d4c5b6a7988");
    EXPECT_EQ(a, DeviceIdentity::FromMachineId("4f1c0b7de0c94a1b8f2e3d4c5b6a7988"));
    // The two inputs differ in their last digit only, so the identifier must depend on the whole
    // machine id. The checks below fix its form at 32 lower-case hex digits, different from the
    // input.
    EXPECT_NE(a, DeviceIdentity::FromMachineId("4f1c0b7de0c94a1b8f2e3d4c5b6a7989"));
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, "4f1c0b7de0c94a1b8f2e3d4c5b6a7988");
    EXPECT_EQ(DeviceIdentity::UniqueIdentifier(), DeviceIdentity::UniqueIdentifier());
}

}  // namespace
}  // namespace device_test
