#pragma once
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

struct GameGuideData;
class GameGuideManager;
class GameGuideSystem;
class DlgGetProps;
class UIPropButton;

/// The guide's side of the play screen: it lays out each step (board, slots, the guided prop button,
/// the hand's hints), judges the drop, moves on to the next step and, after the last one, hands over to
/// the first real classic game through the prop gift.
class PlayGuide final : public IPlayGuide, public std::enable_shared_from_this<PlayGuide> {
  public:
    /// Seconds from the step's layout to the first hand hint.
    static constexpr double kHintDelay = 1.2;
    /// Seconds from a finished step to the next one (or to the gift).
    static constexpr double kNextStepDelay = 2.0;
    /// The gift dialog's template, for a play screen without a UI system.
    static constexpr const char* kGiftTemplate = "DlgGetProps";

    void StartGuide(BlockGameManager& game) override;
    void SkipGuide(BlockGameManager& game) override;
    void OnShapeSelected(BlockGameManager& game) override;
    bool CheckPlaceTargePos(const std::vector<Block*>& cells) override;
    void FinishNowGuideAnim() override;
    void OnGuidePlaced(BlockGameManager& game) override;
    void ContinueGuideAnim() override;

    /// The first real classic game, after the gift dialog closed.
    static void StartFirstClassicGame(BlockGameManager& game);

  private:
    static GameGuideSystem* System();
    static GameGuideManager* Presenter();
    /// The button of the step's prop (none for a step without one).
    static UIPropButton* GuidedButton(const GameGuideData& data);
    /// The click hint on the step's prop button until the prop is on; then the targets and the drag hint.
    void PointAtProp(BlockGameManager& game, int index);
    static void RunDragHint(BlockGameManager& game, const GameGuideData& data);
    /// The gift dialog, loaded and still hidden.
    static DlgGetProps* LoadGift(BlockGameManager& game);
    /// The step `index` is still the one being played.
    static bool StillAt(int index);
    void StopListening();

    engine::Connection propOn_;
    engine::Connection propOff_;
    engine::Connection giftClosed_;
};

}  // namespace Tavrin
