#pragma once
// The root of a UI tree. A root canvas covers the screen (pixels, 1080 x 1920 by default) in every
// render mode; the headless build keeps the mode and camera as state only. Sorting: a root canvas,
// or a nested one with overrideSorting, sets the sorting layer and order of the graphics under it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    PQ_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose sorting applies to this one's graphics.
    const Canvas* SortingCanvas() const;
    int sortingLayerValue() const;
    // The screen rectangle a root canvas covers.
    static Rect ScreenRect();

    void OnEnable() override;

    void Reflect(Visitor& v) override {
        v.Field("renderMode", renderMode);
        v.Field("sortingOrder", sortingOrder);
        v.Field("overrideSorting", overrideSorting);
        v.Field("sortingLayerName", sortingLayerName);
        v.Field("worldCamera", worldCamera);
        v.Field("planeDistance", planeDistance);
    }

private:
    Canvas* ParentCanvas() const;
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2});
