/*
 * Counts idle time and, when it runs out, runs a light sweep as a coroutine that drives a
 * material's progress value. Both the per-frame update and the `due_` timer can reach
 * IdleTimePassed, which shows the sweep, draws a new random idle time and sets the timer again.
 * Counters and flags live in the controller, so a held shape or a disabled setting stops the
 * counting.
 */
#include "game/board/IdleScanLight.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"

namespace Tavrin {

void IdleScanLight::ResetScanLightTimer(bool gameStart) {
    game_.scanLight_CdTime = 0.0f;
    // Only a game start goes back to the shortest idle time; other resets keep the one last drawn.
    if (gameStart) game_.scanLight_IdleTime = game_.scanLight_IdleTimeMin;
    ScheduleIdleTimer();
}

void IdleScanLight::UpdateScanLight(float deltaTime) {
    if (!game_.scanLight_Enabled || game_.currentShape) {
        // A held shape stops the counter: the moment moves on with it.
        due_.Cancel();
        return;
    }
    game_.scanLight_CdTime += deltaTime;
    if (game_.scanLight_CdTime > game_.scanLight_IdleTime) {
        IdleTimePassed();
        return;
    }
    if (!due_.Pending()) ScheduleIdleTimer();
}

void IdleScanLight::IdleTimePassed() {
    ShowBlocksScanLight();
    game_.scanLight_IdleTime =
        engine::Random::Range(game_.scanLight_IdleTimeMin, game_.scanLight_IdleTimeMax);
    // ShowBlocksScanLight has already set the timer using the previous idle time, so it is set
    // again for the newly drawn one.
    ScheduleIdleTimer();
}

void IdleScanLight::ScheduleIdleTimer() {
    due_.Cancel();
    engine::World* world = game_.GetWorld();
    if (!world || !game_.scanLight_Enabled || game_.currentShape || !game_.IsActiveAndEnabled()) return;
    // With an idle time of 8 s and 3 s counted, 5 s are left. A counter already past the idle time
    // gives 0, not a negative delay.
    const double left = std::max(0.0, double(game_.scanLight_IdleTime) - double(game_.scanLight_CdTime));
    due_ = world->Timers().After(game_, left, [this] {
        // Checked again on firing, since a shape may have been picked up or the sweep disabled
        // after the timer was set.
        if (game_.scanLight_Enabled && !game_.currentShape) IdleTimePassed();
    });
}

void IdleScanLight::ShowBlocksScanLight() {
    game_.scanLight_CdTime = 0.0f;
    // Cancels the running sweep first; otherwise two tasks would both advance `moveTime`.
    if (game_.scanLighting) HideBlocksScanLight();
    bool sparkles = false;
    for (Block* b : game_.GetAllBlocks()) {
        b->ShowScanLight();
        if (b->objScanLight && b->objScanLight->ActiveSelf()) sparkles = true;
    }
    game_.scanLighting = true;
    game_.moveTime = 0.0f;
    if (game_.scanLightMat) game_.scanLightMat->SetFloat("_Progress", 0.0f);
    ScheduleIdleTimer();
    engine::World* world = game_.GetWorld();
    if (!world) return;
    sweep_ = world->Timers().Start(game_, ScanLight(sparkles));
}

engine::Task IdleScanLight::ScanLight(bool shown) {
    engine::World* world = game_.GetWorld();
    for (;;) {
        game_.moveTime += world->DeltaTime();
        // Capped because the last frame usually overshoots: 1.02 s of a 1 s sweep still gives 1.
        if (game_.scanLightMat)
            game_.scanLightMat->SetFloat("_Progress",
                                         std::min(1.0f, game_.moveTime / game_.scanLight_ScanTime));
        if (game_.moveTime >= game_.scanLight_ScanTime) break;
        if (!shown) {
            // No cell sparkles, so nothing shows the sweep: it waits out its time in one step, and a
            // window sleeps through it instead of drawing its frames.
            co_await engine::Wait{double(game_.scanLight_ScanTime - game_.moveTime)};
            game_.moveTime = game_.scanLight_ScanTime;
            break;
        }
        co_await engine::NextFrame{};
    }
    // This task is the sweep being stopped: let go of its handle rather than cancel itself.
    sweep_ = {};
    HideBlocksScanLight();
    if (game_.scanLightMat) game_.scanLightMat->SetFloat("_Progress", 0.0f);
}

void IdleScanLight::HideBlocksScanLight() {
    sweep_.Cancel();
    for (Block* b : game_.GetAllBlocks()) b->HideScanLight();
    game_.scanLighting = false;
}

}  // namespace Tavrin
