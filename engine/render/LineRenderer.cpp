/*
 * Holds a line's points and gives them, and the box around them, in world space. Writes and reads
 * by index pass through CheckIndex, which logs a bad index; SetPosition then changes nothing and
 * GetPosition returns a zero vector.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer: positionCount must not be negative (got " + std::to_string(count) + ")", this);
        return;
    }
    // Growing keeps the existing points and adds default ones; shrinking drops points from the
    // end.
    _positions.resize(static_cast<size_t>(count));
}

bool LineRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error(std::string("LineRenderer::") + what + ": index " + std::to_string(index) +
                   " is out of range (positionCount " + std::to_string(positionCount()) + ")",
               this);
    return false;
}

bool LineRenderer::SetPosition(int index, Vector3 position) {
    if (!CheckIndex(index, "SetPosition")) return false;
    _positions[static_cast<size_t>(index)] = position;
    return true;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return CheckIndex(index, "GetPosition") ? _positions[static_cast<size_t>(index)] : Vector3{};
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // Without a transform, local points are returned as they are.
    if (useWorldSpace || !transform()) return _positions;
    std::vector<Vector3> out;
    for (auto& p : _positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    auto pts = WorldPositions();
    if (pts.empty()) return Renderer::bounds();
    // Starts as an empty box on the first point, so the world origin is not drawn in: x values 1
    // and 3 give centre 2 and size 2.
    Bounds b{pts.front(), {}};
    for (auto& p : pts) b.Encapsulate(p);
    return b;
}

}  // namespace Engine
