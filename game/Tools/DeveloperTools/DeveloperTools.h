#pragma once
// The developer drawing components: a manager every debug shape may be handed to, an origin
// marker and a normals view. A headless build has no scene view to draw debug shapes in, so the
// manager's drawing event keeps no drawing action and the two views give their shapes back as
// geometry (DeveloperGeometry.h) instead of drawing them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/Tools/DeveloperTools/DeveloperGeometry.h"

namespace PelliquinStudio::Tools {

class DebugShapesFromEveryWhereManager : public Engine::Component {
    PQ_COMPONENT(DebugShapesFromEveryWhereManager)
public:
    static constexpr const char* kObjectName = "DebugShapesFromEveryWhereManager";

    // An event of drawing actions: adding one keeps nothing (there is nowhere to draw it);
    // Invoke raises its own listeners, then the shared ones.
    class DrawingEvent {
    public:
        void Add(const std::function<void()>&) {}
        void Invoke() {
            _own.Raise();
            Shared().Raise();
        }
        void RemoveAllListeners() {
            _own.Clear();
            Shared().Clear();
        }
        Engine::Event<>& Own() { return _own; }
        static Engine::Event<>& Shared();

    private:
        Engine::Event<> _own;
    };

    static DrawingEvent& Drawing();
    // The manager of the scene, found or made (a named object) once and kept.
    static DebugShapesFromEveryWhereManager* CreateInstanceIfClassInstanceNotExist();
    static DebugShapesFromEveryWhereManager* Instance();
    static void RemoveAllListeners() { Drawing().RemoveAllListeners(); }
    static void ResetForTests();
};

class DebugExtentions {
public:
    DebugExtentions() = delete;
    static constexpr float kCubeSize = 0.1f;
    static void DrawGreenCube(Engine::Vector3 position);
    // Makes the manager first when there is none.
    static void DrawRedCube(Engine::Vector3 position);
};

class Origin : public Engine::Component {
    PQ_COMPONENT(Origin)
public:
    float measure = 1;
    std::vector<DebugLine> Rays() const { return OriginRays(transform(), measure); }
    void Reflect(Engine::Visitor& v) override { v.Field("measure", measure); }
};

class ShowNormals : public Engine::Component {
    PQ_COMPONENT(ShowNormals)
public:
    float nx = 1, ny = 1, nz = 1;
    float normal_length = 0;
    MeshGeometry mesh;

    // The lines of this frame (normal_length follows the first normal).
    const std::vector<DebugLine>& Lines() const { return _lines; }
    void Update() override { _lines = NormalLines(mesh, transform(), {nx, ny, nz}, normal_length); }

    void Reflect(Engine::Visitor& v) override {
        v.Field("nx", nx);
        v.Field("ny", ny);
        v.Field("nz", nz);
        v.Field("normal_length", normal_length);
    }

private:
    std::vector<DebugLine> _lines;
};

}  // namespace PelliquinStudio::Tools
