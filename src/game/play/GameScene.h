#pragma once
#include "engine/Node.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class BlockGameManager;

/// Makes the play components (slots and slot manager, with the board's) usable in templates. Later
/// calls do nothing.
void RegisterPlayComponents();

/// The template of the play screen.
inline constexpr const char* kGameSceneTemplate = "GameScene";

/// Builds the play screen under `sceneRoot` from its template, wires its controller and its top bar with
/// `parts` and makes the controller start the game of the current mode on its first frame. Answers the
/// controller. A template that cannot be built or lacks its controller or slot manager is a fault of the
/// assembly: logged, then std::logic_error.
BlockGameManager* BuildGameScene(engine::Node& sceneRoot, const PlayScreenParts& parts);

}  // namespace Tavrin
