/*
 * Turns a picture reference into a file in the cache folder and hands the notification to the
 * current platform component. The reference is reduced to a checked file name, and that name
 * decides both where the preparation writes and which path the component receives, so the two must
 * keep using the same rule. Posts that need a picture run as a task that awaits the preparation
 * when a service node exists; other posts call the component directly. Failed preparations are
 * logged and end normally, so the post still follows.
 */
#include "orvane/notifications/NotificationMgr.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/FileReplace.h"
#include "engine/Log.h"
#include "engine/RunScope.h"
#include "engine/Scheduler.h"
#include "engine/World.h"
#include "orvane/notifications/DesktopNotificationComponent.h"
#include "orvane/notifications/NotificationConfig.h"
#include "orvane/notifications/PictureFetch.h"
#include "orvane/platform/MainLoop.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Orvane {

namespace {

std::shared_ptr<INotificationComponent>& TheNative() {
    static engine::RunLocal<std::shared_ptr<INotificationComponent>> native;
    return native;
}

void Refuse(const std::string& why, const std::string& imgFile) {
    engine::Log::Warning("[NotificationMgr] Picture refused (" + why + "). File:" + imgFile);
}

// `bytes` is set just on success. An empty file counts as success and gives empty bytes.
bool ReadLocalFile(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    bytes = buffer.str();
    return true;
}

bool WriteFile(const std::string& dir, const std::string& target, const std::string& bytes,
               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A half-written picture never counts as cached.
    return engine::ReplaceFile(target, bytes, error);
}

}  // namespace

// Callers ask again for each call instead of keeping the reference, since SetNative may release
// the component behind it.
INotificationComponent& NotificationMgr::Native() {
    auto& native = TheNative();
    if (!native) native = std::make_shared<DesktopNotificationComponent>();
    return *native;
}

void NotificationMgr::SetNative(std::shared_ptr<INotificationComponent> component) {
    TheNative() = std::move(component);
}

// --- picture names ---

std::string NotificationMgr::PictureFileName(const std::string& imgFile) {
    std::string path = imgFile;
    if (PictureFetch::IsWebAddress(imgFile)) {
        const size_t scheme = path.find("://");
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
        path = path.substr(0, path.find_first_of("?#"));
    }
    const size_t last = path.find_last_of('/');
    return last == std::string::npos ? path : path.substr(last + 1);
}

bool NotificationMgr::IsSafePictureName(const std::string& name, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return no("no file name");
    if (name == "." || name == "..") return no("the name leaves the cache folder");
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed values they would
    // fall below 0x20 and be refused.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return no("the name holds a path separator");
        if (c < 0x20 || c == 0x7f) return no("the name holds a control character");
    }
    return true;
}

std::optional<std::string> NotificationMgr::AcceptedPictureName(const std::string& imgFile,
                                                                std::string* why) {
    const std::string name = PictureFileName(imgFile);
    if (!IsSafePictureName(name, why)) return std::nullopt;
    // A name that differs from the reference means folders were cut off. That is expected for an
    // address, but "icons/a.png" would silently become the built-in "a.png", so it is refused.
    if (name != imgFile && !PictureFetch::IsWebAddress(imgFile)) {
        if (why) *why = "only built-in pictures and http or https addresses are taken";
        return std::nullopt;
    }
    return name;
}

// Works from the name alone without looking at the disk, so a path comes back even when the
// preparation did not produce the file.
std::string NotificationMgr::PicturePath(const std::string& bigPicture) {
    if (bigPicture.empty()) return {};
    const std::optional<std::string> name = AcceptedPictureName(bigPicture);
    if (!name) return {};
    return NotificationConfig::Instance().CacheFullPath() + "/" + *name;
}

// --- preparation ---

engine::Task NotificationMgr::PrepareImageAsync(std::string imgFile) {
    // The coroutines here take their strings by value, because the caller's own strings may be
    // gone by the time a task resumes.
    std::string why;
    const std::optional<std::string> name = AcceptedPictureName(imgFile, &why);
    if (!name) {
        Refuse(why, imgFile);
        co_return;
    }
    const NotificationConfig& config = NotificationConfig::Instance();
    // A bare name is one of the built-in pictures; anything else accepted is a web address.
    const std::string source = *name == imgFile ? config.ImageFullPath() + "/" + *name : imgFile;
    co_await PrepareImageAsync(source, config.CacheFullPath(), *name);
}

engine::Task NotificationMgr::PrepareImageAsync(std::string sourceUrl, std::string destDir,
                                                std::string imgName) {
    std::string why;
    if (!IsSafePictureName(imgName, &why)) {
        Refuse(why, imgName);
        co_return;
    }
    const std::string target = destDir + "/" + imgName;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) co_return;

    std::string bytes;
    std::string error;
    bool ok = false;
    if (PictureFetch::IsWebAddress(sourceUrl)) {
        std::shared_ptr<PictureFetch> fetch = PictureFetch::Start(sourceUrl);
        // A named awaiter: g++ 12 destroys a temporary awaiter's captures twice after the resume.
        const engine::WaitUntil finished{[fetch] { return fetch->done.load(); }};
        // A refused address or a thread that could not start is done already, so the task goes on
        // without suspending.
        if (!fetch->done) co_await finished;
        ok = fetch->ok;
        bytes = std::move(fetch->bytes);
        error = fetch->error;
    } else if (sourceUrl.find("://") != std::string::npos) {
        error = "only http and https addresses are fetched";
    } else {
        ok = ReadLocalFile(sourceUrl, bytes, error);
    }
    // Nothing is written on failure, so the next preparation of this picture finds no cached file
    // and tries again.
    if (!ok) {
        engine::Log::Error("Download file error. File:" + sourceUrl);
        engine::Log::Error(error);
        co_return;
    }
    if (!WriteFile(destDir, target, bytes, error)) {
        engine::Log::Error("Write file error. File:" + target);
        engine::Log::Error(error);
    }
}

engine::Task NotificationMgr::PrepareAllImages() {
    // A copy, because the loop may be suspended between pictures and must not depend on the
    // configuration's list staying unchanged.
    const std::vector<std::string> images = NotificationConfig::Instance().images;
    for (const std::string& image : images) co_await PrepareImageAsync(image);
}

// Starts nothing without a service node. The posting methods therefore test for the node first and
// post directly when there is none; a post wrapped in a task would otherwise be lost.
void NotificationMgr::Run(engine::Task task) {
    if (engine::Node* node = Toolkits::MainLoop::ServiceNode())
        node->GetWorld()->Timers().Start(*node, std::move(task));
}

// --- posting and scheduling ---

engine::Task NotificationMgr::SendAfterPicture(int type, int id, std::string title, std::string content,
                                               std::string bigPicture, int64_t delaySec) {
    // The delay is handed over unchanged once the preparation ends, so a 2 second download with a
    // `delaySec` of 60 schedules the notification about 62 seconds after the request.
    co_await PrepareImageAsync(bigPicture);
    Native().sendNotification(type, NotificationConfig::Instance().channelId, id, title, content,
                              PicturePath(bigPicture), delaySec);
}

void NotificationMgr::SendNotification(int type, int id, const std::string& title, const std::string& content,
                                       const std::string& bigPicture, int64_t delaySec) {
    // Text styles skip the preparation even when a picture is named. A picture style without a
    // service node takes the direct call below, which passes the cache path without preparing the
    // file.
    const bool needsPicture = type > static_cast<int>(NT_Type::BigText) && !bigPicture.empty();
    if (needsPicture && Toolkits::MainLoop::ServiceNode()) {
        Run(SendAfterPicture(type, id, title, content, bigPicture, delaySec));
        return;
    }
    Native().sendNotification(type, NotificationConfig::Instance().channelId, id, title, content,
                              PicturePath(bigPicture), delaySec);
}

void NotificationMgr::TextNotification(const std::string& title, const std::string& content) {
    Native().textNotification(NotificationConfig::Instance().channelId, 1, title, content);
}

void NotificationMgr::BigTextNotification(const std::string& title, const std::string& content) {
    Native().bigTextNotification(NotificationConfig::Instance().channelId, 2, title, content);
}

// A `style` of 3 posts the big picture; other values post the custom one, whose call takes no
// title or content. The ids 3 and 4 match the direct calls in BigPictureNotification and
// CustomNotification, so cancelling by id works the same for both routes.
engine::Task NotificationMgr::PostAfterPicture(int style, std::string title, std::string content,
                                               std::string bigPicture) {
    if (!bigPicture.empty()) co_await PrepareImageAsync(bigPicture);
    // Taken after the await, so no reference into the configuration is held across a suspension.
    const std::string& channel = NotificationConfig::Instance().channelId;
    if (style == 3)
        Native().bigPictureNotification(channel, 3, title, content, PicturePath(bigPicture));
    else
        Native().customBigPictureNotification(channel, 4, PicturePath(bigPicture));
}

void NotificationMgr::BigPictureNotification(const std::string& title, const std::string& content,
                                             const std::string& bigPicture) {
    if (!bigPicture.empty() && Toolkits::MainLoop::ServiceNode()) {
        Run(PostAfterPicture(3, title, content, bigPicture));
        return;
    }
    Native().bigPictureNotification(NotificationConfig::Instance().channelId, 3, title, content,
                                    PicturePath(bigPicture));
}

void NotificationMgr::CustomNotification(const std::string& bigPicture) {
    if (!bigPicture.empty() && Toolkits::MainLoop::ServiceNode()) {
        Run(PostAfterPicture(4, "", "", bigPicture));
        return;
    }
    Native().customBigPictureNotification(NotificationConfig::Instance().channelId, 4,
                                          PicturePath(bigPicture));
}

void NotificationMgr::CancelNotification(int id) {
    Native().cancelNotification(id);
}

void NotificationMgr::CancelAllNotification() {
    Native().cancelAllNotification();
}

void NotificationMgr::ShowToast(const std::string& text) {
    Native().ShowToast(text);
}

void NotificationMgr::ScheduleReminder() {
    const Toolkits::PushLocalOPTS& opts = Toolkits::CloudConfig::pushLocalOPTS();
    if (!opts.enabled) return;
    engine::Log::Info("PrepPush");
    SendNotification(opts.pushType, kReminderId, opts.title, opts.content, opts.image, opts.intervalTime);
}

bool NotificationMgr::CheckFromPush() {
    const std::optional<LaunchRequest> request = Native().GetLaunchRequest();
    // A missing launch request, missing boolean extras, a missing "push" and a "push" that is
    // false all give the same answer.
    if (!request || !request->booleanExtras) return false;
    const auto it = request->booleanExtras->find("push");
    return it != request->booleanExtras->end() && it->second;
}

}  // namespace Orvane
