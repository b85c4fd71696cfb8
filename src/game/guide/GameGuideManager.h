#pragma once
#include <functional>

#include "common/MonoSingleton.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace Tavrin {

/// The guide's presenter on the play screen: the pulsing hand that shows where to drag or what to tap,
/// the skip button, and the report when the guide ends. Positions are canvas positions.
class GameGuideManager : public MonoSingleton<GameGuideManager> {
  public:
    const char* TypeName() const override { return "GameGuideManager"; }

    /// Seconds of one drag-hint cycle: there in 1 s, back in 0.5 s starting at 1 s, again at 1.8 s.
    static constexpr float kDragTime = 1.0f;
    static constexpr float kBackTime = 0.5f;
    static constexpr double kBackAt = 1.0;
    static constexpr double kDragCycle = 1.8;
    /// Pause after a click-hint press and release.
    static constexpr double kClickRest = 1.0;

    engine::NodeRef handObj;
    engine::NodeRef btnSkip;
    float clickScale = 0.8f;
    float clickTime = 0.3f;
    engine::Ease clickEase = engine::Ease::OutBack;
    /// The hand's loop goes on while this holds.
    bool showGuideAnim = false;
    /// The player pressed skip.
    bool skipGuide = false;

    /// What the skip button does once the skip is marked. Unset: the play screen's skip, when there is a
    /// play screen.
    std::function<void()> onSkip;

    /// The skip button shows when the remote options ask for it.
    void GuideStart();
    void OnSkipClick();
    /// The drag hint: from `beginPos` to `endPos` and back, every 1.8 s.
    void HandleNowGuide(engine::Vec2 beginPos, engine::Vec2 endPos);
    /// The click hint: the hand presses at `pos` every 1.6 s.
    void HandClick(engine::Vec2 pos);
    /// The hand shown still at `pos`, so a step that waits before its hint already points somewhere.
    void RestHandAt(engine::Vec2 pos);
    /// Hand hidden; its loop keeps running unseen.
    void HideGuideAnim();
    void ContinueGuideAnim();
    /// Hand hidden, its animations stopped, the loop ended.
    void FinishNowGuideAnim();
    /// Hand and skip button hidden; reports "new_guide".
    void GuideEnd(bool isSkip);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void DragCycle(engine::Vec2 beginPos, engine::Vec2 endPos);
    void ClickCycle();
    void StopLoop();

    engine::TimerHandle loop_;
    engine::Connection skipClick_;
};

}  // namespace Tavrin
