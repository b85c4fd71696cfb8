#include "engine/TweenRunner.h"

namespace engine {

void TweenRunner::Tick(float) { (void)world_; }

}  // namespace engine
