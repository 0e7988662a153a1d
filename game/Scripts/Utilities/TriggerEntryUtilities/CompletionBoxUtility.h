#pragma once
// Marks a drag mechanic's completion box (which also carries the tag "CompletionBox" and a 2D
// trigger collider). No data, no behaviour.
#include "engine/core/Component.h"

class CompletionBoxUtility : public Engine::Component {
    PQ_COMPONENT(CompletionBoxUtility)
public:
    static constexpr const char* kTag = "CompletionBox";
};
