#pragma once
#include <string>

namespace Tavrin {

class JourneyRecord;
struct ThemeData;

/// What the journey's screens share: the record, the current theme's picture, the clips they play.
namespace JourneyUi {

JourneyRecord& Record();
/// The current theme, or null (without looking for one).
ThemeData* NowTheme();
/// The current theme's first map picture, the picture of its dialogs; "" without a current theme.
std::string ThemePicture();
/// Plays a clip of the sound catalogue when the audio is up.
void PlayClip(const std::string& clip);
void PlayButtonClick();

}  // namespace JourneyUi

}  // namespace Tavrin
