/*
 * Plays a haptic preset chosen by the number of cleared lines, if the stored switch allows it, and
 * forwards plain vibration and toasts to the device services.
 */
#include "orvane/device/VibrateManager.h"

#include "engine/PreferenceStore.h"
#include "orvane/device/DeviceBackends.h"
#include "orvane/platform/DeviceServices.h"

namespace Tavrin {

bool VibrateManager::Enabled() {
    if (!_loaded) {
        // A missing key reads as 1, so the switch starts on; a stored value other than 1 reads as
        // off.
        _enabled = engine::Preferences::Get().GetInt(kKey, 1) == 1;
        _loaded = true;
    }
    return _enabled;
}

void VibrateManager::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Marked as loaded so that the next Enabled() answers from the cache without reading the
    // store.
    _loaded = true;
    auto& store = engine::Preferences::Get();
    store.SetInt(kKey, enabled ? 1 : 0);
    store.Flush();
}

void VibrateManager::DoClearVibrate(int lineCnt) {
    if (!Enabled() || lineCnt <= 0) return;
    // Stays in force for four lines or more, since no branch below replaces it.
    HapticPreset preset = HapticPreset::SoftImpact;
    if (lineCnt == 1)
        preset = HapticPreset::LightImpact;
    else if (lineCnt == 2)
        preset = HapticPreset::MediumImpact;
    else if (lineCnt == 3)
        preset = HapticPreset::HeavyImpact;
    DeviceBackends::Haptics().Play(preset);
}

void Vibration::Vibrate(long long milliseconds) {
    DeviceBackends::Vibrator().Vibrate(milliseconds);
}

void Toast::ShowToast(const std::string& text) {
    Orvane::Toolkits::DeviceServices::Toast().ShowToast(text);
}

}  // namespace Tavrin
