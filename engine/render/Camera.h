#pragma once
// An orthographic camera. The view is 2 * orthographicSize world units tall and as wide as the
// screen's aspect; the screen centre shows the camera's position. The default size (960) with a
// 1080 x 1920 screen makes one world unit one pixel, so a camera at the origin maps the screen
// centre (540, 960) to world (0, 0). The camera looks along its transform's forward (+z unrotated);
// screen z is the distance along it from the camera.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Camera : public Component {
    PQ_COMPONENT(Camera)
public:
    bool orthographic = true;
    float orthographicSize = 960;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // draw order among cameras
    int cullingMask = -1;
    Color backgroundColor = Color::black();
    std::shared_ptr<RenderTexture> targetTexture;

    // The target texture's size, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World units per screen pixel; 0 (and an error log) when the size or screen is degenerate.
    float UnitsPerPixel() const;

    // World point to screen pixels from the bottom-left; z is the depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen pixels (z = depth in front of the camera) to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // A ray from the screen point on the camera plane along the camera's forward.
    Ray ScreenPointToRay(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();
    // The enabled camera on the object of that name; null when none.
    static Camera* Find(std::string_view objectName);

    void OnEnable() override;
    void OnDisable() override;

    void Reflect(Visitor& v) override {
        v.Field("orthographic", orthographic);
        v.Field("orthographicSize", orthographicSize);
        v.Field("nearClipPlane", nearClipPlane);
        v.Field("farClipPlane", farClipPlane);
        v.Field("depth", depth);
        v.Field("cullingMask", cullingMask);
        v.Field("backgroundColor", backgroundColor);
        v.Field("targetTexture", targetTexture);
    }
};

// The enabled cameras of a world.
class CameraRegistry : public WorldService {
public:
    explicit CameraRegistry(World&) {}
    void Add(Camera* c);
    void Remove(Camera* c);
    std::vector<Camera*> Enabled();

private:
    std::vector<Ref<Camera>> _cameras;
};

}  // namespace Engine
