#pragma once
// A polyline with widths and colours at its ends.
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
    PQ_COMPONENT(LineRenderer)
public:
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor;
    Color endColor;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New points are at the origin; a negative count is an error and changes nothing.
    void SetPositionCount(int count);
    // False with an error log for an index outside [0, positionCount).
    bool SetPosition(int index, Vector3 position);
    // The origin with an error log for an index outside [0, positionCount).
    Vector3 GetPosition(int index) const;
    // Replaces every point (the count follows).
    void SetPositions(const std::vector<Vector3>& positions) { _positions = positions; }
    const std::vector<Vector3>& GetPositions() const { return _positions; }
    // Points in world space: as stored with useWorldSpace, else through the transform.
    std::vector<Vector3> WorldPositions() const;
    Bounds bounds() const override;

    void Reflect(Visitor& v) override {
        Renderer::Reflect(v);
        v.Field("positions", _positions);
        v.Field("startWidth", startWidth);
        v.Field("endWidth", endWidth);
        v.Field("widthMultiplier", widthMultiplier);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
        v.Field("useWorldSpace", useWorldSpace);
        v.Field("loop", loop);
    }

private:
    bool CheckIndex(int index, const char* what) const;
    std::vector<Vector3> _positions;
};

}  // namespace Engine
