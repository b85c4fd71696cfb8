/*
 * Runs the panel shown after a lost daily challenge. The buttons are connected once on creation,
 * while the navigation arrives separately through Wire, which has to happen before Show. Each
 * button plays the click sound, acts, and then logs which way the player went.
 */
#include "ui/daily/UIDailyEnd.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Template.h"
#include "game/board/BlockGameManager.h"
#include "game/play/PlayWiring.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "ui/ScreenHelpers.h"

namespace Tavrin {

void UIDailyEnd::OnCreate() {
    UIFullPanel::OnCreate();
    if (engine::Button* b = btnBack.Get()) buttons_ += b->onClick.Connect([this] { ClickBack(); });
    if (engine::Button* b = btnRestart.Get()) buttons_ += b->onClick.Connect([this] { ClickRestart(); });
}

// Only the address is stored, so the navigation object must outlive the panel's use of it.
void UIDailyEnd::Wire(IScreenNavigation& navigation) {
    navigation_ = &navigation;
    if (engine::Button* back = btnBack.Get()) back->GetNode()->SetActive(navigation.HasHome());
}

IScreenNavigation& UIDailyEnd::Navigation() const {
    if (!navigation_) {
        engine::Log::Error("[UIDailyEnd] the lost-day panel was shown without its wiring");
        throw std::logic_error("the lost-day panel was not wired");
    }
    return *navigation_;
}

void UIDailyEnd::Show() {
    // Called just for its check: an unwired panel throws here, before the base class shows
    // anything.
    Navigation();
    UIFullPanel::Show();
}

void UIDailyEnd::ClickBack() {
    PlayClick();
    Navigation().OpenHome();
    ScreenAnalytics::LogEvent("daily_fail", {{"next_page", "mainpage"}});
}

void UIDailyEnd::ClickRestart() {
    PlayClick();
    // Without an initialised game there is nothing to restart, but the panel still closes and the
    // event is logged.
    if (BlockGameManager::IsInited()) BlockGameManager::Instance()->Restart();
    Hide();
    ScreenAnalytics::LogEvent("daily_fail", {{"next_page", "replay"}});
}

void UIDailyEnd::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(f, context);
    context.Link(f, "btnBack", btnBack);
    context.Link(f, "btnRestart", btnRestart);
}

}  // namespace Tavrin
