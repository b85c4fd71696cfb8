#pragma once
#include <string_view>

#include "engine/Animator.h"

namespace Tavrin {

/// Calls on an animation controller that are safe when it is missing or asleep: they do nothing, or
/// answer 0 / false. Triggers, parameters and reads need the controller active and enabled; Play and
/// the "if it exists" calls need its node active instead.
class AnimatorHelper {
  public:
    static void SetTrigger(engine::Animator* animator, std::string_view name);
    static void SetParameter(engine::Animator* animator, std::string_view name, float value);
    static void SetParameter(engine::Animator* animator, std::string_view name, int value);
    static void SetParameter(engine::Animator* animator, std::string_view name, bool value);
    static float GetFloat(engine::Animator* animator, std::string_view name);
    static int GetInteger(engine::Animator* animator, std::string_view name);
    static bool GetBool(engine::Animator* animator, std::string_view name);
    /// Whether the current state of the first layer has that name.
    static bool IsPlaying(engine::Animator* animator, std::string_view name);
    static void Play(engine::Animator* animator, std::string_view name);
    static bool IsParameterExit(engine::Animator* animator, std::string_view name);
    static void SetIntegerIfExitParameter(engine::Animator* animator, std::string_view name, int value);
    static bool IsStateExit(engine::Animator* animator, std::string_view stateName);
    static void PlayIfExitState(engine::Animator* animator, std::string_view stateName);
};

}  // namespace Tavrin
