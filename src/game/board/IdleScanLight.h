#pragma once
#include "engine/Scheduler.h"
#include "engine/Task.h"

namespace Tavrin {

class BlockGameManager;

/// The light sweep over the filled cells when the player has been idle for a while. Its settings and
/// counters are the play controller's scanLight_ fields.
class IdleScanLight {
  public:
    explicit IdleScanLight(BlockGameManager& game) : game_(game) {}
    IdleScanLight(const IdleScanLight&) = delete;
    IdleScanLight& operator=(const IdleScanLight&) = delete;

    void ResetScanLightTimer(bool gameStart);
    void ShowBlocksScanLight();
    void HideBlocksScanLight();
    void UpdateScanLight(float deltaTime);
    /// Stops a running sweep for good (the play screen goes away).
    void Stop() { sweep_.Cancel(); }

  private:
    /// One sweep: "_Progress" from 0 to 1 over scanLight_ScanTime, then the sparkles go off.
    engine::Task ScanLight();

    BlockGameManager& game_;
    engine::TimerHandle sweep_;
};

}  // namespace Tavrin
