#pragma once

namespace Tavrin {

/// Lets templates use the shared helpers by type name. Call once at start-up, before templates load.
void RegisterCommonComponents();

}  // namespace Tavrin
