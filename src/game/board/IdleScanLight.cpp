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
    if (gameStart) game_.scanLight_IdleTime = game_.scanLight_IdleTimeMin;
}

void IdleScanLight::UpdateScanLight(float deltaTime) {
    if (!game_.scanLight_Enabled || game_.currentShape) return;
    game_.scanLight_CdTime += deltaTime;
    if (game_.scanLight_CdTime > game_.scanLight_IdleTime) {
        ShowBlocksScanLight();
        game_.scanLight_IdleTime =
            engine::Random::Range(game_.scanLight_IdleTimeMin, game_.scanLight_IdleTimeMax);
    }
}

void IdleScanLight::ShowBlocksScanLight() {
    game_.scanLight_CdTime = 0.0f;
    if (game_.scanLighting) HideBlocksScanLight();
    for (Block* b : game_.GetAllBlocks()) b->ShowScanLight();
    game_.scanLighting = true;
    game_.moveTime = 0.0f;
    if (game_.scanLightMat) game_.scanLightMat->SetFloat("_Progress", 0.0f);
    engine::World* world = game_.GetWorld();
    if (!world) return;
    sweep_ = world->Timers().Start(game_, ScanLight());
}

engine::Task IdleScanLight::ScanLight() {
    engine::World* world = game_.GetWorld();
    for (;;) {
        game_.moveTime += world->DeltaTime();
        if (game_.scanLightMat)
            game_.scanLightMat->SetFloat("_Progress",
                                         std::min(1.0f, game_.moveTime / game_.scanLight_ScanTime));
        if (game_.moveTime >= game_.scanLight_ScanTime) break;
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
