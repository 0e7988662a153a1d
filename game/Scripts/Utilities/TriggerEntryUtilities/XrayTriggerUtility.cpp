/*
 * The pointer handlers move the lens while the collider callbacks start and stop a timed routine
 * for each hidden object. The running routines are kept in _currentCountDownCo by collider id, so
 * that leaving one object ends only its own scan. A scan that lasts long enough removes its entry,
 * reveals the object and reports success to the mechanic on the object's parent. Release and
 * destruction stop whatever is still waiting, and Update brings a released lens home.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/XrayTriggerUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/FingerFollow.h"

using PelliquinStudio::Scripts::AudioManager;
using PelliquinStudio::Scripts::DebugOptions;

void XrayTriggerUtility::Initialize(XrayMechanic* xrayMechanic) {
    _xrayMechanic = Engine::Ref<XrayMechanic>(xrayMechanic);
    _initialTransformPosition = transform()->localPosition();
    _isInitialized = true;
    DebugOptions::OnOffsetSet().Remove(this, &XrayTriggerUtility::SetOffsetWithDebugOptions);
    DebugOptions::OnOffsetSet().Add(this, &XrayTriggerUtility::SetOffsetWithDebugOptions);
    // Initializing again discards an offset set through the debug options.
    _offset = kDefaultOffset;
}

void XrayTriggerUtility::OnPointerDown() {
    _isHolding = true;
    const Engine::Camera* camera = Engine::Camera::main();
    // Keeps the lens's depth for the whole drag; PointerWorld reads only the z of this point.
    _screenPoint = camera ? camera->WorldToScreenPoint(transform()->position()) : transform()->position();
    const XrayMechanic* mechanic = _xrayMechanic.Get();
    const auto* wrapper = mechanic ? mechanic->MechanicWrapper() : nullptr;
    const auto* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    // On a completed level the lens can still be picked up, but without its sound.
    if (level && level->IsLevelCompleted()) return;
    if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(MechanicSoundType::Xray, true, false);
}

void XrayTriggerUtility::OnPointerDrag() {
    transform()->SetPosition(
        PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow::PointerWorld(Engine::Camera::main(), _screenPoint) + _offset);
}

void XrayTriggerUtility::OnPointerUp() {
    if (AudioManager* audio = AudioManager::Current()) audio->CloseAllMechanicSounds(0);
    _isHolding = false;
    // A stopped scan keeps no partial time; the next enter begins a full wait.
    StopScans();
}

bool XrayTriggerUtility::IsHiddenObject(const Engine::Collider2D* other) {
    return other && other->gameObject()->tag == CompletionBoxUtility::kTag;
}

void XrayTriggerUtility::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!IsHiddenObject(other)) return;
    _isInCompletionBox = true;
    const int id = other->GetInstanceID();
    // A repeated enter for the same collider restarts its wait. Overwriting the handle without
    // stopping the old routine would leave that one running with nothing left to stop it by.
    StopScan(id);
    (*_currentCountDownCo)[id] = Engine::StartRoutine(this, EnoughScanCo(Engine::Ref<Engine::Collider2D>(other)));
}

void XrayTriggerUtility::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!IsHiddenObject(other)) return;
    StopScan(other->GetInstanceID());
    // With two objects under the lens, leaving one keeps the flag true because the other's scan is
    // still in the map.
    _isInCompletionBox = !_currentCountDownCo->empty();
}

void XrayTriggerUtility::StopScan(int colliderId) {
    auto scan = _currentCountDownCo->find(colliderId);
    if (scan == _currentCountDownCo->end()) return;
    Engine::StopRoutine(scan->second);
    _currentCountDownCo->erase(scan);
}

void XrayTriggerUtility::StopScans() {
    for (auto& [id, scan] : *_currentCountDownCo) Engine::StopRoutine(scan);
    _currentCountDownCo->clear();
}

int XrayTriggerUtility::RunningScans() const {
    int running = 0;
    // Asks each handle instead of taking the map's size, so an entry whose routine has ended is
    // not counted.
    for (const auto& [id, scan] : *_currentCountDownCo) running += scan.IsRunning() ? 1 : 0;
    return running;
}

Engine::Routine XrayTriggerUtility::EnoughScanCo(Engine::Ref<Engine::Collider2D> hidden) {
    co_await Engine::WaitForSeconds(kScanSeconds);
    // The object may have been destroyed during the wait, which is why the routine holds a Ref and
    // looks it up only now.
    Engine::Collider2D* collider = hidden.Get();
    if (!collider) co_return;
    // The routine drops its own entry before the calls below, so a StopScan or StopScans they lead
    // to does not try to stop the routine that is running.
    _currentCountDownCo->erase(collider->GetInstanceID());
    collider->isTrigger = false;
    // Takes the sprite out of sprite masking, so whether it shows no longer depends on a mask.
    if (auto* sprite = collider->GetComponent<Engine::SpriteRenderer>()) sprite->maskInteraction = Engine::SpriteMaskInteraction::None;
    if (AudioManager* audio = AudioManager::Current()) audio->PlayFoundObjectSound();
    const Engine::Transform* parent = collider->transform()->parent();
    // Success goes to the mechanic on the hidden object's parent, not to _xrayMechanic, so one
    // lens can find objects of several mechanics.
    if (auto* owner = parent ? parent->GetComponent<XrayMechanic>() : nullptr) owner->MechanicSuccess();
    Engine::Log::Info(kScanComplete, this);
}

void XrayTriggerUtility::Update() {
    // Before Initialize has stored the rest position there is no place to glide to.
    if (_isInitialized && !_isHolding) MoveUtilityToInitialPos(false);
}

void XrayTriggerUtility::MoveUtilityToInitialPos(bool tweened) {
    if (tweened) {
        Engine::DOMove(transform(), _initialTransformPosition, kTweenBackSeconds);
        return;
    }
    PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow::GlideTowards(transform(), _initialTransformPosition);
}

void XrayTriggerUtility::OnDestroy() {
    DebugOptions::OnOffsetSet().Remove(this, &XrayTriggerUtility::SetOffsetWithDebugOptions);
    // Ends the waiting scans, so none goes on to use the lens after its destruction.
    StopScans();
}
