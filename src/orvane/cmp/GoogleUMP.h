#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/RunScope.h"

namespace Orvane::Toolkits {

/// The front to a user-messaging consent service. No consent service is connected: the front keeps its
/// flags and call points and logs, so that a connected service can raise the consent form later. Ad
/// consent itself follows the privacy-rule acceptance (Dispatcher::AcceptGdprRule).
class GoogleUMP : public engine::Component {
  public:
    explicit GoogleUMP(bool autoInitialize = true) : autoInit(autoInitialize) {}
    const char* TypeName() const override { return "GoogleUMP"; }

    /// The live instance; null when none exists.
    static GoogleUMP* instance() { return instance_.ThisRun().Get(); }

    /// Becomes the instance, survives scene changes, and runs Init when autoInit. A second one leaves the
    /// first in place and removes itself.
    void Awake() override;
    void OnDestroy() override;

    /// Logs "[GoogleUMP] Start...".
    void Init();
    /// Clears needShow (the callback is not used).
    void ShowConsentForm(const std::string& scene, std::function<void()> onObtained);
    /// Logs "[GoogleUMP] Showing privacy options form." (the callback is not called).
    static void ShowPrivacyOptionsForm(std::function<void()> callback);
    /// Logs "[GoogleUMP] Reset.".
    static void ResetInfo();

    bool autoInit = true;
    /// Not read.
    bool reloadEnabled = true;
    /// Not read.
    bool updated = false;
    /// A consent form is waiting to be shown; nothing sets it in the present flow.
    bool needShow = false;
    /// Whether the settings page offers the privacy-options button.
    bool needShowPrivacyOptions = false;
    /// Not raised.
    std::function<void()> onLoaded;

  private:
    static inline engine::RunLocal<engine::Ref<GoogleUMP>> instance_;
};

}  // namespace Orvane::Toolkits
