#include "ui/daily/UIDailyEnd.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/audio/AudioManager.h"

namespace Tavrin {

namespace {
void PlayClick() {
    if (AudioManager::IsInited()) AudioManager::Instance()->PlayButtonClickSound();
}
}  // namespace

void UIDailyEnd::OnCreate() {
    UIFullPanel::OnCreate();
    if (engine::Button* b = btnBack.Get()) buttons_ += b->onClick.Connect([this] { ClickBack(); });
    if (engine::Button* b = btnRestart.Get()) buttons_ += b->onClick.Connect([this] { ClickRestart(); });
}

void UIDailyEnd::ClickBack() {
    PlayClick();
    if (engine::World* world = GetWorld()) world->LoadSceneAsync("Home");
    ScreenAnalytics::LogEvent("daily_fail", {{"next_page", "mainpage"}});
}

void UIDailyEnd::ClickRestart() {
    PlayClick();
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
