/*
 * Collects a stroke while the pointer is held and judges it at release. Each held frame, Update
 * extends the line with points seen through the line camera and casts a ray from the main camera
 * to mark the target under the pointer. The marks live in the targets themselves, so the judgement
 * in CheckForCompletion does not depend on the drawn line, which may be wiped at any time. The
 * release arrives through the static event of InputController, which Initialize subscribes to and
 * OnDestroy leaves.
 */
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/CameraManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void DrawMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    // Removed first so that a second Initialize does not have each release judged twice.
    InputController::OnPressCancelled().Remove(this, &DrawMechanic::PressCancelled);
    InputController::OnPressCancelled().Add(this, &DrawMechanic::PressCancelled);
    BaseMechanic::Initialize(wrapper);
    // Any link from the wrapper to the camera manager may be null; the chain then ends in a null
    // camera and the fallback below applies.
    const Scripts::LevelBehaviour* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    const Scripts::LevelManager* levels = level ? level->LevelManager() : nullptr;
    const GameManager* hub = levels ? levels->GetGameManager() : nullptr;
    const Scripts::CameraManager* cameras = hub ? hub->CameraManager.Get() : nullptr;
    // Outside the game scene (a level on its own) the main camera draws the line.
    Engine::Camera* lineCamera = cameras ? cameras->LineRendererCamera() : nullptr;
    _lineCamera = Engine::Ref<Engine::Camera>(lineCamera ? lineCamera : Engine::Camera::main());
    _mechanicSoundType = MechanicSoundType::Draw;
    // On a screen of 1000 by 2000 the collider becomes 1500 by 3000.
    if (Engine::GameObject* drawable = _drawable.Get())
        if (auto* surface = drawable->GetComponent<Engine::BoxCollider2D>())
            surface->size = {kSurfaceScale * static_cast<float>(Engine::Screen::width),
                             kSurfaceScale * static_cast<float>(Engine::Screen::height)};
    if (Engine::LineRenderer* line = _line.Get()) {
        // The line starts with one placeholder point, and _previousPosition equals the line's own
        // position. Update takes that equality to mean that nothing is drawn yet and overwrites
        // point 0 instead of adding a second point.
        line->SetPositionCount(1);
        const Engine::Camera* camera = _lineCamera.Get();
        const Engine::Vector3 at = camera ? camera->transform()->position() : Engine::Vector3{};
        line->transform()->SetPosition(at);
        _previousPosition = at;
    }
}

HintUtilities::HintModule DrawMechanic::GetRelatedHintModule() {
    std::vector<Engine::Vector3> path;
    // Empty references are skipped, so the path can be shorter than the list.
    for (const auto& ref : _drawTriggerUtilities)
        if (const Target* target = ref.Get()) path.push_back(target->transform()->position());
    return HintUtilities::HintModule(HintUtilities::HintType::MultiPositionHint, std::move(path));
}

// Returns true also when there is no camera or the ray hits nothing; Update then carries on with
// the frame. The main camera is looked up on first use and kept, apart from the camera that places
// the line.
bool DrawMechanic::MarkTargetUnderPointer() {
    if (!_camera) _camera = Engine::Ref<Engine::Camera>(Engine::Camera::main());
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return true;
    Engine::RaycastHit hit;
    // A ray that hits nothing marks nothing, even a target that has lost its collider.
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(Engine::Input::mousePosition()), hit, kRayLength) || !hit.collider)
        return true;
    if (!hit.collider->CompareTag(Target::kTag)) return false;
    // A target of another draw mechanic is not one of this list: nothing is marked.
    for (const auto& ref : _drawTriggerUtilities)
        if (Target* target = ref.Get(); target && target->DrawCollider() == hit.collider) {
            // The mark stays until a failed stroke is judged, so passing over a target once is
            // enough.
            target->IsCollided = true;
            break;
        }
    return true;
}

void DrawMechanic::Update() {
    if (!_isInitialized) return;
    if (Engine::Input::GetMouseButton(0)) {
        if (InputController::IsInputDeactivated()) return;
        Engine::LineRenderer* line = _line.Get();
        // Only the points go: targets already marked stay marked, so a stroke longer than 700
        // points can still succeed.
        if (line && line->positionCount() >= kMaxPoints) Clear();
        const Engine::Camera* camera = _lineCamera.Get();
        const Engine::Vector3 pointer = Engine::Input::mousePosition();
        Engine::Vector3 p = camera ? camera->ScreenToWorldPoint(pointer) : pointer;
        p.z = 0;
        // With the default of 5, a move of 3 units adds no point and leaves _previousPosition
        // alone, so slow movement adds up until it exceeds the distance.
        if (line && Engine::Vector3::Distance(p, _previousPosition) > _minDistance) {
            if (_previousPosition == line->transform()->position() && line->positionCount() >= 1)
                line->SetPosition(0, p);
            else {
                // After a wipe the count is 0, so this grows it to 1 and writes index 0; a line of
                // 10 points grows to 11 and writes index 10.
                line->SetPositionCount(line->positionCount() + 1);
                line->SetPosition(line->positionCount() - 1, p);
            }
            _previousPosition = p;
        }
        // An untagged collider under the pointer ends the frame here, so the press sound below is
        // reached only when the method returned true.
        if (!MarkTargetUnderPointer()) return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        const Utilities::MechanicWrapper* wrapper = MechanicWrapper();
        const Scripts::LevelBehaviour* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
        // A missing wrapper or level counts as not completed, so the sound still plays.
        if (!level || !level->IsLevelCompleted()) {
            if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(_mechanicSoundType, true, false);
            Engine::Log::Info(kSoundOn, this);
        }
    }
    // PressCancelled wipes the line as well, but it is not raised while input is locked; this
    // covers a release during the lock.
    if (Engine::Input::GetMouseButtonUp(0)) Clear();
}

void DrawMechanic::PressCancelled() {
    if (!_isInitialized) return;
    CheckForCompletion();
    if (AudioManager* audio = AudioManager::Current()) audio->CloseAllMechanicSounds(0);
    Engine::Log::Info(kSoundOff, this);
    Clear();
}

// An unmarked target fails the stroke, while empty references are ignored; with no target at all,
// the stroke counts as complete. With two of three targets marked, both marks are dropped and the
// next stroke needs all three again. After a success the marks are left set.
void DrawMechanic::CheckForCompletion() {
    bool all = true;
    for (const auto& ref : _drawTriggerUtilities)
        if (const Target* target = ref.Get(); target && !target->IsCollided) all = false;
    if (all) {
        Engine::Log::Info(kCompleted, this);
        MechanicSuccess();
        return;
    }
    for (const auto& ref : _drawTriggerUtilities)
        if (Target* target = ref.Get()) target->IsCollided = false;
}

// Leaves _previousPosition as it is, so the next stroke's first point also has to be more than
// _minDistance from the last one drawn.
void DrawMechanic::Clear() {
    if (Engine::LineRenderer* line = _line.Get()) line->SetPositionCount(0);
}

void DrawMechanic::DisableDrawable() {
    if (Engine::GameObject* drawable = _drawable.Get()) drawable->SetActive(false);
}

void DrawMechanic::OnDestroy() { InputController::OnPressCancelled().Remove(this, &DrawMechanic::PressCancelled); }

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
