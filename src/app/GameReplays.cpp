/*
 * Offers the last finished game for watching and passes its recording to the launcher.
 */
#include "app/GameReplays.h"

#include <filesystem>
#include <utility>

#include "app/ReplayRecorder.h"

namespace Tavrin {

GameReplays::GameReplays(const ReplayRecorder* recorder, ReplayLauncher::Setup launch)
    : recorder_(recorder), launcher_(std::move(launch)) {}

bool GameReplays::CanWatchLastGame() const {
    std::error_code error;
    // The null test must precede the recorder's use. The error_code overload makes a failed file
    // lookup answer false instead of throwing.
    return recorder_ && !launcher_.Program().empty() && !recorder_->LastEndedFile().empty() &&
           std::filesystem::is_regular_file(recorder_->LastEndedFile(), error);
}

void GameReplays::WatchLastGame() {
    if (CanWatchLastGame()) launcher_.Watch(recorder_->LastEndedFile());
}

}  // namespace Tavrin
