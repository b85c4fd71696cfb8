#pragma once
#include <array>
#include <memory>
#include <vector>

#include "common/storage/StorageData.h"
#include "game/core/FrameSystem.h"
#include "game/guide/GameGuideData.h"
#include "game/levels/BoardCell.h"

namespace Tavrin {

/// The first-play guide's steps and the stored index of the current one. Index 3 or more: every step
/// is done or was skipped, and the step data are no longer even built.
class GameGuideSystem : public FrameSystem {
  public:
    static constexpr int kGuideCount = 3;
    /// The current score each step starts with (step 0, 1, 2).
    static constexpr std::array<int, kGuideCount> kGuideScores{21, 105, 24};

    /// "GameGuideSystem_NowGuideIndex", default 0.
    std::unique_ptr<StorageData<int>> NowGuideIndex;
    /// The three steps in order; empty once the guide is finished.
    std::vector<GameGuideData> allGuideDatas;

    /// The three scripted steps.
    static std::vector<GameGuideData> BuildGuideDatas();

    void Init() override;
    void Destroy() override {}

    /// The stored step; a stored value outside 0 … 3 (a damaged store) reads as "all done".
    int Index() const;
    bool HasFinishAllGuide() const { return Index() > kGuideCount - 1; }
    /// The current step; null once the guide is finished.
    const GameGuideData* GetNowGuideData() const;

    /// Before the first step: passes over the steps the remote options switch off.
    void OnGuideStart();
    /// After a correct drop: the next step, passing over those switched off.
    void EnterNextGuide();
    /// Best score to 0 and the current score to the step's opening score.
    void ResetGuideScore();
    /// Every step counts as done; the scores as ResetGuideScore leaves them.
    void SkipGuide();

    /// Whether the cells of a drop, as (column, row) pairs, cover every target of the step. None: false;
    /// a step without targets takes any drop.
    bool CheckPlaceTargePos(const std::vector<GuidePos>& cellsColumnRow) const;
    bool CheckPlaceTargePos(const std::vector<IBoardCell*>& cells) const;

  private:
    void SetIndex(int index);
    /// Steps switched off remotely are passed over, from `from` on.
    void SkipDisabledFrom(int from);
};

}  // namespace Tavrin
