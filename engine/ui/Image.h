#pragma once
// A UI sprite with a tint and a fill amount.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    PQ_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;  // 0..1, used by the Filled type
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    // Sets the size to the sprite's pixel size; false with an error log without sprite or RectTransform.
    bool SetNativeSize();
    // fillAmount clamped to 0..1.
    void SetFillAmount(float value);

    void Reflect(Visitor& v) override {
        Graphic::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("fillAmount", fillAmount);
        v.Field("type", type);
        v.Field("fillMethod", fillMethod);
        v.Field("preserveAspect", preserveAspect);
    }
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3});
PQ_ENUM_NAMES(Engine::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4});
