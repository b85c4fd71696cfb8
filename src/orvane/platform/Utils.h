#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Task.h"

namespace Orvane::Toolkits {

/// What WaitTimeout found.
struct WaitOutcome {
    bool completed = false;
    bool timedOut = false;
    /// "The operation has timed out." when the duration won.
    std::string error;
};

/// Small platform helpers used across the toolkit. On the desktop the Android-only package and vendor
/// queries answer as a device without those services would.
class Utils {
  public:
    /// The device locale's country code.
    static std::string GetCountry();
    /// The platform default locale's country code.
    static std::string GetDefaultCountry();
    /// The device locale's language code; logged as "systemLanguage:" + code.
    static std::string GetLanguage();
    /// A short toast through the toast service.
    static void ShowToast(const std::string& text);

    /// Pairs items 2k → 2k+1 (a later pair with the same name wins); nullopt for an odd-length list.
    static std::optional<std::map<std::string, std::string>> Hash(const std::vector<std::string>& items);

    /// The desktop has no package manager to ask: no other app is ever installed.
    static bool CheckHaveApp(const std::string& packageName);
    /// Whether the program file's name (without extension) ends with ".aab".
    static bool IsAabPackage();
    /// The vendor's pre-install query does not exist on the desktop: always false.
    static bool IsPreinstalledPackage();
    static bool IsPreinstalledPAIPackage();
    /// "GooglePlay" for an .aab package, else "Preinstalled" / "PreinstalledPAI" when the vendor says so,
    /// else "GetApps".
    static std::string GetPackageChannel();
    static bool IsPlayServicesAvailable() { return true; }

    /// "mm:ss" from seconds, each part at least two digits ("{0:D2}:{1:D2}").
    static std::string ToFormatTime(int seconds);

    /// Starts `task` on `owner` and waits for it or for `duration` seconds, whichever comes first. A
    /// duration of 0 or less sets no limit. When the duration wins, `outcome` says so with the error
    /// "The operation has timed out." and the task is left running; otherwise the timer is given up and
    /// the task's own end is reported. Results of the task travel through the task's own captures.
    static engine::Task WaitTimeout(engine::Node& owner, engine::Task task, double duration,
                                    WaitOutcome& outcome);

    static constexpr const char* kTimeoutMessage = "The operation has timed out.";
};

}  // namespace Orvane::Toolkits
