#pragma once
// The states, parameters and transitions an Animator runs, described in JSON:
//   {"defaultState": "Idle",
//    "parameters": [{"name": "Open", "type": "Trigger"}],
//    "states": [{"name": "Idle", "length": 1, "loop": true},
//               {"name": "Opening", "length": 0.5, "endEvent": "OnOpened"}],
//    "transitions": [{"from": "Idle", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]},
//                    {"from": "Opening", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
// "from" empty or "Any" leaves any state (except the target itself).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// If / IfNot: a bool or trigger is set or not; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("type", type);
        v.Field("defaultFloat", defaultFloat);
        v.Field("defaultInt", defaultInt);
        v.Field("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void Reflect(Visitor& v) {
        v.Field("parameter", parameter);
        v.Field("mode", mode);
        v.Field("threshold", threshold);
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of the clip
    bool loop = false;
    std::string endEvent;  // method sent to the object at each end of the clip; empty for none
    float speed = 1;
    void Reflect(Visitor& v) {
        v.Field("name", name);
        v.Field("length", length);
        v.Field("loop", loop);
        v.Field("endEvent", endEvent);
        v.Field("speed", speed);
    }
};

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    void Reflect(Visitor& v) {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("conditions", conditions);
        v.Field("hasExitTime", hasExitTime);
        v.Field("exitTime", exitTime);
    }
    bool FromAny() const { return from.empty() || from == "Any"; }
};

class AnimatorController : public Asset {
public:
    static constexpr std::string_view kAssetType = "AnimatorController";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    // -1 when absent.
    int StateIndex(std::string_view stateName) const;
    int DefaultStateIndex() const;
    const AnimatorParameter* FindParameter(std::string_view parameterName) const;

    void Reflect(Visitor& v) {
        v.Field("defaultState", defaultState);
        v.Field("parameters", parameters);
        v.Field("states", states);
        v.Field("transitions", transitions);
    }
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::AnimatorParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3});
PQ_ENUM_NAMES(Engine::AnimatorConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
              {"NotEqual", 5});
