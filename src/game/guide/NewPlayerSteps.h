#pragma once
#include <array>
#include <memory>
#include <string>

#include "common/storage/StorageData.h"
#include "engine/RunScope.h"

namespace Tavrin {

/// The first-use funnel: sixteen named steps a new player passes, each reported once and in increasing
/// order. Steps up to 10 may be jumped over (a player without the guide goes from 3 to 10); from 11 on
/// each step needs the one before it.
class NewPlayerSteps {
  public:
    static constexpr int kStepCount = 16;
    /// Above this step no step may be skipped.
    static constexpr int kLastJumpableStep = 10;
    /// The step names, step 1 first.
    static const std::array<const char*, kStepCount> stepEvents;

    /// The last step reported ("NewPlayerStepId", 0 before any); made on first use.
    static StorageData<int>& nowStepId();

    /// Reports `stepId` when it comes next: logs "NewPlayerStep_{id}:{name}", sends the event
    /// "step{id}" with the step's name as its one property, and sets the user property "guide_step".
    /// A step already passed, a step beyond the list, and a skipped step after 10 are ignored.
    static void OnStep(int stepId);
    /// The name of step `stepId` (1-based); "" outside the list.
    static std::string StepName(int stepId);

  private:
    static inline engine::RunLocal<std::unique_ptr<StorageData<int>>> nowStepId_;
};

}  // namespace Tavrin
