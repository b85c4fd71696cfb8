/*
 * Runs a single-layer state machine on values looked up by name. The setters record each call in
 * calls_ and then write values_, which holds only what was set since the last Rebind; other
 * parameters read their authored default. Advance, driven by LateUpdate, moves normalizedTime_ on
 * and asks TryTransition for a change, which goes through Enter as Play and Rebind do. The time a
 * transition leaves over feeds the next round of the same Advance.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {

// Frame times are floats summed in doubles: a state of 0.7 s reached in frames must not miss by 1e-8.
constexpr double kTimeEpsilon = 1e-5;
// Exit-time chains with a huge frame time (or a state of length ~0) stop here and go on next frame.
constexpr int kMaxTransitionsPerFrame = 32;

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Handlers of stateEntered stay with the source. The copy's enabledOnce_ is false, so its first
// OnEnable rebinds even when keepStateOnDisable is set.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      states(other.states),
      parameters(other.parameters),
      transitions(other.transitions),
      defaultState(other.defaultState),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable) {}

std::string Animator::Where() const {
    return GetNode() ? GetNode()->Path() : std::string("(no node)");
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const {
    return FindParameter(name) != nullptr;
}

std::optional<AnimatorParameterType> Animator::ParameterType(std::string_view name) const {
    const auto* p = FindParameter(name);
    return p ? std::optional(p->type) : std::nullopt;
}

bool Animator::HasState(std::string_view name) const {
    return FindState(name) != nullptr;
}

double Animator::Value(const AnimatorParameter& p) const {
    auto it = values_.find(p.name);
    return it == values_.end() ? p.defaultValue : it->second;
}

// The setters write values_ only after this answers true, so a name with the wrong type keeps its
// old value. The record in calls_ is made before the check and doesn't depend on it.
bool Animator::CheckParameter(std::string_view name, AnimatorParameterType wanted, const char* call) {
    const auto* p = FindParameter(name);
    if (!p) {
        Log::Warning(
            fmt::format("[Animator] {}: parameter '{}' does not exist on '{}'", call, name, Where()));
        return false;
    }
    if (p->type != wanted) {
        Log::Warning(fmt::format("[Animator] {}: parameter '{}' on '{}' is a {}, not a {}", call, name,
                                 Where(), TypeWord(p->type), TypeWord(wanted)));
        return false;
    }
    return true;
}

void Animator::SetTrigger(std::string_view name) {
    calls_.push_back({AnimatorCallKind::Trigger, std::string(name), 1.0});
    if (CheckParameter(name, AnimatorParameterType::Trigger, "SetTrigger")) values_[std::string(name)] = 1.0;
}

void Animator::ResetTrigger(std::string_view name) {
    calls_.push_back({AnimatorCallKind::ResetTrigger, std::string(name), 0.0});
    if (CheckParameter(name, AnimatorParameterType::Trigger, "ResetTrigger"))
        values_[std::string(name)] = 0.0;
}

void Animator::SetFloat(std::string_view name, float value) {
    calls_.push_back({AnimatorCallKind::Float, std::string(name), value});
    if (CheckParameter(name, AnimatorParameterType::Float, "SetFloat")) values_[std::string(name)] = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    calls_.push_back({AnimatorCallKind::Int, std::string(name), double(value)});
    if (CheckParameter(name, AnimatorParameterType::Int, "SetInteger")) values_[std::string(name)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    calls_.push_back({AnimatorCallKind::Bool, std::string(name), value ? 1.0 : 0.0});
    if (CheckParameter(name, AnimatorParameterType::Bool, "SetBool"))
        values_[std::string(name)] = value ? 1.0 : 0.0;
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Float ? static_cast<float>(Value(*p)) : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParameter(name);
    // SetInteger stores whole numbers, so the rounding matters for a fractional defaultValue: 2.5
    // reads as 3.
    return p && p->type == AnimatorParameterType::Int ? static_cast<int>(std::lround(Value(*p))) : 0;
}

// A trigger reads true while it is pending, that is until a transition uses it or ResetTrigger
// clears it.
bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParameter(name);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
           Value(*p) != 0.0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    calls_.push_back({AnimatorCallKind::Play, std::string(stateName), normalizedTime});
    if (!FindState(stateName)) {
        Log::Warning(fmt::format("[Animator] Play: state '{}' does not exist on '{}'", stateName, Where()));
        return;
    }
    // Parameters are left alone, so a trigger that is still pending can move the animator out of
    // this state at the next Advance. Playing the current state restarts it and raises
    // stateEntered again.
    Enter(std::string(stateName), normalizedTime);
}

// Both fields are set before the event is raised, so a handler that asks for the current state
// sees the new one.
void Animator::Enter(const std::string& state, double normalizedTime) {
    current_ = state;
    normalizedTime_ = normalizedTime;
    stateEntered.Raise(state);
}

void Animator::Rebind() {
    values_.clear();
    if (states.empty()) {
        current_.clear();
        normalizedTime_ = 0.0;
        return;
    }
    // A defaultState that names no state falls back to the first one, so a non-empty list always
    // yields a state.
    Enter(FindState(defaultState) ? defaultState : states.front().name, 0.0);
}

void Animator::OnEnable() {
    // The first enabling must rebind in either mode, since no state has been entered by then.
    if (!keepStateOnDisable || !enabledOnce_) Rebind();
    enabledOnce_ = true;
}

void Animator::LateUpdate(float deltaTime) {
    Advance(deltaTime);
}

// All conditions must hold, and an empty list does. A condition on an unknown parameter fails
// whatever its mode, IfNot included.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const auto* p = FindParameter(c.parameter);
        if (!p) return false;
        const double v = Value(*p);
        // Thresholds are floats even for int parameters, so a threshold of 2.6 is compared as 3.
        const double threshold =
            p->type == AnimatorParameterType::Int ? std::round(c.threshold) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Fires at most one transition: those from "any" are tried first, then those of the current state,
// each group in authored order. previousTime is the normalized time before this step, needed to
// see whether an exit time was crossed within it. carrySeconds receives the time left after the
// exit point.
bool Animator::TryTransition(double previousTime, double& carrySeconds) {
    const AnimatorState* state = FindState(current_);
    if (!state) return false;
    const double now = normalizedTime_;
    auto attempt = [&](const AnimatorTransition& t, bool fromAny) {
        // Tested before anything is changed, so a transition to an unknown state never uses up a
        // trigger.
        if (!FindState(t.to)) return false;
        if (fromAny && !t.canTransitionToSelf && t.to == current_) return false;
        // An "any" transition needs a condition, or it would fire every frame.
        if (fromAny && t.conditions.empty()) return false;
        if (!ConditionsHold(t)) return false;
        std::optional<double> exit = t.exitTime;
        if (!exit && t.conditions.empty()) exit = 1.0;
        double crossing = now;
        if (exit) {
            if (state->loop && *exit < 1.0) {
                // Each pass crosses the exit time once.
                const double passNow = std::floor(now - *exit + kTimeEpsilon);
                // With exit time 0.25, a step from 1.1 to 1.3 gives floor(0.85) = 0 before and
                // floor(1.05) = 1 now, so the exit was crossed, at 1.25. A step from 1.3 to 1.5
                // gives 1 both times and doesn't fire, so a condition met after the crossing waits
                // for the next pass. When a step covers several passes, the latest crossing
                // counts.
                const double passBefore = std::floor(previousTime - *exit + kTimeEpsilon);
                if (passNow <= passBefore || passNow < 0) return false;
                crossing = *exit + passNow;
            } else {
                // Here the exit time is a threshold that stays reached, so a condition may also
                // come true after it. A looping state whose exit time is 1 or more is handled this
                // way too.
                if (now + kTimeEpsilon < *exit) return false;
                crossing = *exit;
            }
        }
        // The same rate as in Advance, so that normalized time turns back into the seconds it came
        // from. The lower bound on length keeps a state of length 0 from dividing by zero.
        const double rate = speed * state->speed / std::max(double(state->length), 1e-6);
        // For a 2 s state at speed 1 the rate is 0.5 per second: being at 1.2 with exit time 1
        // leaves 0.2 / 0.5 = 0.4 s. Without an exit time nothing is carried and the new state
        // starts at 0.
        carrySeconds = exit && rate > 0 ? std::max(0.0, (now - crossing) / rate) : 0.0;
        // Only the transition that fires uses up its triggers. They are cleared before Enter, so
        // one set again by a stateEntered handler survives.
        for (const auto& c : t.conditions) {
            const auto* p = FindParameter(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger) values_[p->name] = 0.0;
        }
        // A copy, because t refers into transitions and a stateEntered handler that changes that
        // list would leave Enter with a dangling name.
        const std::string target = t.to;
        Enter(target, 0.0);
        return true;
    };
    for (const auto& t : transitions)
        if (t.from == "any" && attempt(t, true)) return true;
    for (const auto& t : transitions)
        if (t.from == state->name && attempt(t, false)) return true;
    return false;
}

void Animator::Advance(double seconds) {
    if (states.empty()) return;
    // Covers an Advance before the first enabling, and a current state that has since been taken
    // out of the list.
    if (!FindState(current_)) Enter(FindState(defaultState) ? defaultState : states.front().name, 0.0);
    double remaining = seconds;
    for (int i = 0; i < kMaxTransitionsPerFrame; ++i) {
        // Looked up again in each round: the last round entered another state, and its handlers
        // may have changed the list.
        const AnimatorState* state = FindState(current_);
        if (!state) return;
        const double rate = speed * state->speed / std::max(double(state->length), 1e-6);
        const double before = normalizedTime_;
        normalizedTime_ += remaining * rate;
        double carry = 0.0;
        if (!TryTransition(before, carry)) return;
        if (carry <= 0.0) return;
        // Seconds are carried rather than normalized time, because the next state has its own
        // length and speed.
        remaining = carry;
    }
}

// Reads the record, not the values: triggers already used up, and names that were refused, are
// listed until ClearCalls.
std::vector<std::string> Animator::Triggers() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == AnimatorCallKind::Trigger) out.push_back(c.name);
    return out;
}

size_t Animator::TriggerCount(std::string_view name) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AnimatorCall& c) {
        return c.kind == AnimatorCallKind::Trigger && c.name == name;
    }));
}

std::optional<AnimatorCall> Animator::LastCall(AnimatorCallKind kind, std::string_view name) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->kind == kind && it->name == name) return *it;
    return std::nullopt;
}

}  // namespace engine
