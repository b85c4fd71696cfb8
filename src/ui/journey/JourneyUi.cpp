/*
 * Gives the journey screens short access to the journey record, the current theme and its picture,
 * and to sounds. The theme and picture are looked up anew at each call, and the sound helpers stay
 * silent until the audio manager is initialised.
 */
#include "ui/journey/JourneyUi.h"

#include "configs/ThemesJourneyConfig.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "orvane/audio/AudioManager.h"

namespace Tavrin::JourneyUi {

JourneyRecord& Record() {
    return GameGloble::journeyRecord();
}

ThemeData* NowTheme() {
    return Record().nowTheme();
}

std::string ThemePicture() {
    const ThemeData* theme = NowTheme();
    if (!theme) return {};
    const ThemesJourney& journey = ThemesJourneyConfig::Instance().GetTheme(theme->themeType);
    // The check comes first because front() on an empty list is undefined; a theme without maps
    // gives "", as does having no theme.
    return journey.insertMaps.empty() ? std::string() : journey.insertMaps.front().sprite;
}

void PlayClip(const std::string& clip) {
    if (!clip.empty() && AudioManager::IsInited()) AudioManager::Instance()->PlaySound(clip);
}

void PlayButtonClick() {
    if (AudioManager::IsInited()) AudioManager::Instance()->PlayButtonClickSound();
}

}  // namespace Tavrin::JourneyUi
