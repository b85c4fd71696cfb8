#pragma once
#include <string>

namespace Tavrin {

/// The device's identifier as services ask for it (the ad network's user id).
class DeviceIdentity {
  public:
    /// 32 hex digits, stable for this machine and this game: derived from the machine's id
    /// (/etc/machine-id, else the D-Bus machine id) so the raw id itself never leaves the device. A
    /// machine without either answers 32 zeros.
    static std::string UniqueIdentifier();
    /// The pure derivation, for tests.
    static std::string FromMachineId(const std::string& machineId);
};

}  // namespace Tavrin
