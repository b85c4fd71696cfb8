#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

struct HomeVisits;
class UIHome;

/// Makes room for the banner at the bottom of the home scene: once a banner shows, the home screen and
/// the layer above it give up its height at their bottom edge.
class HomeScene : public engine::Component {
  public:
    const char* TypeName() const override { return "HomeScene"; }

    /// The home screen's box, the box of the layer above it, and the banner's area.
    engine::NodeRef uiHome;
    engine::NodeRef topLayer;
    engine::NodeRef bannerCanvas;

    /// Shows the banner area and takes `height` layout units off the bottom of both boxes (their top
    /// edges stay, to the nearest unit). Nothing once the area shows.
    void ShowBanner(int height);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::Connection bannerDisplay_;
};

/// Makes the home components usable in templates. Later calls do nothing.
void RegisterHomeComponents();

/// Builds the home scene under `sceneRoot`: its UI system, the home screen wired with `visits`, and the
/// banner room. Answers the home screen (null, logged, when its template could not be built).
UIHome* BuildHomeScene(engine::Node& sceneRoot, HomeVisits& visits);

}  // namespace Tavrin
