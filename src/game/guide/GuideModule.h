#pragma once

namespace Tavrin {

/// Plugs the first-play guide into the game core and the play screen: the guide system is registered
/// with the game object, the play screen's guide calls and funnel steps come here. Call once before
/// the game object is first used; later calls do nothing more.
void InstallGuideModule();

}  // namespace Tavrin
