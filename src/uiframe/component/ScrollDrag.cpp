/*
 * Turns a pointer's canvas movement into a strip's own layout movement by dividing out the
 * parent's scale.
 */
#include "uiframe/component/ScrollDrag.h"

namespace UIFrame {

float StripDeltaX(const engine::Node& strip, const engine::PointerEventData& e) {
    const engine::Node* parent = strip.Parent();
    const float scale = parent ? parent->LossyScale().x : 1.0f;
    // A delta of 30 under a scale of 1.5 gives 20; a scale of zero gives no movement.
    return scale != 0.0f ? e.canvasDelta.x / scale : 0.0f;
}

}  // namespace UIFrame
