#pragma once

namespace Tavrin {

/// Makes the prop components usable in templates (UIPropButton, PropManager, DlgGetProps) and lets
/// the game core end an active prop mode when a game fails or ends. Call once at start-up, before the
/// play screen is built; later calls do nothing more.
void InstallPropModule();

}  // namespace Tavrin
