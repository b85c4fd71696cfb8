#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orvane/notifications/INotificationComponent.h"

namespace Orvane {

/// The desktop's notification component: keeps what would be shown or scheduled in an outbox file in
/// the data folder ("notification_outbox.json", a JSON array), one entry per id (a later entry with the
/// same id replaces the earlier), and logs each call. Entries carry id, type, style, channel, title,
/// content, picture path and due time (local, ISO 8601). A damaged outbox is logged and started afresh.
class DesktopNotificationComponent final : public INotificationComponent {
  public:
    /// `outboxPath` empty: the data folder's "notification_outbox.json".
    explicit DesktopNotificationComponent(std::string outboxPath = {});

    void sendNotification(int type, const std::string& channelId, int id, const std::string& title,
                          const std::string& content, const std::string& picturePath,
                          int64_t delaySec) override;
    void textNotification(const std::string& channelId, int id, const std::string& title,
                          const std::string& content) override;
    void bigTextNotification(const std::string& channelId, int id, const std::string& title,
                             const std::string& content) override;
    void bigPictureNotification(const std::string& channelId, int id, const std::string& title,
                                const std::string& content, const std::string& picturePath) override;
    void customBigPictureNotification(const std::string& channelId, int id,
                                      const std::string& picturePath) override;
    void cancelNotification(int id) override;
    void cancelAllNotification() override;
    /// Through the toolkit's toast service.
    void ShowToast(const std::string& text) override;
    /// The desktop starts the game directly, never from a notification.
    std::optional<LaunchRequest> GetLaunchRequest() const override { return launchRequest_; }
    void SetLaunchRequest(std::optional<LaunchRequest> request) { launchRequest_ = std::move(request); }

    /// The outbox as it is on disk (an empty array when there is none or it is damaged).
    nlohmann::json ReadOutbox() const;
    /// The explicit path, else the data folder's outbox (resolved on each call).
    std::string OutboxPath() const;

    static constexpr const char* kOutboxFile = "notification_outbox.json";

  private:
    void Put(nlohmann::json entry);
    void WriteOutbox(const nlohmann::json& outbox) const;

    std::string outboxPath_;
    std::optional<LaunchRequest> launchRequest_;
};

}  // namespace Orvane
