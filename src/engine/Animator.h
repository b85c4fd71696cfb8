#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    /// The starting value (bools and triggers: 0 or 1).
    double defaultValue = 0.0;
};

struct AnimatorState {
    std::string name;
    /// Seconds of one pass at speed 1.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    /// Compared with float and int parameters.
    float threshold = 0.0f;
};

/// A change of state. It fires when all its conditions hold and, when it has an exit time, once the
/// state's normalized time has reached it (looping states: each pass crossing it). A transition without
/// conditions and without exit time waits for the end of the state (exit time 1). Transitions are
/// immediate (no blending).
struct AnimatorTransition {
    /// A state's name, or "any" for a transition that can leave every state.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    /// For "any" transitions: whether one may restart the state it leads to.
    bool canTransitionToSelf = true;
};

enum class AnimatorCallKind { Trigger, ResetTrigger, Float, Int, Bool, Play };

/// One call made on an animator, as tests read them back: triggers are 1, reset triggers 0, bools 0/1,
/// Play carries the normalized time it started at.
struct AnimatorCall {
    AnimatorCallKind kind;
    std::string name;
    double value;
    bool operator==(const AnimatorCall&) const = default;
};

/// An animation controller stand-in: one layer of named states with lengths, parameters (float, int,
/// bool, trigger) and transitions between states. Drawing ignores it; what it offers is the state logic
/// and a record of every call made on it.
///
/// Time: the current state's normalized time (0 at entry, 1 after one pass) advances in LateUpdate, after
/// the frame's Updates, and transitions are tried right after; several may follow each other in one frame
/// when exit times are passed (the time left over carries into the next state). A trigger stays set until
/// a transition that uses it fires (or ResetTrigger).
///
/// Each time it is enabled it starts over (default state, parameters at their defaults, triggers cleared)
/// unless `keepStateOnDisable` is set; the record of calls is kept. Calls naming a parameter or state it
/// doesn't have are recorded, logged and otherwise ignored.
class Animator : public ComponentOf<Animator> {
  public:
    Animator() = default;
    /// Copies the authored controller (states, parameters, transitions, settings), not what happened.
    Animator(const Animator& other);
    const char* TypeName() const override { return "Animator"; }

    // --- the authored controller ---
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    /// The state entered at start; empty: the first state.
    std::string defaultState;
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    // --- parameters ---
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// 0 / false for a missing parameter.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    std::optional<AnimatorParameterType> ParameterType(std::string_view name) const;

    // --- states ---
    bool HasState(std::string_view name) const;
    /// Jumps to a state at once, at `normalizedTime`.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// "" before the first state is entered or when there are no states.
    const std::string& CurrentStateName() const { return current_; }
    bool IsInState(std::string_view name) const { return !current_.empty() && current_ == name; }
    float CurrentNormalizedTime() const { return static_cast<float>(normalizedTime_); }
    /// Back to the default state, parameters at their defaults.
    void Rebind();
    /// Advances the state machine by `seconds` (LateUpdate does this with the frame time).
    void Advance(double seconds);
    /// Raised with a state's name each time it is entered.
    Event<const std::string&> stateEntered;

    // --- what was done to it ---
    const std::vector<AnimatorCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    /// The names of the triggers set, in order.
    std::vector<std::string> Triggers() const;
    size_t TriggerCount(std::string_view name) const;
    /// The most recent call of that kind and name, if any.
    std::optional<AnimatorCall> LastCall(AnimatorCallKind kind, std::string_view name) const;

    void OnEnable() override;
    void LateUpdate(float deltaTime) override;

  private:
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const AnimatorState* FindState(std::string_view name) const;
    bool CheckParameter(std::string_view name, AnimatorParameterType wanted, const char* call);
    double Value(const AnimatorParameter& p) const;
    void Enter(const std::string& state, double normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition(double previousTime, double& carrySeconds);
    std::string Where() const;

    std::map<std::string, double, std::less<>> values_;
    std::string current_;
    double normalizedTime_ = 0.0;
    bool enabledOnce_ = false;
    std::vector<AnimatorCall> calls_;
};

}  // namespace engine
