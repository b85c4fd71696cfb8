#pragma once
#include "engine/Event.h"

namespace VelloMVVM {

/// A widget with an integer value that the player changes (a toggle, a tab group, a stepper). The
/// "change" binding listens to the value-changed event of every component of its object that is one.
/// The UI framework's widgets implement it.
class ValueChangeSource {
  public:
    virtual ~ValueChangeSource() = default;
    /// Raised with the new value after each change.
    virtual engine::Event<int>& ValueChangedEvent() = 0;
};

}  // namespace VelloMVVM
