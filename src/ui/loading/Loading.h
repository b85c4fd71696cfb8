#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/FrameRequest.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// Whether the window's pictures are made. The loading scene waits for it, its bar full, before it hands
/// over, so that the pictures may be made in the background meanwhile. It waits at most kArtWaitLimit:
/// the window draws a picture still missing then when it first shows it.
class IArtReadiness {
  public:
    virtual ~IArtReadiness() = default;
    /// Asked once a frame from the moment the bar is full until it answers true.
    virtual bool ArtReady() const = 0;
};

/// The first scene of the app: it loads the data tables, fills its progress bar and hands over to the
/// home scene, or straight to the guided game for a new player whose guide starts by itself.
class Loading : public engine::Component {
  public:
    const char* TypeName() const override { return "Loading"; }

    /// Seconds the bar takes to fill from its initial amount.
    static constexpr float kProgressTime = 0.5f;
    /// Seconds the full bar waits for the pictures at most.
    static constexpr float kArtWaitLimit = 5.0f;

    engine::Ref<engine::Image> imgProgress;

    /// Hands the scene what it waits for and where it goes: with `skipHome` into classic play rather
    /// than home. Its assembly does it; a scene that starts unwired throws std::logic_error.
    void Wire(const IArtReadiness& art, bool skipHome) {
        art_ = &art;
        skipHome_ = skipHome;
    }

    /// The bar is full and the scene waits for the pictures (or has handed over).
    bool ProgressDone() const { return progressDone_; }
    bool HandedOver() const { return handedOver_; }

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    static void Load(Loading& loading, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void EnterHome();

    const IArtReadiness* art_ = nullptr;
    bool skipHome_ = false;
    bool progressDone_ = false;
    bool handedOver_ = false;
    /// Seconds the full bar has waited for the pictures.
    float artWait_ = 0.0f;
    engine::FrameRequest waitingForArt_;
};

/// The scene's template.
inline constexpr const char* kLoadingTemplate = "Loading";

/// What the loading scene is assembled with.
struct LoadingParts {
    const IArtReadiness& art;
    /// Into classic play instead of home.
    bool skipHome = false;
};

/// Builds the loading scene under `sceneRoot` from its template.
void BuildLoadingScene(engine::Node& sceneRoot, const LoadingParts& parts);

}  // namespace Tavrin
