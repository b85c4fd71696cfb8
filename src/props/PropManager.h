#pragma once
#include <functional>
#include <memory>

#include "common/MonoSingleton.h"
#include "common/storage/StorageData.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/OwnedEvent.h"
#include "game/play/PropSwitches.h"
#include "props/PropType.h"
#include "props/UIPropButton.h"
#include "uiframe/UIClickPanel.h"

namespace Tavrin {

class GameModel;

/// The two props of the play screen: which one is on, what a use costs at the drop, the video that
/// grants one more, and the end of a prop mode when the game ends. The slots hear the switches through
/// PropSwitches.
///
/// The catch panel sits below the slots and the prop buttons, so a turn tap in a slot or a click on a
/// button reaches them while a tap anywhere else switches the rotate mode off.
class PropManager : public MonoSingleton<PropManager> {
  public:
    const char* TypeName() const override { return "PropManager"; }

    /// The placements of the prop videos.
    static constexpr const char* kRotatePlacement = "rotate";
    static constexpr const char* kOneBlockPlacement = "individual";

    /// When the template links none, the first one on the play screen (the manager's parent) is used.
    engine::Ref<UIFrame::UIClickPanel> uiClickPanel;
    engine::Ref<UIPropButton> propRotate;
    engine::Ref<UIPropButton> propOneBlock;
    PropType nowPropType = PropType::None;

    /// The game number (AllPlayCount + 1) of the first click and first use of each prop; set once.
    std::unique_ptr<StorageData<int>> firstClickGame;
    std::unique_ptr<StorageData<int>> firstUseGame;
    std::unique_ptr<StorageData<int>> firstIndividualClickGame;
    std::unique_ptr<StorageData<int>> firstIndividualUseGame;

    /// Rotate mode on or off (the slots' rotate icons and turn taps).
    static engine::OwnedEvent<PropSwitches, bool>& onRotateChanged();
    /// One-block mode on or off (the slot manager's swap).
    static engine::OwnedEvent<PropSwitches, bool>& onOneBlockChanged();

    /// Seconds of the current play. Unset at the start: the play controller's, when there is one.
    std::function<double()> gameDuration;

    void OnRotateEnabledChange(bool enabled);
    void OnOneBlockEnabledChange(bool enabled);
    /// At every drop: a turned shape uses the rotate prop, any drop the one-block prop.
    void OnShapeDrop(bool shapeRotated);
    void OnRotateAdClick();
    void OnOneBlockAdClick();
    /// Ends an active prop mode (the game failed or ended).
    void OnGameEnd();
    /// Both buttons show the stored counts.
    void RefreshCounts();

    /// The prop manager of the play screen, when there is one (never makes one).
    static PropManager* Existing() { return IsInited() ? Instance() : nullptr; }

    void Start() override;
    void OnDestroy() override;

  protected:
    void HandleAwake() override;

  private:
    static GameModel& Model();
    void LogClickEvent(PropType type);
    void LogUseEvent(PropType type);
    void ShowVideoFor(PropType type);
    void MakeStoredValues();

    engine::ConnectionSet buttonEvents_;
};

}  // namespace Tavrin
