#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PQ_COMPONENT(HorizontalLayoutGroup)
protected:
    bool IsVertical() const override { return false; }
};

}  // namespace Engine
