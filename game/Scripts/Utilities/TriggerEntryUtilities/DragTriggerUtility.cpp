/*
 * Initialize caches the owner, rest position, box and camera that the later callbacks rely on. A
 * press fixes the screen depth, and each drag places the object by the pointer at that depth or on
 * the straight line of a linear drag. Touching the box during a hold sets the flag that decides on
 * release whether OnTrigger is raised. Update glides a released object home unless its mechanic
 * has succeeded or it lies in the box of a mechanic that is not fake.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/DragTriggerUtility.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/FingerFollow.h"

using PelliquinStudio::Scripts::InputController;
using PelliquinStudio::Scripts::DebugOptions;

void DragTriggerUtility::Initialize(DragMechanic* dragMechanic) {
    _dragMechanic = Engine::Ref<DragMechanic>(dragMechanic);
    _initialTransformPosition = transform()->localPosition();
    _isInitialized = true;
    _targetTransform = Engine::Ref<Engine::Transform>(transform());
    Engine::GameObject* box = dragMechanic ? dragMechanic->CompletionBox() : nullptr;
    _endpointTransform = Engine::Ref<Engine::Transform>(box ? box->transform() : nullptr);
    // Removed before it is added, so calling Initialize again does not leave two subscriptions.
    DebugOptions::OnOffsetSet().Remove(this, &DragTriggerUtility::SetOffsetWithDebugOptions);
    DebugOptions::OnOffsetSet().Add(this, &DragTriggerUtility::SetOffsetWithDebugOptions);
    _mainCamera = Engine::Ref<Engine::Camera>(Engine::Camera::main());
}

Engine::Vector3 DragTriggerUtility::PointerWorld() const {
    return PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow::PointerWorld(_mainCamera.Get(), _screenPoint);
}

void DragTriggerUtility::OnPointerDown() {
    if (InputController::IsInputDeactivated() || !_isInitialized) return;
    _isHolding = true;
    const Engine::Camera* camera = _mainCamera.Get();
    // PointerWorld later uses only the z of this point, with the live pointer's x and y, so the
    // object keeps the depth it had at the press.
    _screenPoint = camera ? camera->WorldToScreenPoint(transform()->position()) : transform()->position();
}

void DragTriggerUtility::OnPointerDrag() {
    if (InputController::IsInputDeactivated() || !_isInitialized) return;
    const DragMechanic* mechanic = _dragMechanic.Get();
    if (mechanic && mechanic->IsLinearDrag) {
        UpdateLinearMovement();
        return;
    }
    transform()->SetPosition(PointerWorld() + _offset);
}

void DragTriggerUtility::UpdateLinearMovement() {
    const Engine::Transform* start = _startPointTransform.Get();
    const Engine::Transform* end = _endpointTransform.Get();
    if (!start || !end) return;
    const Engine::Vector2 p = PointerWorld();
    const Engine::Vector2 s = start->position();
    const Engine::Vector2 e = end->position();
    // Projects the pointer on the line from the box (t = 0) to the start (t = 1); length is the
    // squared distance, which makes t a fraction. With the box at (0, 0) and the start at (100,
    // 0), a pointer at (150, 40) gives 15000 / 10000 = 1.5 and the object goes to (150, 0). A
    // pointer at x = 250 is held at t = 2, x = 200, and one at x = -30 stays on the box. _offset
    // plays no part here.
    const Engine::Vector2 d = s - e;
    const float length = Engine::Vector2::Dot(d, d);
    // The start on the box: there is no line to slide on.
    if (length <= 0) return;
    const float t = Engine::Mathf::Clamp(Engine::Vector2::Dot(p - e, d) / length, 0.0f, kLinearReach);
    transform()->SetPosition({e.x + d.x * t, e.y + d.y * t, 0});
}

void DragTriggerUtility::OnPointerUp() {
    // The input lock is not tested here, unlike in the other pointer handlers, so a hold that
    // began before the lock still ends.
    if (!_isInitialized) return;
    if (_isInCompletionBox) {
        const DragMechanic* mechanic = _dragMechanic.Get();
        // Listeners run before the hold ends and before the snap: they still see IsHolding as true
        // and the object where it was dropped.
        OnTrigger.Raise();
        _isHolding = false;
        if (mechanic && mechanic->IsSnappingOnComplete()) transform()->SetPosition(_snappingPosition);
        return;
    }
    _isHolding = false;
}

bool DragTriggerUtility::IsOwnBox(const Engine::Collider2D* other) const {
    const DragMechanic* mechanic = _dragMechanic.Get();
    // The tag alone would also accept another mechanic's box, so the object itself is compared
    // too.
    return other && other->gameObject()->tag == CompletionBoxUtility::kTag && mechanic &&
           other->gameObject() == mechanic->CompletionBox();
}

void DragTriggerUtility::OnTriggerEnter2D(Engine::Collider2D* other) {
    // Entering counts only during a hold, so an object gliding home across its box is not taken as
    // dropped there.
    if (!_isHolding || !IsOwnBox(other)) return;
    _isInCompletionBox = true;
    _snappingPosition = other->transform()->position();
}

void DragTriggerUtility::OnTriggerExit2D(Engine::Collider2D* other) {
    if (IsOwnBox(other)) _isInCompletionBox = false;
}

void DragTriggerUtility::Update() {
    const DragMechanic* mechanic = _dragMechanic.Get();
    if (!_isInitialized || !mechanic || mechanic->IsMechanicSucceed() || _isHolding) return;
    // A dropped object stays in its box, but that of a fake mechanic glides back even from there.
    if (!mechanic->IsFakeMechanic() && _isInCompletionBox) return;
    PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow::GlideTowards(transform(), _initialTransformPosition);
}

void DragTriggerUtility::OnDestroy() { DebugOptions::OnOffsetSet().Remove(this, &DragTriggerUtility::SetOffsetWithDebugOptions); }
