#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/PointerTarget.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture filling its node's box. Drawing data only: the platform draws it, headless ignores it.
/// `sprite` names a picture the platform knows (drawn by code at start-up); an empty name is a plain
/// rectangle of `color`.
class Image : public ComponentOf<Image, PointerTarget> {
  public:
    const char* TypeName() const override { return "Image"; }

    std::string sprite;
    Color color = Color::White();
    /// 0 … 1: how much of the picture shows, along `fillMethod` from `fillOrigin`.
    float fillAmount = 1.0f;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the picture's own proportions inside the box.
    bool preserveAspect = false;
    /// An effect replacing plain drawing; null for none.
    std::shared_ptr<Material> material;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
