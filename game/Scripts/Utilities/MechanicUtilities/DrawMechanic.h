#pragma once
// Draw: one stroke, from pressing the finger to lifting it, has to pass over every target of the
// list, in any order. The stroke is drawn by a line renderer seen through the line camera and is
// wiped at every release; a stroke that missed a target is forgotten.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DrawTriggerUtility.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class DrawMechanic : public BaseMechanic {
    PQ_COMPONENT(DrawMechanic)
public:
    using Target = TriggerEntryUtilities::DrawTriggerUtility;

    // The surface's collider covers this much of the screen each way.
    static constexpr float kSurfaceScale = 1.5f;
    // A line this long is wiped and starts again.
    static constexpr int kMaxPoints = 700;
    static constexpr float kRayLength = 1000;
    static constexpr const char* kCompleted = "Drawing Level Completed";
    static constexpr const char* kSoundOn = "mechanic sound active";
    static constexpr const char* kSoundOff = "mechanic sound disable";

    Engine::Ref<Engine::GameObject> _drawable;
    std::vector<Engine::Ref<Target>> _drawTriggerUtilities;
    Engine::Ref<Engine::LineRenderer> _line;
    float _minDistance = 5;

    const std::vector<Engine::Ref<Target>>& DrawTriggerUtilities() const { return _drawTriggerUtilities; }
    Engine::LineRenderer* Line() const { return _line.Get(); }
    Engine::Camera* LineCamera() const { return _lineCamera.Get(); }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    // Along the targets, in list order.
    HintUtilities::HintModule GetRelatedHintModule() override;

    // The finger was lifted while input is not locked: the stroke is judged and wiped.
    void PressCancelled();
    void CheckForCompletion();
    void Clear();
    void SetLineRenderer(Engine::LineRenderer* line) { _line = Engine::Ref<Engine::LineRenderer>(line); }
    void DisableDrawable();
    void RenewList() { _drawTriggerUtilities = {}; }

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_drawable", _drawable);
        v.Field("_drawTriggerUtilities", _drawTriggerUtilities);
        v.Field("_line", _line);
        v.Field("_minDistance", _minDistance);
    }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Marks the target the pointer's ray hits; false when it hits a collider that is no target.
    bool MarkTargetUnderPointer();

    Engine::Ref<Engine::Camera> _lineCamera;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Vector3 _previousPosition;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
