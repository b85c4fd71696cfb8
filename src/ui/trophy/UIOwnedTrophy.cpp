/*
 * Drives the yearly trophy screen around nowShowYear, which the buttons, the swipe and Show change
 * through UpdateTrophys. Three pages hold the previous, shown and next year, so a swipe reveals a
 * page that is already filled. A button press refills the three pages in place, while a finished
 * swipe takes their roles again from the carousel's order and refills just the outer two. Show
 * also starts the celebration when the saved record names the shown year, and this must follow
 * UpdateTrophys, which hides the ribbon and resets the pictures.
 */
#include "ui/trophy/UIOwnedTrophy.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include <fmt/format.h>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "ui/ScreenHelpers.h"

namespace Tavrin {

namespace {

int ColourByte(float part) {
    // Clamping keeps the result within two hex digits; 0.79 gives 201.45, rounded to 201 (C9).
    return int(std::lround(std::clamp(part, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// With the default finishTextColor, 5 owned months give "<color=#FFC93DFF>5</color>/12". From 12
// on the text is fixed and carries no colour tag.
std::string UIOwnedTrophy::OwnedCountText(int owned, const engine::Color& c) {
    if (owned >= 12) return "12/12";
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>/12", ColourByte(c.r), ColourByte(c.g),
                       ColourByte(c.b), ColourByte(c.a), owned);
}

void UIOwnedTrophy::OnCreate() {
    UIFullPanel::OnCreate();
    if (engine::Button* b = btnBack.Get())
        listening_ += b->onClick.Connect([this] {
            if (AudioManager::IsInited()) AudioManager::Instance()->PlayButtonClickSound();
            Hide();
        });
    if (engine::Button* b = btnLastYear.Get())
        listening_ += b->onClick.Connect([this] { UpdateTrophys(nowShowYear - 1, false); });
    if (engine::Button* b = btnNextYear.Get())
        listening_ += b->onClick.Connect([this] { UpdateTrophys(nowShowYear + 1, false); });
    if (UIFrame::UIScrollLoop* loop = uiScollLoop.Get())
        listening_ += loop->onScollComplete.Connect([this](UIFrame::ScollWay way) { OnScollComplete(way); });
}

void UIOwnedTrophy::ShowPanel() {
    // The base version is named explicitly: this class's own Show() leads to Show(int), which
    // calls ShowPanel again and would never end.
    UIFullPanel::Show();
    Orvane::Toolkits::ThinkDataInGame::OnTrophyUIShow();
}

void UIOwnedTrophy::Show() {
    Show(engine::WallClock::Today().Year());
}

void UIOwnedTrophy::Show(int year) {
    ShowPanel();
    // Trophies may have been earned since the panel last showed this year: read them again.
    nowShowYear = 0;
    UpdateTrophys(year, false);
    DailyTaskData& flags = GameGloble::dailyTaskData();
    // thisYearAllFinished is 0 when no celebration is waiting, so a year of 0 must not count as a
    // match.
    if (year != 0 && year == flags.thisYearAllFinished) {
        PlayGetAllAnim();
        flags.thisYearAllFinished = 0;
        // Saved at once, so that the celebration plays once even if the game is closed before the
        // next daily win saves the record.
        flags.Save();
    }
}

void UIOwnedTrophy::UpdateTrophys(int year, bool onScoll) {
    // Done before the early return, so even a call that changes nothing else takes the ribbon
    // away.
    if (engine::Node* ribbon = objColoredRibbon.Get()) ribbon->SetActive(false);
    // Show sets nowShowYear to 0 beforehand to get past this check and reload a year already on
    // screen.
    if (year < startYear || year == nowShowYear) return;
    nowShowYear = year;
    // After a swipe the middle page was filled earlier as a neighbour, and OnScollComplete refills
    // the outer ones.
    if (!onScoll) {
        if (UIMonthlyTrophys* page = uiMonthlyTrophys.Get()) page->UpdateTrophys(year);
        if (UIMonthlyTrophys* page = uiMonthlyTrophysL.Get()) page->UpdateTrophys(year - 1);
        if (UIMonthlyTrophys* page = uiMonthlyTrophysR.Get()) page->UpdateTrophys(year + 1);
    }
    if (engine::Text* label = txtYear.Get()) label->text = std::to_string(year);
    const int owned = int(GameGloble::dailyTaskData().GetFinishedMonths(year).size());
    if (engine::Text* count = txtFinishMonths.Get()) count->text = OwnedCountText(owned, finishTextColor);
    // With startYear 2023 and today in 2025, showing 2023 allows just the next year, 2024 both
    // directions and 2025 just the previous one.
    const bool canPrevious = startYear < nowShowYear;
    const bool canNext = nowShowYear < engine::WallClock::Today().Year();
    if (engine::Button* b = btnLastYear.Get()) b->interactable = canPrevious;
    if (engine::Button* b = btnNextYear.Get()) b->interactable = canNext;
    if (UIFrame::UIScrollLoop* loop = uiScollLoop.Get()) {
        // Moving left brings in the later year, so the left direction follows canNext;
        // OnScollComplete adds 1 for Left to match.
        loop->canMoveLeft = canNext;
        loop->canMoveRight = canPrevious;
    }
}

void UIOwnedTrophy::OnScollComplete(UIFrame::ScollWay way) {
    UIFrame::UIScrollLoop* loop = uiScollLoop.Get();
    if (!loop || loop->items.size() != 3) return;
    auto pageOf = [](const engine::NodeRef& item) -> UIMonthlyTrophys* {
        engine::Node* node = item.Get();
        return node ? node->GetComponentInChildren<UIMonthlyTrophys>(true) : nullptr;
    };
    // Roles go by position in the carousel: item 0 is the previous year, 1 the shown year, 2 the
    // next. They are reassigned before the update so that the refills below reach the right pages.
    uiMonthlyTrophysL = pageOf(loop->items[0]);
    uiMonthlyTrophys = pageOf(loop->items[1]);
    uiMonthlyTrophysR = pageOf(loop->items[2]);
    // A swipe to the left from 2024 makes nowShowYear 2025; the outer pages are then filled from
    // the new value, with 2024 and 2026.
    UpdateTrophys(nowShowYear + (way == UIFrame::ScollWay::Left ? 1 : -1), true);
    if (UIMonthlyTrophys* page = uiMonthlyTrophysL.Get()) page->UpdateTrophys(nowShowYear - 1);
    if (UIMonthlyTrophys* page = uiMonthlyTrophysR.Get()) page->UpdateTrophys(nowShowYear + 1);
}

void UIOwnedTrophy::PlayGetAllAnim() {
    // Drops the steps still waiting from an earlier run, which would otherwise mix with the new
    // sequence.
    for (auto& timer : celebration_) timer.Cancel();
    celebration_.clear();
    UIMonthlyTrophys* page = uiMonthlyTrophys.Get();
    if (!page) return;
    // A copy of the references, so the later steps keep to these items even if a swipe makes
    // another page the middle one.
    std::vector<engine::Ref<UITrophyItem>> items = page->lstTrophies;
    for (const auto& ref : items) {
        UITrophyItem* item = ref.Get();
        if (!item) continue;
        if (engine::Node* glow = item->objOwnedEffect.Get()) glow->SetActive(false);
        // White with zero alpha hides the picture but keeps its own colours ready, so the fade
        // below has to raise alpha alone.
        if (engine::Image* img = item->image.Get()) img->color = engine::Color{1, 1, 1, 0};
    }
    const std::string sound = AudiosConfig::Instance().dailyLightTrophy;
    const float fadeTime = lightAnimDoTime;
    double at = 0.0;
    for (const auto& ref : items) {
        // The start times add up: with the default 0.1 s step, twelve items light at 0.1 s, 0.2 s
        // and so on to 1.2 s. An empty reference still takes its turn and plays the sound.
        at += lightAnimDeltaTime;
        celebration_.push_back(Extentions::DelayDoAction(*this, at, [ref, fadeTime, sound] {
            UITrophyItem* item = ref.Get();
            engine::Image* img = item ? item->image.Get() : nullptr;
            engine::World* world = item ? item->GetWorld() : nullptr;
            if (img && world) world->Tweens().Fade(*img, 1.0f, fadeTime).SetEase(engine::Ease::OutExpo);
            PlayScreenSound(sound);
        }));
    }
    // Counted from the start of the last fade, not its end. With the defaults the glows and ribbon
    // come at 1.3 s, just as the last 0.1 s fade finishes.
    at += lightAnimWaitTime;
    engine::NodeRef ribbon = objColoredRibbon;
    celebration_.push_back(Extentions::DelayDoAction(*this, at, [items, ribbon] {
        for (const auto& ref : items)
            if (UITrophyItem* item = ref.Get())
                if (engine::Node* glow = item->objOwnedEffect.Get()) glow->SetActive(true);
        if (engine::Node* r = ribbon.Get()) r->SetActive(true);
    }));
}

void UIOwnedTrophy::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(f, context);
    context.Link(f, "txtYear", txtYear);
    context.Link(f, "btnLastYear", btnLastYear);
    context.Link(f, "btnNextYear", btnNextYear);
    context.Link(f, "btnBack", btnBack);
    context.Link(f, "uiScollLoop", uiScollLoop);
    context.Link(f, "uiMonthlyTrophys", uiMonthlyTrophys);
    context.Link(f, "uiMonthlyTrophysL", uiMonthlyTrophysL);
    context.Link(f, "uiMonthlyTrophysR", uiMonthlyTrophysR);
    context.Link(f, "txtFinishMonths", txtFinishMonths);
    engine::ReadField(f, "finishTextColor", finishTextColor);
    context.Link(f, "objColoredRibbon", objColoredRibbon);
    engine::ReadField(f, "lightAnimDeltaTime", lightAnimDeltaTime);
    engine::ReadField(f, "lightAnimDoTime", lightAnimDoTime);
    engine::ReadField(f, "lightAnimWaitTime", lightAnimWaitTime);
}

}  // namespace Tavrin
