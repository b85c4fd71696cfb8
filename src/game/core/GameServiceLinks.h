#pragma once
#include <string>

#include "game/core/GameModules.h"

namespace Tavrin {

/// Connects the game's call points to the device and ad services: board sounds and vibrations, the
/// finished-games count behind ad protection and the daily counters of the analytics. Call once per
/// run, after the services are installed.
void LinkGameToServices();

/// The game's interstitials, shown by the ad facade.
class AdInterstitials final : public IInterstitials {
  public:
    void ShowInterstitial(const std::string& placement, int protectValue, bool isPassLevel) override;
};

}  // namespace Tavrin
