/*
 * Drives the treasure box dialog as a small state machine fed by two sources, the end of a
 * skeleton animation and taps on the screen. Show resets it to Down; the end of "Down" leads to
 * the closed idle, a tap to the opening, the end of "Open" to the open idle, and a last tap to
 * hiding. Two delayed actions, the opening sound and the final switching off of the node, are held
 * in handles so that a new Show can cancel them.
 */
#include "ui/journey/DlgOpenBox.h"

#include <fmt/format.h>

#include "common/Extentions.h"
#include "engine/Template.h"
#include "orvane/audio/AudiosConfig.h"
#include "ui/journey/JourneyUi.h"

namespace Tavrin {

namespace {
constexpr const char* kDown = "Down";
constexpr const char* kIdleClose = "Idle Close";
constexpr const char* kOpen = "Open";
constexpr double kOpenSoundDelay = 0.5;
constexpr double kCloseDelay = 0.3;

// Shows one prop kind: 2 gives an active part reading "x2", while 0 or less hides the part and
// leaves its label's old text untouched.
void ShowCount(const engine::NodeRef& part, const engine::Ref<engine::Text>& label, int count) {
    if (engine::Node* n = part.Get()) n->SetActive(count > 0);
    if (engine::Text* t = label.Get(); t && count > 0) t->text = fmt::format("x{0}", count);
}
}  // namespace

void DlgOpenBox::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* b = btnTap.Get()) listening_ += b->onClick.Connect([this] { OnTap(); });
    if (engine::SkeletonAnimation* box = boxSkeleton.Get())
        listening_ += box->complete.Connect([this](const std::string& name) { OnAnimationComplete(name); });
}

void DlgOpenBox::SetData(const CsvData::TbBox& box) {
    ShowCount(objRotate, txtRotateCount, box.RotateCnt);
    ShowCount(objSingle, txtSingleCount, box.SingleCnt);
}

void DlgOpenBox::Show() {
    // A dialog shown again within 0.3 s of closing would otherwise be switched off by the previous
    // close's timer; likewise an opening sound still waiting would play over the falling box.
    close_.Cancel();
    sound_.Cancel();
    UIDialog::Show();
    boxState = BoxState::Down;
    if (engine::SkeletonAnimation* box = boxSkeleton.Get()) {
        // Clears what the last run left on the skeleton, such as the looping closed idle, before
        // the drop starts.
        box->ClearTracks();
        box->SetAnimation(0, kDown, false);
    }
    if (engine::Node* light = objOpenEffect.Get()) light->SetActive(false);
}

void DlgOpenBox::OnAnimationComplete(const std::string& name) {
    engine::SkeletonAnimation* box = boxSkeleton.Get();
    // State and name must both match, so a completion that doesn't belong to the current step
    // changes nothing. The looping "Idle Close" matches neither branch, however often it
    // completes.
    if (boxState == BoxState::Down && name == kDown) {
        boxState = BoxState::CloseIdle;
        if (box) box->SetAnimation(0, kIdleClose, true);
    } else if (boxState == BoxState::Open && name == kOpen) {
        boxState = BoxState::OpenIdle;
    }
}

void DlgOpenBox::OnTap() {
    switch (boxState) {
        // Taps are dropped while the box falls or opens; only OnAnimationComplete leads out of
        // these two states.
        case BoxState::Down:
        case BoxState::Open:
            return;
        case BoxState::CloseIdle:
            // The state changes before the animation starts, so a second quick tap finds Open and
            // can't start the opening again.
            boxState = BoxState::Open;
            if (engine::SkeletonAnimation* box = boxSkeleton.Get()) {
                box->ClearTracks();
                box->SetAnimation(0, kOpen, false);
            }
            if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kOpen);
            if (engine::Node* light = objOpenEffect.Get()) light->SetActive(true);
            // The clip comes half a second after the tap, while the animation and the light start
            // at once.
            sound_ = Extentions::DelayDoAction(
                *this, kOpenSoundDelay, [] { JourneyUi::PlayClip(AudiosConfig::Instance().journeyOpenBox); });
            return;
        case BoxState::OpenIdle:
            Hide();
            // Hide runs first and the node stays active for another 0.3 s before it is switched
            // off. The handle lets Show call this off.
            close_ =
                Extentions::DelayDoAction(*GetNode(), kCloseDelay, [this] { GetNode()->SetActive(false); });
            return;
    }
}

void DlgOpenBox::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "boxSkeleton", boxSkeleton);
    context.Link(f, "objOpenEffect", objOpenEffect);
    context.Link(f, "objRotate", objRotate);
    context.Link(f, "txtRotateCount", txtRotateCount);
    context.Link(f, "objSingle", objSingle);
    context.Link(f, "txtSingleCount", txtSingleCount);
    context.Link(f, "btnTap", btnTap);
}

}  // namespace Tavrin
