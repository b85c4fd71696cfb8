/*
 * Advances a stored step number and reports each advance to the log, as an event and as a user
 * property. OnStep filters out repeats and forbidden jumps first, so callers may call it freely.
 */
#include "game/guide/NewPlayerSteps.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/guide/ThinkDataCalls.h"
#include "orvane/analytics/GameAnalytics.h"

namespace Tavrin {

const std::array<const char*, NewPlayerSteps::kStepCount> NewPlayerSteps::stepEvents = {
    "open_app",       "loading",
    "main_page",      "guide1",
    "guide1_finish",  "guide2",
    "guide2_finish",  "guide3",
    "guide3_finish",  "first_game_start",
    "first_move",     "first_clean",
    "first_complete", "first_complete_page",
    "second_start",   "third_start",
};

StorageData<int>& NewPlayerSteps::nowStepId() {
    if (!nowStepId_) nowStepId_ = std::make_unique<StorageData<int>>("NewPlayerStepId", 0);
    return *nowStepId_;
}

std::string NewPlayerSteps::StepName(int stepId) {
    if (stepId < 1 || stepId > kStepCount) return "";
    return stepEvents[static_cast<size_t>(stepId - 1)];
}

void NewPlayerSteps::OnStep(int stepId) {
    StorageData<int>& now = nowStepId();
    if (now.Value() >= stepId) return;
    // From 3 a jump to 10 passes, since 10 is still jumpable. From 10, step 12 is refused because
    // 11 has not been reported.
    if (stepId > kLastJumpableStep && stepId - 1 > now.Value()) return;
    // Needed on top of the gap test: with 16 stored, step 17 would come next and pass it.
    if (stepId > kStepCount) return;

    now.SetValue(stepId);
    const std::string name = StepName(stepId);
    engine::Log::Info(fmt::format("NewPlayerStep_{0}:{1}", stepId, name));
    ThinkDataCalls::LogEvent(fmt::format("step{0}", stepId), {{name, ""}});
    Orvane::Toolkits::GameAnalytics::SetUserProperty("guide_step", std::to_string(stepId));
}

}  // namespace Tavrin
