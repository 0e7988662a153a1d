#pragma once
// Runs an AnimatorController on its object with game time (scaled, times speed) in Update:
// the current state's clip time, the end-of-clip method sent to the object (SendMessage, answered
// by a component's ReceiveMessage) each time the clip ends, and the first transition out of the
// current state whose conditions hold (and whose exit time has passed, when it has one).
// Transitions are instant. Enabling the object again restarts from the default state with the
// parameters at their defaults. Parameters must be declared by the controller.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/RuntimeState.h"

namespace Engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // loops count in the whole part; past 1 once a non-looping clip ended
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
    PQ_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Enters a state at once (layer is accepted for familiarity; there is one layer). Unknown: an error log.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    bool HasState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Back to the default state and the parameters' defaults.
    void Rebind();

    void OnEnable() override;
    void Update() override;

    void Reflect(Visitor& v) override {
        v.Field("runtimeAnimatorController", runtimeAnimatorController);
        v.Field("speed", speed);
    }

private:
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Run {
        std::shared_ptr<AnimatorController> boundTo;
        std::vector<Param> params;
        int state = -1;
        double time = 0;
        int64_t enteredFrame = 0;
        bool endSent = false;  // a non-looping clip ends once
    };
    void EnsureBound() const;
    Param* Find(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(int state, double normalizedTime);
    bool TryTransition();
    mutable RuntimeState<Run> _run;
};

}  // namespace Engine
