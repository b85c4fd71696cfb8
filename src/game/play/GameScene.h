#pragma once
#include "engine/Node.h"

namespace Tavrin {

class BlockGameManager;

/// Makes the play components (slots and slot manager, with the board's) usable in templates. Later
/// calls do nothing.
void RegisterPlayComponents();

/// The template of the play screen.
inline constexpr const char* kGameSceneTemplate = "GameScene";

/// Builds the play screen under `sceneRoot` from its template and makes its controller start the game
/// of the current mode on its first frame. Answers the controller, or null (logged) when the template
/// could not be built.
BlockGameManager* BuildGameScene(engine::Node& sceneRoot);

}  // namespace Tavrin
