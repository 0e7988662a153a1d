#pragma once
// Base of drawn UI elements (Image, Text): a colour and whether pointer raycasts can hit it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // none: the default look

    RectTransform* rectTransform() const;
    // The nearest enabled Canvas on the object or above it; null when there is none.
    Canvas* canvas() const;
    // Whether a screen point hits this graphic's rectangle (groups and raycastTarget not considered).
    virtual bool Raycast(Vector2 screenPoint) const;
    // The colour with the alpha of the canvas groups above applied.
    Color EffectiveColor() const;

    void OnEnable() override;

    void Reflect(Visitor& v) override {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("material", material);
    }
};

}  // namespace Engine
