#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Orvane {

/// How the app was started, as far as notifications care.
struct LaunchRequest {
    /// Boolean extras of the request; none when it carried no extras.
    std::optional<std::map<std::string, bool>> booleanExtras;
};

/// The platform's notification component. On a phone it shows and schedules the notifications (a
/// scheduled one appears after its delay even when the app is closed; one with the same id replaces the
/// earlier; a tap opens the app with the boolean extra "push" = true). Main thread only.
class INotificationComponent {
  public:
    virtual ~INotificationComponent() = default;

    virtual void sendNotification(int type, const std::string& channelId, int id, const std::string& title,
                                  const std::string& content, const std::string& picturePath,
                                  int64_t delaySec) = 0;
    virtual void textNotification(const std::string& channelId, int id, const std::string& title,
                                  const std::string& content) = 0;
    virtual void bigTextNotification(const std::string& channelId, int id, const std::string& title,
                                     const std::string& content) = 0;
    virtual void bigPictureNotification(const std::string& channelId, int id, const std::string& title,
                                        const std::string& content, const std::string& picturePath) = 0;
    virtual void customBigPictureNotification(const std::string& channelId, int id,
                                              const std::string& picturePath) = 0;
    virtual void cancelNotification(int id) = 0;
    virtual void cancelAllNotification() = 0;
    virtual void ShowToast(const std::string& text) = 0;

    /// The request the app was started with; none when there was none.
    virtual std::optional<LaunchRequest> GetLaunchRequest() const = 0;
};

}  // namespace Orvane
