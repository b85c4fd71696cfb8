/*
 * Sweeps a light across an image by lending it a material and advancing that material's
 * "_Progress" each frame. Awake prepares the material, PlayScanLight puts it on the image, and
 * Update moves it on until the time is up.
 */
#include "common/ScanLight_Image.h"

#include <numbers>

namespace Tavrin {

void ScanLight_Image::Awake() {
    if (!image) image = GetNode()->GetComponent<engine::Image>();
    SetShader();
}

void ScanLight_Image::SetShader() {
    if (!scanMat) {
        scanMat = std::make_shared<engine::Material>();
        scanMat->shader = scanShader;
    }
    scanMat->SetColor("_Color", color);
    scanMat->SetFloat("_Width", width);
    // The angle field is in degrees and the shader gets radians: 90 becomes about 1.571.
    scanMat->SetFloat("_Angle", angle * std::numbers::pi_v<float> / 180.0f);
    scanMat->SetFloat("_Progress", 0.0f);
}

void ScanLight_Image::PlayScanLight(float time) {
    StopSweep();
    endMoveTime = time;
    if (auto* target = image.Get()) target->material = scanMat;
    moveTime = 0.0f;
    // The sweep lasts endMoveTime, but progress is measured against scanTime. A scanTime of 0 or
    // less gives 1 and avoids the division.
    scanMat->SetFloat("_Progress", scanTime > 0 ? moveTime / scanTime : 1.0f);
    sweeping_ = true;
}

void ScanLight_Image::Update(float deltaTime) {
    if (!sweeping_) return;
    if (moveTime < endMoveTime) {
        moveTime += deltaTime;
        scanMat->SetFloat("_Progress", scanTime > 0 ? moveTime / scanTime : 1.0f);
    }
    if (moveTime >= endMoveTime) StopSweep();
}

void ScanLight_Image::StopSweep() {
    if (!sweeping_) return;
    sweeping_ = false;
    // Only our own material is taken off; one set by other code in the meantime stays.
    if (auto* target = image.Get(); target && target->material == scanMat) target->material.reset();
}

void ScanLight_Image::OnDisable() {
    if (auto* target = image.Get(); target && target->material == scanMat) target->material.reset();
    sweeping_ = false;
}

}  // namespace Tavrin
