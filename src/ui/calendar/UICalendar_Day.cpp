/*
 * Drives the look and click of one calendar cell by switching nodes on and off, swapping sprite
 * and text colour, and firing animator triggers. Awake has to come first: it resolves the links,
 * records the normal look and forwards the button's click as `onClick` with the cell itself. After
 * that the cell is cleared with Hide, filled with SetDay, then marked finished or selected. SetDay
 * leaves both marks alone, so a reused cell needs the Hide before it. `isFinished_` is kept apart
 * from the visuals, so the finished look can be put back later.
 */
#include "ui/calendar/UICalendar_Day.h"

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIFieldReaders.h"

namespace Tavrin {

namespace {
template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->GetNode()->SetActive(shown);
}
}  // namespace

// `onClick`, `click_` and `finish_` are missing from the list on purpose of the copy rule: a copy
// starts with no listeners, no button connection and no pending timer. `lookTaken_` travels
// together with the enabled look, so a copy of a cell that was showing the disabled look does not
// record that as its normal one.
UICalendar_Day::UICalendar_Day(const UICalendar_Day& other)
    : engine::Component(other),
      disabledSprite(other.disabledSprite),
      disabledTextColor(other.disabledTextColor),
      enabledSprite(other.enabledSprite),
      enabledTextColor(other.enabledTextColor),
      doFinishTime(other.doFinishTime),
      doFinishEase(other.doFinishEase),
      day(other.day),
      isCanSelect(other.isCanSelect),
      isFinished_(other.isFinished_),
      lookTaken_(other.lookTaken_) {
    links_.Copy(other, other.links_, *this, other.objBg, objBg);
    links_.Copy(other, other.links_, *this, other.imgBg, imgBg);
    links_.Copy(other, other.links_, *this, other.imgSelected, imgSelected);
    links_.Copy(other, other.links_, *this, other.imgFinished, imgFinished);
    links_.Copy(other, other.links_, *this, other.txtDay, txtDay);
    links_.Copy(other, other.links_, *this, other.animator, animator);
    links_.Copy(other, other.links_, *this, other.button, button);
}

void UICalendar_Day::Awake() {
    links_.Resolve(*GetNode());
    // Without a linked button, one on the cell's own node is used.
    if (!button)
        if (auto* b = GetNode()->GetComponent<engine::Button>()) button = b;
    // The look is recorded once. Taken again after SetDay(d, false), it would store the disabled
    // sprite and colour as the enabled ones.
    if (!lookTaken_) {
        lookTaken_ = true;
        if (engine::Image* bg = imgBg.Get()) enabledSprite = bg->sprite;
        if (engine::Text* text = txtDay.Get()) enabledTextColor = text->color;
    }
    if (engine::Button* b = button.Get()) click_ = b->onClick.Connect([this] { onClick.Raise(*this); });
}

void UICalendar_Day::OnEnable() {
    // An animator starts over when its node shows again: put the finished look back.
    if (isFinished_)
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Finished");
}

void UICalendar_Day::OnDestroy() {
    click_.Disconnect();
    finish_.Cancel();
}

void UICalendar_Day::SetDay(int d, bool canSelect) {
    day = d;
    isCanSelect = canSelect;
    if (engine::Node* bg = objBg.Get()) bg->SetActive(true);
    if (engine::Text* text = txtDay.Get()) {
        text->GetNode()->SetActive(true);
        text->text = std::to_string(d);
        text->color = canSelect ? enabledTextColor : disabledTextColor;
    }
    if (engine::Image* bg = imgBg.Get()) {
        // With no disabled sprite set, the background keeps its current sprite and only the text
        // colour tells the day apart.
        if (canSelect)
            bg->sprite = enabledSprite;
        else if (!disabledSprite.empty())
            bg->sprite = disabledSprite;
    }
}

// The timer is cancelled first, so the `onComplete` of a finish still running is not called for a
// cell already cleared. `day` keeps its old number.
void UICalendar_Day::Hide() {
    finish_.Cancel();
    if (engine::Node* bg = objBg.Get()) bg->SetActive(false);
    if (engine::Text* text = txtDay.Get()) text->GetNode()->SetActive(false);
    Show(imgSelected, false);
    Show(imgFinished, false);
    isFinished_ = false;
    isCanSelect = false;
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

void UICalendar_Day::SetFinished(bool finished) {
    isFinished_ = finished;
    Show(imgFinished, finished);
    // DoFinishAnim may have started the mark at scale 0, so full size is restored here.
    if (engine::Image* mark = imgFinished.Get()) mark->GetNode()->SetLocalScale(1.0f);
    if (engine::Animator* a = animator.Get()) {
        // Hide switches the animator off, so it is enabled again before the trigger.
        a->SetEnabled(true);
        a->SetTrigger(finished ? "Finished" : "UnFinished");
    }
}

// `isFinished_` is true from the start of the animation, not from its end. The scale tween runs
// only when there is no animator. Completion comes from a separate timer of `doFinishTime`, so
// `onComplete` does not depend on which of the two played.
void UICalendar_Day::DoFinishAnim(std::function<void()> onComplete) {
    isFinished_ = true;
    Show(imgFinished, true);
    engine::World* world = GetWorld();
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("Finish");
    } else if (engine::Image* mark = imgFinished.Get(); mark && world) {
        engine::Node& node = *mark->GetNode();
        node.SetLocalScale(0.0f);
        world->Tweens().Scale(node, 1.0f, doFinishTime).SetEase(doFinishEase);
    }
    finish_ = Extentions::DelayDoAction(*this, doFinishTime, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

// The selection has no field of its own: it is the active flag of the mark's node, so a cell
// without a mark reads as not selected.
bool UICalendar_Day::isSelected() const {
    const engine::Image* mark = imgSelected.Get();
    return mark && mark->GetNode()->ActiveSelf();
}

void UICalendar_Day::SetSelected(bool selected) {
    Show(imgSelected, selected);
}

// The enabled sprite and colour are not read here, because Awake takes them from the linked image
// and text.
void UICalendar_Day::Load(UICalendar_Day& cell, const nlohmann::json& f, engine::TemplateContext& context) {
    context.Link(f, "objBg", cell.objBg);
    context.Link(f, "imgBg", cell.imgBg);
    context.Link(f, "imgSelected", cell.imgSelected);
    context.Link(f, "imgFinished", cell.imgFinished);
    context.Link(f, "txtDay", cell.txtDay);
    engine::ReadField(f, "disabledSprite", cell.disabledSprite);
    engine::ReadField(f, "disabledTextColor", cell.disabledTextColor);
    engine::ReadField(f, "doFinishTime", cell.doFinishTime);
    UIFrame::ReadEaseField(f, "doFinishEase", cell.doFinishEase);
    context.Link(f, "animator", cell.animator);
    context.Link(f, "button", cell.button);
}

}  // namespace Tavrin
