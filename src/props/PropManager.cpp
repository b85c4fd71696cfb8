/*
 * Keeps one prop mode at a time and turns button clicks, drops and videos into changes of the
 * stored counts. A button raises its event, the matching handler sets nowPropType and
 * PropSwitches, and OnShapeDrop later takes one prop and ends the mode. The button pictures,
 * nowPropType and the PropSwitches flags describe the same state, so code that ends a mode has to
 * reset all three. Start must run before the buttons have any effect here, since it connects them.
 */
#include "props/PropManager.h"

#include <cmath>

#include "common/Saturating.h"
#include "common/storage/Storage.h"
#include "game/board/BlockGameManager.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/guide/ThinkDataCalls.h"
#include "game/guide/UIGuideToast.h"
#include "game/play/PropSwitches.h"
#include "orvane/ads/AdManager.h"
#include "orvane/platform/Utils.h"

namespace Tavrin {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::RewardedResult;

engine::OwnedEvent<PropSwitches, bool>& PropManager::onRotateChanged() {
    return PropSwitches::onRotateChanged;
}
engine::OwnedEvent<PropSwitches, bool>& PropManager::onOneBlockChanged() {
    return PropSwitches::onOneBlockChanged;
}

GameModel& PropManager::Model() {
    return *Game::Instance().Model;
}

// The flags are written directly rather than through SetRotate and SetOneBlock, which the handlers
// use to switch a mode during play.
void PropManager::HandleAwake() {
    // A new play screen starts with both modes off, whatever the last one left behind.
    PropSwitches::rotateEnabled = false;
    PropSwitches::oneBlockEnabled = false;
}

void PropManager::MakeStoredValues() {
    // The four values are made together, so the first one stands for all. Callers outside Start
    // call this too and so do not depend on Start having run.
    if (firstClickGame) return;
    firstClickGame = std::make_unique<StorageData<int>>("firstClickGame", 0);
    firstUseGame = std::make_unique<StorageData<int>>("firstUseGame", 0);
    firstIndividualClickGame = std::make_unique<StorageData<int>>("firstIndividualClickGame", 0);
    firstIndividualUseGame = std::make_unique<StorageData<int>>("firstIndividualUseGame", 0);
}

void PropManager::Start() {
    MakeStoredValues();
    // A source set before Start is kept. The default asks for the play controller on each call and
    // gives 0.0 while there is none.
    if (!gameDuration)
        gameDuration = [] {
            return BlockGameManager::IsInited() ? BlockGameManager::Instance()->currentGameDuration : 0.0;
        };
    // The catch panel lies elsewhere on the play screen (below the slots): found there when not linked.
    if (!uiClickPanel.Get())
        if (engine::Node* screen = GetNode()->Parent())
            uiClickPanel = screen->GetComponentInChildren<UIFrame::UIClickPanel>(true);
    // A panel built hidden would otherwise run its creation (which hides it) at its first Show.
    if (UIFrame::UIClickPanel* panel = uiClickPanel.Get()) panel->EnsureCreated();
    RefreshCounts();
    // Tells a button whether the other prop blocks it. With Rotate on, the question for OneBlock
    // gives true and the one for Rotate gives false, so the active button can still be switched
    // off.
    auto otherActive = [this](PropType self) { return nowPropType != PropType::None && nowPropType != self; };
    if (UIPropButton* rotate = propRotate.Get()) {
        // Overwrites the type read from the template, so the link in the manager decides which
        // prop a button stands for.
        rotate->propType = PropType::Rotate;
        rotate->isOtherPropActive = otherActive;
        buttonEvents_ += rotate->onEnabledChange.Connect([this](bool on) { OnRotateEnabledChange(on); });
        buttonEvents_ += rotate->onAdClick.Connect([this] { OnRotateAdClick(); });
    }
    if (UIPropButton* oneBlock = propOneBlock.Get()) {
        oneBlock->propType = PropType::OneBlock;
        oneBlock->isOtherPropActive = otherActive;
        buttonEvents_ += oneBlock->onEnabledChange.Connect([this](bool on) { OnOneBlockEnabledChange(on); });
        buttonEvents_ += oneBlock->onAdClick.Connect([this] { OnOneBlockAdClick(); });
    }
}

void PropManager::OnDestroy() {
    // The connected handlers capture this manager and must not outlive it.
    buttonEvents_.Clear();
    MonoSingleton<PropManager>::OnDestroy();
}

void PropManager::RefreshCounts() {
    if (UIPropButton* rotate = propRotate.Get()) rotate->SetOwnCount(Model().RotateNum.Value());
    if (UIPropButton* oneBlock = propOneBlock.Get()) oneBlock->SetOwnCount(Model().OneBlockNum.Value());
}

void PropManager::OnRotateEnabledChange(bool enabled) {
    if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder())
        recorder->PropSwitched(IPlayRecorder::Prop::Rotate, enabled);
    // Set before PropSwitches is told, so a listener that reads nowPropType already finds the new
    // mode.
    nowPropType = enabled ? PropType::Rotate : PropType::None;
    if (UIFrame::UIClickPanel* panel = uiClickPanel.Get()) {
        if (enabled) {
            // A tap on the catch panel has the effect of switching the prop off at its button.
            // Both calls are needed: SetEnabled changes only the button's state and picture and
            // raises no event, so the handler is called directly.
            panel->Show([this] {
                OnRotateEnabledChange(false);
                if (UIPropButton* rotate = propRotate.Get()) rotate->SetEnabled(false);
            });
        } else {
            panel->Hide();
        }
    }
    PropSwitches::SetRotate(enabled);
    if (enabled) {
        LogClickEvent(PropType::Rotate);
        if (UIGuideToast* toast = UIGuideToast::Instance()) toast->ShowRotateGuide();
    } else if (UIGuideToast* toast = UIGuideToast::Instance()) {
        toast->HideGuide();
    }
}

// Unlike the rotate mode this one shows no catch panel: it ends by a second click on the button,
// by a drop or with the game.
void PropManager::OnOneBlockEnabledChange(bool enabled) {
    if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder())
        recorder->PropSwitched(IPlayRecorder::Prop::OneBlock, enabled);
    nowPropType = enabled ? PropType::OneBlock : PropType::None;
    PropSwitches::SetOneBlock(enabled);
    if (enabled) {
        LogClickEvent(PropType::OneBlock);
        if (UIGuideToast* toast = UIGuideToast::Instance()) toast->ShowConvertGuide();
    } else if (UIGuideToast* toast = UIGuideToast::Instance()) {
        toast->HideGuide();
    }
}

void PropManager::OnShapeDrop(bool shapeRotated) {
    MakeStoredValues();
    GameModel& model = Model();
    // Zero in the first-use values means "not yet recorded". Adding one keeps the very first game
    // apart from that: with AllPlayCount 0 the stored number is 1.
    const int nextGame = SaturatingAdd(model.AllPlayCount.Value(), 1);
    switch (nowPropType) {
        case PropType::None:
            return;
        case PropType::Rotate: {
            // An unturned shape did not need the prop: the mode stays on for the next one.
            if (!shapeRotated) return;
            // The guide switches the prop on without holding one: the mode still ends, nothing is taken.
            if (model.RotateNum.Value() > 0) {
                GameGloble::nowPlayData->useRotateNum += 1;
                model.RotateNum.SetValue(model.RotateNum.Value() - 1);
            }
            // SetEnabled raises no event, so OnRotateEnabledChange does not run for a drop. That
            // is why the switch, nowPropType and the toast are dealt with in this method.
            if (UIPropButton* rotate = propRotate.Get()) {
                rotate->SetOwnCount(model.RotateNum.Value());
                rotate->SetEnabled(false);
            }
            PropSwitches::SetRotate(false);
            if (firstUseGame->Value() == 0) firstUseGame->SetValue(nextGame);
            // Logged after the first-use number is set, because the event reads it back from the
            // stored value.
            LogUseEvent(PropType::Rotate);
            break;
        }
        case PropType::OneBlock: {
            if (model.OneBlockNum.Value() > 0) {
                GameGloble::nowPlayData->useIndividualNum += 1;
                model.OneBlockNum.SetValue(model.OneBlockNum.Value() - 1);
            }
            if (UIPropButton* oneBlock = propOneBlock.Get()) {
                oneBlock->SetOwnCount(model.OneBlockNum.Value());
                oneBlock->SetEnabled(false);
            }
            // The other one-cell shapes stay in the slots; the set-aside shapes come back when all are
            // used, so the switch is not raised here.
            PropSwitches::oneBlockEnabled = false;
            if (firstIndividualUseGame->Value() == 0) firstIndividualUseGame->SetValue(nextGame);
            LogUseEvent(PropType::OneBlock);
            break;
        }
    }
    // Reached only when a prop was active and its mode ended. The early returns for no prop and
    // for an unturned shape leave both the mode and the guide toast as they are.
    nowPropType = PropType::None;
    if (UIGuideToast* toast = UIGuideToast::Instance()) toast->HideGuide();
}

void PropManager::OnRotateAdClick() {
    ShowVideoFor(PropType::Rotate);
}
void PropManager::OnOneBlockAdClick() {
    ShowVideoFor(PropType::OneBlock);
}

void PropManager::ShowVideoFor(PropType type) {
    // Without a video the click ends in the toast: it is not logged and does not count as the
    // prop's first click.
    if (!AdManager::IsRewardedVideoReady(true)) {
        Orvane::Toolkits::Utils::ShowToast("No Ad");
        return;
    }
    LogClickEvent(type);
    // The video may outlive the play screen: the count is stored either way, the button only if it is there.
    engine::Ref<UIPropButton> button = type == PropType::Rotate ? propRotate : propOneBlock;
    // The callback captures the type and a button Ref but not the manager; Model() is static, so
    // the grant works after the manager is gone.
    AdManager::ShowRewardedVideo(
        type == PropType::Rotate ? kRotatePlacement : kOneBlockPlacement,
        [type, button](RewardedResult result) {
            if (result != RewardedResult::Rewarded) return;
            auto& count = type == PropType::Rotate ? Model().RotateNum : Model().OneBlockNum;
            // Only the count changes, for example from 0 to 1. No mode is switched on; the player
            // has to click the button again, which now finds a prop to use.
            count.SetValue(SaturatingAdd(count.Value(), 1));
            if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder())
                recorder->PropGranted(type == PropType::Rotate ? IPlayRecorder::Prop::Rotate
                                                               : IPlayRecorder::Prop::OneBlock);
            // A prop paid for with a video is kept at once.
            Storage::Instance().Save();
            if (UIPropButton* b = button.Get()) b->SetOwnCount(count.Value());
        });
}

void PropManager::OnGameEnd() {
    // Ending the game takes nothing from the counts and logs no use. As at a drop, the one-block
    // flag is cleared directly, without raising the switch, while the rotate mode goes through
    // SetRotate.
    if (nowPropType == PropType::OneBlock) {
        if (UIPropButton* oneBlock = propOneBlock.Get()) oneBlock->SetEnabled(false);
        PropSwitches::oneBlockEnabled = false;
    } else if (nowPropType == PropType::Rotate) {
        if (UIPropButton* rotate = propRotate.Get()) rotate->SetEnabled(false);
        PropSwitches::SetRotate(false);
    }
    nowPropType = PropType::None;
}

void PropManager::LogClickEvent(PropType type) {
    MakeStoredValues();
    GameModel& model = Model();
    const bool rotate = type == PropType::Rotate;
    StorageData<int>& firstClick = rotate ? *firstClickGame : *firstIndividualClickGame;
    // Written once, on the first click of either kind (switching on or asking for a video), and
    // before the event below so that this event already carries it. With AllPlayCount 4 it stores
    // 5.
    if (firstClick.Value() == 0) firstClick.SetValue(SaturatingAdd(model.AllPlayCount.Value(), 1));
    const double seconds = gameDuration ? gameDuration() : 0.0;
    // The duration is cut to whole seconds, so 75.9 is logged as 75.
    ThinkDataCalls::LogEvent(rotate ? "rotate_click" : "individual_click",
                             {{"current_num", rotate ? model.RotateNum.Value() : model.OneBlockNum.Value()},
                              {"current_game_duration", static_cast<int>(std::floor(seconds))},
                              {"current_game_score", model.NowScore.Value()},
                              {"first_click_game", firstClick.Value()},
                              {"game_type", GameGloble::GetGameType()}});
}

// Relies on OnShapeDrop having called MakeStoredValues, since the first-use pointers are
// dereferenced here without a check.
void PropManager::LogUseEvent(PropType type) {
    GameModel& model = Model();
    const bool rotate = type == PropType::Rotate;
    const double seconds = gameDuration ? gameDuration() : 0.0;
    ThinkDataCalls::LogEvent(rotate ? "rotate_use" : "individual_use",
                             {{"first_use_game", (rotate ? firstUseGame : firstIndividualUseGame)->Value()},
                              {"current_game_duration", static_cast<int>(std::floor(seconds))},
                              {"current_game_score", model.NowScore.Value()},
                              {"game_type", GameGloble::GetGameType()}});
}

}  // namespace Tavrin
