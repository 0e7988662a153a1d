#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    PQ_COMPONENT(VerticalLayoutGroup)
protected:
    bool IsVertical() const override { return true; }
};

}  // namespace Engine
