#include "engine/InputSystem.h"

namespace engine {

void InputSystem::Dispatch() { (void)world_; }

}  // namespace engine
