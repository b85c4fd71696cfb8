/*
 * Connects a replaceable push service to the game's notifications. Initialize registers the
 * handlers on whichever service is held at that moment, so a service set later does not have them
 * until Initialize runs again. An incoming message goes through OnMessageReceived to
 * NotificationMgr.
 */
#include "orvane/notifications/FirebaseMessage.h"

#include "engine/Log.h"
#include "engine/RunScope.h"
#include "orvane/notifications/NotificationMgr.h"
#include "orvane/platform/MainLoop.h"

namespace Orvane::Toolkits {

namespace {
// Returns a reference to the holder itself, so that SetService and the lazy creation in Service
// change the same pointer.
std::shared_ptr<IMessagingService>& TheMessagingService() {
    static engine::RunLocal<std::shared_ptr<IMessagingService>> service;
    return service;
}
}  // namespace

void UnavailableMessagingService::GetTokenAsync(
    std::function<void(std::optional<std::string>, std::string)> done) {
    // Posted rather than called directly, to keep the interface's promise that callbacks arrive on
    // the main loop.
    MainLoop::Post([done = std::move(done)] {
        if (done) done(std::nullopt, "Push messaging is not available on this platform.");
    });
}

IMessagingService& FirebaseMessage::Service() {
    auto& service = TheMessagingService();
    // Also covers a null passed to SetService: the default is made again on the next use.
    if (!service) service = std::make_shared<UnavailableMessagingService>();
    return *service;
}

void FirebaseMessage::SetService(std::shared_ptr<IMessagingService> service) {
    TheMessagingService() = std::move(service);
}

void FirebaseMessage::Initialize() {
    engine::Log::Info("FirebaseMessage Initialize...");
    Service().SetTokenReceived(
        [](const std::string& token) { engine::Log::Info("Received Registration Token: " + token); });
    Service().SetMessageReceived([](const PushMessage& message) { OnMessageReceived(message); });
}

void FirebaseMessage::GetToken(std::function<void(const std::string&)> done) {
    Service().GetTokenAsync([done = std::move(done)](std::optional<std::string> token, std::string error) {
        if (!token) engine::Log::Error(error);
        if (done) done(token.value_or(""));
    });
}

void FirebaseMessage::OnMessageReceived(const PushMessage& message) {
    engine::Log::Info("From: " + message.from);
    engine::Log::Info("Message ID: " + message.messageId);
    // Messages without a notification part are only logged.
    if (!message.notification) return;
    const PushNotification& n = *message.notification;
    engine::Log::Info("Title:" + n.title + " Body:" + n.body + " Tag:" + n.tag +
                      " ClickAction:" + n.clickAction);
    Orvane::NotificationMgr::TextNotification(n.title, n.body);
}

}  // namespace Orvane::Toolkits
