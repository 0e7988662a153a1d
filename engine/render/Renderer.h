#pragma once
// Base of everything drawn in the world: sorting layer and order. Draws nothing in the headless build.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Bounds.h"
#include "engine/render/SortingLayers.h"

namespace Engine {

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The layer's rank in SortingLayers (unknown names rank as Default).
    int sortingLayerValue() const { return SortingLayers::SortValue(sortingLayerName); }
    // Positive when this renderer draws in front of the other (sorting layer, then order).
    int CompareSorting(const Renderer& other) const {
        int a = sortingLayerValue(), b = other.sortingLayerValue();
        if (a != b) return a - b;
        return sortingOrder - other.sortingOrder;
    }
    // World-space box; a point at the transform for renderers without a shape.
    virtual Bounds bounds() const;

    void Reflect(Visitor& v) override {
        v.Field("sortingLayerName", sortingLayerName);
        v.Field("sortingOrder", sortingOrder);
    }
};

}  // namespace Engine
