/*
 * Checks how notifications travel from the game's static NotificationMgr calls to the platform
 * component, and what happens to their pictures on the way. The fixture builds a throwaway folder
 * tree and installs a recording component, so a test makes a call, runs frames to let picture work
 * finish, and then compares the recorded calls, the cache folder and the log. Later tests exercise
 * the desktop component's outbox file directly and drive the push message handlers through a fake
 * service. Much of the state involved is global, so it is set up and taken down around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/DataDirectory.h"
#include "engine/Resources.h"
#include "orvane/notifications/DesktopNotificationComponent.h"
#include "orvane/notifications/FirebaseMessage.h"
#include "orvane/notifications/LoopbackHttpServer.h"
#include "orvane/notifications/NotificationConfig.h"
#include "orvane/notifications/NotificationMgr.h"
#include "orvane/platform/ToolkitTest.h"

namespace notifications_test {
namespace {

namespace fs = std::filesystem;
using Orvane::NotificationMgr;
using Orvane::Toolkits::CloudConfig;

/// Records every call the game makes on the platform's component.
class FakeNotificationComponent final : public Orvane::INotificationComponent {
  public:
    // One flat record serves all methods: arguments a method doesn't have are stored as -1, 0 or
    // an empty string, and the text of a toast goes into title.
    struct Call {
        std::string method;
        int type = -1;
        std::string channelId;
        int id = 0;
        std::string title, content, picturePath;
        int64_t delaySec = 0;
    };
    void sendNotification(int type, const std::string& channel, int id, const std::string& title,
                          const std::string& content, const std::string& picture, int64_t delay) override {
        calls.push_back({"sendNotification", type, channel, id, title, content, picture, delay});
    }
    void textNotification(const std::string& channel, int id, const std::string& title,
                          const std::string& content) override {
        calls.push_back({"textNotification", -1, channel, id, title, content, "", 0});
    }
    void bigTextNotification(const std::string& channel, int id, const std::string& title,
                             const std::string& content) override {
        calls.push_back({"bigTextNotification", -1, channel, id, title, content, "", 0});
    }
    void bigPictureNotification(const std::string& channel, int id, const std::string& title,
                                const std::string& content, const std::string& picture) override {
        calls.push_back({"bigPictureNotification", -1, channel, id, title, content, picture, 0});
    }
    void customBigPictureNotification(const std::string& channel, int id,
                                      const std::string& picture) override {
        calls.push_back({"customBigPictureNotification", -1, channel, id, "", "", picture, 0});
    }
    void cancelNotification(int id) override {
        calls.push_back({"cancelNotification", -1, "", id, "", "", "", 0});
    }
    void cancelAllNotification() override {
        calls.push_back({"cancelAllNotification", -1, "", 0, "", "", "", 0});
    }
    void ShowToast(const std::string& text) override {
        calls.push_back({"ShowToast", -1, "", 0, text, "", "", 0});
    }
    // The test sets launch by hand; left empty, it stands for a start without a launch request.
    std::optional<Orvane::LaunchRequest> GetLaunchRequest() const override { return launch; }

    std::vector<Call> calls;
    std::optional<Orvane::LaunchRequest> launch;
};

// A file that can't be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // as soon as the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A data folder and an assets folder of the test's own, the built-in picture "push_1.png", and a
/// recording component.
class NotificationTest : public toolkit_test::ToolkitTest {
  protected:
    // The base fixture goes first because TempDir() and the log belong to it. The data and assets
    // roots both lie under the same temporary folder, and imagePath matches the folder the picture
    // is written to, so "push_1.png" resolves without the shipped configuration.
    void SetUp() override {
        ToolkitTest::SetUp();
        root = TempDir();
        engine::DataDirectory::Set(root + "/data");
        engine::Resources::SetRoot(root + "/assets");
        WriteFile(fs::path(root) / "assets/notifications/push_1.png", kPicture);
        auto config = std::make_unique<Orvane::NotificationConfig>();
        config->imagePath = "notifications";
        config->images = {"push_1.png"};
        config->cachePath = "cache";
        Orvane::NotificationConfig::Override(std::move(config));
        native = std::make_shared<FakeNotificationComponent>();
        NotificationMgr::SetNative(native);
    }
    void TearDown() override {
        // The component, the configuration and the data folder are held in static state, which
        // would otherwise carry over into the next test in this process.
        NotificationMgr::SetNative(nullptr);
        Orvane::NotificationConfig::Unload();
        engine::DataDirectory::Set("");
        ToolkitTest::TearDown();
    }

    fs::path Cache() const { return fs::path(root) / "data/cache"; }

    /// Frames until `done` holds, for work that finishes on another thread (bounded in real time).
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the deadline, so one that already holds returns true
        // without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Each frame gives the game's side a chance to pick up a finished result; the short
            // sleep leaves time to the other thread instead of spinning through frames.
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The explicit length keeps exactly the eight signature bytes. The text after them differs
    // from the body the web test serves, so a comparison also tells which source a cached file
    // came from.
    static inline const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "built-in picture";
    std::string root;
    std::shared_ptr<FakeNotificationComponent> native;
};

TEST_F(NotificationTest, TextStyleSchedulesWithoutPreparingThePicture) {
    NotificationMgr::SendNotification(0, 101, "Come back", "Your board waits", "push_1.png", 86400);
    // No frame has run yet: style 0 has nothing to wait for, so the call must reach the component
    // inside SendNotification itself.
    ASSERT_EQ(native->calls.size(), 1u);
    const auto& call = native->calls[0];
    EXPECT_EQ(call.method, "sendNotification");
    EXPECT_EQ(call.type, 0);
    EXPECT_EQ(call.channelId, "Normal");
    EXPECT_EQ(call.id, 101);
    EXPECT_EQ(call.title, "Come back");
    EXPECT_EQ(call.content, "Your board waits");
    EXPECT_EQ(call.delaySec, 86400);
    // The path is still passed, though nothing was prepared.
    EXPECT_EQ(call.picturePath, (Cache() / "push_1.png").string());
    // These frames give a copy started by mistake the time to show up before its absence is
    // checked.
    Frames(3);
    EXPECT_FALSE(fs::exists(Cache() / "push_1.png"));
}

TEST_F(NotificationTest, PictureStyleCopiesTheBuiltInPictureFirst) {
    NotificationMgr::SendNotification(3, 101, "t", "c", "push_1.png", 60);
    // Style 3 holds the notification back until its picture is in the cache, so nothing may be
    // recorded before the first frame.
    EXPECT_TRUE(native->calls.empty());
    Frames(2);
    ASSERT_EQ(native->calls.size(), 1u);
    EXPECT_EQ(native->calls[0].picturePath, (Cache() / "push_1.png").string());
    EXPECT_EQ(ReadFile(Cache() / "push_1.png"), kPicture);
}

TEST_F(NotificationTest, SecondPreparationOfTheSamePictureReturnsAtOnce) {
    NotificationMgr::SendNotification(2, 101, "t", "c", "push_1.png", 60);
    Frames(2);
    ASSERT_TRUE(fs::exists(Cache() / "push_1.png"));
    // The cache is never refreshed: even without its source the picture is there.
    fs::remove(fs::path(root) / "assets/notifications/push_1.png");
    NotificationMgr::SendNotification(2, 101, "t", "c", "push_1.png", 60);
    Frames(1);
    EXPECT_EQ(native->calls.size(), 2u);
    // With the source gone, a second copy attempt would log this error; its absence shows that the
    // cached file was enough.
    EXPECT_FALSE(log->HasPart("Download file error"));
}

TEST_F(NotificationTest, MissingBuiltInPictureIsLoggedAndTheNotificationStillGoes) {
    NotificationMgr::SendNotification(3, 101, "t", "c", "push_9.png", 60);
    Frames(2);
    const std::string source = root + "/assets/notifications/push_9.png";
    EXPECT_TRUE(log->Has("Download file error. File:" + source));
    ASSERT_EQ(native->calls.size(), 1u);
    // A failed copy doesn't clear the path: the component is still told where the picture would
    // have been, so it can be handed a path with no file behind it.
    EXPECT_EQ(native->calls[0].picturePath, (Cache() / "push_9.png").string());
}

// NO_PROXY keeps a client that honours proxy settings from sending the loopback request elsewhere.
// The query is part of the address but not of the cached name: ".../remote.png?v=2" is stored as
// "remote.png".
TEST_F(NotificationTest, WebPictureIsDownloadedOnceFromTheAddress) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    const std::string served = std::string("\x89PNG\r\n\x1a\n", 8) + "remote picture";
    LoopbackHttpServer server({{"/pics/remote.png", served}});
    ASSERT_TRUE(server.Ok());
    const std::string url = server.Url("/pics/remote.png?v=2");

    NotificationMgr::SendNotification(2, 101, "t", "c", url, 60);
    // The download ends on another thread after an unknown number of frames, so a fixed Frames(n)
    // would not be reliable here.
    ASSERT_TRUE(FramesUntil([&] { return !native->calls.empty(); }));
    EXPECT_EQ(native->calls[0].picturePath, (Cache() / "remote.png").string());
    EXPECT_EQ(ReadFile(Cache() / "remote.png"), served);
    EXPECT_EQ(server.Hits(), 1);

    NotificationMgr::SendNotification(2, 101, "t", "c", url, 60);
    ASSERT_TRUE(FramesUntil([&] { return native->calls.size() == 2; }));
    // The count stays at 1 because the second notification finds "remote.png" in the cache and
    // sends no request.
    EXPECT_EQ(server.Hits(), 1);
}

TEST_F(NotificationTest, FailedDownloadIsLoggedAndNothingIsCached) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    // With an empty map each path is answered with 404.
    LoopbackHttpServer server({});
    ASSERT_TRUE(server.Ok());
    const std::string url = server.Url("/pics/gone.png");
    NotificationMgr::SendNotification(2, 101, "t", "c", url, 60);
    ASSERT_TRUE(FramesUntil([&] { return !native->calls.empty(); }));
    EXPECT_TRUE(log->Has("Download file error. File:" + url));
    // The 404 reply has a body of its own, "not here", which must not end up in the cache as a
    // picture.
    EXPECT_FALSE(fs::exists(Cache() / "gone.png"));
}

struct RefusedCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* picture;
};

// Deriving from the fixture gives each case its own fresh folder tree, in which "push_1.png" is
// the only file at the start.
class RefusedPictureTest : public NotificationTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPictureTest, PictureThatWouldLeaveTheCacheIsRefused) {
    NotificationMgr::SendNotification(2, 101, "t", "c", GetParam().picture, 60);
    Frames(3);
    EXPECT_TRUE(log->HasPart("[NotificationMgr] Picture refused")) << GetParam().picture;
    // The notification still goes, without a picture.
    ASSERT_EQ(native->calls.size(), 1u);
    EXPECT_EQ(native->calls[0].picturePath, "");
    // Nothing was written anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders may have been created; only regular files count as something written.
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().filename(), "push_1.png") << entry.path();
    }
}

// The cases cover more than "..": a plain subfolder and a backslash are refused as well, since a
// picture must be a bare file name or a web address. The last two are web addresses whose final
// segment, ".." or nothing, can't serve as a file name in the cache.
INSTANTIATE_TEST_SUITE_P(Safety, RefusedPictureTest,
                         ::testing::Values(RefusedCase{"ParentFolder", "../evil.png"},
                                           RefusedCase{"Absolute", "/etc/passwd"},
                                           RefusedCase{"DotDot", ".."},
                                           RefusedCase{"SubFolder", "notifications/push_1.png"},
                                           RefusedCase{"Backslash", "..\\evil.png"},
                                           RefusedCase{"FileScheme", "file:///etc/hostname"},
                                           RefusedCase{"OtherScheme", "ftp://127.0.0.1/evil.png"},
                                           RefusedCase{"AddressEndingInDotDot", "http://127.0.0.1:9/pics/.."},
                                           RefusedCase{"AddressWithoutName", "https://127.0.0.1:9/"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Here the source, the folder and the file name are passed separately, so the name check has to
// hold without SendNotification in front of it. From root/data/cache the name "../escaped.png"
// would land at root/data/escaped.png, the path checked at the end.
TEST_F(NotificationTest, ThreeArgumentPreparationRefusesAnEscapingName) {
    auto node = world->PersistentRoot().CreateChild("Owner");
    world->Timers().Start(*node, NotificationMgr::PrepareImageAsync(root + "/assets/notifications/push_1.png",
                                                                    Cache().string(), "../escaped.png"));
    Frames(2);
    EXPECT_TRUE(log->HasPart("[NotificationMgr] Picture refused"));
    EXPECT_FALSE(fs::exists(fs::path(root) / "data/escaped.png"));
}

TEST_F(NotificationTest, PrepareAllImagesCopiesEveryBuiltInPicture) {
    WriteFile(fs::path(root) / "assets/notifications/push_2.png", "second");
    // Starts from a copy of the fixture's configuration, so the image and cache folders stay the
    // same and only the list of pictures changes.
    auto config = std::make_unique<Orvane::NotificationConfig>(Orvane::NotificationConfig::Instance());
    config->images = {"push_1.png", "push_2.png"};
    Orvane::NotificationConfig::Override(std::move(config));
    auto node = world->PersistentRoot().CreateChild("Owner");
    world->Timers().Start(*node, NotificationMgr::PrepareAllImages());
    Frames(2);
    EXPECT_EQ(ReadFile(Cache() / "push_1.png"), kPicture);
    EXPECT_EQ(ReadFile(Cache() / "push_2.png"), "second");
}

TEST_F(NotificationTest, ShippedConfigNamesBuiltInPicturesThatExist) {
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    // Drops the configuration SetUp installed. This has to come before Instance() is asked, or the
    // test would look at its own values instead of the shipped ones.
    Orvane::NotificationConfig::Unload();
    const Orvane::NotificationConfig& config = Orvane::NotificationConfig::Instance();
    EXPECT_EQ(config.channelId, "Normal");
    EXPECT_EQ(config.images, (std::vector<std::string>{"push_1.png", "push_2.png", "push_3.png"}));
    for (const auto& image : config.images)
        EXPECT_TRUE(fs::is_regular_file(config.ImageFullPath() + "/" + image)) << image;
    // The cache is a folder of its own, apart from the player's files.
    EXPECT_FALSE(config.cachePath.empty());
    // The assets root was switched but the data folder was not, so the cache still resolves inside
    // the test's temporary folder.
    EXPECT_EQ(config.CacheFullPath(), root + "/data/" + config.cachePath);
}

// --- the reminder ---

TEST_F(NotificationTest, RemoteSwitchOffSchedulesNothing) {
    // Guards the premise: the test proves something only while the switch is off by default.
    ASSERT_FALSE(CloudConfig::pushLocalOPTS().enabled);
    NotificationMgr::ScheduleReminder();
    Frames(3);
    EXPECT_TRUE(native->calls.empty());
    EXPECT_FALSE(log->Has("PrepPush"));
}

TEST_F(NotificationTest, RemoteSwitchOnSchedulesReminder101) {
    // Finds the setting by its name and feeds it JSON text, the form a remote value takes. If no
    // property had that name, the assertion after the loop would stop the test.
    for (const auto& p : CloudConfig::Properties())
        if (p.name == "pushLocalOPTSJson")
            p.set(
                R"({"enabled":true,"title":"Tavrin","content":"Play today","image":"push_1.png","pushType":0})");
    ASSERT_TRUE(CloudConfig::pushLocalOPTS().enabled);
    NotificationMgr::ScheduleReminder();
    EXPECT_TRUE(log->Has("PrepPush"));
    // pushType 0 is the text style, so the call is recorded without running a frame.
    ASSERT_EQ(native->calls.size(), 1u);
    EXPECT_EQ(native->calls[0].id, 101);
    EXPECT_EQ(native->calls[0].type, 0);
    EXPECT_EQ(native->calls[0].title, "Tavrin");
    // Neither the id 101 nor the delay of 86400 seconds, one day, is in the JSON; ScheduleReminder
    // supplies both.
    EXPECT_EQ(native->calls[0].delaySec, 86400);
}

// --- the immediate forms ---

TEST_F(NotificationTest, ImmediateFormsUseTheirOwnIds) {
    NotificationMgr::TextNotification("a", "b");
    NotificationMgr::BigTextNotification("a", "b");
    NotificationMgr::BigPictureNotification("a", "b", "push_1.png");
    NotificationMgr::CustomNotification("push_1.png");
    NotificationMgr::CancelNotification(101);
    NotificationMgr::CancelAllNotification();
    Frames(2);
    struct Expect {
        const char* method;
        int id;
    };
    // The order differs from the calls above on purpose. The two picture forms wait for their
    // picture to be prepared, so both cancel calls, made later, are recorded before them.
    const Expect expected[] = {{"textNotification", 1},       {"bigTextNotification", 2},
                               {"cancelNotification", 101},   {"cancelAllNotification", 0},
                               {"bigPictureNotification", 3}, {"customBigPictureNotification", 4}};
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(native->calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(native->calls[i].method, expected[i].method) << i;
        EXPECT_EQ(native->calls[i].id, expected[i].id) << i;
    }
    // Index 4 is the big picture call, the first of the two that had to wait for the cache.
    EXPECT_EQ(native->calls[4].picturePath, (Cache() / "push_1.png").string());
}

TEST_F(NotificationTest, OpenedFromANotificationOnlyWithThePushExtra) {
    struct Case {
        std::optional<Orvane::LaunchRequest> launch;
        bool fromPush;
    };
    // Runs from no launch request at all, through a request without extras and one with a foreign
    // extra, to "push" itself. The key being present is not enough: its value must be true.
    const Case cases[] = {{std::nullopt, false},
                          {Orvane::LaunchRequest{std::nullopt}, false},
                          {Orvane::LaunchRequest{std::map<std::string, bool>{{"other", true}}}, false},
                          {Orvane::LaunchRequest{std::map<std::string, bool>{{"push", false}}}, false},
                          {Orvane::LaunchRequest{std::map<std::string, bool>{{"push", true}}}, true}};
    for (const Case& c : cases) {
        native->launch = c.launch;
        EXPECT_EQ(NotificationMgr::CheckFromPush(), c.fromPush);
    }
}

// --- the desktop outbox ---

TEST_F(NotificationTest, DesktopOutboxKeepsOneEntryPerId) {
    Orvane::DesktopNotificationComponent desktop;
    desktop.sendNotification(3, "Normal", 101, "first", "c", "/p.png", 86400);
    // The same id replaces the waiting entry rather than adding one, so with the text notification
    // under id 1 the outbox holds two entries, not three.
    desktop.sendNotification(3, "Normal", 101, "second", "c", "/p.png", 60);
    desktop.textNotification("Normal", 1, "now", "c");
    nlohmann::json outbox = desktop.ReadOutbox();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0]["id"], 101);
    EXPECT_EQ(outbox[0]["title"], "second");
    EXPECT_EQ(outbox[0]["picturePath"], "/p.png");
    // The test's clock stands at 10:00:00, and the second call's 60 seconds give 10:01:00. The
    // first call's 86400 would have given the next day, so this also shows that the due time was
    // replaced along with the title.
    EXPECT_EQ(outbox[0]["due"], "2024-04-10T10:01:00");
    // An immediate notification is kept in the outbox too, with the method's name as its style.
    EXPECT_EQ(outbox[1]["style"], "textNotification");
    EXPECT_TRUE(log->HasPart("[Notifications] sendNotification type:3 channelId:Normal id:101 title:second"));
    EXPECT_EQ(desktop.OutboxPath(), root + "/data/notification_outbox.json");

    desktop.cancelNotification(101);
    // Only the entry with id 101 goes; the text notification stays until everything is cancelled.
    EXPECT_EQ(desktop.ReadOutbox().size(), 1u);
    desktop.cancelAllNotification();
    EXPECT_TRUE(desktop.ReadOutbox().empty());
}

TEST_F(NotificationTest, DamagedOutboxIsStartedAfresh) {
    Orvane::DesktopNotificationComponent desktop;
    // Not valid JSON, so the next send can't parse what is already there and has to begin a new
    // list.
    WriteFile(desktop.OutboxPath(), "{ not json");
    desktop.sendNotification(3, "Normal", 101, "t", "c", "", 60);
    EXPECT_TRUE(log->HasPart("is damaged, it is started afresh"));
    // The new notification is the only entry: nothing of the damaged content is kept, and the send
    // itself isn't lost.
    EXPECT_EQ(desktop.ReadOutbox().size(), 1u);
}

// --- push messages ---

class FakeMessaging final : public Orvane::Toolkits::IMessagingService {
  public:
    void SetTokenReceived(std::function<void(const std::string&)> h) override { token = std::move(h); }
    void SetMessageReceived(std::function<void(const Orvane::Toolkits::PushMessage&)> h) override {
        message = std::move(h);
    }
    // Answers before returning. The error text is passed along in both cases; whether answer holds
    // a value is what separates success from failure.
    void GetTokenAsync(std::function<void(std::optional<std::string>, std::string)> done) override {
        done(answer, "token request failed");
    }
    std::function<void(const std::string&)> token;
    std::function<void(const Orvane::Toolkits::PushMessage&)> message;
    std::optional<std::string> answer;
};

TEST_F(NotificationTest, PushMessagesAreLoggedAndShownAsText) {
    auto messaging = std::make_shared<FakeMessaging>();
    Orvane::Toolkits::FirebaseMessage::SetService(messaging);
    // The service has to be in place first, since Initialize is what hands it the handlers.
    // Calling token or message while they are still empty would throw std::bad_function_call.
    Orvane::Toolkits::FirebaseMessage::Initialize();
    EXPECT_TRUE(log->Has("FirebaseMessage Initialize..."));
    messaging->token("tok-123");
    EXPECT_TRUE(log->Has("Received Registration Token: tok-123"));

    // A message without a notification part has nothing to show, so no call reaches the component.
    messaging->message({"sender-1", "m-7", std::nullopt});
    EXPECT_TRUE(native->calls.empty());
    messaging->message(
        {"sender-1", "m-8", Orvane::Toolkits::PushNotification{"Hi", "New levels", "tag", "OPEN"}});
    EXPECT_TRUE(log->Has("From: sender-1"));
    EXPECT_TRUE(log->Has("Message ID: m-8"));
    EXPECT_TRUE(log->Has("Title:Hi Body:New levels Tag:tag ClickAction:OPEN"));
    ASSERT_EQ(native->calls.size(), 1u);
    // A push notification takes the immediate text form, so it is recorded without a frame.
    EXPECT_EQ(native->calls[0].method, "textNotification");
    EXPECT_EQ(native->calls[0].title, "Hi");

    // A starting value other than "" tells a callback that ran with an empty token from one that
    // never ran.
    std::string token = "unset";
    Orvane::Toolkits::FirebaseMessage::GetToken([&](const std::string& t) { token = t; });
    // A failed request still calls back, with an empty string, and the reason goes to the log.
    EXPECT_EQ(token, "");
    EXPECT_TRUE(log->Has("token request failed"));
    messaging->answer = "tok-456";
    Orvane::Toolkits::FirebaseMessage::GetToken([&](const std::string& t) { token = t; });
    EXPECT_EQ(token, "tok-456");
    // The service is held statically, so it is detached here to keep this fake from serving later
    // tests.
    Orvane::Toolkits::FirebaseMessage::SetService(nullptr);
}

}  // namespace
}  // namespace notifications_test
