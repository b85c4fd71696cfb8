/*
 * Sorts the device into one of three layout kinds from its model string, and separately tells
 * large screens by their diagonal. The kind is worked out on the first request and kept in one
 * shared optional until Reset empties it, whereas the diagonal is asked for on every call.
 */
#include "common/screenfit/ScreenSizeFitter.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/Log.h"
#include "engine/Screen.h"

namespace Tavrin {

namespace {
std::optional<IOSDeviceType>& Cached() {
    static std::optional<IOSDeviceType> type;
    return type;
}
}  // namespace

IOSDeviceType ScreenSizeFitter::ClassifyModel(const std::string& model) {
    std::string lower = model;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Substring matches on the lowered name: "iPad8,1" gives IPad, while an empty or unknown model
    // falls through to IPhone6.
    if (lower.find("iphone10") != std::string::npos) return IOSDeviceType::IPhoneX;
    if (lower.find("ipad") != std::string::npos) return IOSDeviceType::IPad;
    return IOSDeviceType::IPhone6;
}

const char* ScreenSizeFitter::DeviceTypeName(IOSDeviceType type) {
    switch (type) {
        case IOSDeviceType::IPhone6:
            return "IPhone6";
        case IOSDeviceType::IPhoneX:
            return "IPhoneX";
        case IOSDeviceType::IPad:
            return "IPad";
    }
    return "IPhone6";
}

IOSDeviceType ScreenSizeFitter::DeviceType() {
    // Held by reference, so the assignment below fills the shared cache and the log line appears
    // once per computation.
    auto& cached = Cached();
    if (!cached) {
        const std::string& model = engine::Screen::Current().DeviceModel();
        cached = ClassifyModel(model);
        engine::Log::Info("Current device name :" + model + " DeviceType :" + DeviceTypeName(*cached));
    }
    return *cached;
}

bool ScreenSizeFitter::IsAndroidPad() {
    return engine::Screen::Current().DiagonalInches() >= 7.0f;
}

void ScreenSizeFitter::Reset() {
    Cached().reset();
}

}  // namespace Tavrin
