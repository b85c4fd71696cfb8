/*
 * Presents a won journey badge: it flies from its place on the screen to the centre, stays there
 * with a turning shine, and flies back on a tap. The caller picks the badge with SetData; Show
 * dims the background and starts the clock for taps, while the flight out is a separate call,
 * FlyOut. OnTap starts the way back, whose scale tween ends in Hide, and Hide brings up the
 * completed dialog if the current theme is finished. The tween handles are shared by both flights,
 * so each one kills what is still running before it starts.
 */
#include "ui/journey/DlgGetBadge.h"

#include "configs/ThemesJourneyConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/data/JourneyRecord.h"
#include "orvane/audio/AudiosConfig.h"
#include "ui/journey/DlgJourneyTheme.h"
#include "ui/journey/JourneyUi.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {
constexpr float kDimming = 0.5f;
constexpr float kDimTime = 0.2f;
// The completed dialog leaves the badge a moment on its node first.
constexpr double kCompletedDelay = 1.0;
}  // namespace

void DlgGetBadge::OnCreate() {
    UIDialog::OnCreate();
    // Taken at creation, before a flight has moved the frame; later its position could be anywhere
    // on the way.
    if (engine::Image* frame = imgBg.Get()) centre_ = frame->GetNode()->WorldPosition();
    if (engine::Button* b = btnTap.Get()) tap_ = b->onClick.Connect([this] { OnTap(); });
}

void DlgGetBadge::SetData(int badgeId) {
    const auto& config = ThemesJourneyConfig::Instance();
    // The badge id carries the theme in front of its last digit: 23 gives theme 2, which is
    // themes[1]. Ids below 10 or beyond the last theme return early and leave the images as they
    // were.
    const int theme = badgeId / 10;
    if (theme < 1 || size_t(theme) > config.themes.size()) return;
    const ThemesJourney& journey = config.themes[size_t(theme - 1)];
    if (engine::Image* frame = imgBg.Get()) frame->sprite = journey.badgeBg;
    if (engine::Image* icon = imgIcon.Get()) icon->sprite = journey.GetBadgeIcon(badgeId);
}

// Resets what an earlier showing left behind, so the same dialog can be shown again. It does not
// move the badge; FlyOut does.
void DlgGetBadge::Show() {
    UIDialog::Show();
    StopMotion();
    flyingBack_ = false;
    animating_ = true;
    engine::World* world = GetWorld();
    if (engine::Image* dim = imgBlendBg.Get()) {
        dim->SetAlpha(0.0f);
        if (world) fade_ = world->Tweens().Fade(*dim, kDimming, kDimTime);
    }
    if (engine::Node* shine = animShine.Get()) shine->SetActive(true);
    shownAt_ = world ? world->Time() : 0.0;
    JourneyUi::PlayClip(AudiosConfig::Instance().journeyGetBadge);
}

// Starts at the target's place in normal size and grows to showScale on the way to the centre.
// Without a target the badge starts from where it stands.
void DlgGetBadge::FlyOut() {
    engine::Image* frame = imgBg.Get();
    engine::Node* target = objTarget.Get();
    engine::World* world = GetWorld();
    if (!frame || !world) return;
    engine::Node* node = frame->GetNode();
    flight_.Kill();
    scale_.Kill();
    if (target) node->SetWorldPosition(target->WorldPosition());
    node->SetLocalScale(1.0f);
    flight_ = world->Tweens().Move(*node, centre_, flyOutTime).SetEase(flyOutEase);
    scale_ = world->Tweens().Scale(*node, showScale, flyOutTime).SetEase(flyOutEase);
}

void DlgGetBadge::OnTap() {
    engine::World* world = GetWorld();
    // Taps count once showTime seconds have passed since Show, and only the first one: flyingBack_
    // blocks the rest until the next Show.
    if (!world || flyingBack_ || world->Time() - shownAt_ < double(showTime)) return;
    flyingBack_ = true;
    animating_ = false;
    if (engine::Node* shine = animShine.Get()) shine->SetActive(false);
    if (engine::Image* dim = imgBlendBg.Get()) {
        // The fade-in may still be running and would work against the fade-out on the same image.
        fade_.Kill();
        fade_ = world->Tweens().Fade(*dim, 0.0f, kDimTime);
    }
    engine::Image* frame = imgBg.Get();
    if (!frame) {
        Hide();
        return;
    }
    engine::Node* node = frame->GetNode();
    flight_.Kill();
    scale_.Kill();
    // Without a target the badge flies to the centre, so the closing tween below still runs and
    // the dialog still goes away.
    const engine::Vec2 back = objTarget ? objTarget->WorldPosition() : centre_;
    flight_ = world->Tweens().Move(*node, back, flyTime).SetEase(flyEase);
    // The end of the scaling closes the dialog, not the end of the flight. With a delay of 0.1 and
    // a scale time of 0.3, Hide comes after 0.4 seconds and stops a flight that is still under
    // way, so the three times have to be tuned together.
    scale_ = world->Tweens()
                 .Scale(*node, 1.0f, scaleTime)
                 .SetDelay(scaleDelay)
                 .SetEase(scaleEase)
                 .OnComplete([this] { Hide(); });
}

void DlgGetBadge::StopMotion() {
    flight_.Kill();
    scale_.Kill();
}

// Stops the tweens first, so that none goes on moving the badge of a closed dialog. The theme is
// looked up at closing time, when the last badge of a theme leads on to the completed dialog.
void DlgGetBadge::Hide() {
    StopMotion();
    animating_ = false;
    UIDialog::Hide();
    const ThemeData* theme = JourneyUi::NowTheme();
    if (theme && theme->allFinished)
        if (UIFrame::UISystem* ui = UIFrame::UISystem::Existing())
            ui->ShowPanel<DlgJourneyCompleted>(kCompletedDelay);
}

void DlgGetBadge::Update(float deltaTime) {
    if (!animating_) return;
    // Scaling by deltaTime keeps the turning speed the same at any frame rate.
    if (engine::Node* shine = animShine.Get())
        shine->SetLocalRotation(shine->LocalRotation() - shineSpeed * deltaTime);
}

void DlgGetBadge::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "imgBlendBg", imgBlendBg);
    context.Link(f, "imgBg", imgBg);
    context.Link(f, "imgIcon", imgIcon);
    context.Link(f, "objTarget", objTarget);
    context.Link(f, "animShine", animShine);
    context.Link(f, "btnTap", btnTap);
    engine::ReadField(f, "showTime", showTime);
    engine::ReadField(f, "flyOutTime", flyOutTime);
    UIFrame::ReadEaseField(f, "flyOutEase", flyOutEase);
    engine::ReadField(f, "flyTime", flyTime);
    UIFrame::ReadEaseField(f, "flyEase", flyEase);
    engine::ReadField(f, "scaleTime", scaleTime);
    engine::ReadField(f, "scaleDelay", scaleDelay);
    UIFrame::ReadEaseField(f, "scaleEase", scaleEase);
    engine::ReadField(f, "showScale", showScale);
    engine::ReadField(f, "shineSpeed", shineSpeed);
}

}  // namespace Tavrin
