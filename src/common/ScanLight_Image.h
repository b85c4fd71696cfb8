#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace Tavrin {

/// A light sweep across an image: the image takes the sweep material for the length of one sweep and
/// gives it back at the end, or when its node is hidden.
class ScanLight_Image : public engine::Component {
  public:
    const char* TypeName() const override { return "ScanLight_Image"; }

    /// The image swept; its own node's image when unset.
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Material> scanMat;
    float scanTime = 1.0f;
    std::string scanShader = "ScanLight";
    engine::Color color = engine::Color::White();
    /// 0 … 1.
    float width = 0.5f;
    /// Degrees, 0 … 360.
    float angle = 45.0f;
    float moveTime = 0.0f;
    float endMoveTime = 0.0f;

    void Awake() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

    void PlayScanLight(float time);
    /// Makes the sweep material from the shader when none was given.
    void SetShader();
    bool IsSweeping() const { return sweeping_; }

  private:
    void StopSweep();
    bool sweeping_ = false;
};

}  // namespace Tavrin
