#pragma once
#include <string>

namespace Tavrin {

enum class IOSDeviceType { IPhone6 = 0, IPhoneX = 1, IPad = 2 };

/// The kind of device the game runs on, for layouts that differ on notched phones and tablets.
class ScreenSizeFitter {
  public:
    static constexpr int IPhone10DownDistance = 132;

    /// Worked out once from the device model (and logged then).
    static IOSDeviceType DeviceType();
    static bool IsIPhone10() { return DeviceType() == IOSDeviceType::IPhoneX; }
    static bool IsIPad() { return DeviceType() == IOSDeviceType::IPad; }
    /// A screen of 7 inches or more across.
    static bool IsAndroidPad();
    /// The pure rule behind DeviceType.
    static IOSDeviceType ClassifyModel(const std::string& model);
    static const char* DeviceTypeName(IOSDeviceType type);
    /// Forgets the computed type (tests that change the device).
    static void Reset();
};

}  // namespace Tavrin
