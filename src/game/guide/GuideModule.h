#pragma once
#include <memory>

#include "game/core/GameModules.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class PlayGuide;

/// The first-play guide as the game sees it: its system in the game object, whether it is finished,
/// the first-use funnel, and its side of the play screen. Making one makes the guide's components known
/// to templates.
class GuideModule final : public IGuideModule {
  public:
    GuideModule();

    void RegisterGuideSystem(SystemGroup& group) override;
    void UnregisterGuideSystem(SystemGroup& group) override;
    bool HasFinishAllGuide() const override;
    void OnNewPlayerStep(int step) override;

    /// The guide's side of the play screen, handed to the play controller.
    IPlayGuide& PlayScreenGuide();

  private:
    std::shared_ptr<PlayGuide> playGuide_;
};

}  // namespace Tavrin
