#pragma once
#include "engine/Scheduler.h"
#include "engine/Task.h"

namespace Tavrin {

class BlockGameManager;

/// The light sweep over the filled cells when the player has been idle for a while. Its settings and
/// counters are the play controller's scanLight_ fields.
///
/// The counter grows frame by frame, and a timer stands for the moment it will pass the idle time, so
/// that a window that sleeps between frames wakes for the sweep exactly then: whichever of the two sees
/// the moment first starts the sweep, and starting it puts the timer back for the next idle time.
class IdleScanLight {
  public:
    explicit IdleScanLight(BlockGameManager& game) : game_(game) {}
    IdleScanLight(const IdleScanLight&) = delete;
    IdleScanLight& operator=(const IdleScanLight&) = delete;

    void ResetScanLightTimer(bool gameStart);
    void ShowBlocksScanLight();
    void HideBlocksScanLight();
    void UpdateScanLight(float deltaTime);
    /// Stops a running sweep and its idle timer for good (the play screen goes away).
    void Stop() {
        sweep_.Cancel();
        due_.Cancel();
    }

  private:
    /// One sweep: "_Progress" from 0 to 1 over scanLight_ScanTime, frame by frame while `shown` (a cell
    /// sparkles), then the sparkles go off.
    engine::Task ScanLight(bool shown);
    /// The idle time has passed: a sweep, and the next idle time drawn.
    void IdleTimePassed();
    /// Sets the idle timer to the moment the counter reaches the idle time, while it counts.
    void ScheduleIdleTimer();

    BlockGameManager& game_;
    engine::TimerHandle sweep_;
    engine::TimerHandle due_;
};

}  // namespace Tavrin
