#pragma once

namespace Tavrin {

/// Makes the in-game screens known to templates ("UIGameOver", "UIDlgRevive") and plugs them into the
/// play screen: the revive offer opens UIDlgRevive with its one-shot callback, and the classic game
/// over shows UIGameOver after the flow's delay. Call at start-up (after the play hooks are reset, before
/// the play scene loads); calling it again sets the hooks again.
void InstallInGameScreens();

}  // namespace Tavrin
