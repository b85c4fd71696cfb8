#pragma once
#include "engine/Event.h"
#include "engine/OwnedEvent.h"
#include "engine/RunScope.h"

namespace Tavrin {

/// The two prop modes as the slots hear them. The prop manager switches them (and nothing else does);
/// until one exists no prop is ever on.
struct PropSwitches {
    /// The rotate mode is on: the slots show their rotate icons and a tap turns a shape.
    static inline engine::RunLocal<bool> rotateEnabled{false};
    /// The one-block mode is on.
    static inline engine::RunLocal<bool> oneBlockEnabled{false};
    /// Raised with the new state after each switch of the rotate mode.
    static inline engine::OwnedEvent<PropSwitches, bool> onRotateChanged;
    /// Raised with the new state after each switch of the one-block mode.
    static inline engine::OwnedEvent<PropSwitches, bool> onOneBlockChanged;

    static void SetRotate(bool enabled) {
        rotateEnabled = enabled;
        onRotateChanged.Raise(enabled);
    }
    static void SetOneBlock(bool enabled) {
        oneBlockEnabled = enabled;
        onOneBlockChanged.Raise(enabled);
    }
};

}  // namespace Tavrin
