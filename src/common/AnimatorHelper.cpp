/*
 * Forwards calls to an animator only once a guard has passed, so callers may hand over a null
 * pointer. Awake guards triggers, parameters and reads, while OnShownNode guards the calls that
 * start a state or set a parameter only if it exists. The two existence queries test for null
 * alone, so they also answer for an animator that is asleep.
 */
#include "common/AnimatorHelper.h"

#include "engine/Node.h"

namespace Tavrin {

namespace {
bool Awake(engine::Animator* a) {
    return a && a->IsActiveAndEnabled();
}
// Doesn't ask whether the animator itself is enabled, so Play still reaches a disabled one on a
// shown node.
bool OnShownNode(engine::Animator* a) {
    return a && a->GetNode() && a->GetNode()->ActiveInHierarchy();
}
}  // namespace

void AnimatorHelper::SetTrigger(engine::Animator* a, std::string_view name) {
    if (Awake(a)) a->SetTrigger(name);
}
void AnimatorHelper::SetParameter(engine::Animator* a, std::string_view name, float value) {
    if (Awake(a)) a->SetFloat(name, value);
}
void AnimatorHelper::SetParameter(engine::Animator* a, std::string_view name, int value) {
    if (Awake(a)) a->SetInteger(name, value);
}
void AnimatorHelper::SetParameter(engine::Animator* a, std::string_view name, bool value) {
    if (Awake(a)) a->SetBool(name, value);
}
// A result of 0 may be the parameter's real value or mean that the animator was null or asleep;
// the caller can't tell which.
float AnimatorHelper::GetFloat(engine::Animator* a, std::string_view name) {
    return Awake(a) ? a->GetFloat(name) : 0.0f;
}
int AnimatorHelper::GetInteger(engine::Animator* a, std::string_view name) {
    return Awake(a) ? a->GetInteger(name) : 0;
}
bool AnimatorHelper::GetBool(engine::Animator* a, std::string_view name) {
    return Awake(a) && a->GetBool(name);
}
bool AnimatorHelper::IsPlaying(engine::Animator* a, std::string_view name) {
    return Awake(a) && a->IsInState(name);
}
void AnimatorHelper::Play(engine::Animator* a, std::string_view name) {
    if (OnShownNode(a)) a->Play(name);
}
bool AnimatorHelper::IsParameterExit(engine::Animator* a, std::string_view name) {
    return a && a->HasParameter(name);
}
// The guard comes first because HasParameter is called through the pointer.
void AnimatorHelper::SetIntegerIfExitParameter(engine::Animator* a, std::string_view name, int value) {
    if (OnShownNode(a) && a->HasParameter(name)) a->SetInteger(name, value);
}
bool AnimatorHelper::IsStateExit(engine::Animator* a, std::string_view stateName) {
    return a && a->HasState(stateName);
}
void AnimatorHelper::PlayIfExitState(engine::Animator* a, std::string_view stateName) {
    if (OnShownNode(a) && a->HasState(stateName)) a->Play(stateName);
}

}  // namespace Tavrin
