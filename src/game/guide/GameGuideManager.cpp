/*
 * Animates the hand that shows the player what to drag or tap, and ends the guide with its report.
 * HandleNowGuide and HandClick stop the running loop, raise `showGuideAnim` and enter DragCycle or
 * ClickCycle, which start tweens on the hand and book their own next round on a timer. Both hints
 * keep that timer in `loop_`, so StopLoop can end either one before the other begins.
 * HideGuideAnim and ContinueGuideAnim only switch the hand's visibility and leave the loop alone.
 */
#include "game/guide/GameGuideManager.h"

#include "engine/Button.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/core/Game.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/ThinkDataCalls.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

void GameGuideManager::OnEnable() {
    if (engine::Node* hand = handObj.Get()) hand->SetActive(false);
    if (engine::Node* skip = btnSkip.Get()) {
        skip->SetActive(false);
        if (auto* button = skip->GetComponent<engine::Button>())
            skipClick_ = button->onClick.Connect([this] { OnSkipClick(); });
    }
}

void GameGuideManager::OnDisable() {
    skipClick_.Disconnect();
    loop_.Cancel();
}

void GameGuideManager::GuideStart() {
    if (engine::Node* skip = btnSkip.Get()) skip->SetActive(Orvane::Toolkits::CloudConfig::guideOPTS().skip);
}

void GameGuideManager::OnSkipClick() {
    skipGuide = true;
    if (onSkip)
        onSkip();
    else if (BlockGameManager::IsInited())
        BlockGameManager::Instance()->SkipGuide();
}

// Cancelling the timer prevents the next round but not the tweens already under way, so those are
// killed as well. The scale goes back to 1 because a click hint may be stopped half pressed, and a
// drag hint would then start with a shrunken hand.
void GameGuideManager::StopLoop() {
    loop_.Cancel();
    if (engine::Node* hand = handObj.Get(); hand && GetWorld()) {
        GetWorld()->Tweens().KillTweens(*hand);
        hand->SetLocalScale(1.0f);
    }
}

void GameGuideManager::HandleNowGuide(engine::Vec2 beginPos, engine::Vec2 endPos) {
    engine::Node* hand = handObj.Get();
    if (!hand || !GetWorld()) return;
    StopLoop();
    showGuideAnim = true;
    hand->SetActive(true);
    hand->SetWorldPosition(beginPos);
    DragCycle(beginPos, endPos);
}

void GameGuideManager::DragCycle(engine::Vec2 beginPos, engine::Vec2 endPos) {
    engine::Node* hand = handObj.Get();
    engine::World* world = GetWorld();
    if (!showGuideAnim || !hand || !world) return;
    world->Tweens().Move(*hand, endPos, kDragTime);
    loop_ = world->Timers().After(*this, kBackAt, [this, beginPos, endPos] {
        engine::Node* h = handObj.Get();
        if (!h) return;
        GetWorld()->Tweens().Move(*h, beginPos, kBackTime);
        // Runs 0.8 s after the way back begins (1.8 - 1.0): 0.5 s of travel, then 0.3 s at rest.
        // It replaces the spent timer in `loop_`, so StopLoop can cancel this half of the cycle
        // too.
        loop_ = GetWorld()->Timers().After(*this, kDragCycle - kBackAt,
                                           [this, beginPos, endPos] { DragCycle(beginPos, endPos); });
    });
}

void GameGuideManager::HandClick(engine::Vec2 pos) {
    engine::Node* hand = handObj.Get();
    if (!hand || !GetWorld()) return;
    StopLoop();
    showGuideAnim = true;
    hand->SetActive(true);
    hand->SetWorldPosition(pos);
    ClickCycle();
}

void GameGuideManager::RestHandAt(engine::Vec2 pos) {
    engine::Node* hand = handObj.Get();
    if (!hand) return;
    StopLoop();
    hand->SetActive(true);
    hand->SetWorldPosition(pos);
}

void GameGuideManager::ClickCycle() {
    engine::Node* hand = handObj.Get();
    engine::World* world = GetWorld();
    if (!showGuideAnim || !hand || !world) return;
    world->Tweens().Scale(*hand, clickScale, clickTime).SetEase(clickEase);
    // The release waits for the press to finish. With the default `clickTime` the press takes 0 to
    // 0.3 s, the release 0.3 to 0.6 s, and the next round starts at 1.6 s.
    world->Tweens().Scale(*hand, 1.0f, clickTime).SetEase(clickEase).SetDelay(clickTime);
    loop_ = world->Timers().After(*this, 2.0 * static_cast<double>(clickTime) + kClickRest,
                                  [this] { ClickCycle(); });
}

void GameGuideManager::HideGuideAnim() {
    if (engine::Node* hand = handObj.Get()) hand->SetActive(false);
}

void GameGuideManager::ContinueGuideAnim() {
    if (engine::Node* hand = handObj.Get()) hand->SetActive(true);
}

void GameGuideManager::FinishNowGuideAnim() {
    StopLoop();
    if (engine::Node* hand = handObj.Get()) hand->SetActive(false);
    showGuideAnim = false;
}

void GameGuideManager::GuideEnd(bool isSkip) {
    FinishNowGuideAnim();
    if (engine::Node* skip = btnSkip.Get()) skip->SetActive(false);
    int skipStep = 0;
    if (isSkip) {
        const auto* guide = Game::Instance().SystemGroup->HasSystem<GameGuideSystem>()
                                ? Game::Instance().GetSystem<GameGuideSystem>()
                                : nullptr;
        // Counted from 1: a skip during step 0 reports 1, while 0 means the guide was played to
        // its end.
        skipStep = (guide ? guide->Index() : 0) + 1;
    }
    ThinkDataCalls::LogEvent("new_guide", {{"skip_step", skipStep}, {"is_complete", !isSkip}});
}

}  // namespace Tavrin
