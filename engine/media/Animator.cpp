/*
 * Advances the current state's clip each Update, sends its end method to the object, then takes at
 * most one transition. Parameters, state and time live in _run, a copy bound to one controller.
 * Because runtimeAnimatorController is a plain public field, most entry points first call
 * EnsureBound, which rebinds when the field no longer matches the bound controller. Each change of
 * state goes through Enter, which resets the clip time and notes the frame so that the entering
 * frame adds no time.
 */
#include "engine/media/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Slack for summed float steps: seconds when looking for clip ends, normalized time when testing
// exit times.
constexpr double kEpsilon = 1e-6;
// A looping clip ending many times in one frame sends its end event at most this often.
constexpr int kMaxEndEventsPerFrame = 16;
}  // namespace

// Binding is lazy, so a parameter set right after assigning a controller lands in the new
// parameter list. The const_cast lets const getters trigger the binding too.
void Animator::EnsureBound() const {
    if (_run->boundTo != runtimeAnimatorController) const_cast<Animator*>(this)->Rebind();
}

// Discards all live state, so parameter values and pending triggers are lost. With no controller,
// or one without states, state stays -1 and Update does nothing.
void Animator::Rebind() {
    *_run = Run{};
    _run->boundTo = runtimeAnimatorController;
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c) return;
    for (const auto& p : c->parameters) _run->params.push_back(Param{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    // A bad transition is only reported here and stays in the list; TryTransition passes over it
    // at run time.
    for (const auto& t : c->transitions)
        if (c->StateIndex(t.to) < 0 || (!t.FromAny() && c->StateIndex(t.from) < 0))
            Log::Error("Animator: a transition names a state the controller lacks (" + t.from + " -> " + t.to + ")", this);
    Enter(c->DefaultStateIndex(), 0);
}

// Looks up a parameter by name and requires the matching type. A miss or mismatch logs a warning
// and gives null, so setters do nothing and getters return false or 0. The pointer goes stale at
// the next Rebind, which replaces the list.
Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, const char* what) const {
    EnsureBound();
    for (auto& p : _run->params) {
        if (p.name != name) continue;
        if (p.type == type) return &p;
        Log::Warning(std::string("Animator.") + what + ": parameter '" + std::string(name) + "' is a " +
                         EnumToString(p.type),
                     this);
        return nullptr;
    }
    Log::Warning(std::string("Animator.") + what + ": parameter '" + std::string(name) + "' does not exist", this);
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}

bool Animator::HasState(std::string_view stateName) const {
    return runtimeAnimatorController && runtimeAnimatorController->StateIndex(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    EnsureBound();
    int i = runtimeAnimatorController ? runtimeAnimatorController->StateIndex(stateName) : -1;
    if (i < 0) {
        Log::Error("Animator.Play: state '" + std::string(stateName) + "' could not be found", this);
        return;
    }
    // Negative, NaN and infinite start times become 0. Values above 1 are kept: 1.5 on a 2 second
    // clip starts at 3 seconds.
    Enter(i, std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (!runtimeAnimatorController || _run->state < 0) return info;
    const AnimatorState& s = runtimeAnimatorController->states[static_cast<size_t>(_run->state)];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // A state without length reports 1, as if finished, which also avoids dividing by zero.
    info.normalizedTime = s.length > 0 ? static_cast<float>(_run->time / s.length) : 1.0f;
    return info;
}

// Accepts -1 for a controller without states. Clearing endSent lets a non-looping clip send its
// end again after each entry.
void Animator::Enter(int state, double normalizedTime) {
    _run->state = state;
    _run->enteredFrame = Time::frameCount;
    _run->endSent = false;
    const auto& states = runtimeAnimatorController->states;
    double length = state >= 0 ? states[static_cast<size_t>(state)].length : 0;
    _run->time = normalizedTime * (length > 0 ? length : 0);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    for (const auto& p : _run->params) {
        if (p.name != c.parameter) continue;
        // Int parameters are compared as floats, since the threshold is a float.
        float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        switch (c.mode) {
        case AnimatorConditionMode::If: return p.b;
        case AnimatorConditionMode::IfNot: return !p.b;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        case AnimatorConditionMode::Equals: return value == c.threshold;
        case AnimatorConditionMode::NotEqual: return value != c.threshold;
        }
    }
    return false;  // an undeclared parameter never holds
}

// Takes the first transition in list order that qualifies, so order is priority. All its
// conditions must hold. The target starts at time 0; any time past the exit point is not carried
// over.
bool Animator::TryTransition() {
    const AnimatorController& c = *runtimeAnimatorController;
    const AnimatorState& current = c.states[static_cast<size_t>(_run->state)];
    // Whole loops are counted, so an exitTime of 2.5 on a looping 2 second clip passes after 5
    // seconds, and then stays passed.
    double normalized = current.length > 0 ? _run->time / current.length : 1.0;
    for (const auto& t : c.transitions) {
        int target = c.StateIndex(t.to);
        if (target < 0) continue;
        // An any-state transition skips the state it leads to, otherwise it would restart that
        // state again and again.
        if (t.FromAny() ? target == _run->state : t.from != current.name) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
        if (t.hasExitTime && normalized + kEpsilon < t.exitTime) continue;
        bool all = true;
        for (const auto& cond : t.conditions) all = all && Holds(cond);
        if (!all) continue;
        // Triggers are cleared only once every condition has held, so a trigger stays set while
        // another condition or the exit time blocks the transition.
        for (const auto& cond : t.conditions)  // triggers are used up by the transition they fire
            for (auto& p : _run->params)
                if (p.name == cond.parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
        Enter(target, 0);
        return true;
    }
    return false;
}

void Animator::OnEnable() { Rebind(); }

void Animator::Update() {
    const bool fresh = _run->boundTo != runtimeAnimatorController;
    EnsureBound();
    // Must follow EnsureBound, whose Enter stores the current frame; -1 keeps that from matching
    // below and zeroing the step.
    if (fresh) _run->enteredFrame = -1;  // the controller came before this frame: its time counts
    if (!runtimeAnimatorController || _run->state < 0) return;
    // This copy also keeps s valid while handlers run, since s refers into the controller's
    // states.
    auto controller = runtimeAnimatorController;  // a message handler may swap it
    const int state = _run->state;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    double dt = _run->enteredFrame == Time::frameCount ? 0.0 : static_cast<double>(Time::deltaTime) * speed * s.speed;
    // Written as a negation so that NaN is caught along with negative steps; a negative speed
    // therefore holds the clip still.
    if (!(dt >= 0)) dt = 0;
    double before = _run->time;
    double after = before + dt;
    _run->time = after;
    int ends = 0;
    if (s.loop && s.length > 0) {
        // Counts the loop boundaries crossed in this step. With length 0.5, going from 0.4 to 1.1
        // gives floor(2.2) - floor(0.8) = 2 ends. The slack is added on both sides, so an end
        // counted slightly early is not counted again next frame.
        ends = static_cast<int>(std::floor((after + kEpsilon) / s.length) - std::floor((before + kEpsilon) / s.length));
    } else if (!s.loop && !_run->endSent && after + kEpsilon >= s.length) {
        ends = 1;
        _run->endSent = true;
    }
    ends = std::min(ends, kMaxEndEventsPerFrame);
    std::string method = s.endEvent;
    // Each round checks the object again, because the previous handler may have deactivated it.
    for (int i = 0; i < ends && !method.empty(); ++i) {
        if (!gameObject() || !isActiveAndEnabled()) return;
        gameObject()->SendMessage(method);
        // The handler may have changed the state, the controller or the object.
        if (IsDestroyed() || runtimeAnimatorController != controller || _run->state != state) return;
    }
    TryTransition();
}

}  // namespace Engine
