#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "orvane/notifications/INotificationComponent.h"
#include "orvane/notifications/NT_Type.h"

namespace Orvane {

/// The game's front of the platform's notification component: prepares pictures (copies built-in ones
/// or downloads remote ones into the cache folder) before posting or scheduling a notification.
///
/// Picture names come from the remote configuration, so a picture is taken only when its file name is
/// a plain name (no separator, not "." or "..", no control character) and its source is a built-in
/// picture (a bare name) or an http/https address; anything else is refused with a log line, and the
/// notification is still sent. Preparations run as tasks on the toolkit's service node and resume on
/// the main loop.
class NotificationMgr {
  public:
    /// Schedules a notification `delaySec` seconds ahead; a picture style (BigPicture, Custom) first
    /// prepares its picture.
    static void SendNotification(int type, int id, const std::string& title, const std::string& content,
                                 const std::string& bigPicture, int64_t delaySec);
    /// Post now, as notification 1 … 4 of their style.
    static void TextNotification(const std::string& title, const std::string& content);
    static void BigTextNotification(const std::string& title, const std::string& content);
    static void BigPictureNotification(const std::string& title, const std::string& content,
                                       const std::string& bigPicture);
    static void CustomNotification(const std::string& bigPicture);
    static void CancelNotification(int id);
    static void CancelAllNotification();
    static void ShowToast(const std::string& text);

    /// The reminder the play controller schedules when the game scene starts and on every restart: when
    /// the remote PushLocalOPTS is enabled, logs "PrepPush" and schedules notification 101.
    static void ScheduleReminder();

    /// Prepares every built-in picture of the configuration, one after the other.
    static engine::Task PrepareAllImages();
    /// A bare name is a built-in picture; an http/https address is downloaded; the file lands in the
    /// cache folder under its own name.
    static engine::Task PrepareImageAsync(std::string imgFile);
    /// Done at once when `destDir`/`imgName` exists (the cache is never refreshed); otherwise fetches
    /// the source (3 s time-out) and writes it there. Failures are logged; the task always completes.
    static engine::Task PrepareImageAsync(std::string sourceUrl, std::string destDir, std::string imgName);

    /// Whether the app was opened from a notification (the launch request's boolean extra "push").
    static bool CheckFromPush();

    /// The file name of a picture reference: the last part of a path or of an address's path (query and
    /// fragment dropped). Empty when there is none.
    static std::string PictureFileName(const std::string& imgFile);
    /// A plain file name that cannot leave its folder. False with the reason in `why`.
    static bool IsSafePictureName(const std::string& name, std::string* why = nullptr);
    /// The cache name of a picture reference that may be taken: a bare built-in name, or the file name
    /// of an http/https address. None (with the reason in `why`) for anything else.
    static std::optional<std::string> AcceptedPictureName(const std::string& imgFile,
                                                          std::string* why = nullptr);
    /// Where a prepared picture lives (cache folder + name); "" for no picture or a refused one.
    static std::string PicturePath(const std::string& bigPicture);

    /// The platform component (the desktop outbox until another is set; null puts it back).
    static INotificationComponent& Native();
    static void SetNative(std::shared_ptr<INotificationComponent> component);

    static constexpr int kReminderId = 101;

  private:
    static engine::Task SendAfterPicture(int type, int id, std::string title, std::string content,
                                         std::string bigPicture, int64_t delaySec);
    static engine::Task PostAfterPicture(int style, std::string title, std::string content,
                                         std::string bigPicture);
    static void Run(engine::Task task);
};

}  // namespace Orvane
