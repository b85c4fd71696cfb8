/*
 * Binds the game's own interfaces to the audio, vibration, ad and analytics services.
 * LinkGameToServices installs the feedback object that board code reaches through BoardFeedback
 * and hands out two callbacks. These read Game and GameGloble each time they run, so they report
 * current values, not those at linking time. AdInterstitials passes the game's ad requests
 * straight on.
 */
#include "game/core/GameServiceLinks.h"

#include <map>
#include <memory>
#include <string>

#include "game/board/BoardFeedback.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"
#include "orvane/ads/AdManager.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/device/VibrateManager.h"

namespace Tavrin {

namespace {

/// Plays the board's feedback on the device: its clip names are the sound catalogue's field names.
class DeviceBoardFeedback : public BoardFeedback {
  public:
    void PlaySound(std::string_view clip) override {
        // The base class runs first in each override. With no AudioManager instance, its part is
        // all that happens.
        BoardFeedback::PlaySound(clip);
        if (auto* audio = AudioManager::Instance()) audio->PlaySound(ClipFile(clip));
    }
    void PlayClearSound() override {
        BoardFeedback::PlayClearSound();
        if (auto* audio = AudioManager::Instance()) audio->PlayClearSound();
    }
    void DoClearVibrate(int lineCnt) override {
        BoardFeedback::DoClearVibrate(lineCnt);
        VibrateManager::DoClearVibrate(lineCnt);
    }

  private:
    static std::string ClipFile(std::string_view clip) {
        const AudiosConfig& c = AudiosConfig::Instance();
        // Built anew on each call from pointers into the catalogue, so a lookup reads the field as
        // it is now. For example, "start" yields the text held in c.start.
        const std::map<std::string_view, const std::string*> byName = {
            {"start", &c.start},
            {"shapeSelect", &c.shapeSelect},
            {"shapeDrop", &c.shapeDrop},
            {"good", &c.good},
            {"cool", &c.cool},
            {"excellent", &c.excellent},
            {"failed", &c.failed},
            {"revive", &c.revive},
            {"yeah", &c.yeah},
            {"timing", &c.timing},
            {"btnClick", &c.btnClick},
            {"dailyVictory", &c.dailyVictory},
            {"dailyFailed", &c.dailyFailed},
            {"dailyFinish", &c.dailyFinish},
        };
        auto it = byName.find(clip);
        // A clip the catalogue does not name is played by its own name (it may still be a sound file).
        return it == byName.end() ? std::string(clip) : *it->second;
    }
};

}  // namespace

void LinkGameToServices() {
    using namespace Orvane::Toolkits;
    BoardFeedback::Install(std::make_unique<DeviceBoardFeedback>());
    AdManager::SetTotalFinishedGamesSource([] { return Game::Instance().Model->AllPlayCount.Value(); });
    // Only the result is needed for the counters; progress and the revive data are ignored here.
    ThinkDataInGame::dailyEndRecorder = [](bool isWin, float, bool, int) {
        GameGloble::dailyTaskData().CountDailyEnd(isWin);
    };
}

void AdInterstitials::ShowInterstitial(const std::string& placement, int protectValue, bool isPassLevel) {
    Orvane::Toolkits::AdManager::ShowInterstitial(placement, protectValue, isPassLevel);
}

}  // namespace Tavrin
