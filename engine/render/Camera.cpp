/*
 * Converts points between world, screen pixels and viewport fractions for an orthographic view,
 * and finds the enabled cameras of the current world. The conversions share UnitsPerPixel as their
 * scale and treat its 0 as a failure; the viewport versions go through the screen ones. OnEnable
 * and OnDisable maintain the CameraRegistry that main, allCameras and Find read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Screen::width; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Screen::height; }
float Camera::aspect() const { return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 0.0f; }

float Camera::UnitsPerPixel() const {
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(orthographicSize > 0) || pixelHeight() <= 0 || pixelWidth() <= 0) {
        Log::Error("Camera: orthographicSize and the pixel size must be positive", this);
        return 0;
    }
    // Height alone sets the scale, for both axes: size 960 gives 1 unit per pixel at 1920 pixels
    // tall and 2 at 960. A wider screen shows more world.
    return 2 * orthographicSize / static_cast<float>(pixelHeight());
}

namespace {
Vector3 Position(const Camera& c) { return c.transform() ? c.transform()->position() : Vector3{}; }
Quaternion Rotation(const Camera& c) { return c.transform() ? c.transform()->rotation() : Quaternion{}; }
}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float k = UnitsPerPixel();
    if (k == 0) return {};
    // The inverse rotation expresses the offset in the camera's own axes. For an unrotated camera
    // at the origin with size 960 on 1080 x 1920, world (100, -60, 5) becomes screen (640, 900,
    // 5).
    Vector3 local = Rotation(*this).Inverse() * (world - Position(*this));
    return {local.x / k + pixelWidth() / 2.0f, local.y / k + pixelHeight() / 2.0f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float k = UnitsPerPixel();
    if (k == 0) return Position(*this);
    // Undoes WorldToScreenPoint step by step; z is already in world units and is not scaled.
    Vector3 local{(screen.x - pixelWidth() / 2.0f) * k, (screen.y - pixelHeight() / 2.0f) * k, screen.z};
    return Position(*this) + Rotation(*this) * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // The given z is ignored, so the ray starts level with the camera.
    return Ray(ScreenToWorldPoint({screen.x, screen.y, 0}), Rotation(*this) * Vector3::forward());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    // The lower limit of 1 avoids dividing by zero on an empty screen, where the screen point is
    // already zero.
    return {s.x / std::max(1, pixelWidth()), s.y / std::max(1, pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z});
}

namespace {
CameraRegistry* Registry() {
    World* w = World::Current();
    return w ? &w->Service<CameraRegistry>() : nullptr;
}
}  // namespace

Camera* Camera::main() {
    // Cameras come in the order they were enabled, so among several tagged ones the earliest wins.
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    auto* r = Registry();
    return r ? r->Enabled() : std::vector<Camera*>{};
}

Camera* Camera::Find(std::string_view objectName) {
    for (Camera* c : allCameras())
        if (c->gameObject() && c->gameObject()->name == objectName) return c;
    return nullptr;
}

void Camera::OnEnable() {
    if (auto* r = Registry()) r->Add(this);
}

void Camera::OnDisable() {
    if (auto* r = Registry()) r->Remove(this);
}

void CameraRegistry::Add(Camera* c) {
    // Removing first prevents a double entry and moves a camera that is added again to the end of
    // the order.
    Remove(c);
    _cameras.emplace_back(c);
}

void CameraRegistry::Remove(Camera* c) {
    std::erase_if(_cameras, [c](const Ref<Camera>& r) { return !r || r.Get() == c; });
}

std::vector<Camera*> CameraRegistry::Enabled() {
    std::vector<Camera*> out;
    for (auto& r : _cameras)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace Engine
