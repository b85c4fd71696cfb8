#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Orvane::Toolkits {

/// The notification part of a push message.
struct PushNotification {
    std::string title;
    std::string body;
    std::string tag;
    std::string clickAction;
};

/// One incoming push message.
struct PushMessage {
    std::string from;
    std::string messageId;
    std::optional<PushNotification> notification;
};

/// The push-messaging service (outside the system). Callbacks arrive on the main loop.
class IMessagingService {
  public:
    virtual ~IMessagingService() = default;
    virtual void SetTokenReceived(std::function<void(const std::string& token)> handler) = 0;
    virtual void SetMessageReceived(std::function<void(const PushMessage& message)> handler) = 0;
    /// Answers the current registration token, or nothing with the failure's message.
    virtual void GetTokenAsync(
        std::function<void(std::optional<std::string> token, std::string error)> done) = 0;
};

/// The desktop has no push service: no token, no messages.
class UnavailableMessagingService final : public IMessagingService {
  public:
    void SetTokenReceived(std::function<void(const std::string&)>) override {}
    void SetMessageReceived(std::function<void(const PushMessage&)>) override {}
    void GetTokenAsync(std::function<void(std::optional<std::string>, std::string)> done) override;
};

/// Receives push messages when the app settings switch messaging on (off by default): logs them and
/// shows their notification part as a text notification.
class FirebaseMessage {
  public:
    /// Called by the analytics start-up when enableFirebaseMessage is set.
    static void Initialize();
    /// The current registration token, or "" when the request fails (the failure is logged as an error).
    static void GetToken(std::function<void(const std::string& token)> done);
    /// What an incoming message does.
    static void OnMessageReceived(const PushMessage& message);

    /// The desktop's unavailable service until another is set; null puts it back.
    static IMessagingService& Service();
    static void SetService(std::shared_ptr<IMessagingService> service);
};

}  // namespace Orvane::Toolkits
