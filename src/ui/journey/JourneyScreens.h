#pragma once

namespace engine {
class Node;
}

namespace Tavrin {

class UIPage_Theme;

/// Makes the journey's screens usable in templates: the map and its nodes, the collection, and the five
/// journey dialogs. Call once at start-up; later calls do nothing.
void InstallJourneyScreens();

/// Builds the journey tab's page (the template "UIPage_Theme") stretched over `parent`, hidden until its
/// tab shows it. Its dialogs open on the scene's UI system. Null (logged) when the template is broken.
UIPage_Theme* BuildJourneyPage(engine::Node& parent);

/// The scene "Journey": the journey page shown alone over the whole screen, with the scene's UI system
/// for its dialogs.
void BuildJourneyScene(engine::Node& sceneRoot);

}  // namespace Tavrin
