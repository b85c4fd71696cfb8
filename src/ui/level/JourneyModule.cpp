/*
 * Forwards the journey mode's calls to JourneyPlay, ThemeJourney and the journey record. It owns
 * the level dialogs and lends them to JourneyPlay by address at the start and end of a level.
 */
#include "ui/level/JourneyModule.h"

#include "engine/Log.h"
#include "game/board/BlockGameManager.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/journey/JourneyPlay.h"
#include "game/journey/ThemeJourney.h"

namespace Tavrin {

JourneyModule::JourneyModule(IScreenNavigation& navigation) : dialogs_(navigation) {}

void JourneyModule::StartLevel(BlockGameManager& game, const std::shared_ptr<GameLevel>& level,
                               bool isRestart) {
    JourneyPlay::StartLevel(game, level, isRestart, &dialogs_);
}

void JourneyModule::ThemeJourneyEnd(bool isWin) {
    // Instance is dereferenced below, so an end reported without a game manager is logged and
    // dropped.
    if (!BlockGameManager::IsInited()) {
        engine::Log::Warning("[JourneyModule] a journey level ends without its play screen");
        return;
    }
    JourneyPlay::End(*BlockGameManager::Instance(), isWin, &dialogs_);
}

void JourneyModule::SaveJourneyRecord() {
    ThemeJourney::SaveRecord();
}

int JourneyModule::JourneyRandomType() const {
    return GameGloble::journeyRecord().randomType;
}

}  // namespace Tavrin
