/*
 * Records notifications as JSON objects in an outbox file instead of displaying them. The five
 * notification methods log their arguments, build an object with Entry and hand it to Put, which
 * reads the whole file, drops what has the same id and writes the array back. Cancelling one id
 * rewrites the file in the same way without adding anything. The entries are not cached in memory,
 * so the file is what links one call to the next, and a read-and-write cycle has to finish before
 * another begins.
 */
#include "orvane/notifications/DesktopNotificationComponent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/DataDirectory.h"
#include "engine/FileReplace.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "orvane/localdata/JsonRecord.h"
#include "orvane/platform/DeviceServices.h"

namespace Orvane {

namespace {

nlohmann::json Entry(const char* style, int id, int type, const std::string& channelId,
                     const std::string& title, const std::string& content, const std::string& picturePath,
                     int64_t delaySec) {
    nlohmann::json e;
    e["id"] = id;
    e["type"] = type;
    e["style"] = style;
    e["channelId"] = channelId;
    e["title"] = title;
    e["content"] = content;
    e["picturePath"] = picturePath;
    // The delay is turned into a point in time when the call is made, so a stored entry does not
    // depend on when it is read: a delaySec of 90 at 10:00:00 gives 10:01:30, and 0 gives the
    // current time.
    e["due"] =
        Toolkits::FormatIsoDateTime(engine::WallClock::Now().AddSeconds(static_cast<double>(delaySec)));
    return e;
}

}  // namespace

DesktopNotificationComponent::DesktopNotificationComponent(std::string outboxPath)
    : outboxPath_(std::move(outboxPath)) {}

std::string DesktopNotificationComponent::OutboxPath() const {
    return outboxPath_.empty() ? engine::DataDirectory::File(kOutboxFile) : outboxPath_;
}

nlohmann::json DesktopNotificationComponent::ReadOutbox() const {
    const std::string path = OutboxPath();
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, as before the first write, counts as an empty outbox and is
    // not logged.
    if (!in) return nlohmann::json::array();
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json outbox;
    std::string error;
    // Valid JSON of another shape, such as an object, is rejected too, because the callers loop
    // over entries and append to an array. Reading leaves the file untouched; its old contents go
    // only with the next successful write.
    if (!engine::ParseJson(buffer.str(), outbox, error) || !outbox.is_array()) {
        engine::Log::Warning("[Notifications] The outbox " + path + " is damaged, it is started afresh.");
        return nlohmann::json::array();
    }
    return outbox;
}

void DesktopNotificationComponent::WriteOutbox(const nlohmann::json& outbox) const {
    const std::string path = OutboxPath();
    if (path.empty()) return;
    // A crash leaves the old outbox or the new one, never half.
    std::string error;
    // The replace handler puts U+FFFD in place of invalid UTF-8 in a title or path, where the
    // library's default handler would make dump throw. A failed replacement is logged and not
    // reported to the caller.
    if (!engine::ReplaceFile(path, outbox.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                             error))
        engine::Log::Error("[Notifications] Cannot replace the outbox " + path + ": " + error);
}

void DesktopNotificationComponent::Put(nlohmann::json entry) {
    nlohmann::json outbox = ReadOutbox();
    // The id has to be taken before the entry is moved into the array below.
    const int id = entry["id"].get<int>();
    nlohmann::json kept = nlohmann::json::array();
    // The type checks run before get, which would throw on an id that is a string, so elements
    // without an integer id are simply kept. With ids 1, 2, 3 stored, putting 2 leaves 1, 3, 2:
    // the replacement goes to the end.
    for (auto& e : outbox)
        if (!(e.is_object() && e.contains("id") && e["id"].is_number_integer() && e["id"].get<int>() == id))
            kept.push_back(std::move(e));
    kept.push_back(std::move(entry));
    WriteOutbox(kept);
}

void DesktopNotificationComponent::sendNotification(int type, const std::string& channelId, int id,
                                                    const std::string& title, const std::string& content,
                                                    const std::string& picturePath, int64_t delaySec) {
    engine::Log::Info(
        fmt::format("[Notifications] sendNotification type:{} channelId:{} id:{} title:{} content:{} "
                    "picture:{} delaySec:{}",
                    type, channelId, id, title, content, picturePath, delaySec));
    // The caller's type is stored as given. The style tells this entry from one of the immediate
    // methods, which may carry the same type number.
    Put(Entry("sendNotification", id, type, channelId, title, content, picturePath, delaySec));
}

void DesktopNotificationComponent::textNotification(const std::string& channelId, int id,
                                                    const std::string& title, const std::string& content) {
    engine::Log::Info(fmt::format("[Notifications] textNotification channelId:{} id:{} title:{} content:{}",
                                  channelId, id, title, content));
    // The type numbers 0 to 3 that the immediate methods pass match the values of NT_Type and must
    // change together with them.
    Put(Entry("textNotification", id, 0, channelId, title, content, "", 0));
}

void DesktopNotificationComponent::bigTextNotification(const std::string& channelId, int id,
                                                       const std::string& title, const std::string& content) {
    engine::Log::Info(
        fmt::format("[Notifications] bigTextNotification channelId:{} id:{} title:{} content:{}", channelId,
                    id, title, content));
    Put(Entry("bigTextNotification", id, 1, channelId, title, content, "", 0));
}

void DesktopNotificationComponent::bigPictureNotification(const std::string& channelId, int id,
                                                          const std::string& title,
                                                          const std::string& content,
                                                          const std::string& picturePath) {
    engine::Log::Info(fmt::format(
        "[Notifications] bigPictureNotification channelId:{} id:{} title:{} content:{} picture:{}", channelId,
        id, title, content, picturePath));
    Put(Entry("bigPictureNotification", id, 2, channelId, title, content, picturePath, 0));
}

void DesktopNotificationComponent::customBigPictureNotification(const std::string& channelId, int id,
                                                                const std::string& picturePath) {
    engine::Log::Info(
        fmt::format("[Notifications] customBigPictureNotification channelId:{} id:{} picture:{}", channelId,
                    id, picturePath));
    Put(Entry("customBigPictureNotification", id, 3, channelId, "", "", picturePath, 0));
}

void DesktopNotificationComponent::cancelNotification(int id) {
    engine::Log::Info(fmt::format("[Notifications] cancelNotification id:{}", id));
    nlohmann::json outbox = ReadOutbox();
    nlohmann::json kept = nlohmann::json::array();
    // The same test as in Put, with nothing appended, so an id that is not in the outbox leaves
    // the same entries.
    for (auto& e : outbox)
        if (!(e.is_object() && e.contains("id") && e["id"].is_number_integer() && e["id"].get<int>() == id))
            kept.push_back(std::move(e));
    WriteOutbox(kept);
}

void DesktopNotificationComponent::cancelAllNotification() {
    engine::Log::Info("[Notifications] cancelAllNotification");
    // Writes an empty array without reading first, so a damaged outbox is replaced here without a
    // warning.
    WriteOutbox(nlohmann::json::array());
}

void DesktopNotificationComponent::ShowToast(const std::string& text) {
    engine::Log::Info("[Notifications] ShowToast");
    Toolkits::DeviceServices::Toast().ShowToast(text);
}

}  // namespace Orvane
